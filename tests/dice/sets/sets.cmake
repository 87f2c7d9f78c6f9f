# Dice sets, default directives, temporary variable sets and roll templates.
list(APPEND VL_DICE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dicesetsfixture.cpp ${CMAKE_CURRENT_LIST_DIR}/dicesetsfixture.h
    ${CMAKE_CURRENT_LIST_DIR}/fakerolls.cpp ${CMAKE_CURRENT_LIST_DIR}/fakerolls.h
    ${CMAKE_CURRENT_LIST_DIR}/cache_directives_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cache_tempvariables_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/datafilereaders_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicebuttonclass_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicesetcache_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicesetclass_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicesetfile_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicesetmanagement_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicesetvariables_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicesetwriteover_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rolltemplates_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/setsinrolls_test.cpp
)
