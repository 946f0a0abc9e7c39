#pragma once
// The program's icon in the desktop's tray (where the desktop has one). Its
// menu offers "在线升级" (the online version check), "显示主窗口" and
// "退出系统", which is where the newer-version notice sends the user.

#include <QObject>

class CMainFrame;
class QAction;
class QMenu;
class QSystemTrayIcon;

class CFrameTrayIcon : public QObject {
    Q_OBJECT
public:
    explicit CFrameTrayIcon(CMainFrame& frame);
    ~CFrameTrayIcon() override;

    // Shows the icon when the desktop has a tray; false when it has none.
    bool ShowIfAvailable();
    // The icon is in the tray, with its menu.
    bool IsShown() const;
    QMenu* Menu() const { return m_menu; }
    QAction* UpgradeAction() const { return m_upgrade; }
    QAction* ShowWindowAction() const { return m_showWindow; }
    QAction* ExitAction() const { return m_exit; }

private:
    void ShowMainWindow();

    CMainFrame& m_frame;
    QMenu* m_menu;
    QAction* m_upgrade;
    QAction* m_showWindow;
    QAction* m_exit;
    QSystemTrayIcon* m_icon = nullptr;
};
