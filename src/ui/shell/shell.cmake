list(APPEND VL_UI_SOURCES
    shell/colors.cpp shell/colors.h
    shell/menubar.cpp shell/menubar.h
    shell/menubarbuild.cpp
    shell/menubardispatch.cpp shell/menubardispatch.h
    shell/menufonttarget.cpp shell/menufonttarget.h
    shell/pictures.cpp shell/pictures.h
    shell/windowmenuitemclass.cpp shell/windowmenuitemclass.h)
