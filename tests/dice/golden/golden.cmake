# The golden check of the dice engine: a corpus of roll texts and what each shows.
list(APPEND VL_DICE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/goldencorpus.h
    ${CMAKE_CURRENT_LIST_DIR}/goldencorpus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/golden_test.cpp)
