#pragma once
// Checks of a state the event loop brings about, for GoogleTest cases: they
// run the event loop until the state holds or the time is up, then check it
// as ASSERT_TRUE and ASSERT_EQ do, so a state that never came fails the test
// and the values are printed. (Qt's QTRY_ macros report to QtTest's own
// result, which a GoogleTest case never reads: there they only return.)

#include <QTest>
#include <gtest/gtest.h>

#define ASSERT_TRUE_WITHIN(condition, timeoutMs)                                                   \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, timeoutMs)) << #condition

#define ASSERT_EQ_WITHIN(actual, expected, timeoutMs)                                              \
    do {                                                                                           \
        /* The comparison below says what was there when the time was up. */                       \
        static_cast<void>(QTest::qWaitFor([&] { return (actual) == (expected); }, timeoutMs));     \
        ASSERT_EQ(actual, expected);                                                               \
    } while (false)
