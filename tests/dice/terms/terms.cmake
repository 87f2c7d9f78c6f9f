# Tests of the dice terms, conditions and die results.
list(APPEND VL_DICE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/termtestsupport.h
    ${CMAKE_CURRENT_LIST_DIR}/bracket_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/condition_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicevalue_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lightterms_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/references_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rollresult_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rolltexts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/termdisplay_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/termevents_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/termsets_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/termxml_test.cpp)
