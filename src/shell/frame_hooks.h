#pragma once
// What the main frame is given from outside so that tests can replace it:
// the message boxes, the clock, the open-file dialog, the file dialogs of
// the data transfer and of the report and the opening of addresses and
// files in the desktop's default programs.

#include "platform/clock.h"
#include "platform/prompt.h"
#include "report/report_commands.h"
#include "transfer/transfer_dialogs.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

using OpenFileFunction =
    std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;
// Opens an address or a file in the desktop's default program: false when
// that could not begin; failed (may be empty) is called later when it
// began but came to nothing (no program for it).
using OpenUrlFunction = std::function<bool(const QUrl& url, std::function<void()> failed)>;

struct FrameHooks {
    PromptFunction Prompt;
    ClockFunction Clock;
    OpenFileFunction OpenFile;
    OpenUrlFunction OpenUrl;
    TransferDialogs Transfer;
    ReportDialogs Report;
};

// Real message boxes, the system clock, QFileDialog and the desktop's opener.
FrameHooks DefaultFrameHooks();

// The message box for a request: its text shown as plain text, as typed.
std::unique_ptr<QMessageBox> CreateMessageBox(const PromptRequest& request, QWidget* parent);

// A message box owned by the active window. Without a display (the
// offscreen platform) nobody could answer it: the text goes to stderr and
// the answer is Ok for a notice, Cancel or No for a question.
PromptAnswer ShowMessageBox(const PromptRequest& request);
