# Dice sets, default directives, temporary variable sets and roll templates.
list(APPEND VL_DICE_TEST_SOURCES
    dicesetsfixture.cpp dicesetsfixture.h
    fakerolls.cpp fakerolls.h
    dicebuttonclass_test.cpp
    dicesetclass_test.cpp
    dicesetcache_test.cpp
    dicesetfile_test.cpp
)
