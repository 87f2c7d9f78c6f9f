# The chat windows: the transcript renderer and the entry builder under it,
# the chat window with its participant list, the chat console, the
# connection dialog and the file-transfer windows, and what they install into
# the network session.
qt6_add_resources(VL_UI_CHAT_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/chatpictures.qrc)
list(APPEND VL_UI_SOURCES
    chat/chatconsolew.cpp chat/chatconsolew.h
    chat/chatentry.cpp chat/chatentry.h
    chat/chatinstall.cpp chat/chatinstall.h
    chat/chatrules.cpp chat/chatrules.h
    chat/chattextfield.cpp chat/chattextfield.h
    chat/chatw.cpp chat/chatw_participants.cpp chat/chatw.h
    chat/connectionw.cpp chat/connectionw.h
    chat/edgelocks.cpp chat/edgelocks.h
    chat/filetransferqueue.cpp chat/filetransferqueue.h
    chat/filetransferw.cpp chat/filetransferw.h
    chat/participantdot.cpp chat/participantdot.h
    chat/transcriptrenderer.cpp chat/transcriptrenderer.h
    ${VL_UI_CHAT_RESOURCES}
)
