// The refuel page over journals of 10,000 and 100,000 refuellings: reloading
// the page (grid, records, estimates) against the store's own listing of the
// same rows, typing a new record into the new-record row, and one edit of
// the first row's odometer through the real editor (store, estimates from
// that row on, totals). The charging page of a plug-in hybrid over as many
// charges, reloaded and given a new record the same way, is held to the
// refuel page's figures. The edits are timed on the wall clock: what a
// person waits for.

#include "database/car_database.h"
#include "journals/dlg_charge.h"
#include "journals/dlg_oil.h"
#include "support/test_frame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

enum class Journal { Refuel, Charge };

QString DateOf(int i) {
    return QStringLiteral("%1/%2/%3")
        .arg(1900 + i / 336)
        .arg(1 + i / 28 % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
}

// A refuelling every 400 km.
JOURNALREC Refuelling(int i) {
    JOURNALREC record;
    record.Miles = 1000 + 400.0 * i;
    record.Amount = 200 + i % 50;
    record.Price = 6.5;
    record.FuelMeter1 = 2;
    record.FuelMeter2 = 9.5;
    record.Mark = QStringLiteral("第%1次加油").arg(i + 1);
    return record;
}

// A charge every 250 km, from 20 % to 80 % of an 18.3 kWh battery, some
// without their levels.
JOURNALREC Charge(int i) {
    JOURNALREC record;
    record.Miles = 1000 + 250.0 * i;
    record.KWh = 11 + i % 7;
    record.Price = 0.6;
    record.Amount = record.KWh * record.Price;
    record.SocBefore = i % 5 ? 20 : 0;
    record.SocAfter = i % 5 ? 80 : 0;
    record.ChargeMode = i % 3 ? QStringLiteral("家充") : QStringLiteral("快充");
    record.Mark = QStringLiteral("第%1次充电").arg(i + 1);
    return record;
}

// One data home per journal and size, each with its page shown; boxes
// answer OK.
struct Fixture {
    Fixture(Journal journal, int records) {
        CCarDatabase& db = frame.Database();
        car = db.AddCar(QStringLiteral("基准车")).value_or(QString());
        db.SetCurrentCar(car);
        const QString table =
            journal == Journal::Refuel ? JournalTable::Refuel : JournalTable::Charge;
        if (journal == Journal::Charge) {
            PAGEFIELDS profile{car,
                               {{QStringLiteral("EnergyType"), QStringLiteral("插电式混合动力")},
                                {QStringLiteral("BatteryKWh"), QStringLiteral("18.3")}},
                               {}};
            db.SaveCarProperty(profile);
        }
        {
            CAdoTransaction transaction = db.BeginTransaction();
            for (int i = 0; i < records; ++i) {
                JOURNALREC record = journal == Journal::Refuel ? Refuelling(i) : Charge(i);
                record.CarID = car;
                record.RecID = QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0'));
                record.DateTimee = DateOf(i);
                db.InsertJournalRecord(table, record);
            }
            transaction.Commit();
        }
        if (journal == Journal::Refuel)
            page = std::make_unique<CDlgOil>(frame);
        else
            page = std::make_unique<CDlgCharge>(frame);
        page->resize(1000, 700);
        page->show();
        page->OnPageActivate(true);
        QApplication::processEvents();
    }

    TestFrame frame{{.defaultAnswer = PromptAnswer::Ok}};
    QString car;
    std::unique_ptr<CJournalPage> page;
};

// Built once per journal and size, on first use; main drops them while the
// application object still lives, since the pages are widgets.
std::map<std::pair<Journal, int>, std::unique_ptr<Fixture>>& Fixtures() {
    static std::map<std::pair<Journal, int>, std::unique_ptr<Fixture>> fixtures;
    return fixtures;
}

Fixture& Shared(int records, Journal journal = Journal::Refuel) {
    std::unique_ptr<Fixture>& fixture = Fixtures()[{journal, records}];
    if (!fixture)
        fixture = std::make_unique<Fixture>(journal, records);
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

void Refresh(benchmark::State& state, Journal journal) {
    Fixture& f = Shared(int(state.range(0)), journal);
    for (auto _ : state) {
        f.page->RefreshPage();
        QApplication::processEvents(); // and paints the rows on screen
    }
    state.counters["rows"] = f.page->Grid().GetRowCount();
}

void BM_RefreshPage(benchmark::State& state) {
    Refresh(state, Journal::Refuel);
}
BENCHMARK(BM_RefreshPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RefreshChargePage(benchmark::State& state) {
    Refresh(state, Journal::Charge);
}
BENCHMARK(BM_RefreshChargePage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Types an amount into the new-record row ("n *"): a new identifier, the
// insert, a new new-record row, estimates and totals.
void NewRecord(benchmark::State& state, Journal journal, int column, const QString& text) {
    Fixture& f = Shared(int(state.range(0)), journal);
    CGridCtrl& grid = f.page->Grid();
    for (auto _ : state) {
        const int rows = grid.GetRowCount();
        TypeIntoCell(grid, rows - 1, column, text);
        if (grid.GetRowCount() != rows + 1)
            state.SkipWithError("no record added");
    }
}

void BM_NewRecord(benchmark::State& state) {
    NewRecord(state, Journal::Refuel, RefuelColumn::Amount, QStringLiteral("188"));
}
BENCHMARK(BM_NewRecord)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(50);

// Types the kWh of a charge into the new-record row.
void BM_NewCharge(benchmark::State& state) {
    NewRecord(state, Journal::Charge, ChargeColumn::KWh, QStringLiteral("42.5"));
}
BENCHMARK(BM_NewCharge)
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
