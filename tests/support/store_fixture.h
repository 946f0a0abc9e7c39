#pragma once
// A car database opened on a fresh data home, with the prompts it raised
// recorded, plus direct access to the file for setting up and checking
// what the store cannot show through its own operations.

#include "database/ado_connection.h"
#include "database/car_database.h"
#include "platform/app_paths.h"
#include "support/scripted_prompts.h"
#include "support/temp_home.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

#include "support/qt_print.h"

inline const QString kTestPassword = QStringLiteral("fjord");

// Runs statements on the file with its own connection (the store's
// connection must be closed meanwhile).
inline void RawExec(const QString& path, const QStringList& statements,
                    const QString& key = kTestPassword) {
    CAdoConnection raw;
    ASSERT_TRUE(raw.Open(path, key)) << path.toStdString();
    for (const QString& sql : statements)
        ASSERT_TRUE(raw.ExecuteQuietly(sql))
            << sql.toStdString() << ": " << raw.LastError().toStdString();
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StoreTest : public ::testing::Test {
protected:
    // A new store object on the data home, started the way the main frame
    // starts it.
    std::unique_ptr<CCarDatabase> Start() {
        auto db = std::make_unique<CCarDatabase>(prompts.Function(), kTestPassword);
        db->InitCarDatabase();
        return db;
    }

    // Adds a car and returns its identifier.
    QString AddCar(CCarDatabase& db, const QString& name) {
        return db.AddCar(name).value_or(QString());
    }

    TempHome home;
    ScriptedPrompts prompts;
};
