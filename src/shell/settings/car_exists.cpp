/*
 * Loads the database's car list and looks for the identifier. A list that fails to load counts as
 * empty, so the answer is then false.
 */
#include "car_exists.h"

#include "database/car_database.h"

#include <algorithm>

bool CarExists(CCarDatabase& database, const QString& carId) {
    const std::vector<CARLIST> cars = database.GetCarList().value_or(std::vector<CARLIST>());
    return std::any_of(cars.begin(), cars.end(),
                       [&carId](const CARLIST& car) { return car.CarID == carId; });
}
