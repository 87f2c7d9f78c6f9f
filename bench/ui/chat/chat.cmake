# The chat transcript and participant list under load. The windows need a
# QApplication, so the program has its own entry point.
if(TARGET vl_ui)
    add_executable(bench_ui_chat ${CMAKE_CURRENT_LIST_DIR}/chat_bench.cpp)
    target_link_libraries(bench_ui_chat PRIVATE vl_ui vl_allocator benchmark::benchmark)
endif()
