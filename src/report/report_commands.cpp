/*
 * Turns the two report menu commands into dialogs and work. Both commands pick the current car and
 * a span through AskReport. Printing then paints into a preview, while the PDF export writes on a
 * worker thread. The export keeps its state in m_watcher, m_progress, m_stop and m_path from
 * ExportPdf until OnPdfWritten clears the watcher and deletes the progress window, so only one
 * export runs at a time. The stop flag is shared with the worker, so both the cancel button and
 * the destructor can end the painting early.
 */
#include "report_commands.h"

#include "kit/main_frame_interface.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Passed to setMinimumDuration, so a quick export finishes before any progress window is shown.
constexpr int kProgressDelayMs = 500;

} // namespace

ReportDialogs DefaultReportDialogs() {
    ReportDialogs dialogs;
    dialogs.ChooseSpan = [](QWidget* parent,
                            const std::vector<int>& years) -> std::optional<ReportSpan> {
        // Item 0 is always the whole span, and the years follow newest first because they are
        // walked in reverse.
        QStringList items{ReportSpan{}.Text()};
        for (auto year = years.rbegin(); year != years.rend(); ++year)
            items << ReportSpan{*year}.Text();
        bool ok = false;
        const QString chosen = QInputDialog::getItem(
            parent, QStringLiteral("报表范围"), QStringLiteral("统计范围："), items, 0, false, &ok);
        if (!ok)
            return std::nullopt;
        const int index = static_cast<int>(items.indexOf(chosen));
        if (index <= 0)
            return ReportSpan{};
        // Index i counts from the end of years because they were listed reversed. With years 2021,
        // 2022, 2023 the items are all, 2023, 2022, 2021, so picking 2022 gives index 2 and
        // years[3 - 2].
        return ReportSpan{years[years.size() - index]};
    };
    dialogs.SaveFile = [](QWidget* parent, const QString& caption, const QString& suggested,
                          const QString& filter) {
        // Overwriting is not confirmed here because ExportPdf asks its own question when the file
        // already exists.
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    dialogs.Preview = [](QWidget* parent, const std::function<void(QPrinter*)>& paint) {
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog preview(&printer, parent);
        preview.setWindowTitle(QStringLiteral("打印报表"));
        // The preview calls paint whenever it needs the pages, so paint must stay callable until
        // exec returns.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, paint);
        preview.exec();
    };
    return dialogs;
}

CReportCommands::CReportCommands(IMainFrame& frame, ReportDialogs dialogs, QObject* parent)
    : QObject(parent), m_frame(frame), m_dialogs(std::move(dialogs)) {}

CReportCommands::~CReportCommands() {
    // A PDF still being painted is given up; its temporary file goes with it.
    if (m_watcher) {
        // The worker's progress callback reads this flag and answers false, so painting stops at
        // its next progress check and the wait below stays short.
        m_stop->store(true);
        m_watcher->waitForFinished();
    }
}

std::optional<CarReport> CReportCommands::AskReport() {
    CCarDatabase& database = m_frame.Database();
    // A missing current car becomes an empty id and is handled like no car at all.
    const QString carId = database.GetCurrentCarID().value_or(QString());
    if (carId.isEmpty()) {
        Ask(QStringLiteral("请先添加车辆。"), PromptIcon::Warning);
        return std::nullopt;
    }
    // Read once, so the years offered and the report's date come from the same moment.
    const QDateTime now = m_frame.Now();
    std::vector<int> years;
    for (const YearRow& row : ReadYearTable(database, carId, now.date()))
        years.push_back(row.Year);
    const std::optional<ReportSpan> span = m_dialogs.ChooseSpan(m_frame.Window(), years);
    if (!span)
        return std::nullopt;
    std::optional<CarReport> report =
        CollectCarReport(database, carId, database.GetCurrentCarName(), *span, now);
    if (!report)
        Ask(QStringLiteral("无法读取车辆记录，报表没有生成。"), PromptIcon::Error);
    return report;
}

void CReportCommands::PrintReport() {
    const std::optional<CarReport> report = AskReport();
    if (!report)
        return;
    // The report is a local captured by reference, which holds because the default Preview runs
    // its dialog modally before returning.
    m_dialogs.Preview(m_frame.Window(),
                      [&report](QPrinter* printer) { PaintCarReport(*printer, *report); });
}

void CReportCommands::ExportPdf() {
    // One export at a time: the watcher exists from here until OnPdfWritten clears it.
    if (m_watcher) {
        Ask(QStringLiteral("报告正在生成，请稍候。"), PromptIcon::Information);
        return;
    }
    std::optional<CarReport> report = AskReport();
    if (!report)
        return;
    const QString suggested = QDir::home().filePath(
        QStringLiteral("%1-%2.pdf").arg(report->CarName, report->Span.Text()));
    const QString path = m_dialogs.SaveFile(m_frame.Window(), QStringLiteral("导出PDF报告"),
                                            suggested, QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty())
        return;
    // Cancelling the save dialog or answering no to the overwrite question leaves nothing started.
    if (QFileInfo::exists(path) &&
        Ask(QStringLiteral("文件“%1”已存在，要替换它吗？").arg(path), PromptIcon::Question,
            PromptButtons::YesNo) != PromptAnswer::Yes)
        return;

    m_path = path;
    // A fresh flag for each export, shared by the cancel connection, the progress callback and the
    // destructor.
    m_stop = std::make_shared<std::atomic_bool>(false);
    m_progress = new QProgressDialog(QStringLiteral("正在生成报告…"), QStringLiteral("取消"), 0,
                                     100, m_frame.Window());
    m_progress->setWindowTitle(kAppCaption);
    m_progress->setWindowModality(Qt::NonModal);
    m_progress->setMinimumDuration(kProgressDelayMs);
    // The dialog neither closes nor resets itself at 100; it stays until OnPdfWritten deletes it.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setValue(0);
    connect(m_progress, &QProgressDialog::canceled, this, [stop = m_stop] { stop->store(true); });

    const QPointer<QProgressDialog> progress = m_progress;
    // Runs on the worker thread. The percentage is queued to the dialog, and the return value
    // tells the painter whether to go on. With 450 items and done at 200 the bar shows 44, and a
    // total of 0 shows 100.
    const ReportProgress tell = [stop = m_stop, progress](int done, int total) {
        QMetaObject::invokeMethod(
            progress.data(),
            [progress, done, total] {
                // The dialog may be deleted before the queued call runs, and the guard skips it
                // then.
                if (progress)
                    progress->setValue(total > 0 ? done * 100 / total : 100);
            },
            Qt::QueuedConnection);
        return !stop->load();
    };
    m_watcher = new QFutureWatcher<ReportPdfResult>(this);
    connect(m_watcher, &QFutureWatcher<ReportPdfResult>::finished, this,
            &CReportCommands::OnPdfWritten);
    // The report is moved into the task, so the worker paints its own copy, apart from this
    // object.
    m_watcher->setFuture(QtConcurrent::run(
        [path, report = std::move(*report), tell] { return WriteReportPdf(path, report, tell); }));
}

void CReportCommands::OnPdfWritten() {
    const ReportPdfResult result = m_watcher->result();
    // The watcher is released with deleteLater because this slot runs from the watcher's own
    // signal. Clearing the pointer makes IsWriting false and lets ExportPdf start again.
    m_watcher->deleteLater();
    m_watcher = nullptr;
    // The QPointer is null if the dialog was already destroyed, and deleting a null pointer does
    // nothing.
    delete m_progress;
    // A stopped export ends silently; only a written file or a failure is reported.
    if (result.Written)
        Ask(QStringLiteral("报告已保存到“%1”，共 %2 页。").arg(m_path).arg(result.Pages),
            PromptIcon::Information);
    else if (!result.Stopped)
        Ask(QStringLiteral("无法保存报告“%1”：%2").arg(m_path, result.Error), PromptIcon::Error);
    // Emitted in every case: written, failed or stopped.
    emit PdfFinished(result);
}

PromptAnswer CReportCommands::Ask(const QString& text, PromptIcon icon, PromptButtons buttons) {
    // Every message goes through the main frame's prompt under the program caption.
    return ShowPrompt([this](const PromptRequest& r) { return m_frame.Prompt(r); }, text,
                      kAppCaption, icon, buttons);
}
