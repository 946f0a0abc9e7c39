/*
 * Drives CPageRestroeData through its buttons in a shown widget on a TestFrame, whose clock,
 * prompts, database and home folder the tests set and read. The start hook given to the page does
 * not start anything. It records the program and its arguments in started, adds to order and
 * returns startSucceeds. The sheet-close signal also adds to order, so the tests can check which
 * came first. Backups land in the frame's backup folder under names taken from frame.now. The
 * tests check the list text, the files on disk, the prompts asked and whether the program was set
 * to close.
 */
#include "backup/backup_points.h"
#include "car_files.h"
#include "maintenance/page_restroe_data.h"
#include "support/qt_print.h"
#include "support/test_frame.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

// The name a first backup gets from the fixture's fixed clock, and the list text that shows it.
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
    // The clock is fixed so the tests can write backup names out in full. The tool file only has
    // to exist, because the page looks for it before it calls the start hook.
    PageRestroeDataTest() {
        frame.now = QDateTime(QDate(2012, 3, 15), QTime(14, 25, 30));
        programFolder = programDir.path() + "/";
        WriteFile(programFolder + "torvo-restore", "#!/bin/sh\n");
    }

    // Showing the page and processing events lays the list out, which Select needs for item
    // rectangles. Calling MakePage again replaces the page, and the tool test uses this for its
    // second pass.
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
    // Selects with a real click on the item's centre, so the page sees the same selection a user
    // makes. The entry must match exactly one item, and a failed assertion only leaves this
    // helper.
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
    // started and order outlive each page, so a second page built in one test still shows the
    // calls made through the first.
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

    // The copy must match the store's file byte for byte even though the store stays open.
    Click("backupButton");
    EXPECT_EQ(frame.prompts.Texts(), QStringList{"数据备份成功！"});
    EXPECT_EQ(Entries(), QStringList{kEntry});
    const QByteArray copy = ReadFile(frame.home.BackupPath() + kName);
    EXPECT_FALSE(copy.isEmpty());
    EXPECT_EQ(copy, ReadFile(frame.home.ConfigPath() + "CAR.mdb"));

    // The store works on after the copy.
    ASSERT_TRUE(frame.Database().IsOpen());
    // After the copy the store is still open and writable, and the next backup depends on that to
    // hold the added car.
    EXPECT_EQ(frame.Database().GetCurrentCarName(), QStringLiteral("雅阁"));
    EXPECT_TRUE(frame.Database().AddCar(QStringLiteral("思域")));

    // A second backup within the same second takes the next free second;
    // the first point keeps its bytes.
    Click("backupButton");
    // The clock has not moved, so 14:25:30 is taken and the point goes one second on. Its copy
    // holds the car added since the first backup.
    EXPECT_EQ(frame.prompts.Texts(), (QStringList{"数据备份成功！", "数据备份成功！"}));
    const QString next = QStringLiteral("CAR20120315-142531.bpt【备份时间：2012/03/15 14:25:31】");
    EXPECT_EQ(Entries(), (QStringList{kEntry, next}));
    EXPECT_EQ(ReadFile(frame.home.BackupPath() + kName), copy);
    EXPECT_EQ(CarNamesIn(frame.home.BackupPath() + "CAR20120315-142531.bpt"),
              (QStringList{"思域", "雅阁"}));

    // A later one is listed after them.
    frame.now = frame.now.addSecs(3600);
    // One hour on gives 15:25:30, which is listed after both earlier points.
    Click("backupButton");
    const QString later = QStringLiteral("CAR20120315-152530.bpt【备份时间：2012/03/15 15:25:30】");
    EXPECT_EQ(Entries(), (QStringList{kEntry, next, later}));

    // The clock set back an hour (summer time ends): the older points stay.
    const QByteArray laterBytes = ReadFile(frame.home.BackupPath() + "CAR20120315-152530.bpt");
    ASSERT_TRUE(frame.Database().AddCar(QStringLiteral("飞度")));
    frame.now = frame.now.addSecs(-3600);
    frame.prompts.Clear();
    // The clock is back at 14:25:30, where :30 and :31 are taken, so the point becomes 14:25:32.
    // It is listed before the 15:25:30 point, and no existing point is overwritten.
    Click("backupButton");
    EXPECT_EQ(frame.prompts.Texts(), QStringList{"数据备份成功！"});
    EXPECT_EQ(ReadFile(frame.home.BackupPath() + kName), copy);
    EXPECT_EQ(ReadFile(frame.home.BackupPath() + "CAR20120315-152530.bpt"), laterBytes);
    EXPECT_EQ(Entries(),
              (QStringList{kEntry, next, "CAR20120315-142532.bpt【备份时间：2012/03/15 14:25:32】",
                           later}));
    // Three cars: the two from before and the one added just before this backup.
    EXPECT_EQ(CarNamesIn(frame.home.BackupPath() + "CAR20120315-142532.bpt").size(), 3);
}

// A point cut short (a copy or a check killed, a disk that filled up) or a
// file of another kind is listed, marked, and never offered for restore.
TEST_F(PageRestroeDataTest, PointsThatFailTheCheckAreMarkedDamagedAndNotRestored) {
    QDir().mkpath(frame.home.BackupPath());
    const QString cut = QStringLiteral("CAR20120314-080000.bpt");
    // The cut point holds the first half of a whole database, so its name looks like a point but
    // it fails the check. notes.txt fails because it is no database at all.
    WriteCarDatabase(frame.home.BackupPath() + kName, "whole");
    const QByteArray whole = ReadFile(frame.home.BackupPath() + kName);
    WriteFile(frame.home.BackupPath() + cut, whole.left(whole.size() / 2));
    WriteFile(frame.home.BackupPath() + "notes.txt", "Reifenwechsel im April\n");
    MakePage();
    const QString cutEntry = BackupListEntry(cut) + QStringLiteral("【已损坏】");
    EXPECT_EQ(Entries(),
              (QStringList{cutEntry, kEntry,
                           BackupListEntry("notes.txt") + QStringLiteral("【已损坏】")}));

    // The check runs again at the click: the point may have changed since.
    Select(cutEntry);
    // The refusal is the only prompt; no confirm question is asked for a point that fails the
    // check.
    Click("restoreButton");
    EXPECT_EQ(frame.prompts.Texts(),
              QStringList{QStringLiteral("备份点【%1】无法恢复：文件已损坏或不完整").arg(cut)});

    // Deleting a damaged point still works.
    frame.prompts.Clear();
    // One Ok answers the delete confirmation. The damaged file goes and nothing is started.
    frame.prompts.Queue(PromptAnswer::Ok);
    Click("deleteButton");
    EXPECT_FALSE(QFile::exists(frame.home.BackupPath() + cut));
    EXPECT_TRUE(started.empty());
}

// A copy killed just before its rename leaves itself under the point's name
// with six letters or digits added: no point to list, and gone with the next
// backup. Files of other names stay.
TEST_F(PageRestroeDataTest, ALeftoverOfAKilledCopyIsNotListedAndTheNextBackupRemovesIt) {
    frame.AddCurrentCar(QStringLiteral("雅阁"));
    QDir().mkpath(frame.home.BackupPath());
    // Each kept name differs from a killed copy's leftover: either the base is not a point name or
    // the suffix is not six letters or digits. So each is listed and survives the backup.
    const QStringList kept{"CAR20111231-235959.bpt", "notes.txt.abcdef",
                           "CAR20111231-235959.bpt.old", "CAR20111231-235959.bpt.abcdefg",
                           "notes.bpt.backup"};
    for (const QString& name : kept)
        WriteFile(frame.home.BackupPath() + name, "x");
    // A point name, a dot and six letters or digits: the shape a killed copy leaves behind.
    WriteFile(frame.home.BackupPath() + "CAR20111231-235959.bpt.kvyRk9", "copy");
    MakePage();
    EXPECT_EQ(Entries().size(), kept.size());
    EXPECT_FALSE(Entries().join(u' ').contains(QStringLiteral(".kvyRk9")));

    // The backup removes the leftover, so the folder then holds the kept files plus the new point.
    Click("backupButton");
    EXPECT_EQ(frame.prompts.Texts(), QStringList{"数据备份成功！"});
    QStringList files = QDir(frame.home.BackupPath()).entryList(QDir::Files);
    QStringList expected = kept;
    expected << kName;
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected);
}

TEST_F(PageRestroeDataTest, BackupWithoutDatabaseFile) {
    // With the store closed and its file gone there is nothing to copy. The user gets one error
    // prompt and no file is written to the backup folder.
    frame.Database().Close();
    ASSERT_TRUE(QFile::remove(frame.home.ConfigPath() + "CAR.mdb"));
    MakePage();
    Click("backupButton");
    ASSERT_EQ(frame.prompts.Requests().size(), 1u);
    EXPECT_EQ(frame.prompts.Requests()[0].text, QStringLiteral("数据库文件不存在，无法备份！"));
    EXPECT_EQ(frame.prompts.Requests()[0].icon, PromptIcon::Error);
    EXPECT_TRUE(QDir(frame.home.BackupPath()).isEmpty());
}

TEST_F(PageRestroeDataTest, ABackupIntoAFolderThatIsAFileSaysWhy) {
    // A plain file sits where the backup folder belongs, so the folder cannot be made. The file
    // keeps its bytes, the list stays empty and the store stays open.
    WriteFile(frame.home.Path() + "backup", "in the way");
    MakePage();
    Click("backupButton");
    ASSERT_EQ(frame.prompts.Requests().size(), 1u);
    EXPECT_EQ(frame.prompts.Requests()[0].text,
              QStringLiteral("数据备份失败！\r\n\r\n备份文件夹【%1】无法创建")
                  .arg(frame.home.BackupPath()));
    EXPECT_EQ(frame.prompts.Requests()[0].icon, PromptIcon::Error);
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(ReadFile(frame.home.Path() + "backup"), QByteArray("in the way"));
    EXPECT_TRUE(frame.Database().IsOpen()) << "the store works on";
}

TEST_F(PageRestroeDataTest, ABackupOntoAFullDiskSaysWhyAndLeavesNoPartialPoint) {
    frame.AddCurrentCar(QStringLiteral("雅阁"));
    // The store must be larger than the 8 KiB tmpfs mounted below so the copy runs out of space.
    // Mounting needs root; without it the test is skipped.
    ASSERT_GT(QFileInfo(frame.home.ConfigPath() + "CAR.mdb").size(), 16 * 1024);
    QDir().mkpath(frame.home.BackupPath());
    const QByteArray mountPoint = QFile::encodeName(frame.home.BackupPath());
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=8k,mode=0700") != 0)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root): "
                     << std::strerror(errno);
    // The guard unmounts even when an assertion ends the test early. MNT_DETACH detaches the mount
    // even if something under it is still in use.
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });

    MakePage();
    Click("backupButton");
    ASSERT_EQ(frame.prompts.Requests().size(), 1u);
    const QString text = frame.prompts.Requests()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("数据备份失败！\r\n\r\n磁盘空间不足：【%1】")
                                    .arg(frame.home.BackupPath() + kName)))
        << text.toStdString();
    EXPECT_EQ(List()->count(), 0);
    // Hidden entries are included in this listing, so a dot-named temporary file would also fail
    // the check.
    EXPECT_TRUE(QDir(frame.home.BackupPath())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty())
        << "no partial point and no temporary file is left";
    EXPECT_EQ(frame.Database().GetCurrentCarName(), QStringLiteral("雅阁"));
}

TEST_F(PageRestroeDataTest, EachEntryRestoresAndDeletesExactlyTheFileItShows) {
    QDir().mkpath(frame.home.BackupPath());
    // The point and its ".old" copy carry the same time in their names, and the foreign name has
    // blanks and no time. Each entry must still lead to its own file.
    const QString point = QStringLiteral("CAR20261216-154115.bpt");
    const QString older = point + ".old";
    const QString foreign = QStringLiteral("my backup of march 2012.bpt");
    WriteCarDatabase(frame.home.BackupPath() + point, "point");
    WriteCarDatabase(frame.home.BackupPath() + older, "older");
    WriteCarDatabase(frame.home.BackupPath() + foreign, "foreign");
    MakePage();
    const QString foreignEntry = foreign + "【备份时间：0/00/00 00:00:00】";
    const QString olderEntry = older + "【备份时间：2026/12/16 15:41:15】";
    EXPECT_EQ(Entries().size(), 3);

    Select(foreignEntry);
    frame.prompts.Queue(PromptAnswer::Ok);
    Click("restoreButton");
    ASSERT_EQ(started.size(), 1u);
    // The tool gets the chosen file's name, unchanged and after a slash, as its only argument.
    EXPECT_EQ(started[0].arguments, QStringList{"/" + foreign});

    Select(olderEntry);
    frame.prompts.Clear();
    frame.prompts.Queue(PromptAnswer::Ok);
    Click("deleteButton");
    EXPECT_EQ(
        frame.prompts.Texts(),
        QStringList{QStringLiteral("备份点【%1】将会被删除且不可恢复，确认要删除吗？").arg(older)});
    // Only the .old file goes; the point with the same time keeps its car.
    EXPECT_FALSE(QFile::exists(frame.home.BackupPath() + older));
    EXPECT_EQ(CarNamesIn(frame.home.BackupPath() + point), QStringList{"point"});
    EXPECT_EQ(Entries().size(), 2);
}

TEST_F(PageRestroeDataTest, APointTheToolWouldRefuseIsRefusedWithItsReasonAndTheProgramStays) {
    QDir().mkpath(frame.home.BackupPath());
    WriteFile(frame.home.BackupPath() + "notes.txt", "Reifenwechsel im April\n");
    WriteFile(frame.home.BackupPath() + "CAR20120316-000000.bpt", "");
    // A sound database written with a different key.
    WriteCarDatabase(frame.home.BackupPath() + "other-key.bpt", "other", "not the key");
    // A sound database whose name starts with a blank.
    WriteCarDatabase(frame.home.BackupPath() + " padded.bpt", "padded");
    const QString outside = frame.home.Path() + "outside.bpt";
    WriteCarDatabase(outside, "outside");
    // A link to a sound database outside the folder.
    ASSERT_TRUE(QFile::link(outside, frame.home.BackupPath() + "link.bpt"));
    MakePage();

    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"notes.txt", "文件不是本程序的数据库，或密钥不符"},
        {"CAR20120316-000000.bpt", "文件为空"},
        {"other-key.bpt", "文件不是本程序的数据库，或密钥不符"},
        {" padded.bpt", "文件名首尾含有空白"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        // A sound database whose name the tool would misread is no damaged point.
        const bool sound = name.startsWith(u' ');
        // Only the padded name is a sound database, so it alone is listed without the damaged
        // mark.
        Select(BackupListEntry(name) + (sound ? QString() : QStringLiteral("【已损坏】")));
        frame.prompts.Clear();
        Click("restoreButton");
        ASSERT_EQ(frame.prompts.Requests().size(), 1u) << "no question before the refusal";
        EXPECT_EQ(
            frame.prompts.Requests()[0].text,
            QStringLiteral("备份点【%1】无法恢复：%2").arg(name, QString::fromUtf8(c.reason)));
        EXPECT_EQ(frame.prompts.Requests()[0].icon, PromptIcon::Error);
    }
    // The link is a file of the folder in the list, but never a point.
    Select(BackupListEntry("link.bpt") + QStringLiteral("【已损坏】"));
    frame.prompts.Clear();
    Click("restoreButton");
    EXPECT_EQ(
        frame.prompts.Texts(),
        QStringList{"备份点【link.bpt】无法恢复：不是普通文件（符号链接、文件夹或设备文件）"});

    // No refusal started the tool, closed the sheet or set the program to quit.
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(order.isEmpty());
    EXPECT_TRUE(frame.confirmExit);
    EXPECT_EQ(frame.closeRequests, 0);
}

TEST_F(PageRestroeDataTest, DeleteAsksFirst) {
    QDir().mkpath(frame.home.BackupPath());
    WriteCarDatabase(frame.home.BackupPath() + kName, "backed-up");
    MakePage();

    // With nothing selected the page only asks the user to choose first. This prompt has Ok and
    // Cancel buttons.
    Click("deleteButton");
    ASSERT_EQ(frame.prompts.Requests().size(), 1u);
    EXPECT_EQ(frame.prompts.Requests()[0].text, QStringLiteral("请首先选择要删除的备份点！"));
    EXPECT_EQ(frame.prompts.Requests()[0].buttons, PromptButtons::OkCancel);

    Select(kEntry);
    frame.prompts.Clear();
    // Cancel leaves the file and its entry as they were.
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
    WriteCarDatabase(frame.home.BackupPath() + kName, "backed-up");
    MakePage();

    // Without a selection the choose-first prompt is the only result.
    Click("restoreButton");
    EXPECT_EQ(frame.prompts.Texts(), QStringList{"请首先选择要恢复的备份点！"});

    Select(kEntry);
    frame.prompts.Clear();
    frame.prompts.Queue(PromptAnswer::Cancel);
    // Cancel at the question means no start and no close, and quitting still asks for
    // confirmation.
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
    // After Ok the page announces the restart and starts the tool from the program folder, passing
    // the point's name after a slash. Only then does it close the sheet without ok, turn the exit
    // confirmation off and ask the frame once to close.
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
    WriteCarDatabase(frame.home.BackupPath() + kName, "backed-up");
    const QString missing =
        QStringLiteral("文件【%1】丢失，无法恢复数据文件！").arg(programFolder + "torvo-restore");

    // First pass: the tool file is gone, so the page reports it missing without calling the hook.
    // Second pass: the file is there but the hook returns false, and the same message follows.
    for (const bool toolPresent : {false, true}) {
        SCOPED_TRACE(toolPresent);
        if (!toolPresent)
            QFile::remove(programFolder + "torvo-restore");
        else
            WriteFile(programFolder + "torvo-restore", "#!/bin/sh\n");
        startSucceeds = false; // a tool that is there but does not start
        // Each pass builds a new page, while started and order carry over, so the checks below
        // cover both passes.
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
    // Only the pass with the tool file present reached the start hook.
    EXPECT_EQ(started.size(), 1u) << "only the present tool was tried";
}
