list(APPEND VL_UI_TEST_SOURCES
    windows/undomodel_test.cpp
    windows/undowindow_test.cpp
    windows/windowplacement_test.cpp
    windows/windowstestsupport.h)
