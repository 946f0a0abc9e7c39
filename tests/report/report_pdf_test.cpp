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
    const std::array<QString, kSummaryRows> values = SummaryReportValues(summary);
    const QString text = PdfText(Path("all.pdf"));
    ASSERT_FALSE(text.isEmpty());
    // The figures: the rows from the days in use on (the texts before them
    // are the profile's, which the report shows in its own table).
    for (int row = 7; row < kSummaryRows; ++row) {
        if (!values[row].isEmpty()) {
            EXPECT_TRUE(HasText(text, values[row])) << SummaryReportRows()[row].Label.toStdString()
                                                    << ": " << values[row].toStdString();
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
    for (const QString& figure : YearRowTexts(*year).mid(1))
        EXPECT_TRUE(HasText(text, figure)) << figure.toStdString();
    EXPECT_TRUE(HasText(text, "2011年 费用统计"));
    EXPECT_TRUE(HasText(text, "备注39"));
    EXPECT_FALSE(HasText(text, "备注0")); // dated 2010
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
