# Helpers for the three kinds of target: one static library per area, one
# GoogleTest binary per area, and Google Benchmark programs kept out of CTest.

set(VL_PCH_HEADERS
    <QtCore/QString>
    <QtCore/QList>
    <QtCore/QHash>
    <QtCore/QVariant>
    <memory>
    <functional>
    <vector>)

# The allocator of every program in the build: a roll builds and frees
# hundreds of small objects, which mimalloc serves several times faster than
# the C library does. Without it the C library's allocator serves.
find_package(mimalloc CONFIG QUIET)
add_library(vl_allocator INTERFACE)
if(mimalloc_FOUND)
    # Kept on the link line although no symbol names it: it replaces malloc.
    target_link_libraries(vl_allocator INTERFACE "-Wl,--push-state,--no-as-needed" mimalloc "-Wl,--pop-state")
    message(STATUS "Allocator: mimalloc")
else()
    message(STATUS "Allocator: the C library's (install libmimalloc-dev for a faster one)")
endif()

# vl_add_library(name SOURCES ... [DEPENDS area ...] [QT Module ...])
# builds vl_<name>; DEPENDS names other areas (without the vl_ prefix).
function(vl_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;QT" ${ARGN})
    add_library(vl_${name} STATIC ${ARG_SOURCES})
    target_include_directories(vl_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(vl_${name} PUBLIC Qt6::Core)
    foreach(dep IN LISTS ARG_DEPENDS)
        target_link_libraries(vl_${name} PUBLIC vl_${dep})
    endforeach()
    foreach(mod IN LISTS ARG_QT)
        target_link_libraries(vl_${name} PUBLIC Qt6::${mod})
    endforeach()
    target_compile_options(vl_${name} PRIVATE -Wall -Wextra)
    target_precompile_headers(vl_${name} PRIVATE ${VL_PCH_HEADERS})
endfunction()

# vl_add_test(name SOURCES ... [DEPENDS area ...] [GUI] [MAIN library])
# builds test_<name>; GUI tests get a QApplication on the offscreen platform;
# MAIN names another entry point library.
function(vl_add_test name)
    cmake_parse_arguments(ARG "GUI" "MAIN" "SOURCES;DEPENDS" ${ARGN})
    add_executable(test_${name} ${ARG_SOURCES})
    foreach(dep IN LISTS ARG_DEPENDS)
        target_link_libraries(test_${name} PRIVATE vl_${dep})
    endforeach()
    target_link_libraries(test_${name} PRIVATE vl_allocator)
    # Tests of the areas built on the data folders share their fixtures.
    if("storage" IN_LIST ARG_DEPENDS)
        target_link_libraries(test_${name} PRIVATE vl_testsupport)
    endif()
    if(ARG_MAIN)
        target_link_libraries(test_${name} PRIVATE ${ARG_MAIN})
    elseif(ARG_GUI)
        target_link_libraries(test_${name} PRIVATE vl_testmain_gui)
    else()
        target_link_libraries(test_${name} PRIVATE vl_testmain)
    endif()
    target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_precompile_headers(test_${name} PRIVATE ${VL_PCH_HEADERS} <gtest/gtest.h>)
    # Fixture folders reach the tests as compile definitions: a list-valued
    # ENVIRONMENT property does not survive test discovery.
    target_compile_definitions(test_${name} PRIVATE
        VL_TESTS_DIR="${PROJECT_SOURCE_DIR}/tests"
        VL_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        VL_SHIPPED_DATA_DIR="${PROJECT_SOURCE_DIR}/data/VellomarData"
        VL_SCREENS_DIR="${PROJECT_BINARY_DIR}/screens")
    gtest_discover_tests(test_${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# vl_add_bench(name SOURCES ... [DEPENDS area ...]) builds bench_<name>.
function(vl_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(bench_${name} ${ARG_SOURCES})
    foreach(dep IN LISTS ARG_DEPENDS)
        target_link_libraries(bench_${name} PRIVATE vl_${dep})
    endforeach()
    target_link_libraries(bench_${name} PRIVATE vl_allocator benchmark::benchmark vl_benchmain)
endfunction()
