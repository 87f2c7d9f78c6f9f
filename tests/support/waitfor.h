#pragma once
// Waiting for a condition while events run. QTest's QTRY_* macros report to
// QTest's own log and then return silently, so under GoogleTest a condition
// that never came true passed unseen. These wait the same way and fail the
// test where it can be seen.
#include "support/qtprinters.h"

#include <QTest>
#include <gtest/gtest.h>

#define VL_TRY_VERIFY_WITH_TIMEOUT(condition, ms) \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, ms)) << "waited for: " #condition

#define VL_TRY_VERIFY(condition) VL_TRY_VERIFY_WITH_TIMEOUT(condition, 5000)

#define VL_TRY_COMPARE_WITH_TIMEOUT(actual, expected, ms)                   \
    do {                                                                    \
        QTest::qWaitFor([&] { return (actual) == (expected); }, ms);        \
        ASSERT_EQ(actual, expected);                                        \
    } while (false)

#define VL_TRY_COMPARE(actual, expected) VL_TRY_COMPARE_WITH_TIMEOUT(actual, expected, 5000)
