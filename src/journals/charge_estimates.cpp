/*
 * Derives, for each charge row, the electricity use, the distance that use covers and the charging
 * cost per km. It also works out the charger's loss share and the kWh and money totals, and fills
 * in a missing one of kWh, money or price. ComputeChargeEstimates walks the rows once. It keeps
 * running kWh sums and the last row charged to each level, so a full-to-full span needs one
 * lookup. ChargeRowsOf turns a loaded journal into the rows that the other functions take.
 */
#include "charge_estimates.h"

#include "database/journal_records.h"
#include "database/loaded_journal.h"
#include "text/text_helpers.h"

#include <cmath>
#include <unordered_map>

namespace {

// Distances at or below this give no figure, so a repeated or zero odometer reading never becomes
// a divisor.
constexpr double kLeastDistance = 0.00001;

// The level a span of full-to-full charges returns to: the level after the
// charge, or one key for every charge to the usual level without levels.
constexpr int kUsualLevel = -1;

// Levels were written down, possible or not.
bool LevelsWritten(const ChargeRowValues& row) {
    // Both zero counts as left blank; any other pair counts as written, even an impossible one
    // such as 90 before and 40 after.
    return row.socBefore != 0 || row.socAfter != 0;
}

// A charge whose levels contradict each other (lower after than before,
// beyond 0..100) tells nothing of the energy used, and no span runs from it.
bool LevelsContradict(const ChargeRowValues& row) {
    return LevelsWritten(row) && !HasBatteryLevels(row);
}

// A row with possible levels is keyed by its rounded level after, so 79.6 gives key 80. A row
// without levels falls under kUsualLevel.
int LevelKey(const ChargeRowValues& row) {
    return HasBatteryLevels(row) ? static_cast<int>(std::lround(row.socAfter)) : kUsualLevel;
}

} // namespace

// For example, 20 before and 80 after passes; 80 before and 20 after fails; 0 after always fails.
bool HasBatteryLevels(const ChargeRowValues& row) {
    return row.socAfter > 0 && row.socBefore >= 0 && row.socAfter <= 100 &&
           row.socBefore <= row.socAfter;
}

// Each of the three vectors gets exactly one entry per row, known or not, so index r always
// matches row r.
ChargeEstimates ComputeChargeEstimates(const std::vector<ChargeRowValues>& rows,
                                       double batteryKWh) {
    ChargeEstimates result;
    result.energyUse.reserve(rows.size());
    result.useDistance.reserve(rows.size());
    result.cost.reserve(rows.size());
    // Where each level was last charged to, the kWh charged up to each row,
    // and the last row after an unrecorded charge: a full-to-full span is
    // found in one step however long the journal.
    std::unordered_map<int, int> lastAtLevel;
    // charged[i] is the kWh of rows 0..i-1. With kWh 10, 20 and 30 it reads 0, 10, 30, 60, so the
    // rows after row 0 up to row 2 charged 60 - 10 = 50.
    std::vector<double> charged(rows.size() + 1, 0);
    // The last row whose previous charge went unrecorded, or -1 when there is none.
    int lastMissed = -1;
    // The money of every row before the current one; it is added only after the row's cost is
    // taken.
    double moneyBefore = 0;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ChargeRowValues& row = rows[r];
        charged[r + 1] = charged[r] + row.kwh;
        if (row.afterMissed)
            lastMissed = r;
        RefuelFigure use;
        double covered = 0;
        // The first row and a row after an unrecorded charge have no previous charge to measure
        // from.
        if (r > 0 && !row.afterMissed && !LevelsContradict(row)) {
            const ChargeRowValues& previous = rows[r - 1];
            const double distance = row.odometer - previous.odometer;
            // Example: previous after 80, this one before 30, a 60 kWh battery and 200 km. Then
            // (80 - 30) / 100 * 60 = 30 kWh, giving 15 kWh per 100 km.
            if (batteryKWh > 0 && HasBatteryLevels(previous) && HasBatteryLevels(row)) {
                // A level that rose between the two charges gives no figure, and the full-to-full
                // method is not tried in its place.
                if (previous.socAfter >= row.socBefore && distance > kLeastDistance) {
                    use = {true,
                           (previous.socAfter - row.socBefore) / 100 * batteryKWh * 100 / distance};
                    covered = distance;
                }
            } else if (!row.partial) {
                const auto from = lastAtLevel.find(LevelKey(row));
                // The span must start no earlier than the last unrecorded charge, so every kWh
                // inside it was written down.
                if (from != lastAtLevel.end() && from->second >= lastMissed) {
                    const int q = from->second;
                    const double span = row.odometer - rows[q].odometer;
                    if (span > kLeastDistance) {
                        // Example: row q at 1000 km, row r at 1300 km, and 45 kWh charged after q
                        // up to r. That gives 45 * 100 / 300 = 15.
                        use = {true, (charged[r + 1] - charged[q + 1]) * 100 / span};
                        covered = span;
                    }
                }
            }
        }
        result.energyUse.push_back(use);
        result.useDistance.push_back(covered);
        // Cost is all earlier money over the odometer reading itself. For example, 100 + 50 before
        // a charge at 3000 km gives 0.05 per km.
        if (r == 0 || !(row.odometer > kLeastDistance) || moneyBefore < 0)
            result.cost.emplace_back();
        else
            result.cost.push_back({true, moneyBefore / row.odometer});
        moneyBefore += row.amount;
        // This is stored after the row's own lookup, so a span always starts at an earlier row;
        // partial and contradictory rows start none.
        if (!row.partial && !LevelsContradict(row))
            lastAtLevel[LevelKey(row)] = r;
    }
    return result;
}

// Example: 50 kWh charged while the levels went 20 to 80 on a 60 kWh battery, storing 36 kWh. The
// share is 1 - 36 / 50 = 0.28.
RefuelFigure ChargingLossShare(const std::vector<ChargeRowValues>& rows, double batteryKWh) {
    if (!(batteryKWh > 0))
        return {};
    double charged = 0, stored = 0;
    for (const ChargeRowValues& row : rows) {
        if (!HasBatteryLevels(row) || !(row.kwh > 0))
            continue;
        charged += row.kwh;
        stored += (row.socAfter - row.socBefore) / 100 * batteryKWh;
    }
    if (!(charged > 0))
        return {};
    const double share = 1 - stored / charged;
    // A negative share means more was stored than charged; 1 or more means nothing reached the
    // battery.
    if (share < 0 || share >= 1)
        return {};
    return {true, share};
}

// Every row counts here, contradictory or partial ones included.
ChargeTotals SumChargeTotals(const std::vector<ChargeRowValues>& rows) {
    ChargeTotals totals;
    for (const ChargeRowValues& row : rows) {
        totals.kwh += row.kwh;
        totals.money += row.amount;
    }
    return totals;
}

// Example: kWh 20 is known and the amount is edited to 30, so the price becomes 1.50. If the kWh
// were unknown and a price given, the kWh would come from amount over price instead.
ChargeTriple CompleteChargeTriple(ChargeTriple values, ChargeField edited, bool kwhGiven,
                                  bool amountGiven, bool priceGiven) {
    // Each helper leaves its field as passed when the divisor is zero or negative.
    const auto kwhFromMoney = [&] {
        if (values.price > 0)
            values.kwh = RoundTo(values.amount / values.price, 2);
    };
    const auto priceFromMoney = [&] {
        if (values.kwh > 0)
            values.price = RoundTo(values.amount / values.kwh, 2);
    };
    switch (edited) {
    case ChargeField::KWh:
        if (priceGiven)
            values.amount = RoundTo(values.kwh * values.price, 2);
        else if (amountGiven)
            priceFromMoney();
        break;
    case ChargeField::Amount:
        if (kwhGiven && values.kwh > 0)
            priceFromMoney();
        else if (priceGiven)
            kwhFromMoney();
        break;
    case ChargeField::Price:
        if (kwhGiven)
            values.amount = RoundTo(values.kwh * values.price, 2);
        else if (amountGiven)
            kwhFromMoney();
        break;
    }
    return values;
}

QString ChargeEnergyUseText(const RefuelFigure& use) {
    return use.known ? FormatEnergy(use.value) : QStringLiteral("--");
}

// Each number is rounded as its cell shows it, and the Reserved1 text marks a partial charge or
// one after an unrecorded charge.
std::vector<ChargeRowValues> ChargeRowsOf(const CLoadedJournal& records) {
    std::vector<ChargeRowValues> rows;
    rows.reserve(static_cast<size_t>(records.size()));
    for (int i = 0; i < records.size(); ++i) {
        const QStringView how = records.TextView(i, &JOURNALREC::Reserved1);
        rows.push_back({RoundTo(records.Number(i, &JOURNALREC::Miles), 0),
                        RoundTo(records.Number(i, &JOURNALREC::Amount), 2),
                        RoundTo(records.Number(i, &JOURNALREC::Price), 2),
                        RoundTo(records.Number(i, &JOURNALREC::KWh), 2),
                        RoundTo(records.Number(i, &JOURNALREC::SocBefore), 0),
                        RoundTo(records.Number(i, &JOURNALREC::SocAfter), 0),
                        how == kPartialFillMarker, how == kMissedFillUpMarker});
    }
    return rows;
}
