# Tests of the program's own controls and UI helpers.
list(APPEND VL_UI_TEST_SOURCES
    controls/buttons_test.cpp
    controls/captionfit_test.cpp
    controls/clipboardhover_test.cpp
    controls/controlroutes_test.cpp
    controls/dragdrop_test.cpp
    controls/dwsearchfield_test.cpp
    controls/expandingstatictext_test.cpp
    controls/gallery_test.cpp
    controls/globalgraphics_test.cpp
    controls/layoutcontrols_test.cpp
    controls/piecestextfield_test.cpp
    controls/selectalleditfield_test.cpp
    controls/vl_listbox_test.cpp
    controls/columnwidths_test.cpp
    controls/listboxwindow.h
    controls/vl_listboxcells_test.cpp
    controls/vl_listboxediting_test.cpp
    controls/vl_listboxrows_test.cpp
    controls/vl_modellistbox_test.cpp
    controls/mouse.h
    ../dice/sets/dicesetsfixture.cpp
    ../dice/sets/fakerolls.cpp
)
