#pragma once
// The program's one main window and the owner of what lives as long as the
// program: the car database, the journal totals of the current car, the
// settings fields, the notices and their tip window. It opens the database
// when it is created, keeps the caption on the current car, runs three
// timers (next notice, notice queue, deferred saving of sysfile.cfg), and
// asks before it closes.

#include "frame_geometry.h"
#include "frame_hooks.h"
#include "kit/main_frame_interface.h"
#include "maintenance/online_version_check.h"
#include "maintenance/version_checker.h"
#include "notice_queue.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <memory>

class CDatabaseOpening;
class QAction;
class QMenu;
class CFrameTrayIcon;
class CMsgTipWnd;
class CTorvoView;
class CReportCommands;
class CTransferCommands;

class CMainFrame : public QMainWindow, public IMainFrame {
    Q_OBJECT
public:
    static constexpr int kTipTimerMs = 60000;        // timer 1: next notice
    static constexpr int kQueueTimerMs = 10000;      // timer 2: refresh the queue
    static constexpr int kSaveTimerMs = 60000;       // timer 3: write sysfile.cfg when changed
    static constexpr int kReminderCheckMs = 3600000; // hourly: due service reminders

    // Opens the database, loads sysfile.cfg and starts the timers; the
    // window is placed and sized for the primary screen but not shown.
    // opening: the database file's opening started as the program started,
    // taken over when it opened the file the frame opens. databaseKey: the
    // key the login gave (the data key under a password); empty for the
    // database password setting.
    explicit CMainFrame(FrameHooks hooks, QWidget* parent = nullptr,
                        CDatabaseOpening* opening = nullptr, const QString& databaseKey = {});
    ~CMainFrame() override;

    CCarDatabase& Database() override { return *m_database; }
    JOURNALTOTALS& JournalTotals() override { return m_totals; }
    FrameSettings& Settings() override { return m_settings; }
    PromptAnswer Prompt(const PromptRequest& request) override;
    QDateTime Now() const override;
    QString AskOpenFileName(QWidget* parent, const QString& caption,
                            const QString& filter) override;
    void UpdateCaption() override;
    void SetConfirmExit(bool confirm) override { m_confirmExit = confirm; }
    void CloseMainWindow() override { close(); }
    // The interactive online version check ("检查新版本", the tray's "在线升级").
    void CheckVersionInteractive() override;
    void ShowRemindersPage() override;
    QString VersionText() const override { return m_versionText; }
    QWidget* Window() override { return this; }

    bool ConfirmExit() const { return m_confirmExit; }
    CTorvoView* View() const { return m_view; }
    CRemind& Remind() { return m_remind; }
    CMsgTipWnd* TipWindow() const { return m_tip; }
    CFrameTrayIcon* TrayIcon() const { return m_tray; }
    CTransferCommands* Transfer() const { return m_transfer; }
    CReportCommands* Report() const { return m_report; }
    const FrameGeometry& Geometry() const { return m_geometry; }

    // The version text read from the version page; shared with the version
    // check's worker thread under the version check's lock.
    QString FetchedVersionText() const { return m_versionCheck.FetchedVersionText(); }
    bool IsReadingVersionPage() const { return m_versionCheck.IsReading(); }

    // Timer 1: shows the next queued notice unless a tip is still open; a
    // reminder notice whose reminder was done or changed meanwhile is
    // retired instead.
    void ShowNextReminder();
    // Timer 2.
    void RefreshReminderQueue();
    // Timer 3: writes sysfile.cfg if the system settings changed.
    void SaveSystemSettings();
    bool ReminderTimersActive() const;
    // At start and hourly: queues a notice for each service reminder of any
    // car that is due or nearly due and was not yet posted in this run.
    void PostReminderNotices();

    // Opens the help document in the default browser; says so, with the
    // path, when it is missing or no browser could be started.
    void OpenHelpFile(const QString& path);
    // Opens url with the desktop's opener: false when it could not be
    // started; notOpened is shown when it ends without a browser.
    bool OpenInBrowser(const QUrl& url, const PromptRequest& notOpened);
    void OnHelp();
    void OnAbout();
    // Starts the silent online version check (creation step when enabled).
    void StartSilentVersionCheck();
    // The tray icon and the silent version check, once the window is up.
    void StartBehindWindow();

public Q_SLOTS:
    // The silent check found a newer version: queue the "升级提示" notice.
    void OnNewerVersionFound();
    // The interactive check is reading the page (the menu entry says so).
    void ShowVersionChecking(bool checking);
    // "我知道啦!" on a tip: that notice is not shown again in this run; once
    // none is left to show, the tips stop until a new notice comes.
    void OnTipAcknowledged(CRemindUnit* notice);
    // Records were imported for the car: totals and the pages showing it
    // are read again.
    void OnRecordsImported(const QString& carId);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    // The "查看" menu: an entry with its key for each page of the toolbox.
    void RebuildViewMenu();
    void RetireSettledReminderNotices();
    void PlaceOnScreen();

    FrameHooks m_hooks;
    std::unique_ptr<CCarDatabase> m_database;
    JOURNALTOTALS m_totals;
    FrameSettings m_settings;
    QString m_versionText;
    CRemind m_remind;
    CMsgTipWnd* m_tip = nullptr;
    // Holds the fetched version text; the download page opens through the hook.
    COnlineVersionCheck m_versionCheck{
        m_versionText, nullptr, VersionPageAddress(), kPageDownloadTimeout,
        [this](const QString& address) {
            return OpenInBrowser(QUrl(address), {BrowserNotStartedText(address), kAppCaption,
                                                 PromptIcon::Error, PromptButtons::Ok});
        }};
    QAction* m_checkVersionAction = nullptr;
    QMenu* m_viewMenu = nullptr;
    bool m_confirmExit = true;

    CTorvoView* m_view = nullptr;
    CFrameTrayIcon* m_tray = nullptr;
    CTransferCommands* m_transfer = nullptr;
    CReportCommands* m_report = nullptr;
    FrameGeometry m_geometry;
    QTimer m_tipTimer;
    QTimer m_queueTimer;
    QTimer m_saveTimer;
    QTimer m_reminderCheckTimer;
    // The reminder notices of this run by their key.
    QHash<QString, CRemindUnit*> m_reminderNotices;
};
