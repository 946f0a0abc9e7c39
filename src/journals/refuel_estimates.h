#pragma once
// The refuel page's derived figures: litres bought per refuelling, fuel use
// per 100 km and fuel cost per km since the previous refuelling, and the
// litre and money totals. One pass over the rows with running sums, so a
// change near the top of a long journal costs time in proportion to its
// length.

#include <QString>
#include <vector>

class CLoadedJournal;
struct CARPROPERTY;

// The numbers of one refuelling as its cells show them (a "--" reads 0).
struct RefuelRowValues {
    double odometer = 0;
    double amount = 0;
    double price = 0;
    double gaugeBefore = 0; // FuelMeter1
    double gaugeAfter = 0;  // FuelMeter2
    // The fill-up before this one went unrecorded, so the fuel burnt since
    // the previous row is unknown.
    bool afterMissed = false;
};

struct RefuelTank {
    double volume = 1.0; // litres in a full tank
    double scale = 1.0;  // gauge units of a full tank, at least 1
};

struct RefuelTotals {
    double litres = 0; // sum of the quantities shown (two decimals each)
    double money = 0;  // sum of the amounts
};

// One derived figure: a number, or none ("--").
struct RefuelFigure {
    bool known = false;
    double value = 0;
};

// The marker an import keeps in a fill-up's first spare text when the
// fill-up before it went unrecorded.
inline const QString kMissedFillUpMarker = QStringLiteral("漏记前次");
// The marker of an imported fill-up or charge that did not fill up.
inline const QString kPartialFillMarker = QStringLiteral("未加满");
inline bool FillUpFollowsMissed(const QString& marker) {
    return marker == kMissedFillUpMarker;
}

// Figures of rows first .. last - 1 (index 0 = row first). Kept as numbers:
// a page makes the texts of the rows it shows.
struct RefuelEstimates {
    std::vector<RefuelFigure> quantity; // only when asked for
    std::vector<RefuelFigure> fuelUse;
    std::vector<RefuelFigure> cost;
};

// Litres bought as the page shows them (RefuelLitres); none unless
// HasRefuelLitres.
RefuelFigure RefuelQuantity(double amount, double price);
// The texts of the figures: "30.00 升", "8.33  L", "￥ 0.03", each "--" when none.
QString RefuelQuantityText(const RefuelFigure& litres);
QString RefuelFuelUseText(const RefuelFigure& fuelUse);
QString RefuelCostText(const RefuelFigure& cost);

// Litres and money over all rows (amounts and prices are read).
RefuelTotals SumRefuelTotals(const std::vector<RefuelRowValues>& rows);

// The fuel-use and cost figures (and the quantities when asked) of rows
// first .. last - 1. Reads the amounts of the rows before last, and the
// odometer and gauges of rows first - 1 .. last - 1. The first row of a
// journal always reads "--".
RefuelEstimates ComputeRefuelEstimates(const std::vector<RefuelRowValues>& rows,
                                       const RefuelTank& tank, int first, int last,
                                       bool quantities);

// The numbers of every fill-up of a loaded refuel journal as the page's
// cells show them (each rounded to its cell's decimals), in its order.
std::vector<RefuelRowValues> RefuelRowsOf(const CLoadedJournal& records);
// The tank of a car's profile: its volume, its gauge scale but at least 1.
RefuelTank RefuelTankOf(const CARPROPERTY& profile);
