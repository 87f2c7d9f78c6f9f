# The global module's helpers for edit fields. A library of its own, so that
# vl_core stays free of Qt Widgets while the dice engine's widget targets and
# the windows share one set.
vl_add_library(core_widgets
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/editfieldoutput.cpp
        ${CMAKE_CURRENT_LIST_DIR}/editfieldoutput.h
    DEPENDS core platform
    QT Widgets)
