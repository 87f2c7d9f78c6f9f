list(APPEND VL_UI_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/menubar_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shellservices_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/copiedtextdata_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/filetypes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/soundbackend_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/soundthread_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sounds_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/splashw_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/oracle_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menubuilders_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menuitems_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menukeys_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menuwalk_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/textfieldclipboard_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/textfieldedititems_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/textfieldkinds.h
)
