/*
 * Converts a profile's stored energy text to EnergyType by its position in a fixed list, and tells
 * which journals each type keeps.
 */
#include "car_energy.h"

const QStringList& EnergyTypeTexts() {
    static const QStringList texts{QStringLiteral("燃油"), QStringLiteral("纯电动"),
                                   QStringLiteral("插电式混合动力"), QStringLiteral("增程式"),
                                   QStringLiteral("油电混合")};
    return texts;
}

EnergyType EnergyTypeOf(const QString& stored) {
    const qsizetype index = EnergyTypeTexts().indexOf(stored.trimmed());
    // The enum follows the list's order, so the list's fourth text gives RangeExtender; any text
    // not in the list, after trimming, gives Fuel.
    return index < 0 ? EnergyType::Fuel : static_cast<EnergyType>(index);
}

QString EnergyTypeText(EnergyType type) {
    return EnergyTypeTexts().value(static_cast<qsizetype>(type));
}

bool ChargesBattery(EnergyType type) {
    return type == EnergyType::Electric || type == EnergyType::PlugInHybrid ||
           type == EnergyType::RangeExtender;
}

bool BurnsFuel(EnergyType type) {
    return type != EnergyType::Electric;
}

bool MixesEnergy(EnergyType type) {
    // True only for PlugInHybrid and RangeExtender.
    return ChargesBattery(type) && BurnsFuel(type);
}
