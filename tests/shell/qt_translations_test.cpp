// Qt's own dialogs and buttons speak Chinese while the translations are
// installed, and English again once they are gone.

#include "platform/qt_translations.h"
#include "shell/frame_hooks.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString ButtonText(QMessageBox& box, QMessageBox::StandardButton which) {
    QAbstractButton* button = box.button(which);
    return button ? button->text() : QString();
}

TEST(QtTranslationsTest, StandardButtonsAndTheFileDialogAreChinese) {
    {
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
        for (const auto& c : cases) {
            const std::unique_ptr<QMessageBox> box = CreateMessageBox(
                {QStringLiteral("问题"), kAppCaption, PromptIcon::Question, c.buttons}, nullptr);
            EXPECT_TRUE(ButtonText(*box, c.which).startsWith(QString::fromUtf8(c.expected)))
                << ButtonText(*box, c.which).toStdString();
        }

        QFileDialog dialog(nullptr, QStringLiteral("选择图片"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        auto* fileName = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
        auto* fileType = dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
        ASSERT_TRUE(lookIn && fileName && fileType);
        for (const QLabel* label : {lookIn, fileName, fileType}) {
            EXPECT_FALSE(label->text().isEmpty());
            EXPECT_FALSE(label->text().contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}"))))
                << label->text().toStdString();
        }
    }
    // Removed with the object: other suites of this process see Qt's texts.
    const std::unique_ptr<QMessageBox> box = CreateMessageBox(
        {QStringLiteral("问题"), kAppCaption, PromptIcon::Question, PromptButtons::YesNo}, nullptr);
    EXPECT_EQ(ButtonText(*box, QMessageBox::Yes), QStringLiteral("&Yes"));
}

} // namespace
