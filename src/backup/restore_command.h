#pragma once
// The command lines between the main program and torvo-restore: the main
// program starts the tool with "/" and the backup point's name; the tool
// starts the main program again, which asks for the login password when one
// is set.

#include <QString>
#include <QStringList>
#include <optional>

// programFolder + "torvo-restore".
QString RestoreToolPath(const QString& programFolder);
// The tool's arguments for one backup point: "/" + name.
QStringList RestoreToolArguments(const QString& backupName);

// The tool's argument: the text after the first "/" of its arguments
// (the program path, arguments[0], is not searched), trimmed; nothing when
// no argument holds a "/". Arguments are joined with one blank, so a name
// split by the shell comes back whole.
std::optional<QString> ParseRestoreArgument(const QStringList& arguments);

// programFolder + "torvo", and its arguments after a restore.
QString MainProgramPath(const QString& programFolder);
QStringList MainProgramRelaunchArguments();
