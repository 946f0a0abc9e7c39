/*
 * Builds the settings page that makes, lists, deletes and restores database backup points, and
 * wires its three buttons to OnBackup, OnRestore and OnDeleteBackup. Each action reads the list's
 * selection through SelectedBackupPoint, asks the user through the main frame's prompts, then
 * calls the backup functions on m_backupFolder. The list is rebuilt after a backup or a successful
 * delete. A restore goes through several steps in a fixed order: RestoreProblem checks the point,
 * ConfirmedBackupPoint asks the user, the tool file is checked, the tool is started, and only then
 * does the program close.
 */
#include "page_restroe_data.h"

#include "backup/backup_points.h"
#include "backup/restore_command.h"
#include "database/car_database.h"
#include "kit/main_frame_interface.h"
#include "platform/app_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

CPageRestroeData::CPageRestroeData(IMainFrame& frame, QWidget* parent, const QString& programFolder,
                                   ProcessStarter starter)
    : CPropertyPage(frame, QStringLiteral("备份与恢复"), parent), m_programFolder(programFolder),
      m_backupFolder(BackupFolder()), m_starter(std::move(starter)) {
    // An empty std::function would throw std::bad_function_call when OnRestore calls it, so a
    // missing starter is replaced by one that calls QProcess::startDetached.
    if (!m_starter) {
        m_starter = [](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments);
        };
    }

    auto* backupGroup = new QGroupBox(QStringLiteral("数据备份"), this);
    auto* backupButton = new QPushButton(QStringLiteral("备份当前数据点"), backupGroup);
    backupButton->setObjectName(QStringLiteral("backupButton"));
    auto* backupLayout = new QHBoxLayout(backupGroup);
    backupLayout->addWidget(backupButton);
    backupLayout->addStretch();

    auto* restoreGroup = new QGroupBox(QStringLiteral("数据恢复"), this);
    m_list = new QListWidget(restoreGroup);
    m_list->setObjectName(QStringLiteral("backupList"));
    // The list shows entries in sorted text order, whatever order BackupListEntries returns them
    // in.
    m_list->setSortingEnabled(true);
    auto* restoreButton = new QPushButton(QStringLiteral("恢复该被备份点"), restoreGroup);
    restoreButton->setObjectName(QStringLiteral("restoreButton"));
    auto* deleteButton = new QPushButton(QStringLiteral("删除该备份点"), restoreGroup);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(restoreButton);
    buttons->addWidget(deleteButton);
    auto* restoreLayout = new QVBoxLayout(restoreGroup);
    restoreLayout->addWidget(m_list);
    restoreLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(backupGroup);
    // Stretch factor 1 gives any extra height to the restore group and its list, not to the backup
    // row.
    layout->addWidget(restoreGroup, 1);

    connect(backupButton, &QPushButton::clicked, this, &CPageRestroeData::OnBackup);
    connect(restoreButton, &QPushButton::clicked, this, &CPageRestroeData::OnRestore);
    connect(deleteButton, &QPushButton::clicked, this, &CPageRestroeData::OnDeleteBackup);

    // The folder is created before the first listing, so a first run lists an empty folder.
    QDir().mkpath(m_backupFolder);
    RefreshBackupList();
}

void CPageRestroeData::RefreshBackupList() {
    // clear() deletes the old items, so every refresh rebuilds the list from the folder and the
    // previous selection is lost.
    m_list->clear();
    const QStringList entries = BackupListEntries(m_backupFolder, m_frame.Database().Password());
    for (const QString& entry : entries) {
        auto* item = new QListWidgetItem(entry, m_list);
        // Damaged entries stay in the list and can still be selected; they are only drawn in the
        // palette's disabled text colour.
        if (IsDamagedEntry(entry))
            item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    }
}

QString CPageRestroeData::SelectedBackupPoint() const {
    const QListWidgetItem* item = m_list->currentItem();
    // An item can stay current after its selection is cleared, so both checks are needed before an
    // item counts as chosen.
    if (!item || !item->isSelected())
        return {};
    // The list shows entry text, and BackupPointOfEntry turns that text back into the file name
    // the other calls take.
    return BackupPointOfEntry(item->text());
}

QString CPageRestroeData::ConfirmedBackupPoint(const QString& noSelection,
                                               const QString& question) {
    const QString name = SelectedBackupPoint();
    if (name.isEmpty()) {
        // The answer to this prompt is ignored: either button gives the empty result.
        m_frame.Prompt({noSelection, kAppCaption, PromptIcon::Error, PromptButtons::OkCancel});
        return {};
    }
    const PromptAnswer answer = m_frame.Prompt(
        {question.arg(name), kAppCaption, PromptIcon::Question, PromptButtons::OkCancel});
    // Any answer other than Ok, such as Cancel, gives the empty name, which every caller treats as
    // "do nothing".
    return answer == PromptAnswer::Ok ? name : QString();
}

void CPageRestroeData::OnBackup() {
    const BackupOutcome outcome =
        MakeBackupPoint(m_frame.Database(), m_backupFolder, m_frame.Now());
    switch (outcome.Result) {
    case BackupResult::NoDatabase:
        m_frame.Prompt({QStringLiteral("数据库文件不存在，无法备份！"), kAppCaption,
                        PromptIcon::Error, PromptButtons::Ok});
        // This is the only result that returns before the list refresh at the end.
        return;
    case BackupResult::Done:
        m_frame.Prompt({QStringLiteral("数据备份成功！"), kAppCaption, PromptIcon::Information,
                        PromptButtons::Ok});
        break;
    case BackupResult::ReopenFailed:
        // The program would go on without its database: the user must know.
        m_frame.Prompt({m_frame.Database().OpenFailureText(), kAppCaption, PromptIcon::Error,
                        PromptButtons::Ok});
        break;
    case BackupResult::CopyFailed:
        // Silence here would let the user believe a backup exists.
        m_frame.Prompt({QStringLiteral("数据备份失败！\r\n\r\n%1").arg(outcome.Failure),
                        kAppCaption, PromptIcon::Error, PromptButtons::Ok});
        break;
    }
    // Reached after Done, ReopenFailed and CopyFailed, so the list always shows the folder as it
    // is after the attempt.
    RefreshBackupList();
}

QString CPageRestroeData::RestoreProblem(const QString& name) const {
    // The tool trims the name it is given; a name it would read otherwise
    // would restore another file than the one shown.
    const QString tool = RestoreToolPath(m_programFolder);
    // The name goes through the same command line the tool will get and is parsed back; for
    // example "p.bak " parses to "p.bak", which differs, so the point is refused.
    if (ParseRestoreArgument(QStringList{tool} + RestoreToolArguments(name)) != name)
        return QStringLiteral("文件名首尾含有空白");
    // A point with a key entry of its own opens with the password of then,
    // which the tool asks for and checks the point with; any other point
    // opens with the database password setting.
    if (HasBackupKeyEntry(m_backupFolder, name))
        return {};
    // The check uses the password setting, not the password of the database that is open now.
    return BackupPointProblem(m_backupFolder, name, DatabasePasswordSetting());
}

void CPageRestroeData::OnRestore() {
    const QString selected = SelectedBackupPoint();
    // With no selection the check is skipped, and ConfirmedBackupPoint below shows the
    // no-selection prompt.
    if (!selected.isEmpty()) {
        // Checked before the program closes: a point the tool would refuse
        // must not cost the user the running program.
        const QString problem = RestoreProblem(selected);
        if (!problem.isEmpty()) {
            m_frame.Prompt({QStringLiteral("备份点【%1】无法恢复：%2").arg(selected, problem),
                            kAppCaption, PromptIcon::Error, PromptButtons::Ok});
            return;
        }
    }
    const QString name = ConfirmedBackupPoint(
        QStringLiteral("请首先选择要恢复的备份点！"),
        QStringLiteral("备份点【%1】将会被恢复，现有数据将会被覆盖，确认要恢复吗？"));
    if (name.isEmpty())
        return;

    const QString tool = RestoreToolPath(m_programFolder);
    // Both failure paths, a tool file that is absent and a tool that does not start, report the
    // same message naming the tool file.
    const auto missing = [&] {
        m_frame.Prompt({QStringLiteral("文件【%1】丢失，无法恢复数据文件！").arg(tool), kAppCaption,
                        PromptIcon::Error, PromptButtons::Ok});
    };
    // isFile() is false both for a path that does not exist and for a directory.
    if (!QFileInfo(tool).isFile()) {
        missing();
        return;
    }
    // This prompt shows only OK, and its answer does not stop the restore.
    m_frame.Prompt({QStringLiteral("程序将关闭并重新启动加载恢复的新数据..."), kAppCaption,
                    PromptIcon::Information, PromptButtons::Ok});

    // The tool waits for this program to end before it copies, so it can be
    // started first; a tool that does not start then leaves the program open.
    if (!m_starter(tool, RestoreToolArguments(name))) {
        missing();
        return;
    }
    // The sheet closes first; exit confirmation is then turned off so closing the main window does
    // not ask the user, and the program ends so the waiting tool can copy.
    Q_EMIT CloseSheetRequested(false);
    m_frame.SetConfirmExit(false);
    m_frame.CloseMainWindow();
}

void CPageRestroeData::OnDeleteBackup() {
    const QString name =
        ConfirmedBackupPoint(QStringLiteral("请首先选择要删除的备份点！"),
                             QStringLiteral("备份点【%1】将会被删除且不可恢复，确认要删除吗？"));
    // The list is rebuilt only when DeleteBackupPoint reports success.
    if (!name.isEmpty() && DeleteBackupPoint(m_backupFolder, name))
        RefreshBackupList();
}
