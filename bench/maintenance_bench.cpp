// Reading the version page: what a page far beyond the reading cap costs in
// memory, next to a small page. Each run reports the peak resident memory the
// download added (peak_growth_KiB), measured by resetting the kernel's
// high-water mark before it; a reply that buffered the unread rest of the page
// would show the page's size here.

#include "maintenance/download_page_text.h"
#include "support/streaming_page_server.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); 0 when unreadable.
qint64 StatusKiB(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Lets the high-water mark start again from the present size.
bool ResetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

void BM_DownloadPage(benchmark::State& state) {
    StreamingPageServer server(state.range(0));
    if (!server.listening || !ResetPeak()) {
        state.SkipWithError("no local server or no resettable memory peak");
        return;
    }
    qint64 growth = 0;
    for (auto _ : state) {
        const qint64 before = StatusKiB("VmRSS");
        ResetPeak();
        benchmark::DoNotOptimize(DownloadPageText(server.Address()));
        growth = std::max(growth, StatusKiB("VmHWM") - before);
    }
    state.counters["peak_growth_KiB"] = static_cast<double>(growth);
    state.counters["sent_KiB_per_run"] =
        static_cast<double>(server.sent) / 1024.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DownloadPage)
    ->Arg(8 * 1024)          // a small page, within the cap
    ->Arg(50 * 1024 * 1024)  // 50 MiB
    ->Arg(100 * 1024 * 1024) // 100 MiB
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
