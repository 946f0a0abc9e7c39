/*
 * Derives every path the program uses from one data home. The home is the TORVO_HOME environment
 * variable if it is set, and otherwise a fixed subfolder of the platform's generic data location.
 * The config and backup folders sit under the home, and the database file sits in config. All
 * folder results end in a slash, so names can be appended directly.
 */
#include "app_paths.h"

#include "profile_setting.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace {

QString WithSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

QString GetModuleFolder() {
    return WithSlash(QCoreApplication::applicationDirPath());
}

QString DataHome() {
    const QString home = qEnvironmentVariable("TORVO_HOME");
    if (!home.isEmpty())
        return WithSlash(home);
    // Built by hand so the result never depends on the application object's
    // organisation and application names being set.
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           QStringLiteral("TorvoCars/Torvo/");
}

QString ConfigFolder() {
    return DataHome() + QStringLiteral("config/");
}

QString BackupFolder() {
    return DataHome() + QStringLiteral("backup/");
}

QString DatabaseFilePath() {
    return ConfigFolder() + QStringLiteral("CAR.mdb");
}

// The key comes from an environment variable or a profile key, with a built-in default when
// neither gives one.
QString DatabasePasswordSetting() {
    return ProfileSetting("TORVO_DB_PASSWORD", QStringLiteral("Database/Password"),
                          QStringLiteral("fjord"));
}

QString SingleInstanceLockPath() {
    // Falls back to the system temp folder when the runtime folder is unset or missing.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    // The first 16 hex digits of a SHA-256 of the data home give each data home its own lock file.
    const QByteArray hash =
        QCryptographicHash::hash(DataHome().toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return WithSlash(folder) + QStringLiteral("torvo-") + QString::fromLatin1(hash) +
           QStringLiteral(".lock");
}
