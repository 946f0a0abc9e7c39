#include "local_page_server.h"
#include "maintenance/version_checker.h"
#include "platform/config_file.h"
#include "shell/desktop_opener.h"
#include "shell/main_frame.h"
#include "shell/shell_texts.h"
#include "support/qt_print.h"
#include "support/scripted_prompts.h"
#include "support/temp_home.h"
#include "support/wait_until.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The main window with the version page served on 127.0.0.1.
class FrameVersionCheckTest : public ::testing::Test {
protected:
    explicit FrameVersionCheckTest(QByteArray page = "-----> [torvoApV1.2.09]")
        : server(std::move(page)) {
        qputenv("TORVO_UPDATE_URL", server.Address().toUtf8());
    }
    ~FrameVersionCheckTest() override { qunsetenv("TORVO_UPDATE_URL"); }

    // openUrl: the hook that opens the download page; unless given, one
    // that notes the address.
    std::unique_ptr<CMainFrame> MakeFrame(bool checkAtStart, OpenUrlFunction openUrl = {}) {
        FrameSettings settings;
        settings.Sys.CheckUpdateAtStart = checkAtStart ? 1 : 0;
        QDir().mkpath(home.ConfigPath());
        EXPECT_TRUE(SerializeConfigFile(settings, "sysfile.cfg", false));
        FrameHooks hooks;
        hooks.Prompt = prompts.Function();
        hooks.Clock = FixedClock(QDateTime(QDate(2012, 3, 15), QTime(9, 5)));
        hooks.OpenFile = [](QWidget*, const QString&, const QString&) { return QString(); };
        hooks.OpenUrl =
            openUrl ? std::move(openUrl) : [this](const QUrl& url, std::function<void()>) {
                opened << url.toString();
                return true;
            };
        return std::make_unique<CMainFrame>(hooks);
    }

    static void TriggerMenu(CMainFrame& frame, const QString& text) {
        for (QAction* menu : frame.menuBar()->actions()) {
            for (QAction* action : menu->menu()->actions()) {
                if (action->text() == text) {
                    action->trigger();
                    return;
                }
            }
        }
        FAIL() << "no menu entry " << text.toStdString();
    }

    TempHome home;
    LocalPageServer server;
    ScriptedPrompts prompts;
    QStringList opened;
};

} // namespace

TEST_F(FrameVersionCheckTest, StartUpCheckAddsTheNoticeAndTheMenuAnswersFromIt) {
    auto frame = MakeFrame(true);
    ASSERT_EQ_WITHIN(frame->Remind().Entries().size(), size_t(1), 5000);
    EXPECT_EQ(frame->Remind().Entries().front().Title, kNewVersionReminderTitle);
    EXPECT_EQ(frame->Remind().Entries().front().Text, NewVersionReminderText(false));
    EXPECT_EQ(frame->FetchedVersionText(), QStringLiteral("V1.2.09"));

    prompts.Queue(PromptAnswer::Ok);
    TriggerMenu(*frame, "检查新版本");
    ASSERT_EQ_WITHIN(prompts.Texts(), QStringList{"发现有新版本，是否现在下载最新版本？"}, 5000);
    EXPECT_EQ(opened, QStringList{server.Address()});
    EXPECT_EQ(server.requests, 1);
    // The answer reused the text read at start: no read, so no second notice.
    EXPECT_FALSE(frame->IsReadingVersionPage());
    EXPECT_EQ(frame->Remind().Entries().size(), size_t(1));
}

// The opener starts and ends without a browser, as xdg-open does on a
// desktop that has none: the user is told where the page is.
TEST_F(FrameVersionCheckTest, AnOpenerThatFindsNoBrowserIsReported) {
    auto frame = MakeFrame(false, [](const QUrl& url, std::function<void()> failed) {
        return OpenWithProgram(QStringLiteral("false"), url, std::move(failed));
    });
    prompts.Queue(PromptAnswer::Ok);
    TriggerMenu(*frame, "检查新版本");
    ASSERT_EQ_WITHIN(prompts.Texts(),
                     (QStringList{"发现有新版本，是否现在下载最新版本？",
                                  BrowserNotStartedText(server.Address())}),
                     5000);
}

TEST_F(FrameVersionCheckTest, WithoutTheSettingNothingIsReadAtStart) {
    auto frame = MakeFrame(false);
    // The check would start with the tray icon, once the window is up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->TrayIcon() != nullptr; }, 5000));
    EXPECT_FALSE(frame->IsReadingVersionPage());
    EXPECT_EQ(server.requests, 0);
    EXPECT_TRUE(frame->Remind().Entries().empty());

    TriggerMenu(*frame, "检查新版本"); // Cancel: the browser stays closed
    ASSERT_EQ_WITHIN(prompts.Texts(), QStringList{"发现有新版本，是否现在下载最新版本？"}, 5000);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(server.requests, 1);
}

TEST_F(FrameVersionCheckTest, TheMenuShowsTheCheckAndTheWindowStaysUsable) {
    // A server that takes the request and never answers.
    LocalPageServer silent("", false);
    qputenv("TORVO_UPDATE_URL", silent.Address().toUtf8());
    auto frame = MakeFrame(false);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QAction* action = nullptr;
    for (QAction* menu : frame->menuBar()->actions())
        for (QAction* entry : menu->menu()->actions())
            if (entry->text() == "检查新版本")
                action = entry;
    ASSERT_NE(action, nullptr);

    action->trigger();
    EXPECT_EQ(action->text(), QStringLiteral("正在检查新版本…"));
    EXPECT_FALSE(action->isEnabled());
    EXPECT_EQ(frame->cursor().shape(), Qt::BusyCursor);
    // The window takes a click on its menu bar while the server stays silent.
    ASSERT_EQ_WITHIN(silent.requests, 1, 5000);
    QTest::mouseClick(frame->menuBar(), Qt::LeftButton, {},
                      frame->menuBar()->actionGeometry(frame->menuBar()->actions().at(0)).center());
    ASSERT_TRUE_WITHIN(frame->menuBar()->actions().at(0)->menu()->isVisible(), 2000);
    frame->menuBar()->actions().at(0)->menu()->close();
    EXPECT_TRUE(prompts.Texts().isEmpty());
}
