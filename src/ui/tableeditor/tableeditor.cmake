# The table editor, the generator window and the dictionary editor: the
# editor's window and its grid model, its files, cells, commands, sizes, text
# field, hover tip and splitters, the text import, and their installation.
list(APPEND VL_UI_SOURCES
    tableeditor/cellnumbers.cpp tableeditor/cellnumbers.h
    tableeditor/edgelocks.cpp tableeditor/edgelocks.h
    tableeditor/tableeditorw.cpp tableeditor/tableeditorw.h
    tableeditor/tableeditorcells.cpp
    tableeditor/tableeditorcommands.cpp
    tableeditor/tableeditorfiles.cpp
    tableeditor/tableeditorgrid.cpp
    tableeditor/tableeditorhover.cpp
    tableeditor/tableeditorsizes.cpp
    tableeditor/tableeditortext.cpp
    tableeditor/tableeditorinstall.cpp tableeditor/tableeditorinstall.h
    tableeditor/tablegridmodel.cpp tableeditor/tablegridmodel.h
    tableeditor/textimport.cpp tableeditor/textimport.h
)
