/*
 * Writes the car journals as CSV files, one file for each entry of TransferTables. ExportTables
 * hands each table in order to ExportTable. ExportTable reads the table's rows from the database,
 * turns each value into text by its column's type, and streams the lines through a
 * CheckedFileWriter that replaces the target only on Commit. Row counts and file names are summed
 * across files, and the first failure stops the run.
 */
#include "csv_export.h"

#include "csv_writer.h"
#include "database/car_database.h"
#include "platform/checked_file_writer.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr qsizetype kWriteChunk = 1 << 16;

bool IsDateColumn(const QString& key) {
    return key == QLatin1String("DateTimee") || key == QLatin1String("BuyDate") ||
           key == QLatin1String("DueDate") || key == QLatin1String("DoneDate");
}

// Doubles go through CsvNumber, integers become plain digits, and every other type is taken as
// text: date columns through CsvDate, the rest through CsvSafeText.
QString FieldText(const TransferColumn& column, const QVariant& value) {
    switch (column.type) {
    case FieldType::Double:
        return CsvNumber(value.toDouble());
    case FieldType::Integer:
        return QString::number(value.toLongLong());
    default:
        break;
    }
    const QString text = value.toString();
    return IsDateColumn(column.key) ? CsvDate(text) : CsvSafeText(text);
}

} // namespace

QStringList CsvExport::FileNames() {
    QStringList names;
    for (const TransferTable& table : TransferTables())
        names << table.fileName;
    return names;
}

QStringList CsvExport::ExistingFiles(const QString& folder, const QStringList& names) {
    QStringList existing;
    const QDir dir(folder);
    for (const QString& name : names)
        if (QFileInfo::exists(dir.filePath(name)) || QFileInfo(dir.filePath(name)).isSymLink())
            existing << name;
    return existing;
}

CsvExportResult CsvExport::ExportTables(const QString& folder, const QString& carId) {
    CsvExportResult result;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) {
        result.error = QStringLiteral("文件夹“%1”不存在。").arg(folder);
        return result;
    }
    const std::vector<TransferTable>& tables = TransferTables();
    // Counts and names of files written before a failure stay in the result. Example: a failure on
    // the second of five files adds that the 3 files after it were not written.
    for (size_t i = 0; i < tables.size(); ++i) {
        const CsvExportResult one = ExportTable(tables[i], carId, dir.filePath(tables[i].fileName));
        result.rows += one.rows;
        result.written << one.written;
        if (!one.error.isEmpty()) {
            result.error = one.error;
            if (const size_t left = tables.size() - i - 1; left > 0)
                result.error += QStringLiteral("\n其后的 %1 个文件也没有写出。").arg(left);
            return result;
        }
    }
    return result;
}

CsvExportResult CsvExport::ExportTable(const TransferTable& table, const QString& carId,
                                       const QString& path) {
    CsvExportResult result;
    const QString name = QFileInfo(path).fileName();
    const std::optional<std::vector<QVariantList>> rows =
        m_database.ListTableRows(table.table, carId);
    if (!rows) {
        result.error = QStringLiteral("无法从数据库读取“%1”的记录，文件没有写出。").arg(name);
        return result;
    }
    CheckedFileWriter file(path);
    // A failed Open leaves written false; the loop then writes nothing and the error carries
    // file.Failure().
    bool written = file.Open();
    QByteArray bytes(kUtf8Bom);
    bytes += CsvLine(table.Headers()).toUtf8();
    for (const QVariantList& row : *rows) {
        if (!written)
            break;
        QStringList fields;
        for (int i = 0; i < static_cast<int>(table.columns.size()) && i < row.size(); ++i)
            fields << FieldText(table.columns[i], row[i]);
        bytes += CsvLine(fields).toUtf8();
        // Written in pieces, so a long journal never sits whole in memory twice.
        if (bytes.size() >= kWriteChunk) {
            written = file.Write(bytes);
            bytes.clear();
        }
    }
    // The && chain reaches Commit only when every Write succeeded, so Commit is skipped after any
    // failed write.
    written = written && file.Write(bytes) && file.Commit();
    if (!written) {
        result.error = QStringLiteral("文件“%1”没有写出：%2（已有的同名文件未被改动）")
                           .arg(path, file.Failure());
        return result;
    }
    result.written << name;
    result.rows = static_cast<int>(rows->size());
    return result;
}
