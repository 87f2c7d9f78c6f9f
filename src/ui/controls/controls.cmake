# The program's own controls and UI helpers: the reply-token routes of the
# controls, text fields and their undo, the list, the expanding field and
# label, the OK/Cancel strip, the search field, the hover timer, the picture
# and caption buttons, the drawing helpers, the internal clipboard and the
# dice-button drag and drop.
qt6_add_resources(VL_UI_CONTROLS_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/controlpictures.qrc)
list(APPEND VL_UI_SOURCES
    controls/arrowcontrol.cpp controls/arrowcontrol.h
    controls/captionbuttons.cpp controls/captionbuttons.h
    controls/celllineedit.cpp controls/celllineedit.h
    controls/celltextfield.cpp controls/celltextfield.h
    controls/controlhooks.cpp controls/controlhooks.h
    controls/controlpictures.cpp controls/controlpictures.h
    controls/controlroutes.cpp controls/controlroutes.h
    controls/drag_n_drop_module.cpp controls/drag_n_drop_module.h
    controls/displaypieces.cpp controls/displaypieces.h
    controls/dwsearchfield.cpp controls/dwsearchfield.h
    controls/dwsearchfieldmenu.cpp
    controls/dwsearchfieldpaint.cpp
    controls/editfieldrelatives.cpp controls/editfieldrelatives.h
    controls/expandingeditfield.cpp controls/expandingeditfield.h
    controls/fieldmenus.cpp controls/fieldmenus.h
    controls/fieldstyledata.cpp controls/fieldstyledata.h
    controls/fittingfont.cpp controls/fittingfont.h
    controls/expandingstatictext.cpp controls/expandingstatictext.h
    controls/globalgraphics.cpp controls/globalgraphics.h
    controls/hovertimer.cpp controls/hovertimer.h
    controls/notifiercontrols.h
    controls/piecestextfield.cpp controls/piecestextfield.h
    controls/ok_cancel_container.cpp controls/ok_cancel_container.h
    controls/selectalleditfield.cpp controls/selectalleditfield.h
    controls/selectionformat.cpp controls/selectionformat.h
    controls/selectcolorbutton.cpp controls/selectcolorbutton.h
    controls/soundvolumeclass.cpp controls/soundvolumeclass.h
    controls/styledtextbuttons.h
    controls/textchangeanalysis.cpp controls/textchangeanalysis.h
    controls/listkeys.cpp controls/listkeys.h
    controls/listmenus.cpp controls/listmenus.h
    controls/utilitybutton.cpp controls/utilitybutton.h
    controls/vl_clipboard_module.cpp controls/vl_clipboard_module.h
    controls/vl_listbox.cpp controls/vl_listbox.h
    controls/vl_columnwidths.cpp controls/vl_columnwidths.h
    controls/vl_listboxcells.cpp
    controls/vl_listboxdelegate.cpp controls/vl_listboxdelegate.h
    controls/vl_listboxdrag.cpp
    controls/vl_listboxediting.cpp
    controls/vl_listboxroles.h
    controls/vl_listboxrows.cpp
    controls/vl_modellistbox.cpp controls/vl_modellistbox.h
    ${VL_UI_CONTROLS_RESOURCES}
)
