#pragma once
// The base of the import's format readers: each reads the data rows of one
// format after its header row, turns a row into records of our tables in
// the plan, or skips it with its line and reason. The small helpers the
// readers share live here as well.

#include "csv_reader.h"
#include "import_plan.h"
#include "journals/charge_estimates.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>

// The journals the readers fill by name.
inline const QString kRefuel = QStringLiteral("Refuel");
inline const QString kMaintain = QStringLiteral("Maintain");
inline const QString kDailyCost = QStringLiteral("DailyCost");
inline const QString kCharge = QStringLiteral("Charge");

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

// A field of the row, trimmed; empty when the row has no such column.
QString Field(const CsvRecord& record, int column);
// A text field as written: a leading tab or blank is part of a note; only
// the end is trimmed, as the pages trim it.
QString NoteField(const CsvRecord& record, int column);
// Texts joined into one remark, the empty ones left out: "a；标签：b".
QString JoinNotes(const QStringList& parts);
// "label：value", or empty when value is.
QString Labelled(const QString& label, const QString& value);
// A yes in the ways trackers write it: 1, true, yes, y.
bool IsTrue(const QString& text);
// An empty record of the table: zeros and empty texts in every column.
ImportRecord NewRecord(const QString& table, int line);
// Sets a column by its schema name; nothing when the table has no such column.
void Set(ImportRecord& record, const QString& key, const QVariant& value);
// A date as the store keeps it.
QString StoredDate(const QDate& date);

// A charge as a file gives it: the odometer in the file's distance unit,
// kWh, money and price complete (CompleteChargeTriple), the battery levels
// in percent (0: not written down).
struct ImportedCharge {
    QString date;
    double odometer = 0;
    ChargeTriple values;
    double socBefore = 0;
    double socAfter = 0;
    QString mode;
    QString mark;
    FillKind kind = FillKind::Full; // kept in the first reserved text
};

// Reads the rows of one format after its header row.
class RowReader {
public:
    RowReader(ImportPlan& plan, const ImportOptions& options) : m_plan(plan), m_options(options) {}
    virtual ~RowReader() = default;
    // False when the whole file is refused (plan.error says why).
    virtual bool Row(const CsvRecord& record) = 0;
    virtual void Finish() {}

protected:
    void Skip(int line, const QString& reason) { m_plan.skipped.push_back({line, reason, {}}); }
    void Take(ImportRecord record) { m_plan.records.push_back(std::move(record)); }

    // The number of a field, skipping the row (false) when it is none.
    bool Number(const CsvRecord& record, int column, const QString& name, double& value);
    // Money, with a currency symbol or code allowed.
    bool Money(const CsvRecord& record, int column, const QString& name, double& value);
    // The date of a field as written, when it reads as a date in some
    // order; the plan reads it in the file's order once all rows are in.
    bool Date(const CsvRecord& record, int column, const QString& name, QString& date);
    bool Enough(const CsvRecord& record, int needed);

    // A fill-up in the file's units: odometer, volume and total money.
    void TakeFillUp(int line, const QString& date, double odometer, double volume, double money,
                    FillKind kind, const QString& mark);
    void TakeCharge(int line, const ImportedCharge& charge);
    void TakeCost(const QString& table, int line, const QString& date, double odometer,
                  double money, const QString& content, const QString& mark,
                  const QString& provider = QString());
    // Tells the plan which columns of headers this format does not read.
    void NoteUnread(const QStringList& headers, const QList<int>& read, const QString& where = {});

    ImportPlan& m_plan;
    const ImportOptions& m_options;
};
