/*
 * Builds and runs the main window. The constructor makes the database, the transfer and report
 * commands, the menus, the scrolling view and the tip window. It then opens the database, taking
 * over a started opening and its totals when it can, reads the three settings files, starts four
 * timers, places the window and leaves the tray and the version check to the event loop. Due
 * reminders pass from DueReminderNotices into m_remind, keyed in m_reminderNotices so each is
 * posted once per run. The tip timer shows them, and once every notice is acknowledged the timers
 * stop. Closing asks first, then stores the settings files.
 */
#include "main_frame.h"

#include "about_dlg.h"
#include "frame_tray_icon.h"
#include "function_page_factory.h"
#include "journals/journal_page.h"
#include "kit/settings_files.h"
#include "msg_tip_wnd.h"
#include "platform/app_paths.h"
#include "platform/program_identity.h"
#include "reminders/reminder_notices.h"
#include "report/report_commands.h"
#include "shell/program_version.h"
#include "shell_texts.h"
#include "toolbox_art.h"
#include "torvo_view.h"
#include "transfer/transfer_commands.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QShortcut>

namespace {

// Settings file names passed to SerializeConfigFile and StoreSettingsFiles; the save timer and
// closeEvent write kSysFile only when it changed.
const QString kSysFile = QStringLiteral("sysfile.cfg");
const QString kChartFile = QStringLiteral("chart.cfg");
const QString kRemindFile = QStringLiteral("remind.cfg");
// Kept so ShowVersionChecking can put the menu entry's text back after a check.
const QString kCheckVersionText = QStringLiteral("检查新版本");

} // namespace

// An empty databaseKey opens with the database password setting; the reminders use the hook's
// clock when one is set.
CMainFrame::CMainFrame(FrameHooks hooks, QWidget* parent, CDatabaseOpening* opening,
                       const QString& databaseKey)
    : QMainWindow(parent), m_hooks(std::move(hooks)),
      m_database(std::make_unique<CCarDatabase>(
          m_hooks.Prompt, databaseKey.isEmpty() ? DatabasePasswordSetting() : databaseKey)),
      m_versionText(kVersionText), m_remind(m_hooks.Clock ? m_hooks.Clock : SystemClock()) {
    // The program gave the application its icon already; reading the
    // images again would only cost start-up time.
    const QIcon appIcon = QGuiApplication::windowIcon();
    setWindowIcon(appIcon.isNull() ? ProgramIcon() : appIcon);
    // Made before CreateMenus, whose menu actions connect to these two objects.
    m_transfer = new CTransferCommands(*this, m_hooks.Transfer, this);
    m_report = new CReportCommands(*this, m_hooks.Report, this);
    CreateMenus();
    // The view creates its pages before the database is open.
    m_view = new CTorvoView(*this, this);
    // On a small screen the window may be smaller than the toolbox and the
    // pages need: the view then scrolls rather than cutting them off.
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(m_view);
    setCentralWidget(scroller);
    // Pages are created as they are first needed; each journal page offers
    // its export as it comes.
    const auto offerExport = [this](CFunctionPage* page) {
        if (auto* journal = qobject_cast<CJournalPage*>(page))
            connect(journal, &CJournalPage::ExportPageAsked, m_transfer,
                    &CTransferCommands::ExportJournalPage);
    };
    // Pages already created get their export connection here; pages created later get it through
    // PageCreated.
    for (int i = 0; i < kFunctionPageCount; ++i)
        if (CFunctionPage* page = m_view->CreatedPage(i))
            offerExport(page);
    connect(m_view, &CTorvoView::PageCreated, this, offerExport);
    connect(m_view, &CTorvoView::ToolboxPagesChanged, this, &CMainFrame::RebuildViewMenu);
    // Needs both m_viewMenu from CreateMenus and the view, so it runs after both exist.
    RebuildViewMenu();
    connect(m_transfer, &CTransferCommands::RecordsImported, this, &CMainFrame::OnRecordsImported);
    m_tip = new CMsgTipWnd(this);
    connect(m_tip, &CMsgTipWnd::TipAcknowledged, this, &CMainFrame::OnTipAcknowledged);

    m_database->InitCarDatabase(opening);
    // An empty id when there is no current car.
    const QString carId = m_database->GetCurrentCarID().value_or(QString());
    // The started opening's totals are used only when it has them for this car; otherwise they are
    // computed from the database.
    if (!opening || !opening->TakeTotals(carId, m_totals))
        m_totals = m_database->ComputeJournalTotals(carId);
    // After InitCarDatabase, since the caption reads the CarList table.
    UpdateCaption();
    // Reads sysfile.cfg into m_settings; the reminder file is read too.
    SerializeConfigFile(m_settings, kSysFile, true);
    // The chart options are written back at exit, so they are read here
    // whether or not the analysis page is ever opened.
    SerializeConfigFile(m_settings, kChartFile, true);
    SerializeConfigFile(m_settings, kRemindFile, true);

    connect(&m_tipTimer, &QTimer::timeout, this, &CMainFrame::ShowNextReminder);
    connect(&m_queueTimer, &QTimer::timeout, this, &CMainFrame::RefreshReminderQueue);
    connect(&m_saveTimer, &QTimer::timeout, this, &CMainFrame::SaveSystemSettings);
    // Intervals: next tip every 60 s, queue refresh every 10 s, settings save every 60 s; due
    // reminders are checked hourly.
    m_tipTimer.start(kTipTimerMs);
    m_queueTimer.start(kQueueTimerMs);
    m_saveTimer.start(kSaveTimerMs);
    connect(&m_reminderCheckTimer, &QTimer::timeout, this, &CMainFrame::PostReminderNotices);
    m_reminderCheckTimer.start(kReminderCheckMs);

    PlaceOnScreen();
    m_view->InitialUpdate();

    // What the first sight of the window does not need waits for the event
    // loop: the reminders' notices show one by one from a minute on, the
    // tray icon asks the desktop over D-Bus, the version check starts the
    // network.
    QTimer::singleShot(0, this, &CMainFrame::StartBehindWindow);
}

// Runs from the zero-delay single shot, once the event loop turns. The tray icon is made before
// the silent check starts, so OnNewerVersionFound can see whether the tray shows.
void CMainFrame::StartBehindWindow() {
    PostReminderNotices();
    m_tray = new CFrameTrayIcon(*this);
    m_tray->ShowIfAvailable();
    if (m_settings.Sys.CheckUpdateAtStart != 0)
        StartSilentVersionCheck();
}

// Members such as m_database are destroyed right after this body, before the base class deletes
// child widgets; deleting the view here keeps the database alive while the pages go.
CMainFrame::~CMainFrame() {
    // The pages go first: they may still reach the database while they do.
    delete m_view;
}

void CMainFrame::CreateMenus() {
    QMenu* settings = menuBar()->addMenu(QStringLiteral("设置(&S)"));
    // Each entry captures its own page value and opens that settings sheet in the view.
    const auto addSheetCommand = [this, settings](const QString& text, SettingsPage page) {
        connect(settings->addAction(text), &QAction::triggered, this,
                [this, page] { m_view->OpenSettingsSheet(page); });
    };
    addSheetCommand(QStringLiteral("车辆管理"), SettingsPage::CarManage);
    addSheetCommand(QStringLiteral("爱车档案"), SettingsPage::BaseInfo);
    addSheetCommand(QStringLiteral("购入信息"), SettingsPage::BuyInfo);
    settings->addSeparator();
    addSheetCommand(QStringLiteral("系统设置"), SettingsPage::Sys);
    addSheetCommand(QStringLiteral("密码设置"), SettingsPage::SetPwd);
    settings->addSeparator();
    addSheetCommand(QStringLiteral("输入记录"), SettingsPage::Word);
    settings->addSeparator();
    connect(settings->addAction(QStringLiteral("导出数据…")), &QAction::triggered, m_transfer,
            &CTransferCommands::ExportData);
    connect(settings->addAction(QStringLiteral("导入数据…")), &QAction::triggered, m_transfer,
            &CTransferCommands::ImportData);
    settings->addSeparator();
    connect(settings->addAction(QStringLiteral("打印报表…")), &QAction::triggered, m_report,
            &CReportCommands::PrintReport);
    connect(settings->addAction(QStringLiteral("导出PDF报告…")), &QAction::triggered, m_report,
            &CReportCommands::ExportPdf);
    settings->addSeparator();
    addSheetCommand(QStringLiteral("备份与恢复"), SettingsPage::RestoreData);
    settings->addSeparator();
    connect(settings->addAction(QStringLiteral("退出系统")), &QAction::triggered, this,
            &QWidget::close);

    // Filled with the toolbox's pages once the view is made.
    m_viewMenu = menuBar()->addMenu(QStringLiteral("查看(&V)"));

    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    connect(help->addAction(QStringLiteral("关于")), &QAction::triggered, this,
            &CMainFrame::OnAbout);
    connect(help->addAction(QStringLiteral("帮助")), &QAction::triggered, this,
            &CMainFrame::OnHelp);
    help->addSeparator();
    m_checkVersionAction = help->addAction(kCheckVersionText);
    connect(m_checkVersionAction, &QAction::triggered, this, &CMainFrame::CheckVersionInteractive);
    connect(&m_versionCheck, &COnlineVersionCheck::CheckingChanged, this,
            &CMainFrame::ShowVersionChecking);

    // F10 opens the menu bar, as on other desktops.
    connect(new QShortcut(Qt::Key_F10, this), &QShortcut::activated, this, [this] {
        // Focuses the menu bar and opens its first menu, the settings menu made above.
        menuBar()->setFocus(Qt::ShortcutFocusReason);
        menuBar()->setActiveAction(menuBar()->actions().constFirst());
    });
}

// The place in the toolbox picks the shortcut, and the page index picks what the entry selects.
// For a toolbox listing the reminders page first, that page gets PageShortcut(0). clear() deletes
// the menu's own old actions, and their connections go with them.
void CMainFrame::RebuildViewMenu() {
    // The entries and their keys follow the toolbox's order.
    m_viewMenu->clear();
    const std::vector<MainPage>& pages = m_view->ToolboxPages();
    for (std::size_t place = 0; place < pages.size(); ++place) {
        const int index = static_cast<int>(pages[place]);
        QAction* page = m_viewMenu->addAction(CToolboxArt::Label(index));
        page->setShortcut(PageShortcut(static_cast<int>(place)));
        connect(page, &QAction::triggered, this, [this, index] { m_view->SelectPage(index); });
    }
}

// Totals change only for the current car. Each created journal page showing the imported car
// reloads, and pages not yet created are skipped.
void CMainFrame::OnRecordsImported(const QString& carId) {
    if (carId == m_database->GetCurrentCarID().value_or(QString()))
        m_totals = m_database->ComputeJournalTotals(carId);
    for (int i = 0; i < kFunctionPageCount; ++i)
        if (auto* journal = qobject_cast<CJournalPage*>(m_view->CreatedPage(i)))
            if (journal->LoadedCar() == carId)
                journal->RefreshPage();
    m_view->OnSettingsSheetClosed();
}

void CMainFrame::ShowVersionChecking(bool checking) {
    // The window stays usable while the page is read; this only tells the
    // user that the answer is coming.
    m_checkVersionAction->setText(checking ? QStringLiteral("正在检查新版本…") : kCheckVersionText);
    m_checkVersionAction->setEnabled(!checking);
    if (checking)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

// Falls back to a 1024×768 area when no primary screen is reported. The minimum size is also the
// start size.
void CMainFrame::PlaceOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    m_geometry =
        ComputeFrameGeometry(screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
    // The window opens at its minimum size, where the start size's centring
    // put its top-left corner.
    setMinimumSize(m_geometry.MinimumSize);
    resize(m_geometry.MinimumSize);
    move(m_geometry.TopLeft);
}

// Hooks replace the message box; without one a real box is shown.
PromptAnswer CMainFrame::Prompt(const PromptRequest& request) {
    return m_hooks.Prompt ? m_hooks.Prompt(request) : ShowMessageBox(request);
}

// The reminder checks date their work by this time.
QDateTime CMainFrame::Now() const {
    return m_hooks.Clock ? m_hooks.Clock() : QDateTime::currentDateTime();
}

QString CMainFrame::AskOpenFileName(QWidget* parent, const QString& caption,
                                    const QString& filter) {
    // Returns an empty name when no file hook is set.
    return m_hooks.OpenFile ? m_hooks.OpenFile(parent, caption, filter) : QString();
}

void CMainFrame::UpdateCaption() {
    QString name;
    // A database without the CarList table leaves the caption without a car name.
    if (m_database->TableExists(QStringLiteral("CarList")))
        name = m_database->GetCurrentCarName();
    setWindowTitle(FrameCaption(name));
}

void CMainFrame::CheckVersionInteractive() {
    // Questions go through Prompt, so the prompt hook applies to them too.
    m_versionCheck.CheckInteractive(
        [this](const PromptRequest& request) { return Prompt(request); });
}

void CMainFrame::ShowRemindersPage() {
    m_view->SelectPage(static_cast<int>(MainPage::Reminders));
}

void CMainFrame::StartSilentVersionCheck() {
    // UniqueConnection keeps repeated starts from connecting twice, which would queue two notices
    // per find.
    connect(&m_versionCheck, &COnlineVersionCheck::NewerVersionFound, this,
            &CMainFrame::OnNewerVersionFound, Qt::UniqueConnection);
    m_versionCheck.StartSilentCheck();
}

void CMainFrame::OnNewerVersionFound() {
    // With the tray shown, the notice text differs and offers no upgrade button on the tip.
    const bool trayShown = m_tray && m_tray->IsShown();
    CRemindUnit& notice =
        m_remind.AddSystemReminder(kNewVersionReminderTitle, NewVersionReminderText(trayShown));
    notice.OffersUpgrade = !trayShown;
}

void CMainFrame::ShowNextReminder() {
    // Notices whose reminder is no longer due are marked retired first, so the check below skips
    // them.
    RetireSettledReminderNotices();
    CRemindUnit* notice = m_remind.TakeNext();
    // Nothing is shown while a tip is still open or the queue is empty.
    if (!notice || notice->Retired || m_tip->IsOpen())
        return;
    m_tip->SetTitle(notice->Title);
    m_tip->SetBody(notice->Text);
    m_tip->SetFooter(ReminderFooter(*notice));
    if (notice->OffersUpgrade)
        m_tip->SetAction(kUpgradeActionText, [this] { CheckVersionInteractive(); });
    else
        m_tip->SetAction(QString(), nullptr);
    // The window's own screen is preferred, then the primary screen, then a 1024×768 area.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    m_tip->ShowTip(notice, screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
}

void CMainFrame::RefreshReminderQueue() {
    m_remind.RefreshQueue();
}

void CMainFrame::SaveSystemSettings() {
    if (!m_settings.SettingsDirty)
        return;
    // Quietly: a full disk would otherwise bring a message every minute.
    // What failed is tried again at the next tick.
    m_settings.SettingsDirty = !SerializeConfigFile(m_settings, kSysFile, false);
}

bool CMainFrame::ReminderTimersActive() const {
    return m_tipTimer.isActive() || m_queueTimer.isActive();
}

void CMainFrame::PostReminderNotices() {
    bool added = false;
    for (const ReminderNotice& notice :
         DueReminderNotices(*m_database, Now().date(), m_settings.Reminders)) {
        if (m_reminderNotices.contains(notice.Key))
            continue;
        m_reminderNotices.insert(notice.Key, &m_remind.AddEventReminder(notice.Title, notice.Text));
        added = true;
    }
    // Tips that stopped once everything was acknowledged start again for
    // the new notices.
    if (added && !ReminderTimersActive()) {
        m_tipTimer.start(kTipTimerMs);
        m_queueTimer.start(kQueueTimerMs);
    }
}

void CMainFrame::RetireSettledReminderNotices() {
    // Skips the database query when no reminder notice was posted.
    if (m_reminderNotices.isEmpty())
        return;
    QSet<QString> due;
    for (const ReminderNotice& notice :
         DueReminderNotices(*m_database, Now().date(), m_settings.Reminders))
        due.insert(notice.Key);
    // A posted notice whose key is no longer due, because it was done or changed, gets the Retired
    // flag that ShowNextReminder checks.
    for (auto it = m_reminderNotices.begin(); it != m_reminderNotices.end(); ++it)
        if (!due.contains(it.key()))
            it.value()->Retired = true;
}

void CMainFrame::OnTipAcknowledged(CRemindUnit* notice) {
    if (!notice)
        return;
    notice->Acknowledged = true;
    m_remind.Retire(*notice);
    // The timers stop only when no entry is left open; a new notice restarts them.
    if (m_remind.HasOpenEntries())
        return;
    m_tipTimer.stop();
    m_queueTimer.stop();
}

void CMainFrame::OpenHelpFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        Prompt({MissingHelpFileText(path), kAppCaption, PromptIcon::Warning, PromptButtons::Ok});
        return;
    }
    const PromptRequest notOpened{HelpNotOpenedText(path), kAppCaption, PromptIcon::Warning,
                                  PromptButtons::Ok};
    // False covers both a missing hook and an opener that did not start; later failures arrive
    // through the callback.
    if (!OpenInBrowser(QUrl::fromLocalFile(path), notOpened))
        Prompt(notOpened);
}

bool CMainFrame::OpenInBrowser(const QUrl& url, const PromptRequest& notOpened) {
    // The opener may start and still find no browser; it says so by how it ends.
    const auto failed = [frame = QPointer<CMainFrame>(this), notOpened] {
        if (frame)
            frame->Prompt(notOpened);
    };
    return m_hooks.OpenUrl && m_hooks.OpenUrl(url, failed);
}

void CMainFrame::OnHelp() {
    OpenHelpFile(HelpFilePath());
}

void CMainFrame::OnAbout() {
    CAboutDlg about(m_versionText, this);
    about.exec();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // SetConfirmExit(false) skips the question; any answer but Yes keeps the window open.
    if (m_confirmExit &&
        Prompt({QStringLiteral("确定要退出程序吗?"), kAppCaption, PromptIcon::Question,
                PromptButtons::YesNo}) != PromptAnswer::Yes) {
        event->ignore();
        return;
    }
    // The chart file is always stored; sysfile.cfg is stored only when changed, and it goes first.
    QStringList files{kChartFile};
    if (m_settings.SettingsDirty)
        files.prepend(kSysFile);
    StoreSettingsFiles(*this, files);
    // The tip is closed before the window accepts the close.
    m_tip->CloseTip();
    event->accept();
}
