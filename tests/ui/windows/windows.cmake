list(APPEND VL_UI_TEST_SOURCES
    windows/dialogwindow_test.cpp
    windows/documentwindow_test.cpp
    windows/editfieldhelpers_test.cpp
    windows/placeclear_test.cpp
    windows/testpane.h
    windows/textprompt_test.cpp
    windows/msgconsole_test.cpp
    windows/smallwindows_test.cpp
    windows/multiprompter_test.cpp
    windows/undokeys_test.cpp
    windows/undomodel_test.cpp
    windows/undowindow_test.cpp
    windows/windowframes_test.cpp
    windows/windowplacement_test.cpp
    windows/windowstestsupport.h
    windows/zaziziprompts_test.cpp
    windows/zazizidialog_test.cpp)
