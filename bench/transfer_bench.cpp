// The data transfer at the size of a big file: the CSV reader's throughput
// over a streamed file, an import plan of 100,000 fill-ups, and storing
// 10,000 imported records in one transaction.

#include "database/car_database.h"
#include "transfer/csv_reader.h"
#include "transfer/csv_writer.h"
#include "transfer/import_plan.h"
#include "transfer/import_store.h"

#include <QBuffer>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A Fuelly file of the given number of fill-ups, Chinese notes included.
QByteArray FuellyFile(int rows) {
    QString text = CsvLine({"car_name", "odometer", "gallons", "price", "fuelup_date", "notes",
                            "missed_fuelup", "partial_fuelup"});
    const QDate start(2001, 1, 1);
    for (int i = 0; i < rows; ++i)
        text += CsvLine({QStringLiteral("车"), QString::number(10000 + i * 300),
                         QString::number(9 + i % 5), QStringLiteral("3.49"),
                         start.addDays(i / 10).toString(Qt::ISODate),
                         QStringLiteral("加油站, 第%1次").arg(i), QStringLiteral("0"),
                         QString::number(i % 7 == 0 ? 1 : 0)});
    return QByteArray(kUtf8Bom) + text.toUtf8();
}

void BM_CsvReader(benchmark::State& state) {
    QByteArray bytes = FuellyFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CsvReader reader(buffer);
        CsvRecord record;
        int records = 0;
        while (reader.Next(record))
            ++records;
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_CsvReader)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ImportPlan(benchmark::State& state) {
    QByteArray bytes = FuellyFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const ImportPlan plan = ReadImportDevice(buffer, QStringLiteral("fuelly.csv"));
        benchmark::DoNotOptimize(plan.records.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportPlan)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StoreImport(benchmark::State& state) {
    QByteArray bytes = FuellyFile(static_cast<int>(state.range(0)));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ImportPlan plan = ReadImportDevice(buffer, QStringLiteral("fuelly.csv"));
    ImportStore::ApplyGauges(plan, 50, 10);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        qputenv("TORVO_HOME", home.path().toUtf8());
        CCarDatabase db(PromptFunction(), QStringLiteral("fjord"));
        db.InitCarDatabase();
        db.AddCar(QStringLiteral("基准车"));
        state.ResumeTiming();
        const ImportOutcome outcome = ImportStore(db).Store(plan, QStringLiteral("CAR0001"), true);
        if (!outcome.error.isEmpty())
            state.SkipWithError(outcome.error.toStdString().c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StoreImport)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
