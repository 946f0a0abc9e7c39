/*
 * Builds the car database's thirteen table definitions once, in creation order, and looks tables
 * and columns up by exact name. Each table is its own columns followed by Text(32) spare columns
 * Reserved1 to ReservedN, and the journals share a leading CarID, RecID, DateTimee, Mark block.
 * Lookups return pointers into the single static list, so they stay valid for the program's life.
 * TransferFields picks the columns whole-row transfer carries, and the IsAdded functions name the
 * parts older files lack until they are opened.
 */
#include "car_schema.h"

#include "journal_records.h"

#include <QStringList>
#include <algorithm>

namespace {

CMyField Text(const char* name, int size) {
    return {QString::fromLatin1(name), FieldType::Text, size};
}

// A Double column; its size is left 0.
CMyField Double(const char* name) {
    return {QString::fromLatin1(name), FieldType::Double, 0};
}

// Appends Reserved1 to Reserved<count>, each Text of length 32; a count of 0 adds none.
void AddReserved(std::vector<CMyField>& fields, int count) {
    for (int i = 1; i <= count; ++i)
        fields.push_back({QStringLiteral("Reserved%1").arg(i), FieldType::Text, 32});
}

// Spare columns always follow the given ones, so Table("CarList", three columns, 2) yields CarID,
// Name, Used, Reserved1, Reserved2.
CMyTable Table(const char* name, std::vector<CMyField> fields, int reserved) {
    AddReserved(fields, reserved);
    return {QString::fromLatin1(name), std::move(fields)};
}

std::vector<CMyTable> BuildSchema() {
    const auto journalStart = [] {
        return std::vector<CMyField>{Text("CarID", 10), Text("RecID", 10), Text("DateTimee", 32),
                                     Text("Mark", 255)};
    };
    // Repair and Maintain share these eight columns; Accident and DailyCost share the seven of
    // accidentLike.
    const auto repairLike = [&] {
        auto fields = journalStart();
        fields.insert(fields.end(), {Text("Content", 255), Text("Provider", 255), Double("Miles"),
                                     Double("Amount")});
        return fields;
    };
    const auto accidentLike = [&] {
        auto fields = journalStart();
        fields.insert(fields.end(), {Text("Content", 255), Double("Miles"), Double("Amount")});
        return fields;
    };

    std::vector<CMyTable> tables;
    tables.push_back(Table("CarList", {Text("CarID", 10), Text("Name", 255), Text("Used", 10)}, 2));
    // CarProperty ends as 13 columns, four spares, then EnergyType and BatteryKWh: 19 in all. Its
    // Picture is the schema's only Blob column.
    tables.push_back(Table("CarProperty",
                           {Text("CarID", 10),
                            Text("Manufacture", 255),
                            Text("CarType", 128),
                            Text("VIN", 255),
                            Text("MotorID", 128),
                            Text("BodyColor", 64),
                            Text("CarNo", 64),
                            Text("FuelType", 64),
                            Text("Emission", 64),
                            Double("FuelVolume"),
                            Double("MeterRules"),
                            Double("CurMiles"),
                            {QStringLiteral("Picture"), FieldType::Blob, 0}},
                           4));
    // Added after the first files were made, behind the spare columns as an
    // older file gains them when it is opened.
    tables.back().Fields.insert(tables.back().Fields.end(),
                                {Text("EnergyType", 32), Double("BatteryKWh")});
    tables.push_back(Table(
        "PurchaseInfo",
        {Text("CarID", 10), Text("BuyDate", 32), Text("InsuCompany", 255), Text("InsuNote", 255),
         Text("InsuTouchInfo", 255), Text("LoanBank", 255), Text("LoanTouchInfo", 255),
         Double("BuyMiles"), Double("CarPrice"), Double("CarLicense"), Double("CarTax"),
         Double("InsuAmount"), Double("LoanAmount"), Double("LoanYears"), Double("LoanInterest")},
        4));
    {
        auto fields = journalStart();
        // Refuel adds five numeric columns to the four-column journal start, then four spares: 13
        // columns.
        fields.insert(fields.end(), {Double("Miles"), Double("Amount"), Double("Price"),
                                     Double("FuelMeter1"), Double("FuelMeter2")});
        tables.push_back(Table("Refuel", std::move(fields), 4));
    }
    tables.push_back(Table("Repair", repairLike(), 3));
    tables.push_back(Table("Maintain", repairLike(), 3));
    tables.push_back(Table("Accident", accidentLike(), 3));
    tables.push_back(Table("DailyCost", accidentLike(), 3));
    {
        auto fields = journalStart();
        fields.push_back(Double("Miles"));
        tables.push_back(Table("CarLog", std::move(fields), 3));
    }
    {
        auto fields = journalStart();
        fields.insert(fields.end(), {Text("Name", 255), Text("Provider", 255), Double("Miles"),
                                     Double("Countt"), Double("Price")});
        tables.push_back(Table("Accessory", std::move(fields), 4));
    }
    // ClassID is the schema's only Integer column. This table has no DateTimee, so its rows sort
    // by CarID and RecID.
    tables.push_back(Table("InputHistory",
                           {Text("CarID", 10),
                            Text("RecID", 10),
                            Text("Content", 128),
                            Text("ClassName", 32),
                            {QStringLiteral("ClassID"), FieldType::Integer, 0}},
                           2));
    // Added after the first files were made: an older file gains it when it
    // is opened.
    tables.push_back(
        Table("Reminder",
              {Text("CarID", 10), Text("RecID", 10), Text("Content", 255), Text("DueDate", 32),
               Double("DueMiles"), Double("RepeatMonths"), Double("RepeatMiles"),
               Double("WarnDays"), Double("WarnMiles"), Text("DoneDate", 32), Text("Mark", 255)},
              3));
    {
        // Charge adds seven columns to the journal start, then four spares: 15 columns in all.
        auto fields = journalStart();
        fields.insert(fields.end(),
                      {Double("Miles"), Double("Amount"), Double("Price"), Double("KWh"),
                       Double("SocBefore"), Double("SocAfter"), Text("ChargeMode", 32)});
        tables.push_back(Table("Charge", std::move(fields), 4));
    }
    return tables;
}

} // namespace

// Built on the first call; a function-local static is initialised once, even when several threads
// make that first call.
const std::vector<CMyTable>& CarSchemaTables() {
    static const std::vector<CMyTable> tables = BuildSchema();
    return tables;
}

const CMyTable* FindSchemaTable(const QString& name) {
    const auto& tables = CarSchemaTables();
    const auto it = std::find_if(tables.begin(), tables.end(),
                                 [&](const CMyTable& table) { return table.Name == name; });
    // Names compare exactly, case included, so "carlist" finds nothing.
    return it == tables.end() ? nullptr : &*it;
}

const CMyField* FindSchemaField(const CMyTable& table, const QString& column) {
    const auto it = std::find_if(table.Fields.begin(), table.Fields.end(),
                                 [&](const CMyField& field) { return field.Name == column; });
    return it == table.Fields.end() ? nullptr : &*it;
}

// Drops the Blob column, so CarProperty transfers 18 of its 19 columns and every other table all
// of its columns.
std::vector<CMyField> TransferFields(const CMyTable& table) {
    std::vector<CMyField> fields;
    for (const CMyField& field : table.Fields)
        if (field.Type != FieldType::Blob)
            fields.push_back(field);
    return fields;
}

// Names the last two tables BuildSchema adds, Reminder and Charge.
bool IsAddedOnOpen(const QString& name) {
    return name == QLatin1String("Reminder") || name == QLatin1String("Charge");
}

// Only CarProperty's EnergyType and BatteryKWh, the two columns appended behind its spares.
bool IsColumnAddedOnOpen(const QString& table, const QString& column) {
    return table == QLatin1String("CarProperty") &&
           (column == QLatin1String("EnergyType") || column == QLatin1String("BatteryKWh"));
}

// Needs both a name in JournalTable::All() and a table of that name in the schema; otherwise
// nullptr.
const CMyTable* FindJournalTable(const QString& name) {
    return JournalTable::All().contains(name) ? FindSchemaTable(name) : nullptr;
}
