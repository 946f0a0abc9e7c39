// Journal records, sums and remembered input in the store.

#include "database/car_database_internal.h"
#include "support/store_fixture.h"

#include <cmath>

namespace {

// Only the car, the record identifier and the date are set; every other field keeps its JOURNALREC
// default.
JOURNALREC Record(const QString& carId, const QString& recId, const QString& date) {
    JOURNALREC record;
    record.CarID = carId;
    record.RecID = recId;
    record.DateTimee = date;
    return record;
}

// A connection of its own on the store's file, for the counts and sums the
// store runs on its connection; its warnings are recorded with the store's.
std::unique_ptr<CAdoConnection> OpenFile(ScriptedPrompts& prompts) {
    // The check is EXPECT_TRUE because gtest's ASSERT cannot be used in a function that returns a
    // value. A failed open is reported, and the connection is returned anyway.
    auto connection = std::make_unique<CAdoConnection>(prompts.Function());
    EXPECT_TRUE(connection->Open(DatabaseFilePath(), kTestPassword));
    return connection;
}

// These are the journal table names from the schema; several tests below loop over all of them.
const QStringList& kJournals = JournalTable::All();

} // namespace

// One record with every field filled goes into each journal and is read back. This shows which
// columns each table keeps and how its numbers are rounded.
TEST_F(StoreTest, EveryJournalStoresAndListsItsOwnColumns) {
    auto db = Start();
    JOURNALREC full = Record("CAR0001", "0000001", "2011/05/03");
    full.Mark = "备注 ";
    full.Content = "换机油";
    full.Provider = "4S店";
    full.Name = "脚垫";
    // 12345.678 reads back as 12345.68 and 300.005 as 300.01, so miles and amounts are kept to two
    // decimals. A count of 2.5 reads back as 3.
    full.Miles = 12345.678;
    full.Amount = 300.005;
    full.Price = 6.5;
    full.FuelMeter1 = 1.25;
    full.FuelMeter2 = 7.75;
    full.Countt = 2.5;

    // Which fields each journal keeps; the others read back empty or 0.
    const struct {
        // A flag is true where the journal keeps that column and reads back what was written.
        // Where it is false, the field reads back as empty text or 0.
        const char* table;
        bool content, provider, name, amount, price, meters, count;
    } cases[] = {
        {"Refuel", false, false, false, true, true, true, false},
        {"Repair", true, true, false, true, false, false, false},
        {"Maintain", true, true, false, true, false, false, false},
        {"Accident", true, false, false, true, false, false, false},
        {"DailyCost", true, false, false, true, false, false, false},
        {"CarLog", false, false, false, false, false, false, false},
        {"Accessory", false, true, true, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // Every journal takes the same record 0000001. Since each listing then has exactly one
        // row, nothing leaks between the tables.
        ASSERT_EQ(db->InsertJournalRecord(c.table, full), InsertResult::Inserted);
        const auto rows = db->ListJournal(c.table, "CAR0001").value();
        ASSERT_EQ(rows.size(), 1u);
        const JOURNALREC& r = rows[0];
        EXPECT_EQ(r.CarID, "CAR0001");
        EXPECT_EQ(r.RecID, "0000001");
        EXPECT_EQ(r.DateTimee, "2011/05/03");
        EXPECT_EQ(r.Mark, "备注"); // read back trimmed
        EXPECT_DOUBLE_EQ(r.Miles, 12345.68);
        EXPECT_EQ(r.Content, c.content ? "换机油" : "");
        EXPECT_EQ(r.Provider, c.provider ? "4S店" : "");
        EXPECT_EQ(r.Name, c.name ? "脚垫" : "");
        EXPECT_DOUBLE_EQ(r.Amount, c.amount ? 300.01 : 0);
        EXPECT_DOUBLE_EQ(r.Price, c.price ? 6.5 : 0);
        EXPECT_DOUBLE_EQ(r.FuelMeter1, c.meters ? 1.25 : 0);
        EXPECT_DOUBLE_EQ(r.FuelMeter2, c.meters ? 7.75 : 0);
        EXPECT_DOUBLE_EQ(r.Countt, c.count ? 3 : 0); // whole pieces
    }
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

// A second insert with the same car and identifier is refused and shows exactly one error prompt
// with the store's caption. The stored amount stays 100 instead of becoming 999.
TEST_F(StoreTest, DuplicateInsertIsRefusedWithAMessage) {
    auto db = Start();
    JOURNALREC record = Record("CAR0001", "0000001", "2011/05/03");
    record.Amount = 100;
    ASSERT_EQ(db->InsertJournalRecord("Refuel", record), InsertResult::Inserted);
    record.Amount = 999;
    EXPECT_EQ(db->InsertJournalRecord("Refuel", record), InsertResult::AlreadyExists);
    ASSERT_EQ(prompts.Requests().size(), 1u);
    EXPECT_EQ(prompts.Requests()[0].text, "记录已经存在，插入失败！");
    EXPECT_EQ(prompts.Requests()[0].caption, "Torvolan");
    EXPECT_EQ(prompts.Requests()[0].icon, PromptIcon::Error);
    const auto rows = db->ListJournal("Refuel", "CAR0001").value();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Amount, 100);

    // The same identifier of another car is another record.
    record.CarID = "CAR0002";
    // Records are unique per pair of car and identifier, so the second car's record is accepted.
    EXPECT_EQ(db->InsertJournalRecord("Refuel", record), InsertResult::Inserted);
}

// Triggers make every insert and update on Repair abort. The store must then report NotDone and
// false, with one warning per failed write.
TEST_F(StoreTest, WritesThatFailOrNameNoJournalAreNotReportedAsDone) {
    auto db = Start();
    ASSERT_EQ(db->InsertJournalRecord("Repair", Record("CAR0001", "0000001", "2011/05/03")),
              InsertResult::Inserted);
    db->Close();
    // The triggers are written while the store is closed, so they are in place before OpenDatabase
    // reads the file again.
    RawExec(DatabaseFilePath(), {"CREATE TRIGGER no_insert BEFORE INSERT ON Repair "
                                 "BEGIN SELECT RAISE(ABORT, 'full'); END",
                                 "CREATE TRIGGER no_update BEFORE UPDATE ON Repair "
                                 "BEGIN SELECT RAISE(ABORT, 'locked'); END"});
    ASSERT_TRUE(db->OpenDatabase());
    const auto file = OpenFile(prompts);

    EXPECT_EQ(db->InsertJournalRecord("Repair", Record("CAR0001", "0000002", "2011/05/04")),
              InsertResult::NotDone);
    EXPECT_FALSE(db->UpdateJournalField("Repair", "CAR0001", "0000001", "Amount", "5"));
    EXPECT_EQ(prompts.Requests().size(), 2u); // the Execute warning for each
    // The prompts are cleared so the checks below can show that refused names raise no prompt at
    // all.
    prompts.Clear();

    // Names outside the schema run no statement at all.
    EXPECT_EQ(db->InsertJournalRecord("repair", Record("CAR0001", "0000003", "")),
              InsertResult::NotDone);
    // CarList exists but is not a journal, so it is refused as well, just like the lower-case
    // name.
    EXPECT_EQ(db->InsertJournalRecord("CarList", Record("CAR0001", "0000003", "")),
              InsertResult::NotDone);
    // A table name carrying a second statement gives no rows. A column text that closes the sum
    // early gives 0, and Mark gives 0 because only number columns are summed.
    EXPECT_FALSE(db->ListJournal("Refuel; DROP TABLE Refuel", "CAR0001").has_value());
    EXPECT_EQ(SumColumn(*file, "Refuel", "Amount) FROM CarList --", "CAR0001"), 0);
    EXPECT_EQ(SumColumn(*file, "Refuel", "Mark", "CAR0001"), 0); // not a number column
    EXPECT_EQ(CountRecords(*file, "Nowhere", "CAR0001"), 0);
    // DeleteRecord refuses CarList as well, so car rows cannot be removed through it.
    EXPECT_FALSE(db->DeleteRecord("CarList", "CAR0001", "0000001"));
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

// A new identifier is one above the highest RecID in the table, zero-padded to seven digits,
// whichever car holds that record.
TEST_F(StoreTest, NewRecordIdentifiersCountPerTableOverAllCars) {
    auto db = Start();
    QString id;
    id = db->GetNewRecID("Refuel");
    EXPECT_EQ(id, "0000001");
    for (int i = 1; i <= 5; ++i) {
        id = db->GetNewRecID("Refuel");
        ASSERT_EQ(db->InsertJournalRecord("Refuel", Record("CAR0001", id, "2011/05/03")),
                  InsertResult::Inserted);
    }
    id = db->GetNewRecID("Refuel");
    EXPECT_EQ(id, "0000006"); // car B continues the table's count
    id = db->GetNewRecID("Repair");
    EXPECT_EQ(id, "0000001");

    // Deleting 0000003 leaves 0000005 as the highest, so the next number is still 0000006.
    // Deleting 0000005 as well makes 0000004 the highest and the next number 0000005.
    EXPECT_TRUE(db->DeleteRecord("Refuel", "CAR0001", "0000003"));
    id = db->GetNewRecID("Refuel");
    EXPECT_EQ(id, "0000006"); // gaps are not filled
    EXPECT_TRUE(db->DeleteRecord("Refuel", "CAR0001", "0000005"));
    id = db->GetNewRecID("Refuel");
    EXPECT_EQ(id, "0000005"); // the highest left decides

    // InputHistory numbers its entries the same way.
    id = db->GetNewRecID("InputHistory");
    EXPECT_EQ(id, "0000001");
    // A table without record numbers gives none.
    id = "junk";
    // The id is set to "junk" first, so the check shows an empty result being returned rather than
    // the old value being left in place.
    id = db->GetNewRecID("CarList");
    EXPECT_EQ(id, QString());
}

// UpdateJournalField takes the text of a table cell and pulls the number out of it before storing.
TEST_F(StoreTest, UpdateJournalFieldReadsNumbersOutOfCellTexts) {
    auto db = Start();
    ASSERT_EQ(db->InsertJournalRecord("Accessory", Record("CAR0001", "0000001", "2011/05/03")),
              InsertResult::Inserted);
    // "12,345 KM" stores 12, so a comma ends the number. 1234.567 rounds to 1234.57, and the
    // currency sign before 45.675 is skipped. Counts round to whole pieces, 2.6 to 3 and 2.4 to 2,
    // and text without digits stores 0.
    const struct {
        const char* column;
        const char* cell;
        double stored;
    } numbers[] = {
        {"Miles", "12,345 KM", 12},    {"Miles", "1234.567 KM", 1234.57},
        {"Price", "￥ 45.675", 45.68}, {"Countt", "2.6", 3},
        {"Countt", "2.4 件", 2},       {"Price", "no number", 0},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(std::string(c.column) + " " + c.cell);
        ASSERT_TRUE(db->UpdateJournalField("Accessory", "CAR0001", "0000001", c.column, c.cell));
        const JOURNALREC r = db->ListJournal("Accessory", "CAR0001").value().at(0);
        EXPECT_DOUBLE_EQ(QString(c.column) == "Miles"   ? r.Miles
                         : QString(c.column) == "Price" ? r.Price
                                                        : r.Countt,
                         c.stored);
    }
    // Name is a text column, so the cell is stored as typed, digits and all.
    ASSERT_TRUE(db->UpdateJournalField("Accessory", "CAR0001", "0000001", "Name", "雨刷 12 个"));
    EXPECT_EQ(db->ListJournal("Accessory", "CAR0001").value().at(0).Name, "雨刷 12 个");

    // Columns that are not editable, unknown rows and closed tables store nothing.
    for (const char* column : {"CarID", "RecID", "Reserved1", "NO", "Amount", "Content"})
        EXPECT_FALSE(db->UpdateJournalField("Accessory", "CAR0001", "0000001", column, "9"))
            << column;
    // An identifier or a car that matches no row is also refused, so an update that changes
    // nothing counts as a failure.
    EXPECT_FALSE(db->UpdateJournalField("Accessory", "CAR0001", "0000002", "Mark", "x"));
    EXPECT_FALSE(db->UpdateJournalField("Accessory", "CAR0002", "0000001", "Mark", "x"));
    // The refused CarID update left the record's key unchanged.
    EXPECT_EQ(db->ListJournal("Accessory", "CAR0001").value().at(0).CarID, "CAR0001");
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

// Records come back ordered by their date text and then by identifier, for the asked car only.
TEST_F(StoreTest, ListJournalOrdersByDateTextAndSeparatesCars) {
    auto db = Start();
    const auto file = OpenFile(prompts);
    const char* dates[] = {"2011/05/03", "2010/12/31", "2011/05/03", "2011/01/15"};
    // Records 0000001 and 0000003 share 2011/05/03 and must come back in identifier order.
    for (int i = 0; i < 4; ++i)
        db->InsertJournalRecord("CarLog",
                                Record("CAR0001", QString("000000%1").arg(i + 1), dates[i]));
    // This other car's record has the earliest date, and it still must not show up in CAR0001's
    // listing.
    db->InsertJournalRecord("CarLog", Record("CAR0002", "0000009", "2000/01/01"));

    QStringList order;
    for (const JOURNALREC& r :
         db->ListJournal("CarLog", "CAR0001").value_or(std::vector<JOURNALREC>()))
        order << r.DateTimee + "#" + r.RecID;
    EXPECT_EQ(order, QStringList({"2010/12/31#0000002", "2011/01/15#0000004", "2011/05/03#0000001",
                                  "2011/05/03#0000003"}));
    EXPECT_EQ(CountRecords(*file, "CarLog", "CAR0001"), 4);
    // An unknown car counts 0 rather than failing.
    EXPECT_EQ(CountRecords(*file, "CarLog", "CAR0003"), 0);

    // An empty record identifier is refused and deletes nothing.
    EXPECT_FALSE(db->DeleteRecord("CarLog", "CAR0001", ""));
    EXPECT_EQ(CountRecords(*file, "CarLog", "CAR0001"), 4);
    EXPECT_TRUE(db->DeleteRecord("CarLog", "CAR0001", "0000004"));
    EXPECT_TRUE(db->DeleteRecord("CarLog", "CAR0001", "0000009")); // another car's: no effect
    // The counts show that only 0000004 was removed and that CAR0002's record is still there.
    EXPECT_EQ(CountRecords(*file, "CarLog", "CAR0001"), 3);
    EXPECT_EQ(CountRecords(*file, "CarLog", "CAR0002"), 1);
}

// A page keeps its records compactly; it must read exactly what ListJournal
// gives, field by field and in the same order, for every journal.
TEST_F(StoreTest, LoadJournalKeepsWhatListJournalGivesInItsOrder) {
    auto db = Start();
    // Dates out of order, a shared date with identifiers out of order, texts
    // empty, padded, Chinese and long, a number that is not finite.
    const struct {
        const char* recId;
        const char* date;
        const char* mark;
        double miles;
    } rows[] = {
        {"0000005", "2011/05/03", "备注 ", 300},
        {"0000002", "2010/12/31", "", 100},
        {"0000009", "2011/05/03", "x", 250.5},
        {"0000001", "2011/05/03", "长长长长长长长长长长长长长长长长长长长长", 0},
        {"0000003", "2011/01/15 08:00", "  leading", 1e300},
        {"0000004", "", "no date", 7},
    };
    // Each journal gets the same six rows plus one for another car, and that row must appear in
    // neither path.
    for (const QString& table : kJournals) {
        SCOPED_TRACE(table.toStdString());
        for (const auto& row : rows) {
            JOURNALREC r = Record("CAR0001", row.recId, row.date);
            r.Mark = row.mark;
            r.Content = QString("内容%1").arg(row.recId);
            r.Provider = "服务商 ";
            r.Name = "用品";
            r.Miles = row.miles;
            r.Amount = row.miles / 3;
            r.Price = 6.5;
            r.FuelMeter1 = 1.25;
            r.FuelMeter2 = 7.75;
            r.Countt = 2;
            ASSERT_EQ(db->InsertJournalRecord(table, r), InsertResult::Inserted);
        }
        ASSERT_EQ(db->InsertJournalRecord(table, Record("CAR0002", "0000008", "2000/01/01")),
                  InsertResult::Inserted);
        // The store is closed before the raw write and started again after it, so it reads the
        // changed file.
        db->Close();
        // SQLite reads the literal 9e999 as infinity, so both paths also face a value the store
        // would not insert itself.
        RawExec(DatabaseFilePath(),
                {QString("UPDATE \"%1\" SET Miles = 9e999 WHERE RecID = '0000002'").arg(table)});
        db = Start();

        const std::optional<std::vector<JOURNALREC>> listed = db->ListJournal(table, "CAR0001");
        const std::optional<CLoadedJournal> loaded = db->LoadJournal(table, "CAR0001");
        EXPECT_TRUE(listed.has_value());
        EXPECT_TRUE(loaded.has_value());
        const std::vector<JOURNALREC> list = listed.value_or(std::vector<JOURNALREC>());
        const CLoadedJournal journal = loaded.value_or(CLoadedJournal());
        // LoadJournal must match ListJournal in row count, and in every text and number field for
        // each row. Each field is read both from the whole record and on its own through Text or
        // Number.
        ASSERT_EQ(journal.size(), static_cast<int>(list.size()));
        for (int i = 0; i < journal.size(); ++i) {
            SCOPED_TRACE(i);
            const JOURNALREC& want = list[static_cast<size_t>(i)];
            const JOURNALREC got = journal.Record(i);
            for (const auto member :
                 {&JOURNALREC::CarID, &JOURNALREC::RecID, &JOURNALREC::DateTimee, &JOURNALREC::Mark,
                  &JOURNALREC::Content, &JOURNALREC::Provider, &JOURNALREC::Name,
                  &JOURNALREC::Reserved1}) {
                EXPECT_EQ(got.*member, want.*member);
                EXPECT_EQ(journal.Text(i, member), want.*member);
            }
            for (const auto member :
                 {&JOURNALREC::Miles, &JOURNALREC::Amount, &JOURNALREC::Price,
                  &JOURNALREC::FuelMeter1, &JOURNALREC::FuelMeter2, &JOURNALREC::Countt}) {
                EXPECT_EQ(got.*member, want.*member);
                EXPECT_EQ(journal.Number(i, member), want.*member);
            }
        }
        QStringList order;
        for (int i = 0; i < journal.size(); ++i)
            order << journal.Text(i, &JOURNALREC::RecID);
        // The empty date sorts first, then 2010/12/31, then "2011/01/15 08:00". The three
        // 2011/05/03 rows follow in identifier order: 0000001, 0000005, 0000009.
        EXPECT_EQ(order,
                  QStringList({"0000004", "0000002", "0000003", "0000001", "0000005", "0000009"}));
    }
    // An unknown journal gives no value, and no prompt appears during the whole test.
    EXPECT_FALSE(db->LoadJournal("NoSuchJournal", "CAR0001").has_value());
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join('\n').toStdString();
}

TEST_F(StoreTest, SumsOverAllRecordsAndExpressionsRowByRow) {
    auto db = Start();
    const auto file = OpenFile(prompts);
    // An empty table sums to 0 for a plain column and for an expression alike.
    EXPECT_EQ(SumColumn(*file, "Refuel", "Amount", "CAR0001"), 0);
    EXPECT_EQ(SumExpression(*file, "Refuel", "Amount", "Price", "/", "CAR0001"), 0);

    JOURNALREC free = Record("CAR0001", "0000001", "2011/02/01");
    free.Amount = 120;
    free.Price = 0; // zero divisor: contributes nothing
    JOURNALREC paid = Record("CAR0001", "0000002", "2011/02/02");
    paid.Amount = 300;
    paid.Price = 6;
    JOURNALREC otherCar = Record("CAR0002", "0000003", "2011/02/02");
    otherCar.Amount = 1000;
    otherCar.Price = 1;
    for (const JOURNALREC& r : {free, paid, otherCar})
        ASSERT_EQ(db->InsertJournalRecord("Refuel", r), InsertResult::Inserted);

    EXPECT_DOUBLE_EQ(SumColumn(*file, "Refuel", "Amount", "CAR0001"), 420);
    // Dividing row by row, 120/0 adds nothing and 300/6 adds 50. The product gives 120*0 + 300*6 =
    // 1800, and CAR0002's row counts in neither sum.
    EXPECT_DOUBLE_EQ(SumExpression(*file, "Refuel", "Amount", "Price", "/", "CAR0001"), 50);
    EXPECT_DOUBLE_EQ(SumExpression(*file, "Refuel", "Amount", "Price", "*", "CAR0001"), 1800);
    EXPECT_DOUBLE_EQ(SumExpression(*file, "Refuel", "Amount", "Price", "%", "CAR0001"), 0);
}

// A divisor of magnitude 0.0001 or less gives 0, while 0.0002 still divides: 1/0.0002 = 5000. An
// empty, unknown or doubled operator also gives 0.
TEST_F(StoreTest, ApplyOperatorGuardsTheDivisor) {
    const struct {
        double a, b;
        const char* op;
        double result;
    } cases[] = {
        {6, 3, "+", 9}, {6, 3, "-", 3},      {6, 3, "*", 18},      {6, 3, "/", 2},
        {6, 0, "/", 0}, {6, 0.0001, "/", 0}, {6, -0.0001, "/", 0}, {1, 0.0002, "/", 5000},
        {6, 3, "", 0},  {6, 3, "x", 0},      {6, 3, "//", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ApplyOperator(c.a, c.b, c.op), c.result) << c.a << c.op << c.b;
}

// Month sums pick rows by comparing date texts, so a date falls into a month only if it is written
// zero-padded.
TEST_F(StoreTest, MonthSumsCompareDatesAsText) {
    auto db = Start();
    const struct {
        const char* date;
        double amount;
    } rows[] = {
        {"2011/01/31", 1}, {"2011/02/01", 10},  {"2011/02/28", 20},  {"2011/02/31", 40},
        {"2011/2/5", 80},  {"2011/03/01", 160}, {"2012/02/10", 320},
    };
    int n = 0;
    for (const auto& r : rows) {
        // Identifiers are counted from 1 and padded to seven digits, so 1 becomes 0000001.
        JOURNALREC record = Record("CAR0001", QString("%1").arg(++n, 7, 10, QChar('0')), r.date);
        record.Amount = r.amount;
        record.Price = 2;
        ASSERT_EQ(db->InsertJournalRecord("DailyCost", record), InsertResult::Inserted);
        // The same rows go into Refuel with a price of 2 for the expression sum below.
        ASSERT_EQ(db->InsertJournalRecord("Refuel", record), InsertResult::Inserted);
    }
    // "2011/2/5" sorts after "2011/02/31" and before "2011/03": outside every month.
    EXPECT_DOUBLE_EQ(db->SumColumnInMonths("DailyCost", "Amount", "CAR0001", {{2011, 2}}).front(),
                     70);
    EXPECT_DOUBLE_EQ(db->SumColumnInMonths("DailyCost", "Amount", "CAR0001", {{2011, 1}}).front(),
                     1);
    EXPECT_DOUBLE_EQ(db->SumColumnInMonths("DailyCost", "Amount", "CAR0001", {{2012, 2}}).front(),
                     320);
    EXPECT_DOUBLE_EQ(db->SumColumnInMonths("DailyCost", "Amount", "CAR0001", {{2011, 4}}).front(),
                     0);
    EXPECT_DOUBLE_EQ(db->SumColumnInMonths("DailyCost", "Amount", "CAR0002", {{2011, 2}}).front(),
                     0);
    // Each amount divided by the price of 2 gives February 70 / 2 = 35.
    EXPECT_DOUBLE_EQ(
        db->SumExpressionInMonths("Refuel", "Amount", "Price", "/", "CAR0001", {{2011, 2}}).front(),
        35);
}

// A file written before the indexes existed gets them when it is opened,
// and numbering and the duplicate check read through them alike.
TEST_F(StoreTest, AnOldFileWithoutIndexesGetsThemAndKeepsItsNumbers) {
    // The store is closed so the raw statements can drop every index and add rows straight into
    // the file.
    auto db = Start();
    db->Close();
    QStringList old;
    for (const QString& table : kJournals + QStringList{"InputHistory"})
        old << QString("DROP INDEX IF EXISTS \"%1_RecID\"").arg(table)
            << QString("DROP INDEX IF EXISTS \"%1_CarDate\"").arg(table)
            << QString("DROP INDEX IF EXISTS \"%1_CarMiles\"").arg(table);
    // Identifiers over two cars, out of order, with a gap.
    old << "INSERT INTO CarLog (CarID, RecID, DateTimee) VALUES ('CAR0002', '0000007', "
           "'2011/05/03')"
        << "INSERT INTO CarLog (CarID, RecID, DateTimee) VALUES ('CAR0001', '0000012', "
           "'2011/05/01')"
        << "INSERT INTO CarLog (CarID, RecID, DateTimee) VALUES ('CAR0001', '0000003', "
           "'2011/05/02')"
        << "INSERT INTO InputHistory (CarID, RecID, Content, ClassID) VALUES ('CAR0001', "
           "'0000040', 'x', 1)";
    RawExec(DatabaseFilePath(), old);

    // Starting again builds the indexes anew: three on each journal and one on InputHistory's
    // RecID.
    db = Start();
    CAdoConnection raw;
    ASSERT_TRUE(raw.Open(DatabaseFilePath(), kTestPassword));
    auto indexes = raw.Execute("SELECT name FROM sqlite_master WHERE type = 'index' AND sql "
                               "IS NOT NULL ORDER BY name");
    ASSERT_TRUE(indexes && indexes->IsOpen());
    QStringList names;
    for (; !indexes->IsEOF(); indexes->MoveNext()) {
        QString name;
        indexes->GetValueString(0, name);
        names << name;
    }
    QStringList expected;
    for (const QString& table : kJournals)
        expected << table + "_CarDate" << table + "_CarMiles" << table + "_RecID";
    expected << "InputHistory_RecID";
    expected.sort();
    EXPECT_EQ(names, expected);
    raw.Close();

    QString id;
    id = db->GetNewRecID("CarLog");
    // Numbering finds 0000012 as the highest across both cars although it was written out of
    // order. InputHistory goes on from 0000040.
    EXPECT_EQ(id, "0000013");
    id = db->GetNewRecID("InputHistory");
    EXPECT_EQ(id, "0000041");
    // CAR0001 already has 0000003, so that insert is refused. 0000007 belongs only to CAR0002, so
    // CAR0001 may take it.
    EXPECT_EQ(db->InsertJournalRecord("CarLog", Record("CAR0001", "0000003", "2012/01/01")),
              InsertResult::AlreadyExists);
    EXPECT_EQ(db->InsertJournalRecord("CarLog", Record("CAR0001", "0000007", "2012/01/01")),
              InsertResult::Inserted);
    QStringList order;
    for (const JOURNALREC& r :
         db->ListJournal("CarLog", "CAR0001").value_or(std::vector<JOURNALREC>()))
        order << r.RecID;
    // The order follows the dates 2011/05/01, 2011/05/02 and 2012/01/01, not the identifiers.
    EXPECT_EQ(order, QStringList({"0000012", "0000003", "0000007"}));
    EXPECT_EQ(prompts.Texts(), QStringList{"记录已经存在，插入失败！"});

    // Opening again leaves the indexes as they are.
    db.reset();
    db = Start();
    EXPECT_EQ(CountRecords(*OpenFile(prompts), "CarLog", "CAR0001"), 3);
}

TEST_F(StoreTest, JournalTotalsOfOneCar) {
    auto db = Start();
    const auto add = [&](const char* table, const char* carId, double amount, double price,
                         double count) {
        QString id;
        // Each insert takes its table's next identifier.
        id = db->GetNewRecID(table);
        JOURNALREC r = Record(carId, id, "2011/05/03");
        r.Amount = amount;
        r.Price = price;
        r.Countt = count;
        ASSERT_EQ(db->InsertJournalRecord(table, r), InsertResult::Inserted);
    };
    add("Repair", "CAR0001", 100, 0, 0);
    add("Maintain", "CAR0001", 200, 0, 0);
    add("Accident", "CAR0001", 300, 0, 0);
    add("DailyCost", "CAR0001", 400, 0, 0);
    add("Refuel", "CAR0001", 300, 6, 0);
    add("Refuel", "CAR0001", 70, 7, 0);
    add("Accessory", "CAR0001", 0, 25.5, 2);
    add("Repair", "CAR0002", 5000, 0, 0);

    JOURNALTOTALS totals;
    totals = db->ComputeJournalTotals("CAR0001");
    EXPECT_DOUBLE_EQ(totals.RepairAmount, 100);
    EXPECT_DOUBLE_EQ(totals.MaintainAmount, 200);
    EXPECT_DOUBLE_EQ(totals.AccidentAmount, 300);
    EXPECT_DOUBLE_EQ(totals.DailyCostAmount, 400);
    // Amounts add 300 + 70 = 370 and volumes 300/6 + 70/7 = 60. The accessory amount is price
    // times count, 25.5 * 2 = 51. CAR0002's repair of 5000 is left out.
    EXPECT_DOUBLE_EQ(totals.RefuelAmount, 370);
    EXPECT_DOUBLE_EQ(totals.RefuelVolume, 60);
    EXPECT_DOUBLE_EQ(totals.AccessoryAmount, 51);

    // An empty car identifier matches no rows, so every total is 0.
    totals = db->ComputeJournalTotals("");
    for (double value :
         {totals.RepairAmount, totals.MaintainAmount, totals.AccidentAmount, totals.DailyCostAmount,
          totals.RefuelAmount, totals.RefuelVolume, totals.AccessoryAmount})
        EXPECT_EQ(value, 0);
}

TEST_F(StoreTest, InputHistoryKeepsOneEntryPerCarTextAndClass) {
    auto db = Start();
    const auto remember = [&](const char* carId, const QString& text, int classId) {
        INPUTHISTORYREC entry;
        entry.CarID = carId;
        entry.RecID = db->GetNewRecID("InputHistory");
        entry.Content = text;
        entry.ClassID = classId;
        entry.ClassName = InputHistoryClassName(classId);
        return db->InsertInputHistory(entry);
    };
    // Entries are unique per car, text and class: another car or class makes a new entry. An empty
    // text is kept once, and "京东 " is offered trimmed as "京东".
    EXPECT_EQ(remember("CAR0001", "途虎", kHistoryAccessoryProvider), InsertResult::Inserted);
    EXPECT_EQ(remember("CAR0001", "途虎", kHistoryAccessoryProvider), InsertResult::AlreadyExists);
    EXPECT_EQ(remember("CAR0002", "途虎", kHistoryAccessoryProvider), InsertResult::Inserted);
    EXPECT_EQ(remember("CAR0001", "途虎", kHistoryMaintainProvider), InsertResult::Inserted);
    EXPECT_EQ(remember("CAR0001", "", kHistoryAccessoryProvider), InsertResult::Inserted);
    EXPECT_EQ(remember("CAR0001", "", kHistoryAccessoryProvider), InsertResult::AlreadyExists);
    EXPECT_EQ(remember("CAR0001", "京东 ", kHistoryAccessoryProvider), InsertResult::Inserted);
    EXPECT_TRUE(prompts.Texts().isEmpty()); // duplicates are silent

    // The list starts as "stale" so the check shows the result replaces it.
    QStringList offered{"stale"};
    offered = db->GetInputHistory("CAR0001", kHistoryAccessoryProvider);
    offered.sort();
    EXPECT_EQ(offered, QStringList({"", "京东", "途虎"}));
    offered = db->GetInputHistory("CAR0001", kHistoryDailyCostContent);
    EXPECT_TRUE(offered.isEmpty());

    // In this order listed[1] is the 京东 entry, which the rename below relies on.
    const auto listed = db->ListInputHistory("CAR0001");
    QStringList rows;
    for (const INPUTHISTORYREC& e : listed)
        rows << e.ClassName + "/" + e.Content + "/" + QString::number(e.ClassID);
    EXPECT_EQ(rows, QStringList({"商品提供商//3", "商品提供商/京东/3", "商品提供商/途虎/3",
                                 "汽车服务商/途虎/2"}));

    // Renaming may duplicate another entry; both stay and both are offered.
    const QString recId = listed[1].RecID;
    // The rename makes a second 途虎 entry in the class. Only the owning car may rename, so CAR0002
    // gets false.
    EXPECT_TRUE(db->UpdateInputHistoryContent("CAR0001", recId, "途虎"));
    EXPECT_FALSE(db->UpdateInputHistoryContent("CAR0002", recId, "x"));
    offered = db->GetInputHistory("CAR0001", kHistoryAccessoryProvider);
    EXPECT_EQ(offered.count("途虎"), 2);
    // Deleting the renamed entry leaves three of the four.
    EXPECT_TRUE(db->DeleteRecord("InputHistory", "CAR0001", recId));
    EXPECT_EQ(db->ListInputHistory("CAR0001").size(), 3u);
}

// Remembered content is cut to 128 characters on insert and on rename.
TEST_F(StoreTest, RememberedTextsKeepAtMostTheContentWidth) {
    auto db = Start();
    const QString typed = QString(200, QChar(u'路'));
    INPUTHISTORYREC entry;
    entry.CarID = "CAR0001";
    entry.ClassID = kHistoryDailyCostContent;
    entry.ClassName = InputHistoryClassName(entry.ClassID);
    entry.Content = typed;
    entry.RecID = db->GetNewRecID("InputHistory");
    EXPECT_EQ(db->InsertInputHistory(entry), InsertResult::Inserted);
    entry.RecID = db->GetNewRecID("InputHistory");
    EXPECT_EQ(db->InsertInputHistory(entry),
              InsertResult::AlreadyExists); // the same text, once cut
    QStringList offered;
    offered = db->GetInputHistory("CAR0001", kHistoryDailyCostContent);
    EXPECT_EQ(offered, QStringList{typed.left(128)});

    const QString recId = db->ListInputHistory("CAR0001").front().RecID;
    // A 300-character rename is cut to 128 as well.
    EXPECT_TRUE(db->UpdateInputHistoryContent("CAR0001", recId, QString(300, QChar(u'x'))));
    EXPECT_EQ(db->ListInputHistory("CAR0001").front().Content, QString(128, QChar(u'x')));
}

// An infinite amount is refused on insert with NotDone and leaves no row.
TEST_F(StoreTest, NumbersThatAreNotFiniteAreNeitherStoredNorAdded) {
    auto db = Start();
    JOURNALREC huge = Record("CAR0001", "0000001", "2011/02/01");
    huge.Amount = HUGE_VAL;
    EXPECT_EQ(db->InsertJournalRecord("DailyCost", huge), InsertResult::NotDone);
    EXPECT_TRUE(db->ListJournal("DailyCost", "CAR0001").value().empty());

    // Rows another program wrote with an infinite amount or price.
    for (const char* table : {"DailyCost", "Refuel", "Accessory"}) {
        for (int i = 1; i <= 2; ++i) {
            JOURNALREC row =
                Record("CAR0001", QString("000000%1").arg(i), "2011/02/0" + QString::number(i));
            row.Amount = 10;
            row.Price = 2;
            row.Countt = 3;
            ASSERT_EQ(db->InsertJournalRecord(table, row), InsertResult::Inserted);
        }
    }
    db->Close();
    // These values are written straight into the file, past the insert check. The store must read
    // them as 0 and leave them out of every sum.
    RawExec(DatabaseFilePath(), {"UPDATE DailyCost SET Amount = 9e999 WHERE RecID = '0000002'",
                                 "UPDATE Refuel SET Amount = -9e999 WHERE RecID = '0000002'",
                                 "UPDATE Accessory SET Price = 9e999 WHERE RecID = '0000002'"});
    db = Start();
    const auto file = OpenFile(prompts);

    const auto rows = db->ListJournal("DailyCost", "CAR0001").value();
    ASSERT_EQ(rows.size(), 2u);
    // The infinite amount reads back as 0.
    EXPECT_EQ(rows[1].Amount, 0);
    EXPECT_EQ(SumColumn(*file, "DailyCost", "Amount", "CAR0001"), 10);
    EXPECT_EQ(db->SumColumnInMonths("DailyCost", "Amount", "CAR0001", {{2011, 2}}).front(), 10);
    // Only the finite rows count: 3 * 2 = 6 for accessories and 10/2 = 5 for refuelling.
    EXPECT_EQ(SumExpression(*file, "Accessory", "Countt", "Price", "*", "CAR0001"), 6);
    EXPECT_EQ(
        db->SumExpressionInMonths("Refuel", "Amount", "Price", "/", "CAR0001", {{2011, 2}}).front(),
        5);
    JOURNALTOTALS totals;
    totals = db->ComputeJournalTotals("CAR0001");
    // Each total equals its finite row alone: 10, 10, 5 and 6.
    EXPECT_EQ(totals.DailyCostAmount, 10);
    EXPECT_EQ(totals.RefuelAmount, 10);
    EXPECT_EQ(totals.RefuelVolume, 5);
    EXPECT_EQ(totals.AccessoryAmount, 6);
}

// Litres are added per row, rounded as the page shows them, and only for rows that show a number.
TEST_F(StoreTest, RefuelVolumeAddsTheLitresAsTheRefuelPageShowsThem) {
    auto db = Start();
    const struct {
        double amount, price;
    } rows[] = {{100, 7}, {100, 7}, {100, 7}, {50, -5}, {-30, 6}, {20, 0}};
    int n = 0;
    for (const auto& r : rows) {
        JOURNALREC record =
            Record("CAR0001", QString("%1").arg(++n, 7, 10, QChar('0')), "2011/05/03");
        record.Amount = r.amount;
        record.Price = r.price;
        ASSERT_EQ(db->InsertJournalRecord("Refuel", record), InsertResult::Inserted);
    }
    JOURNALTOTALS totals;
    totals = db->ComputeJournalTotals("CAR0001");
    // 14.29 litres three times; a negative price or amount shows "--" and adds nothing.
    EXPECT_DOUBLE_EQ(totals.RefuelVolume, 3 * 14.29);
    // 100/7 = 14.2857 shows as 14.29. A negative price or amount, or a zero price, shows nothing.
    // A zero amount shows 0, and 1/0.00001 = 100000.
    const struct {
        double amount, price, litres;
        bool shown;
    } litres[] = {
        {100, 7, 14.29, true}, {50, -5, 0, false}, {-30, 6, 0, false},
        {20, 0, 0, false},     {0, 6, 0, true},    {1, 0.00001, 100000, true},
    };
    for (const auto& c : litres) {
        EXPECT_EQ(HasRefuelLitres(c.amount, c.price), c.shown) << c.amount << "/" << c.price;
        EXPECT_DOUBLE_EQ(RefuelLitres(c.amount, c.price), c.litres) << c.amount << "/" << c.price;
    }
}

// Classes 1 to 5 have names; 0 and 6 give empty text.
TEST(InputHistoryClassNameTest, NamesTheFiveClasses) {
    EXPECT_EQ(InputHistoryClassName(1), "杂费消费说明");
    EXPECT_EQ(InputHistoryClassName(2), "汽车服务商");
    EXPECT_EQ(InputHistoryClassName(3), "商品提供商");
    EXPECT_EQ(InputHistoryClassName(4), "提醒事项内容");
    EXPECT_TRUE(InputHistoryClassName(0).isEmpty());
    EXPECT_EQ(InputHistoryClassName(5), "充电方式");
    EXPECT_TRUE(InputHistoryClassName(6).isEmpty());
}

// A store that was never opened, with a closed helper connection, must give empty, false, NotDone
// or 0 from each call and raise no prompt.
TEST_F(StoreTest, ClosedStoreGivesEmptyResultsSilently) {
    CCarDatabase db(prompts.Function(), kTestPassword); // never opened
    CAdoConnection file(prompts.Function());            // closed, as the store's is
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.AddCar("x"));
    EXPECT_FALSE(db.GetCarList().has_value());
    EXPECT_TRUE(db.GetCurrentCarID().value_or(QString()).isEmpty());
    EXPECT_TRUE(db.GetCurrentCarName().isEmpty());
    EXPECT_FALSE(db.LoadCarProperty("CAR0001").has_value());
    EXPECT_FALSE(db.LoadPurchaseInfo("CAR0001").has_value());
    PAGEFIELDS page;
    page.CarID = "CAR0001";
    EXPECT_EQ(db.SaveCarProperty(page), PageSave::NotDone);
    EXPECT_EQ(db.SavePurchaseInfo(page), PageSave::NotDone);
    EXPECT_FALSE(db.SaveCarPicture("CAR0001", "/etc/hostname"));
    EXPECT_FALSE(db.DeleteCar("CAR0001"));
    EXPECT_FALSE(DeleteCarRows(file, "Refuel", "CAR0001"));
    // These calls return nothing; the final prompt check shows they stay silent.
    db.RenameCar("x", "CAR0001");
    db.SetCurrentCar("CAR0001");
    db.UpdateCurMiles("CAR0001", 1);

    for (const QString& table : kJournals) {
        EXPECT_EQ(db.InsertJournalRecord(table, Record("CAR0001", "0000001", "2011/01/01")),
                  InsertResult::NotDone);
        EXPECT_FALSE(db.UpdateJournalField(table, "CAR0001", "0000001", "Mark", "x"));
        EXPECT_FALSE(db.ListJournal(table, "CAR0001").has_value());
        EXPECT_FALSE(db.DeleteRecord(table, "CAR0001", "0000001"));
        EXPECT_EQ(CountRecords(file, table, "CAR0001"), 0);
        // Nothing read, no number: never a guessed "0000000".
        QString id = "x";
        id = db.GetNewRecID(table);
        EXPECT_EQ(id, QString());
    }
    EXPECT_EQ(SumColumn(file, "Refuel", "Amount", "CAR0001"), 0);
    EXPECT_EQ(SumExpression(file, "Refuel", "Amount", "Price", "/", "CAR0001"), 0);
    EXPECT_EQ(db.SumColumnInMonths("Refuel", "Amount", "CAR0001", {{2011, 2}}).front(), 0);
    EXPECT_EQ(
        db.SumExpressionInMonths("Refuel", "Amount", "Price", "/", "CAR0001", {{2011, 2}}).front(),
        0);
    JOURNALTOTALS totals;
    // The total is set to 5 first, so the check shows zeroed totals being returned rather than the
    // old value being kept.
    totals.RefuelAmount = 5;
    totals = db.ComputeJournalTotals("CAR0001");
    EXPECT_EQ(totals.RefuelAmount, 0);

    INPUTHISTORYREC entry;
    // Even an empty entry gives NotDone while the store is closed.
    EXPECT_EQ(db.InsertInputHistory(entry), InsertResult::NotDone);
    QStringList offered{"stale"};
    offered = db.GetInputHistory("CAR0001", 1);
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_TRUE(db.ListInputHistory("CAR0001").empty());
    EXPECT_FALSE(db.UpdateInputHistoryContent("CAR0001", "0000001", "x"));
    EXPECT_FALSE(db.TableExists("CarList"));
    EXPECT_TRUE(prompts.Texts().isEmpty());
}
