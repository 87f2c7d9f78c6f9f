# Opening, scrolling, saving, adding rows to and importing large tables in
# the table editor, its hover tip, and the generator's roll. The windows need
# a QApplication, so the program has its own entry point.
if(TARGET vl_ui)
    add_executable(bench_ui_tableeditor ${CMAKE_CURRENT_LIST_DIR}/tableeditor_bench.cpp)
    # Long cells are edited in the code editor's field, as in the program.
    target_link_libraries(bench_ui_tableeditor PRIVATE vl_editor_widgets vl_ui vl_allocator benchmark::benchmark)
endif()
