/*
 * Runs an import from the command line. Run parses the arguments into a Request, takes the
 * single-instance lock, logs in on the terminal, opens the database and finds the named car, then
 * hands over to ReadPlan and Store. Any step that fails prints why to the error stream and returns
 * an exit code at once, so later steps can count on an open database and a plan without errors.
 * ReadPlan may read the file up to three times, rereading when --journal or --dates change how it
 * is parsed. Store marks duplicates, fills in fuel gauge readings, prints the plan as
 * tab-separated lines and stores it unless this is a dry run.
 */
#include "import_command.h"

#include "database/car_database.h"
#include "platform/app_paths.h"
#include "platform/private_files.h"
#include "single_instance.h"
#include "terminal_login.h"
#include "transfer/import_plan.h"
#include "transfer/import_preview.h"
#include "transfer/import_store.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <algorithm>
#include <optional>
#include <string>

namespace {

// A dry run that would store something also ends with kStored.
constexpr int kStored = 0;
constexpr int kNothingStored = 1;
constexpr int kWrongCommandLine = 2;

// A gauge of ten marks, as the wizard offers when the profile names none.
constexpr double kDefaultGaugeScale = 10;

const QString kImportOption = QStringLiteral("import");

struct UnitsChoice {
    const char* name;
    DistanceUnit distance;
    VolumeUnit volume;
};
// Matched ignoring case by ChoiceNamed, so --units KM,L picks the first row; the names also make
// up the list in the error text.
constexpr UnitsChoice kUnits[] = {
    {"km,l", DistanceUnit::Km, VolumeUnit::Litre},
    {"mi,usgal", DistanceUnit::Mile, VolumeUnit::UsGallon},
    {"mi,ukgal", DistanceUnit::Mile, VolumeUnit::UkGallon},
};

struct DatesChoice {
    const char* name;
    DateOrder order;
};
constexpr DatesChoice kDates[] = {
    {"dmy", DateOrder::DayMonthYear},
    {"mdy", DateOrder::MonthDayYear},
    {"ymd", DateOrder::YearMonthDay},
};

// The store's messages go to the error output; questions are answered no,
// so nothing is changed that a person did not ask for.
PromptAnswer PrintPrompt(const PromptRequest& request) {
    // Every prompt is echoed. A message with only OK is acknowledged, OK/Cancel is cancelled, and
    // any other button set gets No.
    std::fprintf(stderr, "%s\n", qUtf8Printable(request.text));
    switch (request.buttons) {
    case PromptButtons::Ok:
        return PromptAnswer::Ok;
    case PromptButtons::OkCancel:
        return PromptAnswer::Cancel;
    default:
        return PromptAnswer::No;
    }
}

// The choice of a table that value names, ignoring case; none when it
// names none.
template <class Choice, size_t N>
const Choice* ChoiceNamed(const Choice (&choices)[N], const QString& value) {
    // The first match wins, so the table order is the order tried.
    for (const Choice& choice : choices)
        if (value.compare(QLatin1String(choice.name), Qt::CaseInsensitive) == 0)
            return &choice;
    return nullptr;
}

// "a、b、c".
QString ChoiceNames(const QStringList& names) {
    return names.join(QStringLiteral("、"));
}

template <class Choice, size_t N> QString ChoiceNames(const Choice (&choices)[N]) {
    QStringList names;
    for (const Choice& choice : choices)
        names << QString::fromLatin1(choice.name);
    return ChoiceNames(names);
}

// The journal a --journal value names, by its page title or table name,
// among the plan's choices; empty when it names none of them.
QString JournalNamed(const ImportPlan& plan, const QString& name) {
    // A page title must match exactly, while a table name matches ignoring case; the first choice
    // that matches either way is returned.
    for (const QString& table : plan.JournalChoices())
        if (name == TableTitle(table) || name.compare(table, Qt::CaseInsensitive) == 0)
            return table;
    return QString();
}

QStringList JournalTitles(const ImportPlan& plan) {
    QStringList titles;
    for (const QString& table : plan.JournalChoices())
        titles << TableTitle(table);
    return titles;
}

// What the file was read as: the lines above the records.
QStringList PlanHeading(const ImportPlan& plan) {
    QStringList lines{QStringLiteral("文件格式：%1（%2 编码，%3分隔）")
                          .arg(ImportFormatName(plan.format), CsvEncodingName(plan.encoding),
                               CsvSeparatorName(plan.separator))};
    // Units are listed only when the file's units are known, and never for the program's own
    // format. LubeLogger service records and quantities in kWh show only the distance unit.
    if (plan.format != ImportFormat::Own && !plan.unitsOpen)
        lines << (plan.format == ImportFormat::LubeLoggerService || plan.quantityInKWh
                      ? QStringLiteral("单位：里程 %1").arg(UnitName(plan.distance))
                      : QStringLiteral("单位：里程 %1，油量 %2")
                            .arg(UnitName(plan.distance), UnitName(plan.volume)));
    // A mapped file's dates are read as its mapping says.
    const std::optional<DateOrder> dates =
        plan.format == ImportFormat::Mapped ? plan.mapping.dateOrder : plan.dateOrder;
    if (dates)
        lines << QStringLiteral("日期格式：%1").arg(DateOrderName(*dates));
    // The target journal is named only when there was a choice of more than one, and it is taken
    // from the first record.
    if (!plan.records.empty() && plan.JournalChoices().size() > 1)
        lines << QStringLiteral("记入：%1").arg(TableTitle(plan.records.front().table));
    return lines + plan.notes;
}

QStringList PlanRecords(const ImportPlan& plan) {
    QHash<QString, QString> cars; // file car: which of ours
    // If two cars share a fileId, QHash::insert keeps the later one's text.
    for (const ImportCar& car : plan.cars)
        cars.insert(car.fileId, ImportCarText(car));
    const QChar tab = QLatin1Char('\t');
    QStringList lines{ImportPreviewHeaders().join(tab)};
    for (const ImportRecord& record : plan.records) {
        // A record whose file car has no entry gets an empty car text, the default of
        // QHash::value.
        QStringList cells = ImportPreviewRow(record, cars.value(record.fileCar));
        // One record a line, one cell a column: tabs and line breaks of the
        // texts are shown as escapes.
        for (QString& cell : cells)
            cell.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                .replace(tab, QStringLiteral("\\t"))
                .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
                .replace(QLatin1Char('\r'), QStringLiteral("\\r"));
        // The backslash is escaped first. Otherwise the backslashes added for tabs and line breaks
        // would be doubled too, and a text holding a backslash followed by t could not be told
        // from a tab.
        lines << cells.join(tab);
    }
    return lines;
}

} // namespace

CImportCommand::CImportCommand(QSettings& profile, std::FILE* out, std::FILE* err)
    : m_profile(profile), m_out(out), m_err(err) {}

// Only the double-dash spellings are recognized here, "--import FILE" and "--import=FILE".
bool CImportCommand::Requested(const QStringList& arguments) {
    const QString option = QStringLiteral("--") + kImportOption;
    return std::any_of(arguments.begin(), arguments.end(), [&option](const QString& argument) {
        return argument == option || argument.startsWith(option + QLatin1Char('='));
    });
}

QString CImportCommand::HelpText() {
    return QStringLiteral(
        "  --import 文件 --car 车辆名称 [--units km,l|mi,usgal|mi,ukgal]\n"
        "      [--dates dmy|mdy|ymd] [--journal 记录名称] [--tank 升数] [--dry-run]\n"
        "                   不打开窗口导入 CSV 文件（或全部车辆的导出文件夹）：\n"
        "                   列出识别的格式、编码、分隔符、单位、每条将存入的记录、\n"
        "                   跳过的行及原因、已有的记录和不导入的列，然后一次存入；\n"
        "                   --dry-run 只列出，不存入。文件没有写明单位或日期先后时，\n"
        "                   用 --units、--dates 说明；--journal 选择记入的记录\n"
        "                   （如 维修记录）；--tank 为没有油箱容积的车辆给出容积。\n"
        "                   LubeLogger 加油记录导入纯电动车时记入充电记录（数量为\n"
        "                   kWh）；插电式混合动力、增程式车辆默认记入加油记录，\n"
        "                   用 --journal 充电记录 改记充电记录。\n"
        "                   程序运行时不能导入；设置了登录密码时在终端上输入。\n"
        "                   没有存入任何记录时退出码不为 0。\n");
}

void CImportCommand::Print(const QString& text) const {
    std::fprintf(m_out, "%s\n", qUtf8Printable(text));
}

void CImportCommand::Fail(const QString& text) const {
    std::fprintf(m_err, "%s\n", qUtf8Printable(text));
}

// Filled by ParseRequest. Run then adjusts options.fuelTables, and ReadPlan adjusts the journal
// tables and the mapping.
struct CImportCommand::Request {
    ImportOptions options;
    QString path;
    QString carName;
    std::optional<QString> journal; // --journal, when given
    double tank = 0;                // --tank, 0 when not given
    bool dryRun = false;
};

int CImportCommand::Run(const QStringList& arguments) {
    Request request;
    if (!ParseRequest(arguments, request))
        return kWrongCommandLine;

    // As the program starts: the data home private, one copy at a time, the
    // login password.
    SecureDataHome();
    MakeFilePrivate(m_profile.fileName());
    // Kept until Run returns, so the whole import happens while the lock is held.
    CSingleInstance instance(SingleInstanceLockPath());
    switch (instance.TryAcquire()) {
    case CSingleInstance::Outcome::Acquired:
        break;
    case CSingleInstance::Outcome::HeldByOther:
        Fail(QStringLiteral("程序已经运行：请先退出程序，再从命令行导入。"));
        return kNothingStored;
    case CSingleInstance::Outcome::Failed:
        Fail(LockFailedText(DataHome(), instance.FailureReason()));
        return kNothingStored;
    }
    // Flushed so earlier standard output appears before the password prompt, which
    // LoginFromTerminal writes to the error stream.
    std::fflush(m_out);
    const std::optional<QString> key =
        LoginFromTerminal(m_profile, ReadPasswordFromTerminal, m_err);
    if (!key)
        return kNothingStored;

    CCarDatabase database(PrintPrompt, *key);
    database.InitCarDatabase();
    if (!database.IsOpen())
        return kNothingStored;
    // An empty id means no --car was given, as for a folder holding an export of all cars; nullopt
    // means the name matched no car. A car with no stored property falls back to a default
    // CARPROPERTY's energy type.
    const std::optional<QString> carId = FindCar(database, request.carName);
    if (!carId)
        return kNothingStored;
    // Gas records go where the car keeps them: an electric car's are charges.
    if (!carId->isEmpty())
        request.options.fuelTables = FuelRecordTables(
            EnergyTypeOf(database.LoadCarProperty(*carId).value_or(CARPROPERTY()).EnergyType));
    ImportPlan plan;
    // An exit code comes back only when the run must stop; nullopt means the plan is ready to
    // store.
    if (const std::optional<int> ended = ReadPlan(request, plan))
        return *ended;
    return Store(database, plan, request, *carId);
}

bool CImportCommand::ParseRequest(const QStringList& arguments, Request& request) const {
    QCommandLineParser parser;
    // Single-dash words such as -car are read as long options, not as bundled letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption import(kImportOption, QString(), QStringLiteral("file"));
    const QCommandLineOption car(QStringLiteral("car"), QString(), QStringLiteral("name"));
    const QCommandLineOption units(QStringLiteral("units"), QString(), QStringLiteral("units"));
    const QCommandLineOption dates(QStringLiteral("dates"), QString(), QStringLiteral("order"));
    const QCommandLineOption journal(QStringLiteral("journal"), QString(), QStringLiteral("name"));
    const QCommandLineOption tank(QStringLiteral("tank"), QString(), QStringLiteral("litres"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"));
    parser.addOptions({import, car, units, dates, journal, tank, dryRun});
    // parse() rather than process(), so errors are reported through Fail and the return value
    // instead of ending the process.
    if (!parser.parse(arguments)) {
        Fail(parser.errorText());
        return false;
    }
    // Any bare word, such as a second file name, is refused rather than ignored.
    if (!parser.positionalArguments().isEmpty()) {
        Fail(QStringLiteral("多余的参数：%1").arg(parser.positionalArguments().join(' ')));
        return false;
    }

    ImportOptions& options = request.options;
    if (parser.isSet(units)) {
        const UnitsChoice* choice = ChoiceNamed(kUnits, parser.value(units));
        if (!choice) {
            Fail(QStringLiteral("--units 只能是 %1。").arg(ChoiceNames(kUnits)));
            return false;
        }
        options.distance = choice->distance;
        options.volume = choice->volume;
        options.unitsGiven = true;
    }
    if (parser.isSet(dates)) {
        const DatesChoice* choice = ChoiceNamed(kDates, parser.value(dates));
        if (!choice) {
            Fail(QStringLiteral("--dates 只能是 %1。").arg(ChoiceNames(kDates)));
            return false;
        }
        options.dateOrder = choice->order;
    }
    if (parser.isSet(tank)) {
        bool number = false;
        request.tank = parser.value(tank).toDouble(&number);
        // Accepted values are above 0 and up to 1000. Request uses 0 to mean "not given", so
        // --tank 0 is refused.
        if (!number || request.tank <= 0 || request.tank > 1000) {
            Fail(QStringLiteral("--tank 是油箱容积的升数，如 --tank 50。"));
            return false;
        }
    }
    request.path = parser.value(import);
    request.carName = parser.value(car);
    // An export of all cars brings its own cars.
    if (request.carName.isEmpty() && !QFileInfo(request.path).isDir()) {
        // A car name may be left out only when the path is a directory.
        Fail(QStringLiteral("请用 --car 车辆名称 说明导入到哪辆车。"));
        return false;
    }
    // Kept as an optional so that a given but empty value differs from no option at all.
    if (parser.isSet(journal))
        request.journal = parser.value(journal);
    request.dryRun = parser.isSet(dryRun);
    return true;
}

std::optional<QString> CImportCommand::FindCar(CCarDatabase& database, const QString& name) const {
    // With no name, the empty id leaves the cars to the file itself, and the car list is never
    // loaded.
    if (name.isEmpty())
        return QString();
    QStringList names;
    // Names must match exactly, case included, and the first car with the name wins. A car list
    // that fails to load counts as no cars.
    for (const CARLIST& each : database.GetCarList().value_or(std::vector<CARLIST>())) {
        if (each.Name == name)
            return each.CarID;
        names << each.Name;
    }
    // The loop ended without a match, so names holds every car.
    Fail(names.isEmpty()
             ? QStringLiteral("没有车辆“%1”：请先在程序中添加车辆。").arg(name)
             : QStringLiteral("没有车辆“%1”。已有车辆：%2").arg(name, ChoiceNames(names)));
    return std::nullopt;
}

std::optional<int> CImportCommand::ReadPlan(Request& request, ImportPlan& plan) const {
    ImportOptions& options = request.options;
    // The first read uses only the command-line options; its journal choices are what --journal is
    // checked against.
    plan = ReadImportFile(request.path, options);
    if (plan.error.isEmpty() && request.journal) {
        const QString table = JournalNamed(plan, *request.journal);
        if (table.isEmpty()) {
            const QStringList titles = JournalTitles(plan);
            Fail(titles.isEmpty()
                     ? QStringLiteral(
                           "这个文件的记录记入哪个记录表由格式决定，不能用 --journal 选择。")
                     : QStringLiteral("--journal 只能是 %1。").arg(ChoiceNames(titles)));
            return kWrongCommandLine;
        }
        // The table is set in the option of each format so the reread uses it whatever the file's
        // format is. For a mapped file, the detected mapping is copied so that only its table
        // changes.
        options.serviceTable = table;
        options.ownTable = table;
        options.fuelTable = table;
        if (plan.format == ImportFormat::Mapped) {
            options.mapping = plan.mapping;
            options.mapping->table = table;
        }
        plan = ReadImportFile(request.path, options);
    }
    // A mapped file keeps its date order in its mapping, so a --dates that differs from it needs
    // one more read with the mapping's order overridden. For every read, options.dateOrder was
    // already passed.
    if (plan.error.isEmpty() && plan.format == ImportFormat::Mapped && options.dateOrder &&
        plan.mapping.dateOrder != *options.dateOrder) {
        options.mapping = plan.mapping;
        options.mapping->dateOrder = *options.dateOrder;
        plan = ReadImportFile(request.path, options);
    }
    // An error from any of the reads ends the run here, before anything goes to standard output.
    if (!plan.error.isEmpty()) {
        Fail(plan.error + QStringLiteral("\n没有导入任何记录。"));
        return kNothingStored;
    }
    // The heading is printed before the checks for units and dates, so the user sees what was
    // detected even when the run stops there.
    Print(QStringLiteral("文件：%1").arg(request.path));
    Print(PlanHeading(plan).join(QLatin1Char('\n')));
    if (plan.unitsOpen) {
        Fail(plan.unitsOpenVolume
                 ? QStringLiteral("文件没有写明单位：请加上 --units km,l、mi,usgal 或 mi,ukgal。")
                 : QStringLiteral("文件没有写明里程单位：请加上 --units km,l 或 mi,usgal"
                                  "（只用到其中的里程单位）。"));
        return kNothingStored;
    }
    if (plan.DateOrderOpen()) {
        Fail(QStringLiteral("文件中的日期读不出日和月的先后（如 05/02/2025）："
                            "请加上 --dates dmy 或 --dates mdy。"));
        return kNothingStored;
    }
    return std::nullopt;
}

int CImportCommand::Store(CCarDatabase& database, ImportPlan& plan, const Request& request,
                          const QString& carId) const {
    ImportStore store(database);
    store.MatchCars(plan);
    // Counted before anything is printed, so the summary and the dry-run exit code can both use
    // the count.
    const int duplicates = store.MarkDuplicates(plan, carId);
    ProfileFuelData fuel;
    // Gauge readings need a tank volume and a gauge scale. Values the car profile lacks go into
    // fuel, which is passed to Store; the profile's own values win when set. With a profile volume
    // of 0 and --tank 50, the volume is 50; without --tank, the file's tankVolume is used, and if
    // that is also 0 the run stops.
    if (plan.NeedsGauges()) {
        const CARPROPERTY profile = database.LoadCarProperty(carId).value_or(CARPROPERTY());
        if (profile.FuelVolume <= 0)
            fuel.tankVolume = request.tank > 0 ? request.tank : plan.tankVolume;
        // A scale below 1 counts as unset, so the default of ten marks is used.
        if (profile.MeterRules < 1)
            fuel.gaugeScale = kDefaultGaugeScale;
        const double tankVolume = profile.FuelVolume > 0 ? profile.FuelVolume : fuel.tankVolume;
        if (tankVolume <= 0) {
            Fail(QStringLiteral("车辆“%1”的爱车档案没有油箱容积，文件也没有写明："
                                "请加上 --tank 升数，以便算出加油前后的油表读数。")
                     .arg(request.carName));
            return kNothingStored;
        }
        ImportStore::ApplyGauges(plan, tankVolume,
                                 profile.MeterRules >= 1 ? profile.MeterRules : kDefaultGaugeScale);
    }

    // Blank lines separate the heading, the records and the summary.
    Print(QString());
    Print(PlanRecords(plan).join(QLatin1Char('\n')));
    if (!plan.skipped.empty()) {
        Print(QStringLiteral("\n跳过的行："));
        for (const ImportSkip& skip : plan.skipped)
            Print(ImportSkipText(skip));
    }
    Print(QString());
    Print(ImportPlanSummary(plan, duplicates, false));
    if (request.dryRun) {
        Print(QStringLiteral("试运行：没有存入任何记录。"));
        // A dry run succeeds when at least one record is not a duplicate: 12 records with 11
        // duplicates gives kStored, while 12 with 12 gives kNothingStored.
        const bool wouldStore = static_cast<int>(plan.records.size()) > duplicates;
        return wouldStore ? kStored : kNothingStored;
    }

    const ImportOutcome outcome = store.Store(plan, carId, false, fuel);
    if (!outcome.error.isEmpty()) {
        Fail(outcome.error);
        return kNothingStored;
    }
    Print(ImportOutcomeText(outcome, static_cast<int>(plan.skipped.size())));
    // New cars count as something stored even when no record went in.
    return outcome.Total() > 0 || !outcome.newCars.isEmpty() ? kStored : kNothingStored;
}
