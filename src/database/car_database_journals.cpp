// The journal and remembered-input operations of the car database.

#include "car_database.h"

#include "car_database_internal.h"
#include "car_schema.h"
#include "text/text_helpers.h"

#include <algorithm>
#include <cmath>

namespace {

using TextMember = QString JOURNALREC::*;
using NumberMember = double JOURNALREC::*;

// Which field of a journal record holds which column.
const QHash<QString, TextMember>& TextMembers() {
    static const QHash<QString, TextMember> members{
        {QStringLiteral("CarID"), &JOURNALREC::CarID},
        {QStringLiteral("RecID"), &JOURNALREC::RecID},
        {QStringLiteral("DateTimee"), &JOURNALREC::DateTimee},
        {QStringLiteral("Mark"), &JOURNALREC::Mark},
        {QStringLiteral("Content"), &JOURNALREC::Content},
        {QStringLiteral("Provider"), &JOURNALREC::Provider},
        {QStringLiteral("Name"), &JOURNALREC::Name},
        {QStringLiteral("ChargeMode"), &JOURNALREC::ChargeMode},
        {QStringLiteral("Reserved1"), &JOURNALREC::Reserved1}};
    return members;
}

const QHash<QString, NumberMember>& NumberMembers() {
    static const QHash<QString, NumberMember> members{
        {QStringLiteral("Miles"), &JOURNALREC::Miles},
        {QStringLiteral("Amount"), &JOURNALREC::Amount},
        {QStringLiteral("Price"), &JOURNALREC::Price},
        {QStringLiteral("FuelMeter1"), &JOURNALREC::FuelMeter1},
        {QStringLiteral("FuelMeter2"), &JOURNALREC::FuelMeter2},
        {QStringLiteral("Countt"), &JOURNALREC::Countt},
        {QStringLiteral("KWh"), &JOURNALREC::KWh},
        {QStringLiteral("SocBefore"), &JOURNALREC::SocBefore},
        {QStringLiteral("SocAfter"), &JOURNALREC::SocAfter}};
    return members;
}

bool IsNumberField(const CMyField* field) {
    return field && (field->Type == FieldType::Double || field->Type == FieldType::Integer);
}

// Countt counts pieces and battery levels are whole percents; every other
// number is kept to two decimals.
int DecimalsOf(const QString& column) {
    return column == QLatin1String("Countt") || column == QLatin1String("SocBefore") ||
                   column == QLatin1String("SocAfter")
               ? 0
               : 2;
}

// The columns a journal page may change after the record was inserted.
bool IsEditableColumn(const QString& table, const QString& column) {
    static const QHash<QString, QStringList> editable{
        {QStringLiteral("Refuel"),
         {"DateTimee", "Mark", "Miles", "Amount", "Price", "FuelMeter1", "FuelMeter2"}},
        {QStringLiteral("Repair"), {"DateTimee", "Content", "Provider", "Mark", "Miles", "Amount"}},
        {QStringLiteral("Maintain"),
         {"DateTimee", "Content", "Provider", "Mark", "Miles", "Amount"}},
        {QStringLiteral("Accident"), {"DateTimee", "Content", "Mark", "Miles", "Amount"}},
        {QStringLiteral("DailyCost"), {"DateTimee", "Content", "Mark", "Miles", "Amount"}},
        {QStringLiteral("CarLog"), {"DateTimee", "Mark", "Miles"}},
        {QStringLiteral("Accessory"),
         {"DateTimee", "Name", "Provider", "Mark", "Miles", "Price", "Countt"}},
        {QStringLiteral("Charge"),
         {"DateTimee", "Mark", "Miles", "Amount", "Price", "KWh", "SocBefore", "SocAfter",
          "ChargeMode"}}};
    return editable.value(table).contains(column);
}

// Tables whose rows carry a record identifier.
const CMyTable* FindRecordTable(const QString& table) {
    if (table == QLatin1String("InputHistory") || table == QLatin1String("Reminder"))
        return FindSchemaTable(table);
    return FindJournalTable(table);
}

const CMyField* FindNumberColumn(const CMyTable* table, const QString& column) {
    const CMyField* field = table ? FindSchemaField(*table, column) : nullptr;
    return IsNumberField(field) ? field : nullptr;
}

// A remembered text as InputHistory.Content holds it: at most the column's
// width, which is narrower than the journal texts it is taken from.
QString RememberedContent(const QString& text) {
    static const int width = [] {
        const CMyTable* table = FindSchemaTable(QStringLiteral("InputHistory"));
        const CMyField* field =
            table ? FindSchemaField(*table, QStringLiteral("Content")) : nullptr;
        return field ? field->Size : -1;
    }();
    return LeftWithin(text, width);
}

// Rows whose number in the column is finite: only those are added up.
QString FiniteCondition(const QString& column) {
    return QStringLiteral("abs(\"%1\") <= 1.7976931348623157e308").arg(column);
}

} // namespace

// Looks up the record by CarID and RecID first, so a second insert of the same pair stops at the
// prompt and writes nothing. Otherwise it lists every column of the schema table in schema order,
// with one placeholder and one value each, so the three lists stay aligned.
InsertResult CCarDatabase::InsertJournalRecord(const QString& table, const JOURNALREC& record) {
    const CMyTable* definition = FindJournalTable(table);
    if (!definition || record.RecID.isEmpty())
        return InsertResult::NotDone;
    auto rs = m_connection.Execute(
        QStringLiteral("SELECT * FROM \"%1\" WHERE CarID = ? AND RecID = ?").arg(definition->Name),
        {record.CarID, record.RecID});
    if (!rs || !rs->IsOpen())
        return InsertResult::NotDone;
    // Read before Close, because the recordset is closed before the INSERT runs.
    const bool exists = !rs->IsEOF();
    rs->Close();
    if (exists) {
        ShowPrompt(m_prompt, QStringLiteral("记录已经存在，插入失败！"));
        return InsertResult::AlreadyExists;
    }

    QStringList columns, marks;
    QVariantList values;
    for (const CMyField& field : definition->Fields) {
        // Quoted as identifiers. The names come from the schema definition, not from the caller,
        // so splicing them into the statement is bounded by the schema.
        columns << QLatin1Char('"') + field.Name + QLatin1Char('"');
        marks << QStringLiteral("?");
        if (const auto text = TextMembers().find(field.Name); text != TextMembers().end())
            values << record.*text.value();
        else if (const auto number = NumberMembers().find(field.Name);
                 number != NumberMembers().end()) {
            // A non-finite number returns from inside the loop, before Write is reached, so no
            // part of the record is stored.
            const double value = record.*number.value();
            if (!std::isfinite(value))
                return InsertResult::NotDone; // a number that cannot be shown or added is never
                                              // stored
            values << RoundTo(value, DecimalsOf(field.Name));
        } else
            values << QString(); // spare columns are written empty
    }
    // The placeholders bind in the order the loop appended columns and values; the table name is
    // the schema's own spelling, not the caller's.
    const bool stored = Write(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                  .arg(definition->Name, columns.join(QStringLiteral(", ")),
                                       marks.join(QStringLiteral(", "))),
                              values);
    return stored ? InsertResult::Inserted : InsertResult::NotDone;
}

// Gives true only when the statement ran and at least one row changed, so a CarID and RecID pair
// that matches nothing gives false. The column must pass both IsEditableColumn and the schema
// lookup, so CarID and RecID themselves can never be rewritten here.
bool CCarDatabase::UpdateJournalField(const QString& table, const QString& carId,
                                      const QString& recId, const QString& column,
                                      const QString& cellText) {
    const CMyTable* definition = FindJournalTable(table);
    if (!definition || !IsEditableColumn(definition->Name, column))
        return false;
    const CMyField* field = FindSchemaField(*definition, column);
    if (!field)
        return false;
    // A number cell is parsed with ExtractNumber and rounded by the column's DecimalsOf, so a
    // Countt or battery-level cell is stored whole. Any other column stores the cell text as
    // typed.
    const QVariant value = IsNumberField(field)
                               ? QVariant(RoundTo(ExtractNumber(cellText), DecimalsOf(field->Name)))
                               : QVariant(cellText);
    return Write(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE CarID = ? AND RecID = ?")
                     .arg(definition->Name, field->Name),
                 {value, carId, recId}) &&
           m_connection.Changes() > 0;
}

// Calls expect exactly once, before the first take, and then take once per row in the engine's
// order. On an unknown table or a failed query it returns false and calls neither. The count comes
// from a separate COUNT query, so callers use it only to size their storage.
bool CCarDatabase::ScanJournal(const QString& table, const QString& carId,
                               const std::function<void(int count)>& expect,
                               const std::function<void(JOURNALREC& record)>& take) {
    const CMyTable* definition = FindJournalTable(table);
    if (!definition)
        return false;
    // Ordered by the caller rather than by the engine: its sorter copies
    // every column of every row and costs several times the read itself.
    auto rs = m_connection.Execute(
        QStringLiteral("SELECT * FROM \"%1\" WHERE CarID = ?").arg(definition->Name), {carId});
    if (!rs || !rs->IsOpen())
        return false;

    // Columns are resolved once; every row is then read by position. The car
    // is the one asked for, so its identifier is shared, not read per row.
    std::vector<std::pair<int, TextMember>> texts;
    std::vector<std::pair<int, NumberMember>> numbers;
    for (const CMyField& field : definition->Fields) {
        // A schema column the result set lacks (index below 0) is skipped and keeps the record's
        // default. CarID is skipped here because it is filled from the argument instead.
        const int index = rs->ColumnIndex(field.Name);
        if (index < 0 || field.Name == QLatin1String("CarID"))
            continue;
        if (const auto text = TextMembers().find(field.Name); text != TextMembers().end())
            texts.emplace_back(index, text.value());
        else if (const auto number = NumberMembers().find(field.Name);
                 number != NumberMembers().end())
            numbers.emplace_back(index, number.value());
    }
    // Trimmed once, not per row; every record gets this same value.
    const QString owner = TrimRight(carId);
    // Sized once: growing a large list step by step costs more in fresh
    // memory than counting the rows first.
    expect(CountRecords(m_connection, definition->Name, carId));
    for (; !rs->IsEOF(); rs->MoveNext()) {
        JOURNALREC record;
        record.CarID = owner;
        for (const auto& [index, member] : texts) {
            QString value;
            // When the value cannot be read, the member keeps its default rather than an empty
            // read.
            if (rs->GetValueString(index, value))
                record.*member = TrimRight(value);
        }
        // A number no page can show or add up counts as nothing.
        for (const auto& [index, member] : numbers)
            if (rs->GetValueDouble(index, record.*member) && !std::isfinite(record.*member))
                record.*member = 0;
        // Passed as a non-const reference so the callback may move the record out; ListJournal
        // does, and the record is rebuilt on the next pass.
        take(record);
    }
    return true;
}

// Returns nothing when ScanJournal fails, and an empty vector when the car has no rows.
std::optional<std::vector<JOURNALREC>> CCarDatabase::ListJournal(const QString& table,
                                                                 const QString& carId) {
    std::vector<JOURNALREC> read;
    if (!ScanJournal(
            table, carId, [&](int count) { read.reserve(static_cast<size_t>(std::max(count, 0))); },
            [&](JOURNALREC& record) { read.push_back(std::move(record)); }))
        return std::nullopt;

    // By date text, then in the order the records were entered. The engine
    // reads them through the index of the car's dates, so usually only the
    // records of one date need putting in order among themselves.
    const auto byDate = [](const JOURNALREC& a, const JOURNALREC& b) {
        return a.DateTimee < b.DateTimee;
    };
    const auto byEntry = [](const JOURNALREC& a, const JOURNALREC& b) { return a.RecID < b.RecID; };
    // Two paths. If the dates are out of order, one full sort by date and then RecID. If they are
    // already in date order, only each run of equal dates is checked and sorted by RecID. Example:
    // dates A, A, B with RecIDs 2, 1, 3 are in date order, so only the A run is sorted, giving 1,
    // 2, 3.
    if (!std::is_sorted(read.begin(), read.end(), byDate)) {
        std::sort(read.begin(), read.end(), [&](const JOURNALREC& a, const JOURNALREC& b) {
            // Equal dates are those where neither is less than the other; only then does RecID
            // decide, which keeps a strict weak ordering for std::sort.
            return byDate(a, b) || (!byDate(b, a) && byEntry(a, b));
        });
        return read;
    }
    for (auto first = read.begin(); first != read.end();) {
        // In a date-sorted range, upper_bound finds the end of the run whose date equals the first
        // one's; the next run starts there.
        const auto last = std::upper_bound(first, read.end(), *first, byDate);
        if (!std::is_sorted(first, last, byEntry))
            std::sort(first, last, byEntry);
        first = last;
    }
    return read;
}

// The member lists follow the schema's column order, without CarID. For an unknown table both stay
// empty, but ScanJournal then fails, so the result is nothing anyway.
std::optional<CLoadedJournal> CCarDatabase::LoadJournal(const QString& table,
                                                        const QString& carId) {
    std::vector<TextMember> texts;
    std::vector<NumberMember> numbers;
    if (const CMyTable* definition = FindJournalTable(table)) {
        for (const CMyField& field : definition->Fields) {
            if (field.Name == QLatin1String("CarID"))
                continue;
            if (const auto text = TextMembers().find(field.Name); text != TextMembers().end())
                texts.push_back(text.value());
            else if (const auto number = NumberMembers().find(field.Name);
                     number != NumberMembers().end())
                numbers.push_back(number.value());
        }
    }
    // Given the trimmed car identifier and the member lists, in the same schema order ScanJournal
    // reads them.
    CLoadedJournal journal(TrimRight(carId), std::move(texts), std::move(numbers));
    if (!ScanJournal(
            table, carId, [&](int count) { journal.reserve(count); },
            [&](JOURNALREC& record) { journal.Append(record); }))
        return std::nullopt;
    journal.SortByDateAndEntry();
    journal.Squeeze();
    return journal;
}

// InputHistory and Reminder rows can be deleted here too, through FindRecordTable. The result is
// Write's alone, with no Changes check, so deleting a record that does not exist is not reported
// as false.
bool CCarDatabase::DeleteRecord(const QString& table, const QString& carId, const QString& recId) {
    const CMyTable* definition = FindRecordTable(table);
    if (!definition || recId.isEmpty())
        return false;
    return Write(
        QStringLiteral("DELETE FROM \"%1\" WHERE CarID = ? AND RecID = ?").arg(definition->Name),
        {carId, recId});
}

// Takes the highest RecID in the whole table, across all cars, adds one and pads it to seven
// digits. Example: "0000041" gives "0000042". An empty table leaves the default "0000000" and
// gives "0000001". Text order equals number order only while every identifier has the same width.
QString CCarDatabase::GetNewRecID(const QString& table) {
    const CMyTable* definition = FindRecordTable(table);
    if (!definition)
        return {};
    auto rs =
        m_connection.Execute(QStringLiteral("SELECT RecID FROM \"%1\" ORDER BY RecID DESC LIMIT 1")
                                 .arg(definition->Name));
    if (!rs || !rs->IsOpen())
        return {};
    QString recId = QStringLiteral("0000000");
    rs->GetValueString(QStringLiteral("RecID"), recId);
    // arg(value, 7, 10, '0') gives a field seven wide, base ten, filled with zeros on the left.
    return QStringLiteral("%1").arg(static_cast<long long>(ExtractNumber(recId)) + 1, 7, 10,
                                    QLatin1Char('0'));
}

// The table name must be in the schema. A failed query or a missing result row leaves the count at
// 0, so a count of 0 does not mean the car's rows were counted.
int CountRecords(CAdoConnection& connection, const QString& table, const QString& carId) {
    const CMyTable* definition = FindSchemaTable(table);
    if (!definition)
        return 0;
    auto rs = connection.Execute(
        QStringLiteral("SELECT COUNT(*) AS nums FROM \"%1\" WHERE CarID = ?").arg(definition->Name),
        {carId});
    int count = 0;
    if (rs && rs->IsOpen() && !rs->IsEOF())
        rs->GetValueLong(QStringLiteral("nums"), count);
    return count;
}

namespace {

// The "sums" column of the statement's one row; nothing when it could not
// be read.
std::optional<double> SumRows(CAdoConnection& connection, const QString& sql,
                              const QVariantList& values) {
    // A failed statement gives nothing, while an empty result or an unreadable value gives 0, so
    // callers can tell a failure apart from a zero sum.
    auto rs = connection.Execute(sql, values);
    if (!rs || !rs->IsOpen())
        return std::nullopt;
    double sum = 0;
    if (!rs->IsEOF())
        rs->GetValueDouble(QStringLiteral("sums"), sum);
    return sum;
}

// Adds combine(a, b) over the rows of columns a and b into months buckets
// by the rows' column m (0 .. months - 1; all into one without an m); rows
// with another m, or holding a number that is not finite, add nothing.
// Nothing when the rows could not be read.
std::optional<std::vector<double>>
SumPairsByMonth(CAdoConnection& connection, const QString& sql, const QVariantList& values,
                const std::function<double(double, double)>& combine, int months) {
    // Columns a, b and m are looked up by the aliases the calling statement gives them.
    auto rs = connection.Execute(sql, values);
    if (!rs || !rs->IsOpen())
        return std::nullopt;
    // At least one bucket, even for a months of 0 or less, so SumPairs can always read front().
    std::vector<double> totals(static_cast<size_t>(std::max(months, 1)), 0.0);
    const int a = rs->ColumnIndex(QStringLiteral("a"));
    const int b = rs->ColumnIndex(QStringLiteral("b"));
    const int m = rs->ColumnIndex(QStringLiteral("m"));
    for (; !rs->IsEOF(); rs->MoveNext()) {
        int month = 0;
        // Without an m column (m < 0), every row goes to bucket 0. With one, a row whose bucket
        // cannot be read or lies outside 0 .. months - 1 is dropped. This includes the -1 that
        // BucketMonths gives rows between the months asked.
        if (m >= 0 && (!rs->GetValueLong(m, month) || month < 0 || month >= months))
            continue;
        double valueA = 0, valueB = 0;
        rs->GetValueDouble(a, valueA);
        rs->GetValueDouble(b, valueB);
        // Only finite numbers are added, as ListJournal reads the others as 0.
        const double row = combine(valueA, valueB);
        // The row's result must be finite as well as both inputs. A division by a divisor of
        // 0.0001 or less in size is still added, as 0, because ApplyOperator returns 0 for it.
        if (std::isfinite(valueA) && std::isfinite(valueB) && std::isfinite(row))
            totals[month] += row;
    }
    return totals;
}

// The same over all rows in one sum; 0 when they could not be read.
double SumPairs(CAdoConnection& connection, const QString& sql, const QVariantList& values,
                const std::function<double(double, double)>& combine) {
    // With one bucket and a statement that has no m column, every row is added into bucket 0.
    const auto totals = SumPairsByMonth(connection, sql, values, combine, 1);
    return totals ? totals->front() : 0;
}

} // namespace

// Both names must be in the schema, and the column must hold numbers. The SQL uses the schema's
// spelling of both names. Rows with a non-finite value are filtered out in the WHERE clause, so
// the engine's SUM never sees them.
double SumColumn(CAdoConnection& connection, const QString& table, const QString& column,
                 const QString& carId) {
    const CMyTable* definition = FindSchemaTable(table);
    const CMyField* field = FindNumberColumn(definition, column);
    if (!field)
        return 0;
    return SumRows(connection,
                   QStringLiteral("SELECT SUM(\"%1\") AS sums FROM \"%2\" WHERE CarID = ? AND %3")
                       .arg(field->Name, definition->Name, FiniteCondition(field->Name)),
                   {carId})
        .value_or(0);
}

// Examples: ApplyOperator(10, 4, "/") is 2.5; ApplyOperator(10, 0.00005, "/") is 0;
// ApplyOperator(10, 4, "%") is 0.
double ApplyOperator(double a, double b, const QString& op) {
    if (op == QLatin1String("+"))
        return a + b;
    if (op == QLatin1String("-"))
        return a - b;
    if (op == QLatin1String("*"))
        return a * b;
    if (op == QLatin1String("/"))
        return std::abs(b) > 0.0001 ? a / b : 0;
    return 0;
}

// Unlike SumColumn, the arithmetic is done here, row by row, over the two columns the engine
// returns. An unknown table or a non-number column gives 0.
double SumExpression(CAdoConnection& connection, const QString& table, const QString& columnA,
                     const QString& columnB, const QString& op, const QString& carId) {
    const CMyTable* definition = FindSchemaTable(table);
    const CMyField* fieldA = FindNumberColumn(definition, columnA);
    const CMyField* fieldB = FindNumberColumn(definition, columnB);
    if (!fieldA || !fieldB)
        return 0;
    return SumPairs(connection,
                    QStringLiteral("SELECT \"%1\" AS a, \"%2\" AS b FROM \"%3\" WHERE CarID = ?")
                        .arg(fieldA->Name, fieldB->Name, definition->Name),
                    {carId}, [&op](double a, double b) { return ApplyOperator(a, b, op); });
}

namespace {

// The months as one query reads them: a bucket expression that names the
// month of a row (0 for the first month asked, -1 outside them all), and
// the range of dates that holds them all, so the query reads the car's
// index of dates once. Dates are texts: a month is every text from day 01
// to day 31.
struct MonthBuckets {
    // The CASE text, with two placeholders for each month.
    QString bucket;
    // The values for those placeholders, first and last date of each month, in month order.
    QVariantList bucketValues;
    // The earliest first date and the latest last date among all the months asked.
    QString first, last;
};

// Example: for January and March the bucket reads "CASE WHEN DateTimee >= ? AND DateTimee <= ?
// THEN 0 WHEN DateTimee >= ? AND DateTimee <= ? THEN 1 ELSE -1 END", with four values. The range
// runs from January's first date to March's last, so February rows are read but land in -1. The
// months need not be in order; the range takes the smallest and largest dates.
MonthBuckets BucketMonths(const std::vector<YearMonth>& months) {
    MonthBuckets result;
    result.bucket = QStringLiteral("CASE");
    for (size_t i = 0; i < months.size(); ++i) {
        const QString first = MonthFirstDate(months[i]);
        const QString last = MonthLastDate(months[i]);
        result.bucket += QStringLiteral(" WHEN DateTimee >= ? AND DateTimee <= ? THEN %1").arg(i);
        result.bucketValues << first << last;
        // The first month starts the range; later months only widen it.
        if (i == 0 || first < result.first)
            result.first = first;
        if (i == 0 || last > result.last)
            result.last = last;
    }
    result.bucket += QStringLiteral(" ELSE -1 END");
    return result;
}

} // namespace

// An unknown table or a non-number column gives a zero for each month asked. The lambda captures
// locals by reference, so it can only be called while this call is running.
std::vector<double> CCarDatabase::SumColumnInMonths(const QString& table, const QString& column,
                                                    const QString& carId,
                                                    const std::vector<YearMonth>& months) {
    const CMyTable* definition = FindSchemaTable(table);
    const CMyField* field = FindNumberColumn(definition, column);
    if (!field)
        return std::vector<double>(months.size(), 0.0);
    const auto live = [&](const std::vector<YearMonth>& asked, bool& read) {
        return ReadColumnInMonths(*definition, *field, carId, asked, read);
    };
    return m_monthTotals.Sums(definition->Name, field->Name, carId, months, live);
}

// One SUM statement per month over that month's dates. A month whose statement fails counts as 0,
// and read ends true only if every month was read.
std::vector<double> CCarDatabase::ReadColumnInMonths(const CMyTable& table, const CMyField& column,
                                                     const QString& carId,
                                                     const std::vector<YearMonth>& months,
                                                     bool& read) {
    // One range of the car's index of dates a month: the engine adds them
    // faster than it sorts a year's rows into months.
    const QString sql = QStringLiteral("SELECT SUM(\"%1\") AS sums FROM \"%2\" WHERE CarID = ? "
                                       "AND DateTimee >= ? AND DateTimee <= ? AND %3")
                            .arg(column.Name, table.Name, FiniteCondition(column.Name));
    std::vector<double> sums(months.size(), 0.0);
    read = true;
    for (size_t i = 0; i < months.size(); ++i) {
        const std::optional<double> month = SumRows(
            m_connection, sql, {carId, MonthFirstDate(months[i]), MonthLastDate(months[i])});
        sums[i] = month.value_or(0);
        read = read && month.has_value();
    }
    return sums;
}

// An empty months list returns at once with an empty vector, so BucketMonths is never given no
// months from here.
std::vector<double> CCarDatabase::SumExpressionInMonths(const QString& table,
                                                        const QString& columnA,
                                                        const QString& columnB, const QString& op,
                                                        const QString& carId,
                                                        const std::vector<YearMonth>& months) {
    const CMyTable* definition = FindSchemaTable(table);
    const CMyField* fieldA = FindNumberColumn(definition, columnA);
    const CMyField* fieldB = FindNumberColumn(definition, columnB);
    if (!fieldA || !fieldB || months.empty())
        return std::vector<double>(months.size(), 0.0);
    const auto live = [&](const std::vector<YearMonth>& asked, bool& read) {
        return ReadExpressionInMonths(*definition, *fieldA, *fieldB, op, carId, asked, read);
    };
    // Column names hold no blank, so the operator between them is told apart.
    const QString what = QStringLiteral("%1 %2 %3").arg(fieldA->Name, op, fieldB->Name);
    return m_monthTotals.Sums(definition->Name, what, carId, months, live);
}

// One statement over the whole range of dates, with each row put in its month's bucket by the CASE
// expression. On failure read is false and the result is a vector of zeros, at least one long.
std::vector<double> CCarDatabase::ReadExpressionInMonths(
    const CMyTable& table, const CMyField& columnA, const CMyField& columnB, const QString& op,
    const QString& carId, const std::vector<YearMonth>& months, bool& read) {
    const MonthBuckets buckets = BucketMonths(months);
    std::optional<std::vector<double>> sums = SumPairsByMonth(
        m_connection,
        QStringLiteral("SELECT %1 AS m, \"%2\" AS a, \"%3\" AS b FROM \"%4\" WHERE CarID = ? "
                       "AND DateTimee >= ? AND DateTimee <= ?")
            .arg(buckets.bucket, columnA.Name, columnB.Name, table.Name),
        buckets.bucketValues + QVariantList{carId, buckets.first, buckets.last},
        [&op](double a, double b) { return ApplyOperator(a, b, op); },
        static_cast<int>(months.size()));
    read = sums.has_value();
    return sums ? std::move(*sums) : std::vector<double>(std::max<size_t>(months.size(), 1), 0.0);
}

// Each total is its own query. A table that cannot be read adds 0, and nothing in the result shows
// that it failed.
JOURNALTOTALS CCarDatabase::ComputeJournalTotals(const QString& carId) {
    const QString amount = QStringLiteral("Amount");
    JOURNALTOTALS totals;
    totals.RepairAmount = SumColumn(m_connection, JournalTable::Repair, amount, carId);
    totals.MaintainAmount = SumColumn(m_connection, JournalTable::Maintain, amount, carId);
    totals.AccidentAmount = SumColumn(m_connection, JournalTable::Accident, amount, carId);
    totals.DailyCostAmount = SumColumn(m_connection, JournalTable::DailyCost, amount, carId);
    totals.RefuelAmount = SumColumn(m_connection, JournalTable::Refuel, amount, carId);
    // Litres bought, row by row as the refuel page shows and adds them, so
    // opening that page never changes the total.
    totals.RefuelVolume = SumPairs(
        m_connection, QStringLiteral("SELECT Amount AS a, Price AS b FROM Refuel WHERE CarID = ?"),
        {carId}, RefuelLitres);
    // The sum of Countt times Price for each row, worked out row by row by SumExpression.
    totals.AccessoryAmount =
        SumExpression(m_connection, JournalTable::Accessory, QStringLiteral("Countt"),
                      QStringLiteral("Price"), QStringLiteral("*"), carId);
    totals.ChargeEnergy =
        SumColumn(m_connection, JournalTable::Charge, QStringLiteral("KWh"), carId);
    totals.ChargeAmount = SumColumn(m_connection, JournalTable::Charge, amount, carId);
    return totals;
}

// Two entries count as the same when they have the same car, class and shortened content, whatever
// their RecIDs. Such a duplicate gives AlreadyExists without the prompt the journal insert shows.
// The same shortened text is compared and stored, so a long text matches its earlier shortened
// copy.
InsertResult CCarDatabase::InsertInputHistory(const INPUTHISTORYREC& entry) {
    if (entry.RecID.isEmpty())
        return InsertResult::NotDone;
    const QString content = RememberedContent(entry.Content);
    auto rs = m_connection.Execute(QStringLiteral("SELECT * FROM InputHistory WHERE CarID = ? AND "
                                                  "Content = ? AND ClassID = ?"),
                                   {entry.CarID, content, entry.ClassID});
    if (!rs || !rs->IsOpen())
        return InsertResult::NotDone;
    const bool exists = !rs->IsEOF();
    rs->Close();
    if (exists)
        return InsertResult::AlreadyExists;
    const bool stored =
        Write(QStringLiteral("INSERT INTO InputHistory (CarID, RecID, Content, ClassName, ClassID, "
                             "Reserved1, Reserved2) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {entry.CarID, entry.RecID, content, entry.ClassName, entry.ClassID, entry.Reserved1,
               entry.Reserved2});
    return stored ? InsertResult::Inserted : InsertResult::NotDone;
}

// Rows come in the engine's order. A content that cannot be read is still added, as an empty
// string, and a failed query gives an empty list.
QStringList CCarDatabase::GetInputHistory(const QString& carId, int classId) {
    QStringList list;
    auto rs = m_connection.Execute(
        QStringLiteral("SELECT Content FROM InputHistory WHERE CarID = ? AND ClassID = ?"),
        {carId, classId});
    if (!rs || !rs->IsOpen())
        return list;
    const int content = rs->ColumnIndex(QStringLiteral("Content"));
    for (; !rs->IsEOF(); rs->MoveNext()) {
        QString text;
        rs->GetValueString(content, text);
        list << TrimRight(text);
    }
    return list;
}

// Ordered by class name, then content. A field that cannot be read keeps its default in the entry.
std::vector<INPUTHISTORYREC> CCarDatabase::ListInputHistory(const QString& carId) {
    std::vector<INPUTHISTORYREC> rows;
    auto rs = m_connection.Execute(
        QStringLiteral("SELECT * FROM InputHistory WHERE CarID = ? ORDER BY ClassName, Content"),
        {carId});
    if (!rs || !rs->IsOpen())
        return rows;
    const int carColumn = rs->ColumnIndex(QStringLiteral("CarID"));
    const int recColumn = rs->ColumnIndex(QStringLiteral("RecID"));
    const int contentColumn = rs->ColumnIndex(QStringLiteral("Content"));
    const int nameColumn = rs->ColumnIndex(QStringLiteral("ClassName"));
    const int classColumn = rs->ColumnIndex(QStringLiteral("ClassID"));
    for (; !rs->IsEOF(); rs->MoveNext()) {
        // The reference is used only before the next emplace_back, which may move the vector's
        // storage.
        INPUTHISTORYREC& entry = rows.emplace_back();
        rs->GetValueString(carColumn, entry.CarID);
        rs->GetValueString(recColumn, entry.RecID);
        rs->GetValueString(contentColumn, entry.Content);
        rs->GetValueString(nameColumn, entry.ClassName);
        rs->GetValueLong(classColumn, entry.ClassID);
        for (QString* text : {&entry.CarID, &entry.RecID, &entry.Content, &entry.ClassName})
            *text = TrimRight(*text);
    }
    return rows;
}

// Shortened the same way as on insert, without the duplicate check the insert does. Gives true
// only when a row changed.
bool CCarDatabase::UpdateInputHistoryContent(const QString& carId, const QString& recId,
                                             const QString& newText) {
    return Write(
               QStringLiteral("UPDATE InputHistory SET Content = ? WHERE CarID = ? AND RecID = ?"),
               {RememberedContent(newText), carId, recId}) &&
           m_connection.Changes() > 0;
}
