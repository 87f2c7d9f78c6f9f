# Dice sets, default directives, temporary variable sets and roll templates.
list(APPEND VL_DICE_TEST_SOURCES
    dicesetsfixture.cpp dicesetsfixture.h
    fakerolls.cpp fakerolls.h
    cache_directives_test.cpp
    cache_tempvariables_test.cpp
    dicebuttonclass_test.cpp
    dicesetcache_test.cpp
    dicesetclass_test.cpp
    dicesetfile_test.cpp
    dicesetmanagement_test.cpp
    dicesetvariables_test.cpp
    rolltemplates_test.cpp
    setsinrolls_test.cpp
)
