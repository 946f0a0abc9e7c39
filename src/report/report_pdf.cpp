/*
 * Writes the report to a PDF through QSaveFile, so the pages go to a temporary file. That file
 * replaces the path only when painting completed and the file shows no error; otherwise it is
 * dropped.
 */
#include "report_pdf.h"

#include <QPdfWriter>
#include <QSaveFile>

ReportPdfResult WriteReportPdf(const QString& path, const CarReport& report,
                               const ReportProgress& progress) {
    ReportPdfResult result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.Error = file.errorString();
        return result;
    }
    ReportPaintResult painted;
    {
        // The writer finishes the file when the painting ends.
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setTitle(
            QStringLiteral("爱车费用报告：%1（%2）").arg(report.CarName, report.Span.Text()));
        writer.setCreator(QStringLiteral("Torvolan"));
        painted = PaintCarReport(writer, report, progress);
    }
    result.Pages = painted.Pages;
    if (!painted.Completed) {
        file.cancelWriting();
        // Pages above zero means painting had begun, so with a progress callback this failure
        // counts as stopped.
        result.Stopped = progress && painted.Pages > 0;
        result.Error = QStringLiteral("无法生成报告页面");
        return result;
    }
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        result.Error = file.errorString();
        return result;
    }
    result.Written = true;
    return result;
}
