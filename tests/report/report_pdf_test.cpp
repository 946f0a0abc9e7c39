// The report as a PDF, read back with poppler's tools: the summary page's
// figures for the span in its text, the page count of a large car, pages
// that are not blank, and a file that appears only complete.

#include "analysis/car_summary.h"
#include "report/report_pdf.h"
#include "support/report_car.h"
#include "support/test_frame.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The standard output of a poppler tool; empty when it failed.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool HavePoppler() {
    return !QStandardPaths::findExecutable("pdftotext").isEmpty() &&
           !QStandardPaths::findExecutable("pdftoppm").isEmpty() &&
           !QStandardPaths::findExecutable("pdfinfo").isEmpty();
}

int PdfPages(const QString& path) {
    const QString info = RunTool("pdfinfo", {path});
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// pdftotext lays out the table cells with spaces between them. Qt's PDF
// writer names a glyph that a radical shares with an ideograph by the
// radical ("⽤" for "用"); compatibility folding gives most of them back,
// not those of the radicals supplement ("⻋" for "车").
QString PdfText(const QString& path) {
    return RunTool("pdftotext", {"-layout", path, "-"}).normalized(QString::NormalizationForm_KC);
}

// The wanted text folded the same way ("￥" becomes "¥").
bool HasText(const QString& text, const QString& wanted) {
    return text.contains(wanted.normalized(QString::NormalizationForm_KC));
}

class ReportPdfTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HavePoppler())
            GTEST_SKIP() << "poppler-utils (pdftotext, pdftoppm, pdfinfo) not installed";
        car = frame.AddCurrentCar(QStringLiteral("小白"));
    }
    CarReport Collect(const ReportSpan& span) {
        const std::optional<CarReport> report =
            CollectCarReport(frame.Database(), car, QStringLiteral("小白"), span, frame.now);
        EXPECT_TRUE(report);
        return report.value_or(CarReport());
    }
    QString Path(const QString& name) const { return folder.filePath(name); }

    TestFrame frame;
    QString car;
    QTemporaryDir folder;
};

} // namespace

TEST_F(ReportPdfTest, TextHoldsTheSummaryPageFiguresForAllTime) {
    FillReportCar(frame.Database(), car, QDate(2010, 3, 1), QDate(2012, 3, 1), 120);
    const CarReport report = Collect({});
    const ReportPdfResult written = WriteReportPdf(Path("all.pdf"), report);
    ASSERT_TRUE(written.Written) << written.Error.toStdString();
    EXPECT_EQ(PdfPages(Path("all.pdf")), written.Pages);

    // The summary page's own figures, computed as the page computes them.
    CCarDatabase& db = frame.Database();
    const CarSummary summary =
        ComputeCarSummary(db.LoadCarProperty(car).value(), db.LoadPurchaseInfo(car).value(),
                          db.ComputeJournalTotals(car), frame.now.toSecsSinceEpoch());
    const std::vector<SummaryRow> rows = SummaryReport(summary);
    const QString text = PdfText(Path("all.pdf"));
    ASSERT_FALSE(text.isEmpty());
    // The figures: the rows from the days in use on (the texts before them
    // are the profile's, which the report shows in its own table).
    for (size_t row = 7; row < rows.size(); ++row) {
        if (!rows[row].Value.isEmpty()) {
            EXPECT_TRUE(HasText(text, rows[row].Value))
                << rows[row].Label.toStdString() << ": " << rows[row].Value.toStdString();
        }
    }
    for (const QString& expected :
         {QStringLiteral("全部记录"), QStringLiteral("年度对比"), QStringLiteral("油耗走势"),
          QStringLiteral("日常杂费"), QStringLiteral("备注119"),
          QStringLiteral("共 %1 ").arg(written.Pages)})
        EXPECT_TRUE(HasText(text, expected)) << expected.toStdString();
}

TEST_F(ReportPdfTest, AYearShowsThatYearsRowAndRecordsOnly) {
    FillReportCar(frame.Database(), car, QDate(2010, 1, 1), QDate(2011, 12, 31), 40);
    const CarReport report = Collect({2011});
    ASSERT_TRUE(WriteReportPdf(Path("2011.pdf"), report).Written);
    const QString text = PdfText(Path("2011.pdf"));
    const std::vector<YearRow> years = ReadYearTable(frame.Database(), car, frame.now.date());
    const auto year = std::find_if(years.begin(), years.end(),
                                   [](const YearRow& row) { return row.Year == 2011; });
    ASSERT_NE(year, years.end());
    for (const QString& figure : YearRowTexts(*year, EnergyType::Fuel).mid(1))
        EXPECT_TRUE(HasText(text, figure)) << figure.toStdString();
    EXPECT_TRUE(HasText(text, "2011年 费用统计"));
    EXPECT_TRUE(HasText(text, "备注39"));
    EXPECT_FALSE(HasText(text, "备注0")); // dated 2010
}

// A plug-in hybrid's report: the summary's charging rows, the charging
// columns of the year table and the charging journal with the page's
// columns and estimates, after the fill-ups.
TEST_F(ReportPdfTest, APlugInHybridsReportHasItsCharging) {
    FillReportCar(frame.Database(), car, QDate(2011, 3, 1), QDate(2012, 3, 1), 40);
    CCarDatabase& db = frame.Database();
    PAGEFIELDS profile{car, {{"EnergyType", "插电式混合动力"}, {"BatteryKWh", "20"}}, {}};
    ASSERT_NE(db.SaveCarProperty(profile), PageSave::NotDone);
    db.UpdateCurMiles(car, 2100);
    const struct {
        const char* date;
        double miles, kwh, amount, before, after;
        const char* mode;
    } charges[] = {
        {"2012/01/10", 1000, 14, 8.4, 20, 90, "家充"},
        // 15 % of 20 kWh over 100 km: 3.00 kWh per 100 km.
        {"2012/01/12", 1100, 3.2, 4.8, 75, 90, "快充"},
    };
    for (const auto& c : charges) {
        JOURNALREC record;
        record.CarID = car;
        record.RecID = db.GetNewRecID(JournalTable::Charge);
        record.DateTimee = c.date;
        record.Miles = c.miles;
        record.KWh = c.kwh;
        record.Amount = c.amount;
        record.Price = c.amount / c.kwh;
        record.SocBefore = c.before;
        record.SocAfter = c.after;
        record.ChargeMode = c.mode;
        record.Mark = QStringLiteral("充电备注");
        ASSERT_EQ(db.InsertJournalRecord(JournalTable::Charge, record), InsertResult::Inserted);
    }
    const CarReport report = Collect({});
    EXPECT_EQ(report.Energy, EnergyType::PlugInHybrid);
    ASSERT_TRUE(WriteReportPdf(Path("phev.pdf"), report).Written);
    const QString text = PdfText(Path("phev.pdf"));
    ASSERT_FALSE(text.isEmpty());

    const CarSummary summary =
        ComputeCarSummary(db.LoadCarProperty(car).value(), db.LoadPurchaseInfo(car).value(),
                          db.ComputeJournalTotals(car), frame.now.toSecsSinceEpoch(),
                          ReadEnergyOdometers(db, car, EnergyType::PlugInHybrid));
    // The figures from the usage on, as in the fuel car's test.
    bool shareShown = false;
    bool figures = false;
    for (const SummaryRow& row : SummaryReport(summary)) {
        figures = figures || row.Label == "车辆运行信息";
        if (row.Label == "电驱里程占比")
            shareShown = row.Value != "--";
        if (figures && !row.Value.isEmpty()) {
            EXPECT_TRUE(HasText(text, row.Value)) << row.Label.toStdString();
        }
    }
    EXPECT_TRUE(shareShown);
    for (const QString& expected :
         {QStringLiteral("已充电总量"), QStringLiteral("17.20 kWh"), QStringLiteral("充电费用"),
          QStringLiteral("￥ 13.20"), QStringLiteral("百公里电耗"), QStringLiteral("电驱里程占比"),
          QStringLiteral("插电式混合动力"), QStringLiteral("充电记录（2 条）"),
          QStringLiteral("充电量(kWh)"), QStringLiteral("充前电量(%)"), QStringLiteral("电耗估算"),
          QStringLiteral("3.00 kWh"), QStringLiteral("75 %"), QStringLiteral("快充"),
          QStringLiteral("￥ 0.60"), QStringLiteral("充电备注"),
          QStringLiteral("电耗走势（全部记录）")})
        EXPECT_TRUE(HasText(text, expected)) << expected.toStdString();
    // The charges follow the fill-ups, the electricity-use trend the fuel-use one.
    const auto at = [&text](const QString& heading) {
        return text.indexOf(heading.normalized(QString::NormalizationForm_KC));
    };
    const qsizetype refuels = at(QStringLiteral("加油记录（"));
    ASSERT_GE(refuels, 0);
    EXPECT_GT(at(QStringLiteral("充电记录（")), refuels);
    EXPECT_LT(at(QStringLiteral("充电记录（")), at(QStringLiteral("维修记录（")));
    ASSERT_GE(at(QStringLiteral("油耗走势")), 0);
    EXPECT_GT(at(QStringLiteral("电耗走势")), at(QStringLiteral("油耗走势")));
    // The year table's sixteen columns fit, none cut short.
    for (const YearRow& year : report.Years)
        for (const QString& figure : YearRowTexts(year, EnergyType::PlugInHybrid)) {
            EXPECT_TRUE(HasText(text, figure)) << figure.toStdString();
        }
    EXPECT_FALSE(HasText(text, QStringLiteral("…")));

    // An electric car's report has the electricity-use trend only.
    PAGEFIELDS electric{car, {{"EnergyType", "纯电动"}}, {}};
    ASSERT_NE(db.SaveCarProperty(electric), PageSave::NotDone);
    const CarReport electricReport = Collect({});
    ASSERT_EQ(electricReport.Trends.size(), 1u);
    EXPECT_EQ(TrendTitle(electricReport.Trends[0]), QStringLiteral("电耗走势"));
    ASSERT_EQ(electricReport.Trends[0].Points.size(), 2u);
    EXPECT_NEAR(electricReport.Trends[0].Points[1].Value, 3.0, 1e-9);
}

TEST_F(ReportPdfTest, AFuelCarsReportHasNoCharging) {
    FillReportCar(frame.Database(), car, QDate(2011, 3, 1), QDate(2012, 3, 1), 40);
    const CarReport report = Collect({});
    ASSERT_TRUE(WriteReportPdf(Path("fuel.pdf"), report).Written);
    const QString text = PdfText(Path("fuel.pdf"));
    ASSERT_FALSE(text.isEmpty());
    for (const QString& absent :
         {QStringLiteral("充电"), QStringLiteral("kWh"), QStringLiteral("能源类型"),
          QStringLiteral("电驱"), QStringLiteral("电耗")})
        EXPECT_FALSE(HasText(text, absent)) << absent.toStdString();
    EXPECT_EQ(report.Summary.size(), 23u);
}

TEST_F(ReportPdfTest, ALargeCarsPagesAreCountedAndNotBlank) {
    FillReportCar(frame.Database(), car, QDate(2002, 3, 16), QDate(2012, 3, 15), 5000);
    const CarReport report = Collect({});
    int lastDone = -1;
    const ReportPdfResult written =
        WriteReportPdf(Path("large.pdf"), report, [&lastDone](int done, int) {
            lastDone = done;
            return true;
        });
    ASSERT_TRUE(written.Written);
    // 5,000 rows of 15 points on pages with 728 points of room: over 100 pages.
    EXPECT_GT(written.Pages, 100);
    EXPECT_EQ(PdfPages(Path("large.pdf")), written.Pages);
    EXPECT_GT(lastDone, 5000);

    // Page one (profile, summary) and a page of records, rendered small.
    for (const int page : {1, written.Pages / 2}) {
        const QString prefix = Path(QStringLiteral("page%1").arg(page));
        RunTool("pdftoppm", {"-png", "-r", "30", "-f", QString::number(page), "-l",
                             QString::number(page), "-singlefile", Path("large.pdf"), prefix});
        const QImage image(prefix + ".png");
        ASSERT_FALSE(image.isNull()) << page;
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qGray(image.pixel(x, y)) < 235;
        EXPECT_GT(inked, image.width() * image.height() / 100) << "page " << page;
    }
    const QString fonts = RunTool("pdffonts", {Path("large.pdf")});
    EXPECT_TRUE(fonts.contains("CJK")) << fonts.toStdString();
}

TEST_F(ReportPdfTest, AStoppedOrFailedReportLeavesTheOldFileAlone) {
    FillReportCar(frame.Database(), car, QDate(2011, 1, 1), QDate(2012, 1, 1), 800);
    const CarReport report = Collect({});
    QFile old(Path("kept.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old report");
    old.close();

    const ReportPdfResult stopped =
        WriteReportPdf(Path("kept.pdf"), report, [](int done, int) { return done < 200; });
    EXPECT_FALSE(stopped.Written);
    EXPECT_TRUE(stopped.Stopped);
    QFile kept(Path("kept.pdf"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old report");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"kept.pdf"});

    const ReportPdfResult failed = WriteReportPdf(Path("no/such/folder/r.pdf"), report);
    EXPECT_FALSE(failed.Written);
    EXPECT_FALSE(failed.Error.isEmpty());
}
