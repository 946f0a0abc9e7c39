#pragma once
// Typing into the grid's real in-place editors the way a user does.

#include "kit/grid_ctrl.h"
#include "support/qt_print.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

// Sends each character as a key press with its text (QTest's key clicks
// only know ASCII).
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

// The widget that takes the keys of the open editor.
inline QWidget* EditorKeyTarget(CGridCtrl& grid) {
    QWidget* editor = grid.ActiveEditor();
    if (!editor)
        return nullptr;
    return editor->focusProxy() ? editor->focusProxy() : editor;
}

// Enter in the open editor; the delegate commits on the next event round.
inline void PressEnter(CGridCtrl& grid) {
    QWidget* target = EditorKeyTarget(grid);
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid.ActiveEditor(), nullptr);
}

// Opens the cell's editor, replaces its text with what is typed, presses Enter.
inline void TypeIntoCell(CGridCtrl& grid, int row, int column, const QString& text) {
    ASSERT_TRUE(grid.EditCell(row, column)) << row << "," << column;
    QWidget* target = EditorKeyTarget(grid);
    ASSERT_NE(target, nullptr);
    // Backspace, not Delete: the journal pages take Delete for themselves.
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Backspace);
    TypeText(target, text);
    PressEnter(grid);
}

// A double click the way a widget receives one: press, release, double
// click, release.
inline void DoubleClick(QWidget* widget, const QPoint& at) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

// The widget the window system hands a key to: the focus widget of the
// grid's window, the grid itself while nothing there has the focus.
inline QWidget* KeyTarget(CGridCtrl& grid) {
    QWidget* focus = grid.window()->focusWidget();
    return focus ? focus : &grid;
}

// Keys typed as a person types them: each to whatever has the focus at
// that moment, with no pause in between. Digits carry their key codes, as
// a keyboard sends them.
inline void TypeAtOnce(CGridCtrl& grid, const QString& text) {
    for (const QChar ch : text) {
        const Qt::Key key = ch >= QLatin1Char('0') && ch <= QLatin1Char('9')
                                ? Qt::Key(Qt::Key_0 + (ch.unicode() - u'0'))
                                : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(KeyTarget(grid), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(KeyTarget(grid), &release);
    }
}

// The centre of a cell in viewport coordinates.
inline QPoint CellCentre(CGridCtrl& grid, int row, int column) {
    return grid.visualRect(grid.Model().IndexOf(row, column)).center();
}

// A click on a cell, then keys typed at once and Return, all without a
// pause: well within the double-click interval.
inline void ClickAndType(CGridCtrl& grid, int row, int column, const QString& text) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                      CellCentre(grid, row, column));
    TypeAtOnce(grid, text);
    QTest::keyClick(KeyTarget(grid), Qt::Key_Return);
    QApplication::processEvents();
}
