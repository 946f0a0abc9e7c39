#pragma once
// The report commands of the menu: "打印报表…" (the print preview, with
// printing, of the current car's report) and "导出PDF报告…" (the report
// as a PDF file). Both ask for the span first. The PDF is painted on a
// worker thread from figures read beforehand, so the window stays usable;
// a progress window appears when it takes more than half a second.

#include "platform/prompt.h"
#include "report_pdf.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IMainFrame;
class QPrinter;
class QProgressDialog;
class QWidget;

// The dialogs the commands ask: the shell gives real ones, tests scripted ones.
struct ReportDialogs {
    // The span among all time and the given years; none when cancelled.
    std::function<std::optional<ReportSpan>(QWidget* parent, const std::vector<int>& years)>
        ChooseSpan;
    // A file to write; the command asks about overwriting. Empty when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& suggested,
                          const QString& filter)>
        SaveFile;
    // Shows the pages that paint draws on a printer, with printing.
    std::function<void(QWidget* parent, const std::function<void(QPrinter*)>& paint)> Preview;
};

// A span list, Qt's save dialog and Qt's print preview.
ReportDialogs DefaultReportDialogs();

class CReportCommands : public QObject {
    Q_OBJECT
public:
    CReportCommands(IMainFrame& frame, ReportDialogs dialogs, QObject* parent = nullptr);
    ~CReportCommands() override;

    void PrintReport();
    void ExportPdf();
    bool IsWriting() const { return m_watcher != nullptr; }

Q_SIGNALS:
    // A PDF was written, or could not be, or was stopped.
    void PdfFinished(const ReportPdfResult& result);

private:
    // The current car's report for a span the user picks; none when there
    // is no car, it was cancelled or could not be read (after the message).
    std::optional<CarReport> AskReport();
    void OnPdfWritten();
    PromptAnswer Ask(const QString& text, PromptIcon icon,
                     PromptButtons buttons = PromptButtons::Ok);

    IMainFrame& m_frame;
    ReportDialogs m_dialogs;
    QFutureWatcher<ReportPdfResult>* m_watcher = nullptr;
    QPointer<QProgressDialog> m_progress;
    std::shared_ptr<std::atomic_bool> m_stop;
    QString m_path;
};
