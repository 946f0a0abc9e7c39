// Export to CSV files and import back through the store: the round trip,
// duplicates, and an import that fails as a whole.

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

class TransferStoreTest : public StoreTest {
protected:
    void SetUp() override {
        db = Start();
        source = AddCar(*db, QStringLiteral("源车"));
        target = AddCar(*db, QStringLiteral("空车"));
        ASSERT_FALSE(target.isEmpty());
    }

    void Seed(const QString& table, JOURNALREC record) {
        record.CarID = source;
        record.RecID = db->GetNewRecID(table);
        ASSERT_EQ(db->InsertJournalRecord(table, record), InsertResult::Inserted);
    }

    // Every journal with texts that CSV has to quote, plus remembered input
    // and a profile.
    void SeedEveryJournal() {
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
        r = {};
        r.DateTimee = "2012/02/01";
        r.Miles = 13000;
        r.Amount = 880;
        r.Content = "换机油, 滤芯";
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
        INPUTHISTORYREC entry{source, "", "停车费", InputHistoryClassName(1), 1, "", ""};
        entry.RecID = db->GetNewRecID("InputHistory");
        ASSERT_EQ(db->InsertInputHistory(entry), InsertResult::Inserted);
        InsertCarRow("CarProperty", {{"CarID", source},
                                     {"Manufacture", QStringLiteral("厂家, \"甲\"")},
                                     {"FuelVolume", 50.0},
                                     {"MeterRules", 10.0}});
        InsertCarRow("Reminder", {{"CarID", source},
                                  {"RecID", "0000001"},
                                  {"Content", "换机油, \"全合成\""},
                                  {"DueDate", "2012/09/01"},
                                  {"DueMiles", 20000.0},
                                  {"RepeatMonths", 6.0}});
        InsertCarRow("PurchaseInfo", {{"CarID", source},
                                      {"BuyDate", "2011/12/24"},
                                      {"CarPrice", 123456.78},
                                      {"InsuNote", "全险\n第二行"}});
    }

    // A row of one of the car's tables through the store's own row insert,
    // the columns not named empty.
    void InsertCarRow(const QString& tableName, const QVariantMap& named) {
        const TransferTable& table = *FindTransferTable(tableName);
        QVariantList row;
        for (const TransferColumn& column : table.columns)
            row << named.value(column.key, column.type == FieldType::Double ? QVariant(0.0)
                                                                            : QVariant(QString()));
        ASSERT_TRUE(db->InsertTableRow(tableName, row));
    }

    // A car's rows of a table without the columns an import gives anew.
    std::vector<QVariantList> Rows(const QString& table, const QString& carId) {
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

    std::unique_ptr<CCarDatabase> db;
    QString source, target;
    QTemporaryDir folder;
};

TEST_F(TransferStoreTest, ExportWritesEveryTableWithHeadersMarkAndDates) {
    SeedEveryJournal();
    const CsvExportResult result = CsvExport(*db).ExportTables(folder.path(), source);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_EQ(result.written, CsvExport::FileNames());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), CsvExport::FileNames().size())
        << "no temporary file is left behind";

    QFile file(QDir(folder.path()).filePath("加油记录.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.peek(3) == QByteArray(kUtf8Bom, 3));
    CsvReader reader(file);
    CsvRecord header, row;
    ASSERT_TRUE(reader.Next(header));
    ASSERT_TRUE(reader.Next(row));
    const TransferTable& refuel = *FindTransferTable("Refuel");
    EXPECT_EQ(header.fields, refuel.Headers());
    EXPECT_TRUE(header.fields.contains("日期") && header.fields.contains("加前油表"));
    EXPECT_EQ(row.fields[refuel.ColumnOfKey("DateTimee")], "2012-01-05");
    EXPECT_EQ(row.fields[refuel.ColumnOfKey("Miles")], "12345.67");
    EXPECT_EQ(row.fields[refuel.ColumnOfKey("Amount")], "300.5");
    EXPECT_EQ(row.fields[refuel.ColumnOfKey("Mark")],
              QStringLiteral("逗号, \"引号\"\n第二行 =SUM(A1)"));
    EXPECT_FALSE(reader.Next(row));
}

TEST_F(TransferStoreTest, ARoundTripIntoAnEmptyCarGivesTheSameRecords) {
    SeedEveryJournal();
    ASSERT_TRUE(CsvExport(*db).ExportTables(folder.path(), source).error.isEmpty());
    ImportStore store(*db);
    for (const TransferTable& table : TransferTables()) {
        if (table.table == "CarList")
            continue;
        ImportPlan plan = ReadImportFile(QDir(folder.path()).filePath(table.fileName));
        ASSERT_TRUE(plan.error.isEmpty())
            << table.fileName.toStdString() << plan.error.toStdString();
        EXPECT_EQ(plan.format, ImportFormat::Own);
        EXPECT_TRUE(plan.skipped.empty()) << table.fileName.toStdString();
        EXPECT_EQ(store.MarkDuplicates(plan, target), 0);
        const ImportOutcome outcome = store.Store(plan, target, false);
        ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    }
    for (const TransferTable& table : TransferTables()) {
        if (table.table == "CarList")
            continue;
        EXPECT_EQ(Rows(table.table, target), Rows(table.table, source))
            << table.table.toStdString();
        EXPECT_FALSE(Rows(table.table, source).empty()) << table.table.toStdString();
    }
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join('\n').toStdString();
}

TEST_F(TransferStoreTest, ImportingTheSameFileAgainFindsEveryRecordThere) {
    SeedEveryJournal();
    ASSERT_TRUE(CsvExport(*db).ExportTables(folder.path(), source).error.isEmpty());
    ImportStore store(*db);
    for (const char* name : {"加油记录.csv", "汽车用品.csv", "爱车日志.csv"}) {
        ImportPlan plan = ReadImportFile(QDir(folder.path()).filePath(name));
        EXPECT_EQ(store.MarkDuplicates(plan, source), static_cast<int>(plan.records.size()))
            << name;
        const ImportOutcome skipped = store.Store(plan, source, false);
        EXPECT_EQ(skipped.Total(), 0) << name;
        EXPECT_EQ(skipped.duplicatesLeft, static_cast<int>(plan.records.size()));
    }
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
    EXPECT_EQ(db->LoadCarProperty(source).value().FuelVolume, 50);
}

TEST_F(TransferStoreTest, AProfileFromAFileUpdatesTheCarsOwn) {
    InsertCarRow("CarProperty", {{"CarID", target}, {"Manufacture", "旧厂家"}, {"VIN", "OLD"}});
    SeedEveryJournal();
    ASSERT_TRUE(CsvExport(*db).ExportTables(folder.path(), source).error.isEmpty());
    ImportPlan plan = ReadImportFile(QDir(folder.path()).filePath("爱车档案.csv"));
    ImportStore store(*db);
    store.MarkDuplicates(plan, target);
    ASSERT_TRUE(store.Store(plan, target, true).error.isEmpty());
    EXPECT_EQ(Rows("CarProperty", target), Rows("CarProperty", source));
}

TEST_F(TransferStoreTest, APageExportComesBackIntoItsOwnJournal) {
    SeedEveryJournal();
    for (const char* table : {"Maintain", "Repair"}) {
        const TransferTable& entry = *FindTransferTable(table);
        const QString path = QDir(folder.path()).filePath("源车-" + entry.fileName);
        ASSERT_TRUE(CsvExport(*db).ExportTable(entry, source, path).error.isEmpty());
        ImportPlan plan = ReadImportFile(path);
        ASSERT_EQ(plan.records.size(), 1u);
        EXPECT_EQ(plan.records[0].table, table);
        EXPECT_EQ(plan.ownTables.front(), table);
        ImportStore store(*db);
        EXPECT_EQ(store.MarkDuplicates(plan, source), 1) << table;
        // The user may send it to the other one.
        ImportOptions options;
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
    const CsvExportResult result = CsvExport(*db).ExportTables(folder.path(), QString());
    ASSERT_TRUE(result.error.isEmpty());
    const ImportPlan refuels = ReadImportFile(QDir(folder.path()).filePath("加油记录.csv"));
    // One file of several cars is never merged into one car.
    EXPECT_TRUE(refuels.error.startsWith("文件中有几辆车的记录")) << refuels.error.toStdString();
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
    db.reset();
    ASSERT_TRUE(QFile::remove(DatabaseFilePath()));
    db = Start();
    ASSERT_TRUE(db->GetCarList().value().empty());

    ImportPlan plan = ReadImportFile(folder.path());
    ASSERT_TRUE(plan.error.isEmpty()) << plan.error.toStdString();
    EXPECT_EQ(plan.cars.size(), cars.size());
    ImportStore store(*db);
    store.MatchCars(plan);
    EXPECT_EQ(store.MarkDuplicates(plan, QString()), 0);
    const ImportOutcome outcome = store.Store(plan, QString(), false);
    ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.newCars.size(), cars.size());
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
    QFile old(dir.filePath("爱车日志.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // A folder where the refuel file should go: that file cannot be written.
    ASSERT_TRUE(dir.mkdir("加油记录.csv"));
    EXPECT_EQ(CsvExport::ExistingFiles(folder.path(), CsvExport::FileNames()),
              QStringList({"加油记录.csv", "爱车日志.csv"}));

    const CsvExportResult result = CsvExport(*db).ExportTables(folder.path(), source);
    EXPECT_TRUE(result.error.contains("加油记录.csv”没有写出")) << result.error.toStdString();
    EXPECT_EQ(result.written, QStringList({"车辆列表.csv", "爱车档案.csv", "购入信息.csv"}));
    // The files before it are whole, the later ones untouched, nothing else.
    QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    QStringList expected{"爱车日志.csv", "爱车档案.csv", "购入信息.csv", "车辆列表.csv"};
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected);
    EXPECT_EQ(FileBytes(dir.filePath("爱车日志.csv")), QByteArray("old"));
}

TEST_F(TransferStoreTest, OneFailingRowRollsBackTheWholeImport) {
    SeedEveryJournal();
    ASSERT_TRUE(CsvExport(*db).ExportTables(folder.path(), source).error.isEmpty());
    ImportPlan plan = ReadImportFile(QDir(folder.path()).filePath("事故记录.csv"));
    ASSERT_EQ(plan.records.size(), 1u);
    plan.records.push_back(plan.records.front());
    plan.records.push_back(plan.records.front());
    // The last row holds a number the store refuses.
    const int amount = FindTransferTable("Accident")->ColumnOfKey("Amount");
    plan.records.back().values.Set(amount, std::numeric_limits<double>::infinity());
    plan.records.back().line = 4;
    const ImportOutcome outcome = ImportStore(*db).Store(plan, target, true);
    EXPECT_EQ(outcome.error, "第 4 行的记录无法存入“事故记录”，没有导入任何记录。");
    EXPECT_TRUE(db->ListJournal("Accident", target).value().empty());
    EXPECT_EQ(db->ListJournal("Accident", source).value().size(), 1u);
}

TEST_F(TransferStoreTest, CancellingTheReadOrTheStoreStoresNothing) {
    QByteArray bytes = "Date,Odometer,Description,Notes,Cost\n";
    for (int i = 0; i < 5000; ++i)
        bytes += "2020-01-01," + QByteArray::number(i) + ",x,,1\n";
    const QString path = QDir(folder.path()).filePath("big.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    ImportOptions options;
    std::vector<int> told;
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

    ImportOptions km;
    km.unitsGiven = true;
    ImportPlan plan = ReadImportFile(path, km);
    ASSERT_EQ(plan.records.size(), 5000u);
    ImportStore store(*db);
    int asked = 0;
    store.SetProgress([&](int) { return ++asked < 3; });
    const ImportOutcome outcome = store.Store(plan, target, false);
    EXPECT_EQ(outcome.error, "导入已取消。没有导入任何记录。");
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(db->ListJournal("Maintain", target).value().empty());
}

} // namespace
