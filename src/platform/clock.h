#pragma once
// "Now" as a replaceable function, so dates, backup names and the monthly
// analysis can be tested at a fixed moment.

#include <QDateTime>
#include <functional>

using ClockFunction = std::function<QDateTime()>;

inline ClockFunction SystemClock() {
    return [] { return QDateTime::currentDateTime(); };
}
