#pragma once
// Paints a car's report onto a paged device (a PDF writer or a printer):
// A4 portrait pages laid out in points, the car's picture, profile and
// purchase on page one, the summary, the year-by-year table, the monthly
// cost chart, the fuel-use trend and every journal's records, with the
// span, the car and "第 n 页，共 N 页" in each page's footer.

#include "car_report.h"

#include <functional>

class QPagedPaintDevice;

// Told how many of the report's items are painted; answers false to stop.
using ReportProgress = std::function<bool(int done, int total)>;

struct ReportPaintResult {
    bool Completed = false; // false: stopped, or the device could not be painted on
    int Pages = 0;
};

// The device's page layout is set to A4 portrait first.
ReportPaintResult PaintCarReport(QPagedPaintDevice& device, const CarReport& report,
                                 const ReportProgress& progress = {});
