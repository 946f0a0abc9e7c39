/*
 * Builds and reads the command lines between the main program and torvo-restore. Each path is the
 * program folder followed by a file name.
 */
#include "restore_command.h"

QString RestoreToolPath(const QString& programFolder) {
    return programFolder + QStringLiteral("torvo-restore");
}

QStringList RestoreToolArguments(const QString& backupName) {
    return {QStringLiteral("/") + backupName};
}

std::optional<QString> ParseRestoreArgument(const QStringList& arguments) {
    // Example: {"tool", "/CAR1", "x.bpt"} gives "CAR1 x.bpt".
    const QString line = arguments.mid(1).join(u' ');
    const qsizetype slash = line.indexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    return line.mid(slash + 1).trimmed();
}

QString MainProgramPath(const QString& programFolder) {
    return programFolder + QStringLiteral("torvo");
}

QStringList MainProgramRelaunchArguments() {
    return {};
}
