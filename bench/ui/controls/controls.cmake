# Typing and pasting in the standard text field and the gradient cells. The
# widgets need a QApplication, so the program has its own entry point in
# place of the shared one.
if(TARGET vl_ui)
    add_executable(bench_ui_controls ${CMAKE_CURRENT_LIST_DIR}/controls_bench.cpp)
    target_link_libraries(bench_ui_controls PRIVATE vl_ui vl_allocator benchmark::benchmark)
endif()
