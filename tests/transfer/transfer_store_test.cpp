// Export to CSV files and import back through the store: the round trip,
// duplicates, a plug-in hybrid's refuels and charges, an export made before
// the charging journal, and an import that fails as a whole.

#include "database/car_schema.h"
#include "support/store_fixture.h"
#include "transfer/csv_export.h"
#include "transfer/csv_reader.h"
#include "transfer/csv_writer.h"
#include "transfer/import_plan.h"
#include "transfer/import_store.h"
#include "transfer/transfer_tables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <limits>
#include <map>

namespace {

// Drives the CSV transfer path from end to end against a real store. Journal records, a profile, a
// reminder and a purchase row are seeded, written out by CsvExport, read back by ReadImportFile
// into an ImportPlan, and written in by ImportStore. The fixture holds one database handle, a
// source car that gets the seeded data, an empty target car, and a temporary folder for each
// test's export. Imports run in one order: read a plan, call MatchCars when the plan spans cars,
// MarkDuplicates against the destination, then Store, whose third argument decides whether marked
// duplicates are stored as well. Some tests delete and restart the database file so the import
// goes into an empty home.
class TransferStoreTest : public StoreTest {
protected:
    void SetUp() override {
        // Each test starts with exactly two cars in the car list, source and target, before it
        // seeds anything.
        db = Start();
        source = AddCar(*db, QStringLiteral("源车"));
        target = AddCar(*db, QStringLiteral("空车"));
        // An empty target id would matter because Store and MarkDuplicates take an empty car id as
        // the all-cars path (see the empty-home tests), so a single-car import would silently
        // change mode.
        ASSERT_FALSE(target.isEmpty());
    }

    // Takes the record by value and stamps it with the source car and a fresh id from that table's
    // counter, so one JOURNALREC can be seeded into several tables, as Maintain and Repair are.
    // ASSERT_EQ in a void helper only returns from the helper, so the calling test carries on
    // after a failed insert.
    void Seed(const QString& table, JOURNALREC record) {
        record.CarID = source;
        record.RecID = db->GetNewRecID(table);
        ASSERT_EQ(db->InsertJournalRecord(table, record), InsertResult::Inserted);
    }

    // Every journal with texts that CSV has to quote, plus remembered input
    // and a profile.
    void SeedEveryJournal() {
        // One text with a comma, double quotes, a line break and '=', so the writer has to quote
        // and escape it and the reader has to rebuild it exactly; the export test compares it
        // unchanged in the Mark column.
        const QString tricky = QStringLiteral("逗号, \"引号\"\n第二行 =SUM(A1)");
        JOURNALREC r;
        r.DateTimee = "2012/01/05";
        r.Miles = 12345.67;
        r.Amount = 300.5;
        r.Price = 7.35;
        r.FuelMeter1 = 2.25;
        r.FuelMeter2 = 9.5;
        r.Mark = tricky;
        Seed("Refuel", r);
        // Cleared between tables so values of the previous journal, such as FuelMeter1, do not
        // appear in the next one.
        r = {};
        r.DateTimee = "2012/02/01";
        r.Miles = 13000;
        r.Amount = 880;
        r.Content = "换机油, 滤芯";
        // A provider that starts with '=' and a mark that is a lone dash must come back as
        // written, because the round-trip test compares every column.
        r.Provider = "=城东4S店";
        r.Mark = "-";
        Seed("Maintain", r);
        Seed("Repair", r);
        r = {};
        r.DateTimee = "2012/02/03";
        r.Miles = 13100;
        r.Amount = 1200;
        r.Content = tricky;
        Seed("Accident", r);
        // Accident and DailyCost share the date and odometer and differ only in amount and
        // content, so each journal gets its own row with its own values.
        r.Amount = 15;
        r.Content = "停车费";
        Seed("DailyCost", r);
        r = {};
        r.DateTimee = "2012/03/01";
        r.Miles = 13500;
        r.Name = "脚垫";
        r.Provider = "商店";
        r.Price = 99.9;
        r.Countt = 4;
        Seed("Accessory", r);
        r = {};
        r.DateTimee = "2012/03/02";
        r.Miles = 13600;
        r.Mark = tricky;
        Seed("CarLog", r);
        r = {};
        r.DateTimee = "2012/03/04";
        r.Miles = 13650;
        r.KWh = 40.25;
        r.Amount = 32.2;
        r.Price = 0.8;
        r.SocBefore = 20;
        r.SocAfter = 80;
        r.ChargeMode = "快充";
        r.Mark = tricky;
        r.Reserved1 = "未加满";
        Seed("Charge", r);
        // The round-trip test requires every table apart from CarList to hold source rows, so one
        // remembered input is added even though no journal needs it.
        INPUTHISTORYREC entry{source, "", "停车费", InputHistoryClassName(1), 1, "", ""};
        entry.RecID = db->GetNewRecID("InputHistory");
        ASSERT_EQ(db->InsertInputHistory(entry), InsertResult::Inserted);
        // The profile holds the plug-in hybrid energy type and a battery size, so the two newer
        // profile columns carry real values through the round trip.
        InsertCarRow("CarProperty", {{"CarID", source},
                                     {"Manufacture", QStringLiteral("厂家, \"甲\"")},
                                     {"FuelVolume", 50.0},
                                     {"MeterRules", 10.0},
                                     {"EnergyType", QStringLiteral("插电式混合动力")},
                                     {"BatteryKWh", 18.3}});
        // These rows go through the store's row insert, not Seed, so the reminder's RecID is
        // written out literally rather than taken from GetNewRecID.
        InsertCarRow("Reminder", {{"CarID", source},
                                  {"RecID", "0000001"},
                                  {"Content", "换机油, \"全合成\""},
                                  {"DueDate", "2012/09/01"},
                                  {"DueMiles", 20000.0},
                                  {"RepeatMonths", 6.0}});
        // A line break inside the insurance note tests quoted multi-line fields in a table that is
        // not a journal.
        InsertCarRow("PurchaseInfo", {{"CarID", source},
                                      {"BuyDate", "2011/12/24"},
                                      {"CarPrice", 123456.78},
                                      {"InsuNote", "全险\n第二行"}});
    }

    // A row of one of the car's tables through the store's own row insert,
    // the columns not named empty.
    void InsertCarRow(const QString& tableName, const QVariantMap& named) {
        // Builds a full row in the table's column order. A column not named gets 0.0 if its type
        // is Double and an empty string otherwise. For example, a profile given only CarID and
        // FuelVolume exports an empty energy type and a battery of "0", as the fuel-car test
        // checks.
        const TransferTable& table = *FindTransferTable(tableName);
        QVariantList row;
        for (const TransferColumn& column : table.columns)
            row << named.value(column.key, column.type == FieldType::Double ? QVariant(0.0)
                                                                            : QVariant(QString()));
        ASSERT_TRUE(db->InsertTableRow(tableName, row));
    }

    // A car's rows of a table without the columns an import gives anew.
    std::vector<QVariantList> Rows(const QString& table, const QString& carId) {
        // Blanks RecID and CarID where the table has them. ColumnOfKey gives a negative index for
        // a missing key, and that column is then left alone. Two cars' rows then compare equal
        // when only their ids differ. The order that ListTableRows returns is kept, so the
        // comparison is also order-sensitive.
        const TransferTable* entry = FindTransferTable(table);
        std::vector<QVariantList> rows = db->ListTableRows(table, carId).value();
        for (QVariantList& row : rows) {
            for (const char* key : {"RecID", "CarID"}) {
                const int column = entry->ColumnOfKey(key);
                if (column >= 0)
                    row[column] = QVariant();
            }
        }
        return rows;
    }

    // Tests reset this handle before removing the database file, then call Start again to get an
    // empty home.
    std::unique_ptr<CCarDatabase> db;
    QString source, target;
    // Each test exports into its own folder, which QTemporaryDir deletes along with the fixture.
    QTemporaryDir folder;
};

TEST_F(TransferStoreTest, ExportWritesEveryTableWithHeadersMarkAndDates) {
    SeedEveryJournal();
    // Passing a car id exports only that car's rows, yet every file is still written.
    const CsvExportResult result = CsvExport(*db).ExportTables(folder.path(), source);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // QStringList equality is order-sensitive, so the files must be reported in FileNames order,
    // and none may be missing.
    EXPECT_EQ(result.written, CsvExport::FileNames());
    // The count of plain files must match the count of names, so any temporary file the writer
    // leaves beside a finished one fails the test.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), CsvExport::FileNames().size())
        << "no temporary file is left behind";

    QFile file(QDir(folder.path()).filePath("加油记录.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // peek reads the three byte-order-mark bytes without moving the file position; the header then
    // read by CsvReader must still equal Headers(), so the reader steps past the mark.
    EXPECT_TRUE(file.peek(3) == QByteArray(kUtf8Bom, 3));
    CsvReader reader(file);
    CsvRecord header, row;
    ASSERT_TRUE(reader.Next(header));
    ASSERT_TRUE(reader.Next(row));
    const TransferTable& refuel = *FindTransferTable("Refuel");
    EXPECT_EQ(header.fields, refuel.Headers());
    EXPECT_TRUE(header.fields.contains("日期") && header.fields.contains("加前油表"));
    // The record was seeded as "2012/01/05" and is written with dashes, as "2012-01-05".
    EXPECT_EQ(row.fields[refuel.ColumnOfKey("DateTimee")], "2012-01-05");
    // Numbers are written without padding: 12345.67 stays "12345.67" and 300.5 stays "300.5", not
    // "300.50".
    EXPECT_EQ(row.fields[refuel.ColumnOfKey("Miles")], "12345.67");
    EXPECT_EQ(row.fields[refuel.ColumnOfKey("Amount")], "300.5");
    EXPECT_EQ(row.fields[refuel.ColumnOfKey("Mark")],
              QStringLiteral("逗号, \"引号\"\n第二行 =SUM(A1)"));
    // The source car has exactly one refuel, so the file ends after one data row.
    EXPECT_FALSE(reader.Next(row));
}

TEST_F(TransferStoreTest, ARoundTripIntoAnEmptyCarGivesTheSameRecords) {
    SeedEveryJournal();
    ASSERT_TRUE(CsvExport(*db).ExportTables(folder.path(), source).error.isEmpty());
    ImportStore store(*db);
    for (const TransferTable& table : TransferTables()) {
        // The car list is not read here, because each table's file goes straight into the existing
        // target car.
        if (table.table == "CarList")
            continue;
        ImportPlan plan = ReadImportFile(QDir(folder.path()).filePath(table.fileName));
        ASSERT_TRUE(plan.error.isEmpty())
            << table.fileName.toStdString() << plan.error.toStdString();
        EXPECT_EQ(plan.format, ImportFormat::Own);
        EXPECT_TRUE(plan.skipped.empty()) << table.fileName.toStdString();
        // The target starts empty, so nothing in any file can count as already stored.
        EXPECT_EQ(store.MarkDuplicates(plan, target), 0);
        const ImportOutcome outcome = store.Store(plan, target, false);
        ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    }
    for (const TransferTable& table : TransferTables()) {
        if (table.table == "CarList")
            continue;
        // Compares the target's rows with the source's, with the ids blanked; the second check
        // keeps an empty table from passing as equal.
        EXPECT_EQ(Rows(table.table, target), Rows(table.table, source))
            << table.table.toStdString();
        EXPECT_FALSE(Rows(table.table, source).empty()) << table.table.toStdString();
    }
    // prompts must have collected no text during the whole import.
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join('\n').toStdString();
}

TEST_F(TransferStoreTest, ImportingTheSameFileAgainFindsEveryRecordThere) {
    SeedEveryJournal();
    ASSERT_TRUE(CsvExport(*db).ExportTables(folder.path(), source).error.isEmpty());
    ImportStore store(*db);
    for (const char* name : {"加油记录.csv", "汽车用品.csv", "爱车日志.csv"}) {
        ImportPlan plan = ReadImportFile(QDir(folder.path()).filePath(name));
        // Importing into the car the records came from marks every record as a duplicate, so the
        // count equals the size of the plan.
        EXPECT_EQ(store.MarkDuplicates(plan, source), static_cast<int>(plan.records.size()))
            << name;
        const ImportOutcome skipped = store.Store(plan, source, false);
        // With false as the third argument, marked duplicates are left out: nothing is stored, and
        // all of them are reported in duplicatesLeft.
        EXPECT_EQ(skipped.Total(), 0) << name;
        EXPECT_EQ(skipped.duplicatesLeft, static_cast<int>(plan.records.size()));
    }
    // A fresh plan is read and marked again; with true as the third argument, the one marked
    // refuel is stored as a second copy.
    ImportPlan plan = ReadImportFile(QDir(folder.path()).filePath("加油记录.csv"));
    store.MarkDuplicates(plan, source);
    EXPECT_EQ(store.Store(plan, source, true).stored.value("Refuel"), 1) << "asked to store them";
    EXPECT_EQ(db->ListJournal("Refuel", source).value().size(), 2u);

    // The profile and purchase record update the car's own, asked or not.
    for (const char* name : {"爱车档案.csv", "购入信息.csv"}) {
        ImportPlan rows = ReadImportFile(QDir(folder.path()).filePath(name));
        EXPECT_EQ(store.MarkDuplicates(rows, source), 0) << name;
        EXPECT_EQ(store.Store(rows, source, true).Total(), 1) << name;
        EXPECT_EQ(db->ListTableRows(rows.records.front().table, source).value().size(), 1u);
    }
    // The update writes back the exported value of 50, so the profile is unchanged.
    EXPECT_EQ(db->LoadCarProperty(source).value().FuelVolume, 50);
}

TEST_F(TransferStoreTest, AProfileFromAFileUpdatesTheCarsOwn) {
    // The target's profile starts with other values, including a VIN that the source does not
    // have.
    InsertCarRow("CarProperty", {{"CarID", target}, {"Manufacture", "旧厂家"}, {"VIN", "OLD"}});
    SeedEveryJournal();
    ASSERT_TRUE(CsvExport(*db).ExportTables(folder.path(), source).error.isEmpty());
    ImportPlan plan = ReadImportFile(QDir(folder.path()).filePath("爱车档案.csv"));
    ImportStore store(*db);
    store.MarkDuplicates(plan, target);
    ASSERT_TRUE(store.Store(plan, target, true).error.isEmpty());
    // After the update every profile column equals the source's, so the VIN "OLD" is replaced by
    // the source's empty value and is not kept.
    EXPECT_EQ(Rows("CarProperty", target), Rows("CarProperty", source));
}

TEST_F(TransferStoreTest, APageExportComesBackIntoItsOwnJournal) {
    SeedEveryJournal();
    for (const char* table : {"Maintain", "Repair"}) {
        const TransferTable& entry = *FindTransferTable(table);
        // A single-table export goes to a file whose name has a car-name prefix, yet the reader
        // still finds the table.
        const QString path = QDir(folder.path()).filePath("源车-" + entry.fileName);
        ASSERT_TRUE(CsvExport(*db).ExportTable(entry, source, path).error.isEmpty());
        ImportPlan plan = ReadImportFile(path);
        ASSERT_EQ(plan.records.size(), 1u);
        EXPECT_EQ(plan.records[0].table, table);
        EXPECT_EQ(plan.ownTables.front(), table);
        ImportStore store(*db);
        // The file came from the same car, so its one record is already there and is marked.
        EXPECT_EQ(store.MarkDuplicates(plan, source), 1) << table;
        // The user may send it to the other one.
        ImportOptions options;
        // ownTable overrides the table found from the file: a Maintain file can be read into
        // Repair, and a Repair file into Maintain.
        options.ownTable = QString(table) == "Repair" ? "Maintain" : "Repair";
        EXPECT_EQ(ReadImportFile(path, options).records[0].table, options.ownTable);
    }
}

TEST_F(TransferStoreTest, AllCarsGoIntoOneFilePerTable) {
    SeedEveryJournal();
    JOURNALREC other;
    other.CarID = target;
    other.DateTimee = "2013/01/01";
    other.Amount = 1;
    other.RecID = db->GetNewRecID("Refuel");
    ASSERT_EQ(db->InsertJournalRecord("Refuel", other), InsertResult::Inserted);
    // An empty car id exports every car, so the refuel file now holds rows of two cars.
    const CsvExportResult result = CsvExport(*db).ExportTables(folder.path(), QString());
    ASSERT_TRUE(result.error.isEmpty());
    const ImportPlan refuels = ReadImportFile(QDir(folder.path()).filePath("加油记录.csv"));
    // One file of several cars is never merged into one car.
    EXPECT_TRUE(refuels.error.startsWith("文件中有几辆车的记录")) << refuels.error.toStdString();
    // Reading one such file alone fails as a whole with that error and gives no records, instead
    // of putting both cars' rows into one car.
    EXPECT_TRUE(refuels.records.empty());
}

TEST_F(TransferStoreTest, AnExportOfAllCarsComesBackIntoAnEmptyHome) {
    SeedEveryJournal();
    const QString third = AddCar(*db, "第三辆");
    JOURNALREC r;
    r.DateTimee = "2014/05/05";
    r.Miles = 500;
    r.Amount = 200;
    r.Price = 8;
    // Amount goes up before each insert, so target's refuel has 210 and the third car's has 220,
    // next to the source's 300.5.
    for (const QString& car : {target, third}) {
        r.CarID = car;
        r.RecID = db->GetNewRecID("Refuel");
        r.Amount += 10;
        ASSERT_EQ(db->InsertJournalRecord("Refuel", r), InsertResult::Inserted);
    }
    ASSERT_TRUE(CsvExport(*db).ExportTables(folder.path(), QString()).error.isEmpty());
    const std::vector<CARLIST> cars = db->GetCarList().value();
    // What each car holds, by its name.
    const auto tablesByName = [&](CCarDatabase& store) {
        std::map<QString, std::vector<std::vector<QVariantList>>> held;
        const std::vector<CARLIST> list = store.GetCarList().value();
        for (const CARLIST& car : list)
            for (const TransferTable& table : TransferTables()) {
                if (table.table == "CarList")
                    continue;
                std::vector<QVariantList> rows =
                    store.ListTableRows(table.table, car.CarID).value();
                for (QVariantList& row : rows)
                    for (const char* key : {"RecID", "CarID"})
                        if (const int column = table.ColumnOfKey(key); column >= 0)
                            row[column] = QVariant();
                held[car.Name].push_back(rows);
            }
        return held;
    };
    const auto before = tablesByName(*db);
    // The handle is released before the file is removed; Start then makes an empty store, which
    // the next assertion confirms.
    db.reset();
    ASSERT_TRUE(QFile::remove(DatabaseFilePath()));
    db = Start();
    ASSERT_TRUE(db->GetCarList().value().empty());

    // Reading the folder instead of one file takes in every file, car list included, so the plan
    // carries its cars.
    ImportPlan plan = ReadImportFile(folder.path());
    ASSERT_TRUE(plan.error.isEmpty()) << plan.error.toStdString();
    EXPECT_EQ(plan.cars.size(), cars.size());
    ImportStore store(*db);
    // In an empty home no car matches, so Store with an empty car id creates one new car per car
    // in the plan.
    store.MatchCars(plan);
    EXPECT_EQ(store.MarkDuplicates(plan, QString()), 0);
    const ImportOutcome outcome = store.Store(plan, QString(), false);
    ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.newCars.size(), cars.size());
    // Comparing by name shows every car got back its own rows in every table.
    EXPECT_EQ(tablesByName(*db), before);

    // Again: every car is found by its name and every record is there.
    plan = ReadImportFile(folder.path());
    store.MatchCars(plan);
    for (const ImportCar& car : plan.cars)
        EXPECT_FALSE(car.carId.isEmpty()) << car.name.toStdString();
    const int journalRecords = static_cast<int>(
        std::count_if(plan.records.begin(), plan.records.end(), [](const ImportRecord& record) {
            return FindJournalTable(record.table) != nullptr;
        }));
    EXPECT_EQ(store.MarkDuplicates(plan, QString()), journalRecords);
}

TEST_F(TransferStoreTest, ExistingFilesAreFoundAndAFailedWriteLeavesNoHalfFile) {
    const QDir dir(folder.path());
    // A file left over from an earlier export, with content that must stay as it is.
    QFile old(dir.filePath("爱车日志.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // A folder where the refuel file should go: that file cannot be written.
    ASSERT_TRUE(dir.mkdir("加油记录.csv"));
    // A directory with a file's name counts as existing, just as the plain file does.
    EXPECT_EQ(CsvExport::ExistingFiles(folder.path(), CsvExport::FileNames()),
              QStringList({"加油记录.csv", "爱车日志.csv"}));

    const CsvExportResult result = CsvExport(*db).ExportTables(folder.path(), source);
    // The export stops at the first file that cannot be written, and the error names it.
    EXPECT_TRUE(result.error.contains("加油记录.csv”没有写出")) << result.error.toStdString();
    // Only the three files before the refuel file are reported as written.
    EXPECT_EQ(result.written, QStringList({"车辆列表.csv", "爱车档案.csv", "购入信息.csv"}));
    // The files before it are whole, the later ones untouched, nothing else.
    QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    QStringList expected{"爱车日志.csv", "爱车档案.csv", "购入信息.csv", "车辆列表.csv"};
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected);
    // The journal log comes after the refuel file, so the stop leaves the old file's bytes as they
    // were.
    EXPECT_EQ(FileBytes(dir.filePath("爱车日志.csv")), QByteArray("old"));
}

TEST_F(TransferStoreTest, OneFailingRowRollsBackTheWholeImport) {
    SeedEveryJournal();
    ASSERT_TRUE(CsvExport(*db).ExportTables(folder.path(), source).error.isEmpty());
    ImportPlan plan = ReadImportFile(QDir(folder.path()).filePath("事故记录.csv"));
    ASSERT_EQ(plan.records.size(), 1u);
    // The plan now holds three copies of the one accident record.
    plan.records.push_back(plan.records.front());
    plan.records.push_back(plan.records.front());
    // The last row holds a number the store refuses.
    const int amount = FindTransferTable("Accident")->ColumnOfKey("Amount");
    plan.records.back().values.Set(amount, std::numeric_limits<double>::infinity());
    plan.records.back().line = 4;
    const ImportOutcome outcome = ImportStore(*db).Store(plan, target, true);
    // The error gives the line and the table and says that nothing was imported.
    EXPECT_EQ(outcome.error, "第 4 行的记录无法存入“事故记录”，没有导入任何记录。");
    // The two valid copies stored before the failing one are rolled back too, so the target has no
    // accident at all.
    EXPECT_TRUE(db->ListJournal("Accident", target).value().empty());
    // The source's own record is not touched by the failed import.
    EXPECT_EQ(db->ListJournal("Accident", source).value().size(), 1u);
}

TEST_F(TransferStoreTest, CancellingTheReadOrTheStoreStoresNothing) {
    // A header with English column names and 5000 rows, so the file is read as another format and
    // is large enough for progress to be reported while reading.
    QByteArray bytes = "Date,Odometer,Description,Notes,Cost\n";
    for (int i = 0; i < 5000; ++i)
        bytes += "2020-01-01," + QByteArray::number(i) + ",x,,1\n";
    const QString path = QDir(folder.path()).filePath("big.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    ImportOptions options;
    std::vector<int> told;
    // Returning false cancels at the first call, so exactly one percentage is reported, strictly
    // between 0 and 100.
    options.progress = [&](int percent) {
        told.push_back(percent);
        return false;
    };
    const ImportPlan cancelled = ReadImportFile(path, options);
    EXPECT_EQ(cancelled.error, kImportCancelled);
    EXPECT_TRUE(cancelled.records.empty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_GT(told[0], 0);
    EXPECT_LT(told[0], 100);

    // With units given, the same file is read to the end and yields all 5000 records.
    ImportOptions km;
    km.unitsGiven = true;
    ImportPlan plan = ReadImportFile(path, km);
    ASSERT_EQ(plan.records.size(), 5000u);
    ImportStore store(*db);
    int asked = 0;
    // The first two calls return true and the third returns false, so Store is cancelled on its
    // third progress report.
    store.SetProgress([&](int) { return ++asked < 3; });
    const ImportOutcome outcome = store.Store(plan, target, false);
    EXPECT_EQ(outcome.error, "导入已取消。没有导入任何记录。");
    EXPECT_EQ(asked, 3);
    // The rows stored before the cancel are gone as well, so the journal they were to go into is
    // empty.
    EXPECT_TRUE(db->ListJournal("Maintain", target).value().empty());
}

// Refuels and charges of a plug-in hybrid, out through the export folder
// and back into an empty home: both journals, every column, the profile's
// energy type and battery.
TEST_F(TransferStoreTest, APlugInHybridsRefuelsAndChargesComeBackThroughTheFiles) {
    // A plug-in hybrid profile with a 40 fuel volume and an 18.3 kWh battery.
    InsertCarRow("CarProperty", {{"CarID", source},
                                 {"FuelVolume", 40.0},
                                 {"MeterRules", 8.0},
                                 {"EnergyType", QStringLiteral("插电式混合动力")},
                                 {"BatteryKWh", 18.3}});
    JOURNALREC refuel;
    refuel.DateTimee = "2024/05/01";
    refuel.Miles = 20100;
    refuel.Amount = 250;
    refuel.Price = 7.86;
    refuel.FuelMeter1 = 1.5;
    refuel.FuelMeter2 = 8;
    Seed("Refuel", refuel);
    struct ChargeCase {
        const char* date;
        double miles, kwh, amount, price, before, after;
        const char* mode;
        const char* marker;
        const char* mark;
    };
    // The cases cover a free charge with kWh but no amount or price, a charge with both charge
    // levels at zero and a marker, and a mark that starts with '='.
    const ChargeCase charges[] = {
        {"2024/05/03", 20150, 14.6, 8.76, 0.6, 15, 95, "家充", "", "夜间谷电"},
        {"2024/05/05", 20290, 9.2, 0, 0, 40, 90, "快充", "", "商场免费充电"},
        {"2024/05/09", 20400, 6.5, 9.1, 1.4, 0, 0, "快充", "未加满", ""},
        {"2024/05/20", 20700, 15.1, 9.06, 0.6, 12, 95, "慢充", "漏记前次", "=不是公式"},
    };
    for (const ChargeCase& c : charges) {
        JOURNALREC r;
        r.DateTimee = c.date;
        r.Miles = c.miles;
        r.KWh = c.kwh;
        r.Amount = c.amount;
        r.Price = c.price;
        r.SocBefore = c.before;
        r.SocAfter = c.after;
        r.ChargeMode = c.mode;
        r.Reserved1 = c.marker;
        r.Mark = c.mark;
        Seed("Charge", r);
    }
    const CsvExportResult result = CsvExport(*db).ExportTables(folder.path(), source);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // After the other journals, before the remembered input.
    const int charging = static_cast<int>(result.written.indexOf("充电记录.csv"));
    EXPECT_EQ(result.written.value(charging - 1), "爱车日志.csv");
    EXPECT_EQ(result.written.value(charging + 1), "输入记录.csv");
    QFile file(QDir(folder.path()).filePath("充电记录.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CsvReader reader(file);
    CsvRecord header;
    ASSERT_TRUE(reader.Next(header));
    // The exact header of the charging file: ids, date, mark, odometer, money, kWh, the charge
    // levels before and after, mode, and four reserve columns.
    EXPECT_EQ(header.fields,
              QStringList({"车辆编号", "记录编号", "日期", "备注", "里程表", "总金额", "单价",
                           "充电量(kWh)", "充前电量(%)", "充后电量(%)", "充电方式", "备用1",
                           "备用2", "备用3", "备用4"}));
    // Snapshot of both journals and the profile, taken before the database is deleted.
    const auto before = std::make_pair(Rows("Refuel", source), Rows("Charge", source));
    const CARPROPERTY profile = db->LoadCarProperty(source).value();

    db.reset();
    ASSERT_TRUE(QFile::remove(DatabaseFilePath()));
    db = Start();
    ImportPlan plan = ReadImportFile(folder.path());
    ASSERT_TRUE(plan.error.isEmpty()) << plan.error.toStdString();
    EXPECT_TRUE(plan.skipped.empty());
    ImportStore store(*db);
    store.MatchCars(plan);
    // An empty car id stores every record under the new car that MatchCars could not match.
    const ImportOutcome outcome = store.Store(plan, QString(), false);
    ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.stored.value("Charge"), 4);
    EXPECT_EQ(outcome.stored.value("Refuel"), 1);
    ASSERT_EQ(outcome.newCars.size(), 1u);
    const QString car = outcome.newCars.front();
    EXPECT_EQ(std::make_pair(Rows("Refuel", car), Rows("Charge", car)), before);
    const CARPROPERTY back = db->LoadCarProperty(car).value();
    EXPECT_EQ(back.EnergyType, profile.EnergyType);
    EXPECT_EQ(back.BatteryKWh, 18.3);
    EXPECT_EQ(back.FuelVolume, 40);
    const std::vector<JOURNALREC> stored = db->ListJournal("Charge", car).value();
    ASSERT_EQ(stored.size(), 4u);
    // This relies on ListJournal giving the charges in seeded order, where the second one is the
    // free charge.
    EXPECT_EQ(stored[1].KWh, 9.2) << "a free charge keeps its kWh";
    // A mark starting with '=' is stored as plain text.
    EXPECT_EQ(stored[3].Mark, "=不是公式");
}

// A car that only burns fuel exports as before, with the profile's two new
// columns, and a charging file of its header alone as every empty journal.
TEST_F(TransferStoreTest, AFuelCarsExportGainsOnlyTheProfilesTwoColumns) {
    InsertCarRow("CarProperty", {{"CarID", source}, {"FuelVolume", 50.0}});
    JOURNALREC r;
    r.DateTimee = "2020/01/01";
    r.Miles = 100;
    r.Amount = 300;
    r.Price = 7.5;
    Seed("Refuel", r);
    ASSERT_TRUE(CsvExport(*db).ExportTables(folder.path(), source).error.isEmpty());
    const QDir dir(folder.path());
    const QByteArray header =
        QByteArray(kUtf8Bom) + CsvLine(FindTransferTable("Charge")->Headers()).toUtf8();
    EXPECT_EQ(FileBytes(dir.filePath("充电记录.csv")), header);
    // An empty accident journal likewise holds only one line ending, the header's.
    EXPECT_EQ(FileBytes(dir.filePath("事故记录.csv")).count('\n'), 1) << "empty journals alike";
    QFile profile(dir.filePath("爱车档案.csv"));
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    CsvReader reader(profile);
    CsvRecord names, values;
    ASSERT_TRUE(reader.Next(names) && reader.Next(values));
    // The profile has 18 columns: the reserves at 12 to 15, then energy type and battery as the
    // last two.
    ASSERT_EQ(names.fields.size(), 18);
    EXPECT_EQ(names.fields.mid(16), QStringList({"能源类型", "电池容量(kWh)"}));
    EXPECT_EQ(names.fields.mid(12, 4), QStringList({"备用1", "备用2", "备用3", "备用4"}));
    // This profile was inserted with only FuelVolume, so the energy type is an empty text and the
    // Double battery column exports as "0".
    EXPECT_EQ(values.fields.mid(16), QStringList({"", "0"}));
}

// Files written before the charging journal: no charging file, a profile
// without energy type and battery. They come back as they always did, and
// leave a car's energy type and battery as they are.
TEST_F(TransferStoreTest, AnExportFromBeforeTheChargingJournalStillComesBack) {
    const QString old = QStringLiteral(TORVO_IMPORT_SAMPLES "/export_before_charging");
    db.reset();
    ASSERT_TRUE(QFile::remove(DatabaseFilePath()));
    db = Start();
    // The sample folder has only the car list, the profile and the refuel file, and none of them
    // is skipped.
    ImportPlan plan = ReadImportFile(old);
    ASSERT_TRUE(plan.error.isEmpty()) << plan.error.toStdString();
    EXPECT_TRUE(plan.skipped.empty());
    EXPECT_EQ(plan.files, QStringList({"车辆列表.csv", "爱车档案.csv", "加油记录.csv"}));
    ImportStore store(*db);
    store.MatchCars(plan);
    const ImportOutcome outcome = store.Store(plan, QString(), false);
    ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    ASSERT_EQ(outcome.newCars.size(), 1u);
    const QString car = outcome.newCars.front();
    EXPECT_EQ(db->GetCarList().value().front().Name, "老车");
    const CARPROPERTY profile = db->LoadCarProperty(car).value();
    EXPECT_EQ(profile.CarType, "哈弗H6");
    EXPECT_EQ(profile.FuelVolume, 58);
    // A profile without an energy type reads back as a fuel car with a battery of 0.
    EXPECT_EQ(EnergyTypeOf(profile.EnergyType), EnergyType::Fuel);
    EXPECT_EQ(profile.BatteryKWh, 0);
    const std::vector<JOURNALREC> refuels = db->ListJournal("Refuel", car).value();
    ASSERT_EQ(refuels.size(), 2u);
    EXPECT_EQ(refuels[0].DateTimee, "2019/03/02");
    EXPECT_EQ(refuels[1].FuelMeter1, 2.5);
    // No charging file, so no charges.
    EXPECT_TRUE(db->ListJournal("Charge", car).value().empty());

    // The old profile into a car that has become a plug-in hybrid.
    const QString hybrid = AddCar(*db, "混动车");
    InsertCarRow("CarProperty", {{"CarID", hybrid},
                                 {"CarType", "旧型号"},
                                 {"EnergyType", QStringLiteral("插电式混合动力")},
                                 {"BatteryKWh", 18.3}});
    ImportPlan rows = ReadImportFile(QDir(old).filePath("爱车档案.csv"));
    ASSERT_EQ(rows.format, ImportFormat::Own);
    ASSERT_EQ(rows.records.size(), 1u);
    // The old profile updates the columns it has, such as CarType, but leaves the energy type and
    // battery of the hybrid car as they were, since the file has no such columns.
    ASSERT_TRUE(store.Store(rows, hybrid, false).error.isEmpty());
    const CARPROPERTY updated = db->LoadCarProperty(hybrid).value();
    EXPECT_EQ(updated.CarType, "哈弗H6");
    EXPECT_EQ(updated.EnergyType, "插电式混合动力");
    EXPECT_EQ(updated.BatteryKWh, 18.3);
}

} // namespace
