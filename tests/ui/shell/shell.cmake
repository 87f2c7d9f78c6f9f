list(APPEND VL_UI_TEST_SOURCES
    shell/menubar_test.cpp)
