# Dice terms, conditions and die results: the term node and its evaluators,
# the condition node, the die record, and their start-up.
list(APPEND VL_DICE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dicevalueclass.cpp ${CMAKE_CURRENT_LIST_DIR}/dicevalueclass.h
    ${CMAKE_CURRENT_LIST_DIR}/dicevaluebracket.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicevaluedisplay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicevalueevents.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicevaluelight.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicevalueplain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicevaluereferences.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicevaluescript.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicevaluespecials.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rollcondition.cpp ${CMAKE_CURRENT_LIST_DIR}/rollcondition.h
    ${CMAKE_CURRENT_LIST_DIR}/rollconditiondisplay.cpp ${CMAKE_CURRENT_LIST_DIR}/rollconditionkeys_p.h
    ${CMAKE_CURRENT_LIST_DIR}/rollresult.cpp ${CMAKE_CURRENT_LIST_DIR}/rollresult.h
    ${CMAKE_CURRENT_LIST_DIR}/tablerequest_p.h
    ${CMAKE_CURRENT_LIST_DIR}/termhelpers_p.h
    ${CMAKE_CURRENT_LIST_DIR}/termhooks.cpp ${CMAKE_CURRENT_LIST_DIR}/termhooks.h
    ${CMAKE_CURRENT_LIST_DIR}/termsetup.cpp ${CMAKE_CURRENT_LIST_DIR}/termsetup.h)

# Button links, variables and the templates' condition test use the dice
# sets once their sources are part of the library.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../sets/sets.cmake)
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/dicevaluereferences.cpp
        ${CMAKE_CURRENT_LIST_DIR}/termsetup.cpp PROPERTIES COMPILE_DEFINITIONS VL_DICE_HAS_SETS=1)
endif()
