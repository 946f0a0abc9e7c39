#include "shell/command_line.h"
#include "shell/login_attempts.h"
#include "shell/program_version.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineTest, NoPasswordSwitchIsSearchedInTheJoinedArguments) {
    struct Case {
        QStringList arguments;
        bool skips;
    };
    const Case cases[] = {
        {{"torvo"}, false},
        {{"torvo", "/nopassword"}, true},
        {{"torvo", "x/nopasswordy"}, true},    // inside another argument
        {{"/opt/a/nopassword/torvo"}, true},   // even in the program path
        {{"torvo", "/NoPassword"}, false},     // case-sensitive
        {{"torvo", "/no", "password"}, false}, // the blank breaks it
        {{"torvo", "--nopassword"}, false},
    };
    for (const Case& c : cases) {
        CCommandLine line;
        line.Parse(c.arguments);
        EXPECT_EQ(line.SkipsLogin(), c.skips) << c.arguments.join(' ').toStdString();
    }
}

TEST(CommandLineTest, VersionAndHelpOptions) {
    struct Case {
        QStringList arguments;
        bool version;
        bool help;
    };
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
    EXPECT_TRUE(CCommandLine::HelpText().contains("/nopassword"));
}

TEST(LoginAttemptsTest, TenthWrongAttemptEndsTheLogin) {
    CLoginAttempts attempts([](const QString& typed) { return typed == "Secret"; });
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(attempts.Attempt("wrong"), LoginOutcome::Refused) << "attempt " << i;
    EXPECT_EQ(attempts.Attempt("wrong"), LoginOutcome::TooManyAttempts);
    EXPECT_EQ(attempts.Count(), 10);

    CLoginAttempts late([](const QString& typed) { return typed == "Secret"; });
    for (int i = 0; i < 9; ++i)
        late.Attempt("secret");
    EXPECT_EQ(late.Attempt("Secret"), LoginOutcome::Accepted) << "right after nine wrong ones";
}

} // namespace
