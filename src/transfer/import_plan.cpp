#include "import_plan.h"

#include "csv_writer.h"
#include "text/text_helpers.h"
#include "transfer_tables.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

const QString kRefuel = QStringLiteral("Refuel");
const QString kMaintain = QStringLiteral("Maintain");
const QString kDailyCost = QStringLiteral("DailyCost");

// The columns of a header row by their lower-case, trimmed names.
class HeaderIndex {
public:
    explicit HeaderIndex(const QStringList& headers) {
        for (qsizetype i = 0; i < headers.size(); ++i)
            m_index.insert(headers[i].trimmed().toLower(), static_cast<int>(i));
    }
    int Of(const QString& name) const { return m_index.value(name, -1); }
    // The first column whose name starts with prefix.
    int StartingWith(const QString& prefix) const {
        int best = -1;
        for (auto it = m_index.begin(); it != m_index.end(); ++it)
            if (it.key().startsWith(prefix) && (best < 0 || it.value() < best))
                best = it.value();
        return best;
    }
    bool Has(const QString& name) const { return m_index.contains(name); }

private:
    QHash<QString, int> m_index;
};

QString Field(const CsvRecord& record, int column) {
    return column >= 0 && column < record.fields.size() ? record.fields[column].trimmed()
                                                        : QString();
}

bool IsTrue(const QString& text) {
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes") ||
           t == QLatin1String("y");
}

ImportRecord NewRecord(const QString& table, int line) {
    ImportRecord record;
    record.table = table;
    record.line = line;
    if (const TransferTable* entry = FindTransferTable(table))
        for (const TransferColumn& column : entry->columns)
            record.values << (column.type == FieldType::Double
                                  ? QVariant(0.0)
                                  : (column.type == FieldType::Integer ? QVariant(0)
                                                                       : QVariant(QString())));
    return record;
}

void Set(ImportRecord& record, const QString& key, const QVariant& value) {
    if (const TransferTable* entry = FindTransferTable(record.table)) {
        const int column = entry->ColumnOfKey(key);
        if (column >= 0)
            record.values[column] = value;
    }
}

// Date columns that may be empty: the purchase date, a reminder's dates.
bool IsOptionalDate(const QString& key) {
    return key == QLatin1String("BuyDate") || key == QLatin1String("DueDate") ||
           key == QLatin1String("DoneDate");
}

QString StoredDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

// Reads the rows of one format after its header row.
class RowReader {
public:
    RowReader(ImportPlan& plan, const ImportOptions& options) : m_plan(plan), m_options(options) {}
    virtual ~RowReader() = default;
    // False when the whole file is refused (plan.error says why).
    virtual bool Row(const CsvRecord& record) = 0;
    virtual void Finish() {}

protected:
    void Skip(int line, const QString& reason) { m_plan.skipped.push_back({line, reason}); }
    void Take(ImportRecord record) { m_plan.records.push_back(std::move(record)); }

    // The number of a field, skipping the row (false) when it is none.
    bool Number(const CsvRecord& record, int column, const QString& name, double& value) {
        if (ParseImportNumber(Field(record, column), value))
            return true;
        Skip(record.line, QStringLiteral("“%1”不是数字：%2").arg(name, Field(record, column)));
        return false;
    }
    bool Date(const CsvRecord& record, int column, const QString& name, QDate& date) {
        date = ParseImportDate(Field(record, column));
        if (date.isValid())
            return true;
        Skip(record.line, QStringLiteral("“%1”不是日期：%2").arg(name, Field(record, column)));
        return false;
    }
    bool Enough(const CsvRecord& record, int needed) {
        if (record.fields.size() >= needed)
            return true;
        Skip(record.line,
             QStringLiteral("只有 %1 列，应有 %2 列").arg(record.fields.size()).arg(needed));
        return false;
    }

    // A fill-up in the file's units: odometer, volume and total money.
    void TakeFillUp(int line, const QDate& date, double odometer, double volume, double money,
                    FillKind kind, const QString& mark) {
        const double km = odometer * KmPerUnit(m_plan.distance);
        const double litres = volume * LitresPerUnit(m_plan.volume);
        ImportRecord record = NewRecord(kRefuel, line);
        Set(record, QStringLiteral("DateTimee"), StoredDate(date));
        Set(record, QStringLiteral("Miles"), RoundTo(km, 2));
        Set(record, QStringLiteral("Amount"), RoundTo(money, 2));
        Set(record, QStringLiteral("Price"), litres > 0 ? RoundTo(money / litres, 2) : 0.0);
        Set(record, QStringLiteral("Mark"), mark);
        Set(record, QStringLiteral("Reserved1"), FillKindMarker(kind));
        record.fill = kind;
        record.litres = litres;
        record.needsGauges = true;
        Take(std::move(record));
    }

    void TakeCost(const QString& table, int line, const QDate& date, double odometer, double money,
                  const QString& content, const QString& mark) {
        ImportRecord record = NewRecord(table, line);
        Set(record, QStringLiteral("DateTimee"), StoredDate(date));
        Set(record, QStringLiteral("Miles"), RoundTo(odometer * KmPerUnit(m_plan.distance), 2));
        Set(record, QStringLiteral("Amount"), RoundTo(money, 2));
        Set(record, QStringLiteral("Content"), content);
        Set(record, QStringLiteral("Mark"), mark);
        Take(std::move(record));
    }

    ImportPlan& m_plan;
    const ImportOptions& m_options;
};

// Our own export: the columns as the header names them.
class OwnReader : public RowReader {
public:
    OwnReader(ImportPlan& plan, const ImportOptions& options, const TransferTable& table)
        : RowReader(plan, options), m_table(table) {}
    bool Row(const CsvRecord& record) override {
        const int expected = static_cast<int>(m_table.columns.size());
        if (record.fields.size() != expected) {
            Skip(record.line,
                 QStringLiteral("有 %1 列，表头有 %2 列").arg(record.fields.size()).arg(expected));
            return true;
        }
        ImportRecord out = NewRecord(m_table.table, record.line);
        for (int i = 0; i < expected; ++i) {
            const TransferColumn& column = m_table.columns[i];
            const QString& text = record.fields[i];
            switch (column.type) {
            case FieldType::Double: {
                double value = 0;
                if (!Number(record, i, column.header, value))
                    return true;
                out.values[i] = value;
                break;
            }
            case FieldType::Integer: {
                bool ok = false;
                const int value = text.trimmed().isEmpty() ? 0 : text.trimmed().toInt(&ok);
                if (!ok && !text.trimmed().isEmpty()) {
                    Skip(record.line, QStringLiteral("“%1”不是整数：%2").arg(column.header, text));
                    return true;
                }
                out.values[i] = value;
                break;
            }
            default:
                if (column.key == QLatin1String("DateTimee") ||
                    (IsOptionalDate(column.key) && !text.trimmed().isEmpty())) {
                    QDate date;
                    if (!Date(record, i, column.header, date))
                        return true;
                    out.values[i] = StoredDate(date);
                } else
                    out.values[i] = CsvPlainText(text);
            }
        }
        if (out.table == kRefuel)
            out.fill = FillKindFromMarker(
                out.values[m_table.ColumnOfKey(QStringLiteral("Reserved1"))].toString());
        Take(std::move(out));
        return true;
    }

private:
    const TransferTable& m_table;
};

// Fuelly's fuel-ups: one row a fill-up, the price per gallon (or litre).
class FuellyReader : public RowReader {
public:
    FuellyReader(ImportPlan& plan, const ImportOptions& options, const QStringList& headers)
        : RowReader(plan, options), m_columns(headers), m_count(static_cast<int>(headers.size())) {
        m_date = m_columns.Of(QStringLiteral("fuelup_date"));
        m_odometer = m_columns.Of(QStringLiteral("odometer"));
        m_volume = m_columns.Of(QStringLiteral("gallons"));
        if (m_volume < 0)
            m_volume = m_columns.Of(QStringLiteral("litres"));
        m_price = m_columns.Of(QStringLiteral("price"));
        m_notes = m_columns.Of(QStringLiteral("notes"));
        m_partial = m_columns.Of(QStringLiteral("partial_fuelup"));
        m_missed = m_columns.Of(QStringLiteral("missed_fuelup"));
    }
    bool Row(const CsvRecord& record) override {
        if (!Enough(record, m_count))
            return true;
        QDate date;
        double odometer = 0, volume = 0, price = 0;
        if (!Date(record, m_date, QStringLiteral("fuelup_date"), date) ||
            !Number(record, m_odometer, QStringLiteral("odometer"), odometer) ||
            !Number(record, m_volume, QStringLiteral("gallons"), volume) ||
            !Number(record, m_price, QStringLiteral("price"), price))
            return true;
        const FillKind kind = IsTrue(Field(record, m_missed))    ? FillKind::Missed
                              : IsTrue(Field(record, m_partial)) ? FillKind::Partial
                                                                 : FillKind::Full;
        TakeFillUp(record.line, date, odometer, volume, volume * price, kind,
                   Field(record, m_notes));
        return true;
    }

private:
    HeaderIndex m_columns;
    int m_count;
    int m_date, m_odometer, m_volume, m_price, m_notes, m_partial, m_missed;
};

// LubeLogger's gas records: the cost is the whole fill-up's.
class LubeLoggerFuelReader : public RowReader {
public:
    LubeLoggerFuelReader(ImportPlan& plan, const ImportOptions& options, const QStringList& headers)
        : RowReader(plan, options), m_columns(headers), m_count(static_cast<int>(headers.size())) {}
    bool Row(const CsvRecord& record) override {
        if (!Enough(record, m_count))
            return true;
        QDate date;
        double odometer = 0, volume = 0, cost = 0;
        if (!Date(record, m_columns.Of(QStringLiteral("date")), QStringLiteral("Date"), date) ||
            !Number(record, m_columns.Of(QStringLiteral("odometer")), QStringLiteral("Odometer"),
                    odometer) ||
            !Number(record, m_columns.Of(QStringLiteral("fuelconsumed")),
                    QStringLiteral("FuelConsumed"), volume) ||
            !Number(record, m_columns.Of(QStringLiteral("cost")), QStringLiteral("Cost"), cost))
            return true;
        const int full = m_columns.Of(QStringLiteral("isfilltofull"));
        const FillKind kind =
            IsTrue(Field(record, m_columns.Of(QStringLiteral("missedfuelup"))))
                ? FillKind::Missed
                : (full >= 0 && !IsTrue(Field(record, full)) ? FillKind::Partial : FillKind::Full);
        TakeFillUp(record.line, date, odometer, volume, cost, kind,
                   Field(record, m_columns.Of(QStringLiteral("notes"))));
        return true;
    }

private:
    HeaderIndex m_columns;
    int m_count;
};

// LubeLogger's service, repair, upgrade and tax records: one journal.
class LubeLoggerServiceReader : public RowReader {
public:
    LubeLoggerServiceReader(ImportPlan& plan, const ImportOptions& options,
                            const QStringList& headers)
        : RowReader(plan, options), m_columns(headers), m_count(static_cast<int>(headers.size())) {}
    bool Row(const CsvRecord& record) override {
        if (!Enough(record, m_count))
            return true;
        QDate date;
        double odometer = 0, cost = 0;
        if (!Date(record, m_columns.Of(QStringLiteral("date")), QStringLiteral("Date"), date) ||
            !Number(record, m_columns.Of(QStringLiteral("odometer")), QStringLiteral("Odometer"),
                    odometer) ||
            !Number(record, m_columns.Of(QStringLiteral("cost")), QStringLiteral("Cost"), cost))
            return true;
        TakeCost(m_options.serviceTable, record.line, date, odometer, cost,
                 Field(record, m_columns.Of(QStringLiteral("description"))),
                 Field(record, m_columns.Of(QStringLiteral("notes"))));
        return true;
    }

private:
    HeaderIndex m_columns;
    int m_count;
};

// Fuelio's file: sections, each a "## name" row, a header row and data
// rows. The vehicle section names the units; the log holds the fill-ups,
// the costs section the other costs.
class FuelioReader : public RowReader {
public:
    using RowReader::RowReader;
    bool Row(const CsvRecord& record) override {
        const QString first = Field(record, 0);
        if (first.startsWith(QLatin1String("##"))) {
            m_section = first.mid(2).trimmed().toLower();
            m_header.reset();
            return true;
        }
        if (!m_header) {
            m_header = std::make_unique<HeaderIndex>(record.fields);
            m_count = static_cast<int>(record.fields.size());
            return true;
        }
        if (m_section == QLatin1String("vehicle"))
            Vehicle(record);
        else if (m_section == QLatin1String("log"))
            Log(record);
        else if (m_section == QLatin1String("costs"))
            Cost(record);
        return true;
    }

private:
    void Vehicle(const CsvRecord& record) {
        if (!m_options.unitsGiven) {
            const QString distance = Field(record, m_header->Of(QStringLiteral("distunit")));
            m_plan.distance =
                distance == QLatin1String("1") ? DistanceUnit::Mile : DistanceUnit::Km;
            const QString volume = Field(record, m_header->Of(QStringLiteral("fuelunit")));
            m_plan.volume = volume == QLatin1String("1")   ? VolumeUnit::UsGallon
                            : volume == QLatin1String("2") ? VolumeUnit::UkGallon
                                                           : VolumeUnit::Litre;
        }
        double tank = 0;
        if (ParseImportNumber(Field(record, m_header->Of(QStringLiteral("tank1capacity"))), tank))
            m_plan.tankVolume = tank * LitresPerUnit(m_plan.volume);
    }

    void Log(const CsvRecord& record) {
        if (!Enough(record, std::min(m_count, 11)))
            return;
        QDate date;
        double odometer = 0, volume = 0, cost = 0;
        if (!Date(record, m_header->Of(QStringLiteral("data")), QStringLiteral("Data"), date) ||
            !Number(record, m_header->StartingWith(QStringLiteral("odo")), QStringLiteral("Odo"),
                    odometer) ||
            !Number(record, m_header->StartingWith(QStringLiteral("fuel (")),
                    QStringLiteral("Fuel"), volume) ||
            !Number(record, m_header->StartingWith(QStringLiteral("price")),
                    QStringLiteral("Price"), cost))
            return;
        const FillKind kind =
            IsTrue(Field(record, m_header->Of(QStringLiteral("missed")))) ? FillKind::Missed
            : IsTrue(Field(record, m_header->Of(QStringLiteral("full")))) ? FillKind::Full
                                                                          : FillKind::Partial;
        QString mark = Field(record, m_header->StartingWith(QStringLiteral("notes")));
        if (mark.isEmpty())
            mark = Field(record, m_header->StartingWith(QStringLiteral("city")));
        TakeFillUp(record.line, date, odometer, volume, cost, kind, mark);
    }

    void Cost(const CsvRecord& record) {
        if (!Enough(record, std::min(m_count, 6)))
            return;
        // Templates are plans, not costs; income is no cost of the car.
        if (IsTrue(Field(record, m_header->Of(QStringLiteral("istemplate")))) ||
            IsTrue(Field(record, m_header->Of(QStringLiteral("isincome"))))) {
            Skip(record.line, QStringLiteral("模板或收入，不是费用"));
            return;
        }
        QDate date;
        double odometer = 0, cost = 0;
        if (!Date(record, m_header->Of(QStringLiteral("date")), QStringLiteral("Date"), date) ||
            !Number(record, m_header->Of(QStringLiteral("odo")), QStringLiteral("Odo"), odometer) ||
            !Number(record, m_header->Of(QStringLiteral("cost")), QStringLiteral("Cost"), cost))
            return;
        // Its first two cost types are service and maintenance.
        const QString type = Field(record, m_header->Of(QStringLiteral("costtypeid")));
        const QString table =
            type == QLatin1String("1") || type == QLatin1String("2") ? kMaintain : kDailyCost;
        TakeCost(table, record.line, date, odometer, cost,
                 Field(record, m_header->Of(QStringLiteral("costtitle"))),
                 Field(record, m_header->Of(QStringLiteral("notes"))));
    }

    QString m_section;
    std::unique_ptr<HeaderIndex> m_header;
    int m_count = 0;
};

// Any other file: the columns the mapping names. The mapping is guessed
// from the first rows when none is given, so those rows wait for it.
class MappedReader : public RowReader {
public:
    static constexpr int kGuessRows = 50;

    MappedReader(ImportPlan& plan, const ImportOptions& options, const QStringList& headers)
        : RowReader(plan, options), m_headers(headers) {
        if (options.mapping)
            m_plan.mapping = *options.mapping;
        m_ready = options.mapping.has_value();
    }
    bool Row(const CsvRecord& record) override {
        if (m_ready) {
            Convert(record);
            return true;
        }
        m_waiting.push_back(record);
        if (static_cast<int>(m_waiting.size()) >= kGuessRows)
            Guess();
        return true;
    }
    void Finish() override {
        if (!m_ready)
            Guess();
    }

private:
    void Guess() {
        std::vector<QStringList> rows;
        for (const CsvRecord& record : m_waiting)
            rows.push_back(record.fields);
        m_plan.mapping = GuessColumnMapping(m_headers, rows);
        m_ready = true;
        for (const CsvRecord& record : m_waiting)
            Convert(record);
        m_waiting.clear();
    }

    bool MappedNumber(const CsvRecord& record, MappedField field, double& value) {
        const int column = m_plan.mapping.Column(field);
        if (ParseNumberWith(Field(record, column), m_plan.mapping.decimalComma, value))
            return true;
        Skip(
            record.line,
            QStringLiteral("“%1”不是数字：%2").arg(m_headers.value(column), Field(record, column)));
        return false;
    }

    void Convert(const CsvRecord& record) {
        const ColumnMapping& mapping = m_plan.mapping;
        const int dateColumn = mapping.Column(MappedField::Date);
        if (dateColumn < 0) {
            Skip(record.line, QStringLiteral("没有指定日期所在的列"));
            return;
        }
        const QDate date = ParseDateInOrder(Field(record, dateColumn), mapping.dateOrder);
        if (!date.isValid()) {
            Skip(record.line,
                 QStringLiteral("“%1”不是%2的日期：%3")
                     .arg(m_headers.value(dateColumn), DateOrderName(mapping.dateOrder),
                          Field(record, dateColumn)));
            return;
        }
        double odometer = 0, amount = 0, price = 0, volume = 0;
        if (!MappedNumber(record, MappedField::Odometer, odometer) ||
            !MappedNumber(record, MappedField::Amount, amount) ||
            !MappedNumber(record, MappedField::Price, price) ||
            !MappedNumber(record, MappedField::Litres, volume))
            return;
        const QString text = Field(record, mapping.Column(MappedField::Text));
        if (mapping.table == kRefuel) {
            // Two of money, price and volume give the third.
            if (amount == 0 && price > 0 && volume > 0)
                amount = price * volume;
            if (volume == 0 && price > 0)
                volume = amount / price;
            TakeFillUp(record.line, date, odometer, volume, amount, FillKind::Full, text);
            return;
        }
        if (mapping.table == QLatin1String("CarLog"))
            TakeCost(mapping.table, record.line, date, odometer, 0, QString(), text);
        else
            TakeCost(mapping.table, record.line, date, odometer, amount != 0 ? amount : price, text,
                     QString());
    }

    QStringList m_headers;
    bool m_ready = false;
    std::vector<CsvRecord> m_waiting;
};

void SetUnits(ImportPlan& plan, const ImportOptions& options, DistanceUnit distance,
              VolumeUnit volume) {
    plan.distance = options.unitsGiven ? options.distance : distance;
    plan.volume = options.unitsGiven ? options.volume : volume;
}

void AddUnitNotes(ImportPlan& plan) {
    if (plan.format == ImportFormat::Own)
        return;
    if (plan.distance != DistanceUnit::Km)
        plan.notes << QStringLiteral("里程由%1换算为公里（1 %1 = %2 公里）。")
                          .arg(UnitName(plan.distance))
                          .arg(KmPerUnit(plan.distance));
    if (plan.volume != VolumeUnit::Litre)
        plan.notes << QStringLiteral("油量由%1换算为升（1 %1 = %2 升），单价按每升计。")
                          .arg(UnitName(plan.volume))
                          .arg(LitresPerUnit(plan.volume));
    if (plan.distance == DistanceUnit::Km && plan.volume == VolumeUnit::Litre)
        plan.notes << QStringLiteral("里程按公里、油量按升读入，不换算。");
}

} // namespace

QString ImportFormatName(ImportFormat format) {
    switch (format) {
    case ImportFormat::Fuelly:
        return QStringLiteral("Fuelly 加油记录");
    case ImportFormat::Fuelio:
        return QStringLiteral("Fuelio 导出文件");
    case ImportFormat::LubeLoggerFuel:
        return QStringLiteral("LubeLogger 加油记录");
    case ImportFormat::LubeLoggerService:
        return QStringLiteral("LubeLogger 费用记录");
    case ImportFormat::Mapped:
        return QStringLiteral("其他 CSV 文件（按列对应）");
    case ImportFormat::Own:
        break;
    }
    return QStringLiteral("本程序导出的文件");
}

QVariant ImportRecord::Value(const QString& key) const {
    const TransferTable* entry = FindTransferTable(table);
    const int column = entry ? entry->ColumnOfKey(key) : -1;
    return column >= 0 ? values[column] : QVariant();
}

QStringList MappableTables() {
    return {kRefuel,    QStringLiteral("Repair"), kMaintain, QStringLiteral("Accident"),
            kDailyCost, QStringLiteral("CarLog")};
}

bool ImportPlan::NeedsGauges() const {
    return std::any_of(records.begin(), records.end(),
                       [](const ImportRecord& record) { return record.needsGauges; });
}

QDate ParseImportDate(const QString& text) {
    QString day = text.trimmed();
    static const QRegularExpression timeOfDay(QStringLiteral("[ T]"));
    const qsizetype cut = day.indexOf(timeOfDay);
    if (cut > 0)
        day = day.left(cut);
    QDate date;
    for (const char* format : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "M/d/yyyy"}) {
        date = QDate::fromString(day, QString::fromLatin1(format));
        if (date.isValid())
            break;
    }
    if (!date.isValid()) {
        // Two-digit years are this century's.
        date = QDate::fromString(day, QStringLiteral("M/d/yy"));
        if (date.isValid())
            date = date.addYears(100);
    }
    return date.isValid() && IsStorableDate(date) ? date : QDate();
}

bool ParseImportNumber(const QString& text, double& value) {
    const QString trimmed = text.trimmed();
    value = 0;
    if (trimmed.isEmpty())
        return true;
    bool ok = false;
    const double number = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(number) || std::abs(number) >= kTypedNumberLimit)
        return false;
    value = number + 0.0;
    return true;
}

ImportPlan ReadImportFile(const QString& path, const ImportOptions& options) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ImportPlan plan;
        plan.error = QStringLiteral("无法打开文件“%1”：%2").arg(path, file.errorString());
        return plan;
    }
    return ReadImportDevice(file, QFileInfo(path).fileName(), options);
}

ImportPlan ReadImportDevice(QIODevice& device, const QString& fileName,
                            const ImportOptions& options) {
    ImportPlan plan;
    CsvReader reader(device);
    CsvRecord header;
    if (!reader.Next(header)) {
        plan.error = reader.Error().isEmpty() ? QStringLiteral("文件是空的，没有可导入的记录。")
                                              : reader.Error();
        return plan;
    }
    plan.encoding = reader.Encoding();

    const HeaderIndex names(header.fields);
    std::unique_ptr<RowReader> rows;
    if (Field(header, 0).startsWith(QLatin1String("##"))) {
        plan.format = ImportFormat::Fuelio;
        SetUnits(plan, options, DistanceUnit::Km, VolumeUnit::Litre);
        rows = std::make_unique<FuelioReader>(plan, options);
        rows->Row(header);
    } else if (const auto own = MatchTransferTables(header.fields, fileName); !own.empty()) {
        const TransferTable& table = *own.front();
        if (table.table == QLatin1String("CarList")) {
            plan.error = QStringLiteral("车辆列表文件不能导入；请选择一个记录文件。");
            return plan;
        }
        plan.format = ImportFormat::Own;
        rows = std::make_unique<OwnReader>(plan, options, table);
    } else if (names.Has(QStringLiteral("fuelup_date"))) {
        plan.format = ImportFormat::Fuelly;
        SetUnits(plan, options, DistanceUnit::Mile, VolumeUnit::UsGallon);
        rows = std::make_unique<FuellyReader>(plan, options, header.fields);
    } else if (names.Has(QStringLiteral("fuelconsumed")) && names.Has(QStringLiteral("date"))) {
        plan.format = ImportFormat::LubeLoggerFuel;
        SetUnits(plan, options, DistanceUnit::Km, VolumeUnit::Litre);
        rows = std::make_unique<LubeLoggerFuelReader>(plan, options, header.fields);
    } else if (names.Has(QStringLiteral("date")) && names.Has(QStringLiteral("odometer")) &&
               names.Has(QStringLiteral("description")) && names.Has(QStringLiteral("cost"))) {
        plan.format = ImportFormat::LubeLoggerService;
        SetUnits(plan, options, DistanceUnit::Km, VolumeUnit::Litre);
        rows = std::make_unique<LubeLoggerServiceReader>(plan, options, header.fields);
    } else {
        plan.format = ImportFormat::Mapped;
        plan.headers = header.fields;
        SetUnits(plan, options, DistanceUnit::Km, VolumeUnit::Litre);
        rows = std::make_unique<MappedReader>(plan, options, header.fields);
    }

    CsvRecord record;
    while (reader.Next(record)) {
        ++plan.rows;
        rows->Row(record);
        if (static_cast<int>(plan.records.size()) > kMaxImportRecords) {
            plan.error = QStringLiteral("文件中的记录超过 %1 条，不像一辆车的记录，没有导入。")
                             .arg(kMaxImportRecords);
            plan.records.clear();
            return plan;
        }
    }
    if (!reader.Error().isEmpty()) {
        plan.error = reader.Error();
        plan.records.clear();
        return plan;
    }
    rows->Finish();
    AddUnitNotes(plan);
    return plan;
}
