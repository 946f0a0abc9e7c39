#pragma once
// In-memory records of the car registry: list entries, the profile and the
// purchase record, and the values a settings page hands to a save.

#include <QHash>
#include <QImage>
#include <QString>
#include <cstdint>

struct CARLIST {
    QString CarID;
    QString Name;
    QString Used; // "YES" for the current car, "NO" otherwise
    QString Reserved1;
    QString Reserved2;
};

struct CARPROPERTY {
    QString Manufacture;
    QString CarType;
    QString VIN;
    QString BodyColor;
    QString MotorID;
    QString Emission;
    QString CarNo;
    QString FuelType;
    QString FuelVolumeText; // "%.2f" of FuelVolume
    QString MeterRulesText; // "%.2f" of MeterRules
    QString CurMilesText;   // "%.2f" of CurMiles
    QString EnergyType;     // empty for a car from before energy types: fuel
    QString BatteryKWhText; // "%.2f" of BatteryKWh
    QImage Picture;         // null when the car has none
    double FuelVolume = 0;
    double MeterRules = 0;
    double CurMiles = 0;
    double BatteryKWh = 0; // usable capacity; 0 when not given
    QString Reserved1, Reserved2, Reserved3, Reserved4;
};

struct PURCHASEINFO {
    QString BuyDateText;
    QString BuyMilesText;
    QString CarPriceText;
    QString CarTaxText;
    QString CarLicenseText;
    QString InsuAmountText;
    QString InsuCompany;
    QString InsuNote;
    QString InsuTouchInfo;
    QString LoanBank;
    QString LoanAmountText;
    QString LoanYearsText;
    QString LoanInterestText;
    QString LoanTouchInfo;
    double CarPrice = 0;
    double CarTax = 0;
    double CarLicense = 0;
    double LoanAmount = 0;
    double LoanInterest = 0;
    double BuyMiles = 0;
    double InsuAmount = 0;
    double LoanYears = 0;
    std::int64_t BuyDate = 0; // ParseDateText of BuyDateText; 0 while nothing was read
    QString Reserved1, Reserved2, Reserved3, Reserved4;
};

// What the profile and purchase pages hand to SaveCarProperty and
// SavePurchaseInfo. Values and Last are keyed by column name ("Manufacture",
// "FuelVolume", "BuyDate", ...): Values holds the controls' texts, Last the
// texts as last loaded or saved, so an update writes only changed columns.
struct PAGEFIELDS {
    QString CarID;
    QHash<QString, QString> Values;
    QHash<QString, QString> Last;
};
