// The service-reminder operations of the car database.

#include "car_database.h"

#include "car_schema.h"
#include "text/text_helpers.h"

#include <algorithm>
#include <cmath>

namespace {

using ReminderText = QString REMINDERREC::*;
using ReminderNumber = double REMINDERREC::*;

// Holds no CarID, because the insert takes it from the reminder and the list takes it from the
// argument; RecID is here, so it is both written and read.
const QHash<QString, ReminderText>& ReminderTexts() {
    static const QHash<QString, ReminderText> members{
        {QStringLiteral("RecID"), &REMINDERREC::RecID},
        {QStringLiteral("Content"), &REMINDERREC::Content},
        {QStringLiteral("DueDate"), &REMINDERREC::DueDate},
        {QStringLiteral("DoneDate"), &REMINDERREC::DoneDate},
        {QStringLiteral("Mark"), &REMINDERREC::Mark}};
    return members;
}

const QHash<QString, ReminderNumber>& ReminderNumbers() {
    static const QHash<QString, ReminderNumber> members{
        {QStringLiteral("DueMiles"), &REMINDERREC::DueMiles},
        {QStringLiteral("RepeatMonths"), &REMINDERREC::RepeatMonths},
        {QStringLiteral("RepeatMiles"), &REMINDERREC::RepeatMiles},
        {QStringLiteral("WarnDays"), &REMINDERREC::WarnDays},
        {QStringLiteral("WarnMiles"), &REMINDERREC::WarnMiles}};
    return members;
}

// Months and days are whole; readings keep two decimals as in the journals.
int DecimalsOf(const QString& column) {
    // Example: DecimalsOf("WarnDays") is 0 and DecimalsOf("DueMiles") is 2.
    return column == QLatin1String("RepeatMonths") || column == QLatin1String("WarnDays") ? 0 : 2;
}

// Dereferenced without a check, so the schema must always hold a Reminder table.
const CMyTable& ReminderTable() {
    return *FindSchemaTable(QStringLiteral("Reminder"));
}

} // namespace

// The same pattern as the journal insert: a lookup by car and RecID, the prompt on a duplicate,
// then one INSERT over the schema's columns in their order.
InsertResult CCarDatabase::InsertReminder(const REMINDERREC& reminder) {
    const CMyTable& table = ReminderTable();
    if (reminder.RecID.isEmpty())
        return InsertResult::NotDone;
    auto rs = m_connection.Execute(
        QStringLiteral("SELECT RecID FROM Reminder WHERE CarID = ? AND RecID = ?"),
        {reminder.CarID, reminder.RecID});
    if (!rs || !rs->IsOpen())
        return InsertResult::NotDone;
    const bool exists = !rs->IsEOF();
    rs->Close();
    if (exists) {
        ShowPrompt(m_prompt, QStringLiteral("记录已经存在，插入失败！"));
        return InsertResult::AlreadyExists;
    }
    QStringList columns, marks;
    QVariantList values;
    for (const CMyField& field : table.Fields) {
        columns << QLatin1Char('"') + field.Name + QLatin1Char('"');
        marks << QStringLiteral("?");
        if (field.Name == QLatin1String("CarID"))
            values << reminder.CarID;
        else if (const auto text = ReminderTexts().find(field.Name); text != ReminderTexts().end())
            values << reminder.*text.value();
        else if (const auto number = ReminderNumbers().find(field.Name);
                 number != ReminderNumbers().end()) {
            const double value = reminder.*number.value();
            if (!std::isfinite(value))
                return InsertResult::NotDone; // a number that cannot be shown is never stored
            values << RoundTo(value, DecimalsOf(field.Name));
        } else
            values << QString(); // spare columns are written empty
    }
    return Write(QStringLiteral("INSERT INTO Reminder (%1) VALUES (%2)")
                     .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 values)
               ? InsertResult::Inserted
               : InsertResult::NotDone;
}

// Ordered by RecID. Each member is read by column name, and one that cannot be read keeps its
// default. A non-finite number is read as 0, and CarID is the trimmed argument for every row.
std::optional<std::vector<REMINDERREC>> CCarDatabase::ListReminders(const QString& carId) {
    auto rs = m_connection.Execute(
        QStringLiteral("SELECT * FROM Reminder WHERE CarID = ? ORDER BY RecID"), {carId});
    if (!rs || !rs->IsOpen())
        return std::nullopt;
    std::vector<REMINDERREC> rows;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        REMINDERREC& reminder = rows.emplace_back();
        reminder.CarID = TrimRight(carId);
        for (auto it = ReminderTexts().begin(); it != ReminderTexts().end(); ++it) {
            QString value;
            if (rs->GetValueString(it.key(), value))
                reminder.*it.value() = TrimRight(value);
        }
        for (auto it = ReminderNumbers().begin(); it != ReminderNumbers().end(); ++it) {
            double& value = reminder.*it.value();
            if (rs->GetValueDouble(it.key(), value) && !std::isfinite(value))
                value = 0;
        }
    }
    return rows;
}

// Only a column in one of the two maps can be changed, and RecID is left out. CarID is in neither
// map, so it is refused too, and a reminder cannot move to another car or identifier. A number
// cell that does not parse to a finite value is refused before anything is written.
bool CCarDatabase::UpdateReminderField(const QString& carId, const QString& recId,
                                       const QString& column, const QString& cellText) {
    QVariant value;
    if (ReminderNumbers().contains(column)) {
        const double number = ExtractNumber(cellText);
        if (!std::isfinite(number))
            return false;
        value = RoundTo(number, DecimalsOf(column));
    } else if (ReminderTexts().contains(column) && column != QLatin1String("RecID")) {
        value = cellText;
    } else {
        return false;
    }
    // The column is one of the fixed names above, never the caller's text.
    const CMyField* field = FindSchemaField(ReminderTable(), column);
    return field &&
           Write(QStringLiteral("UPDATE Reminder SET \"%1\" = ? WHERE CarID = ? AND RecID = ?")
                     .arg(field->Name),
                 {value, carId, recId}) &&
           m_connection.Changes() > 0;
}

// Rewrites the due date, due reading and done date together, with DueMiles rounded to two
// decimals. Gives true only when a matching row changed.
bool CCarDatabase::SaveReminderSchedule(const REMINDERREC& reminder) {
    return Write(QStringLiteral("UPDATE Reminder SET DueDate = ?, DueMiles = ?, DoneDate = ? "
                                "WHERE CarID = ? AND RecID = ?"),
                 {reminder.DueDate, RoundTo(reminder.DueMiles, 2), reminder.DoneDate,
                  reminder.CarID, reminder.RecID}) &&
           m_connection.Changes() > 0;
}

// The highest finite reading among the car's CurMiles and the top Miles of each journal table. It
// starts at 0, so readings below 0 never win, and a query that fails is skipped without notice.
double CCarDatabase::CarOdometer(const QString& carId) {
    double highest = 0;
    auto consider = [&](const QString& sql) {
        auto rs = m_connection.Execute(sql, {carId});
        double value = 0;
        if (rs && rs->IsOpen() && !rs->IsEOF() && rs->GetValueDouble(0, value) &&
            std::isfinite(value))
            highest = std::max(highest, value);
    };
    consider(QStringLiteral("SELECT MAX(CurMiles) FROM CarProperty WHERE CarID = ? AND "
                            "abs(CurMiles) <= 1.7976931348623157e308"));
    // FindJournalTable's result is used without a check, so every name in JournalTable::All() must
    // be a journal table of the schema.
    for (const QString& table : JournalTable::All())
        // The highest in the engine's order, as MAX takes it, read from the
        // end of the car's range of the odometer index.
        consider(QStringLiteral("SELECT Miles FROM \"%1\" WHERE CarID = ? AND "
                                "abs(Miles) <= 1.7976931348623157e308 "
                                "ORDER BY Miles DESC LIMIT 1")
                     .arg(FindJournalTable(table)->Name));
    return highest;
}
