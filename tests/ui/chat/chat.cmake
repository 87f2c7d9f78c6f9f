list(APPEND VL_UI_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/chatfixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chatending_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chatfixture.h
    ${CMAKE_CURRENT_LIST_DIR}/chatrules_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chatwindows_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chatwindowtest.h
    ${CMAKE_CURRENT_LIST_DIR}/connectionfiles_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/displaypieces_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transcript_test.cpp
)
