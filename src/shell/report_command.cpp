/*
 * Produces a car report PDF from the command line. IsAsked spots the option, and Parse turns the
 * arguments into a request or an error text. Run holds the single-instance lock, logs in at the
 * terminal and opens the existing database with the key this returns. It then finds the car,
 * collects its records and writes the PDF. Every failure prints one line to err and returns 1, and
 * success prints the page count to out and returns 0.
 */
#include "report_command.h"

#include "database/car_database.h"
#include "platform/app_paths.h"
#include "report/report_pdf.h"
#include "single_instance.h"
#include "terminal_login.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFileInfo>
#include <algorithm>

namespace {

void Say(std::FILE* stream, const QString& text) {
    // Always ends the text with a newline, written as UTF-8.
    std::fputs(qUtf8Printable(text + QLatin1Char('\n')), stream);
}

} // namespace

bool CReportCommand::IsAsked(const QStringList& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const QString& argument) {
        // Matches both "--report FILE" and "--report=FILE".
        return argument == QLatin1String("--report") ||
               argument.startsWith(QLatin1String("--report="));
    });
}

std::optional<ReportRequest> CReportCommand::Parse(const QStringList& arguments, QString& error) {
    QCommandLineParser parser;
    const QCommandLineOption report(QStringLiteral("report"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption car(QStringLiteral("car"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption year(QStringLiteral("year"), QString(), QStringLiteral("YYYY"));
    parser.addOptions({report, car, year});
    // Unknown options fail here with the parser's own text.
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("多余的参数：%1").arg(parser.positionalArguments().join(' '));
        return std::nullopt;
    }
    ReportRequest request{parser.value(report), parser.value(car), std::nullopt};
    // Empty both when --report is missing and when it is given an empty value.
    if (request.File.isEmpty()) {
        error = QStringLiteral("--report 需要一个 PDF 文件名。");
        return std::nullopt;
    }
    if (parser.isSet(year)) {
        bool ok = false;
        const int value = parser.value(year).toInt(&ok);
        // Accepts 1901 to 2098 inclusive; a non-numeric value fails through ok.
        if (!ok || value < 1901 || value > 2098) {
            error = QStringLiteral("年份无效：%1").arg(parser.value(year));
            return std::nullopt;
        }
        request.Year = value;
    }
    return request;
}

int CReportCommand::Run(const ReportRequest& request, QSettings& profile,
                        const PasswordReader& readPassword, std::FILE* out, std::FILE* err) {
    // The lock object lives for the rest of Run, so the report is written while it is held.
    CSingleInstance instance(SingleInstanceLockPath());
    switch (instance.TryAcquire()) {
    case CSingleInstance::Outcome::Acquired:
        break;
    case CSingleInstance::Outcome::HeldByOther:
        Say(err, QStringLiteral("程序正在使用这个数据目录，请先关闭程序再生成报告。"));
        return 1;
    case CSingleInstance::Outcome::Failed:
        Say(err, LockFailedText(DataHome(), instance.FailureReason()));
        return 1;
    }
    const std::optional<QString> key = LoginFromTerminal(profile, readPassword, err);
    // LoginFromTerminal returning no key ends the run; no message is printed here.
    if (!key)
        return 1;
    // A report reads the records; it never makes a database where none is.
    if (!QFileInfo::exists(DatabaseFilePath())) {
        Say(err, QStringLiteral("没有找到数据库：%1").arg(DatabaseFilePath()));
        return 1;
    }
    CCarDatabase database(
        [err](const PromptRequest& request) {
            Say(err, request.text);
            return request.buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
        },
        *key);
    database.InitCarDatabase();
    if (!database.IsOpen()) {
        Say(err, QStringLiteral("无法打开数据库。"));
        return 1;
    }
    QString carId, carName;
    if (request.Car.isEmpty()) {
        carId = database.GetCurrentCarID().value_or(QString());
        carName = database.GetCurrentCarName();
    } else {
        // Names are compared trimmed, and the loop does not stop early, so with duplicate names
        // the last match wins.
        for (const CARLIST& car : database.GetCarList().value_or(std::vector<CARLIST>()))
            if (car.Name.trimmed() == request.Car.trimmed()) {
                carId = car.CarID;
                carName = car.Name.trimmed();
            }
    }
    if (carId.isEmpty()) {
        Say(err, request.Car.isEmpty() ? QStringLiteral("还没有车辆。")
                                       : QStringLiteral("没有名为“%1”的车辆。").arg(request.Car));
        return 1;
    }
    const std::optional<CarReport> report = CollectCarReport(
        database, carId, carName, ReportSpan{request.Year}, QDateTime::currentDateTime());
    if (!report) {
        Say(err, QStringLiteral("无法读取车辆记录。"));
        return 1;
    }
    const ReportPdfResult written = WriteReportPdf(request.File, *report);
    if (!written.Written) {
        Say(err, QStringLiteral("无法写入报告“%1”：%2").arg(request.File, written.Error));
        return 1;
    }
    Say(out, QStringLiteral("报告已写入“%1”，共 %2 页。").arg(request.File).arg(written.Pages));
    return 0;
}
