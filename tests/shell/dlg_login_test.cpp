/*
 * Tests the login dialog on its own, then the start-up gate CTorvoApp over a temporary home and
 * profile. The dialog gets scripted prompts and an attempt counter whose clock jumps ahead by the
 * longest wait each time it is read, so waits never block. The gate tests cover the
 * single-instance check before any database opening. They also check what CheckLoginPassword
 * returns with no password, a stored hash, a key store opened by password or recovery code,
 * damaged entries, and wrong attempts counted over restarts. LoginGateTest answers the modal
 * dialog from a zero-delay timer queued before the call that opens it.
 */
#include "kit/hover_button.h"
#include "shell/dlg_login.h"
#include "shell/password_store.h"
#include "shell/single_instance.h"
#include "shell/torvo_app.h"

#include "database/data_key_store.h"
#include "database/database_opening.h"
#include "platform/app_paths.h"
#include "support/store_fixture.h"
#include "support/temp_home.h"

#include "support/scripted_prompts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A clock that moves on by the longest wait each time it is read, so no
// wait holds up these tests of the dialog itself.
ClockFunction LateClock() {
    // Shared so that every copy of the returned function moves the same time forward, and the time
    // outlives this function.
    auto now = std::make_shared<QDateTime>(QDateTime::fromSecsSinceEpoch(1'700'000'000));
    return [now] {
        *now = now->addSecs(CLoginAttempts::kLongestWaitSeconds);
        return *now;
    };
}

CLoginAttempts SecretAttempts() {
    // No counter path is given, so these dialogs do not use the counter file that the gate tests
    // check.
    return CLoginAttempts(
        [](const QString& typed) {
            return typed == QStringLiteral("Secret") ? LoginCheck::Right : LoginCheck::Wrong;
        },
        {}, LateClock());
}

const QString kTooMany = QStringLiteral("对不起，您尝试次数过多，对话框将自动关闭！");

class DlgLoginTest : public ::testing::Test {
protected:
    // Shown and exposed before each test, so that key and mouse clicks reach a visible dialog.
    DlgLoginTest() {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    void TypeAndEnter(const QString& text) {
        QTest::keyClicks(dialog.PasswordEdit(), text);
        QTest::keyClick(dialog.PasswordEdit(), Qt::Key_Return);
    }
    void TypeAndClick(const QString& text) {
        QTest::keyClicks(dialog.PasswordEdit(), text);
        QTest::mouseClick(dialog.LoginButton(), Qt::LeftButton);
    }

    ScriptedPrompts prompts;
    // Declared after prompts, so the prompt function exists when the dialog is built.
    CDlgLogin dialog{SecretAttempts(), prompts.Function()};
};

TEST_F(DlgLoginTest, OpensWithCaptionAndHiddenError) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Torvolan - 登陆"));
    EXPECT_EQ(dialog.LoginButton()->text(), QStringLiteral("登陆"));
    EXPECT_TRUE(dialog.PasswordEdit()->echoMode() == QLineEdit::Password);
    EXPECT_FALSE(dialog.ErrorLabel()->isVisible());
    EXPECT_EQ(dialog.ErrorLabel()->text(), QStringLiteral("密码输入错误！"));
}

TEST_F(DlgLoginTest, RightPasswordAfterFewerThanTenWrongOnesOpens) {
    // Tries 0, 1 and 9 wrong attempts before the right one; Attempts counts the right one as well.
    for (int wrong : {0, 1, 9}) {
        CDlgLogin login(SecretAttempts(), prompts.Function());
        login.show();
        for (int i = 0; i < wrong; ++i) {
            QTest::keyClicks(login.PasswordEdit(), QStringLiteral("secret")); // case differs
            QTest::keyClick(login.PasswordEdit(), Qt::Key_Return);
            EXPECT_TRUE(login.PasswordEdit()->text().isEmpty()) << "the field is emptied";
            EXPECT_TRUE(login.ErrorLabel()->isVisible());
            EXPECT_TRUE(login.isVisible());
        }
        QTest::keyClicks(login.PasswordEdit(), QStringLiteral("Secret"));
        QTest::keyClick(login.PasswordEdit(), Qt::Key_Return);
        EXPECT_EQ(login.result(), QDialog::Accepted) << wrong << " wrong first";
        EXPECT_EQ(login.Attempts(), wrong + 1);
    }
    // Fewer than ten wrong attempts never raise a prompt.
    EXPECT_TRUE(prompts.Requests().empty());
}

TEST_F(DlgLoginTest, TenthWrongAttemptEndsWithTheMessageNotTheNinth) {
    for (int i = 1; i <= 9; ++i)
        TypeAndEnter(QStringLiteral("wrong"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(prompts.Requests().empty());

    // The tenth wrong attempt, sent through the button, raises exactly one error prompt and
    // rejects the dialog.
    TypeAndClick(QStringLiteral("wrong"));
    ASSERT_EQ(prompts.Requests().size(), 1u);
    EXPECT_EQ(prompts.Requests()[0].text, kTooMany);
    EXPECT_EQ(prompts.Requests()[0].caption, QStringLiteral("Torvolan"));
    EXPECT_EQ(prompts.Requests()[0].icon, PromptIcon::Error);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(DlgLoginTest, EachAttemptCountsOnceByButtonOrEnter) {
    TypeAndClick(QStringLiteral("a"));
    EXPECT_EQ(dialog.Attempts(), 1);
    TypeAndEnter(QStringLiteral("b"));
    EXPECT_EQ(dialog.Attempts(), 2);
    // Enter elsewhere in the dialog does nothing, not even a click.
    dialog.LoginButton()->setFocus();
    QTest::keyClick(dialog.LoginButton(), Qt::Key_Return);
    QTest::keyClick(&dialog, Qt::Key_Enter);
    EXPECT_EQ(dialog.Attempts(), 2);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DlgLoginTest, EscNeverClosesAndTypingHidesTheError) {
    QTest::keyClick(dialog.PasswordEdit(), Qt::Key_Escape);
    QTest::keyClick(dialog.LoginButton(), Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());

    TypeAndEnter(QStringLiteral("wrong"));
    EXPECT_TRUE(dialog.ErrorLabel()->isVisible());
    // Typing a single character hides the error label again.
    QTest::keyClicks(dialog.PasswordEdit(), QStringLiteral("S"));
    EXPECT_FALSE(dialog.ErrorLabel()->isVisible());
}

// The start-up gate over a real profile and a real hash.
class LoginGateTest : public ::testing::Test {
protected:
    // Answers the modal login dialog once it is open.
    void WhenLoginOpens(std::function<void(CDlgLogin&)> act) {
        // Runs once the modal dialog's event loop has started, so the active modal widget is the
        // login dialog.
        QTimer::singleShot(0, [act] {
            auto* login = qobject_cast<CDlgLogin*>(QApplication::activeModalWidget());
            ASSERT_NE(login, nullptr);
            act(*login);
        });
    }

    static void Type(CDlgLogin& login, const QString& text) {
        QTest::keyClicks(login.PasswordEdit(), text);
        QTest::keyClick(login.PasswordEdit(), Qt::Key_Return);
    }

    // A key store for password "Secret" (smallest cost), and its recovery code.
    static QString ProtectWithSecret() {
        std::optional<NewDataKey> created = CDataKeyStore({1, 8}).Create("Secret");
        // EXPECT rather than ASSERT because the helper returns a value; if creation fails it
        // returns an empty code.
        EXPECT_TRUE(created &&
                    WriteFileAtomically(KeyStoreFilePath(), SerializeKeyStore(created->Entry)));
        return created ? created->RecoveryCode : QString();
    }

    TempHome home;
    QTemporaryDir dir;
    QSettings profile{dir.filePath("Torvo.conf"), QSettings::IniFormat};
    ScriptedPrompts prompts;
    CTorvoApp app{profile, FrameHooks{prompts.Function(), LateClock(), {}, {}, {}, {}}};
};

// A second start ends before it begins to open the database file, which
// the running copy has open.
TEST_F(LoginGateTest, ASecondStartLeavesTheDatabaseAlone) {
    // While the test holds the lock, Run must return 1 without ever calling the opening function
    // and must report the program as already running.
    CSingleInstance holder(SingleInstanceLockPath());
    ASSERT_EQ(holder.TryAcquire(), CSingleInstance::Outcome::Acquired);
    bool started = false;
    EXPECT_EQ(app.Run([&started] {
        started = true;
        return std::unique_ptr<CDatabaseOpening>();
    }),
              1);
    EXPECT_FALSE(started);
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("程序已经运行！")});
}

TEST_F(LoginGateTest, NoPasswordOrEmptyOneAsksNothing) {
    // Both an absent and an empty stored value skip the dialog and return the database password
    // setting.
    EXPECT_EQ(app.CheckLoginPassword(), DatabasePasswordSetting());
    profile.setValue("User/Pin", QString());
    EXPECT_EQ(app.CheckLoginPassword(), DatabasePasswordSetting());
}

TEST_F(LoginGateTest, PasswordOrRecoveryCodeGiveTheDataKey) {
    const QString code = ProtectWithSecret();
    // The data key is unlocked directly from the store with the password, for comparison with what
    // the gate returns.
    const QString dataKey = RawKeyText(
        CDataKeyStore().Unlock(ReadKeyStoreFile(KeyStoreFilePath()), QStringLiteral("Secret")).Key);
    for (const QString& typed : {QStringLiteral("Secret"), code}) {
        WhenLoginOpens([typed](CDlgLogin& login) {
            // A wrong case first, to check the error text, then the right password or the recovery
            // code.
            Type(login, QStringLiteral("secret"));
            EXPECT_EQ(login.ErrorLabel()->text(), CDlgLogin::kWrongText);
            Type(login, typed);
        });
        EXPECT_EQ(app.CheckLoginPassword(), dataKey) << typed.toStdString();
    }
    // The wrong one before the right one is not held against the next start.
    EXPECT_FALSE(QFile::exists(LoginCounterFilePath()));
}

TEST_F(LoginGateTest, WrongAttemptsAreKeptOverRestarts) {
    ProtectWithSecret();
    // Five wrong ones, then the close box.
    WhenLoginOpens([](CDlgLogin& login) {
        for (int i = 0; i < 5; ++i)
            Type(login, QStringLiteral("wrong"));
        login.close();
    });
    EXPECT_FALSE(app.CheckLoginPassword());
    EXPECT_TRUE(prompts.Requests().empty());
    // The next start does not count from nothing: the fifth wrong one of it
    // is the tenth, and so is each later one.
    for (const int wrong : {5, 1}) {
        WhenLoginOpens([wrong](CDlgLogin& login) {
            for (int i = 0; i < wrong; ++i)
                Type(login, QStringLiteral("wrong"));
        });
        EXPECT_FALSE(app.CheckLoginPassword());
    }
    EXPECT_EQ(prompts.Texts(), (QStringList{kTooMany, kTooMany}));
    // The right one still opens, and the count starts again.
    WhenLoginOpens([](CDlgLogin& login) { Type(login, QStringLiteral("Secret")); });
    // The right password still opens, and the counter file is removed.
    EXPECT_TRUE(app.CheckLoginPassword());
    EXPECT_FALSE(QFile::exists(LoginCounterFilePath()));
}

TEST_F(LoginGateTest, ADamagedEntrySaysSoAndTheRecoveryCodeStillOpens) {
    const QString code = ProtectWithSecret();
    QByteArray bytes = FileBytes(KeyStoreFilePath());
    bytes[40] = static_cast<char>(bytes[40] ^ 1); // inside the password's wrapping entry
    ASSERT_TRUE(WriteFileAtomically(KeyStoreFilePath(), bytes));
    // The password entry is damaged, so the dialog says so, while the recovery code's entry still
    // opens.
    WhenLoginOpens([code](CDlgLogin& login) {
        Type(login, QStringLiteral("Secret"));
        EXPECT_EQ(login.ErrorLabel()->text(), CDlgLogin::kDamagedText);
        EXPECT_TRUE(login.ErrorLabel()->isVisible());
        Type(login, code);
    });
    EXPECT_TRUE(app.CheckLoginPassword());

    // A header that is no entry at all: the login is still asked for.
    ASSERT_TRUE(WriteFileAtomically(KeyStoreFilePath(), "garbage"));
    WhenLoginOpens([](CDlgLogin& login) {
        Type(login, QStringLiteral("Secret"));
        EXPECT_EQ(login.ErrorLabel()->text(), CDlgLogin::kDamagedText);
        login.close();
    });
    EXPECT_FALSE(app.CheckLoginPassword());
}

TEST_F(LoginGateTest, StoredPasswordIsAskedFor) {
    // A password kept in the profile rather than in a key store; passing the gate returns the
    // database password setting.
    ASSERT_TRUE(CPasswordStore(profile).SetPassword(QStringLiteral("Secret")));
    WhenLoginOpens([](CDlgLogin& login) {
        QTest::keyClicks(login.PasswordEdit(), QStringLiteral("Secret"));
        QTest::keyClick(login.PasswordEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(app.CheckLoginPassword(), DatabasePasswordSetting());

    // Closing the dialog fails the gate.
    WhenLoginOpens([](CDlgLogin& login) { login.close(); }); // the close box
    EXPECT_FALSE(app.CheckLoginPassword());
}

TEST_F(LoginGateTest, StoredValueThatIsNoHashLetsNobodyInButDoesNotCrash) {
    profile.setValue("User/Pin", QStringLiteral("def")); // an old scrambled "abc"
    WhenLoginOpens([](CDlgLogin& login) {
        // Neither value is accepted; both attempts count and both show the damaged text.
        for (const QString& typed : {QStringLiteral("abc"), QStringLiteral("def")}) {
            QTest::keyClicks(login.PasswordEdit(), typed);
            QTest::keyClick(login.PasswordEdit(), Qt::Key_Return);
        }
        EXPECT_EQ(login.Attempts(), 2);
        EXPECT_TRUE(login.ErrorLabel()->isVisible());
        EXPECT_EQ(login.ErrorLabel()->text(), CDlgLogin::kDamagedText);
        login.close();
    });
    EXPECT_FALSE(app.CheckLoginPassword());
}

} // namespace
