// The tip window as a user meets it: it answers the mouse while a modal
// dialog is open, shows every notice text of the program whole, and offers a
// notice's own action. Clicks go through the window system's queue, where
// a modal dialog blocks the windows it owns.

#include "kit/hover_button.h"
#include "shell/msg_tip_wnd.h"
#include "shell/shell_texts.h"
#include "shell/torvo_app.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class TipWindowTest : public ::testing::Test {
protected:
    TipWindowTest() : tip(&owner) {
        CTorvoApp::InstallFontSubstitutions();
        owner.resize(400, 300);
        owner.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }

    void Raise() {
        tip.SetTitle(kNewVersionReminderTitle);
        tip.SetBody(QStringLiteral("测试"));
        tip.SetFooter(QStringLiteral("[系统信息 9:05]"));
        tip.ShowTip(nullptr, QRect(0, 0, 1024, 768));
        for (int i = 0; i <= CTipSlide::kFullRise; ++i)
            tip.OnRiseStep();
        ASSERT_TRUE(tip.IsResting());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip));
    }

    // A click as the window system delivers it, at the widget's centre.
    void ClickThroughWindow(QWidget* widget) {
        const QPoint at = widget->mapTo(&tip, widget->rect().center());
        QTest::mouseMove(tip.windowHandle(), at);
        QTest::mouseClick(tip.windowHandle(), Qt::LeftButton, {}, at);
    }

    QWidget owner;
    CMsgTipWnd tip;
};

TEST_F(TipWindowTest, RisesAndAnswersWhileAModalDialogIsOpenWithoutTakingFocus) {
    QDialog dialog(&owner);
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    Raise();

    // Hovering holds the tip. The pointer is moved as the user moves it, so
    // the window system reports it entering the tip (QTest's move of the
    // mouse sends no enter to a top-level window).
    ASSERT_TRUE(tip.RestTimerActive());
    const QPoint inside(20, 60);
    QCursor::setPos(tip.mapToGlobal(inside));
    ASSERT_TRUE_WITHIN(!tip.RestTimerActive(), 1000);
    EXPECT_TRUE(tip.IsResting());

    QSignalSpy acknowledged(&tip, &CMsgTipWnd::TipAcknowledged);
    ClickThroughWindow(tip.AcknowledgeButton());
    EXPECT_EQ(acknowledged.count(), 1);
    EXPECT_FALSE(tip.IsOpen());
    EXPECT_EQ(QApplication::activeWindow(), &dialog) << "the dialog keeps the focus";
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(TipWindowTest, AnswersUnderADialogOpenedFromTheModalOne) {
    QDialog sheet(&owner);
    sheet.setModal(true);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    Raise();
    QDialog question(&sheet);
    question.setModal(true);
    question.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&question));

    QSignalSpy acknowledged(&tip, &CMsgTipWnd::TipAcknowledged);
    ClickThroughWindow(tip.AcknowledgeButton());
    EXPECT_EQ(acknowledged.count(), 1);
}

TEST_F(TipWindowTest, TheNoticeActionRunsAndClosesTheTip) {
    int upgrades = 0;
    tip.SetAction(kUpgradeActionText, [&upgrades] { ++upgrades; });
    Raise();
    ASSERT_TRUE(tip.ActionButton()->isVisible());
    EXPECT_TRUE(tip.rect().contains(tip.ActionButton()->geometry()));
    EXPECT_FALSE(tip.ActionButton()->geometry().intersects(tip.AcknowledgeButton()->geometry()));
    ClickThroughWindow(tip.ActionButton());
    EXPECT_EQ(upgrades, 1);
    EXPECT_FALSE(tip.IsOpen());

    // The next notice without an action shows none.
    tip.SetAction(QString(), nullptr);
    Raise();
    EXPECT_FALSE(tip.ActionButton()->isVisible());
}

TEST_F(TipWindowTest, EveryNoticeTextOfTheProgramShowsWhole) {
    struct Case {
        const char* what;
        QString title, body, footer;
    };
    const Case cases[] = {
        {"upgrade, tray shown", kNewVersionReminderTitle, NewVersionReminderText(true),
         QStringLiteral("[系统信息 23:59]")},
        {"upgrade, no tray", kNewVersionReminderTitle, NewVersionReminderText(false),
         QStringLiteral("[系统信息 23:59]")},
        {"short", QStringLiteral("提示"), QStringLiteral("测试"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tip.SetTitle(c.title);
        tip.SetBody(c.body);
        tip.SetFooter(c.footer);
        const CMsgTipWnd::BodyLayout body = tip.LayoutBody();
        EXPECT_EQ(body.Shown, c.body);
        EXPECT_GE(body.Font.pointSize(), 7);
        EXPECT_TRUE(tip.rect().contains(body.Place));
        const QFontMetrics metrics(body.Font);
        const QRect needed = metrics.boundingRect(
            body.Place, body.SingleLine ? Qt::TextSingleLine : int(Qt::TextWordWrap), body.Shown);
        EXPECT_LE(needed.height(), body.Place.height());
        EXPECT_LE(needed.width(), body.Place.width());
    }
}

TEST_F(TipWindowTest, ATextTooLongForAnyFontEndsInAnEllipsis) {
    tip.SetBody(QString(400, QChar(u'长')));
    const CMsgTipWnd::BodyLayout body = tip.LayoutBody();
    EXPECT_TRUE(body.Shown.endsWith(QStringLiteral("…")));
    EXPECT_LT(body.Shown.size(), 400);
}

// Where the program cannot place its own windows (Wayland), the tip rises
// inside the owner at its lower right, whatever the screen's area says, and
// its button still acknowledges the notice.
TEST(TipPlacementTest, InsideTheOwnerWhereWindowsCannotBePlaced) {
    EXPECT_EQ(TipPlacementFor(QStringLiteral("wayland")), TipPlacement::InsideOwner);
    EXPECT_EQ(TipPlacementFor(QStringLiteral("wayland-egl")), TipPlacement::InsideOwner);
    EXPECT_EQ(TipPlacementFor(QStringLiteral("xcb")), TipPlacement::Screen);

    QWidget owner;
    owner.resize(700, 500);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    CMsgTipWnd tip(&owner, TipPlacement::InsideOwner);
    tip.ShowTip(nullptr, QRect(3000, 2000, 1920, 1080));
    for (int i = 0; i <= CTipSlide::kFullRise; ++i)
        tip.OnRiseStep();
    ASSERT_TRUE(tip.IsResting());
    EXPECT_FALSE(tip.isWindow());
    EXPECT_TRUE(tip.isVisible());
    EXPECT_TRUE(owner.rect().contains(tip.geometry())) << "whole inside the owner";
    EXPECT_EQ(tip.geometry().right(), owner.width() - 195 + CTipSlide::kWindowSize.width() - 1);
    EXPECT_EQ(tip.geometry().bottom(), owner.height() - 2); // as it stands on a screen

    QSignalSpy acknowledged(&tip, &CMsgTipWnd::TipAcknowledged);
    QTest::mouseClick(tip.AcknowledgeButton(), Qt::LeftButton);
    EXPECT_EQ(acknowledged.count(), 1);
    EXPECT_FALSE(tip.IsOpen());
}

} // namespace
