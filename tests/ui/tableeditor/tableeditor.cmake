# Tests of the table editor, the generator window and the dictionary editor.
list(APPEND VL_UI_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tableeditorfixture.h
    ${CMAKE_CURRENT_LIST_DIR}/tableeditorlongcellfixture.h
    ${CMAKE_CURRENT_LIST_DIR}/tableeditorfiles_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tableeditorslicedfiles_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tableeditorcells_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tableeditorlongcell_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tableeditorcopy_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tableeditorheldkeys_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tableeditorgathered_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tableeditorinplace_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tableeditorundo_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tableeditorcommands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tableeditorscreens_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/generatorw_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicteditorw_test.cpp
)
