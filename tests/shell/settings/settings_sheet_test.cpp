// The settings sheet and its car management page, driven through the real
// widgets over the real store.

#include "database/ado_connection.h"
#include "kit/elided_group_box.h"
#include "kit/ui_colours.h"
#include "kit/warning_label.h"
#include "platform/app_paths.h"
#include "settings_fixture.h"
#include "shell/settings/car_picture_frame.h"
#include "shell/settings/page_car_manage.h"
#include "shell/torvo_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTimer>

namespace {

class CarManageTest : public SettingsTest {
protected:
    // Looks the page up through PageOf on every call instead of holding a reference, so the
    // helpers below act on whatever sheet Open created most recently.
    CPageCarManage& Page() { return *PageOf<CPageCarManage>(SettingsPage::CarManage); }

    // Returns the item texts in list order. In these tests the list shows the newest car first,
    // and the current car appears as ====【name】====.
    QStringList ListTexts() {
        QStringList texts;
        for (int i = 0; i < Page().CarListBox()->count(); ++i)
            texts << Page().CarListBox()->item(i)->text();
        return texts;
    }

    // Selects the row of the list as a click would.
    void Select(int row) {
        // A real click at the centre of the row's rectangle selects the row the way a user would.
        // That selection is what fills NewNameEdit with the car's name.
        QListWidget* list = Page().CarListBox();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    // Ticking AddCheck first matters because the name edit is disabled while the box is unchecked.
    // After a successful add, the box is unticked again and the edit is emptied.
    void AddCar(const QString& name) {
        Page().AddCheck()->click();
        Type(Page().AddNameEdit(), name);
        Page().AddButton()->click();
    }

    // The edit is cleared before typing because selecting the row has already filled it with the
    // car's current name. Without clearing, the typed text would be appended to that name.
    void Rename(int row, const QString& name) {
        Select(row);
        Page().RenameCheck()->click();
        Page().NewNameEdit()->clear();
        Type(Page().NewNameEdit(), name);
        Page().RenameButton()->click();
    }

    // Reads the store directly, bypassing the list, and returns an empty vector when GetCarList
    // yields no value. The returned order matches the list's rows.
    std::vector<CARLIST> Cars() {
        const std::vector<CARLIST> cars =
            frame.Database().GetCarList().value_or(std::vector<CARLIST>());
        return cars;
    }
};

// With a car in the store but none current, every page request is sent to car management at index
// 0, and no prompt is raised.
TEST_F(CarManageTest, WithoutCurrentCarEveryCommandOpensOnCarManagement) {
    frame.Database().AddCar(QStringLiteral("捷达"));
    for (SettingsPage page :
         {SettingsPage::CarManage, SettingsPage::BaseInfo, SettingsPage::BuyInfo, SettingsPage::Sys,
          SettingsPage::Word, SettingsPage::RestoreData, SettingsPage::SetPwd}) {
        // Open replaces the previous sheet, so each pass checks a freshly built sheet.
        CTreePropSheet& s = Open(page);
        EXPECT_EQ(s.ActiveIndex(), 0) << int(page);
        EXPECT_EQ(s.windowTitle(), QStringLiteral("综合设置"));
        EXPECT_EQ(s.Caption()->text(), QStringLiteral("车辆管理"));
        EXPECT_EQ(Page().CurrentCarBox()->title(), QStringLiteral("当前车辆"));
    }
    EXPECT_TRUE(frame.prompts.Requests().empty());
}

TEST_F(CarManageTest, CurrentCarOpensOnRequestedPageWithItsTitle) {
    frame.AddCurrentCar(QStringLiteral("宝来"));
    CTreePropSheet& s = Open(SettingsPage::Sys);
    EXPECT_EQ(s.ActiveIndex(), int(SettingsPage::Sys));
    EXPECT_EQ(s.Caption()->text(), QStringLiteral("系统配置"));
    EXPECT_EQ(s.windowTitle(), QStringLiteral("综合设置【宝来】"));
    // Eight pages in tree order, each with an icon.
    QStringList titles;
    for (int i = 0; i < s.Tree()->topLevelItemCount(); ++i) {
        titles << s.Tree()->topLevelItem(i)->text(0);
        EXPECT_FALSE(s.Tree()->topLevelItem(i)->icon(0).isNull());
    }
    EXPECT_EQ(titles, (QStringList{"车辆管理", "爱车档案", "购入信息", "系统配置", "输入记录",
                                   "备份与恢复", "密码设置", "关于"}));
}

// Adding two cars lists them newest first. The empty-named car therefore lands in row 0 and 捷达 in
// row 1.
TEST_F(CarManageTest, AddedCarIsListedUnmarkedAndMakingItCurrentUpdatesEverything) {
    Open(SettingsPage::CarManage);
    AddCar(QStringLiteral("捷达"));
    AddCar(QString()); // an empty name is a name too
    EXPECT_EQ(ListTexts(), (QStringList{QString(), QStringLiteral("捷达")}));
    EXPECT_FALSE(Page().AddCheck()->isChecked());
    EXPECT_FALSE(Page().AddNameEdit()->isEnabled());
    EXPECT_TRUE(Page().AddNameEdit()->text().isEmpty());
    EXPECT_EQ(frame.captionUpdates, 0);

    // Index 1 is 捷达, the same row that is made current further down.
    const QString id = Cars()[1].CarID;
    // A refuel of 300 at a price of 7.5 should yield a volume of 300 / 7.5 = 40 once this car
    // becomes current and the totals are recomputed.
    JOURNALREC refuel;
    refuel.CarID = id;
    refuel.RecID = QStringLiteral("0000001");
    refuel.DateTimee = QStringLiteral("2012/03/01");
    refuel.Amount = 300;
    refuel.Price = 7.5;
    ASSERT_EQ(frame.Database().InsertJournalRecord(JournalTable::Refuel, refuel),
              InsertResult::Inserted);

    Select(1);
    EXPECT_EQ(Page().NewNameEdit()->text(), QStringLiteral("捷达"));
    // Making 捷达 current marks its row, retitles the box and the sheet, bumps captionUpdates once,
    // and reloads the totals for that car.
    Page().SetCurrentButton()->click();
    EXPECT_EQ(ListTexts(), (QStringList{QString(), QStringLiteral("====【捷达】====")}));
    EXPECT_EQ(frame.Database().GetCurrentCarID().value_or(QString()), id);
    EXPECT_EQ(Page().CurrentCarBox()->title(), QStringLiteral("当前车辆【捷达】"));
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("综合设置【捷达】"));
    EXPECT_EQ(frame.captionUpdates, 1);
    EXPECT_DOUBLE_EQ(frame.totals.RefuelAmount, 300);
    EXPECT_DOUBLE_EQ(frame.totals.RefuelVolume, 40);
    // No picture has been set for this car, so the picture frame shows its empty state.
    EXPECT_TRUE(Page().PictureFrame()->ShowsNoPicture());
}

TEST_F(CarManageTest, AFailedAddSaysSoAndKeepsTheName) {
    // The last car number is taken, so the store has no identifier left.
    CCarDatabase& db = frame.Database();
    // The path is captured before closing, so the same file can be opened through a separate
    // connection while the store is shut.
    const QString file = DatabaseFilePath();
    db.Close();
    {
        // Kept in its own block so that raw goes out of scope before the store is reopened on the
        // same file.
        CAdoConnection raw;
        ASSERT_TRUE(raw.Open(file, QStringLiteral("fjord")));
        ASSERT_TRUE(raw.ExecuteQuietly(
            QStringLiteral("INSERT INTO CarList (CarID, Name, Used, Reserved1, Reserved2) "
                           "VALUES ('CAR9999', '满', 'NO', '', '')")));
    }
    // Reopening the store makes it read the row inserted through the raw connection.
    ASSERT_TRUE(db.OpenDatabase());

    Open(SettingsPage::CarManage);
    AddCar(QStringLiteral("捷达"));
    ASSERT_EQ(frame.prompts.Requests().size(), 1u);
    EXPECT_EQ(frame.prompts.Requests()[0].text, QStringLiteral("添加车辆失败！"));
    EXPECT_EQ(frame.prompts.Requests()[0].icon, PromptIcon::Error);
    // After the failure the list holds only the pre-inserted car. The typed name stays in the edit
    // for another attempt, and the add box is unticked.
    EXPECT_EQ(ListTexts(), (QStringList{QStringLiteral("满")}));
    EXPECT_EQ(Page().AddNameEdit()->text(), QStringLiteral("捷达"));
    EXPECT_FALSE(Page().AddCheck()->isChecked());
}

TEST_F(CarManageTest, RenamingTheCurrentCarRetitlesAndAnotherCarOnlyTheList) {
    // Two cars share the name 宝来 here, so the test can tell them apart only by position: row 0 is
    // the current one, row 1 the other.
    frame.Database().AddCar(QStringLiteral("宝来")); // CAR0001, same name as the current car
    frame.AddCurrentCar(QStringLiteral("宝来"));     // CAR0002, listed first
    Open(SettingsPage::CarManage);
    // The count is taken after opening, so any caption update caused by opening is excluded from
    // the checks.
    const int updatesAtOpen = frame.captionUpdates;

    // Renaming the non-current car changes only its row. The sheet title and captionUpdates stay
    // as they were.
    Rename(1, QStringLiteral("旧宝来"));
    EXPECT_EQ(ListTexts(), (QStringList{"====【宝来】====", "旧宝来"}));
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("综合设置【宝来】"));
    EXPECT_EQ(frame.captionUpdates, updatesAtOpen);
    EXPECT_FALSE(Page().RenameCheck()->isChecked());
    EXPECT_TRUE(Page().NewNameEdit()->text().isEmpty());

    // Renaming the current car also retitles the sheet and the box, and causes exactly one caption
    // update.
    Rename(0, QStringLiteral("新宝来"));
    EXPECT_EQ(ListTexts(), (QStringList{"====【新宝来】====", "旧宝来"}));
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("综合设置【新宝来】"));
    EXPECT_EQ(Page().CurrentCarBox()->title(), QStringLiteral("当前车辆【新宝来】"));
    EXPECT_EQ(frame.captionUpdates, updatesAtOpen + 1);
    EXPECT_EQ(frame.Database().GetCurrentCarName(), QStringLiteral("新宝来"));
}

TEST_F(CarManageTest, RenamingToTheSameOrAnEmptyNameChangesNothing) {
    frame.AddCurrentCar(QStringLiteral("宝来"));
    Open(SettingsPage::CarManage);
    const int updatesAtOpen = frame.captionUpdates;

    // Renaming to the unchanged name ends like a success: the edit is emptied and the check is
    // cleared, with nothing stored.
    Rename(0, QStringLiteral("宝来"));
    EXPECT_TRUE(Page().NewNameEdit()->text().isEmpty());
    EXPECT_FALSE(Page().RenameCheck()->isChecked());

    // An empty new name is refused, unlike the empty name accepted when adding a car.
    Rename(0, QString());
    // Refused: the rename controls stay on for another try.
    EXPECT_TRUE(Page().RenameCheck()->isChecked());
    EXPECT_TRUE(Page().NewNameEdit()->isEnabled());

    EXPECT_EQ(ListTexts(), QStringList{"====【宝来】===="});
    EXPECT_EQ(frame.Database().GetCurrentCarName(), QStringLiteral("宝来"));
    EXPECT_EQ(frame.captionUpdates, updatesAtOpen);
}

TEST_F(CarManageTest, DeleteWithoutSelectionOnlyTellsTheUser) {
    frame.Database().AddCar(QStringLiteral("捷达"));
    Open(SettingsPage::CarManage); // no car is current, so none is selected
    // With no row selected, the page only shows an error prompt. No question is asked and nothing
    // is deleted.
    Page().DeleteButton()->click();
    ASSERT_EQ(frame.prompts.Requests().size(), 1u);
    EXPECT_EQ(frame.prompts.Requests()[0].text, QStringLiteral("请首先选择要删除的车辆！"));
    EXPECT_EQ(frame.prompts.Requests()[0].icon, PromptIcon::Error);
    EXPECT_EQ(Cars().size(), 1u);
}

TEST_F(CarManageTest, DeleteAsksFirstAndTheCurrentCarIsRefused) {
    frame.Database().AddCar(QStringLiteral("捷达"));
    frame.AddCurrentCar(QStringLiteral("宝来"));
    frame.Database().AddCar(QStringLiteral("桑塔纳"));
    Open(SettingsPage::CarManage);
    ASSERT_EQ(ListTexts(), (QStringList{"桑塔纳", "====【宝来】====", "捷达"}));

    Select(2);
    // The queued answer is consumed by the next prompt, so Cancel here declines the deletion
    // question.
    frame.prompts.Queue(PromptAnswer::Cancel);
    Page().DeleteButton()->click();
    EXPECT_EQ(frame.prompts.Texts().last(),
              QStringLiteral("车辆【捷达】所有信息将会被删除且不可恢复，确认要删除吗？"));
    EXPECT_EQ(frame.prompts.Requests().back().icon, PromptIcon::Question);
    EXPECT_EQ(Cars().size(), 3u);

    frame.prompts.Queue(PromptAnswer::Ok);
    Page().DeleteButton()->click();
    EXPECT_EQ(ListTexts(), (QStringList{"桑塔纳", "====【宝来】===="}));
    EXPECT_EQ(Cars().size(), 2u);

    // Row 1 holds the current car. Even with Ok queued, the deletion ends on the refusal text and
    // both cars remain.
    Select(1);
    frame.prompts.Queue(PromptAnswer::Ok);
    Page().DeleteButton()->click();
    EXPECT_EQ(frame.prompts.Texts().last(), QStringLiteral("不能删除当前正在使用的车辆！"));
    EXPECT_EQ(ListTexts(), (QStringList{"桑塔纳", "====【宝来】===="}));
    EXPECT_EQ(Cars().size(), 2u);
}

TEST_F(CarManageTest, CancelAndCloseRequestsEndTheSheetButKeepCarChanges) {
    Open(SettingsPage::CarManage);
    AddCar(QStringLiteral("捷达"));
    // Cancel rejects the sheet, but the car added beforehand is already in the store.
    sheet->CancelButton()->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_EQ(Cars().size(), 1u);

    Open(SettingsPage::CarManage);
    // Emitting the page's signal directly shows that the page can close the sheet without a button
    // click.
    Q_EMIT Page().CloseSheetRequested(false);
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(CarManageTest, RunSettingsSheetReturnsWhenTheModalSheetCloses) {
    frame.AddCurrentCar(QStringLiteral("宝来"));
    QString title;
    // The zero-delay timer fires inside the modal loop. It reads the title and clicks Ok so that
    // RunSettingsSheet can return.
    QTimer::singleShot(0, [&title] {
        auto* modal = qobject_cast<CTreePropSheet*>(QApplication::activeModalWidget());
        ASSERT_NE(modal, nullptr);
        title = modal->windowTitle();
        modal->OkButton()->click();
    });
    RunSettingsSheet(frame, &frame.window, SettingsPage::About);
    EXPECT_EQ(title, QStringLiteral("综合设置【宝来】"));
}

TEST_F(CarManageTest, ViewRunsTheSheetAndThenRefreshesTheVisiblePage) {
    frame.Database().AddCar(QStringLiteral("捷达"));
    CTorvoView view(frame);
    view.resize(900, 580);
    view.InitialUpdate();
    view.show();
    // The spy is attached before the sheet runs, so it catches only the refresh that happens
    // afterwards.
    QSignalSpy activations(&view, &CTorvoView::PageActivated);
    int openedOn = -1;
    QTimer::singleShot(0, [&openedOn] {
        auto* modal = qobject_cast<CTreePropSheet*>(QApplication::activeModalWidget());
        ASSERT_NE(modal, nullptr);
        openedOn = modal->ActiveIndex();
        auto* page = qobject_cast<CPageCarManage*>(modal->ActivePage());
        ASSERT_NE(page, nullptr);
        // Here the row is set programmatically rather than clicked; SetCurrent acts on that row
        // regardless.
        page->CarListBox()->setCurrentRow(0);
        page->SetCurrentButton()->click();
        modal->OkButton()->click();
    });
    // BuyInfo is requested, but with no current car the sheet opens on car management instead.
    view.OpenSettingsSheet(SettingsPage::BuyInfo);
    EXPECT_EQ(openedOn, int(SettingsPage::CarManage)); // no car was current
    EXPECT_EQ(frame.Database().GetCurrentCarName(), QStringLiteral("捷达"));
    // After the sheet closes, the view emits PageActivated exactly once, carrying the visible
    // page's index and true.
    ASSERT_EQ(activations.count(), 1);
    EXPECT_EQ(activations[0][0].toInt(), view.VisiblePageIndex());
    EXPECT_TRUE(activations[0][1].toBool());
}

// The sheet's button that has the keyboard focus shows it.
TEST_F(CarManageTest, TheFocusedButtonWearsAFocusFrame) {
    frame.AddCurrentCar(QStringLiteral("宝来"));
    CTreePropSheet& s = Open(SettingsPage::CarManage);
    // Focus is set on Ok first, so Tab must move it to Cancel. Apply is disabled without a change
    // and is skipped.
    s.OkButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.OkButton(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s.CancelButton());

    // The focused button wears a dotted frame inside its edge; the others do not.
    const auto framed = [](QPushButton* button) {
        const QImage image = button->grab().toImage();
        const QColor pen = button->palette().color(QPalette::ButtonText);
        for (int y = 6; y < image.height() - 6; ++y)
            if (image.pixelColor(4, y) == pen)
                return true;
        return false;
    };
    EXPECT_TRUE(framed(s.CancelButton()));
    EXPECT_FALSE(framed(s.OkButton()));
}

// The page's caption stands out under a light palette and a dark one whose
// bright text is a dark grey, as a GTK dark theme gives it, also when the
// scheme is switched while the sheet is open (the switch comes through the
// event loop).
TEST_F(CarManageTest, ThePageCaptionStandsOutUnderLightAndDarkPalettes) {
    // The dark palette's BrightText is a dark grey (75) on a 50 background, so a caption relying
    // on BrightText would barely contrast.
    QPalette dark(QColor(50, 50, 50), QColor(50, 50, 50));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    dark.setColor(QPalette::Mid, QColor(38, 38, 38));
    dark.setColor(QPalette::BrightText, QColor(75, 75, 75));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette before = QApplication::palette();
    // A heading stands out well beyond body-text contrast.
    constexpr double kHeadingContrast = 7.0;
    const auto readable = [](const QLabel* caption) {
        return ContrastRatio(caption->palette().color(QPalette::WindowText),
                             caption->palette().color(QPalette::Window));
    };
    const QPalette light = fusion->standardPalette();
    // Each pass opens under one palette and switches to the other, covering both light→dark and
    // dark→light.
    for (const auto& [opened, switched] : {std::pair(light, dark), std::pair(dark, light)}) {
        QApplication::setPalette(opened);
        CTreePropSheet& s = Open(SettingsPage::CarManage);
        // The caption's background follows the palette's Mid colour. This is checked again after
        // the switch.
        EXPECT_EQ(s.Caption()->palette().color(QPalette::Window), opened.color(QPalette::Mid));
        EXPECT_GE(readable(s.Caption()), kHeadingContrast)
            << opened.color(QPalette::Mid).name().toStdString();
        QApplication::setPalette(switched);
        // Processing events lets the palette change reach the open sheet before it is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(s.Caption()->palette().color(QPalette::Window), switched.color(QPalette::Mid));
        EXPECT_GE(readable(s.Caption()), kHeadingContrast) << "switched while open";
    }
    QApplication::setPalette(before);
}

// The profile page's red notes read on the pixels behind them under a light
// and a dark palette, also after the scheme is switched while they show.
TEST_F(CarManageTest, TheProfilePagesRedNotesReadUnderLightAndDarkPalettes) {
    frame.AddCurrentCar(QStringLiteral("宝来"));
    QPalette dark(QColor(53, 53, 53), QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(238, 238, 236));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette before = QApplication::palette();
    const QPalette light = fusion->standardPalette();
    const auto check = [this](const char* when) {
        // Grabs the whole sheet once, so each note's text colour is compared against the pixels
        // actually drawn behind it.
        const QImage shot = sheet->grab().toImage();
        int checked = 0;
        for (CWarningLabel* note : sheet->findChildren<CWarningLabel*>()) {
            if (!note->isVisible() || note->text().isEmpty())
                continue;
            const QColor text = note->palette().color(note->foregroundRole());
            // Probes at the note's left edge, halfway down, mapped into sheet coordinates.
            const QPoint probe = note->mapTo(sheet.get(), QPoint(0, note->height() / 2));
            // Scaled by the device pixel ratio because the grabbed image is in device pixels. At
            // ratio 2, a probe at (10, 8) reads pixel (20, 16).
            const QColor back = shot.pixelColor(probe * shot.devicePixelRatio());
            EXPECT_GE(ContrastRatio(text, back), kBodyTextContrast)
                << when << " " << note->text().toStdString() << " " << text.name().toStdString()
                << " on " << back.name().toStdString();
            // Still a red.
            EXPECT_GT(text.red(), text.green() + 60) << when;
            ++checked;
        }
        // At least one note must be checked, so the test cannot pass with nothing visible.
        EXPECT_GT(checked, 0) << when;
    };
    for (const auto& [opened, switched] : {std::pair(light, dark), std::pair(dark, light)}) {
        QApplication::setPalette(opened);
        Open(SettingsPage::BaseInfo);
        check("opened");
        QApplication::setPalette(switched);
        QCoreApplication::processEvents();
        check("switched");
    }
    QApplication::setPalette(before);
}

} // namespace
