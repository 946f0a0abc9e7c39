/*
 * Writes each named settings file from the frame's settings. Each failure is collected as one line
 * with the file's native path and the reason. All of them are then shown in a single error prompt.
 * It returns true only when nothing failed, which includes an empty list.
 */
#include "settings_files.h"

#include "main_frame_interface.h"
#include "platform/app_paths.h"

#include <QDir>

bool StoreSettingsFiles(IMainFrame& frame, const QStringList& fileNames) {
    QStringList failures;
    for (const QString& name : fileNames) {
        QString failure;
        if (!SerializeConfigFile(frame.Settings(), name, false, &failure))
            failures << QStringLiteral("文件“%1”：%2")
                            .arg(QDir::toNativeSeparators(ConfigFolder() + name), failure);
    }
    if (failures.isEmpty())
        return true;
    frame.Prompt(
        {QStringLiteral("设置没有保存到磁盘，只在本次运行中有效：\n%1").arg(failures.join(u'\n')),
         kAppCaption, PromptIcon::Error, PromptButtons::Ok});
    return false;
}
