// Remembered month sums: after every kind of write, by this store, another
// store or another program, the store's month sums are those a store that
// has just opened the file reads from the journals.

#include "support/store_fixture.h"

#include "database/car_schema.h"

#include <functional>

namespace {

// The five journals that have an Amount column, summed month by month. kJournals adds the two
// journals without one, and SetUp fills all seven. Rec depends on the order of kJournals: a
// journal's position times two picks the block of record ids SetUp gave it.
const QStringList kAmountJournals{"Refuel", "Repair", "Maintain", "Accident", "DailyCost"};
const QStringList kJournals = kAmountJournals + QStringList{"CarLog", "Accessory"};

// Dates on and just outside the text bounds of the months.
const QStringList kDates{"2010/12/31",       "2011/01/31", "2011/02/01", "2011/02/3",
                         "2011/02/15 08:00", "2011/02/28", "2011/02/31", "2011/02/32",
                         "2011/2/05",        "2011/03/00", "2011/12/31", "2012/01/01"};

// Money whose sum depends on the order it is added in: February's in the
// order of entry differs from the order of dates.
const double kAmounts[] = {0.1, 1e16, 0.2, -1e16, 1.1, 1.1, 1.0 / 3, 99.99, 2.5e-3, 12, 0.7, 3};

// Sixteen months in a row, then the two odd ones, 18 in all. For i = 0 this gives year 2010 + 11 /
// 12 = 2010 and month 11 % 12 + 1 = 12, so December 2010. For i = 1 it gives January 2011, and for
// i = 15 it gives 2010 + 26 / 12 = 2012 and 26 % 12 + 1 = 3, so March 2012. Every date in kDates
// falls inside or just beside this span.
std::vector<YearMonth> Months() {
    std::vector<YearMonth> months;
    for (int i = 0; i < 16; ++i)
        months.push_back({2010 + (11 + i) / 12, (11 + i) % 12 + 1});
    // What a clock without a date asks, and a month no calendar has.
    months.push_back({0, 0});
    months.push_back({2011, 13});
    return months;
}

// Every month sum the charts and the store offer, for both cars, in one
// list: each journal's amounts, the refuel litres, the accessories and the
// log's readings.
std::vector<double> AllSums(CCarDatabase& db, const QStringList& cars) {
    // The layout is fixed: for each car, the five amount journals, then refuel Amount / Price,
    // accessory Price * Countt, log Miles and accessory Price. The position that ExpectSameSums
    // reports counts through exactly this order, so changing the order here changes what each
    // position means.
    std::vector<double> all;
    const auto append = [&all](const std::vector<double>& part) {
        all.insert(all.end(), part.begin(), part.end());
    };
    for (const QString& car : cars) {
        for (const QString& journal : kAmountJournals)
            append(db.SumColumnInMonths(journal, "Amount", car, Months()));
        append(db.SumExpressionInMonths("Refuel", "Amount", "Price", "/", car, Months()));
        append(db.SumExpressionInMonths("Accessory", "Price", "Countt", "*", car, Months()));
        append(db.SumColumnInMonths("CarLog", "Miles", car, Months()));
        append(db.SumColumnInMonths("Accessory", "Price", car, Months()));
    }
    return all;
}

// RecID is recId written as a seven-digit, zero-padded decimal, so 27 becomes "0000027". Miles is
// ten times the amount. Price cycles 1.5, 2.5, 3.5, 4.5 with recId % 4, and Countt cycles 1, 2, 3
// with recId % 3, so the quotient and product sums differ from record to record. For example,
// recId 7 gives Price 1.5 + 3 = 4.5 and Countt 1 + 1 = 2.
JOURNALREC Record(const QString& carId, int recId, const QString& date, double amount) {
    JOURNALREC record;
    record.CarID = carId;
    record.RecID = QStringLiteral("%1").arg(recId, 7, 10, QLatin1Char('0'));
    record.DateTimee = date;
    record.Amount = amount;
    record.Miles = amount * 10;
    record.Price = 1.5 + recId % 4;
    record.Countt = 1 + recId % 3;
    return record;
}

class MonthTotalsTest : public StoreTest {
protected:
    void SetUp() override {
        db = Start();
        car = AddCar(*db, "新车");
        other = AddCar(*db, "旧车");
        db->SetCurrentCar(car);
        // Ids are counted journal by journal, then car before other, then date by date. The record
        // of journal j, owner o (0 for car, 1 for other) and date d therefore gets id (j * 2 + o)
        // * 12 + d + 1, which is the formula Rec reproduces. An ASSERT failing in these loops only
        // returns from SetUp.
        int recId = 0;
        for (const QString& journal : kJournals)
            for (const QString& owner : {car, other})
                for (int d = 0; d < kDates.size(); ++d)
                    ASSERT_EQ(db->InsertJournalRecord(
                                  journal, Record(owner, ++recId, kDates[d], kAmounts[d])),
                              InsertResult::Inserted);
    }

    // The record SetUp gave the car (or the other car) on kDates[date].
    static QString Rec(const QString& journal, int date, bool ofOther = false) {
        // Example: Rec("Repair", 2) takes Repair's position 1 in kJournals, so index = 2, and 2 *
        // 12 + 2 + 1 = 27 gives "0000027". For the other car, index = 3, which gives 39, or
        // "0000039".
        const auto index = kJournals.indexOf(journal) * 2 + (ofOther ? 1 : 0);
        return QStringLiteral("%1").arg(index * kDates.size() + date + 1, 7, 10, QLatin1Char('0'));
    }

    // The sums of a store that opens the file now and reads every month
    // from the journals.
    std::vector<double> Fresh() {
        // A second store, separate from db, with its own prompts and password. It is destroyed on
        // return, so nothing it summed can carry over into the next call. This is why its sums
        // stand for what the file holds.
        CCarDatabase fresh(prompts.Function(), kTestPassword);
        fresh.SetFilePath(DatabaseFilePath());
        EXPECT_TRUE(fresh.OpenDatabase());
        return AllSums(fresh, {car, other});
    }

    // The store under test, owned by the fixture. car and other are the ids AddCar returned for
    // the two cars.
    std::unique_ptr<CCarDatabase> db;
    QString car, other;
};

// Sums that differ say where: which value of AllSums, and both sides.
void ExpectSameSums(const std::vector<double>& actual, const std::vector<double>& expected) {
    // The sizes are asserted first so the loop never reads past the end of expected. The
    // comparison is exact, not approximate: with kAmounts, adding in a different order already
    // gives a different double. Two infinities compare equal, so the infinite case can still
    // match.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "sum " << i;
}

} // namespace

TEST_F(MonthTotalsTest, SumsFollowEveryKindOfWrite) {
    const QString file = DatabaseFilePath();
    // This copy is taken before any case runs, and the restore case puts it back over the file.
    const QString saved = home.Path() + "saved.mdb";
    ASSERT_TRUE(QFile::copy(file, saved));
    // SetUp used ids 1 to 168 (7 journals × 2 cars × 12 dates), so ids counted up from 1000 never
    // collide with them.
    int recId = 1000;

    // The cases run in order on one store and one file, and each case starts from what the one
    // before left. For example, the last case writes to the other car, which exists again only
    // because the restore case brought back the file from before that car was deleted.
    const struct {
        const char* write;
        // Whether the write changes any sum (so the case cannot pass by
        // reading nothing).
        bool changes;
        std::function<void()> apply;
    } cases[] = {
        {"insert into a remembered month", true,
         [&] {
             // One new record per journal in February 2011, which is a month the store has already
             // summed.
             for (const QString& journal : kJournals)
                 ASSERT_EQ(db->InsertJournalRecord(journal, Record(car, ++recId, "2011/02/10", 4)),
                           InsertResult::Inserted);
         }},
        {"amount, price and count edited", true,
         [&] {
             // Date index 2 is 2011/02/01. The new values are given as text, some with a currency
             // sign or unit around the number, and the case expects the sums to change.
             for (const QString& journal : kAmountJournals)
                 ASSERT_TRUE(
                     db->UpdateJournalField(journal, car, Rec(journal, 2), "Amount", "￥ 8.5"));
             ASSERT_TRUE(db->UpdateJournalField("Refuel", car, Rec("Refuel", 5), "Price", "7.12"));
             ASSERT_TRUE(
                 db->UpdateJournalField("Accessory", car, Rec("Accessory", 4), "Countt", "5 件"));
             ASSERT_TRUE(
                 db->UpdateJournalField("CarLog", car, Rec("CarLog", 3), "Miles", "123 KM"));
         }},
        {"date moved to another month", true,
         [&] {
             // Date index 5 is 2011/02/28, so each amount journal loses a February record and
             // gains a March one.
             for (const QString& journal : kAmountJournals)
                 ASSERT_TRUE(db->UpdateJournalField(journal, car, Rec(journal, 5), "DateTimee",
                                                    "2011/03/05"));
         }},
        {"date moved to another year", true,
         [&] {
             // Refuel's 2011/02/31 record moves to February 2012, and Accessory's 2011/02/01
             // record moves to December 2010. Both months are inside Months(), so the sums move
             // rather than vanish.
             ASSERT_TRUE(db->UpdateJournalField("Refuel", car, Rec("Refuel", 6), "DateTimee",
                                                "2012/02/07"));
             ASSERT_TRUE(db->UpdateJournalField("Accessory", car, Rec("Accessory", 2), "DateTimee",
                                                "2010/12/01"));
         }},
        {"date made odd: out of its month and into one", true,
         [&] {
             // Repair's 2011/02/01 record becomes 2011/02/32, and its 2011/02/32 record becomes
             // 2011/02/3. DailyCost's 2011/02/15 08:00 record becomes 2011/2/05. All three new
             // texts are among kDates' edge dates.
             ASSERT_TRUE(db->UpdateJournalField("Repair", car, Rec("Repair", 2), "DateTimee",
                                                "2011/02/32"));
             ASSERT_TRUE(
                 db->UpdateJournalField("Repair", car, Rec("Repair", 7), "DateTimee", "2011/02/3"));
             ASSERT_TRUE(db->UpdateJournalField("DailyCost", car, Rec("DailyCost", 4), "DateTimee",
                                                "2011/2/05"));
         }},
        {"records deleted", true,
         [&] {
             ASSERT_TRUE(db->DeleteRecord("Maintain", car, Rec("Maintain", 4)));
             ASSERT_TRUE(db->DeleteRecord("Accessory", car, Rec("Accessory", 5)));
         }},
        {"rows imported", true,
         [&] {
             // The car's first row of each table is copied; there are twelve, from SetUp. It gets
             // a fresh RecID, the date 2011/02/31, and 0.45 in every Double field. The row
             // positions are matched to the transfer fields by index, so this needs ListTableRows
             // to give columns in the same order as TransferFields.
             for (const QString& journal : kAmountJournals + QStringList{"Accessory"}) {
                 const std::vector<CMyField> fields = TransferFields(*FindSchemaTable(journal));
                 QVariantList row = db->ListTableRows(journal, car).value().at(0);
                 for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
                     if (fields[i].Name == "RecID")
                         row[i] = QStringLiteral("%1").arg(++recId, 7, 10, QLatin1Char('0'));
                     else if (fields[i].Name == "DateTimee")
                         row[i] = QStringLiteral("2011/02/31");
                     else if (fields[i].Type == FieldType::Double)
                         row[i] = 0.45;
                 }
                 ASSERT_TRUE(db->InsertTableRow(journal, row));
             }
         }},
        {"indexes made again on the same connection", false,
         [&] {
             // Without its index a journal is added up in the order of entry.
             db->Close();
             QStringList drop;
             for (const QString& journal : kJournals)
                 drop << "DROP INDEX \"" + journal + "_CarDate\"";
             RawExec(file, drop);
             ASSERT_TRUE(db->OpenDatabase());
             AllSums(*db, {car, other});
             db->OpenOrCreate();
         }},
        {"another car deleted", true, [&] { ASSERT_TRUE(db->DeleteCar(other)); }},
        {"written by another store on the file", true,
         [&] {
             // A separate store on the same file writes here, so db sees these writes only through
             // the file.
             CCarDatabase second(prompts.Function(), kTestPassword);
             second.SetFilePath(file);
             ASSERT_TRUE(second.OpenDatabase());
             ASSERT_EQ(second.InsertJournalRecord("Repair", Record(car, ++recId, "2011/02/11", 6)),
                       InsertResult::Inserted);
             ASSERT_TRUE(
                 second.UpdateJournalField("Refuel", car, Rec("Refuel", 3), "Amount", "1.25"));
         }},
        {"written by another program, a number made infinite", true,
         [&] {
             // In SQLite, 9e999 is too large for a double and is stored as +∞, and -9e999 as -∞.
             // The third statement moves Refuel's 2011/02/15 08:00 record into January 2011
             // without using any store.
             RawExec(
                 file,
                 {"UPDATE DailyCost SET Amount = 9e999 WHERE RecID = '" + Rec("DailyCost", 6) + "'",
                  "UPDATE Accessory SET Price = -9e999 WHERE RecID = '" + Rec("Accessory", 3) + "'",
                  "UPDATE Refuel SET DateTimee = '2011/01/02' WHERE RecID = '" + Rec("Refuel", 4) +
                      "'"});
         }},
        {"written inside a transaction that is rolled back", false,
         [&] {
             // The transaction leaves scope at the end of the lambda without Commit. The case
             // expects the file's sums to be unchanged, and db must not keep the sums it read
             // while the writes stood. An ASSERT failing here still destroys the transaction on
             // return.
             CAdoTransaction transaction = db->BeginTransaction();
             ASSERT_EQ(db->InsertJournalRecord("Refuel", Record(car, ++recId, "2011/02/12", 50)),
                       InsertResult::Inserted);
             ASSERT_TRUE(db->UpdateJournalField("Repair", car, Rec("Repair", 3), "Amount", "77"));
             // Read while the writes stand, then undone with them.
             AllSums(*db, {car, other});
         }},
        {"written inside a transaction that is committed", true,
         [&] {
             // Sums are read in the middle of the transaction, and a delete follows before Commit.
             // Both writes must be reflected afterwards.
             CAdoTransaction transaction = db->BeginTransaction();
             ASSERT_TRUE(db->UpdateJournalField("Repair", car, Rec("Repair", 3), "Amount", "77"));
             AllSums(*db, {car, other});
             ASSERT_TRUE(db->DeleteRecord("Refuel", car, Rec("Refuel", 2)));
             ASSERT_TRUE(transaction.Commit());
         }},
        {"changed while closed, then opened again", true,
         [&] {
             // The raw update happens while the store is closed, so only reopening can bring the
             // change to it.
             db->Close();
             RawExec(file,
                     {"UPDATE Accident SET Amount = 3 WHERE RecID = '" + Rec("Accident", 4) + "'"});
             ASSERT_TRUE(db->OpenDatabase());
         }},
        {"replaced by a restore", true,
         [&] {
             // The file is replaced by the copy saved before the first case, under the same path.
             db->Close();
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_TRUE(QFile::copy(saved, file));
             ASSERT_TRUE(db->OpenDatabase());
         }},
        {"written after the restore", true,
         [&] {
             ASSERT_TRUE(db->UpdateJournalField("Maintain", other, Rec("Maintain", 5, true),
                                                "Amount", "250"));
         }},
    };
    // Each case checks three things: the store agrees with the file before the write; the write
    // changes the file's sums exactly when the case says so; and the store agrees afterwards, on
    // two reads in a row. before and after come from Fresh, not db, so `changes` judges the file
    // itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        // The store remembers the sums before the write.
        ExpectSameSums(AllSums(*db, {car, other}), Fresh());
        const std::vector<double> before = Fresh();
        c.apply();
        const std::vector<double> after = Fresh();
        EXPECT_EQ(before != after, c.changes);
        ExpectSameSums(AllSums(*db, {car, other}), after);
        // And once more, now from what it remembered.
        ExpectSameSums(AllSums(*db, {car, other}), after);
    }
    // None of the writes may have shown a prompt. If any did, the prompt texts are printed.
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join("\n").toStdString();
}

// The month sums remember nothing in the file: it keeps its twelve tables
// and no triggers or views, and another program writes to it freely.
TEST_F(MonthTotalsTest, TheFileKeepsItsSchema) {
    // The store sums before and after an insert, so it has sums to remember before the file's
    // objects are counted.
    AllSums(*db, {car, other});
    ASSERT_EQ(db->InsertJournalRecord("Refuel", Record(car, 9999, "2011/02/10", 4)),
              InsertResult::Inserted);
    AllSums(*db, {car, other});

    CAdoConnection raw;
    ASSERT_TRUE(raw.Open(DatabaseFilePath(), kTestPassword));
    // Indexes and SQLite's own objects are left out, then the rest are counted by type. The single
    // expected group, "table 13", means the file holds no trigger or view.
    auto rs = raw.Execute("SELECT type, count(*) AS n FROM sqlite_master WHERE type <> 'index' "
                          "AND name NOT LIKE 'sqlite%' GROUP BY type ORDER BY type");
    ASSERT_TRUE(rs && rs->IsOpen());
    QStringList objects;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        QString type;
        int count = 0;
        rs->GetValueString(0, type);
        rs->GetValueLong(1, count);
        objects << QStringLiteral("%1 %2").arg(type).arg(count);
    }
    EXPECT_EQ(objects, QStringList({"table 13"}));
    // The record is bound to the current car through the placeholder. It lands in March 2011 and
    // is written by a connection the store knows nothing of.
    EXPECT_TRUE(raw.ExecuteQuietly("INSERT INTO Refuel (CarID, RecID, DateTimee, Amount) VALUES "
                                   "(?, '0009998', '2011/03/11', 1000)",
                                   {car}));
    // The recordset is released before its connection closes, and both happen before the store is
    // asked for sums again.
    rs.reset();
    raw.Close();
    ExpectSameSums(AllSums(*db, {car, other}), Fresh());
}
