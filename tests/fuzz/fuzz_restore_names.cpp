// The restore tool's command line and its backup-name check over arbitrary
// arguments: the name is what follows the first "/", a name the check lets
// through names a file directly inside the backup folder, the main program's
// own command line gives back the name it was built from, and a restore
// never puts anything in place of the current database: the backup point in
// the folder is no database, and the one real database lies outside it.

#include "backup/backup_points.h"
#include "backup/restore_command.h"
#include "database/car_database.h"
#include "fuzz_check.h"
#include "restore/restore_job.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> g_sandbox;
QString g_backupFolder;
QString g_database;
const QString kBackupName = QStringLiteral("CAR20120315-142530.bpt");
const QByteArray kCurrent("current data");
const QByteArray kBackedUp("backed-up data");
const QString kKey = QStringLiteral("fjord");

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A data home with a database, a backup point and, outside the backup
    // folder, a sound database under the program's key that a name must
    // never reach: only the tool's name check keeps it out.
    g_sandbox = std::make_unique<QTemporaryDir>();
    const QString root = g_sandbox->path() + "/";
    g_backupFolder = root + "backup/";
    g_database = root + "config/CAR.mdb";
    QDir().mkpath(g_backupFolder);
    QDir().mkpath(root + "config");
    WriteFile(g_database, kCurrent);
    WriteFile(g_backupFolder + kBackupName, kBackedUp);
    CCarDatabase outside({}, kKey);
    outside.SetFilePath(root + "outside.bpt");
    outside.OpenOrCreate();
    FUZZ_CHECK(outside.IsOpen() && outside.AddCar(QStringLiteral("outside")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Arguments as the shell hands them over: separated by NUL bytes.
    QStringList arguments{QStringLiteral("torvo-restore")};
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    arguments += line.split(QChar(0));

    const std::optional<QString> name = ParseRestoreArgument(arguments);
    const QString joined = arguments.mid(1).join(u' ');
    FUZZ_CHECK(name.has_value() == joined.contains(u'/'));
    if (!name)
        return 0;
    FUZZ_CHECK(*name == name->trimmed());
    FUZZ_CHECK(joined.trimmed().endsWith(*name));

    if (IsPlainBackupName(*name)) {
        const QString path = QDir::cleanPath(g_backupFolder + *name);
        FUZZ_CHECK(QFileInfo(path).absolutePath() + u'/' == g_backupFolder);
        // The main program's command line for that name gives it back.
        QStringList relaunch{QStringLiteral("torvo")};
        relaunch += RestoreToolArguments(*name);
        FUZZ_CHECK(ParseRestoreArgument(relaunch) == *name);
    }

    // A name reaching the database outside, or a check letting the point
    // that is no database through, shows as a changed database.
    const RestoreOutcome outcome =
        RestoreBackupPoint(g_backupFolder, *name, g_database, kKey, QDateTime::currentDateTime());
    const QByteArray now = ReadFile(g_database);
    FUZZ_CHECK(!outcome.Restored && now == kCurrent);
    return 0;
}
