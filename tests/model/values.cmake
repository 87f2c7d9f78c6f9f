list(APPEND VL_MODEL_TEST_SOURCES
    consolecheck.h
    updatingtrackerclass_test.cpp
)
