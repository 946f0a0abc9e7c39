#pragma once
// Units of the files other trackers write, and their conversion to the
// kilometres and litres this program keeps.

#include <QString>

enum class DistanceUnit { Km, Mile };
enum class VolumeUnit { Litre, UsGallon, UkGallon };

inline constexpr double kKmPerMile = 1.609344;
inline constexpr double kLitresPerUsGallon = 3.785411784;
inline constexpr double kLitresPerUkGallon = 4.54609;

double KmPerUnit(DistanceUnit unit);
double LitresPerUnit(VolumeUnit unit);
QString UnitName(DistanceUnit unit);
QString UnitName(VolumeUnit unit);
