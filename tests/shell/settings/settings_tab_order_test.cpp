// Tab in the settings sheet: the reading order of a page's controls, and the
// round from the tree through the page to the buttons, driven by keys.

#include "settings_fixture.h"
#include "shell/settings/page_base_info.h"
#include "shell/settings/page_sys.h"
#include "shell/settings/reading_order.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <functional>

namespace {

struct ReadingCase {
    const char* Name;
    std::vector<QRect> Boxes;
    std::vector<int> Order;
};

TEST(ReadingOrderTest, RowsTopToBottomEachLeftToRight) {
    const ReadingCase cases[] = {
        {"nothing", {}, {}},
        // A form made column by column: labels first, then their edits.
        {"form rows",
         {QRect(0, 0, 80, 20), QRect(0, 30, 80, 20), QRect(90, -2, 200, 24),
          QRect(90, 28, 200, 24)},
         {0, 2, 1, 3}},
        // Side by side boxes of different heights: the left one whole, then
        // the right one, then what is below both.
        {"two columns",
         {QRect(300, 0, 200, 100), QRect(0, 0, 280, 300), QRect(0, 310, 500, 40)},
         {1, 0, 2}},
        // A box starting lower but with its middle beside the first is in its row.
        {"lower neighbour", {QRect(200, 12, 50, 20), QRect(0, 0, 100, 40)}, {1, 0}},
        // One below another, made bottom first.
        {"stacked", {QRect(0, 100, 50, 20), QRect(0, 50, 50, 20), QRect(0, 0, 50, 20)}, {2, 1, 0}},
        {"empty boxes", {QRect(10, 0, 0, 0), QRect(0, 0, 0, 0)}, {1, 0}},
    };
    for (const ReadingCase& c : cases)
        EXPECT_EQ(ReadingOrder(c.Boxes), c.Order) << c.Name;
}

class SheetTabTest : public SettingsTest {
protected:
    SheetTabTest() { frame.AddCurrentCar(QStringLiteral("宝来")); }

    // The widgets focused by presses of key (with modifiers) from the tree
    // until the focus is back on it.
    QList<QWidget*> Round(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        sheet->Tree()->setFocus(Qt::OtherFocusReason);
        QList<QWidget*> seen;
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            seen << QApplication::focusWidget();
            if (seen.constLast() == sheet->Tree())
                break;
        }
        return seen;
    }

    QList<QWidget*> ProfileFields() {
        auto& page = *PageOf<CPageBaseInfo>(SettingsPage::BaseInfo);
        QList<QWidget*> fields;
        for (const char* column : {"Manufacture", "CarType", "VIN", "BodyColor", "MotorID",
                                   "Emission", "CarNo", "FuelVolume", "MeterRules"})
            fields << page.Edit(QString::fromLatin1(column));
        return fields << page.FuelTypeBox() << page.EnergyTypeBox()
                      << page.Edit(QStringLiteral("BatteryKWh")) << page.PictureButton();
    }

    QList<QWidget*> SystemFields() {
        auto& page = *PageOf<CPageSys>(SettingsPage::Sys);
        QList<QWidget*> fields;
        for (int bit = 0; bit < 6; ++bit)
            fields << page.OdometerBox(bit);
        return fields << page.CheckUpdateBox() << page.WarnDaysBox() << page.WarnMilesBox();
    }
};

// The pages' controls were made in another order than they are laid out in,
// and after the buttons; Tab follows the layout, Shift+Tab runs it backwards.
TEST_F(SheetTabTest, TabRunsTreePageButtonsAndRoundShiftTabBack) {
    const std::pair<SettingsPage, std::function<QList<QWidget*>()>> cases[] = {
        {SettingsPage::BaseInfo, [this] { return ProfileFields(); }},
        {SettingsPage::Sys, [this] { return SystemFields(); }},
    };
    for (const auto& [page, fields] : cases) {
        CTreePropSheet& s = Open(page);
        // 应用 is disabled until a change, so Tab passes it by.
        const QList<QWidget*> forward = fields() << s.OkButton() << s.CancelButton() << s.Tree();
        EXPECT_EQ(Round(Qt::Key_Tab, Qt::NoModifier), forward) << int(page);
        // X delivers Shift+Tab as Backtab with Shift held.
        QList<QWidget*> backward(forward.crbegin() + 1, forward.crend());
        backward << s.Tree();
        EXPECT_EQ(Round(Qt::Key_Backtab, Qt::ShiftModifier), backward) << int(page);
    }
}

// 应用 joins the round once a change enables it, and another page chosen
// with the keys in the tree is the one Tab enters.
TEST_F(SheetTabTest, TabReachesApplyOnceEnabledAndEntersThePageChosenInTheTree) {
    CTreePropSheet& s = Open(SettingsPage::BaseInfo);
    const QList<QWidget*> profile = ProfileFields();
    Type(profile.first(), QStringLiteral("A"));
    ASSERT_TRUE(s.ApplyButton()->isEnabled());
    const QList<QWidget*> buttons{s.OkButton(), s.CancelButton(), s.ApplyButton(), s.Tree()};
    EXPECT_EQ(Round(Qt::Key_Tab, Qt::NoModifier), profile + buttons);
    QTest::keyClick(s.Tree(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), s.ApplyButton());

    s.Tree()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(s.Tree(), Qt::Key_Down);
    QTest::keyClick(s.Tree(), Qt::Key_Down);
    ASSERT_EQ(s.ActiveIndex(), int(SettingsPage::Sys));
    QTest::keyClick(s.Tree(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), SystemFields().first());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), s.Tree());
}

} // namespace
