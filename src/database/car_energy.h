#pragma once
// What a car runs on, as its profile stores it ("能源类型"): which journals
// it keeps and which figures its summary shows.

#include <QString>
#include <QStringList>

enum class EnergyType {
    Fuel,          // "燃油": every car from before energy types
    Electric,      // "纯电动"
    PlugInHybrid,  // "插电式混合动力"
    RangeExtender, // "增程式"
    Hybrid,        // "油电混合": does not plug in, so it keeps a fuel car's records
};

// The stored text's type; an empty or unknown text is a fuel car.
EnergyType EnergyTypeOf(const QString& stored);
QString EnergyTypeText(EnergyType type);
// The choices of the profile page, fuel first.
const QStringList& EnergyTypeTexts();

// The car plugs in, so it keeps a charging journal.
bool ChargesBattery(EnergyType type);
// The car burns fuel, so it keeps a refuel journal.
bool BurnsFuel(EnergyType type);
// Both: its running cost is fuel and electricity together.
bool MixesEnergy(EnergyType type);
