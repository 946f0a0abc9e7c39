/*
 * Tests two parts of the shell: which command-line switches ask for the version or help, and how
 * CLoginAttempts counts wrong passwords. The counter enforces a growing wait after each wrong
 * attempt, computed by WaitAfter. The tenth wrong attempt in a row ends the login, and the count
 * carries over restarts through a counter file. TestClock lets each test move time forward by
 * hand, so no test sleeps through a wait.
 */
#include "shell/command_line.h"
#include "shell/login_attempts.h"
#include "shell/program_version.h"

#include "platform/app_paths.h"
#include "support/temp_home.h"

#include <QDir>
#include <iterator>

#include <gtest/gtest.h>

namespace {

TEST(CommandLineTest, VersionAndHelpOptions) {
    struct Case {
        QStringList arguments;
        bool version;
        bool help;
    };
    // The first entry is the program name, so a bare "torvo" asks for nothing.
    const Case cases[] = {
        {{"torvo"}, false, false},
        {{"torvo", "--version"}, true, false},
        {{"torvo", "-v"}, true, false},
        {{"torvo", "--help"}, false, true},
        {{"torvo", "-h", "/nopassword"}, false, true},
        {{"torvo", "-reverse"}, false, false}, // Qt's own option, not -r -e -v …
        {{"torvo", "-platform", "offscreen"}, false, false},
    };
    for (const Case& c : cases) {
        CCommandLine line;
        line.Parse(c.arguments);
        EXPECT_EQ(line.WantsVersion(), c.version) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.WantsHelp(), c.help) << c.arguments.join(' ').toStdString();
    }
    EXPECT_EQ(CCommandLine::VersionLine(), "Torvolan " + kVersionText);
    EXPECT_TRUE(CCommandLine::HelpText().contains("--version"));
    EXPECT_FALSE(CCommandLine::HelpText().contains("/nopassword")) << "no switch skips the login";
}

// A clock the test moves on by hand.
struct TestClock {
    // The clock starts at a fixed time, and tests move now forward themselves.
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    // The returned function captures this, so the clock must outlive any CLoginAttempts that is
    // given it.
    ClockFunction Function() {
        return [this] { return now; };
    }
};

// Only the exact, case-sensitive "Secret" is right.
LoginCheck SecretIsRight(const QString& typed) {
    return typed == "Secret" ? LoginCheck::Right : LoginCheck::Wrong;
}

TEST(LoginAttemptsTest, TenthWrongAttemptEndsTheLoginAndWaitsGrowAfterTheThird) {
    TestClock clock;
    // Given an empty counter path, unlike the restart test, which passes the counter file.
    CLoginAttempts attempts(SecretIsRight, {}, clock.Function());
    // After each of the first nine wrong attempts, the wait equals WaitAfter(i); while a wait runs
    // even the right password is not checked, and the clock then moves forward by exactly that
    // wait.
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(attempts.Attempt("wrong"), LoginOutcome::Refused) << "attempt " << i;
        const qint64 wait = CLoginAttempts::WaitAfter(i);
        EXPECT_EQ(attempts.SecondsToWait(), wait) << "after " << i;
        if (wait > 0) {
            EXPECT_EQ(attempts.Attempt("Secret"), LoginOutcome::Waiting) << "not even tried";
            clock.now = clock.now.addSecs(wait);
        }
    }
    EXPECT_EQ(attempts.Attempt("wrong"), LoginOutcome::TooManyAttempts);
    EXPECT_EQ(attempts.Count(), 10);

    // No wait up to three wrong attempts, then doubling from 1 s (four wrong give 1, ten give 64),
    // capped at 300 s from twelve on.
    const qint64 waits[] = {0, 0, 0, 1, 2, 4, 8, 16, 32, 64, 128, 256, 300, 300};
    for (int wrong = 0; wrong < int(std::size(waits)); ++wrong)
        EXPECT_EQ(CLoginAttempts::WaitAfter(wrong), waits[wrong]) << wrong;
}

TEST(LoginAttemptsTest, WrongAttemptsCountOverRestartsUntilTheRightOne) {
    TempHome home;
    QDir().mkpath(ConfigFolder());
    TestClock clock;
    // Three starts read the same counter file and see 0, 4 and 8 wrong attempts; each start adds
    // four more, moving on by the longest wait before each, so none of them is refused for
    // waiting.
    for (int start = 0; start < 3; ++start) {
        CLoginAttempts attempts(SecretIsRight, LoginCounterFilePath(), clock.Function());
        EXPECT_EQ(attempts.WrongInARow(), start * 4);
        for (int i = 0; i < 4; ++i) {
            clock.now = clock.now.addSecs(CLoginAttempts::kLongestWaitSeconds);
            attempts.Attempt("wrong");
        }
    }
    // Twelve wrong ones over three starts: the next wrong one ends the login
    // at once, after the longest wait.
    CLoginAttempts late(SecretIsRight, LoginCounterFilePath(), clock.Function());
    // Twelve wrong attempts give WaitAfter(12), which is 300 s.
    EXPECT_EQ(late.SecondsToWait(), CLoginAttempts::WaitAfter(12));
    EXPECT_EQ(late.Attempt("Secret"), LoginOutcome::Waiting);
    clock.now = clock.now.addSecs(CLoginAttempts::kLongestWaitSeconds);
    EXPECT_EQ(late.Attempt("Secret"), LoginOutcome::Accepted);
    // After an accepted attempt, a fresh instance reads zero wrong attempts from the file.
    EXPECT_EQ(CLoginAttempts(SecretIsRight, LoginCounterFilePath()).WrongInARow(), 0);

    // A damaged counter counts as none, a damaged entry says so.
    WriteFileAtomically(LoginCounterFilePath(), "damaged");
    CLoginAttempts damaged([](const QString&) { return LoginCheck::Damaged; },
                           LoginCounterFilePath(), clock.Function());
    EXPECT_EQ(damaged.WrongInARow(), 0);
    EXPECT_EQ(damaged.Attempt("x"), LoginOutcome::Damaged);
}

} // namespace
