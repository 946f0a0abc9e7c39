#include "app_paths.h"

#include "profile_setting.h"

#include <QCoreApplication>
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

QString DatabasePasswordSetting() {
    return ProfileSetting("TORVO_DB_PASSWORD", QStringLiteral("Database/Password"),
                          QStringLiteral("fjord"));
}

QString SingleInstanceLockPath() {
    const QDir home(DataHome());
    // Every spelling of the data home ("/x/./home", a link to it) leads to
    // the same canonical path; a home not made yet has none.
    QString folder = home.canonicalPath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(home.absolutePath());
    return WithSlash(folder) + QStringLiteral("torvo.lock");
}
