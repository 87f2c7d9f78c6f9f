list(APPEND VL_UI_TEST_SOURCES
    splitter/fakecontrols.h
    splitter/smartsplitter_setup_test.cpp
    splitter/smartsplitter_attach_test.cpp
    splitter/smartsplitter_motion_test.cpp
    splitter/smartsplitter_adjust_test.cpp
    splitter/smartsplitter_grip_test.cpp
    splitter/splitterdebug_test.cpp
    splitter/splittertestwindow.h
    splitter/splitwindowtest.h
    splitter/smartsplitterwidget_test.cpp)
