# Dice sets, default directives, temporary variable sets and roll templates.
list(APPEND VL_DICE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cache_dicesets.h
    ${CMAKE_CURRENT_LIST_DIR}/cache_directives.cpp ${CMAKE_CURRENT_LIST_DIR}/cache_directives.h
    ${CMAKE_CURRENT_LIST_DIR}/cache_tempvariables.cpp ${CMAKE_CURRENT_LIST_DIR}/cache_tempvariables.h
    ${CMAKE_CURRENT_LIST_DIR}/dicebuttonclass.cpp ${CMAKE_CURRENT_LIST_DIR}/dicebuttonclass.h
    ${CMAKE_CURRENT_LIST_DIR}/dicescripts.cpp ${CMAKE_CURRENT_LIST_DIR}/dicescripts.h
    ${CMAKE_CURRENT_LIST_DIR}/dicesetcache.cpp ${CMAKE_CURRENT_LIST_DIR}/dicesetcache_p.h
    ${CMAKE_CURRENT_LIST_DIR}/dicesetclass.cpp ${CMAKE_CURRENT_LIST_DIR}/dicesetclass.h
    ${CMAKE_CURRENT_LIST_DIR}/dicesetcolumns.cpp ${CMAKE_CURRENT_LIST_DIR}/dicesetcolumns.h
    ${CMAKE_CURRENT_LIST_DIR}/dicesetfile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicesetfileseen.cpp ${CMAKE_CURRENT_LIST_DIR}/dicesetfileseen.h
    ${CMAKE_CURRENT_LIST_DIR}/dicesetfilekind.cpp ${CMAKE_CURRENT_LIST_DIR}/dicesetfilekind.h
    ${CMAKE_CURRENT_LIST_DIR}/dicesethooks.cpp ${CMAKE_CURRENT_LIST_DIR}/dicesethooks.h
    ${CMAKE_CURRENT_LIST_DIR}/dicesetmanagement.cpp ${CMAKE_CURRENT_LIST_DIR}/dicesetmanagement.h
    ${CMAKE_CURRENT_LIST_DIR}/dicesetquit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicesetreload.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicesetsetup.cpp ${CMAKE_CURRENT_LIST_DIR}/dicesetsetup.h
    ${CMAKE_CURRENT_LIST_DIR}/dicesetvariableaccess.cpp ${CMAKE_CURRENT_LIST_DIR}/dicesetvariableaccess.h
    ${CMAKE_CURRENT_LIST_DIR}/dicesetvariables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/promptanswer.h
    ${CMAKE_CURRENT_LIST_DIR}/rolltemplates.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rollvalues.cpp ${CMAKE_CURRENT_LIST_DIR}/rollvalues.h
    ${CMAKE_CURRENT_LIST_DIR}/tempvariables_p.h
    ${CMAKE_CURRENT_LIST_DIR}/variablewrites.cpp ${CMAKE_CURRENT_LIST_DIR}/variablewrites.h
    ${CMAKE_CURRENT_LIST_DIR}/dicesetwriteover.cpp ${CMAKE_CURRENT_LIST_DIR}/dicesetwriteover.h
)
