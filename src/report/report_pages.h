#pragma once
// Page breaking of the report: items of known height placed down pages of
// a given height. A table row that opens a page gets its table's header
// row again above it, and a heading kept with the item after it never ends
// a page.

#include <vector>

struct ReportItem {
    double Height = 0;
    int Table = -1;            // the table a row belongs to, or -1
    double HeaderHeight = 0;   // of that table's header row
    bool KeepWithNext = false; // a heading or a header row
};

struct ReportPlacement {
    int Page = 0;
    double Top = 0;
    bool RepeatHeader = false; // draw the table's header row above, at Top − HeaderHeight
};

std::vector<ReportPlacement> PaginateReport(const std::vector<ReportItem>& items,
                                            double pageHeight);
// The number of pages the placements use (at least 1).
int ReportPageCount(const std::vector<ReportPlacement>& placements);
