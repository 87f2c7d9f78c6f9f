list(APPEND VL_UI_TEST_SOURCES
    windows/dialogwindow_test.cpp
    windows/documentwindow_test.cpp
    windows/testpane.h
    windows/msgconsole_test.cpp
    windows/undomodel_test.cpp
    windows/undowindow_test.cpp
    windows/windowplacement_test.cpp
    windows/windowstestsupport.h
    windows/zaziziprompts_test.cpp)
