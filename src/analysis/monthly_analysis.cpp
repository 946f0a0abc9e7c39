/*
 * Defines the fixed list of cost analyses and computes their chart bars. The cost split comes
 * straight from the journal totals; the monthly analyses get twelve month sums from the database.
 * BuildMonthlySeries lists the months back from today, SumMonths reads all of them under one
 * transaction according to the analysis kind, and the sums are paired with MonthLabel and
 * MonthColors by index. AnalysesFor chooses which indexes of Analyses() a car is offered.
 */
#include "monthly_analysis.h"

#include "database/car_database.h"

const std::array<AnalysisDefinition, kAnalysisCount>& Analyses() {
    // Only the first call uses this, when the static table is initialised.
    const QString amount = QStringLiteral("Amount");
    // Positions matter: kChargeAnalysis and AnalysesFor refer to entries by index, so the charging
    // entry must stay at index 8. Entries of kind 0 and the accessory entry need no table or
    // column.
    static const std::array<AnalysisDefinition, kAnalysisCount> analyses = {{
        {QStringLiteral("汽车总成本分析"), QStringLiteral("汽车成本分析"), 0, {}, {}},
        {QStringLiteral("费用月度汇总分析"),
         QStringLiteral("月度总费用分析"),
         kMonthAllCosts,
         {},
         {}},
        {QStringLiteral("加油费用月度分析"), QStringLiteral("油费消耗分析"), kMonthOneColumn,
         JournalTable::Refuel, amount},
        {QStringLiteral("维修费用月度分析"), QStringLiteral("维修费用分析"), kMonthOneColumn,
         JournalTable::Repair, amount},
        {QStringLiteral("事故费用月度分析"), QStringLiteral("事故费用分析"), kMonthOneColumn,
         JournalTable::Accident, amount},
        {QStringLiteral("保养费用月度分析"), QStringLiteral("保养费用分析"), kMonthOneColumn,
         JournalTable::Maintain, amount},
        {QStringLiteral("杂费费用月度分析"), QStringLiteral("日常费用分析"), kMonthOneColumn,
         JournalTable::DailyCost, amount},
        {QStringLiteral("爱车用品费用月度分析"),
         QStringLiteral("汽车日用品费用分析"),
         kMonthAccessories,
         {},
         {}},
        {QStringLiteral("充电费用月度分析"), QStringLiteral("充电费用分析"), kMonthOneColumn,
         JournalTable::Charge, amount},
    }};
    return analyses;
}

std::vector<int> AnalysesFor(EnergyType energy) {
    std::vector<int> list;
    // The loop covers indexes 0 to 7. A charging car gets 0, 1, 2, 8, 3, 4, 5, 6, 7, and any other
    // car gets 0 to 7.
    for (int index = 0; index < kChargeAnalysis; ++index) {
        list.push_back(index);
        if (index == 2 && ChargesBattery(energy))
            list.push_back(kChargeAnalysis);
    }
    return list;
}

QColor AnalysisBackground() {
    return QColor(255, 255, 240);
}

const std::array<QColor, 12>& MonthColors() {
    static const std::array<QColor, 12> colors = {
        QColor(255, 0, 255), QColor(255, 255, 0),   QColor(0, 255, 255),   QColor(255, 0, 0),
        QColor(0, 255, 0),   QColor(150, 240, 80),  QColor(128, 128, 128), QColor(255, 100, 255),
        QColor(0, 0, 255),   QColor(192, 192, 192), QColor(255, 200, 128), QColor(128, 128, 255),
    };
    return colors;
}

std::vector<ChartBar> CostSplitSeries(const JOURNALTOTALS& totals, EnergyType energy) {
    std::vector<ChartBar> bars;
    // The fuel and charging bars appear for a car of that energy, or whenever such money was
    // recorded. The five other bars are always present.
    if (BurnsFuel(energy) || totals.RefuelAmount != 0)
        bars.push_back({QStringLiteral("加油费用"), totals.RefuelAmount, QColor(0, 255, 0)});
    // Orange: apart from the six others' hues, and from the green of fuel.
    if (ChargesBattery(energy) || totals.ChargeAmount != 0)
        bars.push_back({QStringLiteral("充电费用"), totals.ChargeAmount, QColor(255, 150, 0)});
    bars.insert(bars.end(),
                {
                    {QStringLiteral("维修费用"), totals.RepairAmount, QColor(255, 0, 0)},
                    {QStringLiteral("事故费用"), totals.AccidentAmount, QColor(100, 100, 200)},
                    {QStringLiteral("保养费用"), totals.MaintainAmount, QColor(255, 255, 255)},
                    {QStringLiteral("日常杂费"), totals.DailyCostAmount, QColor(200, 255, 255)},
                    {QStringLiteral("爱车用品"), totals.AccessoryAmount, QColor(150, 240, 80)},
                });
    return bars;
}

QString MonthLabel(int year, int month) {
    // December carries the year: it marks the turn of the year in the series.
    if (month == 12)
        return QString::asprintf("%04d/%02d", year, month);
    return QString::asprintf("%d月", month);
}

std::vector<double> SumMonths(CCarDatabase& database, const QString& carId, int kind,
                              const QString& table, const QString& column,
                              const std::vector<YearMonth>& months) {
    // All sums under one read lock, so the engine keeps the pages it has
    // read between them, and the months add up to one state of the file.
    // It is closed as done, so the sums remembered while it was open stay.
    CAdoTransaction snapshot = database.BeginTransaction();
    // One slot per month asked. A shorter part adds only to the first slots, and a longer one is
    // cut.
    std::vector<double> sums(months.size(), 0.0);
    const auto add = [&sums](const std::vector<double>& part) {
        for (size_t i = 0; i < sums.size() && i < part.size(); ++i)
            sums[i] += part[i];
    };
    // Accessory money comes from an expression over two columns rather than from an amount column.
    const auto accessories = [&] {
        add(database.SumExpressionInMonths(JournalTable::Accessory, QStringLiteral("Price"),
                                           QStringLiteral("Countt"), QStringLiteral("*"), carId,
                                           months));
    };
    switch (kind) {
    case kMonthOneColumn:
        add(database.SumColumnInMonths(table, column, carId, months));
        break;
    case kMonthAllCosts:
        // All costs means the six journals' amounts plus the accessories, added month by month.
        for (const QString& journal :
             {JournalTable::Refuel, JournalTable::Repair, JournalTable::Accident,
              JournalTable::Maintain, JournalTable::DailyCost, JournalTable::Charge})
            add(database.SumColumnInMonths(journal, QStringLiteral("Amount"), carId, months));
        accessories();
        break;
    case kMonthAccessories:
        accessories();
        break;
    // An unknown kind leaves every month at 0.
    default:
        break;
    }
    snapshot.Commit();
    return sums;
}

double SumMonth(CCarDatabase& database, const QString& carId, int kind, const QString& table,
                const QString& column, int year, int month) {
    // The list holds one month, so front() always exists.
    return SumMonths(database, carId, kind, table, column, {{year, month}}).front();
}

std::vector<ChartBar> BuildMonthlySeries(CCarDatabase& database, int kind, const QString& table,
                                         const QString& column, const QDate& today) {
    int year = today.isValid() ? today.year() : 0;
    int month = today.isValid() ? today.month() : 0;
    std::vector<YearMonth> months;
    // One month per colour, twelve in all, stepping back across year ends. For example, from
    // March: March, February, January, then December of the year before.
    for (size_t i = 0; i < MonthColors().size(); ++i) {
        months.push_back({year, month});
        if (month == 1) {
            --year;
            month = 12;
        } else {
            --month;
        }
    }
    const std::vector<double> sums = SumMonths(
        database, database.GetCurrentCarID().value_or(QString()), kind, table, column, months);
    std::vector<ChartBar> bars;
    for (size_t i = 0; i < months.size(); ++i)
        bars.push_back({MonthLabel(months[i].year, months[i].month), sums[i], MonthColors()[i]});
    return bars;
}
