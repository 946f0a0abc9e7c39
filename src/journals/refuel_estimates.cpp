/*
 * Turns a loaded refuel journal into one RefuelRowValues per fill-up (RefuelRowsOf) and a car
 * profile into a RefuelTank (RefuelTankOf), then derives each row's litres, fuel use and cost as
 * RefuelFigure numbers, with "--" wherever a figure cannot be worked out. ComputeRefuelEstimates
 * fills a range of rows in one forward pass. SumRefuelTotals sums over every row, and the *Text
 * functions format the figures for the cells.
 */
#include "refuel_estimates.h"

#include "database/car_records.h"
#include "database/journal_records.h"
#include "database/loaded_journal.h"
#include "text/text_helpers.h"

#include <algorithm>

namespace {

const QString kNoEstimate = QStringLiteral("--");

} // namespace

RefuelFigure RefuelQuantity(double amount, double price) {
    return HasRefuelLitres(amount, price) ? RefuelFigure{true, RefuelLitres(amount, price)}
                                          : RefuelFigure{};
}

QString RefuelQuantityText(const RefuelFigure& litres) {
    return litres.known ? FormatLitres(litres.value) : kNoEstimate;
}

QString RefuelFuelUseText(const RefuelFigure& fuelUse) {
    return fuelUse.known ? FormatFuelUse(fuelUse.value) : kNoEstimate;
}

QString RefuelCostText(const RefuelFigure& cost) {
    return cost.known ? FormatMoney(cost.value) : kNoEstimate;
}

RefuelTotals SumRefuelTotals(const std::vector<RefuelRowValues>& rows) {
    RefuelTotals totals;
    for (const RefuelRowValues& row : rows) {
        totals.litres += RefuelLitres(row.amount, row.price);
        totals.money += row.amount;
    }
    return totals;
}

RefuelEstimates ComputeRefuelEstimates(const std::vector<RefuelRowValues>& rows,
                                       const RefuelTank& tank, int first, int last,
                                       bool quantities) {
    RefuelEstimates result;
    // The range is clamped to the rows: on 10 rows, first 5 and last 3 give an empty range, so the
    // reserve sizes never go negative.
    last = std::clamp(last, 0, static_cast<int>(rows.size()));
    first = std::clamp(first, 0, last);
    result.fuelUse.reserve(last - first);
    result.cost.reserve(last - first);
    if (quantities)
        result.quantity.reserve(last - first);

    double moneyBefore = 0; // all fuel money spent before row r
    // A row's cost figure divides all money spent since the journal's first row, so the rows
    // before the range are summed too.
    for (int r = 0; r < first; ++r)
        moneyBefore += rows[r].amount;
    for (int r = first; r < last; ++r) {
        const RefuelRowValues& row = rows[r];
        if (quantities)
            result.quantity.push_back(RefuelQuantity(row.amount, row.price));
        if (r == 0) {
            result.fuelUse.emplace_back();
            result.cost.emplace_back();
        } else {
            const RefuelRowValues& previous = rows[r - 1];
            const double a = previous.gaugeAfter, b = row.gaugeBefore;
            const double c = previous.odometer, d = row.odometer;
            // There is no figure after a missed fill-up, when the gauge rose between fill-ups, or
            // when the odometer did not advance. For example, gauges 8 then 2 on a 50 L tank with
            // scale 10, over 1000 to 1600 km, give 100*6*50/10/600 = 5.
            if (row.afterMissed || a < b || !(c + 0.00001 < d))
                result.fuelUse.emplace_back();
            else
                result.fuelUse.push_back(
                    {true, 100 * (a - b) * tank.volume / tank.scale / (d - c)});
            // Money before this row divided by its odometer: 300 spent by 10000 km gives 0.03 per
            // km.
            if (!(d > 0.00001) || moneyBefore < 0)
                result.cost.emplace_back();
            else
                result.cost.push_back({true, moneyBefore / d});
        }
        // The amount is added only after the row's own figures, so it counts toward later rows.
        moneyBefore += row.amount;
    }
    return result;
}

std::vector<RefuelRowValues> RefuelRowsOf(const CLoadedJournal& records) {
    std::vector<RefuelRowValues> rows;
    rows.reserve(static_cast<size_t>(records.size()));
    for (int i = 0; i < records.size(); ++i)
        rows.push_back({RoundTo(records.Number(i, &JOURNALREC::Miles), 0),
                        RoundTo(records.Number(i, &JOURNALREC::Amount), 2),
                        RoundTo(records.Number(i, &JOURNALREC::Price), 2),
                        RoundTo(records.Number(i, &JOURNALREC::FuelMeter1), 2),
                        RoundTo(records.Number(i, &JOURNALREC::FuelMeter2), 2),
                        FillUpFollowsMissed(records.Text(i, &JOURNALREC::Reserved1))});
    return rows;
}

RefuelTank RefuelTankOf(const CARPROPERTY& profile) {
    // With the scale at least 1, the fuel-use formula never divides by zero.
    return {profile.FuelVolume, std::max(profile.MeterRules, 1.0)};
}
