/*
 * Reads an import file into an ImportPlan. ReadDevice takes the first CSV record as the header and
 * picks the format from it: a "##" field, one of the program's own tables, Fuelly's, LubeLogger's
 * fuel or service columns, or else a column mapping. It sets units for that format and streams
 * every later record to the matching RowReader. After the last row it settles the date order from
 * the evidence the rows gathered, splits own files by car and adds unit notes. A folder is read
 * file by file, car list first, and merged.
 */
#include "import_plan.h"

#include "fuelio_reader.h"
#include "fuelly_reader.h"
#include "lubelogger_reader.h"
#include "mapped_reader.h"
#include "own_reader.h"
#include "row_reader.h"
#include "text/text_helpers.h"
#include "transfer_tables.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Declared here so ReadImportFiles and ReadImportDevice, defined above it, can call it.
ImportPlan ReadDevice(QIODevice& device, const QString& fileName, const ImportOptions& options);

// Rows between two reports of progress: often enough to keep a window
// responsive, seldom enough to cost nothing.
constexpr int kProgressRows = 2000;

// The units the file states, or those chosen; a file that states none
// leaves them open until the user chooses.
void SetUnits(ImportPlan& plan, const ImportOptions& options, DistanceUnit distance,
              VolumeUnit volume, bool stated) {
    // Units the user gave replace the format's defaults, and units count as open only when neither
    // the file nor the user states them; LubeLogger passes stated false, so its units stay open
    // unless chosen.
    plan.distance = options.unitsGiven ? options.distance : distance;
    plan.volume = options.unitsGiven ? options.volume : volume;
    plan.unitsOpen = !stated && !options.unitsGiven;
}

// Fuelly names its units in the header: the volume column, the trip
// distance column and the fuel economy column.
void FuellyUnits(ImportPlan& plan, const ImportOptions& options, const HeaderIndex& names) {
    // An economy column settles a unit the volume or distance headers leave unsaid, e.g. "l/100km"
    // with no "gallons" gives litres.
    const bool metricEconomy = names.Has(QStringLiteral("l/100km")) ||
                               names.Has(QStringLiteral("km/l")) ||
                               names.Has(QStringLiteral("l/100 km"));
    const bool litres = names.Has(QStringLiteral("litres")) || names.Has(QStringLiteral("liters"));
    const bool gallons = names.Has(QStringLiteral("gallons"));
    const bool km = names.Has(QStringLiteral("km")) || names.Has(QStringLiteral("kilometers"));
    const bool miles = names.Has(QStringLiteral("miles")) || names.Has(QStringLiteral("mpg"));
    // With no unit column at all the defaults are US gallons and miles.
    const VolumeUnit volume =
        litres || (!gallons && metricEconomy) ? VolumeUnit::Litre : VolumeUnit::UsGallon;
    const DistanceUnit distance =
        km || (!miles && metricEconomy) ? DistanceUnit::Km : DistanceUnit::Mile;
    // Stated only with a volume column and a distance or economy column: "gallons" with "mpg"
    // gives US gallons and miles, stated, while "l/100km" alone gives litres and km, still open.
    SetUnits(plan, options, distance, volume,
             (litres || gallons) && (km || miles || metricEconomy));
    if (!plan.unitsOpen && !options.unitsGiven)
        plan.notes << QStringLiteral("单位取自文件的表头：%1、%2。")
                          .arg(UnitName(plan.distance), UnitName(plan.volume));
}

void AddUnitNotes(ImportPlan& plan) {
    // Own files are already in km and litres, and open units are not known yet, so neither gets a
    // note.
    if (plan.format == ImportFormat::Own || plan.unitsOpen)
        return;
    // Charging records take their quantity as kWh, so only the distance conversion is noted, along
    // with how the unit price is found.
    if (plan.quantityInKWh) {
        plan.notes << (plan.distance == DistanceUnit::Km
                           ? QStringLiteral("里程按公里读入，不换算；")
                           : QStringLiteral("里程由%1换算为公里（1 %1 = %2 公里）；")
                                 .arg(UnitName(plan.distance))
                                 .arg(KmPerUnit(plan.distance))) +
                          QStringLiteral("数量按千瓦时(kWh)读作充电量，单价为总金额 ÷ 充电量。");
        return;
    }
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

// Reads the dates the rows carry as written, in the order the options
// give or the file shows; a date that does not read in that order skips
// its row. While the order is open the dates stay as written.
void ResolveDates(ImportPlan& plan, const std::optional<DateOrder>& chosen) {
    const DateOrderEvidence& evidence = plan.dateEvidence;
    // A chosen order wins; otherwise one-sided evidence decides, and with no day-first row and no
    // ambiguity the dates are read year first. Rows with both day-first and month-first dates
    // leave it open.
    if (chosen)
        plan.dateOrder = chosen;
    else if (evidence.dayFirstLine > 0 && evidence.monthFirstLine == 0)
        plan.dateOrder = DateOrder::DayMonthYear;
    else if (evidence.monthFirstLine > 0 && evidence.dayFirstLine == 0)
        plan.dateOrder = DateOrder::MonthDayYear;
    else if (evidence.dayFirstLine == 0 && !evidence.ambiguous)
        plan.dateOrder = DateOrder::YearMonthDay; // every date is year first
    if (!plan.dateOrder) {
        // Rows that contradict each other leave it open as well.
        plan.dateEvidence.ambiguous = true;
        return;
    }
    const DateOrder order = *plan.dateOrder;
    // Where no row tells, the dates left read alike either way (03/03/2025).
    const DateOrder reading = order == DateOrder::YearMonthDay ? DateOrder::MonthDayYear : order;
    if (!chosen && order == DateOrder::DayMonthYear)
        plan.notes << QStringLiteral("日期按日/月/年读（第 %1 行的“%2”日在前）。")
                          .arg(evidence.dayFirstLine)
                          .arg(evidence.dayFirstText);
    if (!chosen && order == DateOrder::MonthDayYear)
        plan.notes << QStringLiteral("日期按月/日/年读（第 %1 行的“%2”月在前）。")
                          .arg(evidence.monthFirstLine)
                          .arg(evidence.monthFirstText);
    static const QString keys[] = {QStringLiteral("DateTimee"), QStringLiteral("BuyDate"),
                                   QStringLiteral("DueDate"), QStringLiteral("DoneDate")};
    // Rewrites each date column of the record's table to its stored form. The first one that does
    // not read adds a skip and returns true, so remove_if drops the whole record, including
    // columns already rewritten.
    const auto unreadable = [&](ImportRecord& record) {
        const TransferTable* table = FindTransferTable(record.table);
        for (const QString& key : keys) {
            const int column = table ? table->ColumnOfKey(key) : -1;
            if (column < 0 || record.values.At(column).toString().isEmpty())
                continue;
            const QString written = record.values.At(column).toString();
            const QDate date = ParseImportDate(written, reading);
            if (!date.isValid()) {
                plan.skipped.push_back(
                    {record.line,
                     QStringLiteral("“%1”不能按%2读成日期").arg(written, DateOrderName(order)),
                     {}});
                return true;
            }
            record.values.Set(column, StoredDate(date));
        }
        return false;
    };
    // remove_if keeps the order of the records it keeps. The new skips were appended out of line
    // order, so the list is sorted again; the stable sort keeps skips of one line in their order.
    const auto kept = std::remove_if(plan.records.begin(), plan.records.end(), unreadable);
    if (kept != plan.records.end()) {
        plan.records.erase(kept, plan.records.end());
        std::stable_sort(plan.skipped.begin(), plan.skipped.end(),
                         [](const ImportSkip& a, const ImportSkip& b) { return a.line < b.line; });
    }
}

// Our own files carry each record's car. One car's records go into the
// car chosen; the records of several cars need the car list to tell whose
// they are, and are never merged into one car.
void SeparateCars(ImportPlan& plan) {
    // Only own files carry a car column. The first record's table stands for all of them, since
    // one own file is read as one table.
    if (plan.format != ImportFormat::Own || plan.records.empty())
        return;
    const TransferTable* table = FindTransferTable(plan.records.front().table);
    const int column = table->ColumnOfKey(QStringLiteral("CarID"));
    // Records of the car list become the plan's cars as file id and name, and are no records to
    // import.
    if (table->table == QLatin1String("CarList")) {
        const int name = table->ColumnOfKey(QStringLiteral("Name"));
        for (const ImportRecord& record : plan.records)
            plan.cars.push_back(
                {record.values.At(column).toString(), record.values.At(name).toString(), {}});
        plan.records.clear();
        return;
    }
    if (column < 0)
        return;
    QSet<QString> cars;
    for (const ImportRecord& record : plan.records)
        cars.insert(record.values.At(column).toString());
    // With one car, fileCar stays empty, so CarOf gives the car the user chose. With several,
    // ReadImportDevice rejects the file, and ReadImportFiles sets fileCar from CarID itself.
    if (cars.size() > 1) {
        for (ImportRecord& record : plan.records)
            record.fileCar = record.values.At(column).toString();
        plan.notes
            << QStringLiteral("文件中有 %1 辆车的记录，各自导入自己的车辆。").arg(cars.size());
    }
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
    return column >= 0 ? values.At(column) : QVariant();
}

QStringList MappableTables() {
    return {kRefuel,    QStringLiteral("Repair"), kMaintain, QStringLiteral("Accident"),
            kDailyCost, QStringLiteral("CarLog"), kCharge};
}

QStringList FuelRecordTables(EnergyType type) {
    // A car that only burns fuel shows fill-ups on the refuel page alone.
    if (!ChargesBattery(type))
        return {kRefuel};
    // A car that only charges has no refuel page to show fill-ups on.
    if (!BurnsFuel(type))
        return {kCharge};
    return {kRefuel, kCharge};
}

// Formats whose rows already name their table, such as Fuelly and Fuelio, offer no choice.
QStringList ImportPlan::JournalChoices() const {
    switch (format) {
    case ImportFormat::LubeLoggerFuel:
        return fuelTables;
    case ImportFormat::LubeLoggerService:
        return {kMaintain, QStringLiteral("Repair"), kDailyCost};
    case ImportFormat::Own:
        return ownTables;
    case ImportFormat::Mapped:
        return MappableTables();
    default:
        return {};
    }
}

bool ImportPlan::NeedsGauges() const {
    return std::any_of(records.begin(), records.end(),
                       [](const ImportRecord& record) { return record.needsGauges; });
}

namespace {

// The three numbers of a date, as written: "05/02/2025" gives 5, 2, 2025
// and the length of each. False when the text is no date of numbers.
struct DateParts {
    // Filled digit by digit by SplitDate, starting from zero.
    int number[3] = {0, 0, 0};
    int length[3] = {0, 0, 0};
};

// "2025-03-04T10:00" gives 2025, 3, 4 with lengths 4, 2, 2: the text stops at the first space or T
// after the first character, and each part takes up to 4 ASCII digits. "12345/1/1", "1-2/2025" and
// "1//2025" all fail.
bool SplitDate(const QString& text, DateParts& parts) {
    const QString trimmed = text.trimmed();
    qsizetype end = trimmed.size();
    for (qsizetype i = 1; i < trimmed.size(); ++i)
        if (trimmed[i] == QLatin1Char(' ') || trimmed[i] == QLatin1Char('T')) {
            end = i;
            break;
        }
    int part = 0;
    QChar separator;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = trimmed[i];
        if (c.isDigit() && c.unicode() < 128) {
            if (parts.length[part] >= 4)
                return false;
            parts.number[part] = parts.number[part] * 10 + (c.unicode() - '0');
            ++parts.length[part];
            continue;
        }
        const bool isSeparator =
            c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('.');
        // One kind of separator throughout, between numbers.
        if (!isSeparator || part == 2 || parts.length[part] == 0 ||
            (!separator.isNull() && c != separator))
            return false;
        separator = c;
        ++part;
    }
    return part == 2 && parts.length[2] > 0;
}

QDate DateOf(int year, int month, int day) {
    const QDate date(year, month, day);
    // An impossible day such as 31/02, or a date IsStorableDate refuses, gives a null date.
    return date.isValid() && IsStorableDate(date) ? date : QDate();
}

} // namespace

QDate ParseImportDate(const QString& text, DateOrder order) {
    DateParts p;
    if (!SplitDate(text, p))
        return {};
    // A 4-digit first part is always year, month, day, whatever the order, with month and day of
    // at most 2 digits.
    if (p.length[0] == 4)
        return p.length[1] <= 2 && p.length[2] <= 2 ? DateOf(p.number[0], p.number[1], p.number[2])
                                                    : QDate();
    // Otherwise the first two parts must have 1 or 2 digits and the year 2 or 4; under
    // DayMonthYear "5/2/25" gives 5 February 2025.
    if (order == DateOrder::YearMonthDay || p.length[0] > 2 || p.length[1] > 2 ||
        (p.length[2] != 2 && p.length[2] != 4))
        return {};
    // Two-digit years are this century's.
    const int year = p.length[2] == 2 ? 2000 + p.number[2] : p.number[2];
    return order == DateOrder::DayMonthYear ? DateOf(year, p.number[1], p.number[0])
                                            : DateOf(year, p.number[0], p.number[1]);
}

void DateOrderEvidence::Add(const QString& text, int line) {
    DateParts p;
    // Year-first dates say nothing about the order.
    if (!SplitDate(text, p) || p.length[0] == 4)
        return;
    const int first = p.number[0], second = p.number[1];
    if (first > 12 && second <= 12 && dayFirstLine == 0) {
        dayFirstLine = line;
        dayFirstText = text.trimmed();
    } else if (second > 12 && first <= 12 && monthFirstLine == 0) {
        monthFirstLine = line;
        monthFirstText = text.trimmed();
    } else if (first <= 12 && second <= 12 && first != second)
        ambiguous = true;
}

namespace {

// Digits with a decimal mark and, when they group by three, group
// separators: "1,234.5"; with decimalComma "1.234,5". Where both marks
// appear the later one is the decimal mark whatever decimalComma says.
bool ParseGroupedNumber(QString t, bool decimalComma, double& value) {
    // Ordinary, no-break, narrow no-break and thin spaces are removed, and the Unicode minus
    // becomes a hyphen.
    for (const QChar blank : {QChar(0x20), QChar(0xA0), QChar(0x202F), QChar(0x2009)})
        t.remove(blank);
    t.replace(QChar(0x2212), QLatin1Char('-'));
    const qsizetype comma = t.lastIndexOf(QLatin1Char(','));
    const qsizetype point = t.lastIndexOf(QLatin1Char('.'));
    // In "1.234,5" the comma comes later, so it is the decimal mark even in a file read with a
    // decimal point.
    if (comma >= 0 && point >= 0)
        decimalComma = comma > point;
    const QChar group = decimalComma ? QLatin1Char('.') : QLatin1Char(',');
    // Group marks must group by three: "1,234" reads 1234, while "1,5" with a decimal point fails
    // the pattern and is no number.
    if (t.contains(group) || t.contains(QLatin1Char('\''))) {
        static const QRegularExpression grouped[] = {
            QRegularExpression(QStringLiteral("^[-+]?\\d{1,3}([,'’]\\d{3})+(\\.\\d*)?$")),
            QRegularExpression(QStringLiteral("^[-+]?\\d{1,3}([.'’]\\d{3})+(,\\d*)?$"))};
        if (!grouped[decimalComma ? 1 : 0].match(t).hasMatch())
            return false;
        t.remove(group);
        t.remove(QLatin1Char('\''));
        t.remove(QChar(0x2019));
    }
    // QLocale::c() reads only a point as the decimal mark.
    if (decimalComma)
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(number) || std::abs(number) >= kTypedNumberLimit)
        return false;
    // Adding 0.0 turns -0.0 into 0.
    value = number + 0.0;
    return true;
}

} // namespace

bool ParseImportNumber(const QString& text, double& value, bool decimalComma) {
    const QString trimmed = text.trimmed();
    // A blank field reads as 0 and counts as read.
    value = 0;
    return trimmed.isEmpty() || ParseGroupedNumber(trimmed, decimalComma, value);
}

bool ParseImportMoney(const QString& text, double& value, bool decimalComma) {
    value = 0;
    QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    bool negative = false;
    // A number in brackets is negative, as accounts write it: "(12.50)" gives -12.5.
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    // A sign, a currency before, a sign, the number, a currency after.
    static const QString currency = QStringLiteral(
        "(?:\\p{Sc}|[A-Z]{3}|R\\$|zł|zl|kr\\.?|Kč|Ft|lei|Lei|RMB|元|円|руб\\.?|₽)");
    static const QRegularExpression money(
        QStringLiteral(
            "^([-−+]?)\\s*%1?\\s*([-−+]?)\\s*([\\d.,'’\\s\\x{00A0}\\x{202F}]*\\d[\\d.,]*)"
            "\\s*%1?$")
            .arg(currency));
    const QRegularExpressionMatch match = money.match(t);
    // A sign may stand before or after a leading currency, but not in both places: "-€5" and "€-5"
    // read, while "-€-5" does not. "USD 1,234.50" gives 1234.5.
    if (!match.hasMatch() || (!match.capturedView(1).isEmpty() && !match.capturedView(2).isEmpty()))
        return false;
    const QStringView sign =
        match.capturedView(1).isEmpty() ? match.capturedView(2) : match.capturedView(1);
    // Brackets and a sign together are refused.
    if (negative && !sign.isEmpty())
        return false;
    double number = 0;
    if (!ParseGroupedNumber(match.captured(3), decimalComma, number))
        return false;
    negative = negative || sign == QLatin1String("-") || sign == QString(QChar(0x2212));
    // Adding 0.0 keeps "-0" from giving -0.0.
    value = (negative ? -number : number) + 0.0;
    return true;
}

QString ImportPlan::CarOf(const ImportRecord& record, const QString& carId) const {
    // A record whose file car is in the list goes to the car mapped to it; any other goes to
    // carId.
    for (const ImportCar& car : cars)
        if (car.fileId == record.fileCar)
            return car.carId;
    return carId;
}

ImportPlan ReadImportFiles(const QStringList& paths, const ImportOptions& options) {
    ImportPlan all;
    all.format = ImportFormat::Own;
    const TransferTable& carList = *FindTransferTable(QStringLiteral("CarList"));
    QStringList sorted = paths;
    // The car list first, so the records find their cars.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QString& a, const QString& b) {
        return QFileInfo(a).fileName() == carList.fileName &&
               QFileInfo(b).fileName() != carList.fileName;
    });
    for (const QString& path : sorted) {
        const QString name = QFileInfo(path).fileName();
        QFile file(path);
        ImportPlan plan;
        if (!file.open(QIODevice::ReadOnly))
            plan.error = QStringLiteral("无法打开文件：%1").arg(file.errorString());
        else
            plan = ReadDevice(file, name, options);
        // Each file must be an own export; any failure ends the whole read with that file's name
        // and no records.
        if (plan.error.isEmpty() && plan.format != ImportFormat::Own)
            plan.error = QStringLiteral("不是本程序导出的文件。");
        if (!plan.error.isEmpty()) {
            all.error = QStringLiteral("“%1”：%2").arg(name, plan.error);
            all.records.clear();
            return all;
        }
        all.files << name;
        all.rows += plan.rows;
        // The plan shows the encoding of the last file read.
        all.encoding = plan.encoding;
        for (ImportSkip& skip : plan.skipped) {
            skip.file = name;
            all.skipped.push_back(std::move(skip));
        }
        for (const QString& note : plan.notes)
            all.notes << QStringLiteral("%1：%2").arg(name, note);
        for (ImportCar& car : plan.cars)
            all.cars.push_back(std::move(car));
        for (ImportRecord& record : plan.records) {
            record.fileCar = record.Value(QStringLiteral("CarID")).toString();
            // Cars come from files read earlier, so a record whose CarID is not in the car list is
            // skipped with the file's name.
            if (!record.fileCar.isEmpty() &&
                std::none_of(all.cars.begin(), all.cars.end(),
                             [&](const ImportCar& car) { return car.fileId == record.fileCar; })) {
                all.skipped.push_back({record.line,
                                       QStringLiteral("车辆列表中没有车辆 %1").arg(record.fileCar),
                                       name});
                continue;
            }
            all.records.push_back(std::move(record));
        }
    }
    // The error is set, but the records gathered are kept in the plan.
    if (all.cars.empty())
        all.error =
            QStringLiteral("没有车辆列表（%1），不知道记录属于哪辆车。").arg(carList.fileName);
    return all;
}

ImportPlan ReadImportFile(const QString& path, const ImportOptions& options) {
    // Only the file names an export writes are read; other files in the folder are left.
    if (QFileInfo(path).isDir()) {
        // Every file an export writes that is in the folder.
        QStringList paths;
        const QDir folder(path);
        for (const TransferTable& table : TransferTables())
            if (folder.exists(table.fileName))
                paths << folder.filePath(table.fileName);
        if (paths.isEmpty()) {
            ImportPlan plan;
            plan.error = QStringLiteral("文件夹中没有本程序导出的文件。");
            return plan;
        }
        return ReadImportFiles(paths, options);
    }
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
    ImportPlan plan = ReadDevice(device, fileName, options);
    // fileCar is set here only by SeparateCars, when an own file holds several cars.
    const bool mixed =
        std::any_of(plan.records.begin(), plan.records.end(),
                    [](const ImportRecord& record) { return !record.fileCar.isEmpty(); });
    if (mixed) {
        plan.error = QStringLiteral("文件中有几辆车的记录，不能都导入一辆车。请选择整个导出文件夹"
                                    "（连同车辆列表.csv）导入，各车的记录回到各自的车辆。");
        plan.records.clear();
    }
    return plan;
}

namespace {

ImportPlan ReadDevice(QIODevice& device, const QString& fileName, const ImportOptions& options) {
    ImportPlan plan;
    CsvReader reader(device);
    CsvRecord header;
    // With no first record, a reader error is reported when there is one; otherwise the file is
    // empty.
    if (!reader.Next(header)) {
        plan.error = reader.Error().isEmpty() ? QStringLiteral("文件是空的，没有可导入的记录。")
                                              : reader.Error();
        return plan;
    }
    plan.encoding = reader.Encoding();
    plan.separator = reader.Separator();
    // Spreadsheets that separate by semicolons do so as the comma is their
    // decimal mark.
    plan.decimalComma = plan.separator == QLatin1Char(';');

    const HeaderIndex names(header.fields);
    std::unique_ptr<RowReader> rows;
    if (Field(header, 0).startsWith(QLatin1String("##"))) {
        plan.format = ImportFormat::Fuelio;
        SetUnits(plan, options, DistanceUnit::Km, VolumeUnit::Litre, true);
        rows = std::make_unique<FuelioReader>(plan, options);
        // Fuelio's first row is its first section row, so it goes to the reader as well.
        rows->Row(header);
    } else if (const auto own = MatchTransferTables(header.fields, fileName); !own.empty()) {
        const TransferTable* chosen = own.front();
        for (const TransferTable* entry : own) {
            plan.ownTables << entry->table;
            if (entry->table == options.ownTable)
                chosen = entry;
        }
        const TransferTable& table = *chosen;
        plan.format = ImportFormat::Own;
        SetUnits(plan, options, DistanceUnit::Km, VolumeUnit::Litre, true);
        rows = std::make_unique<OwnReader>(plan, options, table,
                                           static_cast<int>(header.fields.size()));
    } else if (names.Has(QStringLiteral("fuelup_date"))) {
        plan.format = ImportFormat::Fuelly;
        FuellyUnits(plan, options, names);
        rows = std::make_unique<FuellyReader>(plan, options, header.fields);
    } else if (names.Has(QStringLiteral("fuelconsumed")) && names.Has(QStringLiteral("date"))) {
        plan.format = ImportFormat::LubeLoggerFuel;
        plan.fuelTables = options.fuelTables.isEmpty() ? QStringList{kRefuel} : options.fuelTables;
        const QString table = plan.fuelTables.contains(options.fuelTable) ? options.fuelTable
                                                                          : plan.fuelTables.front();
        SetUnits(plan, options, DistanceUnit::Km, VolumeUnit::Litre, false);
        // A charge journal reads the quantity as kWh, and then the volume unit is no open
        // question.
        plan.quantityInKWh = table == kCharge;
        plan.unitsOpenVolume = !plan.quantityInKWh;
        rows = std::make_unique<LubeLoggerFuelReader>(plan, options, header.fields, table);
    } else if (names.Has(QStringLiteral("date")) && names.Has(QStringLiteral("odometer")) &&
               names.Has(QStringLiteral("description")) && names.Has(QStringLiteral("cost"))) {
        plan.format = ImportFormat::LubeLoggerService;
        SetUnits(plan, options, DistanceUnit::Km, VolumeUnit::Litre, false);
        plan.unitsOpenVolume = false; // its records hold no fuel
        rows = std::make_unique<LubeLoggerServiceReader>(plan, options, header.fields);
    } else {
        plan.format = ImportFormat::Mapped;
        plan.headers = header.fields;
        // Its columns are chosen as kilometres and litres.
        SetUnits(plan, options, DistanceUnit::Km, VolumeUnit::Litre, true);
        rows = std::make_unique<MappedReader>(plan, options, header.fields);
    }

    CsvRecord record;
    // At least 1, so a device that reports no size does not divide by zero; progress is BytesRead
    // × 100 / size, capped at 100.
    const qint64 size = std::max<qint64>(device.size(), 1);
    while (reader.Next(record)) {
        ++plan.rows;
        rows->Row(record);
        // Every 2000 rows the callback gets the percent, and returning false cancels with no
        // records.
        if (options.progress && plan.rows % kProgressRows == 0 &&
            !options.progress(
                static_cast<int>(std::min<qint64>(reader.BytesRead() * 100 / size, 100)))) {
            plan.error = kImportCancelled;
            plan.records.clear();
            return plan;
        }
        // Checked after each row, so the read stops as soon as the count passes the limit.
        if (static_cast<int>(plan.records.size()) > kMaxImportRecords) {
            plan.error = QStringLiteral("文件中的记录超过 %1 条，不像一辆车的记录，没有导入。")
                             .arg(kMaxImportRecords);
            plan.records.clear();
            return plan;
        }
    }
    // A read error discards every record, even when many rows were read.
    if (!reader.Error().isEmpty()) {
        plan.error = reader.Error();
        plan.records.clear();
        return plan;
    }
    rows->Finish();
    // The date order needs the evidence of all rows, so it is settled only after the last one,
    // before cars are counted on the records kept.
    ResolveDates(plan, options.dateOrder);
    SeparateCars(plan);
    AddUnitNotes(plan);
    return plan;
}

} // namespace
