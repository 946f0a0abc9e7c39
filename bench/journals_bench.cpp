// The refuel page over journals of 10,000 and 100,000 refuellings: reloading
// the page (grid, records, estimates) against the store's own listing of the
// same rows, typing a new record into the new-record row, and one edit of
// the first row's odometer through the real editor (store, estimates from
// that row on, totals). The edits are timed on the wall clock: what a person
// waits for.

#include "database/car_database.h"
#include "journals/dlg_oil.h"
#include "support/test_frame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// One data home per journal size, each with its page shown; boxes answer OK.
struct Fixture {
    explicit Fixture(int records) {
        CCarDatabase& db = frame.Database();
        car = db.AddCar(QStringLiteral("基准车")).value_or(QString());
        db.SetCurrentCar(car);
        {
            CAdoTransaction transaction = db.BeginTransaction();
            for (int i = 0; i < records; ++i) {
                JOURNALREC record;
                record.CarID = car;
                record.RecID = QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0'));
                record.DateTimee = QStringLiteral("%1/%2/%3")
                                       .arg(1900 + i / 336)
                                       .arg(1 + i / 28 % 12, 2, 10, QLatin1Char('0'))
                                       .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
                record.Miles = 1000 + 400.0 * i;
                record.Amount = 200 + i % 50;
                record.Price = 6.5;
                record.FuelMeter1 = 2;
                record.FuelMeter2 = 9.5;
                record.Mark = QStringLiteral("第%1次加油").arg(i + 1);
                db.InsertJournalRecord(JournalTable::Refuel, record);
            }
            transaction.Commit();
        }
        page = std::make_unique<CDlgOil>(frame);
        page->resize(1000, 700);
        page->show();
        page->OnPageActivate(true);
        QApplication::processEvents();
    }

    TestFrame frame{{.defaultAnswer = PromptAnswer::Ok}};
    QString car;
    std::unique_ptr<CDlgOil> page;
};

// Built once per size, on first use; main drops them while the application
// object still lives, since the pages are widgets.
std::map<int, std::unique_ptr<Fixture>>& Fixtures() {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    return fixtures;
}

Fixture& Shared(int records) {
    std::unique_ptr<Fixture>& fixture = Fixtures()[records];
    if (!fixture)
        fixture = std::make_unique<Fixture>(records);
    return *fixture;
}

// Opens the editor of a cell, types the text and presses Enter, as the
// keyboard would; the editor commits on the next event round.
void TypeIntoCell(CGridCtrl& grid, int row, int column, const QString& text) {
    grid.EditCell(row, column);
    QWidget* editor = grid.ActiveEditor();
    if (!editor)
        return;
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
}

void BM_ListJournal(benchmark::State& state) {
    Fixture& f = Shared(int(state.range(0)));
    for (auto _ : state) {
        auto rows = f.frame.Database().ListJournal(JournalTable::Refuel, f.car).value();
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_ListJournal)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RefreshPage(benchmark::State& state) {
    Fixture& f = Shared(int(state.range(0)));
    for (auto _ : state) {
        f.page->RefreshPage();
        QApplication::processEvents(); // and paints the rows on screen
    }
    state.counters["rows"] = f.page->Grid().GetRowCount();
}
BENCHMARK(BM_RefreshPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Types an amount into the new-record row ("n *"): a new identifier, the
// insert, a new new-record row, estimates and totals.
void BM_NewRecord(benchmark::State& state) {
    Fixture& f = Shared(int(state.range(0)));
    CGridCtrl& grid = f.page->Grid();
    for (auto _ : state) {
        const int rows = grid.GetRowCount();
        TypeIntoCell(grid, rows - 1, RefuelColumn::Amount, QStringLiteral("188"));
        if (grid.GetRowCount() != rows + 1)
            state.SkipWithError("no record added");
    }
}
BENCHMARK(BM_NewRecord)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(50);

// Types a new reading into row 1's odometer cell and presses Enter.
void BM_EditFirstOdometer(benchmark::State& state) {
    Fixture& f = Shared(int(state.range(0)));
    CGridCtrl& grid = f.page->Grid();
    int round = 0;
    for (auto _ : state)
        TypeIntoCell(grid, 1, RefuelColumn::Odometer,
                     round++ % 2 ? QStringLiteral("900") : QStringLiteral("950"));
    state.counters["caption_ok"] = f.page->CaptionText().contains(QStringLiteral("加油金额"));
}
BENCHMARK(BM_EditFirstOdometer)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Fixtures().clear();
    benchmark::Shutdown();
    return 0;
}
