#pragma once
// The charging page's derived figures. Electricity use per 100 km between
// two charges follows the battery as the refuel page follows the fuel
// gauge: the level after the earlier charge less the level before the
// later one, times the battery's capacity, over the distance between them.
// Where a charge lacks its levels, the kWh put in between two charges to
// the same level stand in for what was used (full to full). Either way the
// figure is energy drawn from the battery or put into it, before or with the
// charger's losses; the losses' share is where a charge has both figures.

#include "refuel_estimates.h"

#include <vector>

class CLoadedJournal;

// The numbers of one charge as its cells show them.
struct ChargeRowValues {
    double odometer = 0;
    double amount = 0;
    double price = 0;
    double kwh = 0;
    double socBefore = 0; // percent
    double socAfter = 0;  // percent; 0 when the levels were not written down
    // Not to the usual level ("未加满"), so no full-to-full span ends here.
    bool partial = false;
    // The charge before this one went unrecorded ("漏记前次").
    bool afterMissed = false;
};

// Both levels written down and possible: the level after is above 0, not
// below the level before, and neither leaves 0..100.
bool HasBatteryLevels(const ChargeRowValues& row);

struct ChargeEstimates {
    std::vector<RefuelFigure> energyUse; // kWh per 100 km since the previous charge
    std::vector<double> useDistance;     // km each known energyUse covers, else 0
    std::vector<RefuelFigure> cost;      // charging money before the charge per km
};

// The figures of every row; batteryKWh is the usable capacity (0: unknown).
ChargeEstimates ComputeChargeEstimates(const std::vector<ChargeRowValues>& rows, double batteryKWh);

// The share of the kWh charged that did not reach the battery, over the
// charges with their levels and kWh; none without a capacity or such
// charges, or when the figures contradict each other (a share outside
// 0..1).
RefuelFigure ChargingLossShare(const std::vector<ChargeRowValues>& rows, double batteryKWh);

// The kWh and money over all rows.
struct ChargeTotals {
    double kwh = 0;
    double money = 0;
};
ChargeTotals SumChargeTotals(const std::vector<ChargeRowValues>& rows);

// Any two of kWh, money and price give the third. The edited one stays;
// the kWh, as the charger measured them, are kept where they are known, so
// an edited price or amount works out the other. Values not to be changed
// come back as they were.
struct ChargeTriple {
    double kwh = 0;
    double amount = 0;
    double price = 0;
};
enum class ChargeField { KWh, Amount, Price };
ChargeTriple CompleteChargeTriple(ChargeTriple values, ChargeField edited, bool kwhGiven,
                                  bool amountGiven, bool priceGiven);

QString ChargeEnergyUseText(const RefuelFigure& use); // "15.20 kWh", or "--"

std::vector<ChargeRowValues> ChargeRowsOf(const CLoadedJournal& records);
