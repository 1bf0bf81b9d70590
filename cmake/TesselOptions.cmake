# Compiler settings shared by every target of the project.

# How many sources a unity build puts in one file (the test programs always, the libraries with
# TESSEL_UNITY_LIBRARIES). The sources of one program or library share most of their headers
# and the inline code those headers instantiate, which each file compiles again: measured on the
# sanitised debug build, 32 sources a file take 16 to 40 % less CPU time than 8, at up to 1.5 GB
# of memory for a file's compiler.
set(TESSEL_UNITY_BATCH_SIZE 32)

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

# The sanitised debug programs are large (the test programs especially): LLVM's lld links them
# with about a third less CPU time than the default linker. Where lld is not installed the option
# fails the configure rather than fall back silently.
if(TESSEL_LINK_WITH_LLD)
  find_program(TESSEL_LLD ld.lld)
  if(NOT TESSEL_LLD)
    message(FATAL_ERROR "TESSEL_LINK_WITH_LLD needs lld (Debian's package lld: scripts/install-deps)")
  endif()
  add_link_options(-fuse-ld=lld)
endif()

if(TESSEL_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang's libFuzzer: configure with the 'fuzz' preset")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# How long a test case may run in a process of its own, one run of a whole test program (unless
# the program says otherwise: tessel_add_tests's TIMEOUT), and all the runs of a program that
# fails (cmake/RunTestProgram.cmake), in seconds: generous, for a loaded two-core machine with
# the sanitizers. A case that hangs costs one program run's time.
set(TESSEL_TEST_CASE_TIMEOUT 120)
set(TESSEL_TEST_PROGRAM_TIMEOUT 120)
set(TESSEL_TEST_PROGRAM_RUNS_TIMEOUT 600)

# tessel_use_unity_build(<target>): compiles the target's sources TESSEL_UNITY_BATCH_SIZE at a
# time.
function(tessel_use_unity_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                             UNITY_BUILD_BATCH_SIZE ${TESSEL_UNITY_BATCH_SIZE})
endfunction()

# tessel_add_library(<name> [EXPORT <export name>] [NOT_INSTALLED] SOURCES <files...>
#                    DEPS <targets...>)
# Makes one TesselCore library the way every folder's library is made: a static library (an
# interface library while it has no sources) exported as TesselCore::<export name> (by default the
# name without "tessel_"), its folder's headers installed under include/TesselCore/<folder>, and
# itself listed for the package files that TesselCore/CMakeLists.txt writes. Everything the
# library installs belongs to the install component "tesselcore". A NOT_INSTALLED library (the
# helpers of the test programs) is made the same way but installs nothing and stays out of the
# package files.
#
# With TESSEL_UNITY_LIBRARIES (the check preset), the library is compiled in unity builds of
# TESSEL_UNITY_BATCH_SIZE sources, as the test programs are: the sanitised build is CI's longest
# step. The fuzz preset compiles every source on its own, so CI still sees each source compile
# by itself.
function(tessel_add_library name)
  cmake_parse_arguments(ARG "NOT_INSTALLED" "EXPORT" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_EXPORT)
    string(REGEX REPLACE "^tessel_" "" ARG_EXPORT ${name})
  endif()
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    if(TESSEL_UNITY_LIBRARIES)
      tessel_use_unity_build(${name})
    endif()
    set(scope PUBLIC)
    target_link_libraries(${name} PRIVATE $<BUILD_INTERFACE:tessel_options>)
    if(NOT ARG_NOT_INSTALLED)
      set_property(GLOBAL APPEND PROPERTY TESSEL_ARCHIVES ${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  add_library(TesselCore::${ARG_EXPORT} ALIAS ${name})
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${ARG_EXPORT})
  target_include_directories(${name} ${scope}
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:include>)
  target_compile_features(${name} ${scope} cxx_std_20)
  target_link_libraries(${name} ${scope} ${ARG_DEPS})
  if(ARG_NOT_INSTALLED)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY TESSEL_LIBRARIES ${name})

  install(TARGETS ${name} EXPORT TesselCoreTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT tesselcore)
  get_property(installed_folders GLOBAL PROPERTY TESSEL_HEADER_FOLDERS)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/TesselCore ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT folder IN_LIST installed_folders)
    set_property(GLOBAL APPEND PROPERTY TESSEL_HEADER_FOLDERS ${folder})
    # A subfolder with a CMakeLists.txt of its own builds its own library and installs its
    # own headers.
    set(own_subfolders)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(child IN LISTS children)
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
        list(APPEND own_subfolders PATTERN ${child} EXCLUDE)
      endif()
    endforeach()
    # Headers shared only among one library's sources (IcuText.h, *Internal.h) stay private.
    install(DIRECTORY ./ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/TesselCore/${folder}
            COMPONENT tesselcore
            FILES_MATCHING PATTERN "*.h" PATTERN "*_test*" EXCLUDE PATTERN "IcuText.h" EXCLUDE
            PATTERN "*Internal.h" EXCLUDE PATTERN "testdata" EXCLUDE ${own_subfolders})
  endif()
endfunction()

# tessel_add_tests(<name> SOURCES <files...> LIBRARIES <targets...> [TESTDATA <folder>]
#                  [NO_UNITY_BUILD] [EACH_CASE_ALONE] [TIMEOUT <seconds>]
#                  [TEST_PROPERTIES <property> <value>...])
# Builds one test program from the *_test.cpp files beside a module and registers its tests. Every
# test program may use the shared helpers of TesselCore/testing. With TESTDATA, the program finds
# its fixture files in that folder (relative to the calling folder) through the macro
# TESSEL_TESTDATA, the folder's absolute path as a string literal. Without TESSEL_BUILD_TESTS
# there is no program: whatever the calling folder does to it must go through the options here.
# TEST_PROPERTIES are set on each of its tests, beside their time-out.
#
# CTest runs the whole program as one test, all its cases in one process: a sanitised test
# program takes about a third of a CPU second to start and end (relocations, shadow memory, the
# leak check), several times what most cases take, so a process per case would spend most of
# the tests' time starting programs. The program runs through cmake/RunTestProgram.cmake, which
# gives one run TIMEOUT seconds (TESSEL_TEST_PROGRAM_TIMEOUT unless given) and, when the program
# fails, names each failing case and still runs every other: after a case that crashes or hangs,
# the cases not run yet run in a new process. With EACH_CASE_ALONE, CTest runs each case in a
# process of its own instead, as a test named after the case: for programs whose cases change
# what the process holds for good (signal handlers, a display connection, the desktop's state)
# and for the long ones that run the app on a desktop, which then share out over the cores.
#
# A test program is compiled in unity builds of TESSEL_UNITY_BATCH_SIZE sources: each test source
# costs little beside the headers it shares with the others (GoogleTest, the standard library,
# JSON, its module's headers), and compiling those once per file takes well over a third off the
# build. So the names
# a test source keeps to itself (in its unnamed namespace) must differ from those of the other
# sources of its program; shared helpers belong in TesselCore/testing or a *_test.h beside them.
# NO_UNITY_BUILD compiles the program one source at a time, for sources whose headers cannot
# share a file (macros of one that break the headers of another).
function(tessel_add_tests name)
  cmake_parse_arguments(ARG "NO_UNITY_BUILD;EACH_CASE_ALONE" "TESTDATA;TIMEOUT"
                        "SOURCES;LIBRARIES;TEST_PROPERTIES" ${ARGN})
  if(NOT TESSEL_BUILD_TESTS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(NOT ARG_NO_UNITY_BUILD)
    tessel_use_unity_build(${name})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} tessel_testing tessel_options GTest::gmock
    GTest::gtest_main)
  if(ARG_TESTDATA)
    cmake_path(ABSOLUTE_PATH ARG_TESTDATA BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
               NORMALIZE OUTPUT_VARIABLE testdata)
    target_compile_definitions(${name} PRIVATE TESSEL_TESTDATA="${testdata}")
  endif()
  if(ARG_EACH_CASE_ALONE)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT ${TESSEL_TEST_CASE_TIMEOUT} ${ARG_TEST_PROPERTIES})
  else()
    if(NOT ARG_TIMEOUT)
      set(ARG_TIMEOUT ${TESSEL_TEST_PROGRAM_TIMEOUT})
    endif()
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}>
                     -DPROGRAM_TIMEOUT=${ARG_TIMEOUT} -DCASE_TIMEOUT=${TESSEL_TEST_CASE_TIMEOUT}
                     -DTOTAL_TIMEOUT=${TESSEL_TEST_PROGRAM_RUNS_TIMEOUT}
                     -P ${PROJECT_SOURCE_DIR}/cmake/RunTestProgram.cmake)
    # CTest's own time-out only stops a runner that has not stopped itself.
    math(EXPR ctest_timeout "${TESSEL_TEST_PROGRAM_RUNS_TIMEOUT} + 60")
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ctest_timeout} ${ARG_TEST_PROPERTIES})
  endif()
endfunction()
