/*
 * Turns a car's stored records into the numbers and rows of its summary report.
 * ReadEnergyOdometers gathers the odometer readings of the charge and refuel journals, but only
 * for a car that both charges and burns fuel. ComputeCarSummary combines the profile, the purchase
 * record, the journal totals, the time "now" and those readings into a CarSummary. SummaryReport
 * then formats that CarSummary into labelled rows, and the energy type decides which rows appear.
 * ReadTypedReading and OdometerStyleForReading are small helpers for a reading that the user types
 * in.
 */
#include "car_summary.h"

#include "database/car_database.h"
#include "database/loaded_journal.h"
#include "text/text_helpers.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

// Days comes from integer division by this value, so a part day is dropped.
constexpr std::int64_t kSecondsPerDay = 86400;

// A purchase date that is no date counts as none. The store reads such a
// text as "now"; checking the text keeps that true under any clock.
bool IsDateText(const QString& text) {
    // Only the shape is checked: the second field must be 1–12 and the third 1–31. "2020/5/17"
    // passes, and "5/17/2020" fails because 17 is not a month.
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return false;
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        // The digit test rejects a sign or a space in front of a part, which toInt would otherwise
        // accept.
        if (!ok || parts[i].isEmpty() || !parts[i].front().isDigit())
            return false;
    }
    return values[1] >= 1 && values[1] <= 12 && values[2] >= 1 && values[2] <= 31;
}

QString Dashes() {
    return QStringLiteral("--");
}

// format is called only when there is a value, so it never sees an empty optional.
template <typename Format> QString OrDashes(const std::optional<double>& value, Format format) {
    return value ? format(*value) : Dashes();
}

} // namespace

std::optional<double> ElectricDistanceShare(const EnergyOdometers& odometers) {
    // Readings of 0 or less are dropped, and the rest are sorted so that upper_bound below can
    // search the refuels.
    const auto written = [](const std::vector<double>& readings) {
        std::vector<double> kept;
        for (const double reading : readings)
            if (reading > 0)
                kept.push_back(reading);
        std::sort(kept.begin(), kept.end());
        return kept;
    };
    const std::vector<double> charges = written(odometers.Charges);
    const std::vector<double> refuels = written(odometers.Refuels);
    if (charges.size() < 2)
        return std::nullopt;
    // The span covers both journals, so fuel-only driving before the first charge or after the
    // last one makes the share smaller.
    const double lowest =
        refuels.empty() ? charges.front() : std::min(charges.front(), refuels.front());
    const double highest =
        refuels.empty() ? charges.back() : std::max(charges.back(), refuels.back());
    const double distance = highest - lowest;
    if (distance <= 0)
        return std::nullopt;
    double electric = 0;
    // Example: charges 100, 200 and 300 with one refuel at 250. The span is 300 − 100 = 200. From
    // 100 to 200 there is no fill-up, so 100 is added. From 200 to 300 the fill-up at 250 falls
    // inside, so nothing is added. The share is 100 / 200 = 0.5.
    for (size_t i = 1; i < charges.size(); ++i) {
        // The first fill-up after the earlier charge.
        const auto fillUp = std::upper_bound(refuels.begin(), refuels.end(), charges[i - 1]);
        // Because upper_bound skips an equal value, a fill-up at exactly the earlier charge's
        // reading does not count against the stretch. A fill-up at exactly the later charge's
        // reading does count, so that stretch is left out.
        if (fillUp == refuels.end() || *fillUp > charges[i])
            electric += charges[i] - charges[i - 1];
    }
    return electric / distance;
}

EnergyOdometers ReadEnergyOdometers(CCarDatabase& database, const QString& carId,
                                    EnergyType energy) {
    // This returns early so that a car which does not mix energy types never reads its journals.
    if (!MixesEnergy(energy))
        return {};
    const auto readings = [&](const QString& table) {
        std::vector<double> miles;
        if (const std::optional<CLoadedJournal> records = database.LoadJournal(table, carId)) {
            miles.reserve(static_cast<size_t>(records->size()));
            for (int i = 0; i < records->size(); ++i)
                miles.push_back(records->Number(i, &JOURNALREC::Miles));
        }
        return miles;
    };
    return {readings(JournalTable::Charge), readings(JournalTable::Refuel)};
}

CarSummary ComputeCarSummary(const CARPROPERTY& profile, const PURCHASEINFO& purchase,
                             const JOURNALTOTALS& totals, std::int64_t now,
                             const EnergyOdometers& odometers) {
    CarSummary s;
    s.CarType = profile.CarType;
    s.MotorID = profile.MotorID;
    s.CarNo = profile.CarNo;
    s.BuyDate = purchase.BuyDateText;
    s.CurrentMiles = profile.CurMiles;
    s.Totals = totals;
    s.Energy = EnergyTypeOf(profile.EnergyType);
    // Days stays 0 when there is no purchase time or the date text is not a date, which also keeps
    // the per-day figures empty.
    if (purchase.BuyDate != 0 && IsDateText(purchase.BuyDateText))
        s.Days = (now - purchase.BuyDate) / kSecondsPerDay;

    const double purchaseSum =
        purchase.CarPrice + purchase.CarTax + purchase.CarLicense + purchase.InsuAmount;
    // The sum is rounded to two decimals through its formatted text, so the total cost builds on
    // the cent value that is shown.
    s.PurchaseTotal = FormatNumber(purchaseSum, 2).toDouble();
    // A fuel car has no charging money, so its total is what it always was.
    s.TotalCost = s.PurchaseTotal + totals.RefuelAmount + totals.RepairAmount +
                  totals.MaintainAmount + totals.AccidentAmount + totals.AccessoryAmount +
                  totals.DailyCostAmount + totals.ChargeAmount;

    // The 0.1 guard keeps a near-zero reading from producing huge per-kilometre figures. When it
    // fails, those figures stay empty and show as dashes.
    if (s.CurrentMiles > 0.1) {
        s.FuelUse = totals.RefuelVolume * 100 / s.CurrentMiles;
        s.CostPerKm = s.TotalCost / s.CurrentMiles;
        s.EnergyUse = totals.ChargeEnergy * 100 / s.CurrentMiles;
        s.EnergyCostPer100 = (totals.RefuelAmount + totals.ChargeAmount) * 100 / s.CurrentMiles;
    }
    // A purchase made today or in the future gives Days of 0 or less, so the per-day figures stay
    // empty.
    if (s.Days > 0) {
        s.MilesPerDay = s.CurrentMiles / static_cast<double>(s.Days);
        s.CostPerDay = s.TotalCost / static_cast<double>(s.Days);
    }
    if (MixesEnergy(s.Energy))
        s.ElectricShare = ElectricDistanceShare(odometers);
    return s;
}

std::vector<SummaryRow> SummaryReport(const CarSummary& s) {
    using K = SummaryRowKind;
    // Returns a formatter that puts the unit after the value, in the form OrDashes expects as its
    // format argument.
    const auto behind = [](int decimals, const QString& unit) {
        return [decimals, unit](double v) {
            return FormatWithUnit(v, decimals, unit, UnitPlace::Last);
        };
    };
    const bool charges = ChargesBattery(s.Energy);
    const bool burns = BurnsFuel(s.Energy);
    const bool mixes = MixesEnergy(s.Energy);
    std::vector<SummaryRow> rows;
    const auto item = [&rows](const char* label, const QString& value) {
        rows.push_back({QString::fromUtf8(label), K::Item, value});
    };
    const auto section = [&rows](const char* label) {
        rows.push_back({QString::fromUtf8(label), K::Section, QString()});
    };
    rows.push_back({QStringLiteral("统计类别"), K::Header, QStringLiteral("统计信息")});
    section("车辆信息摘要");
    item("车辆型号", s.CarType);
    item("发动机编号", s.MotorID);
    item("车牌号", s.CarNo);
    item("购买日期", s.BuyDate);
    section("车辆运行信息");
    // The day count is shown whatever its sign, even before the purchase date.
    item("已使用天数", behind(0, QStringLiteral("天"))(static_cast<double>(s.Days)));
    item("已行驶里程", behind(0, QStringLiteral("公里"))(s.CurrentMiles));
    if (burns)
        item("已加油总量", behind(2, QStringLiteral("升"))(s.Totals.RefuelVolume));
    if (charges)
        item("已充电总量", behind(2, QStringLiteral("kWh"))(s.Totals.ChargeEnergy));
    section("全部费用统计");
    item("购入总价", FormatMoney(s.PurchaseTotal));
    // An electric car shows fuel money only where some was recorded.
    if (burns || s.Totals.RefuelAmount != 0)
        item("加油费用", FormatMoney(s.Totals.RefuelAmount));
    // Charges kept from before the car became a fuel car still count in
    // 费用合计, so they keep their row.
    if (charges || s.Totals.ChargeAmount != 0)
        item("充电费用", FormatMoney(s.Totals.ChargeAmount));
    item("保养费用", FormatMoney(s.Totals.MaintainAmount));
    item("维修费用", FormatMoney(s.Totals.RepairAmount));
    item("事故费用", FormatMoney(s.Totals.AccidentAmount));
    item("汽车用品", FormatMoney(s.Totals.AccessoryAmount));
    item("日常杂费", FormatMoney(s.Totals.DailyCostAmount));
    rows.push_back({QStringLiteral("费用合计"), K::Total, FormatMoney(s.TotalCost)});
    section("平均费用统计");
    item("每天平均费用", OrDashes(s.CostPerDay, FormatMoney));
    item("每天平均里程", OrDashes(s.MilesPerDay, behind(2, QStringLiteral("公里/天"))));
    item("每公里平均费用", OrDashes(s.CostPerKm, FormatMoney));
    if (burns)
        item("百公里平均油耗", OrDashes(s.FuelUse, behind(2, QStringLiteral("升/百公里"))));
    if (charges)
        item("百公里电耗", OrDashes(s.EnergyUse, behind(2, QStringLiteral("kWh/百公里"))));
    if (mixes) {
        item("百公里能源费用", OrDashes(s.EnergyCostPer100, FormatMoney));
        // The share is shown as a percentage with one decimal, so 0.5 becomes 50.0 %.
        item("电驱里程占比", OrDashes(s.ElectricShare, [](double share) {
                 return FormatWithUnit(share * 100, 1, QStringLiteral("%"), UnitPlace::Last);
             }));
    }
    return rows;
}

std::optional<double> ReadTypedReading(const QString& text) {
    // Full-width digits, point, plus and comma ("１２，３４５．６") as their
    // ASCII forms, so the whole text can be checked to be one number.
    QString typed = text.trimmed();
    // Subtracting 0xFEE0 moves each character in this range to its ASCII form, so U+FF11 becomes
    // '1'. Full-width minus and slash are converted too, but the pattern below then rejects them.
    for (QChar& c : typed) {
        const char16_t u = c.unicode();
        if (u >= u'\uFF0B' && u <= u'\uFF19')
            c = QChar(static_cast<char16_t>(u - 0xFEE0));
    }
    // The pattern allows an optional plus and either comma groups of exactly three digits or plain
    // digits, with an optional fraction, or a bare fraction. So "1,234.5", "12." and "+.5" pass,
    // while "1,23" and "-5" fail.
    static const QRegularExpression number(
        QStringLiteral("^\\+?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d*)?$|^\\+?\\.\\d+$"));
    if (!number.match(typed).hasMatch())
        return std::nullopt;
    // Even text that fits the pattern gives nothing unless the shared parser reports a number.
    const TypedNumber reading = ParseTypedNumber(typed);
    if (reading.state != TypedNumberState::Number)
        return std::nullopt;
    return reading.value;
}

// The boundaries belong to the higher band: 9999.9 gives 4, 10000 gives 6 and 50000 gives 5.
int OdometerStyleForReading(double reading) {
    if (reading < 10000)
        return 4;
    if (reading < 50000)
        return 6;
    return 5;
}
