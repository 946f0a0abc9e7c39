// Car names as the user typed them, wherever the sheet shows them, and a
// sheet that fits a small screen: driven through the real widgets.

#include "kit/elided_group_box.h"
#include "settings_fixture.h"
#include "shell/frame_hooks.h"
#include "shell/settings/page_car_manage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

struct NameCase {
    const char* what;
    QString name;
};

std::vector<NameCase> NameCases() {
    return {
        {"ampersand", QStringLiteral("R&D")},
        {"markup", QStringLiteral("<u>X</u>y")},
        {"entity", QStringLiteral("A&amp;B &&")},
        {"255 characters", QString(250, QChar(u'车')) + QStringLiteral("<b>!")},
    };
}

class UserTextTest : public SettingsTest {
protected:
    CPageCarManage& Page() { return *PageOf<CPageCarManage>(SettingsPage::CarManage); }

    // The text a label or box would draw for a title with shortcut marks.
    static QString Drawn(const QString& title) {
        QString drawn = title;
        return drawn.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
            .remove(QLatin1Char('&'))
            .replace(QStringLiteral("\x01"), QStringLiteral("&"));
    }
};

TEST_F(UserTextTest, NamesShowAsTypedInTheBoxTheTitleAndTheDeleteQuestion) {
    for (const NameCase& c : NameCases()) {
        SCOPED_TRACE(c.what);
        frame.Database().AddCar(QStringLiteral("旧车"));
        frame.AddCurrentCar(c.name);
        CTreePropSheet& opened = Open(SettingsPage::CarManage);
        const QString boxTitle = QStringLiteral("当前车辆【%1】").arg(c.name);

        EXPECT_EQ(opened.windowTitle(), QStringLiteral("综合设置【%1】").arg(c.name));
        CElidedGroupBox* box = Page().CurrentCarBox();
        EXPECT_EQ(box->FullTitle(), boxTitle);
        // Drawn without shortcut marks: what the user typed, maybe shortened.
        EXPECT_EQ(Drawn(box->title()), box->ShownTitle());
        if (c.name.size() < 20)
            EXPECT_EQ(box->ShownTitle(), boxTitle);
        else
            EXPECT_TRUE(box->ShownTitle().contains(QStringLiteral("…")));
        EXPECT_TRUE(box->ShownTitle().startsWith(QStringLiteral("当前车辆【")));
        EXPECT_TRUE(box->ShownTitle().endsWith(QStringLiteral("】")));
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->ShownTitle()), box->width());
        // The tooltip has the whole name, escaped so that it shows literally.
        EXPECT_TRUE(box->toolTip().contains(c.name.toHtmlEscaped()))
            << box->toolTip().toStdString();

        // The question names the selected car, as plain text in the real box.
        QListWidget* list = Page().CarListBox();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        frame.prompts.Queue(PromptAnswer::Cancel);
        Page().DeleteButton()->click();
        const PromptRequest asked = frame.prompts.Requests().back();
        EXPECT_EQ(asked.text,
                  QStringLiteral("车辆【旧车】所有信息将会被删除且不可恢复，确认要删除吗？"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        Page().DeleteButton()->click();
        const PromptRequest current = frame.prompts.Requests().back();
        EXPECT_EQ(
            current.text,
            QStringLiteral("车辆【%1】所有信息将会被删除且不可恢复，确认要删除吗？").arg(c.name));
        const std::unique_ptr<QMessageBox> shown = CreateMessageBox(current, nullptr);
        EXPECT_EQ(shown->textFormat(), Qt::PlainText);
        EXPECT_EQ(shown->text(), current.text);

        // The next case adds its cars in front of this one's.
        sheet.reset();
    }
}

TEST_F(UserTextTest, ALongNameNeverWidensTheSheet) {
    frame.AddCurrentCar(QStringLiteral("短名"));
    const QSize usual = Open(SettingsPage::CarManage).minimumSizeHint();
    sheet.reset();

    frame.AddCurrentCar(QString(255, QChar(u'长')));
    CTreePropSheet& opened = Open(SettingsPage::CarManage);
    EXPECT_EQ(opened.minimumSizeHint(), usual);
    EXPECT_LE(Page().CurrentCarBox()->width(), opened.width());

    // Making the long-named car current again from the list changes nothing.
    QListWidget* list = Page().CarListBox();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QTest::mouseClick(Page().SetCurrentButton(), Qt::LeftButton);
    EXPECT_EQ(opened.minimumSizeHint(), usual);
}

TEST_F(UserTextTest, TheSheetFitsAnEightHundredBySixHundredScreen) {
    frame.AddCurrentCar(QStringLiteral("捷达"));
    CTreePropSheet& opened = Open(SettingsPage::CarManage);
    // 800 × 600 less a panel and the window's frame.
    const QSize room(800 - 8, 600 - 32 - 32);
    EXPECT_LE(opened.minimumSizeHint().width(), room.width());
    EXPECT_LE(opened.minimumSizeHint().height(), room.height());

    for (int page = 0; page < opened.PageCount(); ++page) {
        SCOPED_TRACE(page);
        ClickTree(static_cast<SettingsPage>(page));
        opened.resize(room);
        QApplication::processEvents();
        EXPECT_EQ(opened.size(), room);
        // Every button of the sheet and of the car page is inside the window.
        const QRect inside = opened.rect();
        for (QPushButton* button : {opened.OkButton(), opened.CancelButton(), opened.ApplyButton()})
            EXPECT_TRUE(inside.contains(QRect(button->mapTo(&opened, QPoint()), button->size())));
    }
    ClickTree(SettingsPage::CarManage);
    const QRect inside = opened.rect();
    const std::vector<QWidget*> controls = {Page().AddButton(), Page().AddNameEdit(),
                                            Page().RenameButton(), Page().AddCheck()};
    for (QWidget* control : controls) {
        auto* scroll = opened.findChild<QScrollArea*>();
        scroll->ensureWidgetVisible(control);
        EXPECT_TRUE(inside.contains(QRect(control->mapTo(&opened, QPoint()), control->size())));
    }
}

TEST(SheetFitTest, SizeIsClampedBetweenTheMinimumAndTheRoom) {
    struct Case {
        QSize wanted, minimum, room, expected;
    };
    const Case cases[] = {
        {{600, 500}, {400, 300}, {1280, 1000}, {600, 500}}, // fits: as wanted
        {{900, 720}, {400, 300}, {792, 536}, {792, 536}},   // too big: the room
        {{900, 400}, {400, 300}, {792, 536}, {792, 400}},   // one side too big
        {{300, 200}, {400, 300}, {792, 536}, {400, 300}},   // never below the minimum
        {{900, 720}, {850, 700}, {792, 536}, {792, 536}},   // nor above the room
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTreePropSheet::FitSize(c.wanted, c.minimum, c.room), c.expected)
            << c.wanted.width() << "x" << c.wanted.height();
}

} // namespace
