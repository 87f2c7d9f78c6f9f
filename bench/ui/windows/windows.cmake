# Window benchmarks need a QApplication, so they bring their own main.
if(TARGET vl_ui)
    add_executable(bench_ui_windows windows/console_bench.cpp)
    target_link_libraries(bench_ui_windows PRIVATE vl_ui vl_allocator benchmark::benchmark)
endif()
