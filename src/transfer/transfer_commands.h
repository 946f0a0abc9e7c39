#pragma once
// The commands of the data transfer: "设置 → 导出数据…" (every table of the
// current car or of all cars into a chosen folder), "设置 → 导入数据…" (the
// import wizard) and a journal page's "导出本页…" (one file). They ask
// before overwriting and report the outcome in a message box.

#include "platform/prompt.h"
#include "transfer_dialogs.h"

#include <QObject>
#include <QString>

class IMainFrame;

class CTransferCommands : public QObject {
    Q_OBJECT
public:
    CTransferCommands(IMainFrame& frame, TransferDialogs dialogs, QObject* parent = nullptr);

    void ExportData();
    void ImportData();
    // The current car's records of one journal into one file.
    void ExportJournalPage(const QString& table);

Q_SIGNALS:
    // Records were stored for the car: pages showing it have to reload.
    void RecordsImported(const QString& carId);

private:
    PromptAnswer Ask(const QString& text, PromptIcon icon, PromptButtons buttons);

    IMainFrame& m_frame;
    TransferDialogs m_dialogs;
};
