// The process that the crash tests kill. It works on the data home of
// TORVO_HOME the way a user does and reports on its standard output, before
// each step, what it is about to do ("I ...") and, once the program reported
// it done, that it is done ("S ..."). "R" says it is ready, "E" that it ended
// by itself, "F" that the program reported a failure.
//
//   torvo_crash_child start               open (create) the database, then end
//   torvo_crash_child journal SEED COUNT  edit the repair journal through its
//                                         page (COUNT edits, or until killed
//                                         when COUNT is 0)
//   torvo_crash_child backup COUNT        add a record and make a backup point
//                                         through the backup page, in turns
//   torvo_crash_child settings SEED COUNT tick the system page's odometer boxes
//                                         and press OK of the settings sheet
//   torvo_crash_child export FOLDER COUNT add a refuel record and export every
//                                         table into FOLDER, in turns

#include "backup/backup_points.h"
#include "crash_report.h"
#include "journals/dlg_repair.h"
#include "kit/page_key_filter.h"
#include "maintenance/page_restroe_data.h"
#include "shell/settings/page_sys.h"
#include "shell/settings/settings_sheet.h"
#include "shell/settings/tree_prop_sheet.h"
#include "support/grid_test_helpers.h"
#include "support/test_frame.h"
#include "transfer/transfer_commands.h"

#include "kit/date_cell_edit.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <random>

namespace {

// Columns of the repair journal's grid.
constexpr int kDate = 1, kMiles = 2, kAmount = 3, kContent = 4, kMark = 6, kRecId = 7;
// Above this many records the script deletes more than it adds.
constexpr int kManyRecords = 30;

const QString kBackupDone = QStringLiteral("数据备份成功！");

class Script {
public:
    explicit Script(quint32 seed) : m_random(seed) {}

    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(m_random); }

    QString Amount() { return QString::asprintf("%d.%02d", Between(0, 99999), Between(0, 99)); }
    QString Odometer() { return QString::number(Between(0, 999999)); }
    // Texts of the journal's own kind, Chinese and ASCII, no blanks.
    QString Text() {
        static const QString kLetters =
            QStringLiteral("换机油轮胎刹车片空调滤芯洗车abcxyz0123456789-");
        QString text;
        for (int n = Between(1, 16); n > 0; --n)
            text += kLetters.at(Between(0, int(kLetters.size()) - 1));
        return text;
    }
    QDate Date() { return QDate(2011, 1, 1).addDays(Between(0, 3 * 365)); }

private:
    std::mt19937 m_random;
};

// Scrolled into view first: the journal grows past the window.
QPoint VisibleCellCentre(CGridCtrl& grid, int row, int column) {
    const QModelIndex index = grid.Model().IndexOf(row, column);
    grid.scrollTo(index);
    return grid.visualRect(index).center();
}

// Opens a cell's editor with a double click, as a user does.
QWidget* OpenEditor(CGridCtrl& grid, int row, int column) {
    DoubleClick(grid.viewport(), VisibleCellCentre(grid, row, column));
    return EditorKeyTarget(grid);
}

void Enter(QWidget* editor) {
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

bool TypeInto(CGridCtrl& grid, int row, int column, const QString& text) {
    QWidget* editor = OpenEditor(grid, row, column);
    if (!editor)
        return false;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    TypeText(editor, text);
    Enter(editor);
    return grid.ActiveEditor() == nullptr;
}

int RowOf(CGridCtrl& grid, const QString& recId) {
    for (int r = 1; r < grid.GetRowCount() - 1; ++r)
        if (grid.GetItemText(r, kRecId) == recId)
            return r;
    return -1;
}

// The data home the parent chose, message boxes answered OK and recorded.
TestFrameOptions ChildFrameOptions() {
    return {.home = FrameHome::Current, .defaultAnswer = PromptAnswer::Ok};
}

int Fail(const QString& what) {
    WriteReportLine({"F", what});
    return 3;
}

int RunStart() {
    TestFrame frame(ChildFrameOptions());
    if (!frame.prompts.Requests().empty())
        return Fail(frame.prompts.Texts().join(u' '));
    WriteReportLine({"R"});
    WriteReportLine({"E"});
    return 0;
}

int RunJournal(quint32 seed, int count) {
    TestFrame frame(ChildFrameOptions());
    if (!frame.Database().IsOpen() ||
        frame.Database().GetCurrentCarID().value_or(QString()).isEmpty())
        return Fail(QStringLiteral("no database or no current car"));
    CDlgRepair page(frame);
    CPageKeyFilter keys;
    keys.SetPage(&page);
    page.resize(1008, 500);
    page.show();
    page.OnPageActivate(true);
    CGridCtrl& grid = page.Grid();
    Script script(seed);
    WriteReportLine({"R"});

    for (int done = 0; count == 0 || done < count; ++done) {
        const int records = grid.GetRowCount() - 2;
        const int dice = records > kManyRecords ? script.Between(60, 99) : script.Between(0, 99);
        const size_t prompted = frame.prompts.Requests().size();

        if (records == 0 || dice < 35) {
            const int row = grid.GetRowCount() - 1;
            const QString amount = script.Amount();
            WriteReportLine({"I", "new", amount});
            if (!TypeInto(grid, row, kAmount, amount))
                return Fail(QStringLiteral("no editor in the new-record row"));
            const QString recId = grid.GetItemText(row, kRecId);
            if (frame.prompts.Requests().size() != prompted || recId.isEmpty() ||
                grid.GetItemText(row, 0) != QString::number(row))
                return Fail(QStringLiteral("new record not stored: ") +
                            frame.prompts.Texts().join(u' '));
            WriteReportLine({"S", "new", recId});
            continue;
        }

        const int row = script.Between(1, records);
        const QString recId = grid.GetItemText(row, kRecId);
        if (dice < 85) {
            // A cell of the row, or its date.
            static const struct {
                int column;
                const char* field;
            } kColumns[] = {{kMiles, "Miles"},
                            {kAmount, "Amount"},
                            {kContent, "Content"},
                            {kMark, "Mark"},
                            {kDate, "DateTimee"}};
            const auto& target = kColumns[script.Between(0, 4)];
            QString value;
            if (target.column == kDate) {
                const QDate date = script.Date();
                value = date.toString(QStringLiteral("yyyy/MM/dd"));
                WriteReportLine({"I", "set", recId, target.field, value});
                OpenEditor(grid, row, kDate);
                auto* editor = qobject_cast<CDateCellEdit*>(grid.ActiveEditor());
                if (!editor)
                    return Fail(QStringLiteral("no date editor"));
                // A pick in the calendar sets the date; Enter ends the edit.
                editor->setDate(date);
                Enter(EditorKeyTarget(grid));
            } else {
                value = target.column == kMiles    ? script.Odometer()
                        : target.column == kAmount ? script.Amount()
                                                   : script.Text();
                WriteReportLine({"I", "set", recId, target.field, value});
                if (!TypeInto(grid, row, target.column, value))
                    return Fail(QStringLiteral("no editor"));
            }
            const int now = RowOf(grid, recId);
            if (frame.prompts.Requests().size() != prompted || now < 0)
                return Fail(QStringLiteral("edit not stored: ") + frame.prompts.Texts().join(u' '));
            WriteReportLine({"S", "set"});
            continue;
        }

        WriteReportLine({"I", "del", recId});
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                          VisibleCellCentre(grid, row, kContent));
        QTest::keyClick(&grid, Qt::Key_Delete);
        if (frame.prompts.Requests().size() != prompted + 1 || RowOf(grid, recId) >= 0)
            return Fail(QStringLiteral("record not deleted: ") + frame.prompts.Texts().join(u' '));
        WriteReportLine({"S", "del"});
    }
    WriteReportLine({"E"});
    return 0;
}

int RunBackup(int count) {
    TestFrame frame(ChildFrameOptions());
    CCarDatabase& database = frame.Database();
    const QString car = database.GetCurrentCarID().value_or(QString());
    if (!database.IsOpen() || car.isEmpty())
        return Fail(QStringLiteral("no database or no current car"));
    CPageRestroeData page(frame, nullptr, QString(),
                          [](const QString&, const QStringList&) { return false; });
    page.show();
    QPushButton* backup = nullptr;
    for (QPushButton* button : page.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("备份当前数据点"))
            backup = button;
    if (!backup)
        return Fail(QStringLiteral("no backup button"));
    WriteReportLine({"R"});

    // Records are numbered by their amount, so the next one follows the
    // last one stored, also after a kill.
    int next = 1;
    for (const JOURNALREC& record :
         database.ListJournal(JournalTable::Repair, car).value_or(std::vector<JOURNALREC>()))
        next = std::max(next, int(record.Amount) + 1);
    const QDateTime base = frame.now;
    for (int done = 0; count == 0 || done < count; ++done, ++next) {
        WriteReportLine({"I", "rec", QString::number(next)});
        JOURNALREC record;
        record.CarID = car;
        record.DateTimee = QStringLiteral("2012/03/15");
        record.Amount = next;
        record.RecID = database.GetNewRecID(JournalTable::Repair);
        if (database.InsertJournalRecord(JournalTable::Repair, record) != InsertResult::Inserted)
            return Fail(QStringLiteral("record not stored"));
        WriteReportLine({"S", "rec"});

        // A new second for each point; the oldest goes once there are
        // three, as a user keeps a few.
        frame.now = base.addSecs(next);
        QStringList points = QDir(BackupFolder()).entryList({"CAR*.bpt"}, QDir::Files, QDir::Name);
        while (points.size() >= 3) {
            WriteReportLine({"I", "delete", points.first()});
            DeleteBackupPoint(BackupFolder(), points.takeFirst());
        }
        const QString name = FreeBackupPointName(BackupFolder(), frame.now);
        WriteReportLine({"I", "backup", name, QString::number(next)});
        frame.prompts.Clear();
        QTest::mouseClick(backup, Qt::LeftButton);
        if (frame.prompts.Texts() != QStringList{kBackupDone})
            return Fail(QStringLiteral("backup failed: ") + frame.prompts.Texts().join(u' '));
        WriteReportLine({"S", "backup"});
    }
    WriteReportLine({"E"});
    return 0;
}

int RunSettings(quint32 seed, int count) {
    TestFrame frame(ChildFrameOptions());
    Script script(seed);
    WriteReportLine({"R"});
    for (int done = 0; count == 0 || done < count; ++done) {
        std::unique_ptr<CTreePropSheet> sheet =
            CreateSettingsSheet(frame, &frame.window, SettingsPage::Sys);
        sheet->show();
        auto* page = qobject_cast<CPageSys*>(sheet->Page(static_cast<int>(SettingsPage::Sys)));
        if (!page)
            return Fail(QStringLiteral("no system page"));
        const int mask = script.Between(0, 63);
        for (int bit = 0; bit < 6; ++bit)
            if (page->OdometerBox(bit)->isChecked() != bool(mask & (1 << bit)))
                page->OdometerBox(bit)->click();
        WriteReportLine({"I", "apply", QString::number(mask)});
        frame.prompts.Clear();
        QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
        if (!frame.prompts.Texts().isEmpty() || frame.settings.Sys.OdometerMask != mask)
            return Fail(QStringLiteral("settings not applied: ") +
                        frame.prompts.Texts().join(u' '));
        WriteReportLine({"S", "apply"});
    }
    WriteReportLine({"E"});
    return 0;
}

int RunExport(const QString& folder, int count) {
    TestFrame frame(ChildFrameOptions());
    CCarDatabase& database = frame.Database();
    const QString car = database.GetCurrentCarID().value_or(QString());
    if (!database.IsOpen() || car.isEmpty())
        return Fail(QStringLiteral("no database or no current car"));
    TransferDialogs dialogs;
    dialogs.ChooseFolder = [&folder](QWidget*, const QString&) { return folder; };
    CTransferCommands commands(frame, dialogs);
    WriteReportLine({"R"});
    for (int done = 0; count == 0 || done < count; ++done) {
        JOURNALREC record;
        record.CarID = car;
        record.DateTimee = QStringLiteral("2012/03/15");
        record.Amount = 100 + done;
        record.RecID = database.GetNewRecID(JournalTable::Refuel);
        WriteReportLine({"I", "rec"});
        if (database.InsertJournalRecord(JournalTable::Refuel, record) != InsertResult::Inserted)
            return Fail(QStringLiteral("record not stored"));
        WriteReportLine({"S", "rec"});

        const size_t records = database.ListJournal(JournalTable::Refuel, car)
                                   .value_or(std::vector<JOURNALREC>())
                                   .size();
        WriteReportLine({"I", "export", QString::number(records)});
        frame.prompts.Clear();
        frame.prompts.Queue(PromptAnswer::No);  // all cars
        frame.prompts.Queue(PromptAnswer::Yes); // over the files of the last export
        commands.ExportData();
        if (!frame.prompts.Texts().join(u' ').contains(QStringLiteral("已导出 13 个文件")))
            return Fail(QStringLiteral("export failed: ") + frame.prompts.Texts().join(u' '));
        WriteReportLine({"S", "export"});
    }
    WriteReportLine({"E"});
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("start"))
        return RunStart();
    if (mode == QLatin1String("journal") && args.size() == 4)
        return RunJournal(args[2].toUInt(), args[3].toInt());
    if (mode == QLatin1String("backup") && args.size() == 3)
        return RunBackup(args[2].toInt());
    if (mode == QLatin1String("settings") && args.size() == 4)
        return RunSettings(args[2].toUInt(), args[3].toInt());
    if (mode == QLatin1String("export") && args.size() == 4)
        return RunExport(args[2], args[3].toInt());
    return Fail(QStringLiteral("usage: start | journal SEED COUNT | backup COUNT | settings SEED "
                               "COUNT | export FOLDER COUNT"));
}
