#pragma once
// Year by year ("年度对比"): for each calendar year from the car's first
// record or purchase to this year, the distance driven (from the odometer
// readings of all journals), the litres and money of the fill-ups, the kWh
// and money of the charges, each running cost, their total, the cost per km
// and per day and the fuel and electricity use per 100 km. A year without
// records keeps its row, empty. The money comes from the store's month
// sums, as the monthly analyses' does. The columns follow what the car runs
// on, as the summary's rows do.

#include "database/car_database.h"
#include "database/car_energy.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

// The running costs, in the order of the table's columns.
enum YearCost {
    kYearFuel,
    kYearCharge,
    kYearRepair,
    kYearMaintain,
    kYearAccident,
    kYearDailyCost,
    kYearAccessory,
    kYearCostCount
};

// What the records of one year hold.
struct YearSums {
    int Records = 0;
    double Litres = 0; // as the refuel page adds them
    double KWh = 0;    // charged
    std::array<double, kYearCostCount> Costs{};
};

struct OdometerReading {
    QDate Date;
    double Odometer = 0;
};

struct YearRow {
    int Year = 0;
    bool HasRecords = false;
    double Distance = 0;
    double Litres = 0;
    double KWh = 0;
    std::array<double, kYearCostCount> Costs{};
    double Total = 0;
    int Days = 0; // of the year the car was kept, up to today
    std::optional<double> CostPerKm;
    std::optional<double> CostPerDay;
    std::optional<double> FuelUse;   // litres per 100 km
    std::optional<double> EnergyUse; // kWh per 100 km
};

// The rows from the first year of sums or of purchase to the later of this
// year and the last year of sums. A year's distance is the highest reading up
// to its end less the highest before it (the purchase reading before the
// first); purchaseDate may be invalid.
std::vector<YearRow> ComputeYearTable(const std::map<int, YearSums>& sums,
                                      const std::vector<OdometerReading>& readings,
                                      const QDate& purchaseDate, double purchaseMiles,
                                      const QDate& today);

// The car's table from its journals and purchase record.
std::vector<YearRow> ReadYearTable(CCarDatabase& database, const QString& carId,
                                   const QDate& today);

// The column headers and one row's texts ("" for an empty year's figures).
// A car that charges has columns for its kWh, their money and their use
// per 100 km; an electric car none for litres and their use.
QStringList YearTableHeaders(EnergyType energy);
QStringList YearRowTexts(const YearRow& row, EnergyType energy);
