#include "car_summary.h"

#include "text/text_helpers.h"

#include <QRegularExpression>
#include <QStringList>
#include <limits>

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// A purchase date that is no date counts as none. The store reads such a
// text as "now"; checking the text keeps that true under any clock.
bool IsDateText(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return false;
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok || parts[i].isEmpty() || !parts[i].front().isDigit())
            return false;
    }
    return values[1] >= 1 && values[1] <= 12 && values[2] >= 1 && values[2] <= 31;
}

QString Dashes() {
    return QStringLiteral("--");
}

template <typename Format> QString OrDashes(const std::optional<double>& value, Format format) {
    return value ? format(*value) : Dashes();
}

} // namespace

CarSummary ComputeCarSummary(const CARPROPERTY& profile, const PURCHASEINFO& purchase,
                             const JOURNALTOTALS& totals, std::int64_t now) {
    CarSummary s;
    s.CarType = profile.CarType;
    s.MotorID = profile.MotorID;
    s.CarNo = profile.CarNo;
    s.BuyDate = purchase.BuyDateText;
    s.CurrentMiles = profile.CurMiles;
    s.Totals = totals;
    if (purchase.BuyDate != 0 && IsDateText(purchase.BuyDateText))
        s.Days = (now - purchase.BuyDate) / kSecondsPerDay;

    const double purchaseSum =
        purchase.CarPrice + purchase.CarTax + purchase.CarLicense + purchase.InsuAmount;
    s.PurchaseTotal = FormatNumber(purchaseSum, 2).toDouble();
    s.TotalCost = s.PurchaseTotal + totals.RefuelAmount + totals.RepairAmount +
                  totals.MaintainAmount + totals.AccidentAmount + totals.AccessoryAmount +
                  totals.DailyCostAmount;

    if (s.CurrentMiles > 0.1) {
        s.FuelUse = totals.RefuelVolume * 100 / s.CurrentMiles;
        s.CostPerKm = s.TotalCost / s.CurrentMiles;
    }
    if (s.Days > 0) {
        s.MilesPerDay = s.CurrentMiles / static_cast<double>(s.Days);
        s.CostPerDay = s.TotalCost / static_cast<double>(s.Days);
    }
    return s;
}

const std::array<SummaryRow, kSummaryRows>& SummaryReportRows() {
    using K = SummaryRowKind;
    static const std::array<SummaryRow, kSummaryRows> rows = {{
        {QStringLiteral("统计类别"), K::Header},      {QStringLiteral("车辆信息摘要"), K::Section},
        {QStringLiteral("车辆型号"), K::Item},        {QStringLiteral("发动机编号"), K::Item},
        {QStringLiteral("车牌号"), K::Item},          {QStringLiteral("购买日期"), K::Item},
        {QStringLiteral("车辆运行信息"), K::Section}, {QStringLiteral("已使用天数"), K::Item},
        {QStringLiteral("已行驶里程"), K::Item},      {QStringLiteral("已加油总量"), K::Item},
        {QStringLiteral("全部费用统计"), K::Section}, {QStringLiteral("购入总价"), K::Item},
        {QStringLiteral("加油费用"), K::Item},        {QStringLiteral("保养费用"), K::Item},
        {QStringLiteral("维修费用"), K::Item},        {QStringLiteral("事故费用"), K::Item},
        {QStringLiteral("汽车用品"), K::Item},        {QStringLiteral("日常杂费"), K::Item},
        {QStringLiteral("费用合计"), K::Total},       {QStringLiteral("平均费用统计"), K::Section},
        {QStringLiteral("每天平均费用"), K::Item},    {QStringLiteral("每天平均里程"), K::Item},
        {QStringLiteral("每公里平均费用"), K::Item},  {QStringLiteral("百公里平均油耗"), K::Item},
    }};
    return rows;
}

std::array<QString, kSummaryRows> SummaryReportValues(const CarSummary& s) {
    auto behind = [](int decimals, const QString& unit) {
        return [decimals, unit](double v) {
            return FormatWithUnit(v, decimals, unit, UnitPlace::Last);
        };
    };
    std::array<QString, kSummaryRows> v;
    v[0] = QStringLiteral("统计信息");
    v[2] = s.CarType;
    v[3] = s.MotorID;
    v[4] = s.CarNo;
    v[5] = s.BuyDate;
    v[7] = behind(0, QStringLiteral("天"))(static_cast<double>(s.Days));
    v[8] = behind(0, QStringLiteral("公里"))(s.CurrentMiles);
    v[9] = behind(2, QStringLiteral("升"))(s.Totals.RefuelVolume);
    v[11] = FormatMoney(s.PurchaseTotal);
    v[12] = FormatMoney(s.Totals.RefuelAmount);
    v[13] = FormatMoney(s.Totals.MaintainAmount);
    v[14] = FormatMoney(s.Totals.RepairAmount);
    v[15] = FormatMoney(s.Totals.AccidentAmount);
    v[16] = FormatMoney(s.Totals.AccessoryAmount);
    v[17] = FormatMoney(s.Totals.DailyCostAmount);
    v[18] = FormatMoney(s.TotalCost);
    v[20] = OrDashes(s.CostPerDay, FormatMoney);
    v[21] = OrDashes(s.MilesPerDay, behind(2, QStringLiteral("公里/天")));
    v[22] = OrDashes(s.CostPerKm, FormatMoney);
    v[23] = OrDashes(s.FuelUse, behind(2, QStringLiteral("升/百公里")));
    return v;
}

std::optional<double> ReadTypedReading(const QString& text) {
    // Full-width digits, point, plus and comma ("１２，３４５．６") as their
    // ASCII forms, so the whole text can be checked to be one number.
    QString typed = text.trimmed();
    for (QChar& c : typed) {
        const char16_t u = c.unicode();
        if (u >= u'\uFF0B' && u <= u'\uFF19')
            c = QChar(static_cast<char16_t>(u - 0xFEE0));
    }
    static const QRegularExpression number(
        QStringLiteral("^\\+?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d*)?$|^\\+?\\.\\d+$"));
    if (!number.match(typed).hasMatch())
        return std::nullopt;
    const TypedNumber reading = ParseTypedNumber(typed);
    if (reading.state != TypedNumberState::Number)
        return std::nullopt;
    return reading.value;
}

int OdometerStyleForReading(double reading) {
    if (reading < 10000)
        return 4;
    if (reading < 50000)
        return 6;
    return 5;
}
