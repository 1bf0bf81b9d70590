# Finds MeCab, the Japanese morphological analyser, which ships neither a CMake package nor a
# pkg-config file: its header and its library. Defines MeCab::MeCab and MeCab_FOUND.
# Installed beside TesselCoreConfig.cmake, which finds MeCab with it for consumers.

find_path(MeCab_INCLUDE_DIR NAMES mecab.h)
find_library(MeCab_LIBRARY NAMES mecab)
mark_as_advanced(MeCab_INCLUDE_DIR MeCab_LIBRARY)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(MeCab REQUIRED_VARS MeCab_LIBRARY MeCab_INCLUDE_DIR)

if(MeCab_FOUND AND NOT TARGET MeCab::MeCab)
  add_library(MeCab::MeCab UNKNOWN IMPORTED)
  set_target_properties(MeCab::MeCab PROPERTIES
    IMPORTED_LOCATION "${MeCab_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${MeCab_INCLUDE_DIR}")
endif()
