#   quenley_tests(DEPENDS ... USES ...)      tests/platform/xml becomes the program test_platform_xml
#   quenley_benchmark(DEPENDS ... USES ...)  bench/data becomes the program bench_data

find_package(GTest REQUIRED)
include(GoogleTest)

# Qt Test would define each folder's path as a macro, which defeats the precompiled header and the cache.
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
# Qt Test reacts to this macro, so a test that defined it could not use the precompiled header.
set_target_properties(Qt6::Network PROPERTIES INTERFACE_COMPILE_DEFINITIONS "")

_quenley_precompiled(precompiled_tests <QtTest/QTest> <gmock/gmock.h> <gtest/gtest.h> <support/printers.h>)
target_include_directories(precompiled_tests PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(precompiled_tests PUBLIC Qt6::Test GTest::gmock)
# Once it optimises, GCC 12 also reports string copies in the tests' standard-library code falsely. Only the tests: the
# program's own objects keep their flags, and so their place in the shared cache.
target_compile_options(precompiled_tests PUBLIC $<$<CONFIG:Release>:-Wno-array-bounds$<SEMICOLON>-Wno-stringop-overflow>)

# Under the sanitizers, leaks and reads of outside libraries are not ours to report.
set(QUENLEY_TEST_PROPERTIES TIMEOUT 600)
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    # A checked program runs slower: the dark palette's tour of the engagement's papers took 466 and 590 seconds of its
    # ten minutes on a busy machine.
    set(QUENLEY_TEST_PROPERTIES TIMEOUT 1200)
    list(APPEND QUENLEY_TEST_PROPERTIES ENVIRONMENT
         "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/sanitizers/leaks.supp:print_suppressions=0"
         ENVIRONMENT_MODIFICATION
         "ASAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/support/sanitizers/addresses.supp")
    # The undefined-behaviour checks keep a record of each checked place in writable data, full of addresses that a
    # position-independent program relocates as it starts: a test program that links the windows carries 21 million
    # such relocations, 0.5 GB of its 1.3 GB, and starts half a second later. Tests, benchmarks and the programs that
    # tests start are linked at a fixed address instead.
    string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
endif()

# Each test runs in a process of its own. STRESS marks tests too long for every run: `scripts/test --stress` runs
# them, and only them.
function(quenley_tests)
    cmake_parse_arguments(arg "STRESS" "" "" ${ARGN})
    _quenley_target_name(name)
    add_executable(test_${name})
    _quenley_configure(test_${name} ${arg_UNPARSED_ARGUMENTS})
    target_link_libraries(test_${name} PRIVATE support_main)
    set(properties ${QUENLEY_TEST_PROPERTIES})
    if(arg_STRESS)
        list(APPEND properties LABELS stress TIMEOUT 3600)
    endif()
    gtest_discover_tests(test_${name} TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ${properties})
endfunction()

# A program that tests start as a child of their own, such as one they kill on purpose. It is built with the tests
# and never installed.
function(quenley_test_program name)
    add_executable(${name})
    _quenley_configure(${name} ${ARGN})
endfunction()

add_custom_target(benchmarks)

function(quenley_benchmark)
    _quenley_target_name(name)
    add_executable(${name})
    _quenley_configure(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE bench_support)
    add_dependencies(benchmarks ${name})
endfunction()

add_test(NAME sources.format_and_layers COMMAND ${PROJECT_SOURCE_DIR}/scripts/check)

# The build itself refuses an include that points the wrong way.
add_custom_target(include_direction ALL COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/check_includes.py)
