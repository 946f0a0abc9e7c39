// Page breaking: items fill a page and move on whole; a table row that
// opens a page repeats its header; a heading never ends a page.

#include "report/report_pages.h"

#include <gtest/gtest.h>

namespace {

ReportItem Block(double height) {
    return {height, -1, 0, false};
}
ReportItem Heading(double height) {
    return {height, -1, 0, true};
}
ReportItem Header(double height) {
    return {height, 0, height, true};
}
ReportItem Row(double height) {
    return {height, 0, 10, false};
}

} // namespace

TEST(ReportPages, ItemsMoveOnWholeAndRowsRepeatTheirHeader) {
    // Page of 100: a heading (20) kept with a table's header (10), rows of 10.
    std::vector<ReportItem> items{Block(50), Heading(20), Header(10)};
    for (int i = 0; i < 5; ++i)
        items.push_back(Row(10));
    items.push_back(Heading(30)); // no room for what it heads
    items.push_back(Block(40));
    const std::vector<ReportPlacement> placed = PaginateReport(items, 100);
    const struct {
        int page;
        double top;
        bool header;
    } expected[] = {
        {0, 0, false}, {0, 50, false}, {0, 70, false}, {0, 80, false}, {0, 90, false},
        {1, 10, true}, {1, 20, false}, {1, 30, false}, {2, 0, false},  {2, 30, false},
    };
    ASSERT_EQ(placed.size(), std::size(expected));
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].Page, expected[i].page) << i;
        EXPECT_EQ(placed[i].Top, expected[i].top) << i;
        EXPECT_EQ(placed[i].RepeatHeader, expected[i].header) << i;
    }
    EXPECT_EQ(ReportPageCount(placed), 3);
    EXPECT_EQ(ReportPageCount({}), 1);
}

TEST(ReportPages, AnItemTallerThanAPageGetsAPageOfItsOwn) {
    const std::vector<ReportPlacement> placed =
        PaginateReport({Block(30), Block(150), Block(30)}, 100);
    EXPECT_EQ(placed[1].Page, 1);
    EXPECT_EQ(placed[1].Top, 0);
    EXPECT_EQ(placed[2].Page, 2);
}
