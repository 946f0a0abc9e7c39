/*
 * Puts the main frame in the desktop tray. The constructor builds a menu with no parent whose
 * three actions call back into the frame. ShowIfAvailable creates the tray icon on its first
 * successful call and wires clicks and title changes to it. This object owns the menu and the icon
 * and deletes both in its destructor, while the object itself is a child of the frame.
 */
#include "frame_tray_icon.h"

#include "kit/ui_escapes.h"
#include "main_frame.h"
#include "platform/program_identity.h"
#include "window_front.h"

#include <QMenu>
#include <QSystemTrayIcon>

// m_upgrade and m_showWindow are built from m_menu in this list, which works only because m_menu
// is declared before them.
CFrameTrayIcon::CFrameTrayIcon(CMainFrame& frame)
    : QObject(&frame), m_frame(frame), m_menu(new QMenu),
      m_upgrade(m_menu->addAction(QStringLiteral("在线升级"))),
      m_showWindow(m_menu->addAction(QStringLiteral("显示主窗口"))) {
    m_menu->addSeparator();
    m_exit = m_menu->addAction(QStringLiteral("退出系统"));
    connect(m_upgrade, &QAction::triggered, this, [this] { m_frame.CheckVersionInteractive(); });
    connect(m_showWindow, &QAction::triggered, this, &CFrameTrayIcon::ShowMainWindow);
    connect(m_exit, &QAction::triggered, this, [this] { m_frame.CloseMainWindow(); });
}

CFrameTrayIcon::~CFrameTrayIcon() {
    delete m_icon;
    delete m_menu; // a menu without a parent window
}

bool CFrameTrayIcon::ShowIfAvailable() {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    if (!m_icon) {
        // Created once; later calls only show it again. The tooltip then follows the frame's title
        // through the windowTitleChanged connection below.
        m_icon = new QSystemTrayIcon(ProgramIcon());
        m_icon->setToolTip(PlainToolTip(m_frame.windowTitle()));
        m_icon->setContextMenu(m_menu);
        connect(m_icon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger ||
                        reason == QSystemTrayIcon::DoubleClick)
                        ShowMainWindow();
                });
        connect(&m_frame, &QWidget::windowTitleChanged, m_icon,
                [this](const QString& title) { m_icon->setToolTip(PlainToolTip(title)); });
    }
    m_icon->show();
    return true;
}

bool CFrameTrayIcon::IsShown() const {
    return m_icon && m_icon->isVisible();
}

void CFrameTrayIcon::ShowMainWindow() {
    BringWindowToFront(m_frame);
}
