# Dice sets, default directives, temporary variable sets and roll templates.
list(APPEND VL_DICE_SOURCES
    cache_dicesets.h
    cache_directives.cpp cache_directives.h
    cache_tempvariables.cpp cache_tempvariables.h
    dicebuttonclass.cpp dicebuttonclass.h
    dicescripts.cpp dicescripts.h
    dicesetcache.cpp dicesetcache_p.h
    dicesetclass.cpp dicesetclass.h
    dicesetcolumns.cpp dicesetcolumns.h
    dicesetfile.cpp
    dicesethooks.cpp dicesethooks.h
    dicesetmanagement.cpp dicesetmanagement.h
    dicesetsetup.cpp dicesetsetup.h
    dicesetvariableaccess.cpp dicesetvariableaccess.h
    dicesetvariables.cpp
    promptanswer.h
    rolltemplates.cpp
    rollvalues.cpp rollvalues.h
    tempvariables_p.h
)
