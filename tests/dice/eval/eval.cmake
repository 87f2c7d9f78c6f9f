# Tests of the dice expression evaluation.
list(APPEND VL_DICE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/evaltestsupport.h
    ${CMAKE_CURRENT_LIST_DIR}/arithclass_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/basecalcclass_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/calculator_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/calculatordisplay_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicemodule_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/diceseed_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicerolling_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicescan_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rollclass_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rolltextcheck_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rollvariables_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/safetylimits_test.cpp)
