#pragma once
// Texts of the shell that are built from data: the main window's caption,
// the About box lines, the help document's place and the newer-version
// notice.

#include "platform/prompt.h"

#include <QString>

// "Torvolan【name】", or "Torvolan【请选择或创建管理车辆】" without a name.
QString FrameCaption(const QString& carName);

// "Torvolan " + the version text + " ", and "关于 Torvolan ".
QString AboutProductLine(const QString& versionText);
QString AboutCaption();

// help.html beside the executable (build tree) or in the installed shared
// folder.
QString HelpFilePath();
QString MissingHelpFileText(const QString& path);
// No browser could be started for the help document.
QString HelpNotOpenedText(const QString& path);

// The notice the frame adds when a newer version was found at start.
inline const QString kNewVersionReminderTitle = QStringLiteral("升级提示");
// trayShown: the tray icon's menu holds "在线升级"; without it the notice
// points at the link in the tip itself.
QString NewVersionReminderText(bool trayShown);
inline const QString kUpgradeActionText = QStringLiteral("在线升级");
