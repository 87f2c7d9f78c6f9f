# Helpers for the three kinds of target: one static library per area, one
# GoogleTest binary per area, and Google Benchmark programs kept out of CTest.

# Precompiled headers, one set per layer and shared by every target of that
# layer: what the libraries below the windows include (Qt Core and Xml), what
# the windows add (Qt Gui and Widgets), and GoogleTest on top of either for the
# test programs. QtTest stays out: its headers read per-target definitions.
set(VL_PCH_BASE
    <QtCore/QString>
    <QtCore/QStringList>
    <QtCore/QList>
    <QtCore/QByteArray>
    <QtCore/QHash>
    <QtCore/QVariant>
    <QtCore/QObject>
    <QtCore/QPointer>
    <QtXml/QDomDocument>
    <memory>
    <functional>
    <vector>
    <algorithm>
    <optional>
    <cmath>)
set(VL_PCH_WIDGETS ${VL_PCH_BASE}
    <QtCore/QTimer>
    <QtGui/QAction>
    <QtGui/QImage>
    <QtGui/QPainter>
    <QtGui/QKeyEvent>
    <QtWidgets/QWidget>
    <QtWidgets/QMenu>
    <QtWidgets/QLabel>
    <QtWidgets/QPushButton>
    <QtWidgets/QTextEdit>)
set(VL_PCH_TEST ${VL_PCH_BASE} <gtest/gtest.h>)
set(VL_PCH_TEST_WIDGETS ${VL_PCH_WIDGETS} <gtest/gtest.h>)

# GCC takes a precompiled header made by another target when the flags that
# shape it (-std, -g, -fPIC, -O) match, which they do across this build; clang
# refuses one made under other macro definitions, so there each target makes
# its own.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(VL_PCH_SHARED ON)
else()
    set(VL_PCH_SHARED OFF)
endif()

# Libraries, test and benchmark programs compile their sources in batches: a
# batch parses the headers and instantiates the templates once for all its
# files. A source whose file-local names clash with another's in its batch is
# compiled alone (UNITY_ALONE in its area's vl_add_library).
option(VL_UNITY_BUILD "Compile sources in batches" ON)
set(VL_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of a test or benchmark program")

# mold links the large test programs several times faster than ld.
find_program(VL_MOLD mold)
if(VL_MOLD)
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-fuse-ld=mold" VL_LINKER_MOLD)
    if(VL_LINKER_MOLD)
        add_link_options(-fuse-ld=mold)
        message(STATUS "Linker: mold")
    endif()
endif()

# The host of one layer's precompiled header: an object library of one empty
# source that links what every target of the layer links. GCC refuses the
# header in a target that lacks a macro defined while it was made, so Qt Xml,
# which not every target links, lends only its include folders.
function(_vl_pch_host layer)
    set(source ${PROJECT_BINARY_DIR}/pch/pch_${layer}.cpp)
    if(NOT EXISTS ${source})
        file(WRITE ${source} "// Hosts the precompiled header of one layer.\n")
    endif()
    add_library(vl_pch_${layer} OBJECT ${source})
    set_target_properties(vl_pch_${layer} PROPERTIES AUTOMOC OFF)
    target_link_libraries(vl_pch_${layer} PRIVATE ${ARGN})
    target_include_directories(vl_pch_${layer} SYSTEM PRIVATE
        $<TARGET_PROPERTY:Qt6::Xml,INTERFACE_INCLUDE_DIRECTORIES>)
    string(TOUPPER ${layer} upper)
    target_precompile_headers(vl_pch_${layer} PRIVATE ${VL_PCH_${upper}})
endfunction()
if(VL_PCH_SHARED)
    _vl_pch_host(base Qt6::Core)
    _vl_pch_host(widgets Qt6::Widgets)
    _vl_pch_host(test Qt6::Core GTest::gtest)
    _vl_pch_host(test_widgets Qt6::Widgets GTest::gtest)
endif()

# _vl_use_pch(target layer): gives a target the precompiled header of its
# layer (base, widgets, test or test_widgets).
function(_vl_use_pch target layer)
    if(VL_PCH_SHARED)
        target_precompile_headers(${target} REUSE_FROM vl_pch_${layer})
    else()
        string(TOUPPER ${layer} upper)
        target_precompile_headers(${target} PRIVATE ${VL_PCH_${upper}})
        # The header set names Qt Xml, which not every target links.
        target_link_libraries(${target} PRIVATE Qt6::Xml)
    endif()
endfunction()

# _vl_layer_of(out deps qt): "widgets" when the target links Qt Widgets
# itself or through one of its areas, else "base".
function(_vl_layer_of out deps qt)
    set(layer base)
    if("Widgets" IN_LIST qt)
        set(layer widgets)
    endif()
    foreach(dep IN LISTS deps)
        get_property(dep_layer GLOBAL PROPERTY VL_LAYER_${dep})
        if(dep_layer STREQUAL "widgets")
            set(layer widgets)
        endif()
    endforeach()
    set(${out} ${layer} PARENT_SCOPE)
endfunction()

# _vl_unity(target): compiles the target's sources in batches.
function(_vl_unity target)
    set_target_properties(${target} PROPERTIES
        UNITY_BUILD ${VL_UNITY_BUILD}
        UNITY_BUILD_BATCH_SIZE ${VL_UNITY_BATCH_SIZE})
    # In a batch a test file is an included file, so GCC takes the fixtures
    # of its anonymous namespace for a header's and warns about each test.
    if(VL_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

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

# vl_add_library(name SOURCES ... [DEPENDS area ...] [QT Module ...]
#                [UNITY_ALONE source ...])
# builds vl_<name>; DEPENDS names other areas (without the vl_ prefix);
# UNITY_ALONE names sources whose file-local names clash with another's, so
# they compile outside the batches.
function(vl_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;QT;UNITY_ALONE" ${ARGN})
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
    _vl_layer_of(layer "${ARG_DEPENDS}" "${ARG_QT}")
    set_property(GLOBAL PROPERTY VL_LAYER_${name} ${layer})
    _vl_use_pch(vl_${name} ${layer})
    _vl_unity(vl_${name})
    if(ARG_UNITY_ALONE)
        set_source_files_properties(${ARG_UNITY_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
endfunction()

# vl_add_test(name SOURCES ... [DEPENDS area ...] [GUI] [DESKTOP] [MAIN library]
#             [TIMEOUT seconds])
# builds test_<name>; GUI tests get a QApplication on the offscreen platform;
# DESKTOP tests run one at a time on the X display with a window manager that
# the VlDesktop fixture starts (tests/desktop); MAIN names another entry point
# library; TIMEOUT replaces the run's default time limit for each of its tests.
# Listing a test program's tests: a program built with the sanitizers, on a
# busy machine, takes far longer to start than the default 5 s.
set(VL_DISCOVERY_TIMEOUT 120)

function(vl_add_test name)
    cmake_parse_arguments(ARG "GUI;DESKTOP" "MAIN;TIMEOUT" "SOURCES;DEPENDS" ${ARGN})
    if(ARG_DESKTOP)
        set(ARG_GUI ON)
    endif()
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
    if(ARG_GUI)
        set(layer widgets)
    else()
        _vl_layer_of(layer "${ARG_DEPENDS}" "")
    endif()
    if(layer STREQUAL "widgets")
        _vl_use_pch(test_${name} test_widgets)
    else()
        _vl_use_pch(test_${name} test)
    endif()
    _vl_unity(test_${name})
    # Fixture folders reach the tests as compile definitions: a list-valued
    # ENVIRONMENT property does not survive test discovery.
    target_compile_definitions(test_${name} PRIVATE
        VL_TESTS_DIR="${PROJECT_SOURCE_DIR}/tests"
        VL_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        VL_SHIPPED_DATA_DIR="${PROJECT_SOURCE_DIR}/data/VellomarData"
        VL_SCREENS_DIR="${PROJECT_BINARY_DIR}/screens")
    if(ARG_DESKTOP)
        # The wrapper points the test at the fixture's display; one test at a
        # time, since focus and the clipboard belong to the whole display.
        set_target_properties(test_${name} PROPERTIES CROSSCOMPILING_EMULATOR
            "${VL_DESKTOP_SCRIPT};--ctest;run;${VL_DESKTOP_STATE}")
        gtest_discover_tests(test_${name}
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT ${VL_DISCOVERY_TIMEOUT}
            TEST_PREFIX "desktop."
            PROPERTIES FIXTURES_REQUIRED VlDesktop RESOURCE_LOCK VlDesktop TIMEOUT 300)
    else()
        set(timeout)
        if(ARG_TIMEOUT)
            set(timeout TIMEOUT ${ARG_TIMEOUT})
        endif()
        gtest_discover_tests(test_${name}
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT ${VL_DISCOVERY_TIMEOUT}
            PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen ${timeout})
    endif()
endfunction()

# vl_add_bench(name SOURCES ... [DEPENDS area ...]) builds bench_<name>.
function(vl_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(bench_${name} ${ARG_SOURCES})
    foreach(dep IN LISTS ARG_DEPENDS)
        target_link_libraries(bench_${name} PRIVATE vl_${dep})
    endforeach()
    target_link_libraries(bench_${name} PRIVATE vl_allocator benchmark::benchmark vl_benchmain)
    _vl_layer_of(layer "${ARG_DEPENDS}" "")
    _vl_use_pch(bench_${name} ${layer})
    _vl_unity(bench_${name})
endfunction()
