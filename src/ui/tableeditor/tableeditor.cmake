# The table editor, the generator window and the dictionary editor: the
# editor's window and its grid model, its files, cells, commands, sizes, text
# field, hover tip and splitters, the text import, and their installation.
qt6_add_resources(VL_UI_TABLEEDITOR_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/tableeditorpictures.qrc)
list(APPEND VL_UI_SOURCES
    tableeditor/cellnumbers.cpp tableeditor/cellnumbers.h
    tableeditor/cellundoitem.cpp tableeditor/cellundoitem.h
    tableeditor/dicteditorw.cpp tableeditor/dicteditorw.h
    tableeditor/edgelocks.cpp tableeditor/edgelocks.h
    tableeditor/gatherededit.cpp tableeditor/gatherededit.h
    tableeditor/generatorw.cpp tableeditor/generatorw.h
    tableeditor/heldkeys.cpp tableeditor/heldkeys.h
    tableeditor/inplacenote.cpp tableeditor/inplacenote.h
    tableeditor/slicedjob.cpp tableeditor/slicedjob.h
    tableeditor/storedroom.cpp tableeditor/storedroom.h
    tableeditor/tableeditorw.cpp tableeditor/tableeditorw.h
    tableeditor/tableeditorcells.cpp
    tableeditor/tableeditorcommands.cpp
    tableeditor/tableeditorfiles.cpp
    tableeditor/tableeditorfilejobs.cpp
    tableeditor/tableeditorgrid.cpp
    tableeditor/tableeditorhover.cpp
    tableeditor/tableeditorsizes.cpp
    tableeditor/tableeditortext.cpp
    tableeditor/tableeditorinstall.cpp tableeditor/tableeditorinstall.h
    tableeditor/tablegridmodel.cpp tableeditor/tablegridmodel.h
    tableeditor/textimport.cpp tableeditor/textimport.h
    ${VL_UI_TABLEEDITOR_RESOURCES}
)
