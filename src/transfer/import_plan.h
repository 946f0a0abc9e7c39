#pragma once
// What an import will store, read from one CSV file: the format recognised
// from its header, each row turned into a record of one of our tables (in
// kilometres and litres), the rows that cannot be taken with their line and
// reason, and notes on the conversion. The file is read as it streams in;
// a file with more records than anyone keeps for a car is refused.

#include "column_mapping.h"
#include "csv_reader.h"
#include "database/car_energy.h"
#include "fill_up_gauges.h"
#include "import_units.h"
#include "import_values.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

enum class ImportFormat {
    Own,               // a file of our own export
    Fuelly,            // its fuel-up export
    Fuelio,            // its sectioned export: vehicle, fill-ups, costs
    LubeLoggerFuel,    // its gas records
    LubeLoggerService, // its service, repair, upgrade or tax records
    Mapped,            // any other file, through a column mapping
};
QString ImportFormatName(ImportFormat format);

struct ImportRecord {
    QString table;       // the schema table
    int line = 0;        // where the row is in the file
    ImportValues values; // TransferFields order; CarID and RecID are given when stored
    FillKind fill = FillKind::Full;
    double litres = 0;        // fill-ups of other trackers: for the gauge readings
    bool needsGauges = false; // the gauge readings are to be derived
    bool duplicate = false;   // the car has this record already
    QString fileCar;          // of an export of all cars: the CarID in the file
    // Our own file from before the table gained its later columns: how many
    // of its columns the file has (the others are not the file's); -1: all.
    int columnsInFile = -1;

    // The value of a column by its schema name; invalid when the table has
    // no such column.
    QVariant Value(const QString& key) const;
};

struct ImportSkip {
    int line = 0;
    QString reason;
    QString file; // of a set of files: the one the line is in
};

// A car of an export of all cars, as its car list names it, and the car of
// ours its records go to: the one of the same name, or a new one.
struct ImportCar {
    QString fileId; // its CarID in the files
    QString name;
    QString carId; // ours; empty: created when stored
};

struct ImportOptions {
    // Units of the other trackers' files; Fuelio names its own.
    DistanceUnit distance = DistanceUnit::Km;
    VolumeUnit volume = VolumeUnit::Litre;
    bool unitsGiven = false; // false: each format's usual units
    // The journal LubeLogger's service-like records go to.
    QString serviceTable = QStringLiteral("Maintain");
    // The journals LubeLogger's gas records may go to, as the car keeps
    // them (FuelRecordTables), and the one chosen; the first unless chosen.
    QStringList fuelTables{QStringLiteral("Refuel")};
    QString fuelTable;
    // The table a file of our own export goes to, where its header fits
    // more than one (repairs and maintenance); empty: by its file name.
    QString ownTable;
    // How to read any other file; unset: guessed from its first rows.
    std::optional<ColumnMapping> mapping;
    // The order of day and month in dates like 05/02/2025; unset: found
    // from the whole file.
    std::optional<DateOrder> dateOrder;
    // Told how far the file is read (percent) now and then; false cancels
    // the read and the plan holds nothing.
    std::function<bool(int percent)> progress;
};

// The error of a read or store the user cancelled.
inline const QString kImportCancelled = QStringLiteral("导入已取消。");

// What the rows' dates tell of the order of day and month.
struct DateOrderEvidence {
    int dayFirstLine = 0;   // the first row whose first number is a day above 12
    int monthFirstLine = 0; // the first row whose second number is
    QString dayFirstText, monthFirstText;
    bool ambiguous = false; // a date reads two ways, e.g. 05/02/2025

    void Add(const QString& text, int line);
};

struct ImportPlan {
    QString error; // the whole file cannot be taken: nothing is stored
    ImportFormat format = ImportFormat::Own;
    CsvEncoding encoding = CsvEncoding::Utf8;
    DistanceUnit distance = DistanceUnit::Km;
    VolumeUnit volume = VolumeUnit::Litre;
    // The file states no units and none were chosen: the records hold the
    // file's numbers unconverted until the user says what they are.
    bool unitsOpen = false;
    bool unitsOpenVolume = true; // the volume is asked as well
    // The fill-ups are charges: their quantity is kWh, no volume to convert.
    bool quantityInKWh = false;
    QChar separator = QLatin1Char(',');
    bool decimalComma = false; // numbers are written "12,5"
    // The order dates were read in; unset while the file leaves it open and
    // nobody chose it: then DateOrderOpen() and the dates are not read yet.
    std::optional<DateOrder> dateOrder;
    DateOrderEvidence dateEvidence;
    double tankVolume = 0; // litres, when the file names it
    std::vector<ImportRecord> records;
    std::vector<ImportSkip> skipped;
    QStringList notes;
    int rows = 0;        // data rows read
    QStringList headers; // of a mapped file
    // The tables a file of our own export may go to; the first is taken
    // unless the options chose another.
    QStringList ownTables;
    // The journals LubeLogger's gas records may go to, for the car.
    QStringList fuelTables;
    ColumnMapping mapping; // the one a mapped file was read with
    // An export of all cars: each record goes to the car its fileCar names.
    std::vector<ImportCar> cars;
    QStringList files; // of a set of files: their names, as read

    bool NeedsGauges() const;
    // The journals the records may be sent to instead (LubeLogger's cost
    // records, its gas records for a car that charges, our own file whose
    // header fits repairs and maintenance, a mapped file); empty where the
    // format decides.
    QStringList JournalChoices() const;
    bool DateOrderOpen() const { return !dateOrder && dateEvidence.ambiguous; }
    bool AllCars() const { return !cars.empty(); }
    // The car of ours a record goes to: its own in an export of all cars,
    // else carId.
    QString CarOf(const ImportRecord& record, const QString& carId) const;
};

// More records than this in one file are refused as not a car's journal.
inline constexpr int kMaxImportRecords = 200000;

// A file; a folder is read as an export of all cars.
ImportPlan ReadImportFile(const QString& path, const ImportOptions& options = {});
// Files of an export of all cars: the car list and any of the tables' files.
ImportPlan ReadImportFiles(const QStringList& paths, const ImportOptions& options = {});
ImportPlan ReadImportDevice(QIODevice& device, const QString& fileName,
                            const ImportOptions& options = {});

// The journals a mapped file's rows may go to.
QStringList MappableTables();

// The journals LubeLogger's gas records may go to for a car of this energy
// type, the usual one first: the refuel journal for a car that burns fuel,
// the charging journal (the quantity read as kWh) for one that only
// charges, both for one that does both.
QStringList FuelRecordTables(EnergyType type);

// A date as other programs write it: year first ("2025-02-05",
// "2025/2/5", "2025.02.05") in any order, or day and month in the order
// given ("05/02/2025", "5.2.25", two-digit years this century), with a
// time of day after a blank or a "T" allowed. Invalid when it does not
// read so.
QDate ParseImportDate(const QString& text, DateOrder order);

// A number field: an empty field reads 0; group separators ("1,234.5",
// or "1.234,5" with decimalComma) are taken when they group by three;
// false for text that is no number, or not finite, or too large to show.
bool ParseImportNumber(const QString& text, double& value, bool decimalComma = false);
// A money field as trackers write currency: a currency symbol or code
// before or after ("$89.90", "12,50 €", "USD 5", "¥ 300", "100 zł"), group
// separators, and a minus or parentheses for a negative amount. Where both
// marks appear, the later one is the decimal mark.
bool ParseImportMoney(const QString& text, double& value, bool decimalComma = false);
