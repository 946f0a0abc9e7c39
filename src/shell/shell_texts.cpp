/*
 * Builds the shell's user-facing texts around kAppCaption and finds the help document.
 */
#include "shell_texts.h"

#include "platform/app_paths.h"
#include "platform/shared_files.h"

QString FrameCaption(const QString& carName) {
    // An empty name shows a prompt to choose or create a vehicle in its place, still inside the 【】
    // brackets.
    const QString shown = carName.isEmpty() ? QStringLiteral("请选择或创建管理车辆") : carName;
    return kAppCaption + QStringLiteral("【") + shown + QStringLiteral("】");
}

QString AboutProductLine(const QString& versionText) {
    return QStringLiteral("%1 %2 ").arg(kAppCaption, versionText);
}

QString AboutCaption() {
    return QStringLiteral("关于 %1 ").arg(kAppCaption);
}

QString HelpFilePath() {
    return FindSharedFile(GetModuleFolder(), QStringLiteral("help.html"));
}

QString MissingHelpFileText(const QString& path) {
    return QStringLiteral("帮助文件不存在：") + path;
}

QString HelpNotOpenedText(const QString& path) {
    return QStringLiteral("无法打开帮助文件，请用浏览器打开：") + path;
}

// With the tray icon shown, the notice points at the icon's right-click menu; without it, the
// notice points at the 在线升级 link below.
QString NewVersionReminderText(bool trayShown) {
    if (!trayShown)
        return QStringLiteral("您好，系统检测到新版本，请点击下方的“在线升级”，下载最新版本！");
    return QStringLiteral("您好，系统检测到新版本，请右键点击任务栏中的图标，在弹出菜单中选择"
                          "“在线升级”选项，下载最新版本！");
}
