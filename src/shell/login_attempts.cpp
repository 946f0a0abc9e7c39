/*
 * Counts login attempts and holds each one back by a wait that grows with the wrong attempts in a
 * row, which are kept in a counter file so a restart does not reset them. The constructor loads
 * the counter. Attempt checks the wait, then calls the verify function. A right password clears
 * the counter and removes the file; a wrong one raises the count, stamps the time and saves.
 * SecondsToWait measures the clock against the last wrong attempt's stamp.
 */
#include "login_attempts.h"

#include <QFile>
#include <algorithm>
#include <utility>

CLoginAttempts::CLoginAttempts(VerifyFunction verify, const QString& counterPath,
                               ClockFunction clock)
    : m_verify(std::move(verify)), m_counterPath(counterPath), m_clock(std::move(clock)) {
    if (m_counterPath.isEmpty())
        return;
    QFile file(m_counterPath);
    // A damaged counter counts as none: whoever can damage it can remove it.
    if (file.open(QIODevice::ReadOnly))
        m_counter = ParseLoginCounter(file.read(64)).value_or(LoginCounter{});
}

// Worked values: wrong=3 gives 2^0 = 1 s, wrong=5 gives 4 s, and wrong=12 gives 2^9 = 512, capped
// to 300. The 16-doubling cap keeps the shift small for any count.
qint64 CLoginAttempts::WaitAfter(int wrong) {
    if (wrong < kFreeWrongAttempts)
        return 0;
    const int doublings = std::min(wrong - kFreeWrongAttempts, 16);
    return std::min<qint64>(qint64(1) << doublings, kLongestWaitSeconds);
}

qint64 CLoginAttempts::SecondsToWait() const {
    const qint64 wait = WaitAfter(WrongInARow());
    if (wait == 0)
        return 0;
    const qint64 sinceMs = m_clock().toMSecsSinceEpoch() - m_counter.LastWrongMs;
    // A clock set back does not stretch the wait beyond its length.
    if (sinceMs < 0)
        return wait;
    // Elapsed time is rounded down to whole seconds: with a 4 s wait and 2500 ms elapsed, 4 - 2 =
    // 2 is left.
    return std::max<qint64>(0, wait - sinceMs / 1000);
}

LoginOutcome CLoginAttempts::Attempt(const QString& typed) {
    if (SecondsToWait() > 0)
        return LoginOutcome::Waiting;
    // Counted only after the wait check, so Waiting never counts; Damaged and Wrong both count.
    ++m_count;
    // Without a verify function every attempt is wrong.
    const LoginCheck check = m_verify ? m_verify(typed) : LoginCheck::Wrong;
    if (check == LoginCheck::Right) {
        m_counter = {};
        if (!m_counterPath.isEmpty())
            RemoveFileDurably(m_counterPath);
        return LoginOutcome::Accepted;
    }
    ++m_counter.WrongAttempts;
    m_counter.LastWrongMs = m_clock().toMSecsSinceEpoch();
    // Saved before the outcome is returned, so a wrong attempt counts even if the program ends
    // now.
    Save();
    // The tenth wrong attempt in a row gives 10 > 9.
    if (WrongInARow() > kMaxWrongAttempts)
        return LoginOutcome::TooManyAttempts;
    return check == LoginCheck::Damaged ? LoginOutcome::Damaged : LoginOutcome::Refused;
}

void CLoginAttempts::Save() const {
    if (!m_counterPath.isEmpty())
        WriteFileAtomically(m_counterPath, SerializeLoginCounter(m_counter));
}
