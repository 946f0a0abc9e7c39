#include "refuel_estimates.h"

#include "database/text_helpers.h"

#include <algorithm>

namespace {

const QString kNoEstimate = QStringLiteral("--");

bool HasQuantity(double amount, double price) {
    return price > 0 && amount >= 0;
}

} // namespace

QString RefuelQuantityText(double amount, double price) {
    return HasQuantity(amount, price) ? FormatLitres(amount / price) : kNoEstimate;
}

RefuelEstimates ComputeRefuelEstimates(const std::vector<RefuelRowValues>& rows,
                                       const RefuelTank& tank, int first, bool quantities) {
    RefuelEstimates result;
    const int count = static_cast<int>(rows.size());
    first = std::clamp(first, 0, count);
    const int computed = count - first;
    result.fuelUse.reserve(computed);
    result.cost.reserve(computed);
    if (quantities)
        result.quantity.reserve(computed);

    double moneyBefore = 0; // all fuel money spent before row r
    for (int r = 0; r < count; ++r) {
        const RefuelRowValues& row = rows[r];
        // The total adds what the quantity cells show: two decimals.
        if (HasQuantity(row.amount, row.price))
            result.litres += RoundTo(row.amount / row.price, 2);
        if (r >= first) {
            if (quantities)
                result.quantity.push_back(RefuelQuantityText(row.amount, row.price));
            if (r == 0) {
                result.fuelUse.push_back(kNoEstimate);
                result.cost.push_back(kNoEstimate);
            } else {
                const RefuelRowValues& previous = rows[r - 1];
                const double a = previous.gaugeAfter, b = row.gaugeBefore;
                const double c = previous.odometer, d = row.odometer;
                if (a < b || !(c + 0.00001 < d))
                    result.fuelUse.push_back(kNoEstimate);
                else
                    result.fuelUse.push_back(
                        FormatFuelUse(100 * (a - b) * tank.volume / tank.scale / (d - c)));
                if (!(d > 0.00001) || moneyBefore < 0)
                    result.cost.push_back(kNoEstimate);
                else
                    result.cost.push_back(FormatMoney(moneyBefore / d));
            }
        }
        moneyBefore += row.amount;
    }
    result.money = moneyBefore;
    return result;
}
