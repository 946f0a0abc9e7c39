// `torvo --report`: its arguments, and a run on a real data home that
// writes the PDF, refuses while the program holds the data home, and asks
// for the login password rather than pass it by.

#include "platform/app_paths.h"
#include "shell/password_store.h"
#include "shell/report_command.h"
#include "shell/single_instance.h"
#include "support/report_car.h"
#include "support/scripted_prompts.h"
#include "support/temp_home.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds an argument list as the program receives it: the program name first, then the line split
// on spaces with empty pieces dropped, so the paths used here must contain no spaces.
QStringList Arguments(const QString& line) {
    return QStringList{"torvo"} + line.split(' ', Qt::SkipEmptyParts);
}

// What a run wrote to a stream.
class Capture {
public:
    // An anonymous temporary file gives a run a real FILE* to write to, which the test reads back
    // afterwards.
    Capture() : m_file(std::tmpfile()) {}
    ~Capture() { std::fclose(m_file); }
    std::FILE* File() const { return m_file; }
    // Flushes and rewinds before reading, so each call reads everything written so far from the
    // start, decoded as UTF-8 and trimmed.
    QString Text() const {
        std::fflush(m_file);
        std::rewind(m_file);
        QByteArray bytes;
        char buffer[512];
        while (const size_t n = std::fread(buffer, 1, sizeof buffer, m_file))
            bytes.append(buffer, qsizetype(n));
        return QString::fromUtf8(bytes).trimmed();
    }

private:
    std::FILE* m_file;
};

class ReportCommandTest : public ::testing::Test {
protected:
    // Creates the database in the temporary home with two cars, making each one current in turn
    // and filling it with report data for 2020 and 2021.
    void SetUp() override {
        CCarDatabase database(prompts.Function(), "fjord");
        database.InitCarDatabase();
        for (const QString name : {"小白", "老黑"}) {
            const QString car = database.AddCar(name).value_or(QString());
            database.SetCurrentCar(car);
            FillReportCar(database, car, QDate(2020, 1, 1), QDate(2021, 12, 31), 30);
        }
    }
    // Parses the line, failing the test on any parse error, then runs the command with the profile
    // and both captured streams. typed is what the password prompt answers; nullopt means there is
    // no answer.
    int Run(const QString& line, std::optional<QString> typed = std::nullopt) {
        QString error;
        const std::optional<ReportRequest> request = CReportCommand::Parse(Arguments(line), error);
        EXPECT_TRUE(request) << error.toStdString();
        if (!request)
            return -1;
        return CReportCommand::Run(
            *request, profile, [&typed] { return typed; }, out.File(), err.File());
    }
    QString Pdf(const QString& name) const { return folder.filePath(name); }

    TempHome home;
    ScriptedPrompts prompts;
    QTemporaryDir folder;
    QSettings profile{folder.filePath("profile.ini"), QSettings::IniFormat};
    Capture out, err;
};

} // namespace

// IsAsked holds for every line that names --report, even those Parse refuses. A value may follow
// an option as the next argument or after '='. A missing file, a non-numeric or too early year, a
// stray argument or an unknown option is refused with a message.
TEST(ReportCommandLine, ArgumentsAreReadOrRefused) {
    const struct {
        const char* line;
        bool ok;
        const char* file;
        const char* car;
        std::optional<int> year;
    } cases[] = {
        {"--report a.pdf", true, "a.pdf", "", std::nullopt},
        {"--report a.pdf --car 小白 --year 2021", true, "a.pdf", "小白", 2021},
        {"--report=b.pdf --year=2020", true, "b.pdf", "", 2020},
        {"--report", false, "", "", std::nullopt},
        {"--report a.pdf --year 20x1", false, "", "", std::nullopt},
        {"--report a.pdf --year 1800", false, "", "", std::nullopt},
        {"--report a.pdf extra", false, "", "", std::nullopt},
        {"--report a.pdf --colour red", false, "", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(CReportCommand::IsAsked(Arguments(c.line)));
        QString error;
        const std::optional<ReportRequest> request =
            CReportCommand::Parse(Arguments(c.line), error);
        ASSERT_EQ(request.has_value(), c.ok) << error.toStdString();
        if (!request) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        // Without --car, Car is empty; without --year, there is no year.
        EXPECT_EQ(request->File, c.file);
        EXPECT_EQ(request->Car, c.car);
        EXPECT_EQ(request->Year, c.year);
    }
    EXPECT_FALSE(CReportCommand::IsAsked(Arguments("--help")));
}

TEST_F(ReportCommandTest, WritesTheNamedCarsYear) {
    // Exit code 0 means success; on failure the error stream is printed to explain it.
    EXPECT_EQ(Run("--report " + Pdf("r.pdf") + " --car 小白 --year 2021"), 0)
        << err.Text().toStdString();
    QFile pdf(Pdf("r.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    EXPECT_TRUE(out.Text().startsWith("报告已写入"));
    // An unknown car name exits with 1 and an error text, and no file is created.
    EXPECT_EQ(Run("--report " + Pdf("x.pdf") + " --car 没有这辆"), 1);
    EXPECT_EQ(err.Text(), "没有名为“没有这辆”的车辆。");
    EXPECT_FALSE(QFile::exists(Pdf("x.pdf")));
}

TEST_F(ReportCommandTest, RefusesWhileTheProgramHoldsTheDataHome) {
    // This takes the same single-instance lock the running program holds, so the report sees the
    // data home as in use and exits before writing anything.
    CSingleInstance program(SingleInstanceLockPath());
    ASSERT_EQ(program.TryAcquire(), CSingleInstance::Outcome::Acquired);
    EXPECT_EQ(Run("--report " + Pdf("r.pdf")), 1);
    EXPECT_EQ(err.Text(), "程序正在使用这个数据目录，请先关闭程序再生成报告。");
    EXPECT_FALSE(QFile::exists(Pdf("r.pdf")));
}

TEST_F(ReportCommandTest, AskForTheLoginPasswordWhenOneIsSet) {
    ASSERT_TRUE(CPasswordStore(profile).SetPassword("秘密"));
    EXPECT_EQ(Run("--report " + Pdf("r.pdf")), 1); // no terminal to ask
    // A wrong answer also exits with 1 and writes nothing; only the right password produces the
    // file.
    EXPECT_EQ(Run("--report " + Pdf("r.pdf"), QString("wrong")), 1);
    EXPECT_FALSE(QFile::exists(Pdf("r.pdf")));
    EXPECT_EQ(Run("--report " + Pdf("r.pdf"), QString("秘密")), 0) << err.Text().toStdString();
    EXPECT_TRUE(QFile::exists(Pdf("r.pdf")));
}

TEST(ReportCommandHome, WithoutADatabaseNothingIsMade) {
    TempHome home;
    QTemporaryDir folder;
    QSettings profile(folder.filePath("profile.ini"), QSettings::IniFormat);
    Capture out, err;
    QString error;
    const auto request =
        CReportCommand::Parse(Arguments("--report " + folder.filePath("r.pdf")), error);
    ASSERT_TRUE(request);
    // In a fresh home with no database, the run fails and must not create the database file along
    // the way.
    EXPECT_EQ(CReportCommand::Run(
                  *request, profile, [] { return std::nullopt; }, out.File(), err.File()),
              1);
    EXPECT_FALSE(QFile::exists(DatabaseFilePath()));
}
