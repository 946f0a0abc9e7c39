#pragma once
// Journal records, the remembered-input entries and the journal totals block.

#include <QString>
#include <QStringList>

// One record of any of the seven journals. Each table uses the fields of its
// columns; the others stay empty or 0 and are neither written nor read.
struct JOURNALREC {
    QString CarID;
    QString RecID;
    QString DateTimee;
    QString Mark;
    QString Content;  // Repair, Maintain, Accident, DailyCost
    QString Provider; // Repair, Maintain, Accessory
    QString Name;     // Accessory
    double Miles = 0;
    double Amount = 0;     // all but CarLog and Accessory
    double Price = 0;      // Refuel, Accessory
    double FuelMeter1 = 0; // Refuel
    double FuelMeter2 = 0; // Refuel
    double Countt = 0;     // Accessory
    double KWh = 0;        // Charge: energy put into the car
    double SocBefore = 0;  // Charge: battery level before, in percent
    double SocAfter = 0;   // Charge: battery level after, in percent
    QString ChargeMode;    // Charge: "快充", "慢充", "家充" or as typed
    // Refuel and Charge: how an imported fill-up or charge was made
    // ("未加满", "漏记前次"); empty for a full one and for every record typed
    // into the page.
    QString Reserved1;
};

using REFUELREC = JOURNALREC;
using REPAIRREC = JOURNALREC;   // Repair and Maintain
using ACCIDENTREC = JOURNALREC; // Accident and DailyCost
using CARLOGREC = JOURNALREC;
using ACCESSORYREC = JOURNALREC;
using CHARGEREC = JOURNALREC;

// Journal table names, exactly as the schema names them.
namespace JournalTable {
inline const QString Refuel = QStringLiteral("Refuel");
inline const QString Repair = QStringLiteral("Repair");
inline const QString Maintain = QStringLiteral("Maintain");
inline const QString Accident = QStringLiteral("Accident");
inline const QString DailyCost = QStringLiteral("DailyCost");
inline const QString CarLog = QStringLiteral("CarLog");
inline const QString Accessory = QStringLiteral("Accessory");
// Added for cars that charge; files made before it gain it when opened.
inline const QString Charge = QStringLiteral("Charge");
// Every journal, the seven of every car first.
inline const QStringList& All() {
    static const QStringList tables{Refuel,    Repair, Maintain,  Accident,
                                    DailyCost, CarLog, Accessory, Charge};
    return tables;
}
} // namespace JournalTable

// The main frame's totals for the current car.
struct JOURNALTOTALS {
    double RefuelVolume = 0;
    double RefuelAmount = 0;
    double MaintainAmount = 0;
    double AccidentAmount = 0;
    double AccessoryAmount = 0;
    double RepairAmount = 0;
    double DailyCostAmount = 0;
    double ChargeEnergy = 0; // kWh charged
    double ChargeAmount = 0;
};

// The litres of one refuelling as the refuel page shows and adds them: the
// money over the price per litre, to two decimals; 0 (shown "--") unless
// the price is above 0 and the money not below.
bool HasRefuelLitres(double amount, double price);
double RefuelLitres(double amount, double price);

struct INPUTHISTORYREC {
    QString CarID;
    QString RecID;
    QString Content;
    QString ClassName;
    int ClassID = 0;
    QString Reserved1;
    QString Reserved2;
};

// Classes of remembered input.
enum InputHistoryClass {
    kHistoryDailyCostContent = 1,  // "杂费消费说明"
    kHistoryMaintainProvider = 2,  // "汽车服务商"
    kHistoryAccessoryProvider = 3, // "商品提供商"
    kHistoryReminderContent = 4,   // "提醒事项内容"
    kHistoryChargeMode = 5         // "充电方式"
};
QString InputHistoryClassName(int classId);
// The choices a class offers before anything was typed ("快充", "慢充",
// "家充" for the charging mode); the remembered inputs follow them.
QStringList StandingInputs(int classId);
