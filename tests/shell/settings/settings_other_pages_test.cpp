// The system, password, input-record and about pages of the settings sheet.

#include "database/data_protection.h"
#include "kit/grid_ctrl.h"
#include "maintenance/test_files.h"
#include "platform/app_paths.h"
#include "settings_fixture.h"
#include "shell/password_store.h"
#include "shell/program_version.h"
#include "shell/settings/page_about.h"
#include "shell/settings/page_set_pwd.h"
#include "shell/settings/page_sys.h"
#include "shell/settings/page_word.h"
#include "shell/settings/recovery_code_dlg.h"
#include "support/small_tmpfs.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {

using OtherPagesTest = SettingsTest;

// Runs a separate process to read the file, so the bytes returned are what reached the file system
// rather than anything still held in this process. A failure to finish within five seconds is
// recorded as a test failure, and whatever output was collected is returned.
QByteArray ReadByAnotherProcess(const QString& path) {
    QProcess cat;
    cat.start(QStringLiteral("cat"), {path});
    EXPECT_TRUE(cat.waitForFinished(5000));
    return cat.readAllStandardOutput();
}

// Starting mask 5 is 1 | 4, so exactly boxes 0 and 2 show ticked. Turning box 2 off and box 5 on
// should give 1 | 32, but only once OK is pressed.
TEST_F(OtherPagesTest, SystemPageWritesMaskAndUpdateFlagOnOkOnly) {
    frame.AddCurrentCar(QStringLiteral("宝来"));
    frame.settings.Sys.OdometerMask = 5; // repair and accident
    // Cleared first, so the later check shows that OK wrote the file itself instead of leaving it
    // for a later retry.
    frame.settings.SettingsDirty = false;
    Open(SettingsPage::Sys);
    auto* page = PageOf<CPageSys>(SettingsPage::Sys);
    for (int bit = 0; bit < 6; ++bit)
        EXPECT_EQ(page->OdometerBox(bit)->isChecked(), bit == 0 || bit == 2) << bit;
    EXPECT_FALSE(page->CheckUpdateBox()->isChecked());

    page->OdometerBox(2)->click(); // "事故记录表 - 显示 - 里程表" off
    page->OdometerBox(5)->click();
    page->CheckUpdateBox()->click();
    // These clicks do not mark the page modified. Apply stays disabled, and the frame's settings
    // keep the old mask and clean flag until OK.
    EXPECT_FALSE(sheet->ApplyButton()->isEnabled()); // ticking alone does not enable Apply
    EXPECT_EQ(frame.settings.Sys.OdometerMask, 5);
    EXPECT_FALSE(frame.settings.SettingsDirty);

    // OK both copies the boxes into the frame's settings and saves them before the sheet returns.
    QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
    EXPECT_EQ(frame.settings.Sys.OdometerMask, 1 | 32);
    EXPECT_EQ(frame.settings.Sys.CheckUpdateAtStart, 1);
    // On the disk when the sheet returns, not a minute later: another
    // process reads it now.
    EXPECT_FALSE(frame.settings.SettingsDirty);
    // The file is compared byte for byte with a fixed expectation, as seen by another process
    // right after OK.
    EXPECT_EQ(ReadByAnotherProcess(frame.home.ConfigPath() + "sysfile.cfg"),
              QByteArray::fromHex("2100000001000000"));
}

// A saved sysfile.cfg is moved onto a tiny filesystem that is then filled, so saving on OK must
// fail. The change still holds in memory, one prompt names each file that failed, and the old file
// is left exactly as it was.
TEST_F(OtherPagesTest, SystemSettingsThatCannotBeWrittenSaySoAndKeepTheOldFile) {
    frame.AddCurrentCar(QStringLiteral("宝来"));
    const QString path = frame.home.ConfigPath() + "sysfile.cfg";
    // Writes the current settings to get reference bytes. The reread test below passes true to
    // read the file back instead.
    ASSERT_TRUE(SerializeConfigFile(frame.settings, QStringLiteral("sysfile.cfg"), false));
    const QByteArray old = ReadFile(path);
    // A 64 KiB filesystem mounted inside the config folder. Where it cannot be mounted, the test
    // is skipped with the reason it reports.
    SmallTmpfs disk(64 * 1024, frame.home.ConfigPath() + "full");
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    // The settings files live on the full disk from here on.
    qputenv("TORVO_HOME", QFile::encodeName(frame.home.ConfigPath() + "full"));
    // ConfigFolder now resolves under the redirected home. The folder and the old file must be in
    // place before the disk is filled, or they could not be written.
    QDir().mkpath(ConfigFolder());
    WriteFile(ConfigFolder() + "sysfile.cfg", old);
    // Filled after the copy, so the old file exists but nothing more fits beside it.
    disk.Fill();

    Open(SettingsPage::Sys);
    auto* page = PageOf<CPageSys>(SettingsPage::Sys);
    page->OdometerBox(0)->click();
    QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
    // The default mask 63 has all six bits set. Unticking box 0 clears bit 0, giving 62, which
    // takes effect although the disk refused it.
    EXPECT_EQ(frame.settings.Sys.OdometerMask, 63 & ~1) << "applied for this run";
    EXPECT_TRUE(frame.settings.SettingsDirty) << "tried again by the frame's timer";
    // One prompt lists both sysfile.cfg and remind.cfg, so the OK path tries to write each file
    // and gathers every failure into a single message.
    EXPECT_EQ(frame.prompts.Texts(),
              QStringList{QStringLiteral("设置没有保存到磁盘，只在本次运行中有效：\n"
                                         "文件“%1sysfile.cfg”：磁盘空间已满\n"
                                         "文件“%1remind.cfg”：磁盘空间已满")
                              .arg(ConfigFolder())});
    // The failed save left the earlier bytes untouched.
    EXPECT_EQ(ReadFile(ConfigFolder() + "sysfile.cfg"), old);
    // Only sysfile.cfg is present: no partial or temporary file remains, and remind.cfg was never
    // created.
    EXPECT_EQ(QDir(ConfigFolder()).entryList(QDir::Files), QStringList{"sysfile.cfg"});
    // Every check after the redirect is an EXPECT, so this restore is reached whenever the
    // variable was changed.
    qputenv("TORVO_HOME", QFile::encodeName(frame.home.Path()));
}

TEST_F(OtherPagesTest, SystemPageSetsTheRemindersWarningWindowAndSavesIt) {
    frame.AddCurrentCar(QStringLiteral("宝来"));
    Open(SettingsPage::Sys);
    auto* page = PageOf<CPageSys>(SettingsPage::Sys);
    // The page shows 30 days and 1000 miles when nothing has been set.
    EXPECT_EQ(page->WarnDaysBox()->value(), 30);
    EXPECT_EQ(page->WarnMilesBox()->value(), 1000);
    // Each spin box is focused, its text selected with Ctrl+A, and then replaced by typing the
    // digits, as a user would.
    for (auto [box, typed] :
         {std::pair{page->WarnDaysBox(), "45"}, std::pair{page->WarnMilesBox(), "2500"}}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, typed);
    }
    EXPECT_EQ(frame.settings.Reminders.Days, 30) << "nothing changes before OK";
    sheet->OkButton()->click();
    EXPECT_EQ(frame.settings.Reminders.Days, 45);
    EXPECT_EQ(frame.settings.Reminders.Miles, 2500);

    // A fresh settings object read back from remind.cfg (true selects reading) shows the values
    // reached the disk and not only memory.
    FrameSettings reread;
    ASSERT_TRUE(SerializeConfigFile(reread, QStringLiteral("remind.cfg"), true));
    EXPECT_EQ(reread.Reminders.Days, 45);
    EXPECT_EQ(reread.Reminders.Miles, 2500);
}

// Cancel drops the unticked bit 0: the mask stays at the default 63, and no save is scheduled.
TEST_F(OtherPagesTest, CancelLeavesTheSystemSettingsAlone) {
    frame.AddCurrentCar(QStringLiteral("宝来"));
    frame.settings.SettingsDirty = false;
    Open(SettingsPage::Sys);
    PageOf<CPageSys>(SettingsPage::Sys)->OdometerBox(0)->click();
    sheet->CancelButton()->click();
    EXPECT_EQ(frame.settings.Sys.OdometerMask, 63);
    EXPECT_FALSE(frame.settings.SettingsDirty);
}

// Drives the password page, and checks its effect through the same key store, profile and database
// file the page uses.
class PasswordPageTest : public SettingsTest {
protected:
    CPageSetPwd& Page() { return *PageOf<CPageSetPwd>(SettingsPage::SetPwd); }
    void OpenPage() {
        frame.AddCurrentCar(QStringLiteral("宝来"));
        Open(SettingsPage::SetPwd);
        // Lowers the key-derivation cost so each seal and unlock stays quick. This can only happen
        // after Open, because the page exists only then.
        Page().SetKdfCost(kTestCost);
    }
    // Clears both fields first so text left by an earlier call does not join the new input, then
    // presses Set.
    void SetNew(const QString& password, const QString& repeat) {
        Page().NewEdit()->clear();
        Page().RepeatEdit()->clear();
        Type(Page().NewEdit(), password);
        Type(Page().RepeatEdit(), repeat);
        Page().SetButton()->click();
    }
    // Sets the first password and reads the recovery code off its dialog,
    // then closes it as the user does.
    QString SetFirst(const QString& password) {
        // Setting a first password opens a modal recovery-code dialog, so the click in SetNew
        // blocks inside that dialog's event loop.
        QString code;
        // The zero-delay timer fires inside that modal loop. It reads the code and presses Done,
        // which lets SetNew return. An ASSERT here only leaves the lambda.
        QTimer::singleShot(0, [&code] {
            auto* dialog = qobject_cast<CRecoveryCodeDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->CodeEdit()->isReadOnly());
            code = dialog->CodeEdit()->text();
            QTest::mouseClick(dialog->DoneButton(), Qt::LeftButton);
        });
        SetNew(password, password);
        return code;
    }
    void Confirm(const QString& typed) {
        Page().CurrentEdit()->clear();
        Type(Page().CurrentEdit(), typed);
        Page().ConfirmButton()->click();
    }
    // Reads the older password entry from the profile that the fixture's constructor redirected
    // into the test home.
    CPasswordStore Store() { return CPasswordStore(profile); }
    // Visibility relative to the parent, so a label counts as shown by the page even after the
    // sheet itself is hidden.
    static bool Shown(QWidget* w) { return w->isVisibleTo(w->parentWidget()); }
    // Built with the same paths and the test cost the page uses, so it reads exactly what the page
    // wrote.
    static CDataProtection Protection() {
        return CDataProtection(KeyStoreFilePath(), DatabasePasswordSetting(), kTestCost);
    }
    static bool FileOpensWith(const QString& key) {
        CAdoConnection connection;
        return connection.Open(DatabaseFilePath(), key);
    }
    // An empty string means the typed text did not unlock the key store, so tests compare keys as
    // text and treat empty as refusal.
    static QString KeyOf(const QString& typed) {
        const UnlockResult unlocked = Protection().Unlock(typed);
        return unlocked.Key.IsEmpty() ? QString() : RawKeyText(unlocked.Key);
    }

    static constexpr KdfCost kTestCost{1, 8};
    QSettings profile{QStringLiteral("TorvoCars"), QStringLiteral("Torvo")};
};

// With no password set, the page only offers a new one. A mismatch and an empty entry are each
// refused before a valid password seals the data.
TEST_F(PasswordPageTest, WithoutPasswordANewOneIsSetDirectlyAfterMismatchAndEmptyAreRefused) {
    OpenPage();
    EXPECT_FALSE(Page().CurrentEdit()->isEnabled());
    EXPECT_FALSE(Page().ConfirmButton()->isEnabled());
    EXPECT_EQ(Page().CurrentStatus()->text(), QStringLiteral("未设置密码！"));
    EXPECT_TRUE(Shown(Page().CurrentStatus()));
    EXPECT_EQ(Page().NewStatus()->text(), QStringLiteral("请在这里设置您的密码！"));
    EXPECT_FALSE(Shown(Page().ClearButton()));
    EXPECT_TRUE(Shown(Page().Warning()));
    EXPECT_EQ(Page().Warning()->text(), CPageSetPwd::kWarningText);

    // After the mismatch, both fields are emptied and focus returns to the first, ready for a
    // fresh attempt.
    SetNew(QStringLiteral("abc"), QStringLiteral("abd"));
    EXPECT_EQ(Page().NewStatus()->text(), QStringLiteral("密码两次输入不一致，请重新设置！"));
    EXPECT_TRUE(Page().NewEdit()->text().isEmpty());
    EXPECT_TRUE(Page().RepeatEdit()->text().isEmpty());
    EXPECT_TRUE(Page().NewEdit()->hasFocus());
    // Typing again takes the status away.
    Type(Page().NewEdit(), QStringLiteral("x"));
    EXPECT_FALSE(Shown(Page().NewStatus()));

    SetNew(QString(), QString());
    EXPECT_EQ(Page().NewStatus()->text(), QStringLiteral("密码不能为空，请重新设置！"));
    EXPECT_FALSE(Protection().PasswordInForce());

    const QString code = SetFirst(QStringLiteral("Secret1"));
    EXPECT_EQ(Page().NewStatus()->text(), QStringLiteral("密码已设置，请牢记！"));
    EXPECT_FALSE(Shown(Page().CurrentStatus()));
    EXPECT_FALSE(Page().NewEdit()->isEnabled());
    EXPECT_FALSE(Page().SetButton()->isEnabled());
    // The data now follows the password: the default key opens nothing, the
    // password and the recovery code shown once open it, nothing else does.
    EXPECT_FALSE(FileOpensWith(DatabasePasswordSetting()));
    const QString key = KeyOf(QStringLiteral("Secret1"));
    EXPECT_TRUE(FileOpensWith(key));
    EXPECT_EQ(KeyOf(code), key);
    EXPECT_TRUE(KeyOf(QStringLiteral("secret1")).isEmpty());
    EXPECT_FALSE(ReadFile(KeyStoreFilePath()).contains("Secret1"));
    // The password lives only in the key store and not in the older profile entry.
    EXPECT_FALSE(Store().HasPassword());
    // The open program goes on with the file.
    EXPECT_EQ(frame.Database().GetCurrentCarName(), QStringLiteral("宝来"));
}

TEST_F(PasswordPageTest, ChangingSealsTheSameKeyAndClearingReturnsToTheDefaultKey) {
    OpenPage();
    const QString code = SetFirst(QStringLiteral("Secret1"));
    const QString key = KeyOf(QStringLiteral("Secret1"));
    // Switching to another page and back re-shows the password page, which now asks for the
    // current password first.
    ClickTree(SettingsPage::Sys);
    ClickTree(SettingsPage::SetPwd);
    EXPECT_TRUE(Page().CurrentEdit()->isEnabled());
    EXPECT_FALSE(Page().NewEdit()->isEnabled());

    // Wrong case is refused, so matching is case-sensitive.
    Confirm(QStringLiteral("secret1"));
    EXPECT_EQ(Page().CurrentStatus()->text(), QStringLiteral("密码输入错误！"));
    // The recovery code confirms as well as the password.
    Confirm(code);
    EXPECT_TRUE(Page().NewEdit()->isEnabled());
    EXPECT_TRUE(Shown(Page().ClearButton()));
    // Taken before the change, to show that a new password re-seals the same key without touching
    // the database file.
    const QByteArray before = ReadFile(DatabaseFilePath());
    SetNew(QStringLiteral("Neu2"), QStringLiteral("Neu2"));
    EXPECT_EQ(Page().NewStatus()->text(), QStringLiteral("密码已设置，请牢记！"));
    EXPECT_EQ(KeyOf(QStringLiteral("Neu2")), key);
    EXPECT_TRUE(KeyOf(QStringLiteral("Secret1")).isEmpty());
    EXPECT_EQ(KeyOf(code), key) << "the recovery code stays";
    EXPECT_EQ(ReadFile(DatabaseFilePath()), before) << "a change never rewrites the data";

    // Clearing removes the key store and returns the file to the default key, while the open
    // program keeps using it.
    Page().ClearButton()->click();
    EXPECT_EQ(Page().CurrentStatus()->text(), QStringLiteral("未设置密码！"));
    EXPECT_FALSE(Shown(Page().ClearButton()));
    EXPECT_FALSE(Protection().PasswordInForce());
    EXPECT_TRUE(FileOpensWith(DatabasePasswordSetting()));
    EXPECT_EQ(frame.Database().GetCurrentCarName(), QStringLiteral("宝来"));
}

// A password stored as an older profile entry is confirmed like a current one. Setting a new
// password then moves it into the key store.
TEST_F(PasswordPageTest, AnEarlierVersionsPasswordIsConfirmedAndReplaced) {
    ASSERT_TRUE(Store().SetPassword(QStringLiteral("Secret1")));
    OpenPage();
    EXPECT_TRUE(Page().CurrentEdit()->isEnabled());
    EXPECT_FALSE(Page().NewEdit()->isEnabled());
    EXPECT_FALSE(Page().SetButton()->isEnabled());
    EXPECT_FALSE(Shown(Page().CurrentStatus()));

    Confirm(QStringLiteral("secret1"));
    EXPECT_EQ(Page().CurrentStatus()->text(), QStringLiteral("密码输入错误！"));
    EXPECT_TRUE(Shown(Page().CurrentStatus()));
    EXPECT_TRUE(Page().CurrentEdit()->text().isEmpty());
    // Typing into the field hides the error status again.
    Type(Page().CurrentEdit(), QStringLiteral("S"));
    EXPECT_FALSE(Shown(Page().CurrentStatus()));

    // Enter in the field confirms, and never reaches the sheet's OK.
    Type(Page().CurrentEdit(), QStringLiteral("ecret1"));
    // Return is taken by the field as Confirm. The sheet staying visible shows the key press did
    // not reach its default OK button.
    QTest::keyClick(Page().CurrentEdit(), Qt::Key_Return);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(Page().CurrentEdit()->isEnabled());
    EXPECT_TRUE(Shown(Page().ClearButton()));
    EXPECT_TRUE(Page().NewEdit()->isEnabled());
    EXPECT_EQ(Page().NewStatus()->text(), QStringLiteral("请在这里设置您的密码！"));

    SetFirst(QStringLiteral("Neu2"));
    EXPECT_FALSE(Store().HasPassword()) << "the old hash gives way to the key store";
    EXPECT_TRUE(FileOpensWith(KeyOf(QStringLiteral("Neu2"))));

    Page().ClearButton()->click();
    EXPECT_FALSE(Protection().PasswordInForce());
    EXPECT_EQ(Page().CurrentStatus()->text(), QStringLiteral("未设置密码！"));
}

// With the database closed, sealing cannot take effect. The page must report failure and leave the
// set controls usable.
TEST_F(PasswordPageTest, APasswordThatCannotBeAppliedIsReportedNotClaimed) {
    OpenPage();
    frame.Database().Close(); // the file cannot be encrypted now
    SetNew(QStringLiteral("Secret1"), QStringLiteral("Secret1"));
    EXPECT_EQ(Page().NewStatus()->text(), QStringLiteral("密码设置失败，未能保存！"));
    EXPECT_TRUE(Page().NewEdit()->isEnabled()) << "the user can try again";
    EXPECT_TRUE(Page().SetButton()->isEnabled());
    EXPECT_FALSE(Protection().PasswordInForce()) << "no key store without the file under it";
    EXPECT_TRUE(FileOpensWith(DatabasePasswordSetting()));
}

// Clearing the older entry has to write the profile. Replacing the profile folder with a plain
// file makes that write fail.
TEST_F(PasswordPageTest, ClearingThatCannotBeStoredKeepsThePasswordAndSaysSo) {
    ASSERT_TRUE(Store().SetPassword(QStringLiteral("Secret1")));
    OpenPage();
    Confirm(QStringLiteral("Secret1"));
    // The profile's folder is replaced by a regular file while the page is open.
    ASSERT_TRUE(QDir(frame.home.Path() + "profile").removeRecursively());
    WriteFile(frame.home.Path() + "profile", "");
    Page().ClearButton()->click();
    EXPECT_EQ(Page().CurrentStatus()->text(), QStringLiteral("密码清除失败，未能保存！"));
    EXPECT_TRUE(Shown(Page().ClearButton()));
}

// One bit of the key store at byte 40 is flipped. The file is written atomically, so it is
// replaced as a whole.
TEST_F(PasswordPageTest, ADamagedEntrySaysSoOnThePage) {
    OpenPage();
    const QString code = SetFirst(QStringLiteral("Secret1"));
    QByteArray bytes = ReadFile(KeyStoreFilePath());
    bytes[40] = static_cast<char>(bytes[40] ^ 1);
    ASSERT_TRUE(WriteFileAtomically(KeyStoreFilePath(), bytes));
    // Re-showing the page makes it read the damaged key store afresh.
    ClickTree(SettingsPage::Sys);
    ClickTree(SettingsPage::SetPwd);
    Confirm(QStringLiteral("Secret1"));
    EXPECT_EQ(Page().CurrentStatus()->text(), CPageSetPwd::kDamagedText);
    // The recovery code confirms, and a new password mends the entry.
    Confirm(code);
    SetNew(QStringLiteral("Neu2"), QStringLiteral("Neu2"));
    EXPECT_EQ(Page().NewStatus()->text(), QStringLiteral("密码已设置，请牢记！"));
    EXPECT_TRUE(FileOpensWith(KeyOf(QStringLiteral("Neu2"))));
}

// Four wrong attempts are tolerated, and re-showing the page resets the count. The fifth wrong
// attempt in a row closes the sheet.
TEST_F(PasswordPageTest, TheFifthWrongConfirmationClosesTheSheet) {
    ASSERT_TRUE(Store().SetPassword(QStringLiteral("Secret1")));
    OpenPage();
    for (int attempt = 1; attempt <= 4; ++attempt)
        Confirm(QStringLiteral("wrong"));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(frame.prompts.Requests().empty());

    // Showing the page again starts counting from 0.
    ClickTree(SettingsPage::Sys);
    ClickTree(SettingsPage::SetPwd);
    for (int attempt = 1; attempt <= 4; ++attempt)
        Confirm(QStringLiteral("wrong"));
    EXPECT_TRUE(sheet->isVisible());

    // The fifth consecutive wrong attempt shows one Ok-only prompt and rejects the sheet, while
    // the stored password remains valid.
    Confirm(QStringLiteral("wrong"));
    EXPECT_EQ(frame.prompts.Texts(), QStringList{"对不起，您尝试次数过多，对话框将自动关闭！"});
    EXPECT_EQ(frame.prompts.Requests()[0].buttons, PromptButtons::Ok);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_TRUE(Store().Verify(QStringLiteral("Secret1")));
}

// Drives the input-record page, a grid of the current car's remembered entries, and compares it
// with the database.
class InputRecordPageTest : public SettingsTest {
protected:
    CPageWord& Page() { return *PageOf<CPageWord>(SettingsPage::Word); }
    CGridCtrl& Grid() { return *Page().Grid(); }

    // Adds one history entry whose class name is derived from its class id. The two trailing
    // fields are left empty.
    void Remember(const QString& carId, const QString& recId, const QString& content, int classId) {
        INPUTHISTORYREC entry{carId,   recId, content, InputHistoryClassName(classId),
                              classId, {},    {}};
        ASSERT_EQ(frame.Database().InsertInputHistory(entry), InsertResult::Inserted);
    }

    // Row 0 is the grid's header, so the entries start at row 1.
    QStringList Contents() {
        QStringList texts;
        for (int row = 1; row < Grid().GetRowCount(); ++row)
            texts << Grid().GetItemText(row, CPageWord::kContent);
        return texts;
    }

    QStringList StoredContents(const QString& carId) {
        QStringList texts;
        for (const INPUTHISTORYREC& e : frame.Database().ListInputHistory(carId))
            texts << e.Content;
        return texts;
    }

    // Right-click on a row, then the menu command.
    void RunMenuCommand(int row, const QString& command) {
        const QRect cell = Grid().visualRect(Grid().Model().IndexOf(row, CPageWord::kContent));
        Grid().SelectRow(row);
        QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(),
                                Grid().viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(Grid().viewport(), &event);
        ASSERT_TRUE(Page().ContextMenu()->isVisible());
        for (QAction* action : Page().ContextMenu()->actions()) {
            if (action->text() == command)
                action->trigger();
        }
        Page().ContextMenu()->close();
    }

    void EditContent(int row, const QString& text) {
        // Opens the content cell's editor, replaces its text, and presses Return to commit.
        ASSERT_TRUE(Grid().EditCell(row, CPageWord::kContent));
        auto* editor = qobject_cast<QLineEdit*>(Grid().ActiveEditor());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        Type(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the delegate commits on the next round
    }
};

TEST_F(InputRecordPageTest, ListsTheCurrentCarsEntriesAndFollowsTheCurrentCar) {
    frame.Database().AddCar(QStringLiteral("捷达"));
    // The id the test expects the first car it added, 捷达, to have.
    const QString other = QStringLiteral("CAR0001");
    const QString car = frame.AddCurrentCar(QStringLiteral("宝来"));
    Remember(car, "0000001", QStringLiteral("中石化"), kHistoryMaintainProvider);
    Remember(car, "0000002", QStringLiteral("停车费"), kHistoryDailyCostContent);
    Remember(other, "0000003", QStringLiteral("洗车"), kHistoryDailyCostContent);
    Open(SettingsPage::Word);

    // The header plus the current car's two entries. The third entry belongs to the other car and
    // is not listed.
    ASSERT_EQ(Grid().GetRowCount(), 3);
    EXPECT_EQ(Grid().GetItemText(0, CPageWord::kContent), QStringLiteral("内容"));
    EXPECT_EQ(Grid().GetItemText(1, CPageWord::kRowNumber), QStringLiteral("1"));
    EXPECT_EQ(Contents(), StoredContents(car));
    EXPECT_EQ(Grid().GetItemText(1, CPageWord::kClassName),
              frame.Database().ListInputHistory(car)[0].ClassName);
    // The class column is read-only and drawn grey, the content column stays editable, and the
    // record id column is hidden with zero width.
    EXPECT_TRUE(Grid().GetItemState(1, CPageWord::kClassName) & GVIS_READONLY);
    EXPECT_EQ(Grid().GetItemFgColour(1, CPageWord::kClassName), QColor(128, 128, 128));
    EXPECT_FALSE(Grid().GetItemState(1, CPageWord::kContent) & GVIS_READONLY);
    EXPECT_EQ(Grid().GetColumnWidth(CPageWord::kRecId), 0);

    // Changing the current car does not refresh the grid by itself. Re-showing the page reloads it
    // for the new car.
    frame.Database().SetCurrentCar(other);
    ClickTree(SettingsPage::Sys);
    ClickTree(SettingsPage::Word);
    EXPECT_EQ(Contents(), QStringList{"洗车"});
}

TEST_F(InputRecordPageTest, EditingChangesOnlyThatEntryAndNeverAddsOne) {
    const QString car = frame.AddCurrentCar(QStringLiteral("宝来"));
    Remember(car, "0000001", QStringLiteral("中石化"), kHistoryMaintainProvider);
    Remember(car, "0000002", QStringLiteral("停车费"), kHistoryDailyCostContent);
    Open(SettingsPage::Word);
    const QStringList before = Contents();
    // Contents index 0 is grid row 1, so one is added to get the grid row.
    const int row = before.indexOf(QStringLiteral("停车费")) + 1;

    EditContent(row, QStringLiteral("路桥费"));
    QStringList expected = before;
    expected[row - 1] = QStringLiteral("路桥费");
    EXPECT_EQ(StoredContents(car).size(), 2);
    EXPECT_TRUE(StoredContents(car).contains(QStringLiteral("路桥费")));
    EXPECT_TRUE(StoredContents(car).contains(QStringLiteral("中石化")));
    EXPECT_FALSE(StoredContents(car).contains(QStringLiteral("停车费")));
    EXPECT_EQ(Contents(), expected);

    // Refresh reloads the grid from the database, which must match the edited grid exactly.
    RunMenuCommand(1, QStringLiteral("刷新"));
    EXPECT_EQ(Contents(), StoredContents(car));
}

TEST_F(InputRecordPageTest, DeletingAsksWithRowAndTextAndRemovesTheEntryOnOk) {
    const QString car = frame.AddCurrentCar(QStringLiteral("宝来"));
    Remember(car, "0000001", QStringLiteral("甲"), kHistoryDailyCostContent);
    Remember(car, "0000002", QStringLiteral("乙"), kHistoryDailyCostContent);
    Remember(car, "0000003", QStringLiteral("丙"), kHistoryDailyCostContent);
    Open(SettingsPage::Word);
    const QStringList before = Contents();

    // The first answer is Cancel. The prompt names grid row 2 and its text, and nothing is
    // removed.
    frame.prompts.Queue(PromptAnswer::Cancel);
    RunMenuCommand(2, QStringLiteral("删除记录"));
    EXPECT_EQ(
        frame.prompts.Texts(),
        QStringList{
            QStringLiteral("记录【2-%1】将会被删除且不可恢复，确认要删除吗？").arg(before[1])});
    EXPECT_EQ(frame.prompts.Requests()[0].icon, PromptIcon::Question);
    EXPECT_EQ(Contents(), before);

    frame.prompts.Queue(PromptAnswer::Ok);
    RunMenuCommand(2, QStringLiteral("删除记录"));
    QStringList after = before;
    after.removeAt(1);
    EXPECT_EQ(Contents(), after);
    EXPECT_EQ(StoredContents(car).size(), 2);
    EXPECT_FALSE(StoredContents(car).contains(before[1]));
    // After row 2 is deleted, the remaining rows are renumbered, so the former row 3 now reads 2.
    EXPECT_EQ(Grid().GetItemText(2, CPageWord::kRowNumber), QStringLiteral("2"));
}

TEST_F(OtherPagesTest, AboutPageShowsVersionLinksAndChecksForUpdates) {
    frame.AddCurrentCar(QStringLiteral("宝来"));
    Open(SettingsPage::About);
    auto* page = PageOf<CPageAbout>(SettingsPage::About);
    // The product line ends with one space after the version text.
    EXPECT_EQ(page->ProductLine()->text(), "Torvolan " + kVersionText + " ");
    EXPECT_TRUE(page->MailLink()->text().contains(QStringLiteral("mailto:support@torvo.example")));
    EXPECT_TRUE(page->WebLink()->text().contains(QStringLiteral("https://torvo.example/")));
    EXPECT_TRUE(page->WebLink()->openExternalLinks());
    // The button only asks the frame to check, which the frame counts once per request.
    page->CheckVersionButton()->click();
    EXPECT_EQ(frame.versionChecks, 1);
}

} // namespace
