/*
 * Places items down pages in order, keeping a running offset y. An item moves to a new page when
 * it and the items it must stay with would not fit. A table row opening a page is pushed down to
 * leave room for its header.
 */
#include "report_pages.h"

#include <algorithm>

std::vector<ReportPlacement> PaginateReport(const std::vector<ReportItem>& items,
                                            double pageHeight) {
    std::vector<ReportPlacement> placed;
    placed.reserve(items.size());
    int page = 0;
    double y = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const ReportItem& item = items[i];
        // A heading needs room for what it heads (the chain of kept items
        // and the first item after it).
        double needed = item.Height;
        // A heading of 26, a header row of 15 and a row of 15 need 56 together.
        for (size_t k = i; items[k].KeepWithNext && k + 1 < items.size(); ++k)
            needed += items[k + 1].Height;
        const bool row = item.Table >= 0 && !item.KeepWithNext;
        // Capped at one page height, so an over-tall chain breaks once and then starts at the top;
        // at y 0 nothing moves.
        if (y > 0 && y + std::min(needed, pageHeight) > pageHeight) {
            ++page;
            y = 0;
        }
        ReportPlacement placement{page, y, false};
        if (row && y == 0 && i > 0 && items[i - 1].Table == item.Table) {
            placement.RepeatHeader = true;
            placement.Top = item.HeaderHeight;
        }
        placed.push_back(placement);
        y = placement.Top + item.Height;
    }
    return placed;
}

int ReportPageCount(const std::vector<ReportPlacement>& placements) {
    return placements.empty() ? 1 : placements.back().Page + 1;
}
