#include "maintenance/page_restroe_data.h"
#include "support/qt_print.h"
#include "support/test_frame.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kName = QStringLiteral("CAR20120315-142530.bpt");
const QString kEntry = QStringLiteral("CAR20120315-142530.bpt【备份时间：2012/03/15 14:25:30】");

struct StartedProcess {
    QString program;
    QStringList arguments;
};

// A page in a shown window, a program folder that holds a restore tool and a
// recorder in place of starting processes.
class PageRestroeDataTest : public ::testing::Test {
protected:
    PageRestroeDataTest() {
        frame.now = QDateTime(QDate(2012, 3, 15), QTime(14, 25, 30));
        programFolder = programDir.path() + "/";
        WriteFile(programFolder + "torvo-restore", "#!/bin/sh\n");
    }

    void MakePage() {
        page = std::make_unique<CPageRestroeData>(
            frame, nullptr, programFolder, [this](const QString& program, const QStringList& args) {
                started.push_back({program, args});
                order << QStringLiteral("started");
                return startSucceeds;
            });
        QObject::connect(page.get(), &CPropertyPage::CloseSheetRequested,
                         [this](bool ok) { order << (ok ? "sheet ok" : "sheet closed"); });
        page->resize(500, 400);
        page->show();
        QApplication::processEvents();
    }

    QListWidget* List() { return page->findChild<QListWidget*>("backupList"); }
    void Click(const char* button) {
        QTest::mouseClick(page->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    QStringList Entries() {
        QStringList entries;
        for (int i = 0; i < List()->count(); ++i)
            entries << List()->item(i)->text();
        return entries;
    }
    void Select(const QString& entry) {
        const auto items = List()->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        const QRect rect = List()->visualItemRect(items.front());
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, rect.center());
        ASSERT_TRUE(items.front()->isSelected());
    }

    TestFrame frame;
    QTemporaryDir programDir;
    QString programFolder;
    std::unique_ptr<CPageRestroeData> page;
    std::vector<StartedProcess> started;
    QStringList order;
    bool startSucceeds = true;
};

} // namespace

TEST_F(PageRestroeDataTest, BackupCopiesTheDatabaseAndListsIt) {
    frame.AddCurrentCar(QStringLiteral("雅阁"));
    MakePage();
    EXPECT_TRUE(QDir(frame.home.BackupPath()).exists()) << "the page makes its folder";
    EXPECT_EQ(List()->count(), 0);

    Click("backupButton");
    EXPECT_EQ(frame.prompts.Texts(), QStringList{"数据备份成功！"});
    EXPECT_EQ(Entries(), QStringList{kEntry});
    const QByteArray copy = ReadFile(frame.home.BackupPath() + kName);
    EXPECT_FALSE(copy.isEmpty());
    EXPECT_EQ(copy, ReadFile(frame.home.ConfigPath() + "CAR.mdb"));

    // The store works on after the copy.
    ASSERT_TRUE(frame.Database().IsOpen());
    EXPECT_EQ(frame.Database().GetCurrentCarName(), QStringLiteral("雅阁"));
    EXPECT_TRUE(frame.Database().AddCar(QStringLiteral("思域")));

    // A second backup within the same second replaces the first.
    Click("backupButton");
    EXPECT_EQ(frame.prompts.Texts(), (QStringList{"数据备份成功！", "数据备份成功！"}));
    EXPECT_EQ(Entries(), QStringList{kEntry});
    EXPECT_EQ(ReadFile(frame.home.BackupPath() + kName),
              ReadFile(frame.home.ConfigPath() + "CAR.mdb"));

    // A later one is listed after it.
    frame.now = frame.now.addSecs(3600);
    Click("backupButton");
    EXPECT_EQ(Entries(),
              (QStringList{kEntry, "CAR20120315-152530.bpt【备份时间：2012/03/15 15:25:30】"}));
}

TEST_F(PageRestroeDataTest, BackupWithoutDatabaseFile) {
    frame.Database().Close();
    ASSERT_TRUE(QFile::remove(frame.home.ConfigPath() + "CAR.mdb"));
    MakePage();
    Click("backupButton");
    ASSERT_EQ(frame.prompts.Requests().size(), 1u);
    EXPECT_EQ(frame.prompts.Requests()[0].text, QStringLiteral("数据库文件不存在，无法备份！"));
    EXPECT_EQ(frame.prompts.Requests()[0].icon, PromptIcon::Error);
    EXPECT_TRUE(QDir(frame.home.BackupPath()).isEmpty());
}

TEST_F(PageRestroeDataTest, ForeignFilesAreListedAndRestoredByTheirFirstCharacters) {
    QDir().mkpath(frame.home.BackupPath());
    WriteFile(frame.home.BackupPath() + "my backup of march 2012.bpt", "x");
    MakePage();
    const QString entry =
        QStringLiteral("my backup of march 2012.bpt【备份时间：0/00/00 00:00:00】");
    EXPECT_EQ(Entries(), QStringList{entry});

    Select(entry);
    frame.prompts.Queue(PromptAnswer::Ok);
    Click("restoreButton");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].arguments, QStringList{"/my backup of march 201"});
}

TEST_F(PageRestroeDataTest, DeleteAsksFirst) {
    QDir().mkpath(frame.home.BackupPath());
    WriteFile(frame.home.BackupPath() + kName, "x");
    MakePage();

    Click("deleteButton");
    ASSERT_EQ(frame.prompts.Requests().size(), 1u);
    EXPECT_EQ(frame.prompts.Requests()[0].text, QStringLiteral("请首先选择要删除的备份点！"));
    EXPECT_EQ(frame.prompts.Requests()[0].buttons, PromptButtons::OkCancel);

    Select(kEntry);
    frame.prompts.Clear();
    frame.prompts.Queue(PromptAnswer::Cancel);
    Click("deleteButton");
    ASSERT_EQ(frame.prompts.Requests().size(), 1u);
    EXPECT_EQ(
        frame.prompts.Requests()[0].text,
        QStringLiteral("备份点【CAR20120315-142530.bpt】将会被删除且不可恢复，确认要删除吗？"));
    EXPECT_EQ(frame.prompts.Requests()[0].icon, PromptIcon::Question);
    EXPECT_TRUE(QFile::exists(frame.home.BackupPath() + kName));
    EXPECT_EQ(Entries(), QStringList{kEntry});

    frame.prompts.Queue(PromptAnswer::Ok);
    Click("deleteButton");
    EXPECT_FALSE(QFile::exists(frame.home.BackupPath() + kName));
    EXPECT_EQ(List()->count(), 0);
}

TEST_F(PageRestroeDataTest, RestoreClosesTheProgramAndStartsTheTool) {
    QDir().mkpath(frame.home.BackupPath());
    WriteFile(frame.home.BackupPath() + kName, "x");
    MakePage();

    Click("restoreButton");
    EXPECT_EQ(frame.prompts.Texts(), QStringList{"请首先选择要恢复的备份点！"});

    Select(kEntry);
    frame.prompts.Clear();
    frame.prompts.Queue(PromptAnswer::Cancel);
    Click("restoreButton");
    EXPECT_EQ(
        frame.prompts.Texts(),
        QStringList{
            "备份点【CAR20120315-142530.bpt】将会被恢复，现有数据将会被覆盖，确认要恢复吗？"});
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(order.isEmpty());
    EXPECT_EQ(frame.closeRequests, 0);
    EXPECT_TRUE(frame.confirmExit);

    frame.prompts.Clear();
    frame.prompts.Queue(PromptAnswer::Ok);
    Click("restoreButton");
    EXPECT_EQ(frame.prompts.Texts(),
              (QStringList{
                  "备份点【CAR20120315-142530.bpt】将会被恢复，现有数据将会被覆盖，确认要恢复吗？",
                  "程序将关闭并重新启动加载恢复的新数据..."}));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, programFolder + "torvo-restore");
    EXPECT_EQ(started[0].arguments, QStringList{"/CAR20120315-142530.bpt"});
    EXPECT_EQ(order, (QStringList{"started", "sheet closed"}));
    EXPECT_FALSE(frame.confirmExit);
    EXPECT_EQ(frame.closeRequests, 1);
}

TEST_F(PageRestroeDataTest, RestoreWithoutAWorkingToolKeepsTheProgramOpen) {
    QDir().mkpath(frame.home.BackupPath());
    WriteFile(frame.home.BackupPath() + kName, "x");
    const QString missing =
        QStringLiteral("文件【%1】丢失，无法恢复数据文件！").arg(programFolder + "torvo-restore");

    for (const bool toolPresent : {false, true}) {
        SCOPED_TRACE(toolPresent);
        if (!toolPresent)
            QFile::remove(programFolder + "torvo-restore");
        else
            WriteFile(programFolder + "torvo-restore", "#!/bin/sh\n");
        startSucceeds = false; // a tool that is there but does not start
        MakePage();
        Select(kEntry);
        frame.prompts.Clear();
        frame.prompts.Queue(PromptAnswer::Ok);
        Click("restoreButton");
        EXPECT_EQ(frame.prompts.Texts().last(), missing);
        EXPECT_EQ(frame.prompts.Requests().back().icon, PromptIcon::Error);
        EXPECT_FALSE(order.contains("sheet closed"));
        EXPECT_TRUE(frame.confirmExit);
        EXPECT_EQ(frame.closeRequests, 0);
    }
    EXPECT_EQ(started.size(), 1u) << "only the present tool was tried";
}
