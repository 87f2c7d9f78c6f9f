vl_add_bench(splitter SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/splitter/splitter_bench.cpp DEPENDS ui core platform)
# The fake controls of the splitter's tests stand in for a window's widgets.
target_include_directories(bench_splitter PRIVATE ${PROJECT_SOURCE_DIR}/tests)
