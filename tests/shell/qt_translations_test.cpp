// Qt's own dialogs and buttons speak Chinese while the translations are
// installed, and English again once they are gone.

#include "platform/qt_translations.h"
#include "shell/frame_hooks.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives the text of one standard button of the box, or empty when the box lacks that button, so a
// missing button fails the comparison instead of crashing.
QString ButtonText(QMessageBox& box, QMessageBox::StandardButton which) {
    QAbstractButton* button = box.button(which);
    return button ? button->text() : QString();
}

TEST(QtTranslationsTest, StandardButtonsAndTheFileDialogAreChinese) {
    // The default locale before installing, compared at the end to show that the object restores
    // it.
    const QLocale before;
    {
        // The translations last only as long as this object; the inner scope ends it before the
        // English checks below.
        const CQtTranslations translations;
        ASSERT_TRUE(translations.IsInstalled()) << "qt6-translations-l10n is installed";
        const struct {
            PromptButtons buttons;
            QMessageBox::StandardButton which;
            const char* expected;
        } cases[] = {
            {PromptButtons::Ok, QMessageBox::Ok, "确定"},
            {PromptButtons::OkCancel, QMessageBox::Cancel, "取消"},
            {PromptButtons::YesNo, QMessageBox::Yes, "是"},
            {PromptButtons::YesNoCancel, QMessageBox::No, "否"},
        };
        // Each button layout is checked on one of its buttons. startsWith leaves room for anything
        // Qt appends after the translated word, such as a mnemonic.
        for (const auto& c : cases) {
            const std::unique_ptr<QMessageBox> box = CreateMessageBox(
                {QStringLiteral("问题"), kAppCaption, PromptIcon::Question, c.buttons}, nullptr);
            EXPECT_TRUE(ButtonText(*box, c.which).startsWith(QString::fromUtf8(c.expected)))
                << ButtonText(*box, c.which).toStdString();
        }

        // Whatever LANG says: the calendar's month and day names, and the
        // dates of Qt's widgets and the file dialog, are Chinese.
        QCalendarWidget calendar;
        calendar.setSelectedDate(QDate(2025, 6, 17));
        // Found by the object name Qt gives the calendar's month button.
        auto* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_TRUE(month);
        EXPECT_EQ(month->text(), QStringLiteral("六月"));
        EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("周一"));
        // QLocale() is the default locale, so this shows the default itself was switched, not only
        // the calendar's.
        EXPECT_EQ(QLocale().toString(QDate(2025, 12, 17), QStringLiteral("MMM d")),
                  QStringLiteral("12月 17"));

        QFileDialog dialog(nullptr, QStringLiteral("选择图片"));
        // Qt's own dialog is forced so its labels come from Qt's translations and not from a
        // platform dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        auto* fileName = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
        auto* fileType = dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
        ASSERT_TRUE(lookIn && fileName && fileType);
        for (const QLabel* label : {lookIn, fileName, fileType}) {
            EXPECT_FALSE(label->text().isEmpty());
            // Three Latin letters in a row would mean an English word was left untranslated.
            EXPECT_FALSE(label->text().contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}"))))
                << label->text().toStdString();
        }
    }
    // Removed with the object: other suites of this process see Qt's texts.
    const std::unique_ptr<QMessageBox> box = CreateMessageBox(
        {QStringLiteral("问题"), kAppCaption, PromptIcon::Question, PromptButtons::YesNo}, nullptr);
    // Qt's untranslated text keeps the mnemonic ampersand.
    EXPECT_EQ(ButtonText(*box, QMessageBox::Yes), QStringLiteral("&Yes"));
    EXPECT_EQ(QLocale(), before) << "the locale is given back";
}

} // namespace
