#include "csv_export.h"

#include "csv_writer.h"
#include "database/car_database.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool IsDateColumn(const QString& key) {
    return key == QLatin1String("DateTimee") || key == QLatin1String("BuyDate") ||
           key == QLatin1String("DueDate") || key == QLatin1String("DoneDate");
}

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
    for (const TransferTable& table : TransferTables()) {
        const CsvExportResult one = ExportTable(table, carId, dir.filePath(table.fileName));
        result.rows += one.rows;
        result.written << one.written;
        if (!one.error.isEmpty()) {
            result.error = one.error;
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("无法写入文件“%1”：%2").arg(path, file.errorString());
        return result;
    }
    QByteArray bytes(kUtf8Bom);
    bytes += CsvLine(table.Headers()).toUtf8();
    file.write(bytes);
    for (const QVariantList& row : *rows) {
        QStringList fields;
        for (int i = 0; i < static_cast<int>(table.columns.size()) && i < row.size(); ++i)
            fields << FieldText(table.columns[i], row[i]);
        file.write(CsvLine(fields).toUtf8());
    }
    if (!file.commit()) {
        result.error = QStringLiteral("无法写入文件“%1”：%2").arg(path, file.errorString());
        return result;
    }
    result.written << name;
    result.rows = static_cast<int>(rows->size());
    return result;
}
