#pragma once
// Real car database files for the backup and restore tests: written by the
// store itself, told apart by the one car each holds.

#include "database/car_database.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// A complete car database at path, keyed with key, holding one car named carName.
inline void WriteCarDatabase(const QString& path, const QString& carName,
                             const QString& key = QStringLiteral("fjord")) {
    CCarDatabase db({}, key);
    db.SetFilePath(path);
    db.OpenOrCreate();
    ASSERT_TRUE(db.IsOpen()) << path.toStdString();
    ASSERT_TRUE(db.AddCar(carName));
}

// The names of the cars stored at path; empty when it does not open with key.
inline QStringList CarNamesIn(const QString& path, const QString& key = QStringLiteral("fjord")) {
    CCarDatabase db({}, key);
    db.SetFilePath(path);
    if (!db.OpenDatabase())
        return {};
    const std::vector<CARLIST> cars = db.GetCarList().value_or(std::vector<CARLIST>());
    QStringList names;
    for (const CARLIST& car : cars)
        names << car.Name;
    return names;
}
