// The plain logic behind the journal pages: column widths, captions,
// cell texts and the refuel estimates.

#include "journals/journal_layout.h"
#include "journals/refuel_estimates.h"
#include "text/cell_text.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

// Every character 7 pixels wide, about the grid's font.
int SevenEach(const QString& text) {
    // Measures text for the width functions, so each expected width follows from a character
    // count.
    return static_cast<int>(text.size()) * 7;
}

// Runs every layout, with the odometer both shown and hidden, at six widths. "￥ 9999999.99" is 12
// characters, so money columns need at least 84 px. "9999999 KM" is 10 characters, so a shown
// odometer needs at least 70 px.
TEST(JournalColumnWidths, FiguresShowWholeAtEverySize) {
    const JournalLayout* layouts[] = {&RefuelLayout(),   &RepairLayout(),    &MaintainLayout(),
                                      &AccidentLayout(), &DailyCostLayout(), &AccessoryLayout(),
                                      &CarLogLayout()};
    for (const JournalLayout* layout : layouts) {
        for (const bool odometerShown : {true, false}) {
            for (const int width : {400, 600, 800, 900, 1300, 1900}) {
                SCOPED_TRACE(layout->table.toStdString() + " " + std::to_string(width));
                const std::vector<ColumnNeed> needs =
                    JournalColumnNeeds(*layout, odometerShown, SevenEach);
                const std::vector<int> widths =
                    JournalColumnWidths(*layout, width, odometerShown, SevenEach);
                ASSERT_EQ(widths.size(), static_cast<size_t>(layout->ColumnCount()));
                EXPECT_EQ(widths.back(), 0); // the hidden record identifier
                EXPECT_EQ(widths[kOdometerColumn] > 0, odometerShown);
                int sum = 0, least = 0;
                for (size_t c = 0; c < widths.size(); ++c) {
                    EXPECT_GE(widths[c], needs[c].minimum) << c;
                    const JournalColumnKind kind = layout->columns[c].kind;
                    if (kind == JournalColumnKind::Money) {
                        EXPECT_GE(widths[c], SevenEach(QStringLiteral("￥ 9999999.99"))) << c;
                    }
                    if (kind == JournalColumnKind::Odometer && odometerShown) {
                        EXPECT_GE(widths[c], SevenEach(QStringLiteral("9999999 KM"))) << c;
                    }
                    sum += widths[c];
                    // Fixed columns count at their set width and all others at their minimum,
                    // which gives the narrowest grid that still shows every figure whole.
                    least += needs[c].role == ColumnRole::Fixed ? needs[c].width : needs[c].minimum;
                }
                // The whole width is used when the figures fit; else the grid scrolls.
                EXPECT_EQ(sum, std::max(width, least));
            }
        }
    }
}

// Between 900 and 1000 px only the note changes, while every column from 1 up to the note is wider
// at 1900.
TEST(JournalColumnWidths, TextColumnsGiveWayFirstAndWidenFirst) {
    const JournalLayout& refuel = RefuelLayout();
    const std::vector<int> narrow = JournalColumnWidths(refuel, 900, true, SevenEach);
    const std::vector<int> roomy = JournalColumnWidths(refuel, 1000, true, SevenEach);
    const std::vector<int> wide = JournalColumnWidths(refuel, 1900, true, SevenEach);
    // The note is the only text column: it alone changes between these.
    for (int c = 1; c < RefuelColumn::Mark; ++c) {
        EXPECT_EQ(narrow[c], roomy[c]) << c;
        EXPECT_LT(roomy[c], wide[c]) << c;
    }
    EXPECT_LT(narrow[RefuelColumn::Mark], roomy[RefuelColumn::Mark]);
    // The note sits just before the hidden identifier, which is 0 wide. Summing all but the last
    // two columns leaves the rest of the 1000 px to the note.
    EXPECT_EQ(roomy[RefuelColumn::Mark], 1000 - std::accumulate(roomy.begin(), roomy.end() - 2, 0));
}

// Each page's column count and odometer mask bit, with the refuel page having none (0). Only the
// four free-text fields carry a length limit of 255.
TEST(JournalLayouts, ColumnCountsAndMaskBits) {
    const std::pair<const JournalLayout*, std::pair<int, int>> pages[] = {
        {&RefuelLayout(), {12, 0}},      {&RepairLayout(), {8, 0x01}},
        {&MaintainLayout(), {8, 0x02}},  {&AccidentLayout(), {7, 0x04}},
        {&DailyCostLayout(), {7, 0x08}}, {&AccessoryLayout(), {10, 0x10}},
        {&CarLogLayout(), {5, 0x20}}};
    for (const auto& [layout, expected] : pages) {
        EXPECT_EQ(layout->ColumnCount(), expected.first) << layout->table.toStdString();
        EXPECT_EQ(layout->odometerMaskBit, expected.second) << layout->table.toStdString();
        EXPECT_EQ(layout->columns.back().kind, JournalColumnKind::RecId);
        for (const JournalColumn& column : layout->columns) {
            const bool freeText = column.field == "Mark" || column.field == "Content" ||
                                  column.field == "Provider" || column.field == "Name";
            EXPECT_EQ(column.maxLength, freeText ? 255 : 0) << column.header.toStdString();
        }
    }
}

// Values fill the caption's places in the order given, and a caption with no places takes an empty
// list and shows only its title.
TEST(JournalCaption, FillsItsPlacesInOrder) {
    EXPECT_EQ(FormatJournalCaption(RefuelLayout().captionFormat, {30, 200}),
              QStringLiteral("加油记录 【合计：▲加油总量 30.00 升 ▲加油金额 200.00 元】"));
    EXPECT_EQ(FormatJournalCaption(AccessoryLayout().captionFormat, {0}),
              QStringLiteral("汽车用品 【合计：▲总金额 0.00 元】"));
    EXPECT_EQ(FormatJournalCaption(CarLogLayout().captionFormat, {}), QStringLiteral("爱车日志"));
}

// Each case gives the typed text, the shown cell text and the editor text that the shown text
// gives back. Counts round to whole numbers ("2.6" to "3"), thousands separators drop out, and
// full-width digits and minus signs read as plain ones. Text cells keep exactly what was typed.
TEST(JournalCells, EditorAndNormalisedTexts) {
    using K = JournalColumnKind;
    const struct {
        K kind;
        QString typed, shown, editor;
    } cases[] = {
        {K::Money, "12.5", "￥ 12.50", "12.50"},
        {K::Money, "abc", "￥ 0.00", "0.00"},
        {K::Money, " 7x", "￥ 7.00", "7.00"},
        {K::Odometer, "12345.6", "12346 KM", "12346"},
        {K::Gauge, "3.5", "3.50 格", "3.50"},
        {K::Count, "3.0", "3", "3"},
        {K::Count, "2.6", "3", "3"},
        {K::Count, "1,200", "1200", "1200"},
        {K::Money, "1,234.5", "￥ 1234.50", "1234.50"},
        {K::Odometer, "１２３", "123 KM", "123"},
        {K::Gauge, "－５", "-5.00 格", "-5.00"},
        {K::Text, "  a b ", "  a b ", "  a b "},
        {K::Text, "1e308", "1e308", "1e308"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalisedCellText(c.kind, c.typed), c.shown) << c.typed.toStdString();
        EXPECT_EQ(EditorCellText(c.kind, c.shown), c.editor) << c.typed.toStdString();
    }
    // Numbers too large for the cells are refused, whatever their kind.
    for (const K kind : {K::Money, K::Odometer, K::Gauge, K::Count})
        EXPECT_EQ(NormalisedCellText(kind, QStringLiteral("1e308")), std::nullopt);
    // An empty cell gives an empty editor text rather than "0.00".
    EXPECT_EQ(EditorCellText(K::Money, QString()), QString());
    // The unit price times the count: 12.50 × 3 = 37.50.
    EXPECT_EQ(AccessoryTotalText(QStringLiteral("￥ 12.50"), QStringLiteral("3.0")),
              QStringLiteral("￥ 37.50"));
}

// Fields in the order odometer, money, price, gauge before, gauge after.
RefuelRowValues Row(double odometer, double amount, double price, double before, double after) {
    return {odometer, amount, price, before, after};
}

// Turns each figure into its display text with the given text function.
std::vector<QString> Texts(const std::vector<RefuelFigure>& figures,
                           QString (*text)(const RefuelFigure&)) {
    std::vector<QString> texts;
    for (const RefuelFigure& figure : figures)
        texts.push_back(text(figure));
    return texts;
}

TEST(RefuelEstimates, WorkedExampleAndNoEstimateCases) {
    const RefuelTank tank{50, 10};
    const std::vector<RefuelRowValues> rows = {
        Row(10000, 300, 6, 0, 9.5), // first row: never an estimate
        Row(10450, 100, 0, 2, 9),   // the worked example; price 0: no quantity
        Row(10450, 50, 5, 3, 8),    // no advance of the odometer
        Row(10600, 0, 5, 8.5, 8),   // gauge before above the previous after
        Row(10700, 20, 4, 8, 8),    // equal gauges: 0.00
    };
    // Computes rows 0 to 5 with quantities included, using the same tank as the page test. Costs
    // are the money of all earlier rows over each row's reading: 300/10450, 400/10450, 450/10600
    // and 450/10700 round to 0.03, 0.04, 0.04 and 0.04.
    const RefuelEstimates e = ComputeRefuelEstimates(rows, tank, 0, 5, true);
    const RefuelTotals totals = SumRefuelTotals(rows);
    EXPECT_EQ(Texts(e.quantity, RefuelQuantityText),
              (std::vector<QString>{"50.00 升", "--", "10.00 升", "0.00 升", "5.00 升"}));
    EXPECT_EQ(Texts(e.fuelUse, RefuelFuelUseText),
              (std::vector<QString>{"--", "8.33  L", "--", "--", "0.00  L"}));
    EXPECT_EQ(Texts(e.cost, RefuelCostText),
              (std::vector<QString>{"--", "￥ 0.03", "￥ 0.04", "￥ 0.04", "￥ 0.04"}));
    // 50 + 10 + 0 + 5 litres, since the price-0 row adds none, and 300 + 100 + 50 + 0 + 20 in
    // money.
    EXPECT_DOUBLE_EQ(totals.litres, 65);
    EXPECT_DOUBLE_EQ(totals.money, 470);
}

// Estimates for a range that starts mid-journal must match the same rows of a full run. With
// quantities switched off, none are computed.
TEST(RefuelEstimates, FromAnEditedRowOnUsesTheMoneyOfTheRowsBefore) {
    std::vector<RefuelRowValues> rows;
    for (int i = 0; i < 8; ++i)
        rows.push_back(Row(1000 * (i + 1), 100, 5, 1, 9));
    const RefuelEstimates all = ComputeRefuelEstimates(rows, {50, 10}, 0, 8, false);
    const RefuelEstimates tail = ComputeRefuelEstimates(rows, {50, 10}, 4, 8, false);
    ASSERT_EQ(tail.cost.size(), 4u);
    EXPECT_TRUE(tail.quantity.empty());
    // Row 5 of the grid: 400 spent before, at 5000 km.
    EXPECT_EQ(RefuelCostText(tail.cost[0]), QStringLiteral("￥ 0.08"));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(RefuelCostText(tail.cost[k]), RefuelCostText(all.cost[4 + k]));
        EXPECT_EQ(RefuelFuelUseText(tail.fuelUse[k]), RefuelFuelUseText(all.fuelUse[4 + k]));
    }
    // A single-row range still adds up the money of every row before it.
    const RefuelEstimates one = ComputeRefuelEstimates(rows, {50, 10}, 6, 7, false);
    ASSERT_EQ(one.cost.size(), 1u);
    EXPECT_EQ(RefuelCostText(one.cost[0]), RefuelCostText(all.cost[6]));
}

// No rows and a default tank give empty figures and zero totals.
TEST(RefuelEstimates, EmptyJournalHasZeroTotals) {
    const RefuelEstimates e = ComputeRefuelEstimates({}, {}, 0, 0, true);
    EXPECT_TRUE(e.fuelUse.empty());
    EXPECT_EQ(SumRefuelTotals({}).litres, 0);
    EXPECT_EQ(SumRefuelTotals({}).money, 0);
}

} // namespace
