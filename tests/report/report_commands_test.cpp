// The menu's report commands on the real store: the span is asked, the PDF
// is painted on a worker while the window goes on, overwriting is asked
// first, and the print preview is handed the same pages.

#include "report/report_commands.h"
#include "support/report_car.h"
#include "support/test_frame.h"

#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ReportCommandsTest : public ::testing::Test {
protected:
    // The fixture's members are built in declaration order, so frame and every answer field that
    // the dialog lambdas read already exist when commands is made; commands has to stay the last
    // member.
    ReportCommandsTest() : commands(frame, Dialogs()) {}

    // Each dialog is a lambda that reads the fixture's fields when it is called, not when it is
    // made, so a test can set span or savePath at any point before calling ExportPdf.
    ReportDialogs Dialogs() {
        ReportDialogs dialogs;
        // Records the years on offer and returns span; a reset span gives an empty optional, which
        // the commands take as a cancelled choice.
        dialogs.ChooseSpan = [this](QWidget*, const std::vector<int>& years) {
            offeredYears = years;
            return span;
        };
        // Records the suggested file name and returns savePath, which stays unset unless a test
        // assigns it; CancelledSpanOrFileDoesNothing relies on that unset answer.
        dialogs.SaveFile = [this](QWidget*, const QString&, const QString& suggested,
                                  const QString&) {
            suggestedNames << suggested;
            return savePath;
        };
        // Paints straight into a PDF printer in the temporary folder instead of showing a window,
        // so the test can read the pages back and count how many previews were asked for.
        dialogs.Preview = [this](QWidget*, const std::function<void(QPrinter*)>& paint) {
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(folder.filePath("preview.pdf"));
            paint(&printer);
            ++previews;
        };
        return dialogs;
    }

    // Runs the export and waits for the worker's end.
    ReportPdfResult Export() {
        // The spy is made before ExportPdf so that an early PdfFinished is still caught; when no
        // worker was started (no car, a cancelled dialog or a declined overwrite), a default
        // result comes back at once.
        QSignalSpy finished(&commands, &CReportCommands::PdfFinished);
        commands.ExportPdf();
        if (!commands.IsWriting())
            return {};
        EXPECT_TRUE(finished.wait(120000));
        // Takes the first argument of the first emission.
        return finished.isEmpty() ? ReportPdfResult{}
                                  : finished.first().first().value<ReportPdfResult>();
    }

    TestFrame frame;
    QTemporaryDir folder;
    std::optional<ReportSpan> span = ReportSpan{};
    QString savePath;
    std::vector<int> offeredYears;
    QStringList suggestedNames;
    int previews = 0;
    CReportCommands commands;
};

} // namespace

// With no car, ExportPdf prompts and returns before ChooseSpan is ever called.
TEST_F(ReportCommandsTest, WithoutACarNothingIsAsked) {
    commands.ExportPdf();
    EXPECT_EQ(frame.prompts.Texts(), QStringList{"请先添加车辆。"});
    EXPECT_TRUE(offeredYears.empty());
    EXPECT_FALSE(commands.IsWriting());
}

TEST_F(ReportCommandsTest, ExportWritesTheChosenYearBesideTheWindow) {
    const QString car = frame.AddCurrentCar(QStringLiteral("小白"));
    FillReportCar(frame.Database(), car, QDate(2010, 6, 1), QDate(2011, 6, 1), 300);
    span = ReportSpan{2011};
    savePath = folder.filePath("report.pdf");
    const ReportPdfResult result = Export();
    EXPECT_TRUE(result.Written) << result.Error.toStdString();
    EXPECT_EQ(offeredYears, (std::vector<int>{2010, 2011, 2012}));
    ASSERT_EQ(suggestedNames.size(), 1);
    // The suggested name is built from the car's name and the chosen year.
    EXPECT_TRUE(suggestedNames[0].endsWith("小白-2011年.pdf"));
    EXPECT_TRUE(QFile::exists(savePath));
    EXPECT_EQ(frame.prompts.Texts(),
              QStringList{
                  QStringLiteral("报告已保存到“%1”，共 %2 页。").arg(savePath).arg(result.Pages)});
}

// The car has no records here, so the export still writes a file.
TEST_F(ReportCommandsTest, AnExistingFileIsReplacedOnlyAfterYes) {
    frame.AddCurrentCar(QStringLiteral("小白"));
    savePath = folder.filePath("old.pdf");
    QFile old(savePath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    // The answer is queued before the call, so the overwrite question gets No and no worker
    // starts.
    frame.prompts.Queue(PromptAnswer::No);
    commands.ExportPdf();
    EXPECT_FALSE(commands.IsWriting());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    old.close();

    frame.prompts.Queue(PromptAnswer::Yes);
    EXPECT_TRUE(Export().Written);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_TRUE(old.readAll().startsWith("%PDF"));
}

TEST_F(ReportCommandsTest, CancelledSpanOrFileDoesNothing) {
    frame.AddCurrentCar(QStringLiteral("小白"));
    // ChooseSpan now answers nothing, so SaveFile is never reached.
    span.reset();
    commands.ExportPdf();
    EXPECT_TRUE(suggestedNames.isEmpty());
    span = ReportSpan{};
    commands.ExportPdf(); // the save dialog answers nothing
    EXPECT_FALSE(commands.IsWriting());
    EXPECT_TRUE(frame.prompts.Texts().isEmpty());
}

TEST_F(ReportCommandsTest, PrintPreviewPaintsThePages) {
    const QString car = frame.AddCurrentCar(QStringLiteral("小白"));
    FillReportCar(frame.Database(), car, QDate(2011, 1, 1), QDate(2012, 1, 1), 50);
    commands.PrintReport();
    // PrintReport paints synchronously, so the count is already one without waiting.
    EXPECT_EQ(previews, 1);
    QFile preview(folder.filePath("preview.pdf"));
    ASSERT_TRUE(preview.open(QIODevice::ReadOnly));
    EXPECT_TRUE(preview.readAll().startsWith("%PDF"));
}
