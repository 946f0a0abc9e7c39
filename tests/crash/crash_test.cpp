// Kill -9 at random moments: a child process works on a real data home
// (editing a journal through its page, starting for the first time, making
// backup points, or torvo-restore replacing the database) and is killed with
// SIGKILL; after every kill the files are opened again with the program's
// own store and checked: the database is intact, every step the child was
// told was done is there, and nothing is there that was never typed.
//
// The moments come from a fixed seed (TORVO_CRASH_SEED); TORVO_CRASH_KILLS
// sets the number of kills per test (30 unless set).

#include "backup/backup_points.h"
#include "crash_report.h"
#include "database/car_database.h"
#include "database/car_schema.h"
#include "platform/app_paths.h"
#include "support/scripted_prompts.h"
#include "support/temp_home.h"
#include "transfer/csv_export.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <set>

namespace {

int KillCount() {
    bool ok = false;
    const int kills = qEnvironmentVariableIntValue("TORVO_CRASH_KILLS", &ok);
    return ok && kills > 0 ? kills : 30;
}

quint32 Seed() {
    bool ok = false;
    const int seed = qEnvironmentVariableIntValue("TORVO_CRASH_SEED", &ok);
    return ok ? quint32(seed) : 20120315u;
}

// What one run of a child said before it ended or was killed.
struct ChildRun {
    std::vector<QStringList> lines;
    bool killed = false;
    bool ready = false; // it had said "R"
    int elapsedMs = 0;
};

// Starts program with arguments in the current environment and kills it
// after killAfterMs, unless it ended before; without a time it may run
// for up to two minutes.
ChildRun RunChild(const QString& program, const QStringList& arguments,
                  std::optional<int> killAfterMs) {
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    EXPECT_TRUE(child.waitForStarted(10000)) << program.toStdString();
    ChildRun run;
    if (killAfterMs && !child.waitForFinished(*killAfterMs)) {
        child.kill(); // SIGKILL
        run.killed = true;
    }
    if (child.state() != QProcess::NotRunning) {
        EXPECT_TRUE(child.waitForFinished(120000));
    }
    run.elapsedMs = int(clock.elapsed());
    run.lines = ReadReportLines(child.readAllStandardOutput());
    for (const QStringList& line : run.lines) {
        EXPECT_NE(line.value(0), QStringLiteral("F")) << line.join(u' ').toStdString();
        run.ready = run.ready || line.value(0) == QStringLiteral("R");
    }
    if (!run.killed) {
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    }
    return run;
}

QString ChildProgram() {
    return QStringLiteral(TORVO_CRASH_CHILD);
}

// PRAGMA integrity_check on the file through the program's access layer:
// "ok", or what is wrong.
QString IntegrityOf(const QString& path) {
    CAdoConnection connection;
    if (!connection.Open(path, DatabasePasswordSetting()))
        return QStringLiteral("does not open with the key");
    auto rows = connection.Execute(QStringLiteral("PRAGMA integrity_check"));
    if (!rows)
        return QStringLiteral("integrity check refused");
    QStringList found;
    for (; !rows->IsEOF(); rows->MoveNext()) {
        QString text;
        rows->GetValueString(0, text);
        found << text;
    }
    return found.join(u'\n');
}

// The files of a folder other than the given ones.
QStringList StrayFiles(const QString& folder, const QStringList& expected) {
    QStringList stray;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (!expected.contains(name))
            stray << name;
    return stray;
}

// A random moment from a fixed seed.
class Moments {
public:
    explicit Moments(quint32 seed) : m_random(seed) {}
    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(m_random); }

private:
    std::mt19937 m_random;
};

void Report(const std::string& text) {
    std::cout << "[crash] " << text << std::endl;
}

// A repair record as the journal test compares it.
struct Rec {
    QString date;
    double miles = 0;
    double amount = 0;
    QString content, mark;
    bool operator==(const Rec&) const = default;
};

using Journal = std::map<QString, Rec>;

// Numbers with every digit a double holds: a cent off must show.
std::string Describe(const Journal& journal) {
    std::string text;
    for (const auto& [recId, r] : journal)
        text += QStringLiteral("%1: %2 %3 %4 %5 %6\n")
                    .arg(recId, r.date)
                    .arg(r.miles, 0, 'g', 17)
                    .arg(r.amount, 0, 'g', 17)
                    .arg(r.content, r.mark)
                    .toStdString();
    return text;
}

class CrashTest : public ::testing::Test {
protected:
    // Opens the database of the data home with the program's store.
    std::unique_ptr<CCarDatabase> OpenStore() {
        auto store = std::make_unique<CCarDatabase>(prompts.Function(), DatabasePasswordSetting());
        store->SetFilePath(DatabaseFilePath());
        EXPECT_TRUE(store->OpenDatabase());
        return store;
    }

    // A database with one car, made current.
    QString CreateDatabaseWithCar() {
        CCarDatabase store(prompts.Function(), DatabasePasswordSetting());
        store.InitCarDatabase();
        const std::optional<QString> car = store.AddCar(QStringLiteral("车甲"));
        store.SetCurrentCar(car.value());
        EXPECT_TRUE(prompts.Requests().empty());
        return car.value();
    }

    TempHome home;
    ScriptedPrompts prompts;
    Moments moments{Seed()};
};

// The journal as the store holds it.
Journal StoredJournal(CCarDatabase& store, const QString& car) {
    Journal journal;
    for (const JOURNALREC& r :
         store.ListJournal(JournalTable::Repair, car).value_or(std::vector<JOURNALREC>()))
        journal[r.RecID] = {r.DateTimee, r.Miles, r.Amount, r.Content, r.Mark};
    return journal;
}

// The journal after one step the child announced ("I ..."); recId names the
// record a new one got.
Journal Apply(Journal journal, const QStringList& step, const QString& newRecId) {
    const QString& what = step.value(1);
    if (what == QLatin1String("new")) {
        journal[newRecId] = {QStringLiteral("2012/03/15"), 0, step.value(2).toDouble(), {}, {}};
    } else if (what == QLatin1String("del")) {
        journal.erase(step.value(2));
    } else if (what == QLatin1String("set")) {
        Rec& r = journal[step.value(2)];
        const QString& field = step.value(3);
        const QString& value = step.value(4);
        if (field == QLatin1String("Miles"))
            r.miles = value.toDouble();
        else if (field == QLatin1String("Amount"))
            r.amount = value.toDouble();
        else if (field == QLatin1String("Content"))
            r.content = value;
        else if (field == QLatin1String("Mark"))
            r.mark = value;
        else
            r.date = value;
    }
    return journal;
}

} // namespace

TEST_F(CrashTest, JournalEditsThroughThePageSurviveKills) {
    const QString car = CreateDatabaseWithCar();
    Journal expected;
    int stored = 0, pendingFound = 0, killedBeforeReady = 0, checks = 0;

    // Each kill leaves the journal as the child was told it stored it, or
    // with the one step it had begun also done; nothing else.
    auto check = [&](const ChildRun& run) {
        std::optional<QStringList> pending;
        for (const QStringList& line : run.lines) {
            if (line.value(0) == QLatin1String("I")) {
                pending = line;
            } else if (line.value(0) == QLatin1String("S")) {
                ASSERT_TRUE(pending.has_value());
                expected = Apply(expected, *pending, line.value(2));
                pending.reset();
                ++stored;
            }
        }
        EXPECT_EQ(IntegrityOf(DatabaseFilePath()), QStringLiteral("ok"));
        auto store = OpenStore();
        const Journal actual = StoredJournal(*store, car);
        store.reset();
        // The engine's rollback journal may stay; it is no temporary file of ours.
        EXPECT_EQ(StrayFiles(home.ConfigPath(), {"CAR.mdb", "CAR.mdb-journal"}), QStringList());
        if (actual == expected) {
            ++checks;
            return;
        }
        ASSERT_TRUE(pending.has_value()) << "stored:\n"
                                         << Describe(actual) << "expected:\n"
                                         << Describe(expected);
        QString newRecId;
        for (const auto& [recId, r] : actual)
            if (!expected.count(recId))
                newRecId = recId;
        const Journal withPending = Apply(expected, *pending, newRecId);
        ASSERT_TRUE(actual == withPending) << pending->join(u' ').toStdString() << "\nstored:\n"
                                           << Describe(actual) << "expected:\n"
                                           << Describe(withPending);
        expected = withPending;
        ++pendingFound;
        ++checks;
    };

    const int kills = KillCount();
    for (int round = 0; round < kills; ++round) {
        const ChildRun run =
            RunChild(ChildProgram(), {"journal", QString::number(Seed() + round), "0"},
                     moments.Between(50, 1500));
        ASSERT_TRUE(run.killed);
        killedBeforeReady += run.ready ? 0 : 1;
        check(run);
        if (HasFatalFailure())
            return;
    }
    // Kills that all came before the first edit would prove nothing.
    EXPECT_GT(stored, 0) << "no killed run stored an edit";
    // Once more to its end, on what all the kills left.
    const ChildRun last = RunChild(ChildProgram(), {"journal", "1", "40"}, std::nullopt);
    EXPECT_EQ(last.lines.back(), QStringList{"E"});
    check(last);

    Report(QStringLiteral("journal page: %1 kills (%2 while starting), %3 edits reported stored, "
                          "%4 begun edits found stored, %5 reopen checks passed, %6 records")
               .arg(kills)
               .arg(killedBeforeReady)
               .arg(stored)
               .arg(pendingFound)
               .arg(checks)
               .arg(expected.size())
               .toStdString());
}

TEST_F(CrashTest, FirstStartSurvivesKills) {
    // How long an undisturbed first start takes, to spread the kills over it.
    const ChildRun calibration = RunChild(ChildProgram(), {"start"}, std::nullopt);
    ASSERT_EQ(calibration.lines.back(), QStringList{"E"});
    const int span = calibration.elapsedMs;

    const int kills = KillCount();
    int leftFile = 0, checks = 0, killed = 0;
    for (int round = 0; round < kills; ++round) {
        QDir(home.ConfigPath()).removeRecursively();
        const ChildRun run = RunChild(ChildProgram(), {"start"}, moments.Between(0, span));
        killed += run.killed ? 1 : 0;
        leftFile += QFile::exists(DatabaseFilePath()) ? 1 : 0;
        EXPECT_EQ(StrayFiles(home.ConfigPath(), {"CAR.mdb", "CAR.mdb-journal"}), QStringList());

        // The next start opens what was left, or creates the file, and has
        // every table.
        prompts.Clear();
        CCarDatabase store(prompts.Function(), DatabasePasswordSetting());
        store.InitCarDatabase();
        EXPECT_EQ(prompts.Texts(), QStringList()) << "round " << round;
        for (const CMyTable& table : CarSchemaTables())
            EXPECT_TRUE(store.TableExists(table.Name)) << table.Name.toStdString();
        store.Close();
        EXPECT_EQ(IntegrityOf(DatabaseFilePath()), QStringLiteral("ok"));
        ++checks;
        if (HasFailure())
            return;
    }
    EXPECT_GT(killed, 0) << "every start ended before its kill";
    Report(QStringLiteral("first start: %1 kills within %2 ms of the start (%3 hit a running "
                          "child, %4 left a database file), %5 next starts checked")
               .arg(kills)
               .arg(span)
               .arg(killed)
               .arg(leftFile)
               .arg(checks)
               .toStdString());
}

TEST_F(CrashTest, BackupPointsSurviveKills) {
    const QString car = CreateDatabaseWithCar();
    // Per backup point name, the record count of the last backup the child
    // was told was made there.
    std::map<QString, int> made;
    // Points the child began to delete, as a user does: gone, or still whole.
    std::map<QString, int> deleted;
    // Copies killed just before their rename, left until the next backup.
    std::set<QString> leftovers;
    int lastStored = 0, backups = 0, checks = 0, pointsChecked = 0, leftoversSeen = 0;

    const int kills = KillCount();
    for (int round = 0; round <= kills; ++round) {
        const bool last = round == kills;
        const ChildRun run =
            RunChild(ChildProgram(), {"backup", last ? "6" : "0"},
                     last ? std::nullopt : std::optional(moments.Between(50, 1500)));
        ASSERT_EQ(run.killed, !last);

        std::optional<QStringList> pending;
        int begunRecord = lastStored;
        bool backedUp = false;
        for (const QStringList& line : run.lines) {
            if (line.value(0) == QLatin1String("I") && line.value(1) == QLatin1String("delete")) {
                if (const auto point = made.find(line.value(2)); point != made.end()) {
                    deleted.insert(*point);
                    made.erase(point);
                }
            } else if (line.value(0) == QLatin1String("I")) {
                pending = line;
                if (line.value(1) == QLatin1String("rec"))
                    begunRecord = line.value(2).toInt();
            } else if (line.value(0) == QLatin1String("S") && pending) {
                if (pending->value(1) == QLatin1String("rec"))
                    lastStored = pending->value(2).toInt();
                else {
                    made[pending->value(2)] = pending->value(3).toInt();
                    ++backups;
                    backedUp = true;
                }
                pending.reset();
            }
        }

        // Only the database and whole backup points; at most the leftover of
        // the copy begun, whole, until a later backup removes it.
        EXPECT_EQ(StrayFiles(home.ConfigPath(), {"CAR.mdb", "CAR.mdb-journal"}), QStringList());
        static const QRegularExpression pointName(QStringLiteral("^CAR\\d{8}-\\d{6}\\.bpt$"));
        const QStringList names = QDir(home.BackupPath()).entryList(QDir::Files).filter(pointName);
        if (backedUp)
            leftovers.clear();
        for (const QString& stray : StrayFiles(home.BackupPath(), names)) {
            const bool ofTheCopyBegun = pending && pending->value(1) == QLatin1String("backup") &&
                                        stray.startsWith(pending->value(2) + u'.');
            const bool leftover =
                IsLeftoverCopyName(stray) && (ofTheCopyBegun || leftovers.count(stray));
            EXPECT_TRUE(leftover) << stray.toStdString();
            if (!leftover)
                continue;
            EXPECT_EQ(IntegrityOf(home.BackupPath() + stray), QStringLiteral("ok"));
            leftoversSeen += leftovers.insert(stray).second;
        }

        // The database: records 1..n, with n the last one stored or the one
        // begun.
        EXPECT_EQ(IntegrityOf(DatabaseFilePath()), QStringLiteral("ok"));
        auto amounts = [&](CCarDatabase& store) {
            std::vector<int> found;
            for (const JOURNALREC& r :
                 store.ListJournal(JournalTable::Repair, car).value_or(std::vector<JOURNALREC>()))
                found.push_back(int(r.Amount));
            std::sort(found.begin(), found.end());
            return found;
        };
        auto upTo = [](int n) {
            std::vector<int> numbers(size_t(std::max(n, 0)));
            std::iota(numbers.begin(), numbers.end(), 1);
            return numbers;
        };
        {
            auto store = OpenStore();
            const std::vector<int> found = amounts(*store);
            EXPECT_TRUE(found == upTo(lastStored) || found == upTo(begunRecord))
                << found.size() << " records, stored " << lastStored;
            lastStored = int(found.size());
        }

        // Every backup point: a whole database, the one last made there or
        // the one begun there.
        for (const QString& name : QDir(home.BackupPath()).entryList(QDir::Files)) {
            if (leftovers.count(name))
                continue;
            const QString path = home.BackupPath() + name;
            EXPECT_EQ(IntegrityOf(path), QStringLiteral("ok")) << name.toStdString();
            CCarDatabase store(prompts.Function(), DatabasePasswordSetting());
            store.SetFilePath(path);
            ASSERT_TRUE(store.OpenDatabase());
            const std::vector<int> found = amounts(store);
            const bool isMade = (made.count(name) && found == upTo(made[name])) ||
                                (deleted.count(name) && found == upTo(deleted[name]));
            const bool isBegun = pending && pending->value(1) == QLatin1String("backup") &&
                                 pending->value(2) == name &&
                                 found == upTo(pending->value(3).toInt());
            EXPECT_TRUE(isMade || isBegun) << name.toStdString() << ": " << found.size();
            if (isBegun)
                made[name] = int(found.size());
            ++pointsChecked;
        }
        // The loop above opened every point there is; none of those made may
        // be missing.
        for (const auto& [name, records] : made)
            EXPECT_TRUE(QFile::exists(home.BackupPath() + name))
                << name.toStdString() << " was made with " << records << " records and is gone";
        ++checks;
        if (HasFailure())
            return;
    }
    Report(QStringLiteral("backup: %1 kills, %2 backups reported made, %3 records stored, "
                          "%4 checks of the database and %5 of backup points passed, %6 "
                          "leftover copies seen and removed")
               .arg(kills)
               .arg(backups)
               .arg(lastStored)
               .arg(checks)
               .arg(pointsChecked)
               .arg(leftoversSeen)
               .toStdString());
}

TEST_F(CrashTest, RestoreToolReplacesTheDatabaseWholeOrNotAtAll) {
    // The database before (a few records) and the backup point (more
    // records and a large car picture, so the copy takes a while), as bytes.
    const QString car = CreateDatabaseWithCar();
    auto fill = [&](int records) {
        auto store = OpenStore();
        for (int n = 0; n < records; ++n) {
            JOURNALREC r;
            r.CarID = car;
            r.DateTimee = QStringLiteral("2012/03/15");
            r.Amount = n;
            r.RecID = store->GetNewRecID(JournalTable::Repair);
            EXPECT_EQ(store->InsertJournalRecord(JournalTable::Repair, r), InsertResult::Inserted);
        }
    };
    auto readFile = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    fill(5);
    const QByteArray before = readFile(DatabaseFilePath());
    fill(5);
    {
        QByteArray picture(16 << 20, Qt::Uninitialized);
        std::mt19937 bytes(Seed());
        for (char& b : picture)
            b = char(bytes());
        QFile file(home.Path() + "picture.bmp");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(picture), picture.size());
        file.close();
        auto store = OpenStore();
        PAGEFIELDS profile{car, {}, {}};
        ASSERT_EQ(store->SaveCarProperty(profile), PageSave::Inserted);
        ASSERT_TRUE(store->SaveCarPicture(car, file.fileName()));
        QFile::remove(file.fileName());
    }
    const QString name = QStringLiteral("CAR20120315-142530.bpt");
    QDir().mkpath(home.BackupPath());
    ASSERT_TRUE(QFile::rename(DatabaseFilePath(), home.BackupPath() + name));
    const QByteArray backup = readFile(home.BackupPath() + name);
    ASSERT_GT(backup.size(), before.size());

    // The tool beside a recording stand-in of the main program, which it
    // starts after a restore.
    QTemporaryDir programDir;
    const QString folder = programDir.path() + "/";
    ASSERT_TRUE(QFile::copy(TORVO_RESTORE_BINARY, folder + "torvo-restore"));
    ASSERT_TRUE(QFile::copy(RECORDING_TORVO_BINARY, folder + "torvo"));
    qputenv("TORVO_RELAUNCH_RECORD", (home.Path() + "relaunches.txt").toUtf8());
    auto putBefore = [&] {
        QFile file(DatabaseFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(before), before.size());
    };
    auto restore = [&](std::optional<int> killAfterMs) {
        return RunChild(folder + "torvo-restore", {"/" + name}, killAfterMs);
    };

    putBefore();
    const ChildRun calibration = restore(std::nullopt);
    ASSERT_EQ(readFile(DatabaseFilePath()), backup);
    const int span = calibration.elapsedMs;

    const int kills = KillCount();
    int old = 0, replaced = 0, killed = 0;
    for (int round = 0; round < kills; ++round) {
        putBefore();
        // A third of the moments past the calibrated end: rounds that ran to
        // the end show the restored outcome, whatever the machine's speed.
        const ChildRun run = restore(moments.Between(0, span + span / 2));
        killed += run.killed ? 1 : 0;
        const QByteArray now = readFile(DatabaseFilePath());
        EXPECT_TRUE(now == before || now == backup) << "round " << round << ": " << now.size();
        old += now == before ? 1 : 0;
        replaced += now == backup ? 1 : 0;
        // A copy left by the killed run may stay until the next restore,
        // which removes it; nothing else may.
        QStringList strayConfig = StrayFiles(home.ConfigPath(), {"CAR.mdb"});
        strayConfig.removeIf([](const QString& f) { return f.startsWith("CAR.mdb.restoring-"); });
        EXPECT_EQ(strayConfig, QStringList());
        EXPECT_LE(StrayFiles(home.ConfigPath(), {"CAR.mdb"}).size(), 1);
        // The database a restore replaces is kept as a backup point of its
        // own (or, killed just before the rename, as its leftover copy); it is
        // whole, and cleared for the next round.
        for (const QString& kept : StrayFiles(home.BackupPath(), {name})) {
            EXPECT_TRUE(QRegularExpression(R"(^CAR\d{8}-\d{6}\.bpt$)").match(kept).hasMatch() ||
                        IsLeftoverCopyName(kept))
                << kept.toStdString();
            EXPECT_EQ(readFile(home.BackupPath() + kept), before) << kept.toStdString();
            QFile::remove(home.BackupPath() + kept);
        }
        EXPECT_EQ(IntegrityOf(DatabaseFilePath()), QStringLiteral("ok"));
        if (HasFailure())
            return;
    }
    EXPECT_GT(killed, 0) << "every restore ended before its kill";
    EXPECT_GT(old, 0) << "no kill left the old database";
    EXPECT_GT(replaced, 0) << "no round left the restored database";
    // After all the kills the tool still restores: a lock left by a killed
    // run does not stop it.
    putBefore();
    const ChildRun last = restore(std::nullopt);
    EXPECT_EQ(readFile(DatabaseFilePath()), backup);
    {
        auto store = OpenStore();
        EXPECT_EQ(store->ListJournal(JournalTable::Repair, car).value().size(), 10u);
    }
    qunsetenv("TORVO_RELAUNCH_RECORD");

    Report(QStringLiteral("restore tool: %1 kills within %2 ms of the start (%3 hit a running "
                          "tool): %4 left the old database, %5 the restored one, none a mix "
                          "or a temporary file")
               .arg(kills)
               .arg(span + span / 2)
               .arg(killed)
               .arg(old)
               .arg(replaced)
               .toStdString());
}

namespace {

// The lines a child's run said, from the last "I" and "S" it reached: the
// value of the last step reported done (after `done`) and the value of the
// step begun and never reported done, if any.
struct Steps {
    std::optional<QString> done;
    std::optional<QString> begun;
};

Steps StepsOf(const ChildRun& run, const QString& kind) {
    Steps steps;
    std::optional<QString> pending;
    QString pendingKind;
    for (const QStringList& line : run.lines) {
        if (line.value(0) == QLatin1String("I")) {
            pending = line.value(2);
            pendingKind = line.value(1);
        } else if (line.value(0) == QLatin1String("S") && pending) {
            if (pendingKind == kind)
                steps.done = pending;
            pending.reset();
        }
    }
    if (pending && pendingKind == kind)
        steps.begun = pending;
    return steps;
}

// Files a kill in the instant between naming a finished file and renaming
// it leaves: the name, a dot and six letters or digits.
bool IsLeftoverOf(const QString& file, const QStringList& names) {
    static const QRegularExpression tail(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    for (const QString& name : names)
        if (file.startsWith(name) && tail.match(file.mid(name.size())).hasMatch())
            return true;
    return false;
}

} // namespace

// The system page's OK puts sysfile.cfg on the disk before it returns: a
// kill at any moment leaves the file of the last OK that returned, or of the
// one under way, whole, never empty or cut, and nothing else.
TEST_F(CrashTest, SettingsAppliedSurviveKills) {
    CreateDatabaseWithCar();
    const QString path = home.ConfigPath() + "sysfile.cfg";
    std::optional<int> applied; // the mask of the last OK that returned
    int checks = 0, fromBegun = 0;
    const int kills = KillCount();
    for (int round = 0; round <= kills; ++round) {
        const bool last = round == kills;
        const ChildRun run = RunChild(
            ChildProgram(), {"settings", QString::number(Seed() + round), last ? "5" : "0"},
            last ? std::nullopt : std::optional(moments.Between(50, 1500)));
        const Steps steps = StepsOf(run, QStringLiteral("apply"));

        QStringList allowed{applied ? QString::number(*applied) : QString()};
        if (steps.done)
            allowed = {*steps.done};
        if (steps.begun)
            allowed << *steps.begun;
        QFile file(path);
        const bool exists = file.open(QIODevice::ReadOnly);
        const QByteArray bytes = exists ? file.readAll() : QByteArray();
        QString found;
        if (exists) {
            ASSERT_EQ(bytes.size(), 8) << "round " << round;
            found = QString::number(qFromLittleEndian<qint32>(bytes.constData()));
            EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 4), 0);
        }
        EXPECT_TRUE(allowed.contains(found)) << "round " << round << ": " << found.toStdString()
                                             << " not in " << allowed.join(u',').toStdString();
        fromBegun += steps.begun && found == *steps.begun && found != allowed.first() ? 1 : 0;
        if (!found.isEmpty())
            applied = found.toInt();

        for (const QString& stray : StrayFiles(
                 home.ConfigPath(), {"CAR.mdb", "CAR.mdb-journal", "sysfile.cfg", "remind.cfg"})) {
            EXPECT_TRUE(IsLeftoverOf(stray, {"sysfile.cfg", "remind.cfg"})) << stray.toStdString();
            EXPECT_EQ(QFileInfo(home.ConfigPath() + stray).size(), 8) << "whole, if ever left";
            QFile::remove(home.ConfigPath() + stray);
        }
        ++checks;
        if (HasFailure())
            return;
    }
    Report(QStringLiteral("settings: %1 kills, %2 checks of sysfile.cfg passed, %3 held the "
                          "OK under way")
               .arg(kills)
               .arg(checks)
               .arg(fromBegun)
               .toStdString());
}

// An export killed at any moment leaves every CSV file whole: the one of the
// last export, or of the export under way, never empty or cut short.
TEST_F(CrashTest, CsvExportSurvivesKills) {
    CreateDatabaseWithCar();
    const QString folder = home.Path() + "export/";
    QDir().mkpath(folder);
    const QString refuel = QStringLiteral("加油记录.csv");
    // The refuel record counts the file may hold: that of the last export
    // that returned, and of every export killed since, which may have
    // replaced the file before it was stopped.
    QStringList onDisk;
    int checks = 0, filesChecked = 0;
    const int kills = KillCount();
    for (int round = 0; round <= kills; ++round) {
        const bool last = round == kills;
        const ChildRun run =
            RunChild(ChildProgram(), {"export", folder, last ? "3" : "0"},
                     last ? std::nullopt : std::optional(moments.Between(50, 1500)));
        const Steps steps = StepsOf(run, QStringLiteral("export"));
        if (steps.done)
            onDisk = QStringList{*steps.done};
        if (steps.begun)
            onDisk << *steps.begun;

        const QStringList names = CsvExport::FileNames();
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            QFile file(folder + name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const bool leftover = IsLeftoverOf(name, names);
            EXPECT_TRUE(names.contains(name) || leftover) << name.toStdString();
            EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF") && bytes.endsWith("\r\n"))
                << name.toStdString() << " is cut: " << bytes.size() << " bytes";
            if (name.startsWith(refuel)) {
                const QString rows = QString::number(bytes.count("\r\n") - 1);
                EXPECT_TRUE(onDisk.contains(rows))
                    << name.toStdString() << ": " << rows.toStdString() << " rows, not "
                    << onDisk.join(u',').toStdString();
            }
            if (leftover)
                QFile::remove(folder + name);
            ++filesChecked;
        }
        ++checks;
        if (HasFailure())
            return;
    }
    Report(QStringLiteral("export: %1 kills, %2 checks of the folder, %3 files whole")
               .arg(kills)
               .arg(checks)
               .arg(filesChecked)
               .toStdString());
}
