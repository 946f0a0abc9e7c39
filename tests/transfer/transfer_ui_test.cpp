// The transfer commands and the import wizard, driven offscreen as a person
// drives them: the export command with its questions, a journal page's
// "导出本页…", and the wizard's pages clicked through.

#include "journals/dlg_oil.h"
#include "support/small_tmpfs.h"
#include "support/test_frame.h"
#include "text/text_helpers.h"
#include "transfer/csv_export.h"
#include "transfer/import_wizard.h"
#include "transfer/transfer_commands.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace {

// Builds the path of a sample file in the folder given by the TORVO_IMPORT_SAMPLES macro. The
// macro must be a string literal, because it is joined to "/" inside QStringLiteral. The name is
// read as Latin-1.
QString Sample(const char* name) {
    return QStringLiteral(TORVO_IMPORT_SAMPLES "/") + QString::fromLatin1(name);
}

// Returns the whole file, or an empty array when the file cannot be opened. A missing file
// therefore compares equal to an empty one.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every test starts with one current car and one refuel record in it. The three dialog hooks
// answer from the fixture's own members, so no real file dialog ever opens.
class TransferUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        car = frame.AddCurrentCar(QStringLiteral("蓝车"));
        JOURNALREC record;
        record.CarID = car;
        record.DateTimee = "2012/03/01";
        record.Miles = 1000;
        record.Amount = 200;
        record.Price = 8;
        record.Mark = "加满, \"92#\"";
        // The record id is taken from the database before the insert. The insert is then expected
        // to report Inserted.
        record.RecID = frame.Database().GetNewRecID("Refuel");
        ASSERT_EQ(frame.Database().InsertJournalRecord("Refuel", record), InsertResult::Inserted);
        // Each lambda captures this and reads folder, saveAnswer or openAnswer when it is called,
        // not when it is set up. A test therefore sets the answer before it triggers the dialog.
        dialogs.ChooseFolder = [this](QWidget*, const QString&) { return folder.path(); };
        dialogs.SaveFile = [this](QWidget*, const QString&, const QString&, const QString&) {
            return saveAnswer;
        };
        dialogs.OpenFile = [this](QWidget*, const QString&, const QString&) { return openAnswer; };
    }

    QString InFolder(const QString& name) const { return QDir(folder.path()).filePath(name); }

    TestFrame frame;
    QString car;
    // QTemporaryDir deletes itself and its files when the fixture is destroyed. Each test
    // therefore begins with an empty folder.
    QTemporaryDir folder;
    TransferDialogs dialogs;
    // Both answers start empty. A test that reaches a save or open dialog without setting them
    // gets an empty path.
    QString saveAnswer, openAnswer;
};

TEST_F(TransferUiTest, ExportDataAsksForTheCarsAndBeforeOverwriting) {
    CTransferCommands commands(frame, dialogs);
    // Only the car question needs an answer here. The folder is empty, so no overwrite question is
    // asked, and the second request is the report of what was written.
    frame.prompts.Queue(PromptAnswer::Yes); // the current car
    commands.ExportData();
    ASSERT_EQ(frame.prompts.Requests().size(), 2u);
    EXPECT_EQ(frame.prompts.Requests()[0].text,
              "导出当前车辆“蓝车”的数据请选“是”，导出全部车辆的数据请选“否”。");
    EXPECT_EQ(frame.prompts.Requests()[1].text,
              "已导出 13 个文件，共 2 条记录，到文件夹：\n" + folder.path());
    const QByteArray first = Bytes(InFolder("加油记录.csv"));
    // The exported field is wrapped in quotes and each inner quote is doubled: 加满, "92#" becomes
    // "加满, ""92#""".
    EXPECT_TRUE(first.contains("\"加满, \"\"92#\"\"\""));

    // Again: the files are there, and No keeps them as they are.
    QFile changed(InFolder("加油记录.csv"));
    // The refuel file is replaced by "mine" so the next export can show whether it rewrote the
    // file or left it alone.
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write("mine");
    changed.close();
    frame.prompts.Clear();
    // Answers are used in the order the questions come: first the car question, then the overwrite
    // question.
    frame.prompts.Queue(PromptAnswer::No); // all cars
    frame.prompts.Queue(PromptAnswer::No); // do not overwrite
    commands.ExportData();
    ASSERT_EQ(frame.prompts.Requests().size(), 2u);
    EXPECT_TRUE(
        frame.prompts.Requests()[1].text.startsWith("文件夹中已有这些文件：\n车辆列表.csv"));
    EXPECT_EQ(frame.prompts.Requests()[1].buttons, PromptButtons::YesNo);
    EXPECT_EQ(Bytes(InFolder("加油记录.csv")), QByteArray("mine"));

    frame.prompts.Clear();
    frame.prompts.Queue(PromptAnswer::No);
    // Yes to overwriting writes the files again. The refuel file matches the first export even
    // though all cars are chosen this time, because the refuel record belongs to the only car.
    frame.prompts.Queue(PromptAnswer::Yes);
    commands.ExportData();
    EXPECT_EQ(Bytes(InFolder("加油记录.csv")), first);
}

// On a full disk no file is emptied or cut: every one written before stays
// byte for byte, nothing else is left, and the message names the file that
// was not written and why, instead of a count of files "exported".
TEST_F(TransferUiTest, AnExportOntoAFullDiskKeepsEveryFileAndSaysWhatWasNotWritten) {
    // A 256 KiB tmpfs is mounted over the fixture folder. When the helper cannot mount it, the
    // test is skipped with the helper's reason instead of failing.
    SmallTmpfs disk(256 * 1024, folder.path());
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    CTransferCommands commands(frame, dialogs);
    frame.prompts.Queue(PromptAnswer::No); // all cars
    // The first export runs on an empty disk and must succeed before the disk is filled.
    commands.ExportData();
    ASSERT_EQ(frame.prompts.Requests().size(), 2u);
    ASSERT_TRUE(frame.prompts.Requests()[1].text.startsWith("已导出 13 个文件"));
    // Every exported file is snapshotted byte for byte so the failed export can be compared
    // against it.
    QMap<QString, QByteArray> before;
    for (const QString& name : CsvExport::FileNames())
        before[name] = Bytes(InFolder(name));
    disk.Fill();

    frame.prompts.Clear();
    frame.prompts.Queue(PromptAnswer::No);  // all cars
    frame.prompts.Queue(PromptAnswer::Yes); // overwrite
    commands.ExportData();
    // Three requests are expected: the car question, the overwrite question and the error report.
    ASSERT_EQ(frame.prompts.Requests().size(), 3u);
    // The first file in the export order, 车辆列表.csv, is the one that fails. The other 13 − 1 = 12
    // files are reported as not written either.
    EXPECT_EQ(frame.prompts.Requests()[2].text,
              QStringLiteral("文件“%1”没有写出：磁盘空间已满（已有的同名文件未被改动）\n"
                             "其后的 12 个文件也没有写出。")
                  .arg(InFolder("车辆列表.csv")));
    EXPECT_EQ(frame.prompts.Requests()[2].icon, PromptIcon::Error);
    for (const QString& name : CsvExport::FileNames())
        EXPECT_EQ(Bytes(InFolder(name)), before[name]) << name.toStdString();
    // Exactly 13 files must remain, so no temporary or partly written file may be left beside
    // them.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 13) << "no leftover";
}

TEST_F(TransferUiTest, ThePageMenuExportsThePageIntoOneFile) {
    CDlgOil page(frame);
    page.resize(1000, 400);
    page.show();
    // The page is activated as it would be before a person uses it. The grid is then expected to
    // hold the fixture record.
    page.OnPageActivate(true);
    CTransferCommands commands(frame, dialogs);
    // The page's menu signal is connected to the export slot; the page cannot start an export
    // without this.
    QObject::connect(&page, &CJournalPage::ExportPageAsked, &commands,
                     &CTransferCommands::ExportJournalPage);
    // The answer has no extension. The export is expected to add .csv, giving refuels.csv.
    saveAnswer = InFolder("refuels"); // the extension is added
    CGridCtrl& grid = page.Grid();
    // The point is the centre of the cell at row 1, column 3, mapped from viewport coordinates
    // into grid coordinates.
    const QPoint onRecord =
        grid.viewport()->mapTo(&grid, grid.visualRect(grid.Model().IndexOf(1, 3)).center());
    // Opening the context menu runs a nested event loop, so sendEvent does not return until the
    // menu closes. The zero-delay timer fires inside that loop, finds the open popup, makes the
    // named action active and presses Return.
    const auto pick = [&](const QString& text) {
        QTimer::singleShot(0, [text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (action->text() == text)
                    menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, onRecord, grid.mapToGlobal(onRecord));
        QApplication::sendEvent(grid.viewport(), &event);
        // Processing events lets the chosen action and the export finish before the file is
        // checked.
        QApplication::processEvents();
    };
    pick(QStringLiteral("导出本页…"));
    const QByteArray bytes = Bytes(InFolder("refuels.csv"));
    // The file must start with the UTF-8 byte order mark.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The date is written with dashes, the mark is quoted, and the row ends in CRLF.
    EXPECT_TRUE(bytes.contains(",2012-03-01,\"加满, \"\"92#\"\"\",1000,200,8,0,0,,,,\r\n"));
    EXPECT_EQ(frame.prompts.Texts().last(), "已导出 1 条记录到文件：\n" + InFolder("refuels.csv"));

    // The file is there now: No leaves it alone.
    QFile mine(InFolder("refuels.csv"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    // This queued No answers the overwrite question the second export raises.
    frame.prompts.Queue(PromptAnswer::No);
    pick(QStringLiteral("导出本页…"));
    EXPECT_EQ(frame.prompts.Texts().last(),
              "文件“" + InFolder("refuels.csv") + "”已经存在，要覆盖它吗？");
    EXPECT_EQ(Bytes(InFolder("refuels.csv")), QByteArray("mine"));
}

class ImportWizardTest : public TransferUiTest {
protected:
    // Each call makes a new wizard, and the unique_ptr destroys the one before it. The test waits
    // until the window is exposed so clicks reach it.
    void Open() {
        wizard = std::make_unique<CImportWizard>(frame, dialogs.OpenFile);
        wizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    }
    // Asserting that the button is visible and enabled makes a test fail at once instead of
    // clicking a button a person could not press.
    void Click(QWizard::WizardButton which) {
        QAbstractButton* button = wizard->button(which);
        ASSERT_TRUE(button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // openAnswer is set before the browse click because the OpenFile hook reads it when it is
    // called.
    void ChooseFile(const QString& path) {
        openAnswer = path;
        QTest::mouseClick(wizard->BrowseButton(), Qt::LeftButton);
        EXPECT_EQ(wizard->PathEdit()->text(), path);
    }
    // Collects one preview column, top to bottom. Every row must have an item in that column,
    // because a null item would be dereferenced.
    QStringList Column(int column) const {
        QStringList texts;
        for (int r = 0; r < wizard->PreviewTable()->rowCount(); ++r)
            texts << wizard->PreviewTable()->item(r, column)->text();
        return texts;
    }
    // Picks an entry of a box as a person does: a click, then the choice.
    void Pick(QComboBox* box, const QString& text) {
        ASSERT_TRUE(box->isVisible()) << text.toStdString();
        QTest::mouseClick(box, Qt::LeftButton);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    QStringList Skipped() const {
        QStringList texts;
        for (int i = 0; i < wizard->SkippedList()->count(); ++i)
            texts << wizard->SkippedList()->item(i)->text();
        return texts;
    }

    std::unique_ptr<CImportWizard> wizard;
};

TEST_F(ImportWizardTest, AFuellyFileGoesThroughThePagesIntoTheCar) {
    Open();
    ChooseFile(Sample("fuelly_fuelups.csv"));
    Click(QWizard::NextButton);
    // Page id 1 is the second page. Reaching it means the file was read and its format recognised.
    ASSERT_EQ(wizard->currentId(), 1);
    EXPECT_EQ(wizard->FormatLabel()->text(),
              "文件格式：Fuelly 加油记录（UTF-8 编码，逗号分隔）\n"
              "单位取自文件的表头：英里、美制加仑。\n"
              "不导入的列：car_name、model、mpg、miles、city_percentage、date_added、latitude、"
              "longitude。\n"
              "日期按月/日/年读（第 4 行的“3/20/21”月在前）。\n"
              "里程由英里换算为公里（1 英里 = 1.60934 公里）。\n"
              "油量由美制加仑换算为升（1 美制加仑 = 3.78541 升），单价按每升计。");
    EXPECT_EQ(wizard->DistanceBox()->currentText(), "英里");
    EXPECT_EQ(Column(1), QStringList(5, "加油记录"));
    // Odometer miles are converted to kilometres: 10000 mi × 1.609344 = 16093.44 km.
    EXPECT_EQ(Column(3), QStringList({"16093.44", "16576.24", "16817.64", "17059.05", "18024.65"}));
    // US gallons are converted to litres: 10 gal × 3.785411784 = 37.854, shown as 37.85.
    EXPECT_EQ(Column(6), QStringList({"37.85", "37.85", "15.14", "22.71", "34.07"}));
    EXPECT_EQ(Column(8), QStringList({"", "", "未加满", "", "漏记前次"}));
    EXPECT_EQ(Skipped(), QStringList({"第 7 行：“odometer”不是数字：about 11500",
                                      "第 8 行：“fuelup_date”不是日期：2021-13-40",
                                      "第 9 行：只有 4 列，应有 17 列"}));
    // 8 rows were read: 5 imported plus 3 skipped.
    EXPECT_EQ(wizard->SummaryLabel()->text(), "共读到 8 行，将导入 5 条记录，跳过 3 行。");
    EXPECT_FALSE(wizard->DuplicatesBox()->isVisible());

    // The car has no tank volume: the wizard asks for it before storing.
    ASSERT_TRUE(wizard->TankBox()->isVisible());
    ASSERT_TRUE(wizard->ScaleBox()->isVisible());
    EXPECT_EQ(wizard->ScaleBox()->value(), 10);
    // The first Finish is refused with a request for the tank volume. The database still holds
    // only the fixture record.
    Click(QWizard::FinishButton);
    EXPECT_EQ(frame.prompts.Texts().last(),
              "请填写油箱容积，以便为加油记录算出加油前后的油表读数！");
    EXPECT_EQ(frame.Database().ListJournal("Refuel", car).value().size(), 1u);
    QTest::mouseClick(wizard->TankBox(), Qt::LeftButton);
    wizard->TankBox()->selectAll();
    QTest::keyClicks(wizard->TankBox(), "50");
    Click(QWizard::FinishButton);
    EXPECT_EQ(frame.prompts.Texts().last(), "已导入 5 条记录：加油记录 5 条。\n"
                                            "跳过了 3 行无法读取的内容。");
    EXPECT_EQ(wizard->ImportedCar(), car);
    EXPECT_FALSE(wizard->isVisible());
    const auto stored = frame.Database().ListJournal("Refuel", car).value();
    // 6 records: the fixture's one plus the 5 imported. The test expects the fixture's 2012 record
    // at index 0.
    ASSERT_EQ(stored.size(), 6u);
    EXPECT_EQ(stored[1].DateTimee, "2021/03/01");
    EXPECT_DOUBLE_EQ(stored[1].FuelMeter2, 10); // the gauge scale asked for
    // After a full fill-up the gauge reads 10. Before it: 10 − 10 × 37.854 × 10 / 50 = 10 − 7.571
    // = 2.43 after rounding.
    EXPECT_DOUBLE_EQ(stored[1].FuelMeter1, RoundTo(10 - 10 * 3.785411784 * 10 / 50, 2));
    EXPECT_EQ(stored[3].Reserved1, "未加满");
    EXPECT_EQ(stored[5].Reserved1, "漏记前次");
    const std::optional<CARPROPERTY> profile = frame.Database().LoadCarProperty(car);
    ASSERT_TRUE(profile.has_value());
    // The tank volume and scale typed into the wizard are saved to the car's profile as well.
    EXPECT_EQ(profile->FuelVolume, 50);
    EXPECT_EQ(profile->MeterRules, 10);

    // The refuel page: full to full, the partial fill carried over to the
    // next full one, no figure after the missed one.
    CDlgOil page(frame);
    page.resize(1000, 400);
    page.show();
    page.OnPageActivate(true);
    ASSERT_EQ(page.Grid().GetRowCount(), 8);
    const auto fuelUse = [&](int row) {
        return page.Grid().GetItemText(row, RefuelColumn::FuelUse);
    };
    EXPECT_EQ(fuelUse(1), "--");
    EXPECT_EQ(fuelUse(2), "--") << "the record typed before has no readings";
    // Every stretch burnt 10 gallons over 300 miles.
    const double perStretch = 100 * 10 * 3.785411784 / (300 * 1.609344);
    for (int row = 3; row <= 5; ++row)
        EXPECT_NEAR(ExtractNumber(fuelUse(row)), perStretch, 0.03) << row;
    EXPECT_EQ(fuelUse(6), "--");
}

TEST_F(ImportWizardTest, TheSameFileASecondTimeFindsItsRecordsThere) {
    Open();
    ChooseFile(Sample("lubelogger_service.csv"));
    Click(QWizard::NextButton);
    // The file states no units: nothing is shown or stored until a person
    // says what they are. Its 6/13/2023 tells that dates are month first.
    EXPECT_EQ(wizard->PreviewTable()->rowCount(), 0);
    EXPECT_EQ(wizard->DistanceBox()->currentText(), "请选择");
    // Finish is refused with a request to choose the unit, and nothing is stored.
    Click(QWizard::FinishButton);
    EXPECT_EQ(frame.prompts.Texts().last(), "请先选择文件所用的单位！");
    Pick(wizard->DistanceBox(), "公里");
    EXPECT_EQ(Column(2), QStringList({"2023/03/01", "2023/06/12"}));
    EXPECT_EQ(wizard->DatesBox()->currentText(), "月/日/年");
    EXPECT_TRUE(wizard->JournalBox()->isVisible());
    EXPECT_FALSE(wizard->TankBox()->isVisible()) << "no fill-ups";
    // Back and on again: the choices stay for the same file.
    Click(QWizard::BackButton);
    Click(QWizard::NextButton);
    EXPECT_EQ(wizard->DistanceBox()->currentText(), "公里");
    EXPECT_EQ(wizard->DatesBox()->currentText(), "月/日/年");
    // The records go to the repairs instead; the preview follows at once.
    wizard->JournalBox()->setCurrentIndex(wizard->JournalBox()->findText("维修记录"));
    EXPECT_EQ(Column(1), QStringList(2, "维修记录"));
    Click(QWizard::FinishButton);
    EXPECT_EQ(frame.Database().ListJournal("Repair", car).value().size(), 2u);

    // A new wizard is opened. It does not remember the unit from the first one, so the unit and
    // journal are picked again.
    Open();
    ChooseFile(Sample("lubelogger_service.csv"));
    Click(QWizard::NextButton);
    Pick(wizard->DistanceBox(), "公里");
    wizard->JournalBox()->setCurrentIndex(wizard->JournalBox()->findText("维修记录"));
    EXPECT_TRUE(wizard->DuplicatesBox()->isVisible());
    // Both records match what the first import stored, so each is marked 已有 and the duplicates box
    // appears.
    EXPECT_EQ(Column(8), QStringList(2, "已有"));
    EXPECT_EQ(wizard->SummaryLabel()->text(),
              "共读到 3 行，将导入 0 条记录，2 条与已有记录相同，不导入，跳过 1 行。");
    Click(QWizard::FinishButton);
    EXPECT_EQ(frame.prompts.Texts().last(), "没有导入任何记录。\n2 条已有的记录没有再导入。\n"
                                            "跳过了 1 行无法读取的内容。");
    EXPECT_EQ(frame.Database().ListJournal("Repair", car).value().size(), 2u);
    // The imported car stays empty when nothing was imported.
    EXPECT_TRUE(wizard->ImportedCar().isEmpty());
}

TEST_F(ImportWizardTest, AnyOtherFileGoesInThroughTheColumnsChosen) {
    Open();
    ChooseFile(Sample("generic_fuel.csv"));
    Click(QWizard::NextButton);
    ASSERT_TRUE(wizard->MappingBox()->isVisible());
    // For a file of no known format, the mapping boxes are filled from the header. Each entry is
    // the column number and the header text.
    EXPECT_EQ(wizard->FieldBox(MappedField::Date)->currentText(), "1. 日期");
    EXPECT_EQ(wizard->FieldBox(MappedField::Amount)->currentText(), "5. 金额");
    // Day-first dates and the decimal comma are expected to be detected from the sample's values.
    EXPECT_EQ(wizard->DateOrderBox()->currentText(), "日/月/年");
    EXPECT_EQ(wizard->DecimalBox()->currentText(), "小数逗号 12,5");
    EXPECT_EQ(Column(4), QStringList({"299.70", "285.00", "306.94"}));
    // 31/04/2023 is skipped because April has only 30 days.
    EXPECT_EQ(Skipped(), QStringList({"第 5 行：“日期”不是日/月/年的日期：31/04/2023"}));

    // A person picks another journal and leaves the litres out.
    QComboBox* table = wizard->MappedTableBox();
    QTest::mouseClick(table, Qt::LeftButton);
    table->setCurrentIndex(table->findText("日常杂费"));
    // Index 0 of a field box leaves that field unmapped, so the litres are not imported.
    wizard->FieldBox(MappedField::Litres)->setCurrentIndex(0);
    EXPECT_EQ(Column(1), QStringList(3, "日常杂费"));
    // A note with a comma inside keeps the comma in the preview.
    EXPECT_EQ(Column(7), QStringList({"满箱", "", "说明, 带逗号"}));
    EXPECT_FALSE(wizard->TankBox()->isVisible()) << "no fill-ups";
    Click(QWizard::FinishButton);
    const auto costs = frame.Database().ListJournal("DailyCost", car).value();
    ASSERT_EQ(costs.size(), 3u);
    EXPECT_EQ(costs[0].DateTimee, "2023/03/15");
    EXPECT_EQ(costs[0].Amount, 299.7);
    EXPECT_EQ(costs[0].Miles, 12345);
}

TEST_F(ImportWizardTest, AnExportOfAllCarsGoesBackCarByCar) {
    const QString other = frame.Database().AddCar(QStringLiteral("白车")).value();
    JOURNALREC record;
    record.CarID = other;
    record.DateTimee = "2013/04/01";
    record.Miles = 500;
    record.Amount = 99;
    record.Content = "换机油";
    record.RecID = frame.Database().GetNewRecID("Maintain");
    ASSERT_EQ(frame.Database().InsertJournalRecord("Maintain", record), InsertResult::Inserted);
    // The data is exported straight through CsvExport. An empty error string means the export was
    // written.
    ASSERT_TRUE(CsvExport(frame.Database()).ExportTables(folder.path(), QString()).error.isEmpty());
    // The white car is deleted after its export, so importing the folder must create it again.
    ASSERT_TRUE(frame.Database().DeleteCar(other));

    Open();
    // The folder hook is passed to the wizard separately, because Open only gives it the file
    // hook.
    wizard->SetChooseFolder(dialogs.ChooseFolder);
    QTest::mouseClick(wizard->BrowseFolderButton(), Qt::LeftButton);
    EXPECT_EQ(wizard->PathEdit()->text(), folder.path());
    Click(QWizard::NextButton);
    // Each record says which car it goes to; the blue car's is there already.
    EXPECT_EQ(Column(8), QStringList({"车辆“蓝车”，已有", "新建车辆“白车”"}));
    Click(QWizard::FinishButton);
    EXPECT_EQ(frame.prompts.Texts().last(), "已导入 1 条记录：保养记录 1 条。\n新建了 1 辆车。\n"
                                            "1 条已有的记录没有再导入。");
    const std::vector<CARLIST> cars = frame.Database().GetCarList().value();
    ASSERT_EQ(cars.size(), 2u);
    const auto white =
        std::find_if(cars.begin(), cars.end(), [](const CARLIST& c) { return c.Name == "白车"; });
    ASSERT_NE(white, cars.end());
    const auto kept = frame.Database().ListJournal("Maintain", white->CarID).value();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].Content, "换机油");
    // The maintenance record went only to the new white car, not to the current car.
    EXPECT_TRUE(frame.Database().ListJournal("Maintain", car).value().empty());
}

// The second line opens a quote that is never closed. Reading fails, and the wizard must stay on
// its first page and report the line.
TEST_F(ImportWizardTest, AFileThatCannotBeReadKeepsTheFirstPage) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("people.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Date,Odometer,FuelConsumed,Cost\n1/1/2023,1,\"2,3\n");
    file.close();
    Open();
    // The path is typed into the edit this time, not chosen through the browse button.
    QTest::mouseClick(wizard->PathEdit(), Qt::LeftButton);
    QTest::keyClicks(wizard->PathEdit(), path);
    Click(QWizard::NextButton);
    EXPECT_EQ(wizard->currentId(), 0);
    EXPECT_EQ(frame.prompts.Texts().last(), "第 2 行的引号没有结束。\n没有导入任何记录。");
}

// A person imports LubeLogger's fuel records of an electric car: for a car
// that only charges they go to the charging journal, kWh and markers kept,
// with no volume unit and no tank asked; a plug-in hybrid's owner picks the
// charging journal in the journal box.
TEST_F(ImportWizardTest, AnElectricCarsLubeLoggerFileGoesToTheChargingJournal) {
    // A pure electric car never sees the journal box. A plug-in hybrid does, and defaults to the
    // refuel journal.
    const struct {
        const char* energyType;
        bool journalShown;
    } cases[] = {{"纯电动", false}, {"插电式混合动力", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.energyType);
        // Each case adds a new car named after its energy type, so the car box can be picked by
        // that name.
        const QString ev = frame.Database().AddCar(QString::fromUtf8(c.energyType)).value();
        PAGEFIELDS profile{
            ev, {{"EnergyType", QString::fromUtf8(c.energyType)}, {"BatteryKWh", "60"}}, {}};
        // The profile sets the energy type and the battery size that the wizard checks when it
        // routes the records.
        ASSERT_NE(frame.Database().SaveCarProperty(profile), PageSave::NotDone);
        Open();
        ChooseFile(Sample("lubelogger_ev_fuel.csv"));
        Pick(wizard->CarBox(), QString::fromUtf8(c.energyType));
        Click(QWizard::NextButton);
        ASSERT_EQ(wizard->currentId(), 1);
        EXPECT_EQ(wizard->JournalBox()->isVisible(), c.journalShown);
        if (c.journalShown) {
            EXPECT_EQ(wizard->JournalBox()->currentText(), "加油记录") << "fuel unless picked";
            EXPECT_TRUE(wizard->VolumeBox()->isVisible());
            Pick(wizard->JournalBox(), "充电记录");
        }
        // Once the charging journal is chosen, the volume unit box is hidden in both cases.
        EXPECT_FALSE(wizard->VolumeBox()->isVisible()) << "kWh need no volume unit";
        Pick(wizard->DistanceBox(), "公里");
        EXPECT_EQ(Column(1), QStringList(6, "充电记录"));
        EXPECT_EQ(Column(6), QStringList({"45.20 kWh", "41.60 kWh", "22.80 kWh", "36.50 kWh",
                                          "60.10 kWh", "35.00 kWh"}));
        EXPECT_EQ(Column(8), QStringList({"", "", "未加满", "", "漏记前次", ""}));
        EXPECT_FALSE(wizard->TankBox()->isVisible()) << "charges have no gauge readings";
        EXPECT_TRUE(wizard->FormatLabel()->text().contains("数量按千瓦时(kWh)读作充电量"));
        Click(QWizard::FinishButton);
        EXPECT_EQ(frame.prompts.Texts().last(), "已导入 6 条记录：充电记录 6 条。");
        EXPECT_EQ(wizard->ImportedCar(), ev);
        const auto charges = frame.Database().ListJournal("Charge", ev).value();
        ASSERT_EQ(charges.size(), 6u);
        EXPECT_EQ(charges[2].KWh, 22.8);
        // The amount is the energy times the price: 22.8 kWh × 1.4 = 31.92.
        EXPECT_EQ(charges[2].Amount, 31.92);
        EXPECT_EQ(charges[2].Price, 1.4);
        EXPECT_EQ(charges[2].Reserved1, "未加满");
        EXPECT_EQ(charges[4].Amount, 0);
        // A free charge stores amount 0 but keeps its 60.1 kWh and its marker.
        EXPECT_EQ(charges[4].KWh, 60.1) << "a free charge keeps its kWh";
        EXPECT_EQ(charges[4].Reserved1, "漏记前次");
        // The note, the station and the tags are joined with full-width semicolons into the mark.
        EXPECT_EQ(charges[4].Mark, "Free charging at work；Station：Office；标签：work");
        EXPECT_TRUE(frame.Database().ListJournal("Refuel", ev).value().empty());
    }
}

// Any other file's rows sent to the charging journal: its own columns are
// offered, the litres are not.
TEST_F(ImportWizardTest, AnyOtherFileGoesToTheChargingJournalThroughItsColumns) {
    Open();
    ChooseFile(Sample("generic_fuel.csv"));
    Click(QWizard::NextButton);
    // While the refuel journal is chosen, the litres box is offered and the kWh box is not.
    ASSERT_TRUE(wizard->FieldBox(MappedField::Litres)->isVisible());
    EXPECT_FALSE(wizard->FieldBox(MappedField::KWh)->isVisible());
    Pick(wizard->MappedTableBox(), "充电记录");
    EXPECT_FALSE(wizard->FieldBox(MappedField::Litres)->isVisible());
    for (MappedField field :
         {MappedField::KWh, MappedField::SocBefore, MappedField::SocAfter, MappedField::ChargeMode})
        EXPECT_TRUE(wizard->FieldBox(field)->isVisible()) << MappedFieldName(field).toStdString();
    Pick(wizard->FieldBox(MappedField::KWh), "3. 油量");
    EXPECT_EQ(Column(1), QStringList(3, "充电记录"));
    EXPECT_EQ(Column(6), QStringList({"40.50 kWh", "38.00 kWh", "41.20 kWh"}));
    Click(QWizard::FinishButton);
    // The row with 31/04/2023 is still skipped, whichever journal is chosen.
    EXPECT_EQ(frame.prompts.Texts().last(), "已导入 3 条记录：充电记录 3 条。\n"
                                            "跳过了 1 行无法读取的内容。");
    const auto charges = frame.Database().ListJournal("Charge", car).value();
    ASSERT_EQ(charges.size(), 3u);
    EXPECT_EQ(charges[0].KWh, 40.5);
    EXPECT_EQ(charges[0].Amount, 299.7);
}

} // namespace
