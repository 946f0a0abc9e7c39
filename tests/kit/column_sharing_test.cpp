// How a grid's columns share its width at every size.

#include "kit/column_sharing.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

using R = ColumnRole;

// A label column, a date, two amounts, a note and a hidden identifier.
const std::vector<ColumnNeed> kColumns{{R::Fixed, 50, 0},   {R::Number, 100, 80},
                                       {R::Number, 70, 90}, {R::Number, 60, 90},
                                       {R::Text, 100, 40},  {R::Fixed, 0, 0}};

int Sum(const std::vector<int>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0);
}

TEST(ShareColumnWidths, NumbersShowWholeAndTextsGiveWayFirst) {
    const struct {
        int available;
        std::vector<int> expected;
    } cases[] = {
        // Room for all: the note takes the room first, up to three times its width.
        {500, {50, 100, 90, 90, 170, 0}},
        {630, {50, 100, 90, 90, 300, 0}},
        // Beyond that every column but the fixed ones widens by its width.
        {1130, {50, 251, 196, 180, 453, 0}},
        // Narrow: the note gives way down to its floor, then the numbers
        // down to their figures.
        {400, {50, 100, 90, 90, 70, 0}},
        {370, {50, 100, 90, 90, 40, 0}},
        {350, {50, 80, 90, 90, 40, 0}},
        // Too narrow for the figures: they keep them, and the grid scrolls.
        {200, {50, 80, 90, 90, 40, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        const std::vector<int> widths = ShareColumnWidths(kColumns, c.available);
        EXPECT_EQ(widths, c.expected);
        if (c.available >= 350) {
            EXPECT_EQ(Sum(widths), c.available);
        }
    }
}

TEST(ShareColumnWidths, MeasuredNeeds) {
    // Every character 7 pixels wide.
    const TextWidthFunction width = [](const QString& text) {
        return static_cast<int>(text.size()) * 7;
    };
    const ColumnNeed money =
        MeasuredColumnNeed(R::Number, 70, QStringLiteral("￥ 9999999.99"), "总金额", width);
    EXPECT_EQ(money.minimum, 12 * 7 + 8);
    const ColumnNeed note = MeasuredColumnNeed(R::Text, 0, {}, "备注", width);
    EXPECT_EQ(note.minimum, 4 * 7 + 8);
    EXPECT_EQ(MeasuredColumnNeed(R::Fixed, 40, "9999 *", {}, width).width, 6 * 7 + 8);
    EXPECT_EQ(MeasuredColumnNeed(R::Fixed, 0, "9999 *", {}, width).width, 0);
}

} // namespace
