# The shell below the windows: the menu bar and its dispatch, version,
# modifier keys, system calls, file types, sounds, the splash and About
# window, the oracle, colours and the Resources pictures.
list(APPEND VL_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/colors.cpp
    ${CMAKE_CURRENT_LIST_DIR}/colors.h
    ${CMAKE_CURRENT_LIST_DIR}/creditstext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/declares_module.cpp
    ${CMAKE_CURRENT_LIST_DIR}/declares_module.h
    ${CMAKE_CURRENT_LIST_DIR}/filetypes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/filetypes.h
    ${CMAKE_CURRENT_LIST_DIR}/keymodifierinfoclass.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keymodifierinfoclass.h
    ${CMAKE_CURRENT_LIST_DIR}/menubar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menubar.h
    ${CMAKE_CURRENT_LIST_DIR}/menubarbuild.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menubardispatch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menubardispatch.h
    ${CMAKE_CURRENT_LIST_DIR}/menufonttarget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menufonttarget.h
    ${CMAKE_CURRENT_LIST_DIR}/modifierkeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/modifierkeys.h
    ${CMAKE_CURRENT_LIST_DIR}/oraclesayings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/oraclesayings.h
    ${CMAKE_CURRENT_LIST_DIR}/pictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pictures.h
    ${CMAKE_CURRENT_LIST_DIR}/scrollingcredits.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scrollingcredits.h
    ${CMAKE_CURRENT_LIST_DIR}/shellpictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shellpictures.h
    ${CMAKE_CURRENT_LIST_DIR}/soundplayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/soundplayer.h
    ${CMAKE_CURRENT_LIST_DIR}/sounds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sounds.h
    ${CMAKE_CURRENT_LIST_DIR}/soundthread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/soundthread.h
    ${CMAKE_CURRENT_LIST_DIR}/splashw.cpp
    ${CMAKE_CURRENT_LIST_DIR}/splashw.h
    ${CMAKE_CURRENT_LIST_DIR}/thevellomarw.cpp
    ${CMAKE_CURRENT_LIST_DIR}/thevellomarw.h
    ${CMAKE_CURRENT_LIST_DIR}/versionstuff.cpp
    ${CMAKE_CURRENT_LIST_DIR}/versionstuff.h
    ${CMAKE_CURRENT_LIST_DIR}/windowmenuitemclass.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windowmenuitemclass.h
)
