// The report of a 10-year car with 5,000 records: reading its figures from
// the store (on the window's thread) and painting its pages into a PDF (on
// a worker in the program). The first must stay well under the half second
// after which the program shows its progress window.

#include "report/report_pdf.h"
#include "shell/torvo_app.h"
#include "support/report_car.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 5000;
const QDate kLastDay(2024, 12, 31);

struct BenchCar {
    BenchCar() : database([](const PromptRequest&) { return PromptAnswer::Ok; }, "fjord") {
        qputenv("TORVO_HOME", home.path().toUtf8());
        database.InitCarDatabase();
        car = database.AddCar(QStringLiteral("小白")).value_or(QString());
        database.SetCurrentCar(car);
        FillReportCar(database, car, kLastDay.addYears(-10), kLastDay, kRecords);
    }
    CarReport Collect() {
        return CollectCarReport(database, car, QStringLiteral("小白"), {},
                                QDateTime(kLastDay, QTime(12, 0)))
            .value();
    }
    QTemporaryDir home;
    CCarDatabase database;
    QString car;
};

BenchCar& Car() {
    static BenchCar car;
    return car;
}

void BM_CollectReport(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Car().Collect().Journals.size());
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_CollectReport)->Unit(benchmark::kMillisecond);

void BM_WriteReportPdf(benchmark::State& state) {
    const CarReport report = Car().Collect();
    QTemporaryDir folder;
    int pages = 0;
    for (auto _ : state) {
        const ReportPdfResult written = WriteReportPdf(folder.filePath("report.pdf"), report);
        if (!written.Written)
            state.SkipWithError("the report was not written");
        pages = written.Pages;
    }
    state.counters["pages"] = pages;
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_WriteReportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    CTorvoApp::InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
