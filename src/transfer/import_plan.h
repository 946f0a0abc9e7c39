#pragma once
// What an import will store, read from one CSV file: the format recognised
// from its header, each row turned into a record of one of our tables (in
// kilometres and litres), the rows that cannot be taken with their line and
// reason, and notes on the conversion. The file is read as it streams in;
// a file with more records than anyone keeps for a car is refused.

#include "column_mapping.h"
#include "csv_reader.h"
#include "fill_up_gauges.h"
#include "import_units.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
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
    QVariantList values; // TransferFields order; CarID and RecID are given when stored
    FillKind fill = FillKind::Full;
    double litres = 0;        // fill-ups of other trackers: for the gauge readings
    bool needsGauges = false; // the gauge readings are to be derived
    bool duplicate = false;   // the car has this record already

    // The value of a column by its schema name; invalid when the table has
    // no such column.
    QVariant Value(const QString& key) const;
};

struct ImportSkip {
    int line = 0;
    QString reason;
};

struct ImportOptions {
    // Units of the other trackers' files; Fuelio names its own.
    DistanceUnit distance = DistanceUnit::Km;
    VolumeUnit volume = VolumeUnit::Litre;
    bool unitsGiven = false; // false: each format's usual units
    // The journal LubeLogger's service-like records go to.
    QString serviceTable = QStringLiteral("Maintain");
    // How to read any other file; unset: guessed from its first rows.
    std::optional<ColumnMapping> mapping;
};

struct ImportPlan {
    QString error; // the whole file cannot be taken: nothing is stored
    ImportFormat format = ImportFormat::Own;
    CsvEncoding encoding = CsvEncoding::Utf8;
    DistanceUnit distance = DistanceUnit::Km;
    VolumeUnit volume = VolumeUnit::Litre;
    double tankVolume = 0; // litres, when the file names it
    std::vector<ImportRecord> records;
    std::vector<ImportSkip> skipped;
    QStringList notes;
    int rows = 0;          // data rows read
    QStringList headers;   // of a mapped file
    ColumnMapping mapping; // the one a mapped file was read with

    bool NeedsGauges() const;
};

// More records than this in one file are refused as not a car's journal.
inline constexpr int kMaxImportRecords = 200000;

ImportPlan ReadImportFile(const QString& path, const ImportOptions& options = {});
ImportPlan ReadImportDevice(QIODevice& device, const QString& fileName,
                            const ImportOptions& options = {});

// The journals a mapped file's rows may go to.
QStringList MappableTables();

// A date as other programs write it: ISO, "YYYY/MM/DD", or month first
// (M/D/YYYY, M/D/YY) as US trackers write it, with a time of day after a
// blank allowed. Invalid when none fits.
QDate ParseImportDate(const QString& text);

// A number field: an empty field reads 0; false for text that is no
// number, or not finite, or too large to show.
bool ParseImportNumber(const QString& text, double& value);
