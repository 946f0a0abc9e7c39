#pragma once
// The settings page "备份与恢复": makes backup points of the database, lists
// and deletes them, and restores one by closing the program and handing the
// backup point to torvo-restore, which puts it in place and starts the
// program again.

#include "kit/property_page.h"
#include "platform/app_paths.h"

#include <QStringList>
#include <functional>

class QListWidget;
class QPushButton;

// Starts a program detached from this one; false when it could not start.
using ProcessStarter = std::function<bool(const QString& program, const QStringList& arguments)>;

class CPageRestroeData : public CPropertyPage {
    Q_OBJECT
public:
    // programFolder is where torvo-restore is looked for; starter starts it
    // (QProcess::startDetached unless given).
    explicit CPageRestroeData(IMainFrame& frame, QWidget* parent = nullptr,
                              const QString& programFolder = GetModuleFolder(),
                              ProcessStarter starter = {});

    void OnBackup();
    void OnRestore();
    void OnDeleteBackup();

private:
    void RefreshBackupList();
    // The file name the selected entry shows; empty without selection.
    QString SelectedBackupPoint() const;
    // Why the named point cannot be restored; empty when it can.
    QString RestoreProblem(const QString& name) const;
    // The selected backup point once the user said OK to question (its "%1"
    // is the name); empty without a selection (after noSelection) or an OK.
    QString ConfirmedBackupPoint(const QString& noSelection, const QString& question);

    QString m_programFolder;
    QString m_backupFolder;
    ProcessStarter m_starter;
    QListWidget* m_list = nullptr;
};
