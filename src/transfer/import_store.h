#pragma once
// Stores an import plan into one car: marks the records the car already
// has (same journal, date, odometer and amount), derives the gauge readings
// of fill-ups from other trackers, and inserts every record in one
// transaction, so a failing row leaves the car as it was.

#include "import_plan.h"

#include <QMap>
#include <QString>
#include <functional>

class CCarDatabase;
struct TransferTable;

struct ImportOutcome {
    QString error;             // empty when everything was stored
    QStringList newCars;       // the cars created, by identifier
    QMap<QString, int> stored; // records per table
    int duplicatesLeft = 0;    // duplicates not stored
    int Total() const;
};

// Fuel data the car's profile lacks, asked by the wizard and stored with
// the records so the refuel page computes with what the readings assume;
// 0 leaves the profile's value as it is.
struct ProfileFuelData {
    double tankVolume = 0;
    double gaugeScale = 0;
};

class ImportStore {
public:
    explicit ImportStore(CCarDatabase& database) : m_database(database) {}
    // Told how far Store is (percent) now and then; false cancels it and
    // nothing is stored.
    void SetProgress(std::function<bool(int percent)> progress) {
        m_progress = std::move(progress);
    }

    // The cars of an export of all cars: ours of the same name, or new ones.
    void MatchCars(ImportPlan& plan);

    // Sets duplicate on the plan's records that the car has already;
    // returns how many. The profile and the purchase record are no
    // duplicates: the car's own are updated with them.
    int MarkDuplicates(ImportPlan& plan, const QString& carId);

    // Gauge readings for the fill-ups that need them, in odometer order,
    // for the tank volume (litres) and the gauge scale of the car.
    static void ApplyGauges(ImportPlan& plan, double tankVolume, double scale);

    // Inserts the records (duplicates only when asked) for the car and the
    // fuel data into its profile, all or nothing. The records of an export
    // of all cars go to their own cars, the missing ones created.
    ImportOutcome Store(const ImportPlan& plan, const QString& carId, bool includeDuplicates,
                        const ProfileFuelData& fuel = {});

private:
    // The profile or purchase record: inserted, or the car's row updated
    // with the first columns values (all when -1); the car keeps what a
    // file from before the later columns does not have.
    bool StoreCarRow(const TransferTable& table, const QVariantList& values, const QString& carId,
                     int columns);

    CCarDatabase& m_database;
    std::function<bool(int percent)> m_progress;
};

// The journal's page title ("加油记录") for the result message.
QString TableTitle(const QString& table);
