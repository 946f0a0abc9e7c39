/*
 * Drives the main window in-process against a temporary data home. MakeFrame builds each
 * CMainFrame with hooks that replace prompts, the clock, file choice, URL opening and the save
 * dialog, so nothing blocks and every request is recorded for checking. Helper methods write cars,
 * energy types and reminders into the database before the frame is made, because the frame reads
 * them as it opens. Tests then press keys, click buttons and send help, enter and context-menu
 * events. They read results back through the frame's accessors, its menus, the tip window, the
 * prompt log and the bytes of the config files it writes.
 */
#include "analysis/dlg_base_info.h"
#include "journals/journal_page.h"
#include "kit/function_page.h"
#include "kit/grid_ctrl.h"
#include "kit/hover_button.h"
#include "platform/app_paths.h"
#include "platform/program_identity.h"
#include "reminders/reminder_completion.h"
#include "shell/about_dlg.h"
#include "shell/desktop_opener.h"
#include "shell/frame_tray_icon.h"
#include "shell/function_page_factory.h"
#include "shell/main_frame.h"
#include "shell/msg_tip_wnd.h"
#include "shell/program_version.h"
#include "shell/ribbon_tools_ex.h"
#include "shell/settings/page_base_info.h"
#include "shell/settings/tree_prop_sheet.h"
#include "shell/shell_texts.h"
#include "shell/toolbox_art.h"
#include "shell/torvo_view.h"
#include "shell/view_layout.h"

#include "support/scripted_prompts.h"
#include "support/temp_home.h"
#include "support/wait_until.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The exit confirmation text; the close and tray-exit tests compare the recorded prompt against
// it.
const QString kConfirmExit = QStringLiteral("确定要退出程序吗?");

class MainFrameTest : public ::testing::Test {
protected:
    // The clock is fixed at 2012-03-15 09:05, which yields the "9:05" tip footers and decides
    // which reminders count as due. OpenFile returns an empty path, as a cancelled dialog would.
    // OpenUrl records the URL and reports success. SaveFile records the suggested name and returns
    // an empty path, so nothing is written. The lambdas capture this, so the frame must be
    // destroyed before the fixture. Tests hold it in a local unique_ptr, which ensures that.
    std::unique_ptr<CMainFrame> MakeFrame(CDatabaseOpening* opening = nullptr) {
        FrameHooks hooks;
        hooks.Prompt = prompts.Function();
        hooks.Clock = FixedClock(QDateTime(QDate(2012, 3, 15), QTime(9, 5)));
        hooks.OpenFile = [](QWidget*, const QString&, const QString&) { return QString(); };
        hooks.OpenUrl = [this](const QUrl& url, std::function<void()>) {
            opened.push_back(url);
            return true;
        };
        hooks.Transfer.SaveFile = [this](QWidget*, const QString&, const QString& suggested,
                                         const QString&) {
            savesAsked << suggested;
            return QString();
        };
        auto frame = std::make_unique<CMainFrame>(hooks, nullptr, opening);
        frame->show();
        return frame;
    }

    // A car made current in the database before the frame opens it.
    void AddCurrentCar(const QString& name) {
        // A separate connection with the password "fjord", the one the CDatabaseOpening test also
        // uses. It is destroyed at the end of the function, before the test builds its frame.
        CCarDatabase database(prompts.Function(), QStringLiteral("fjord"));
        database.InitCarDatabase();
        const std::optional<QString> car = database.AddCar(name);
        ASSERT_TRUE(car.has_value());
        database.SetCurrentCar(*car);
    }

    // A reminder of the current car stored before the frame opens the file.
    void AddReminder(const QString& content, const QString& dueDate) {
        // The reminder is attached to whatever car is current, or to an empty CarID if none is.
        // Its RecID is taken from the Reminder table's counter so repeated calls do not collide.
        CCarDatabase database(prompts.Function(), QStringLiteral("fjord"));
        database.InitCarDatabase();
        REMINDERREC reminder;
        reminder.CarID = database.GetCurrentCarID().value_or(QString());
        reminder.Content = content;
        reminder.DueDate = dueDate;
        reminder.RecID = database.GetNewRecID("Reminder");
        ASSERT_EQ(database.InsertReminder(reminder), InsertResult::Inserted);
    }

    // A car of the energy type (its profile's stored text) made current
    // before the frame opens the file.
    void AddCurrentCarOfType(const QString& name, const QString& energyType) {
        // The profile is stored with EnergyType and BatteryKWh, and the save must be an insert
        // because the car was just added. Each call adds a further car and makes it current, so
        // cars pile up across cases within one test.
        CCarDatabase database(prompts.Function(), QStringLiteral("fjord"));
        database.InitCarDatabase();
        const std::optional<QString> car = database.AddCar(name);
        ASSERT_TRUE(car.has_value());
        database.SetCurrentCar(*car);
        PAGEFIELDS fields;
        fields.CarID = *car;
        fields.Values.insert(QStringLiteral("EnergyType"), energyType);
        fields.Values.insert(QStringLiteral("BatteryKWh"), QStringLiteral("60"));
        ASSERT_EQ(database.SaveCarProperty(fields), PageSave::Inserted);
    }

    // The toolbox's buttons as their labels read, in toolbox order.
    static QStringList ToolboxLabels(CMainFrame& frame) {
        // Labels come from each button's image through CToolboxArt, so they follow the order the
        // toolbox actually laid out.
        QStringList labels;
        for (const RIBBONBUTTON& button : frame.View()->Toolbox().Buttons())
            labels << CToolboxArt::Label(button.Image);
        return labels;
    }
    // The second top-level menu, which MenusHoldEveryCommand checks is "查看(&V)".
    static QMenu* ViewMenu(CMainFrame& frame) { return frame.menuBar()->actions().at(1)->menu(); }

    // Returns an empty array for a missing file, so a comparison with expected contents fails
    // rather than aborting.
    QByteArray ConfigBytes(const QString& name) const {
        QFile file(home.ConfigPath() + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool ConfigExists(const QString& name) const { return QFile::exists(home.ConfigPath() + name); }

    // Separators appear as "-" so whole menus can be compared as one list.
    static QStringList MenuTexts(QMenu* menu) {
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    // Returns the first match across every top-level menu, or nullptr. Callers trigger the result
    // directly, so a renamed action would crash the test.
    static QAction* FindAction(CMainFrame& frame, const QString& text) {
        for (QAction* top : frame.menuBar()->actions())
            for (QAction* action : top->menu()->actions())
                if (action->text() == text)
                    return action;
        return nullptr;
    }

    TempHome home;
    ScriptedPrompts prompts;
    std::vector<QUrl> opened;
    QStringList savesAsked;
};

// The first frame lives only in its block. It is destroyed before the car is added and a second
// frame is built. An empty prompt log shows that opening with a current car raised no message.
TEST_F(MainFrameTest, CaptionShowsTheCurrentCarOrAsksForOne) {
    {
        auto frame = MakeFrame();
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("Torvolan【请选择或创建管理车辆】"));
    }
    AddCurrentCar(QStringLiteral("小白"));
    auto frame = MakeFrame();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Torvolan【小白】"));
    EXPECT_TRUE(prompts.Requests().empty()) << prompts.Texts().join('\n').toStdString();
}

// The program opens the file on a worker thread while the window is built;
// the frame then reads and writes through that connection on its own thread.
TEST_F(MainFrameTest, TheFileOpenedBesideTheWindowServesTheFrame) {
    // The file is opened beside the frame through CDatabaseOpening. TakeInto failing afterwards
    // shows the frame already took the connection. The car added through the frame is then seen by
    // a separate reader, which counts 2 cars including 小白.
    AddCurrentCar(QStringLiteral("小白"));
    CDatabaseOpening opening(DatabaseFilePath(), QStringLiteral("fjord"));
    auto frame = MakeFrame(&opening);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Torvolan【小白】"));
    EXPECT_EQ(frame->View()->VisiblePageIndex(), 0) << "the summary page comes first";
    CAdoConnection taken;
    EXPECT_FALSE(opening.TakeInto(taken, DatabaseFilePath(), QStringLiteral("fjord")))
        << "the frame took the connection";
    ASSERT_TRUE(frame->Database().AddCar(QStringLiteral("小黑")));

    CCarDatabase reader(prompts.Function(), QStringLiteral("fjord"));
    reader.InitCarDatabase();
    const std::vector<CARLIST> cars = reader.GetCarList().value_or(std::vector<CARLIST>());
    EXPECT_EQ(cars.size(), 2u);
    EXPECT_TRUE(prompts.Requests().empty()) << prompts.Texts().join('\n').toStdString();
}

TEST_F(MainFrameTest, OpensWithDatabaseSettingsAndTimers) {
    auto frame = MakeFrame();
    EXPECT_TRUE(QFile::exists(home.ConfigPath() + "CAR.mdb"));
    EXPECT_TRUE(frame->Database().IsOpen());
    EXPECT_EQ(frame->Settings().Sys.OdometerMask, 63);
    EXPECT_TRUE(frame->Settings().SettingsDirty);
    EXPECT_TRUE(frame->ConfirmExit());
    EXPECT_TRUE(frame->ReminderTimersActive());
    EXPECT_EQ(frame->VersionText(), kVersionText);
    EXPECT_EQ(frame->minimumSize(), frame->Geometry().MinimumSize);
    EXPECT_EQ(frame->size(), frame->Geometry().MinimumSize);
    EXPECT_EQ(frame->View()->VisiblePageIndex(), 0) << "the summary page comes first";
}

// The exact order, with "-" for separators, is what the keyboard and tray tests rely on when they
// index the menus.
TEST_F(MainFrameTest, MenusHoldEveryCommand) {
    auto frame = MakeFrame();
    const QList<QAction*> menus = frame->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("设置(&S)"));
    EXPECT_EQ(MenuTexts(menus[0]->menu()),
              QStringList({"车辆管理", "爱车档案", "购入信息", "-", "系统设置", "密码设置", "-",
                           "输入记录", "-", "导出数据…", "导入数据…", "-", "打印报表…",
                           "导出PDF报告…", "-", "备份与恢复", "-", "退出系统"}));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("查看(&V)"));
    EXPECT_EQ(MenuTexts(menus[1]->menu()),
              QStringList({"基本信息", "加油记录", "维修记录", "保养记录", "事故记录", "日常杂费",
                           "爱车用品", "爱车日志", "提醒事项", "分析统计"}));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("帮助(&H)"));
    EXPECT_EQ(MenuTexts(menus[2]->menu()), QStringList({"关于", "帮助", "-", "检查新版本"}));
}

// Every page from the keyboard: Ctrl+1 … Ctrl+0 show it with the keyboard in
// its grid (or first control), F10 and Alt+letter open the menus.
TEST_F(MainFrameTest, EveryPageIsReachedByItsKeyWithTheFocusInIt) {
    // With no energy type stored, the car has the ten fuel pages, so Ctrl+1 … Ctrl+0 map straight
    // to page indices 0 … 9.
    AddCurrentCar(QStringLiteral("小白"));
    auto frame = MakeFrame();
    frame->show();
    QApplication::setActiveWindow(frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    const Qt::Key keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                            Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0};
    // Backwards, so that no page is already on show when its key is typed.
    for (int index = static_cast<int>(std::size(keys)) - 1; index >= 0; --index) {
        SCOPED_TRACE(index);
        // Keys go to the focused widget when there is one, because the shortcuts must work from
        // inside a page's grid.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frame.get(),
                        keys[index], Qt::ControlModifier);
        ASSERT_EQ(frame->View()->VisiblePageIndex(), index);
        CFunctionPage* page = frame->View()->CreatedPage(index);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(page->isAncestorOf(focus)) << focus->metaObject()->className();
        // The page's grid on show (the analysis page's year table waits hidden).
        const QList<CGridCtrl*> grids = page->findChildren<CGridCtrl*>();
        const auto shown = std::find_if(grids.begin(), grids.end(),
                                        [](const CGridCtrl* grid) { return grid->isVisible(); });
        // Only pages with a visible grid are checked for grid focus; a page without one only needs
        // the focus somewhere inside it.
        if (shown != grids.end()) {
            CGridCtrl* grid = *shown;
            EXPECT_EQ(focus, grid);
            EXPECT_TRUE(grid->currentIndex().isValid()) << "on a cell";
        }
    }

    // F10 activates the first top-level menu. Two Escapes close it and leave the menu bar, so that
    // Alt+H next opens the third menu from the page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    EXPECT_EQ(frame->menuBar()->activeAction(), frame->menuBar()->actions().constFirst());
    QTest::keyClick(frame->menuBar(), Qt::Key_Escape);
    QTest::keyClick(frame->menuBar(), Qt::Key_Escape);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    // The menu opens asynchronously, so its visibility is polled for up to 5 seconds.
    ASSERT_TRUE_WITHIN(frame->menuBar()->actions().at(2)->menu()->isVisible(), 5000);
    frame->menuBar()->actions().at(2)->menu()->close();
}

// A tooltip event is sent at the centre of button 1 (the refuel button) instead of moving the
// mouse, and the text is checked to carry the key.
TEST_F(MainFrameTest, ToolboxTooltipsNameTheKeys) {
    auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    CRibbonToolsEx& toolbox = frame->View()->Toolbox();
    const QRect refuel = toolbox.Buttons()[1].Rect;
    QHelpEvent help(QEvent::ToolTip, refuel.center(), toolbox.mapToGlobal(refuel.center()));
    QApplication::sendEvent(&toolbox, &help);
    ASSERT_TRUE_WITHIN(QToolTip::isVisible(), 5000);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("加油记录 (Ctrl+2)"));
    QToolTip::hideText();
}

// Fuel cars have ten pages. Electric cars swap the refuel page for the charging page. Charging
// hybrids have both, eleven in all, and so need kKeys' eleventh key, Ctrl+-.
const QStringList kFuelPages{"基本信息", "加油记录", "维修记录", "保养记录", "事故记录",
                             "日常杂费", "爱车用品", "爱车日志", "提醒事项", "分析统计"};
const QStringList kElectricPages{"基本信息", "充电记录", "维修记录", "保养记录", "事故记录",
                                 "日常杂费", "爱车用品", "爱车日志", "提醒事项", "分析统计"};
const QStringList kChargingHybridPages{"基本信息", "加油记录", "充电记录", "维修记录",
                                       "保养记录", "事故记录", "日常杂费", "爱车用品",
                                       "爱车日志", "提醒事项", "分析统计"};
const QStringList kKeys{"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6",
                        "Ctrl+7", "Ctrl+8", "Ctrl+9", "Ctrl+0", "Ctrl+-"};

// One energy type's text as stored in the profile, and the toolbox labels it must produce.
struct EnergyCase {
    const char* type; // as the profile stores it
    QStringList pages;
};

// The toolbox and the "查看" menu show the pages of the car's energy type in
// the same order with the same keys, and an 800 × 600 window holds every
// button without scrolling.
TEST_F(MainFrameTest, ToolboxAndViewMenuFollowTheEnergyTypeAndFitEightHundredBySixHundred) {
    // The empty type and the two fuel-burning types give the fuel pages. 纯电动 gives the electric
    // list, and the two charging types give eleven pages.
    const EnergyCase cases[] = {
        {"", kFuelPages},
        {"燃油", kFuelPages},
        {"油电混合", kFuelPages},
        {"纯电动", kElectricPages},
        {"插电式混合动力", kChargingHybridPages},
        {"增程式", kChargingHybridPages},
    };
    // Each case adds a new car, numbered 车1, 车2 and so on, and makes it current, then builds a
    // fresh frame for it.
    int made = 0;
    for (const EnergyCase& c : cases) {
        SCOPED_TRACE(c.type);
        AddCurrentCarOfType(QStringLiteral("车%1").arg(++made), QString::fromUtf8(c.type));
        auto frame = MakeFrame();
        frame->resize(800, 600);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        QApplication::processEvents();
        EXPECT_EQ(ToolboxLabels(*frame), c.pages);

        QStringList menuKeys;
        for (QAction* action : ViewMenu(*frame)->actions())
            menuKeys << action->shortcut().toString();
        EXPECT_EQ(MenuTexts(ViewMenu(*frame)), c.pages);
        // Menu shortcuts are the first N of kKeys, N being the page count; for example, 10 keys
        // end at Ctrl+0 and 11 end at Ctrl+-.
        EXPECT_EQ(menuKeys, kKeys.mid(0, c.pages.size()));

        auto* scroller = qobject_cast<QScrollArea*>(frame->centralWidget());
        ASSERT_NE(scroller, nullptr);
        // A scroll range of 0 means the 800 × 600 window holds the whole view. Each button, and
        // its selection tab less 26 pixels on the right, must lie inside the viewport and the
        // toolbox box.
        EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 0) << "nothing to scroll";
        CTorvoView* view = frame->View();
        const QRect shown(QPoint(), scroller->viewport()->size());
        const QRect box = view->Toolbox().Rect();
        for (const RIBBONBUTTON& button : view->Toolbox().Buttons()) {
            EXPECT_TRUE(shown.contains(button.Rect)) << button.Rect.y();
            EXPECT_TRUE(box.contains(SelectionTabRect(button.Rect).adjusted(0, 0, -26, 0)));
        }

        // The last button's tooltip names its key.
        CRibbonToolsEx& toolbox = view->Toolbox();
        const QRect last = toolbox.Buttons().back().Rect;
        QHelpEvent help(QEvent::ToolTip, last.center(), toolbox.mapToGlobal(last.center()));
        QApplication::sendEvent(&toolbox, &help);
        ASSERT_TRUE_WITHIN(QToolTip::isVisible(), 5000);
        // The last page is always 分析统计. Its key is Ctrl+0 with ten pages and Ctrl+- with eleven.
        EXPECT_EQ(QToolTip::text(), QStringLiteral("分析统计 (%1)").arg(kKeys[c.pages.size() - 1]));
        QToolTip::hideText();
    }
}

// The keys follow the toolbox's order: each reaches its page with the
// keyboard in the page's grid.
TEST_F(MainFrameTest, KeysFollowTheToolboxOrderOfACarThatCharges) {
    // For cars that charge, a key's position in the toolbox differs from the page's MainPage
    // index. For example, on the electric car Ctrl+2 reaches MainPage::Charge, whose index is not
    // 1.
    const EnergyCase cases[] = {{"纯电动", kElectricPages},
                                {"插电式混合动力", kChargingHybridPages}};
    const Qt::Key keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,    Qt::Key_6,
                            Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0, Qt::Key_Minus};
    int made = 0;
    for (const EnergyCase& c : cases) {
        SCOPED_TRACE(c.type);
        AddCurrentCarOfType(QStringLiteral("车%1").arg(++made), QString::fromUtf8(c.type));
        auto frame = MakeFrame();
        QApplication::setActiveWindow(frame.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        const std::vector<MainPage>& pages = frame->View()->ToolboxPages();
        ASSERT_EQ(static_cast<int>(pages.size()), c.pages.size());
        for (int place = static_cast<int>(pages.size()) - 1; place >= 0; --place) {
            SCOPED_TRACE(place);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frame.get(),
                            keys[place], Qt::ControlModifier);
            // ToolboxPages maps a toolbox place to its MainPage, and VisiblePageIndex reports the
            // MainPage value, not the place.
            const int index = static_cast<int>(pages[static_cast<std::size_t>(place)]);
            ASSERT_EQ(frame->View()->VisiblePageIndex(), index);
            CFunctionPage* page = frame->View()->CreatedPage(index);
            EXPECT_EQ(page->Title(), c.pages[place]);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_TRUE(page->isAncestorOf(focus)) << focus->metaObject()->className();
            // The page's grid on show (the analysis page's year table waits hidden).
            const QList<CGridCtrl*> grids = page->findChildren<CGridCtrl*>();
            const auto shown = std::find_if(grids.begin(), grids.end(), [](const CGridCtrl* grid) {
                return grid->isVisible();
            });
            if (shown != grids.end()) {
                EXPECT_EQ(focus, *shown);
                EXPECT_TRUE((*shown)->currentIndex().isValid()) << "on a cell";
            }
        }
    }
}

// Chooses text in the combo box with the mouse: a click opens the list, a
// click on the entry takes it.
void ChooseWithMouse(QComboBox* combo, const QString& text) {
    // The first click opens the popup list. The entry is found by text and clicked at its centre.
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE_WITHIN(list->isVisible(), 5000);
    const int row = combo->findText(text);
    // A failed ASSERT here returns only from this helper, so callers continue and catch the wrong
    // choice through later checks.
    ASSERT_GE(row, 0);
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseMove(list->viewport(), at);
    // A release straight after the opening press would count as the press's own.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE_WITHIN(!list->isVisible(), 5000);
    EXPECT_EQ(combo->currentText(), text);
}

// The energy type chosen on the profile page with the mouse and stored with
// 应用 or 确定: once the sheet closes, the toolbox and the "查看" menu show
// the car's pages, and a page the car no longer has gives way to the summary.
TEST_F(MainFrameTest, AnEnergyTypeChosenOnTheProfileRebuildsToolboxAndViewMenu) {
    // The refuel button is clicked with the mouse on whatever child widget lies under its centre,
    // so the refuel page is on show before the energy type changes.
    AddCurrentCar(QStringLiteral("小白"));
    auto frame = MakeFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    CTorvoView* view = frame->View();
    const QRect refuel = view->Toolbox().Buttons()[1].Rect;
    QWidget* target = view->childAt(refuel.center());
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(view, refuel.center()));
    ASSERT_EQ(view->VisiblePageIndex(), static_cast<int>(MainPage::Refuel));

    // The property sheet is modal, so trigger() below does not return until the sheet closes. The
    // zero-delay timer therefore runs inside the sheet's event loop and does the clicking. driven
    // then confirms the script actually ran. When apply is true, the toolbox must be unchanged
    // right after 应用, because it is rebuilt only once the sheet has closed.
    const auto changeOnProfile = [&](const QString& type, bool apply) {
        bool driven = false;
        const std::vector<MainPage> before = view->ToolboxPages();
        QTimer::singleShot(0, [&] {
            auto* sheet = qobject_cast<CTreePropSheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            auto* profile = qobject_cast<CPageBaseInfo*>(sheet->ActivePage());
            ASSERT_NE(profile, nullptr);
            EXPECT_EQ(profile->EnergyTypeBox()->count(), 5);
            ChooseWithMouse(profile->EnergyTypeBox(), type);
            if (apply) {
                QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
                EXPECT_EQ(view->ToolboxPages(), before) << "the sheet is still open";
            }
            QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
            driven = true;
        });
        FindAction(*frame, QStringLiteral("爱车档案"))->trigger();
        EXPECT_TRUE(driven);
    };

    // Switching to 纯电动 removes the refuel page that was on show, so the summary takes over and its
    // button, at place 0, is selected. The new type is also stored in the car's profile.
    changeOnProfile(QStringLiteral("纯电动"), true);
    EXPECT_EQ(ToolboxLabels(*frame), kElectricPages);
    EXPECT_EQ(MenuTexts(ViewMenu(*frame)), kElectricPages);
    EXPECT_EQ(view->VisiblePageIndex(), static_cast<int>(MainPage::Summary))
        << "the refuel page is gone";
    EXPECT_TRUE(view->Toolbox().Buttons()[0].State & CRibbonTools::kButtonSelected);
    const QString car = frame->Database().GetCurrentCarID().value_or(QString());
    EXPECT_EQ(frame->Database().LoadCarProperty(car)->EnergyType, QStringLiteral("纯电动"));

    // The charging page stays on show when the car keeps it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frame.get(),
                    Qt::Key_2, Qt::ControlModifier);
    // On the electric car, Ctrl+2 shows the charging page. Changing to the hybrid with 确定 alone
    // keeps that page on show, now at toolbox place 2, with Ctrl+- the new last key.
    ASSERT_EQ(view->VisiblePageIndex(), static_cast<int>(MainPage::Charge));
    changeOnProfile(QStringLiteral("插电式混合动力"), false);
    EXPECT_EQ(ToolboxLabels(*frame), kChargingHybridPages);
    EXPECT_EQ(MenuTexts(ViewMenu(*frame)), kChargingHybridPages);
    EXPECT_EQ(ViewMenu(*frame)->actions().back()->shortcut().toString(), QStringLiteral("Ctrl+-"));
    EXPECT_EQ(view->VisiblePageIndex(), static_cast<int>(MainPage::Charge));
    EXPECT_TRUE(view->Toolbox().Buttons()[2].State & CRibbonTools::kButtonSelected);

    // Back to fuel: today's ten pages and keys.
    changeOnProfile(QStringLiteral("燃油"), true);
    EXPECT_EQ(ToolboxLabels(*frame), kFuelPages);
    EXPECT_EQ(MenuTexts(ViewMenu(*frame)), kFuelPages);
    EXPECT_EQ(view->VisiblePageIndex(), static_cast<int>(MainPage::Summary));
    EXPECT_TRUE(prompts.Requests().empty()) << prompts.Texts().join('\n').toStdString();
}

// Restoring from the tray gives back the state the window had.
TEST_F(MainFrameTest, TrayRestoreKeepsTheWindowMaximised) {
    // The tray icon arrives after the event loop runs, hence the wait. Showing from the tray after
    // minimising must bring back the maximised state, not the normal size.
    auto frame = MakeFrame();
    ASSERT_TRUE_WITHIN(frame->TrayIcon() != nullptr, 5000);
    frame->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    frame->showMinimized();
    ASSERT_TRUE(frame->isMinimized());
    frame->TrayIcon()->ShowWindowAction()->trigger();
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_TRUE(frame->isVisible());
}

// A 1920x1080 screen at twice the scale is 960x540: the window fits it and
// the view scrolls to the toolbox's last button rather than cut it.
TEST_F(MainFrameTest, ASmallLogicalScreenScrollsTheToolbox) {
    // The frame is given the minimum size computed for a 960 × 540 area. The view keeps its full
    // height, so the scroll area gains a range. Scrolled to the bottom, the visible rectangle,
    // offset by the view's negative position, must contain the last toolbox button.
    auto frame = MakeFrame();
    const FrameGeometry small = ComputeFrameGeometry(QRect(0, 0, 960, 540));
    frame->setMinimumSize(small.MinimumSize);
    frame->resize(small.MinimumSize);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    EXPECT_LE(frame->height(), 540 - kFrameDecoration.height());
    auto* scroller = qobject_cast<QScrollArea*>(frame->centralWidget());
    ASSERT_NE(scroller, nullptr);
    ASSERT_TRUE_WITHIN(scroller->verticalScrollBar()->maximum() > 0, 5000);
    const QRect last = frame->View()->Toolbox().Buttons().back().Rect;
    EXPECT_LE(last.bottom(), frame->View()->height()) << "the toolbox keeps its size";
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    const QRect shown(-frame->View()->pos(), scroller->viewport()->size());
    EXPECT_TRUE(shown.contains(last))
        << "scrolled to the last button: " << shown.y() << "+" << shown.height() << " holds "
        << last.y() << "+" << last.height();
}

// Answering No to the exit question keeps the window. Neither settings file may appear, as nothing
// is saved before the answer.
TEST_F(MainFrameTest, CloseAnsweredNoKeepsRunningAndWritesNothing) {
    auto frame = MakeFrame();
    prompts.Queue(PromptAnswer::No);
    FindAction(*frame, QStringLiteral("退出系统"))->trigger();
    ASSERT_EQ(prompts.Requests().size(), 1u);
    const PromptRequest& asked = prompts.Requests()[0];
    EXPECT_EQ(asked.text, kConfirmExit);
    EXPECT_EQ(asked.caption, QStringLiteral("Torvolan"));
    EXPECT_EQ(asked.icon, PromptIcon::Question);
    EXPECT_EQ(asked.buttons, PromptButtons::YesNo);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(ConfigExists("sysfile.cfg"));
    EXPECT_FALSE(ConfigExists("chart.cfg"));
}

// Both fields are changed before a confirmed close, and both files must then match the expected
// contents byte for byte.
TEST_F(MainFrameTest, CloseAnsweredYesWritesBothSettingsFiles) {
    auto frame = MakeFrame();
    frame->Settings().Sys.OdometerMask = 5;
    frame->Settings().Chart.ChartKind = 1;
    prompts.Queue(PromptAnswer::Yes);
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(ConfigBytes("sysfile.cfg"), QByteArray::fromHex("0500000000000000"));
    EXPECT_EQ(ConfigBytes("chart.cfg"), QByteArray::fromHex("01000000010000000100000001000000"));
}

// The first save clears the dirty flag; the file is then deleted. A close without confirmation
// must not recreate sysfile.cfg, since nothing changed, but it still writes chart.cfg.
TEST_F(MainFrameTest, CloseWithoutConfirmationAsksNothingAndSkipsCleanSysfile) {
    auto frame = MakeFrame();
    frame->SaveSystemSettings();
    QFile::remove(home.ConfigPath() + "sysfile.cfg");
    frame->SetConfirmExit(false); // as the restore does
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(prompts.Requests().empty());
    EXPECT_FALSE(ConfigExists("sysfile.cfg")) << "sysfile.cfg is written only when changed";
    EXPECT_TRUE(ConfigExists("chart.cfg"));
}

// A second save with nothing changed leaves the deleted file absent. Changing fields alone is not
// enough: SettingsDirty must also be set for the third save to write.
TEST_F(MainFrameTest, SaveTimerWritesSysfileOnceAfterEachChange) {
    auto frame = MakeFrame();
    frame->SaveSystemSettings();
    EXPECT_EQ(ConfigBytes("sysfile.cfg"), QByteArray::fromHex("3F00000000000000"));
    EXPECT_FALSE(frame->Settings().SettingsDirty);

    QFile::remove(home.ConfigPath() + "sysfile.cfg");
    frame->SaveSystemSettings();
    EXPECT_FALSE(ConfigExists("sysfile.cfg")) << "nothing changed, nothing written";

    frame->Settings().Sys.OdometerMask = 33;
    frame->Settings().Sys.CheckUpdateAtStart = 1;
    frame->Settings().SettingsDirty = true;
    frame->SaveSystemSettings();
    EXPECT_EQ(ConfigBytes("sysfile.cfg"), QByteArray::fromHex("2100000001000000"));
}

// The file exists before the frame is made, so the frame's start-up load picks up its values
// instead of the defaults.
TEST_F(MainFrameTest, SysfileIsLoadedAtStart) {
    QDir().mkpath(home.ConfigPath());
    QFile file(home.ConfigPath() + "sysfile.cfg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("0300000000000000"));
    file.close();
    auto frame = MakeFrame();
    EXPECT_EQ(frame->Settings().Sys.OdometerMask, 3);
    EXPECT_EQ(frame->Settings().Sys.CheckUpdateAtStart, 0);
}

// The help action goes through the OpenUrl hook with the file beside the executables. A missing
// path raises a warning naming it, and the hook is not called again.
TEST_F(MainFrameTest, HelpOpensTheDocumentOrNamesTheMissingPath) {
    auto frame = MakeFrame();
    ASSERT_TRUE(QFile::exists(HelpFilePath())) << "help.html lies beside the executables";
    FindAction(*frame, QStringLiteral("帮助"))->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(HelpFilePath()));

    const QString missing = home.Path() + "nowhere/help.html";
    frame->OpenHelpFile(missing);
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_EQ(prompts.Requests().size(), 1u);
    EXPECT_EQ(prompts.Requests()[0].text, QStringLiteral("帮助文件不存在：") + missing);
    EXPECT_EQ(prompts.Requests()[0].icon, PromptIcon::Warning);
}

TEST_F(MainFrameTest, AboutBoxShowsNameAndVersion) {
    CAboutDlg about(kVersionText);
    EXPECT_EQ(about.ProductLabel()->text(), "Torvolan " + kVersionText + " ");
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于 Torvolan "));
}

// Each shipped size must render at that size with an opaque centre pixel. The frame and the about
// box carry the same sizes. Once the application icon is set, the frame uses that very icon,
// matching cacheKey. It is cleared afterwards so later tests in this process start without one.
TEST_F(MainFrameTest, WindowsCarryTheProgramIconAtEverySizeItShips) {
    const QList<QSize> sizes{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    const QIcon icon = ProgramIcon();
    EXPECT_EQ(icon.availableSizes(), sizes);
    for (const QSize& size : sizes) {
        const QImage image = icon.pixmap(size).toImage();
        EXPECT_EQ(image.size(), size);
        EXPECT_EQ(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255) << size.width();
    }

    auto frame = MakeFrame();
    EXPECT_EQ(frame->windowIcon().availableSizes(), sizes);
    CAboutDlg about(kVersionText);
    EXPECT_EQ(about.windowIcon().availableSizes(), sizes);

    // As the program starts: the application carries the icon already.
    frame.reset();
    QGuiApplication::setWindowIcon(ProgramIcon());
    frame = MakeFrame();
    EXPECT_EQ(frame->windowIcon().availableSizes(), sizes);
    EXPECT_EQ(frame->windowIcon().cacheKey(), QGuiApplication::windowIcon().cacheKey());
    frame.reset();
    QGuiApplication::setWindowIcon(QIcon());
}

// Before any notice, a tick opens nothing. The newer-version notice reaches the tip only after
// RefreshReminderQueue has put it in the queue, and the footer's 9:05 comes from the fixed clock.
TEST_F(MainFrameTest, NewerVersionNoticeRisesAndAcknowledgingStopsTheTips) {
    auto frame = MakeFrame();
    CMsgTipWnd* tip = frame->TipWindow();
    frame->ShowNextReminder();
    EXPECT_FALSE(tip->IsOpen()) << "no notice, no tip";

    frame->OnNewerVersionFound();
    frame->ShowNextReminder();
    EXPECT_FALSE(tip->IsOpen()) << "the notice waits for the queue refresh";
    frame->RefreshReminderQueue();
    frame->ShowNextReminder();
    ASSERT_TRUE(tip->IsOpen());
    EXPECT_EQ(tip->Title(), QStringLiteral("升级提示"));
    // Offscreen there is no tray: the notice points at its own link.
    EXPECT_EQ(tip->Body(), NewVersionReminderText(false));
    EXPECT_TRUE(tip->Body().contains(QStringLiteral("在线升级")));
    EXPECT_EQ(tip->Footer(), QStringLiteral("[系统信息 9:05]"));
    // No tray menu to point at: the tip offers the upgrade itself.
    EXPECT_TRUE(tip->ActionButton()->isVisibleTo(tip));
    EXPECT_EQ(tip->ActionButton()->text(), QStringLiteral("在线升级"));

    // Risen at the lower right of the work area, never the focus window.
    for (int i = 0; i < CTipSlide::kFullRise + 1; ++i)
        tip->OnRiseStep();
    EXPECT_TRUE(tip->isVisible());
    EXPECT_TRUE(tip->IsResting());
    const QRect work = frame->screen()->availableGeometry();
    EXPECT_EQ(tip->geometry().bottomRight(),
              QPoint(work.right() - 195 + 193, work.bottom() - 108 + 107));
    EXPECT_TRUE(tip->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_NE(QApplication::activeWindow(), tip);
    EXPECT_FALSE(tip->hasFocus());

    // While the tip is open the next tick shows nothing else.
    frame->OnNewerVersionFound();
    frame->RefreshReminderQueue();
    frame->ShowNextReminder();
    // A second notice queues behind the open tip: the queue holds 2, yet the tip still shows the
    // first one's footer.
    EXPECT_EQ(frame->Remind().Queue().size(), 2u);
    EXPECT_EQ(tip->Footer(), QStringLiteral("[系统信息 9:05]"));

    // Acknowledging closes the tip and stops the reminder timers for the rest of the run.
    QTest::mouseClick(tip->AcknowledgeButton(), Qt::LeftButton);
    EXPECT_FALSE(tip->IsOpen());
    EXPECT_FALSE(tip->isVisible());
    EXPECT_FALSE(frame->ReminderTimersActive()) << "no further tips in this run";
}

// After the full rise the rest timer runs. An enter event stops it, and a leave event starts it
// again. OnRestOver begins the sink, and after the sink steps the tip closes without being
// acknowledged, so the timers stay on and the next tick reopens it.
TEST_F(MainFrameTest, TipRestsWhileTheMouseIsOnItThenSinks) {
    auto frame = MakeFrame();
    frame->OnNewerVersionFound();
    frame->RefreshReminderQueue();
    frame->ShowNextReminder();
    CMsgTipWnd* tip = frame->TipWindow();
    for (int i = 0; i <= CTipSlide::kFullRise; ++i)
        tip->OnRiseStep();
    EXPECT_TRUE(tip->RestTimerActive());

    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(tip, &enter);
    EXPECT_FALSE(tip->RestTimerActive()) << "stays while the mouse is on it";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tip, &leave);
    EXPECT_TRUE(tip->RestTimerActive()) << "3 more seconds after the mouse left";

    tip->OnRestOver();
    EXPECT_TRUE(tip->IsSinking());
    for (int i = 0; i <= CTipSlide::kFullRise + 1; ++i)
        tip->OnSinkStep();
    EXPECT_FALSE(tip->IsOpen());
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(frame->ReminderTimersActive()) << "a tip that sank away comes back next minute";

    frame->ShowNextReminder();
    EXPECT_TRUE(tip->IsOpen());
}

// An ampersand and tag-like text must appear literally in the caption, with no mnemonic or markup
// applied.
TEST_F(MainFrameTest, CaptionShowsANameAsTyped) {
    for (const QString& name : {QStringLiteral("R&D"), QStringLiteral("<u>X</u>y")}) {
        AddCurrentCar(name);
        auto frame = MakeFrame();
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("Torvolan【%1】").arg(name));
    }
}

// When the opener reports failure at once, a warning names the help file's path so the user can
// open it by hand.
TEST_F(MainFrameTest, HelpSaysSoWhenNoBrowserStarts) {
    FrameHooks hooks;
    hooks.Prompt = prompts.Function();
    int attempts = 0;
    hooks.OpenUrl = [&attempts](const QUrl&, std::function<void()>) {
        ++attempts;
        return false;
    };
    CMainFrame frame(hooks);
    FindAction(frame, QStringLiteral("帮助"))->trigger();
    EXPECT_EQ(attempts, 1);
    ASSERT_EQ(prompts.Requests().size(), 1u);
    EXPECT_EQ(prompts.Requests()[0].text,
              QStringLiteral("无法打开帮助文件，请用浏览器打开：") + HelpFilePath());
    EXPECT_EQ(prompts.Requests()[0].icon, PromptIcon::Warning);
}

// The program "false" starts and then exits unsuccessfully. The failure callback fires later, from
// the process's finish, so the prompt count is polled for up to 5 seconds.
TEST_F(MainFrameTest, HelpSaysSoWhenTheOpenerFindsNoBrowser) {
    // The opener starts, then ends unsuccessfully, as xdg-open does without
    // a browser.
    FrameHooks hooks;
    hooks.Prompt = prompts.Function();
    hooks.OpenUrl = [](const QUrl& url, std::function<void()> failed) {
        return OpenWithProgram(QStringLiteral("false"), url, std::move(failed));
    };
    CMainFrame frame(hooks);
    FindAction(frame, QStringLiteral("帮助"))->trigger();
    ASSERT_EQ_WITHIN(prompts.Requests().size(), size_t(1), 5000);
    EXPECT_EQ(prompts.Requests()[0].text,
              QStringLiteral("无法打开帮助文件，请用浏览器打开：") + HelpFilePath());
}

// chart.cfg is loaded at start even though the analysis page is never created. A close must write
// the loaded values back unchanged, matching the original bytes.
TEST_F(MainFrameTest, ChartOptionsSurviveARunThatNeverOpensTheAnalysisPage) {
    QDir().mkpath(home.ConfigPath());
    const QByteArray pie = QByteArray::fromHex("01000000000000000100000000000000");
    {
        QFile file(home.ConfigPath() + "chart.cfg");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pie);
    }
    auto frame = MakeFrame();
    EXPECT_EQ(frame->Settings().Chart.ChartKind, 1);
    EXPECT_EQ(frame->Settings().Chart.ShowGrid, 0);
    frame->SetConfirmExit(false);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(ConfigBytes("chart.cfg"), pie);
}

// The tray icon is absent right after construction and appears once events run. Show brings back a
// hidden, non-maximised window, and Exit asks the same question as the menu; No keeps the window.
TEST_F(MainFrameTest, TrayMenuOffersUpgradeShowAndExit) {
    auto frame = MakeFrame();
    // The tray icon comes once the event loop runs, behind the window.
    EXPECT_EQ(frame->TrayIcon(), nullptr);
    ASSERT_TRUE_WITHIN(frame->TrayIcon() != nullptr, 5000);
    CFrameTrayIcon* tray = frame->TrayIcon();
    EXPECT_EQ(MenuTexts(tray->Menu()), QStringList({"在线升级", "显示主窗口", "-", "退出系统"}));

    frame->hide();
    tray->ShowWindowAction()->trigger();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->isMaximized());

    prompts.Queue(PromptAnswer::No);
    tray->ExitAction()->trigger();
    ASSERT_EQ(prompts.Requests().size(), 1u);
    EXPECT_EQ(prompts.Requests()[0].text, kConfirmExit);
    EXPECT_TRUE(frame->isVisible());
}

// With the clock at 2012-03-15, two of the three reminders become entries. Posting notices again
// adds no duplicates.
TEST_F(MainFrameTest, DueRemindersAreNoticedOncePerRunAndAcknowledgedOneByOne) {
    AddCurrentCar(QStringLiteral("小白"));
    AddReminder(QStringLiteral("更换机油"), QStringLiteral("2012/03/01")); // overdue
    AddReminder(QStringLiteral("年检"), QStringLiteral("2012/04/01"));     // within 30 days
    AddReminder(QStringLiteral("轮胎"), QStringLiteral("2013/01/01"));     // not yet
    auto frame = MakeFrame();
    const std::list<CRemindUnit>& entries = frame->Remind().Entries();
    // Posted once the event loop runs, behind the window.
    ASSERT_EQ_WITHIN(entries.size(), 2u, 5000);
    EXPECT_EQ(entries.front().Kind, 0);
    EXPECT_EQ(entries.front().Title, QStringLiteral("【小白】提醒"));
    EXPECT_EQ(entries.back().Text, QStringLiteral("年检 即将到期：日期 2012/04/01"));
    frame->PostReminderNotices(); // the hourly check
    EXPECT_EQ(entries.size(), 2u) << "each reminder once per run";

    // The overdue reminder is shown first. A reminder tip has no action button, and acknowledging
    // it leaves the timers running because the second entry is still open.
    CMsgTipWnd* tip = frame->TipWindow();
    frame->RefreshReminderQueue();
    frame->ShowNextReminder();
    ASSERT_TRUE(tip->IsOpen());
    EXPECT_EQ(tip->Title(), QStringLiteral("【小白】提醒"));
    EXPECT_EQ(tip->Body(), QStringLiteral("更换机油 已过期：日期 2012/03/01"));
    EXPECT_EQ(tip->Footer(), QStringLiteral("[事件提醒 9:05]"));
    EXPECT_FALSE(tip->ActionButton()->isVisibleTo(tip));
    QTest::mouseClick(tip->AcknowledgeButton(), Qt::LeftButton);
    EXPECT_FALSE(tip->IsOpen());
    EXPECT_TRUE(frame->ReminderTimersActive()) << "another reminder is still to be shown";

    // The acknowledged reminder stays away; the other one comes next.
    frame->PostReminderNotices();
    EXPECT_EQ(entries.size(), 2u);
    // Closing the tip without acknowledging it lets the same reminder return on each of three
    // ticks.
    for (int tick = 0; tick < 3; ++tick) {
        frame->RefreshReminderQueue();
        frame->ShowNextReminder();
        ASSERT_TRUE(tip->IsOpen());
        EXPECT_EQ(tip->Body(), QStringLiteral("年检 即将到期：日期 2012/04/01"));
        tip->CloseTip();
    }
    // Acknowledging the second reminder leaves nothing to show, so the timers stop.
    frame->ShowNextReminder();
    QTest::mouseClick(tip->AcknowledgeButton(), Qt::LeftButton);
    EXPECT_FALSE(frame->ReminderTimersActive()) << "nothing left to show";

    // A reminder that falls due later in the run starts the tips again.
    REMINDERREC later;
    later.CarID = frame->Database().GetCurrentCarID().value_or(QString());
    later.Content = QStringLiteral("保险续保");
    later.DueDate = QStringLiteral("2012/03/20");
    later.RecID = frame->Database().GetNewRecID("Reminder");
    ASSERT_EQ(frame->Database().InsertReminder(later), InsertResult::Inserted);
    // A reminder inserted through the frame's own database and due on 2012/03/20 becomes a third
    // entry and restarts the timers.
    frame->PostReminderNotices();
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_TRUE(frame->ReminderTimersActive());
    frame->RefreshReminderQueue();
    frame->ShowNextReminder();
    ASSERT_TRUE(tip->IsOpen());
    EXPECT_EQ(tip->Body(), QStringLiteral("保险续保 即将到期：日期 2012/03/20"));
    tip->CloseTip();

    // Done meanwhile (an entry named it): its notice is not shown again.
    EXPECT_EQ(CompleteRemindersByEntry(frame->Database(), later.CarID, QStringLiteral("保险续保"),
                                       QStringLiteral("2012/03/15"), 0),
              1);
    frame->ShowNextReminder();
    EXPECT_FALSE(tip->IsOpen());
    frame->RefreshReminderQueue();
    EXPECT_TRUE(frame->Remind().Queue().empty());
    EXPECT_FALSE(frame->Remind().HasOpenEntries());
}

// Only the overdue reminder counts as due, so the button reads 1 item. Clicking it shows the
// reminders page and selects its button. For a fuel car, button positions equal MainPage values,
// so the button is looked up by that index.
TEST_F(MainFrameTest, SummaryCountsDueRemindersAndItsClickOpensThem) {
    AddCurrentCar(QStringLiteral("小白"));
    AddReminder(QStringLiteral("更换机油"), QStringLiteral("2012/03/01"));
    AddReminder(QStringLiteral("轮胎"), QStringLiteral("2013/01/01"));
    auto frame = MakeFrame();
    CTorvoView* view = frame->View();
    ASSERT_EQ(view->VisiblePageIndex(), static_cast<int>(MainPage::Summary));
    auto* summary = dynamic_cast<CDlgBaseInfo*>(view->Page(static_cast<int>(MainPage::Summary)));
    ASSERT_NE(summary, nullptr);
    QPushButton& due = summary->DueRemindersButton();
    EXPECT_EQ(due.text(), QStringLiteral("到期提醒：1 项"));
    EXPECT_TRUE(due.isVisible());

    QTest::mouseClick(&due, Qt::LeftButton);
    EXPECT_EQ(view->VisiblePageIndex(), static_cast<int>(MainPage::Reminders));
    const RIBBONBUTTON& tool =
        view->Toolbox().Buttons()[static_cast<std::size_t>(MainPage::Reminders)];
    EXPECT_TRUE(tool.State & CRibbonTools::kButtonSelected);
}

// Start-up builds the refuel page and the summary page it shows; the others
// come with their first click and work as if they had always been there.
TEST_F(MainFrameTest, PagesComeWithTheirFirstClickAndJournalPagesStillExport) {
    // The repair record is stored before the frame opens, so the repair grid has a row to
    // right-click.
    AddCurrentCar(QStringLiteral("小白"));
    {
        CCarDatabase database(prompts.Function(), QStringLiteral("fjord"));
        database.InitCarDatabase();
        JOURNALREC record;
        record.CarID = database.GetCurrentCarID().value_or(QString());
        record.DateTimee = QStringLiteral("2012/03/01");
        record.Amount = 120;
        record.RecID = database.GetNewRecID(JournalTable::Repair);
        ASSERT_EQ(database.InsertJournalRecord(JournalTable::Repair, record),
                  InsertResult::Inserted);
    }
    auto frame = MakeFrame();
    CTorvoView* view = frame->View();
    const auto index = [](MainPage page) { return static_cast<int>(page); };
    // Only the summary page exists after start-up. The refuel, repair, analysis and reminder pages
    // must all still be unbuilt.
    EXPECT_NE(view->CreatedPage(index(MainPage::Summary)), nullptr);
    for (MainPage page :
         {MainPage::Refuel, MainPage::Repair, MainPage::Analysis, MainPage::Reminders})
        EXPECT_EQ(view->CreatedPage(index(page)), nullptr) << index(page);

    const QRect tool = view->Toolbox().Buttons()[static_cast<std::size_t>(MainPage::Repair)].Rect;
    QWidget* target = view->childAt(tool.center());
    ASSERT_NE(target, nullptr);
    // Clicking the repair button builds that page with the summary page's geometry. Page() then
    // returns the same object, so it is made only once.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(view, tool.center()));
    auto* repair = qobject_cast<CJournalPage*>(view->CreatedPage(index(MainPage::Repair)));
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(view->VisiblePageIndex(), index(MainPage::Repair));
    EXPECT_EQ(repair->geometry(), view->CreatedPage(index(MainPage::Summary))->geometry());
    EXPECT_EQ(view->Page(index(MainPage::Repair)), repair) << "made once";

    CGridCtrl& grid = repair->Grid();
    const QPoint onGrid =
        grid.viewport()->mapTo(&grid, grid.visualRect(grid.Model().IndexOf(1, 3)).center());
    // The context menu runs its own event loop, so the zero-delay timer selects 导出本页… inside it
    // and confirms with Return. The recorded save request shows the page's export reached the
    // frame's SaveFile hook.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("导出本页…"))
                menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, grid.viewport()->mapFrom(&grid, onGrid),
                            grid.mapToGlobal(onGrid));
    QApplication::sendEvent(grid.viewport(), &event);
    QApplication::processEvents();
    EXPECT_EQ(savesAsked.size(), 1) << "the page's export reaches the frame";
}

} // namespace
