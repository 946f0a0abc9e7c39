/*
 * Translates the program's prompt requests into QMessageBox settings and translates the pressed
 * button back into a PromptAnswer, and builds the default hooks for the main frame.
 * CreateMessageBox makes the box through the icon and button mappings. ShowMessageBox runs that
 * box modally, or on the offscreen platform writes the request to stderr and returns a fixed
 * answer without showing anything. DefaultFrameHooks puts this prompt together with the system
 * clock, an open-file dialog, the desktop opener and the transfer and report dialogs.
 */
#include "frame_hooks.h"

#include "desktop_opener.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <cstdio>

namespace {

QMessageBox::Icon ToIcon(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    // None, and any value outside the enum, leads to a box with no icon.
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToButtons(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::Ok:
        break;
    }
    // PromptButtons::Ok, and any value outside the enum, gives a single Ok button.
    return QMessageBox::Ok;
}

// The answer used without a display: Ok when it is the only button, Cancel wherever the set has
// one, and No for a plain yes/no question.
PromptAnswer UnattendedAnswer(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::Ok:
        return PromptAnswer::Ok;
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel:
        return PromptAnswer::Cancel;
    case PromptButtons::YesNo:
        break;
    }
    return PromptAnswer::No;
}

} // namespace

std::unique_ptr<QMessageBox> CreateMessageBox(const PromptRequest& request, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(ToIcon(request.icon), request.caption, QString(),
                                             ToButtons(request.buttons), parent);
    // Texts carry car names, remembered inputs and file names: never markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(request.text);
    // A short text makes a narrow box, and the window manager then cuts its
    // title to "T…": the box is at least as wide as its title needs, with
    // room for the title bar's buttons.
    constexpr int kTitleBarButtons = 160;
    // The spacer takes a new row across every column of the box's grid, and with no grid layout no
    // minimum width is added. For example, a caption 100 pixels wide keeps the box at least 260
    // pixels wide.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(box->fontMetrics().horizontalAdvance(request.caption) +
                                          kTitleBarButtons,
                                      0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

PromptAnswer ShowMessageBox(const PromptRequest& request) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.caption),
                     qUtf8Printable(request.text));
        return UnattendedAnswer(request.buttons);
    }
    const std::unique_ptr<QMessageBox> box =
        CreateMessageBox(request, QApplication::activeWindow());
    switch (box->exec()) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    // Every other result, Cancel included, counts as Cancel.
    default:
        return PromptAnswer::Cancel;
    }
}

FrameHooks DefaultFrameHooks() {
    FrameHooks hooks;
    hooks.Prompt = ShowMessageBox;
    hooks.Clock = SystemClock();
    // The dialog gets an empty start directory, so QFileDialog picks where it opens, and the
    // returned name is empty when the user cancels.
    hooks.OpenFile = [](QWidget* parent, const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    };
    hooks.OpenUrl = [](const QUrl& url, std::function<void()> failed) {
        return OpenWithProgram(kDesktopOpener, url, std::move(failed));
    };
    hooks.Transfer = DefaultTransferDialogs();
    hooks.Report = DefaultReportDialogs();
    return hooks;
}
