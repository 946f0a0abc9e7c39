// The CSV reader and the import's format recognition over arbitrary file
// contents: whatever the bytes, the records read are written back and read
// again unchanged, and a plan either says why the file cannot be taken and
// holds nothing, or holds only records whose values fit their table.

#include "fuzz_check.h"
#include "transfer/csv_reader.h"
#include "transfer/csv_writer.h"
#include "transfer/import_plan.h"
#include "transfer/transfer_tables.h"

#include <QBuffer>
#include <QDate>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

std::vector<CsvRecord> ReadAll(QByteArray bytes, QString& error) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer);
    std::vector<CsvRecord> records;
    CsvRecord record;
    int lastLine = 0;
    while (reader.Next(record)) {
        FUZZ_CHECK(record.line > lastLine);
        lastLine = record.line;
        records.push_back(record);
    }
    error = reader.Error();
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::vector<CsvRecord> records = ReadAll(bytes, error);

    // What was read survives the writer: same fields, record by record.
    QString written;
    for (const CsvRecord& record : records)
        written += CsvLine(record.fields);
    QString again;
    const std::vector<CsvRecord> reread = ReadAll(QByteArray(kUtf8Bom) + written.toUtf8(), again);
    // Lone CRs inside quotes may be read as they were; blank records are not records.
    if (again.isEmpty()) {
        std::size_t j = 0;
        for (const CsvRecord& record : records) {
            if (record.fields.size() == 1 && record.fields[0].isEmpty())
                continue;
            FUZZ_CHECK(j < reread.size());
            FUZZ_CHECK(reread[j].fields == record.fields);
            ++j;
        }
        FUZZ_CHECK(j == reread.size());
    }

    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const ImportPlan plan = ReadImportDevice(buffer, QStringLiteral("加油记录.csv"));
    if (!plan.error.isEmpty())
        FUZZ_CHECK(plan.records.empty());
    for (const ImportRecord& record : plan.records) {
        const TransferTable* table = FindTransferTable(record.table);
        FUZZ_CHECK(table != nullptr);
        FUZZ_CHECK(record.values.size() == static_cast<qsizetype>(table->columns.size()));
        FUZZ_CHECK(record.line >= 1);
    }
    for (const ImportSkip& skip : plan.skipped)
        FUZZ_CHECK(skip.line >= 1 && !skip.reason.isEmpty());

    // Every field as money and as a number: a value read is finite.
    for (const CsvRecord& record : records)
        for (const QString& field : record.fields)
            for (const bool decimalComma : {false, true}) {
                double value = 0;
                if (ParseImportMoney(field, value, decimalComma))
                    FUZZ_CHECK(std::isfinite(value));
                if (ParseImportNumber(field, value, decimalComma))
                    FUZZ_CHECK(std::isfinite(value));
            }

    // The other trackers' readers with the order of dates and the units
    // chosen, under a page export's name: every date kept is one the store
    // reads, and the file's several cars are never one car's.
    ImportOptions options;
    options.dateOrder = DateOrder::DayMonthYear;
    options.unitsGiven = true;
    options.distance = DistanceUnit::Mile;
    QByteArray second = bytes;
    QBuffer secondBuffer(&second);
    secondBuffer.open(QIODevice::ReadOnly);
    const ImportPlan chosen =
        ReadImportDevice(secondBuffer, QStringLiteral("车-保养记录.csv"), options);
    // A file refused as a whole is refused before its dates are read.
    if (!chosen.error.isEmpty()) {
        FUZZ_CHECK(chosen.records.empty());
        return 0;
    }
    FUZZ_CHECK(!chosen.DateOrderOpen() && !chosen.unitsOpen);
    for (const ImportRecord& record : chosen.records) {
        FUZZ_CHECK(record.fileCar.isEmpty());
        const QString date = record.Value(QStringLiteral("DateTimee")).toString();
        if (!date.isEmpty())
            FUZZ_CHECK(QDate::fromString(date, QStringLiteral("yyyy/MM/dd")).isValid());
    }
    return 0;
}
