#include "car_exists.h"

#include "database/car_database.h"

#include <algorithm>

bool CarExists(CCarDatabase& database, const QString& carId) {
    std::vector<CARLIST> cars;
    database.GetCarList(cars);
    return std::any_of(cars.begin(), cars.end(),
                       [&carId](const CARLIST& car) { return car.CarID == carId; });
}
