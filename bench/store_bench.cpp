// The store at the size of a long-kept car: 10,000 records in each of the
// eight journals (the charging one of a plug-in hybrid too). Listing a journal and the month sums
// are measured against the floor of a bare query stepped through with the engine's own API on the
// same file, numbering and inserting a record against a bare insert.

#include "analysis/monthly_analysis.h"
#include "database/ado_connection.h"
#include "database/car_database.h"
#include "platform/app_paths.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlcipher/sqlite3.h>

namespace {

constexpr int kRecords = 10000;
const QString kCar = QStringLiteral("CAR0001");
const QString kPassword = QStringLiteral("fjord");
const QStringList kJournals{"Refuel",    "Repair", "Maintain",  "Accident",
                            "DailyCost", "CarLog", "Accessory", "Charge"};

// Records are entered as they happen: dates rise through one year.
QString DateOf(int i) {
    return QDate(2011, 1, 1).addDays(i * 365LL / kRecords).toString(QStringLiteral("yyyy/MM/dd"));
}

// One data home with the filled database, shared by every benchmark. Each
// insert of the store is committed on its own, so filling 70,000 records
// through it would take minutes; the fixture is written directly instead,
// and the store's insert is measured on its own below.
struct Fixture {
    Fixture() {
        qputenv("TORVO_HOME", home.path().toUtf8());
        db = std::make_unique<CCarDatabase>(PromptFunction(), kPassword);
        db->InitCarDatabase();
        db->AddCar(QStringLiteral("基准车"));
        db->SetCurrentCar(kCar);
        Fill();
    }

    // Every column of every journal, written with one prepared statement per
    // table inside one transaction, straight through the engine.
    void Fill() {
        sqlite3* raw = nullptr;
        const QByteArray path = DatabaseFilePath().toUtf8();
        const QByteArray key = kPassword.toUtf8();
        sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_key(raw, key.constData(), int(key.size()));
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        for (const QString& table : kJournals) {
            const QByteArray sql =
                QStringLiteral("INSERT INTO %1 SELECT * FROM (SELECT NULL, ?1, ?2, ?3, ?4%2)")
                    .arg(table, Tail(table))
                    .toUtf8();
            sqlite3_stmt* insert = nullptr;
            if (sqlite3_prepare_v2(raw, sql.constData(), -1, &insert, nullptr) != SQLITE_OK)
                qFatal("fixture: %s", sqlite3_errmsg(raw));
            for (int i = 0; i < kRecords; ++i) {
                const QByteArray texts[] = {
                    kCar.toUtf8(),
                    QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0')).toUtf8(),
                    DateOf(i).toUtf8(), QStringLiteral("备注 %1").arg(i).toUtf8()};
                for (int t = 0; t < 4; ++t)
                    sqlite3_bind_text(insert, t + 1, texts[t].constData(), int(texts[t].size()),
                                      SQLITE_TRANSIENT);
                sqlite3_bind_double(insert, 5, 1000 + i * 12.5);
                sqlite3_bind_double(insert, 6, 100 + i % 300);
                sqlite3_bind_double(insert, 7, 6 + i % 3);
                sqlite3_bind_double(insert, 8, 1 + i % 4);
                if (sqlite3_step(insert) != SQLITE_DONE)
                    qFatal("fixture: %s", sqlite3_errmsg(raw));
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(raw);
    }

    // The columns after Mark of each journal, from the bound numbers ?5
    // (odometer), ?6 (money), ?7 (price), ?8 (pieces).
    static QString Tail(const QString& table) {
        if (table == QLatin1String("Refuel"))
            return QStringLiteral(", ?5, ?6, ?7, 1, 7, '', '', '', ''");
        if (table == QLatin1String("Repair") || table == QLatin1String("Maintain"))
            return QStringLiteral(", '保养项目', '服务商', ?5, ?6, '', '', ''");
        if (table == QLatin1String("Accident") || table == QLatin1String("DailyCost"))
            return QStringLiteral(", '事故', ?5, ?6, '', '', ''");
        if (table == QLatin1String("CarLog"))
            return QStringLiteral(", ?5, '', '', ''");
        if (table == QLatin1String("Charge"))
            return QStringLiteral(", ?5, ?6, ?7, ?6 / ?7, 20, 80, '家充', '', '', '', ''");
        return QStringLiteral(", '用品', '商店', ?5, ?8, ?7, '', '', '', ''");
    }

    QTemporaryDir home;
    std::unique_ptr<CCarDatabase> db;
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void BM_ListJournal(benchmark::State& state) {
    CCarDatabase& db = *Data().db;
    for (auto _ : state) {
        auto rows = db.ListJournal(QStringLiteral("Refuel"), kCar).value();
        if (rows.size() != kRecords)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ListJournal)->Unit(benchmark::kMillisecond);

void BM_RawSelect(benchmark::State& state) {
    Data();
    sqlite3* raw = nullptr;
    const QByteArray path = DatabaseFilePath().toUtf8();
    const QByteArray key = kPassword.toUtf8();
    sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_key(raw, key.constData(), int(key.size()));
    const QByteArray car = kCar.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(raw, "SELECT * FROM Refuel WHERE CarID=?", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, car.constData(), int(car.size()), SQLITE_STATIC);
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(statement);
        if (rows != kRecords)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_close_v2(raw);
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_RawSelect)->Unit(benchmark::kMillisecond);

void BM_ComputeJournalTotals(benchmark::State& state) {
    CCarDatabase& db = *Data().db;
    for (auto _ : state) {
        JOURNALTOTALS totals;
        totals = db.ComputeJournalTotals(kCar);
        benchmark::DoNotOptimize(totals);
    }
}
BENCHMARK(BM_ComputeJournalTotals)->Unit(benchmark::kMillisecond);

std::vector<YearMonth> MonthsOf2011() {
    std::vector<YearMonth> months;
    for (int month = 12; month >= 1; --month)
        months.push_back({2011, month});
    return months;
}

void SumYear(benchmark::State& state, CCarDatabase& db, const std::vector<YearMonth>& months) {
    double year = 0;
    for (const double sum : SumMonths(db, kCar, kMonthAllCosts, {}, {}, months))
        year += sum;
    if (year == 0)
        state.SkipWithError("no month sums");
    benchmark::DoNotOptimize(year);
}

// All costs of each month of one year, as the monthly analysis adds them,
// drawn again and again: the sums remembered since the first time.
void BM_MonthSums(benchmark::State& state) {
    CCarDatabase& db = *Data().db;
    const std::vector<YearMonth> months = MonthsOf2011();
    for (auto _ : state)
        SumYear(state, db, months);
}
BENCHMARK(BM_MonthSums)->Unit(benchmark::kMillisecond);

// The same after an amount was edited through the store (not timed): the
// month of that record is read again from its journal.
void BM_MonthSumsAfterEdit(benchmark::State& state) {
    CCarDatabase& db = *Data().db;
    const std::vector<YearMonth> months = MonthsOf2011();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!db.UpdateJournalField(QStringLiteral("Repair"), kCar, QStringLiteral("0005000"),
                                   QStringLiteral("Amount"), QString::number(100 + i++ % 7)))
            state.SkipWithError("edit failed");
        state.ResumeTiming();
        SumYear(state, db, months);
    }
}
BENCHMARK(BM_MonthSumsAfterEdit)->Unit(benchmark::kMillisecond);

// The same after another program committed to the file (not timed): every
// month is read again from the journals, as the first time.
void BM_MonthSumsCold(benchmark::State& state) {
    CCarDatabase& db = *Data().db;
    const std::vector<YearMonth> months = MonthsOf2011();
    sqlite3* raw = nullptr;
    const QByteArray path = DatabaseFilePath().toUtf8();
    const QByteArray key = kPassword.toUtf8();
    sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(raw, key.constData(), int(key.size()));
    for (auto _ : state) {
        state.PauseTiming();
        if (sqlite3_exec(raw, "UPDATE CarList SET Name = Name", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            state.SkipWithError(sqlite3_errmsg(raw));
        state.ResumeTiming();
        SumYear(state, db, months);
    }
    sqlite3_close_v2(raw);
}
BENCHMARK(BM_MonthSumsCold)->Unit(benchmark::kMillisecond);

// One record as a journal page adds it: a new identifier, then the insert
// with its duplicate check, each committed on its own, on a full table.
void BM_InsertRecord(benchmark::State& state) {
    CCarDatabase& db = *Data().db;
    int i = 0;
    for (auto _ : state) {
        JOURNALREC r;
        r.CarID = kCar;
        r.RecID = db.GetNewRecID(QStringLiteral("CarLog"));
        r.DateTimee = DateOf(i++ % kRecords);
        r.Mark = QStringLiteral("日志");
        if (db.InsertJournalRecord(QStringLiteral("CarLog"), r) != InsertResult::Inserted)
            state.SkipWithError("insert failed");
    }
}
BENCHMARK(BM_InsertRecord)->Unit(benchmark::kMillisecond)->Iterations(300);

// The floor of a write: one autocommit insert of a journal row, prepared
// once, through the engine's own API on the same file and table.
void BM_RawInsert(benchmark::State& state) {
    Data();
    sqlite3* raw = nullptr;
    const QByteArray path = DatabaseFilePath().toUtf8();
    const QByteArray key = kPassword.toUtf8();
    sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(raw, key.constData(), int(key.size()));
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(raw,
                           "INSERT INTO CarLog (CarID, RecID, DateTimee, Mark, Miles, Reserved1, "
                           "Reserved2, Reserved3) VALUES (?, ?, ?, ?, 0, '', '', '')",
                           -1, &insert, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(raw));
    const QByteArray car = kCar.toUtf8();
    const QByteArray mark = QStringLiteral("日志").toUtf8();
    int i = 0;
    for (auto _ : state) {
        const QByteArray recId = QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray date = DateOf(i++ % kRecords).toUtf8();
        sqlite3_bind_text(insert, 1, car.constData(), int(car.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, recId.constData(), int(recId.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, date.constData(), int(date.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, mark.constData(), int(mark.size()), SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE)
            state.SkipWithError(sqlite3_errmsg(raw));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // The rows written here are not the store's: they go again, so the
    // numbering of the store's own inserts is not disturbed.
    sqlite3_exec(raw, "DELETE FROM CarLog WHERE RecID LIKE 'R%'", nullptr, nullptr, nullptr);
    sqlite3_close_v2(raw);
}
BENCHMARK(BM_RawInsert)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
