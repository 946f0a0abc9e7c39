#pragma once
// The rule of the login dialog: every attempt counts once; the right
// password opens the program. Wrong attempts in a row are kept in the data
// home, so a restart does not begin the count again: after the third one
// each further attempt waits longer, and from the tenth on each wrong one
// ends the login. The right password resets the count.

#include "platform/clock.h"
#include "platform/key_store_file.h"

#include <QString>
#include <functional>

enum class LoginCheck { Right, Wrong, Damaged };
enum class LoginOutcome { Accepted, Refused, Damaged, Waiting, TooManyAttempts };

class CLoginAttempts {
public:
    using VerifyFunction = std::function<LoginCheck(const QString& typed)>;

    // counterPath: the file that keeps the wrong attempts between starts;
    // empty keeps them for this dialog only.
    explicit CLoginAttempts(VerifyFunction verify, const QString& counterPath = {},
                            ClockFunction clock = SystemClock());

    // Waiting (nothing tried, nothing counted) while the wait after the
    // last wrong attempt runs.
    LoginOutcome Attempt(const QString& typed);
    // Attempts tried in this dialog.
    int Count() const { return m_count; }
    int WrongInARow() const { return static_cast<int>(m_counter.WrongAttempts); }
    // Seconds left before the next attempt is tried.
    qint64 SecondsToWait() const;

    static constexpr int kMaxWrongAttempts = 9; // the tenth wrong attempt ends the login
    static constexpr int kFreeWrongAttempts = 3;
    static constexpr qint64 kLongestWaitSeconds = 300;
    // The wait after `wrong` wrong attempts in a row: none up to the third,
    // then 1, 2, 4 … seconds, at most kLongestWaitSeconds.
    static qint64 WaitAfter(int wrong);

private:
    void Save() const;

    VerifyFunction m_verify;
    QString m_counterPath;
    ClockFunction m_clock;
    LoginCounter m_counter;
    int m_count = 0;
};
