# The splitter bar: its model over a geometry interface of controls, and the
# widgets that put it and its debug overlay on screen.
list(APPEND VL_UI_SOURCES
    splitter/splittercontrol.h
    splitter/splittergreys.h splitter/splittergreys.cpp
    splitter/smartsplitter.h splitter/smartsplitter.cpp
    splitter/smartsplitterattach.cpp
    splitter/splittersuggestions.cpp
    splitter/smartsplittermotion.cpp
    splitter/smartsplitteradjust.cpp
    splitter/smartsplittergrip.cpp
    splitter/smartsplitterdebug.cpp
    splitter/splitterdebugpicture.h splitter/splitterdebugpicture.cpp
    splitter/widgetcontrol.h splitter/widgetcontrol.cpp
    splitter/smartsplitterwidget.h splitter/smartsplitterwidget.cpp
    splitter/canvassmartsplitterdebugger.h splitter/canvassmartsplitterdebugger.cpp)
