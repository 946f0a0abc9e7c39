#pragma once
// Whether a car is still in the register. The car pages ask before they
// store, since the car they show may have been deleted on the car page
// meanwhile, and a row stored for it would be inherited by the next new car
// that is given the same identifier.

#include <QString>

class CCarDatabase;

bool CarExists(CCarDatabase& database, const QString& carId);
