/*
 * Runs the three data-transfer commands against the main frame's database. ExportData writes every
 * travelling table into a folder. ExportJournalPage writes one journal of the current car to one
 * file. ImportData runs the import wizard. Each command takes its folder or file from the injected
 * TransferDialogs and returns quietly when that dialog is absent or cancelled. Before overwriting
 * anything it asks through the frame's prompt, and it reports CsvExport's outcome in a message
 * box.
 */
#include "transfer_commands.h"

#include "csv_export.h"
#include "import_wizard.h"
#include "kit/main_frame_interface.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kCsvFilter = QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)");

} // namespace

CTransferCommands::CTransferCommands(IMainFrame& frame, TransferDialogs dialogs, QObject* parent)
    : QObject(parent), m_frame(frame), m_dialogs(std::move(dialogs)) {}

PromptAnswer CTransferCommands::Ask(const QString& text, PromptIcon icon, PromptButtons buttons) {
    return m_frame.Prompt(PromptRequest{text, kAppCaption, icon, buttons});
}

void CTransferCommands::ExportData() {
    CCarDatabase& database = m_frame.Database();
    // With no current car the id is empty, so the scope question is skipped and the scope stays
    // empty.
    const QString carId = database.GetCurrentCarID().value_or(QString());
    QString scope;
    if (!carId.isEmpty()) {
        const PromptAnswer which =
            Ask(QStringLiteral("导出当前车辆“%1”的数据请选“是”，导出全部车辆的数据请选“否”。")
                    .arg(database.GetCurrentCarName()),
                PromptIcon::Question, PromptButtons::YesNoCancel);
        if (which == PromptAnswer::Cancel)
            return;
        // Yes narrows the export to the current car's id; No leaves the scope empty, the same
        // scope used when no car is current.
        scope = which == PromptAnswer::Yes ? carId : QString();
    }
    // A missing folder dialog ends the command without a message, even after the scope question
    // was answered.
    if (!m_dialogs.ChooseFolder)
        return;
    const QString folder =
        m_dialogs.ChooseFolder(m_frame.Window(), QStringLiteral("选择导出数据的文件夹"));
    if (folder.isEmpty())
        return;
    // Only the export's own file names are looked for in the folder; any answer but Yes cancels
    // the whole export before a file is written.
    const QStringList existing = CsvExport::ExistingFiles(folder, CsvExport::FileNames());
    if (!existing.isEmpty() && Ask(QStringLiteral("文件夹中已有这些文件：\n%1\n要覆盖它们吗？")
                                       .arg(existing.join(QLatin1Char('\n'))),
                                   PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    const CsvExportResult result = CsvExport(database).ExportTables(folder, scope);
    if (!result.error.isEmpty()) {
        QString text = result.error;
        // On an error the result can still list written files; naming them tells the user which
        // files in the folder changed.
        if (!result.written.isEmpty())
            text +=
                QStringLiteral("\n已写出的文件：%1").arg(result.written.join(QStringLiteral("、")));
        Ask(text, PromptIcon::Error, PromptButtons::Ok);
        return;
    }
    Ask(QStringLiteral("已导出 %1 个文件，共 %2 条记录，到文件夹：\n%3")
            .arg(result.written.size())
            .arg(result.rows)
            .arg(QDir::toNativeSeparators(folder)),
        PromptIcon::Information, PromptButtons::Ok);
}

void CTransferCommands::ExportJournalPage(const QString& table) {
    const TransferTable* entry = FindTransferTable(table);
    // A table with no TransferTable entry, or no save dialog, ends the command without a message.
    if (!entry || !m_dialogs.SaveFile)
        return;
    CCarDatabase& database = m_frame.Database();
    const QString carId = database.GetCurrentCarID().value_or(QString());
    if (carId.isEmpty()) {
        Ask(QStringLiteral("请首先选择一辆车！"), PromptIcon::Error, PromptButtons::Ok);
        return;
    }
    // For example, a car named "小白" and the Maintain table suggest "小白-保养记录.csv" in the home
    // folder.
    const QString suggested =
        QDir::home().filePath(database.GetCurrentCarName() + QLatin1Char('-') + entry->fileName);
    QString path =
        m_dialogs.SaveFile(m_frame.Window(), QStringLiteral("导出本页"), suggested, kCsvFilter);
    if (path.isEmpty())
        return;
    // The extension is added after the dialog closes ("data" becomes "data.csv", "data.txt"
    // stays), so the existence check below tests the final path. The dialog itself was told not to
    // confirm overwriting.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    if (QFileInfo::exists(path) &&
        Ask(QStringLiteral("文件“%1”已经存在，要覆盖它吗？").arg(QDir::toNativeSeparators(path)),
            PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    const CsvExportResult result = CsvExport(database).ExportTable(*entry, carId, path);
    if (!result.error.isEmpty()) {
        Ask(result.error, PromptIcon::Error, PromptButtons::Ok);
        return;
    }
    Ask(QStringLiteral("已导出 %1 条记录到文件：\n%2")
            .arg(result.rows)
            .arg(QDir::toNativeSeparators(path)),
        PromptIcon::Information, PromptButtons::Ok);
}

void CTransferCommands::ImportData() {
    // exec blocks until the wizard closes; ImportedCar is empty unless records were stored, and
    // only then do pages get the signal to reload.
    CImportWizard wizard(m_frame, m_dialogs.OpenFile, m_frame.Window());
    wizard.SetChooseFolder(m_dialogs.ChooseFolder);
    wizard.exec();
    if (!wizard.ImportedCar().isEmpty())
        emit RecordsImported(wizard.ImportedCar());
}
