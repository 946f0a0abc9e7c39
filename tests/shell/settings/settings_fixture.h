#pragma once
// Shared ground of the settings sheet tests: a test frame over a fresh data
// home, the application profile redirected into it, and helpers to open the
// sheet and reach its pages and controls.

#include "kit/property_page.h"
#include "shell/settings/settings_sheet.h"
#include "shell/settings/tree_prop_sheet.h"
#include "support/test_frame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        // The password page reads and writes the real profile entry "User"/"Pin".
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           frame.home.Path() + "profile");
    }

    // Opens the sheet as the view would, shown but not modal, so a test can
    // drive it and inspect it after it closed.
    CTreePropSheet& Open(SettingsPage page) {
        sheet = CreateSettingsSheet(frame, &frame.window, page);
        sheet->show();
        sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        return *sheet;
    }

    template <typename Page> Page* PageOf(SettingsPage page) {
        return qobject_cast<Page*>(sheet->Page(static_cast<int>(page)));
    }

    // A click on the page's entry in the tree.
    void ClickTree(SettingsPage page) {
        QTreeWidget* tree = sheet->Tree();
        QTreeWidgetItem* item = tree->topLevelItem(static_cast<int>(page));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
    }

    // Types text key by key into the widget; characters outside ASCII come
    // as key events carrying their text, as an input method delivers them.
    static void Type(QWidget* widget, const QString& text) {
        for (const QChar ch : text) {
            if (ch.unicode() < 128) {
                QTest::keyClick(widget, ch.toLatin1());
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
    }

    TestFrame frame;
    std::unique_ptr<CTreePropSheet> sheet;
};
