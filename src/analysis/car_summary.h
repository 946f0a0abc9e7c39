#pragma once
// The figures of the car summary report: computed from the car profile, the
// purchase record, the main frame's journal totals and "now", and turned into
// the report's texts. The summary page only shows what this yields.

#include "database/car_records.h"
#include "database/journal_records.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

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
};

// now is in seconds since the epoch, like PURCHASEINFO::BuyDate.
CarSummary ComputeCarSummary(const CARPROPERTY& profile, const PURCHASEINFO& purchase,
                             const JOURNALTOTALS& totals, std::int64_t now);

enum class SummaryRowKind { Header, Section, Item, Total };

struct SummaryRow {
    QString Label;
    SummaryRowKind Kind;
};

inline constexpr int kSummaryRows = 24;

// Column 0 of the report, row 0 being the header.
const std::array<SummaryRow, kSummaryRows>& SummaryReportRows();
// Column 1 of the report: empty for the header and section rows.
std::array<QString, kSummaryRows> SummaryReportValues(const CarSummary& summary);

// A typed odometer reading, read as the journals read typed numbers
// (thousands separators, full-width digits, decimals); nothing when the
// text is not wholly one number that is not negative, or is too large.
std::optional<double> ReadTypedReading(const QString& text);
// Colour style of the odometer display for a reading: 4 below 10000, 6 up
// to 50000, 5 from there on.
int OdometerStyleForReading(double reading);
