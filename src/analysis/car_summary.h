#pragma once
// The figures of the car summary report: computed from the car profile, the
// purchase record, the main frame's journal totals and "now", and turned into
// the report's rows, which follow what the car runs on. The summary page
// only shows what this yields.

#include "database/car_energy.h"
#include "database/car_records.h"
#include "database/journal_records.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class CCarDatabase;

struct CarSummary {
    QString CarType;
    QString MotorID;
    QString CarNo;
    QString BuyDate;
    std::int64_t Days = 0; // whole days since purchase, negative before it
    double CurrentMiles = 0;
    JOURNALTOTALS Totals;
    double PurchaseTotal = 0; // rounded to cents
    double TotalCost = 0;
    // Empty where the guard (days > 0, reading > 0.1) fails.
    std::optional<double> CostPerDay;
    std::optional<double> MilesPerDay;
    std::optional<double> CostPerKm;
    std::optional<double> FuelUse;
    EnergyType Energy = EnergyType::Fuel;
    std::optional<double> EnergyUse;        // kWh charged per 100 km
    std::optional<double> EnergyCostPer100; // fuel and charging money per 100 km
    // The share of the distance driven on electricity (0 … 1), for a car
    // that both charges and burns fuel; empty where its records do not tell.
    std::optional<double> ElectricShare;
};

// The odometer readings of the charging and the refuel journal.
struct EnergyOdometers {
    std::vector<double> Charges;
    std::vector<double> Refuels;
};

// The distance between two charges next to each other on the odometer with
// no fill-up after the first up to and including the second was driven on
// electricity; the share is that distance over the distance all records of
// both journals span (highest reading less lowest). Readings of 0 (none
// written) do not count. Empty with fewer than two charges or no distance.
std::optional<double> ElectricDistanceShare(const EnergyOdometers& odometers);

// The readings of the car's two journals; empty for a car that does not
// both charge and burn fuel, or when a journal could not be read.
EnergyOdometers ReadEnergyOdometers(CCarDatabase& database, const QString& carId,
                                    EnergyType energy);

// now is in seconds since the epoch, like PURCHASEINFO::BuyDate.
CarSummary ComputeCarSummary(const CARPROPERTY& profile, const PURCHASEINFO& purchase,
                             const JOURNALTOTALS& totals, std::int64_t now,
                             const EnergyOdometers& odometers = {});

enum class SummaryRowKind { Header, Section, Item, Total };

// One row of the report: the label of column 0, the value of column 1
// (empty for the section rows).
struct SummaryRow {
    QString Label;
    SummaryRowKind Kind;
    QString Value;
};

// The report's rows, the header row first. A fuel car's are the 24 it
// always had; a car that charges adds the kWh charged, their money and the
// kWh per 100 km, a plug-in or range-extender car its energy money per
// 100 km and the electric share, and an electric car leaves out the fuel
// rows (its fuel money only while there is some).
std::vector<SummaryRow> SummaryReport(const CarSummary& summary);

// A typed odometer reading, read as the journals read typed numbers
// (thousands separators, full-width digits, decimals); nothing when the
// text is not wholly one number that is not negative, or is too large.
std::optional<double> ReadTypedReading(const QString& text);
// Colour style of the odometer display for a reading: 4 below 10000, 6 up
// to 50000, 5 from there on.
int OdometerStyleForReading(double reading);
