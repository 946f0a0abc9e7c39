/*
 * Maps the import units to their conversion factors into kilometres and litres, and to their
 * display names. Kilometres and litres have factor 1.
 */
#include "import_units.h"

double KmPerUnit(DistanceUnit unit) {
    return unit == DistanceUnit::Mile ? kKmPerMile : 1.0;
}

double LitresPerUnit(VolumeUnit unit) {
    switch (unit) {
    case VolumeUnit::UsGallon:
        return kLitresPerUsGallon;
    case VolumeUnit::UkGallon:
        return kLitresPerUkGallon;
    case VolumeUnit::Litre:
        break;
    }
    // Litre, and any value outside the enum, converts with 1. For example, 10 UK gallons are
    // 45.4609 litres.
    return 1.0;
}

QString UnitName(DistanceUnit unit) {
    return unit == DistanceUnit::Mile ? QStringLiteral("英里") : QStringLiteral("公里");
}

QString UnitName(VolumeUnit unit) {
    switch (unit) {
    case VolumeUnit::UsGallon:
        return QStringLiteral("美制加仑");
    case VolumeUnit::UkGallon:
        return QStringLiteral("英制加仑");
    case VolumeUnit::Litre:
        break;
    }
    return QStringLiteral("升");
}
