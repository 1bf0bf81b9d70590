# Compiler settings shared by every target of the project.

add_library(tessel_options INTERFACE)
# Designated initialisers that leave members at their defaults are the point of default
# member initialisers, not a mistake.
target_compile_options(tessel_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(TESSEL_WARNINGS_AS_ERRORS)
  target_compile_options(tessel_options INTERFACE -Werror)
endif()

if(TESSEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TESSEL_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang's libFuzzer: configure with the 'fuzz' preset")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# tessel_add_tests(<name> SOURCES <files...> LIBRARIES <targets...>)
# Builds one test program from the *_test.cpp files beside a module and registers its tests.
function(tessel_add_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT TESSEL_BUILD_TESTS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} tessel_options GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
