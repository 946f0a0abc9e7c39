#pragma once
// Writes the tables of one car, or of all cars, as CSV files: UTF-8 with a
// byte-order mark, a header row, then one record a row. Each file is
// written to a temporary file beside it and renamed into place, so a failed
// write leaves the old file or none, never half of one.

#include "transfer_tables.h"

#include <QString>
#include <QStringList>

class CCarDatabase;

struct CsvExportResult {
    QString error;       // empty when every file was written
    QStringList written; // the file names written, in order
    int rows = 0;        // records written over all files
};

class CsvExport {
public:
    explicit CsvExport(CCarDatabase& database) : m_database(database) {}

    // The names of the files an export of every table writes.
    static QStringList FileNames();
    // Those of names that already exist in folder.
    static QStringList ExistingFiles(const QString& folder, const QStringList& names);

    // Every table into folder under FileNames(); carId empty: all cars.
    // Stops at the first file that cannot be written.
    CsvExportResult ExportTables(const QString& folder, const QString& carId);
    // One table into the file at path.
    CsvExportResult ExportTable(const TransferTable& table, const QString& carId,
                                const QString& path);

private:
    CCarDatabase& m_database;
};
