// Start-up of the program against the floor of a bare Qt main window (menu
// bar and a table), both started one after the other, round by round, on the
// same X display and data home: 10 cars with 2,000 records in each of their
// seven journals. A start counts until the program's main window is mapped.
// Then the peak memory of the program with the refuel page of a
// 100,000-record journal open, the car a plug-in hybrid with as many
// charges, against the bare window's.
//
// Runs on the display in DISPLAY, or starts its own Xvfb when there is none.
//
//   torvo_bench_startup [ROUNDS [RECORDS]]   21 rounds, 100,000 records unless given

#include "database/car_database.h"
#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
const QString kPassword = QStringLiteral("fjord");
const QStringList kJournals{"Refuel",    "Repair", "Maintain", "Accident",
                            "DailyCost", "CarLog", "Accessory"};

// The columns after Mark of each journal.
QString Tail(const QString& table) {
    if (table == QLatin1String("Refuel"))
        return QStringLiteral(", ?5, ?6, 6.5, 2, 9.5, '', '', '', ''");
    if (table == QLatin1String("Repair") || table == QLatin1String("Maintain"))
        return QStringLiteral(", '保养项目', '服务商', ?5, ?6, '', '', ''");
    if (table == QLatin1String("Accident") || table == QLatin1String("DailyCost"))
        return QStringLiteral(", '事故', ?5, ?6, '', '', ''");
    if (table == QLatin1String("CarLog"))
        return QStringLiteral(", ?5, '', '', ''");
    if (table == QLatin1String("Charge"))
        return QStringLiteral(", ?5, ?6, 0.6, ?6 / 0.6, 20, 80, '家充', '', '', '', ''");
    return QStringLiteral(", '用品', '商店', ?5, 2, ?6, '', '', '', ''");
}

// A data home with `cars` cars; the first is current and, when one is
// given, of that energy type. The journals named get `records` records of
// every car, written straight through the engine in one transaction.
void MakeDataHome(const QString& home, int cars, const QStringList& journals, int records,
                  const QString& energyType = QString()) {
    qputenv("TORVO_HOME", home.toUtf8());
    {
        CCarDatabase db(PromptFunction(), kPassword);
        db.InitCarDatabase();
        for (int c = 0; c < cars; ++c)
            db.AddCar(QStringLiteral("车%1").arg(c + 1));
        db.SetCurrentCar(QStringLiteral("CAR0001"));
        if (!energyType.isEmpty()) {
            PAGEFIELDS profile{QStringLiteral("CAR0001"),
                               {{QStringLiteral("EnergyType"), energyType},
                                {QStringLiteral("BatteryKWh"), QStringLiteral("18.3")}},
                               {}};
            db.SaveCarProperty(profile);
        }
    }
    sqlite3* raw = nullptr;
    const QByteArray path = DatabaseFilePath().toUtf8();
    const QByteArray key = kPassword.toUtf8();
    sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(raw, key.constData(), int(key.size()));
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    for (const QString& table : journals) {
        const QByteArray sql =
            QStringLiteral("INSERT INTO %1 SELECT * FROM (SELECT NULL, ?1, ?2, ?3, ?4%2)")
                .arg(table, Tail(table))
                .toUtf8();
        sqlite3_stmt* insert = nullptr;
        if (sqlite3_prepare_v2(raw, sql.constData(), -1, &insert, nullptr) != SQLITE_OK)
            qFatal("fixture: %s", sqlite3_errmsg(raw));
        int recId = 0;
        for (int c = 0; c < cars; ++c) {
            for (int i = 0; i < records; ++i) {
                const QByteArray texts[] = {
                    QStringLiteral("CAR%1").arg(c + 1, 4, 10, QLatin1Char('0')).toUtf8(),
                    QStringLiteral("%1").arg(++recId, 7, 10, QLatin1Char('0')).toUtf8(),
                    QDate(1990, 1, 1).addDays(i).toString(QStringLiteral("yyyy/MM/dd")).toUtf8(),
                    QStringLiteral("备注 %1").arg(i).toUtf8()};
                for (int t = 0; t < 4; ++t)
                    sqlite3_bind_text(insert, t + 1, texts[t].constData(), int(texts[t].size()),
                                      SQLITE_TRANSIENT);
                sqlite3_bind_double(insert, 5, 1000 + i * 400.0);
                sqlite3_bind_double(insert, 6, 100 + i % 300);
                if (sqlite3_step(insert) != SQLITE_DONE)
                    qFatal("fixture: %s", sqlite3_errmsg(raw));
                sqlite3_reset(insert);
            }
        }
        sqlite3_finalize(insert);
    }
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(raw);
}

// A started program and the X display it shows on.
class ScreenWatch {
public:
    explicit ScreenWatch(const char* name) : m_display(XOpenDisplay(name)) {
        if (m_display)
            XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        m_pidAtom = m_display ? XInternAtom(m_display, "_NET_WM_PID", False) : None;
    }
    ~ScreenWatch() {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool IsOpen() const { return m_display != nullptr; }

    // Waits until a top-level window of the process, wider than 400 pixels,
    // is mapped; its id, or 0 after the time-out.
    Window WaitForMainWindow(pid_t pid, std::chrono::seconds timeout) {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == MapNotify && IsMainWindowOf(event.xmap.window, pid))
                    return event.xmap.window;
            }
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(ConnectionNumber(m_display), &fds);
            timeval wait{0, 20000};
            select(ConnectionNumber(m_display) + 1, &fds, nullptr, nullptr, &wait);
        }
        return 0;
    }

    // Drops what is left of earlier rounds' events.
    void Drain() {
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }

private:
    bool IsMainWindowOf(Window window, pid_t pid) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.width <= 400)
            return false;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, window, m_pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) != Success ||
            !data)
            return false;
        const bool ours = items == 1 && format == 32 &&
                          static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
        XFree(data);
        return ours;
    }

    ::Display* m_display;
    Atom m_pidAtom;
};

pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// Peak resident memory of a running process, in MiB.
double PeakMiB(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// The display in DISPLAY, or an Xvfb of the benchmark's own when there is
// none, stopped when this goes. Made before the connections to it, so they
// are closed before the server ends: Xlib ends the program with status 1
// when its server goes away under an open connection.
class XServer {
public:
    XServer() : m_name(qEnvironmentVariable("DISPLAY").toStdString()) {
        if (!m_name.empty())
            return;
        int number = 90;
        while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            ++number;
        m_name = ":" + std::to_string(number);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
            environment.emplace_back(*entry);
        m_xvfb = Spawn("/usr/bin/Xvfb", {m_name, "-screen", "0", "1280x1024x24"}, environment);
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    ~XServer() {
        if (m_xvfb > 0)
            Stop(m_xvfb);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    pid_t m_xvfb = -1;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Started {
    double seconds = -1;
    double peakMiB = 0;
};

// Starts a program, waits for its main window; then, when given, runs
// `then` on the window before the peak memory is read.
template <typename Then>
Started StartAndStop(ScreenWatch& display, const std::string& program,
                     const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment, Then then) {
    display.Drain();
    const auto start = Clock::now();
    const pid_t pid = Spawn(program, arguments, environment);
    if (pid < 0)
        return {};
    Started result;
    if (const Window window = display.WaitForMainWindow(pid, std::chrono::seconds(30))) {
        result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        then(window);
        result.peakMiB = PeakMiB(pid);
    }
    Stop(pid);
    return result;
}

std::vector<std::string> Environment(const QString& home, const std::string& display) {
    std::vector<std::string> environment;
    const std::vector<std::string> replaced{
        "TORVO_HOME=", "HOME=", "XDG_CONFIG_HOME=", "DISPLAY=", "QT_QPA_PLATFORM="};
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (std::none_of(replaced.begin(), replaced.end(),
                         [&](const std::string& name) { return text.rfind(name, 0) == 0; }))
            environment.push_back(text);
    }
    // A home of its own: no login password, no single-instance lock of
    // another run.
    environment.push_back("TORVO_HOME=" + home.toStdString());
    environment.push_back("HOME=" + home.toStdString());
    environment.push_back("XDG_CONFIG_HOME=" + home.toStdString() + "/config-home");
    environment.push_back("DISPLAY=" + display);
    environment.push_back("QT_QPA_PLATFORM=xcb");
    return environment;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string folder = QCoreApplication::applicationDirPath().toStdString() + "/";
    const std::string torvo = folder + "torvo";
    const std::string bare = folder + "torvo_bench_bare_window";
    // On a small machine the floor's own start varies by a fifth from run to
    // run; 21 rounds keep the medians steady.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const int bigRecords = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100000;

    const XServer server;
    const std::string& displayName = server.Name();
    ScreenWatch display(displayName.c_str());
    if (!display.IsOpen()) {
        std::fprintf(stderr, "start-up benchmark: no X display %s\n", displayName.c_str());
        return 1;
    }

    QTemporaryDir home, bigHome;
    MakeDataHome(home.path(), 10, kJournals, 2000);
    const auto environment = Environment(home.path(), displayName);
    const auto nothing = [](Window) {};
    std::vector<double> torvoTimes, bareTimes;
    double bareMiB = 0;
    for (int round = 0; round < rounds; ++round) {
        const Started program = StartAndStop(display, torvo, {}, environment, nothing);
        const Started floor = StartAndStop(display, bare, {}, environment, nothing);
        if (program.seconds < 0 || floor.seconds < 0) {
            std::fprintf(stderr, "start-up benchmark: a window did not show\n");
            return 1;
        }
        torvoTimes.push_back(program.seconds);
        bareTimes.push_back(floor.seconds);
        bareMiB = std::max(bareMiB, floor.peakMiB);
    }
    const double torvoMedian = Median(torvoTimes), bareMedian = Median(bareTimes);
    std::printf("start to visible main window, median of %d rounds:\n", rounds);
    std::printf("  torvo        %7.1f ms\n  bare window  %7.1f ms\n  ratio        %7.2f\n",
                torvoMedian * 1000, bareMedian * 1000, torvoMedian / bareMedian);

    // The refuel page of one car with that many refuellings, opened with a
    // click on its tool as a person would; the car charges as often.
    MakeDataHome(bigHome.path(), 1, {QStringLiteral("Refuel"), QStringLiteral("Charge")},
                 bigRecords, QStringLiteral("插电式混合动力"));
    const auto bigEnvironment = Environment(bigHome.path(), displayName);
    const std::string xdotool = "/usr/bin/xdotool";
    bool clicked = false;
    const Started page = StartAndStop(display, torvo, {}, bigEnvironment, [&](Window window) {
        const std::string id = std::to_string(window);
        const pid_t click =
            Spawn(xdotool, {"mousemove", "--window", id, "82", "232", "click", "1"}, environment);
        // Waiting for no child in particular would wait for the program.
        if (click < 0)
            return;
        clicked = true;
        waitpid(click, nullptr, 0);
        // The page loads on the click; wait for the program to go idle.
        std::this_thread::sleep_for(std::chrono::seconds(5));
    });
    if (page.seconds < 0) {
        std::fprintf(stderr,
                     "start-up benchmark: the window with the large journal did not show\n");
        return 1;
    }
    if (!clicked) {
        std::fprintf(stderr, "start-up benchmark: %s could not be started\n", xdotool.c_str());
        return 1;
    }
    std::printf("peak memory:\n  torvo, %d-record refuel page open  %7.1f MiB\n"
                "  bare window                        %7.1f MiB\n  ratio %.2f\n",
                bigRecords, page.peakMiB, bareMiB, bareMiB > 0 ? page.peakMiB / bareMiB : 0.0);
    return 0;
}
