// The data transfer at the size of a big file: the CSV reader's throughput
// over a streamed file, an import plan of 100,000 fill-ups, the wizard's
// whole preview of 150,000 (the file read, the car's records compared, the
// rows shown) with the memory it takes (200,000 rows are to peak under twice
// the resting size), and storing 10,000 imported records in one transaction.
// An electric car's 100,000 charges from a LubeLogger file go the charging
// journal's way: planned, and previewed against a car that has them all.

#include "database/car_database.h"
#include "transfer/csv_reader.h"
#include "transfer/csv_writer.h"
#include "transfer/import_plan.h"
#include "transfer/import_preview.h"
#include "transfer/import_store.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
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

// A LubeLogger fuel record file of an electric car: kWh charged, some
// charges not to the usual level.
QByteArray LubeLoggerChargeFile(int rows) {
    QString text = CsvLine({"Date", "Odometer", "FuelConsumed", "Cost", "FuelEconomy",
                            "IsFillToFull", "MissedFuelUp", "Notes", "Tags"});
    const QDate start(2001, 1, 1);
    for (int i = 0; i < rows; ++i)
        text += CsvLine({start.addDays(i / 10).toString(QStringLiteral("M/d/yyyy")),
                         QString::number(10000 + i * 250), QString::number(11 + i % 7),
                         QString::number((11 + i % 7) * 0.6, 'f', 2), QStringLiteral("15.2"),
                         i % 9 ? QStringLiteral("True") : QStringLiteral("False"),
                         QStringLiteral("False"), QStringLiteral("充电桩, 第%1次").arg(i),
                         QStringLiteral("home")});
    return text.toUtf8();
}

// What the wizard reads a LubeLogger file of an electric car with.
ImportOptions ChargeOptions() {
    ImportOptions options;
    options.unitsGiven = true;
    options.fuelTables = FuelRecordTables(EnergyType::Electric);
    return options;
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

void BM_ChargeImportPlan(benchmark::State& state) {
    QByteArray bytes = LubeLoggerChargeFile(static_cast<int>(state.range(0)));
    const ImportOptions options = ChargeOptions();
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const ImportPlan plan = ReadImportDevice(buffer, QStringLiteral("fuel.csv"), options);
        if (plan.records.size() != static_cast<std::size_t>(state.range(0)) ||
            plan.records.front().table != QLatin1String("Charge"))
            state.SkipWithError("the charges were not planned");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChargeImportPlan)->Arg(100000)->Unit(benchmark::kMillisecond);

// The peak resident size of this process so far, in MB.
double PeakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}

// Writes the benchmark's input file; false, with the benchmark told why,
// when it cannot.
bool WriteBenchFile(benchmark::State& state, const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    state.SkipWithError("cannot write the file");
    return false;
}

// What the wizard's preview shows: the first hundred rows and the summary.
QStringList PreviewTexts(const ImportPlan& plan, int duplicates) {
    QStringList shown;
    for (std::size_t i = 0; i < std::min<std::size_t>(plan.records.size(), 100); ++i)
        shown << ImportPreviewRow(plan.records[i]);
    shown << ImportPlanSummary(plan, duplicates, false);
    return shown;
}

void BM_ImportPreview(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("TORVO_HOME", home.path().toUtf8());
    CCarDatabase db(PromptFunction(), QStringLiteral("fjord"));
    db.InitCarDatabase();
    const QString car = db.AddCar(QStringLiteral("基准车")).value_or(QString());
    const QString path = home.filePath(QStringLiteral("fuelly.csv"));
    if (!WriteBenchFile(state, path, FuellyFile(static_cast<int>(state.range(0)))))
        return;
    const double resting = PeakMegabytes();
    for (auto _ : state) {
        ImportPlan plan = ReadImportFile(path);
        ImportStore store(db);
        store.MatchCars(plan);
        const int duplicates = store.MarkDuplicates(plan, car);
        benchmark::DoNotOptimize(PreviewTexts(plan, duplicates));
    }
    state.counters["resting_MB"] = resting;
    state.counters["peak_MB"] = PeakMegabytes();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportPreview)->Arg(150000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same file again into a car that has every charge: each is found there.
void BM_ChargeImportPreview(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("TORVO_HOME", home.path().toUtf8());
    CCarDatabase db(PromptFunction(), QStringLiteral("fjord"));
    db.InitCarDatabase();
    const QString car = db.AddCar(QStringLiteral("基准车")).value_or(QString());
    const QString path = home.filePath(QStringLiteral("fuel.csv"));
    if (!WriteBenchFile(state, path, LubeLoggerChargeFile(static_cast<int>(state.range(0)))))
        return;
    const ImportOptions options = ChargeOptions();
    {
        const ImportPlan plan = ReadImportFile(path, options);
        if (!ImportStore(db).Store(plan, car, true).error.isEmpty()) {
            state.SkipWithError("cannot store the charges");
            return;
        }
    }
    const double resting = PeakMegabytes();
    for (auto _ : state) {
        ImportPlan plan = ReadImportFile(path, options);
        ImportStore store(db);
        const int duplicates = store.MarkDuplicates(plan, car);
        if (duplicates != static_cast<int>(plan.records.size()))
            state.SkipWithError("the stored charges were not found");
        benchmark::DoNotOptimize(PreviewTexts(plan, duplicates));
    }
    state.counters["resting_MB"] = resting;
    state.counters["peak_MB"] = PeakMegabytes();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChargeImportPreview)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StoreImport(benchmark::State& state) {
    QByteArray bytes = FuellyFile(static_cast<int>(state.range(0)));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The file names no trip distance: its units are chosen, as the wizard asks.
    ImportOptions options;
    options.unitsGiven = true;
    options.distance = DistanceUnit::Mile;
    options.volume = VolumeUnit::UsGallon;
    ImportPlan plan = ReadImportDevice(buffer, QStringLiteral("fuelly.csv"), options);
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
        if (!outcome.error.isEmpty()) {
            state.SkipWithError(outcome.error.toStdString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StoreImport)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
