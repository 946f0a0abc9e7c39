#include "analysis/dlg_base_info.h"
#include "analysis/dlg_sys_setting.h"
#include "journals/dlg_accessory.h"
#include "journals/dlg_accident.h"
#include "journals/dlg_car_log.h"
#include "journals/dlg_charge.h"
#include "journals/dlg_day_cost.h"
#include "journals/dlg_maintain.h"
#include "journals/dlg_oil.h"
#include "journals/dlg_repair.h"
#include "kit/function_page.h"
#include "reminders/dlg_remind.h"
#include "shell/function_page_factory.h"
#include "shell/torvo_view.h"
#include "support/grid_test_helpers.h"

#include "support/test_frame.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <typeindex>

namespace {

const QColor kRed(255, 0, 0);

class TorvoViewTest : public ::testing::Test {
protected:
    TorvoViewTest() {
        QObject::connect(&view, &CTorvoView::PageActivated, [this](int index, bool shown) {
            activations.push_back({index, shown});
        });
        view.resize(900, 580);
    }

    void Open() {
        view.InitialUpdate();
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    QPoint ButtonCentre(int index) const {
        return view.Toolbox().Buttons()[static_cast<std::size_t>(index)].Rect.center();
    }
    // A mouse action on whatever the view shows at point, as a person's
    // click reaches it.
    void Mouse(QTest::MouseAction action, const QPoint& point) {
        QWidget* target = view.childAt(point);
        if (!target)
            target = &view;
        QTest::mouseEvent(action, target, Qt::LeftButton, {}, target->mapFrom(&view, point));
    }
    int ButtonState(int index) const {
        return view.Toolbox().Buttons()[static_cast<std::size_t>(index)].State;
    }
    // The pages told they are shown (true) since the last call.
    std::vector<int> ShownActivations() {
        std::vector<int> shown;
        for (const auto& [index, visible] : activations)
            if (visible)
                shown.push_back(index);
        activations.clear();
        return shown;
    }

    // A car with a profile, current, and optionally a picture of the given size.
    void AddCarWithPicture(const QString& name, const QSize& picture) {
        const QString id = frame.AddCurrentCar(name);
        PAGEFIELDS fields;
        fields.CarID = id;
        fields.Values.insert("Manufacture", "Maker");
        ASSERT_EQ(frame.Database().SaveCarProperty(fields), PageSave::Inserted);
        if (picture.isEmpty())
            return;
        QImage image(picture, QImage::Format_RGB32);
        image.fill(kRed);
        const QString path = frame.home.Path() + "car.bmp";
        ASSERT_TRUE(image.save(path, "BMP"));
        ASSERT_TRUE(frame.Database().SaveCarPicture(id, path));
    }

    QColor PixelAt(int x, int y) { return view.grab().toImage().pixelColor(x, y); }

    TestFrame frame;
    CTorvoView view{frame};
    std::vector<std::pair<int, bool>> activations;
};

// Pages are made as they are first needed: none before the database is
// open, then the summary page, selected as if its button had been clicked.
TEST_F(TorvoViewTest, TheSummaryPageIsTheFirstPageMadeAndShown) {
    EXPECT_EQ(view.VisiblePageIndex(), -1);
    for (int i = 0; i < kFunctionPageCount; ++i)
        EXPECT_EQ(view.CreatedPage(i), nullptr) << i;
    Open();
    EXPECT_EQ(view.VisiblePageIndex(), 0);
    EXPECT_EQ(view.Page(0)->Title(), QStringLiteral("基本信息"));
    EXPECT_EQ(view.Page(8)->Title(), QStringLiteral("提醒事项"));
    EXPECT_EQ(view.Page(9)->Title(), QStringLiteral("分析统计"));
    EXPECT_TRUE(ButtonState(0) & CRibbonTools::kButtonSelected);
    EXPECT_EQ(view.PictureBox().Caption(), QStringLiteral("爱车靓照"));
    EXPECT_EQ(view.Toolbox().Caption(), QStringLiteral("功能管理区"));
    EXPECT_EQ(ShownActivations(), std::vector<int>({0}));
    EXPECT_EQ(activations.size(), 0u);
    EXPECT_EQ(view.Page(0)->geometry(), QRect(168, 6, 900 - 174, 580 - 12));

    // The tab joins the selected button to the page area: tab colour
    // between the button and the pages.
    EXPECT_EQ(PixelAt(150, ButtonCentre(0).y()), QColor(214, 228, 238));
    EXPECT_EQ(PixelAt(150, ButtonCentre(1).y()).rgb() == QColor(214, 228, 238).rgb(), false)
        << "no tab beside an unselected button";
}

TEST_F(TorvoViewTest, ToolboxClicksSelectAndActivateThePage) {
    Open();
    ShownActivations();
    for (int index : {3, 8, 9, 1}) {
        Mouse(QTest::MouseClick, ButtonCentre(index));
        EXPECT_EQ(view.VisiblePageIndex(), index);
        EXPECT_TRUE(ButtonState(index) & CRibbonTools::kButtonSelected);
        EXPECT_EQ(ShownActivations(), std::vector<int>({index}));
    }
    for (int i = 0; i < static_cast<int>(view.Toolbox().Buttons().size()); ++i)
        EXPECT_EQ(ButtonState(i) != 0, i == 1) << "button " << i;

    // The selected button again: the same page is told to bring itself up to date.
    activations.clear();
    Mouse(QTest::MouseClick, ButtonCentre(1));
    EXPECT_EQ(activations.size(), 10u) << "every page hears whether it is shown";
    EXPECT_EQ(ShownActivations(), std::vector<int>({1}));

    // Pressing marks the button pressed but switches nothing until release.
    Mouse(QTest::MousePress, ButtonCentre(5));
    EXPECT_TRUE(ButtonState(5) & CRibbonTools::kButtonPressed);
    EXPECT_EQ(ButtonState(1), 0);
    EXPECT_EQ(view.VisiblePageIndex(), 1);
    Mouse(QTest::MouseRelease, ButtonCentre(5));
    EXPECT_EQ(view.VisiblePageIndex(), 5);

    // Clicks beside the buttons change nothing.
    for (const QPoint& point : {QPoint(8, ButtonCentre(2).y()), QPoint(80, 50), QPoint(80, 125)})
        Mouse(QTest::MouseClick, point);
    EXPECT_EQ(view.VisiblePageIndex(), 5);
    EXPECT_TRUE(ButtonState(5) & CRibbonTools::kButtonSelected);
}

// A cell of the toolbox sprite is drawn when a button first shows it: the
// first paint draws the nine normal cells and the selected one, a hover
// draws that button's hover cell once, and each cell lands on its button.
TEST_F(TorvoViewTest, ToolboxCellsAreDrawnWhenAButtonFirstShowsThem) {
    Open();
    const QColor rowColours[CRibbonTools::kSpriteRows] = {QColor(10, 200, 10), QColor(200, 10, 200),
                                                          QColor(10, 10, 200)};
    std::vector<std::pair<int, int>> drawn;
    view.Toolbox().SetCellArt([&](QPainter& painter, int image, int row) {
        drawn.emplace_back(image, row);
        painter.fillRect(QRect(-50, -50, 500, 500), rowColours[row]);
    });

    EXPECT_EQ(PixelAt(ButtonCentre(3).x(), ButtonCentre(3).y()), rowColours[0]);
    std::vector<std::pair<int, int>> firstPaint{{0, 2}};
    for (int image = 1; image < static_cast<int>(view.Toolbox().Buttons().size()); ++image)
        firstPaint.emplace_back(image, 0);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, firstPaint);

    drawn.clear();
    QTest::mouseMove(&view, ButtonCentre(4));
    EXPECT_EQ(PixelAt(ButtonCentre(4).x(), ButtonCentre(4).y()), rowColours[1]);
    EXPECT_EQ(PixelAt(ButtonCentre(3).x(), ButtonCentre(3).y()), rowColours[0]);
    QTest::mouseMove(&view, ButtonCentre(3));
    QTest::mouseMove(&view, ButtonCentre(4));
    PixelAt(0, 0);
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{4, 1}, {3, 1}}));
    // The pointer stays where it was left: the next view must not open
    // under it.
    QTest::mouseMove(&view, QPoint(view.width() + 50, view.height() + 50));
}

TEST_F(TorvoViewTest, HoverFollowsTheMouse) {
    Open();
    QTest::mouseMove(&view, QPoint(80, 50));
    EXPECT_TRUE(view.PictureBox().IsHovered());
    EXPECT_FALSE(view.Toolbox().IsHovered());
    QTest::mouseMove(&view, ButtonCentre(4));
    EXPECT_EQ(view.Toolbox().HoveredCommand(), 1004);
    EXPECT_EQ(view.Toolbox().cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&view, QPoint(8, ButtonCentre(4).y()));
    EXPECT_EQ(view.Toolbox().HoveredCommand(), -1);
    EXPECT_EQ(view.Toolbox().cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(view.Toolbox().IsHovered());
    EXPECT_FALSE(view.PictureBox().IsHovered());
}

TEST_F(TorvoViewTest, PictureBoxShowsThePictureTheNameOrNothing) {
    // No car: the picture area keeps the box's own colours.
    Open();
    EXPECT_NE(PixelAt(6, 22), QColor(Qt::white));

    // A small picture is centred unscaled: 1 in from the left, flush with the top.
    AddCarWithPicture("Small", {150, 75});
    view.OnSettingsSheetClosed();
    EXPECT_EQ(PixelAt(7, 22), kRed);
    EXPECT_EQ(PixelAt(156, 96), kRed);
    EXPECT_NE(PixelAt(6, 22), kRed);
    EXPECT_NE(PixelAt(7, 97), kRed);

    // A wide picture is scaled to 152 x 50, 13 below the top.
    AddCarWithPicture("Wide", {304, 100});
    view.OnSettingsSheetClosed();
    EXPECT_NE(PixelAt(80, 34), kRed);
    EXPECT_EQ(PixelAt(80, 35), kRed);
    EXPECT_EQ(PixelAt(80, 84), kRed);
    EXPECT_NE(PixelAt(80, 85), kRed);

    // No picture: the name in red on white.
    AddCarWithPicture("NoPic", {});
    view.OnSettingsSheetClosed();
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(6, 22), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(157, 97), QColor(Qt::white));
    int red = 0;
    for (int y = 22; y < 98; ++y)
        for (int x = 6; x < 158; ++x)
            red += shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).green() < 80;
    EXPECT_GT(red, 20) << "the car's name is written in red";
}

TEST_F(TorvoViewTest, DeleteAndF5GoToThePageOnShowOnly) {
    const QString car = frame.AddCurrentCar(QStringLiteral("小白"));
    for (const char* date : {"2012/01/01", "2012/01/02"}) {
        JOURNALREC record;
        record.CarID = car;
        record.DateTimee = date;
        record.Amount = 10;
        record.RecID = frame.Database().GetNewRecID(JournalTable::Repair);
        ASSERT_EQ(frame.Database().InsertJournalRecord(JournalTable::Repair, record),
                  InsertResult::Inserted);
    }
    Open();
    const int repairIndex = static_cast<int>(MainPage::Repair);
    Mouse(QTest::MouseClick, ButtonCentre(repairIndex));
    auto* repair = dynamic_cast<CDlgRepair*>(view.Page(repairIndex));
    ASSERT_NE(repair, nullptr);
    CGridCtrl& grid = repair->Grid();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, 1));
    frame.prompts.Queue(PromptAnswer::Ok);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(frame.prompts.Texts(),
              QStringList{"记录【1-2012/01/01】将会被删除且不可恢复，确认要删除吗？"});
    EXPECT_EQ(frame.Database().ListJournal(JournalTable::Repair, car).value().size(), 1u);

    // Once another page is on show, the keys no longer reach the repair page.
    Mouse(QTest::MouseClick, ButtonCentre(static_cast<int>(MainPage::Summary)));
    frame.prompts.Clear();
    grid.SelectRow(1);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_TRUE(frame.prompts.Texts().isEmpty());
    EXPECT_EQ(frame.Database().ListJournal(JournalTable::Repair, car).value().size(), 1u);
}

TEST_F(TorvoViewTest, SheetClosedRefreshesTheVisiblePageOnly) {
    Open();
    Mouse(QTest::MouseClick, ButtonCentre(2));
    activations.clear();
    view.OnSettingsSheetClosed();
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0], std::make_pair(2, true));
}

TEST_F(TorvoViewTest, ResizingKeepsTheLeftColumnAndGivesPagesTheRest) {
    Open();
    view.resize(1200, 800);
    EXPECT_EQ(view.Page(0)->geometry(), QRect(168, 6, 1026, 788));
    EXPECT_EQ(view.Toolbox().Rect(), QRect(2, 104, 160, 694));
    EXPECT_EQ(view.Toolbox().Buttons()[0].Rect, QRect(22, 150, 120, 36));
}

TEST(FunctionPageFactory, MakesTheElevenPagesByIdentityAndNothingElse) {
    TestFrame frame;
    QWidget parent;
    const std::type_index expected[kFunctionPageCount] = {
        typeid(CDlgBaseInfo), typeid(CDlgOil),        typeid(CDlgRepair),    typeid(CDlgMaintain),
        typeid(CDlgAccident), typeid(CDlgDayCost),    typeid(CDlgAccessory), typeid(CDlgCarLog),
        typeid(CDlgRemind),   typeid(CDlgSysSetting), typeid(CDlgCharge)};
    for (int index = 0; index < kFunctionPageCount; ++index) {
        CFunctionPage* page = CreateFunctionPage(index, frame, &parent);
        ASSERT_NE(page, nullptr) << index;
        EXPECT_EQ(std::type_index(typeid(*page)), expected[index]) << index;
        EXPECT_EQ(page->parentWidget(), &parent);
    }
    EXPECT_EQ(CreateFunctionPage(-1, frame, &parent), nullptr);
    EXPECT_EQ(CreateFunctionPage(kFunctionPageCount, frame, &parent), nullptr);
}

// What each energy type shows, in toolbox order, and the keys by place.
TEST(FunctionPageFactory, PagesOfACarFollowItsEnergyType) {
    using P = MainPage;
    const std::vector<MainPage> fuel{P::Summary,   P::Refuel,    P::Repair,    P::Maintain,
                                     P::Accident,  P::DailyCost, P::Accessory, P::CarLog,
                                     P::Reminders, P::Analysis};
    std::vector<MainPage> electric = fuel;
    electric[1] = P::Charge;
    std::vector<MainPage> both = fuel;
    both.insert(both.begin() + 2, P::Charge);
    const std::pair<EnergyType, std::vector<MainPage>> cases[] = {
        {EnergyType::Fuel, fuel},          {EnergyType::Hybrid, fuel},
        {EnergyType::Electric, electric},  {EnergyType::PlugInHybrid, both},
        {EnergyType::RangeExtender, both},
    };
    for (const auto& [type, pages] : cases)
        EXPECT_EQ(PagesOfCar(type), pages) << EnergyTypeText(type).toStdString();

    const QStringList keys{"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6",
                           "Ctrl+7", "Ctrl+8", "Ctrl+9", "Ctrl+0", "Ctrl+-"};
    for (int place = 0; place < keys.size(); ++place)
        EXPECT_EQ(PageShortcut(place).toString(), keys[place]) << place;
    EXPECT_TRUE(PageShortcut(11).isEmpty());
    EXPECT_TRUE(PageShortcut(-1).isEmpty());
}

} // namespace
