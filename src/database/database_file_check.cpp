/*
 * Checks a candidate database file in a fixed order and returns the first problem found. It looks
 * at the kind and size of the file, then opens it read-only with the key, then runs the engine's
 * integrity check, then looks for the schema's tables and columns, and lastly for any trigger or
 * view. Each helper runs its queries on the same open connection. The two text functions turn a
 * problem, or the raw result of a failed open, into the message shown to the user.
 */
#include "database_file_check.h"

#include "ado_connection.h"
#include "car_schema.h"
#include "engine_library.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

bool PassesIntegrityCheck(CAdoConnection& connection) {
    auto rs = connection.Execute(QStringLiteral("PRAGMA integrity_check"));
    // A query that failed or gave no row counts as failing.
    if (!rs || !rs->IsOpen() || rs->IsEOF())
        return false;
    QString verdict;
    // A sound file gives exactly one row, "ok"; a damaged one lists its faults.
    if (!rs->GetValueString(0, verdict) || verdict != QLatin1String("ok"))
        return false;
    // A second row means the check listed faults after its first line.
    rs->MoveNext();
    return rs->IsEOF();
}

bool HasTable(CAdoConnection& connection, const QString& name) {
    auto rs = connection.Execute(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"), {name});
    // Any row means the table exists; a failed query counts as absent.
    return rs && rs->IsOpen() && !rs->IsEOF();
}

bool HasEveryTable(CAdoConnection& connection) {
    for (const CMyTable& table : CarSchemaTables()) {
        // Tables the program adds when it opens a file may be missing here.
        if (!IsAddedOnOpen(table.Name) && !HasTable(connection, table.Name))
            return false;
    }
    return true;
}

// Every present table of the schema has every one of its columns.
bool HasEveryColumn(CAdoConnection& connection) {
    for (const CMyTable& table : CarSchemaTables()) {
        // HasEveryTable ran first, so a table absent here is one added on open and is skipped.
        if (!HasTable(connection, table.Name))
            continue;
        // The name is the schema's own; the engine here has no pragma
        // functions to bind it to.
        auto rs = connection.Execute(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table.Name));
        if (!rs || !rs->IsOpen())
            return false;
        QSet<QString> columns;
        for (; !rs->IsEOF(); rs->MoveNext()) {
            QString name;
            if (rs->GetValueString(QStringLiteral("name"), name))
                columns.insert(name);
        }
        // Each present table must have the NO column besides its listed fields.
        if (!columns.contains(QStringLiteral("NO")))
            return false;
        // Columns added on open may be absent, and extra columns in the file are allowed.
        for (const CMyField& field : table.Fields)
            if (!columns.contains(field.Name) && !IsColumnAddedOnOpen(table.Name, field.Name))
                return false;
    }
    return true;
}

bool HasTriggersOrViews(CAdoConnection& connection) {
    auto rs = connection.Execute(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('trigger', 'view')"));
    // A failed query counts as finding some, so the file is refused rather than passed.
    return !rs || !rs->IsOpen() || !rs->IsEOF();
}

// Whether a file that did not open was cut short: its first page opens with
// the key, and says the file is longer than it is.
bool CutShort(int openResult) {
    // Only the low byte, the primary result code, is compared, so every extended code of the
    // corrupt family counts too.
    return (openResult & 0xFF) == SQLITE_CORRUPT;
}

} // namespace

DatabaseFileProblem CheckDatabaseFile(const QString& path, const QString& key) {
    const QFileInfo file(path);
    // This is checked before exists(), which follows the link. A link to a regular file would
    // otherwise pass as one, and a dangling link would be reported as Missing.
    if (file.isSymLink())
        return DatabaseFileProblem::NotRegular;
    if (!file.exists())
        return DatabaseFileProblem::Missing;
    if (!file.isFile())
        return DatabaseFileProblem::NotRegular;
    // Opening a zero-byte file would start a new database rather than read one.
    if (file.size() == 0)
        return DatabaseFileProblem::Empty;

    // No prompt: the caller reports the outcome in its own words.
    CAdoConnection connection;
    // Read-only, so nothing is written while the file is checked.
    if (!connection.Open(path, key, CAdoConnection::OpenMode::ReadOnly))
        return CutShort(connection.OpenResult()) ? DatabaseFileProblem::Damaged
                                                 : DatabaseFileProblem::NotOpenable;
    if (!PassesIntegrityCheck(connection))
        return DatabaseFileProblem::Damaged;
    if (!HasEveryTable(connection))
        return DatabaseFileProblem::MissingTables;
    if (!HasEveryColumn(connection))
        return DatabaseFileProblem::MissingColumns;
    if (HasTriggersOrViews(connection))
        return DatabaseFileProblem::ForeignObjects;
    return DatabaseFileProblem::None;
}

QString DatabaseFileProblemText(DatabaseFileProblem problem) {
    switch (problem) {
    case DatabaseFileProblem::None:
        return {};
    case DatabaseFileProblem::Missing:
        return QStringLiteral("文件不存在");
    case DatabaseFileProblem::NotRegular:
        return QStringLiteral("不是普通文件（符号链接、文件夹或设备文件）");
    case DatabaseFileProblem::Empty:
        return QStringLiteral("文件为空");
    case DatabaseFileProblem::NotOpenable:
        return QStringLiteral("文件不是本程序的数据库，或密钥不符");
    case DatabaseFileProblem::Damaged:
        return QStringLiteral("文件已损坏或不完整");
    case DatabaseFileProblem::MissingTables:
        return QStringLiteral("数据库中缺少本程序的数据表");
    case DatabaseFileProblem::MissingColumns:
        return QStringLiteral("数据库的数据表缺少本程序需要的列");
    case DatabaseFileProblem::ForeignObjects:
        return QStringLiteral("数据库中含有触发器或视图，本程序的数据库没有这些");
    }
    // Reached only with a value outside the enum.
    return {};
}

QString DatabaseOpenFailureText(const QString& path, int openResult) {
    const QFileInfo file(path);
    QString reason;
    // The primary code picks the reason; the default case shows the full, unmasked result.
    switch (openResult & 0xFF) {
    case SQLITE_NOTADB:
        reason = QStringLiteral("密钥不符（文件用其他密钥加密），或文件不是数据库");
        break;
    case SQLITE_CORRUPT:
        reason = DatabaseFileProblemText(DatabaseFileProblem::Damaged);
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        // These codes read as no access when the file exists, and as a missing file otherwise.
        reason = file.exists() ? QStringLiteral("没有访问权限")
                               : DatabaseFileProblemText(DatabaseFileProblem::Missing);
        break;
    case SQLITE_FULL:
        reason = QStringLiteral("磁盘空间已满");
        break;
    default:
        reason = QStringLiteral("数据库引擎错误（代码 %1）").arg(openResult);
        break;
    }
    // The path is shown with the platform's native separators.
    return QStringLiteral("数据库打开失败！\n\n文件：%1\n原因：%2")
        .arg(QDir::toNativeSeparators(path), reason);
}
