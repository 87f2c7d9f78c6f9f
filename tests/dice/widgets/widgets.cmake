# Rolls shown in real edit fields and static texts, on the offscreen platform.
if(TARGET vl_dice_widgets)
    vl_add_test(dice_widgets
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/widgettargets_test.cpp
        DEPENDS dice_widgets dice storage tables model core platform
        GUI)
endif()
