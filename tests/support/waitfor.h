#pragma once
// Waiting for a condition while events run. QTest's QTRY_* macros report to
// QTest's own log and then return silently, so under GoogleTest a condition
// that never came true passed unseen. These wait the same way and fail the
// test where it can be seen.
#include "support/qtprinters.h"

#include <QTest>
#include <gtest/gtest.h>

namespace vl::test {
// How long a test waits for something that is to happen. A wait ends as soon
// as its condition holds, so a passing test pays nothing for a long bound;
// the bound has to cover the slowest machine the suite runs on: twice as many
// tests at once as cores with other work beside them, or a sanitizer build,
// where a step that takes a second alone can take twenty. Only a wait that
// shows something does NOT happen names its own, short, time.
inline constexpr int kWaitMs = 60000;
} // namespace vl::test

#define VL_TRY_VERIFY_WITH_TIMEOUT(condition, ms) \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, ms)) << "waited for: " #condition

#define VL_TRY_VERIFY(condition) VL_TRY_VERIFY_WITH_TIMEOUT(condition, vl::test::kWaitMs)

#define VL_TRY_COMPARE_WITH_TIMEOUT(actual, expected, ms)                   \
    do {                                                                    \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, ms);  \
        ASSERT_EQ(actual, expected);                                        \
    } while (false)

#define VL_TRY_COMPARE(actual, expected) VL_TRY_COMPARE_WITH_TIMEOUT(actual, expected, vl::test::kWaitMs)
