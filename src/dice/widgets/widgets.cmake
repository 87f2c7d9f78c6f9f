# Edit fields and static texts as targets of a shown roll. A library of its
# own, so that the engine in vl_dice stays free of Qt Widgets.
if(TARGET vl_dice)
    vl_add_library(dice_widgets
        SOURCES
            ${CMAKE_CURRENT_LIST_DIR}/widgettargets.cpp
            ${CMAKE_CURRENT_LIST_DIR}/widgettargets.h
        DEPENDS dice core_widgets platform
        QT Widgets)
endif()
