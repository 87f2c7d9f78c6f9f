# Dice expression evaluation: calculation nodes, operators, expressions, the
# roll object, the DICE module (entry points, dice rolling, roll-text scanning).
list(APPEND VL_DICE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/arithclass.cpp ${CMAKE_CURRENT_LIST_DIR}/arithclass.h
    ${CMAKE_CURRENT_LIST_DIR}/basecalcclass.cpp ${CMAKE_CURRENT_LIST_DIR}/basecalcclass.h
    ${CMAKE_CURRENT_LIST_DIR}/calculator.cpp ${CMAKE_CURRENT_LIST_DIR}/calculator.h
    ${CMAKE_CURRENT_LIST_DIR}/calculatordisplay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/calculatortokens.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dicemodule.cpp ${CMAKE_CURRENT_LIST_DIR}/dicemodule.h
    ${CMAKE_CURRENT_LIST_DIR}/dicerolling.cpp
    ${CMAKE_CURRENT_LIST_DIR}/evalclasstags.cpp ${CMAKE_CURRENT_LIST_DIR}/evalclasstags_p.h
    ${CMAKE_CURRENT_LIST_DIR}/evalservices.cpp ${CMAKE_CURRENT_LIST_DIR}/evalservices_p.h
    ${CMAKE_CURRENT_LIST_DIR}/evalhooks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plainexpression.cpp ${CMAKE_CURRENT_LIST_DIR}/plainexpression_p.h
    ${CMAKE_CURRENT_LIST_DIR}/plainterm.cpp ${CMAKE_CURRENT_LIST_DIR}/plainterm_p.h
    ${CMAKE_CURRENT_LIST_DIR}/randomizer.cpp ${CMAKE_CURRENT_LIST_DIR}/randomizer.h
    ${CMAKE_CURRENT_LIST_DIR}/rollclass.cpp ${CMAKE_CURRENT_LIST_DIR}/rollclass.h
    ${CMAKE_CURRENT_LIST_DIR}/rolldisplay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rolltextmarkers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rolltextcheck.cpp ${CMAKE_CURRENT_LIST_DIR}/rolltextcheck.h
    ${CMAKE_CURRENT_LIST_DIR}/rolltextscan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/termfactory.cpp ${CMAKE_CURRENT_LIST_DIR}/termnode.h
    ${CMAKE_CURRENT_LIST_DIR}/termstyle.cpp ${CMAKE_CURRENT_LIST_DIR}/termstyle_p.h)

# The dice sets' services are used directly once their sources are part of
# the library; until then a stand-in serves.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../sets/sets.cmake)
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/evalservices.cpp ${CMAKE_CURRENT_LIST_DIR}/evalhooks.cpp
        PROPERTIES COMPILE_DEFINITIONS VL_DICE_HAS_SETS=1)
endif()
