#pragma once
// Writes a car's report as a PDF file with QPdfWriter, without a printer.
// The file appears only complete: the pages go to a temporary file beside
// it, which replaces the file only when every page was written.

#include "report_document.h"

#include <QString>

struct ReportPdfResult {
    bool Written = false;
    bool Stopped = false; // the progress asked to stop; nothing was written
    int Pages = 0;
    QString Error; // why it was not written
};

ReportPdfResult WriteReportPdf(const QString& path, const CarReport& report,
                               const ReportProgress& progress = {});
