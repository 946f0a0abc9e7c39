#include "database_file_check.h"

#include "ado_connection.h"
#include "car_schema.h"

#include <QFileInfo>

namespace {

bool PassesIntegrityCheck(CAdoConnection& connection) {
    auto rs = connection.Execute(QStringLiteral("PRAGMA integrity_check"));
    if (!rs || !rs->IsOpen() || rs->IsEOF())
        return false;
    QString verdict;
    // A sound file gives exactly one row, "ok"; a damaged one lists its faults.
    if (!rs->GetValueString(0, verdict) || verdict != QLatin1String("ok"))
        return false;
    rs->MoveNext();
    return rs->IsEOF();
}

bool HasEveryTable(CAdoConnection& connection) {
    for (const CMyTable& table : CarSchemaTables()) {
        if (IsAddedOnOpen(table.Name))
            continue;
        auto rs = connection.Execute(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"),
            {table.Name});
        if (!rs || !rs->IsOpen() || rs->IsEOF())
            return false;
    }
    return true;
}

} // namespace

DatabaseFileProblem CheckDatabaseFile(const QString& path, const QString& key) {
    const QFileInfo file(path);
    if (file.isSymLink())
        return DatabaseFileProblem::NotRegular;
    if (!file.exists())
        return DatabaseFileProblem::Missing;
    if (!file.isFile())
        return DatabaseFileProblem::NotRegular;
    if (file.size() == 0)
        return DatabaseFileProblem::Empty;

    // No prompt: the caller reports the outcome in its own words.
    CAdoConnection connection;
    if (!connection.Open(path, key, CAdoConnection::OpenMode::ReadOnly))
        return DatabaseFileProblem::NotOpenable;
    if (!PassesIntegrityCheck(connection))
        return DatabaseFileProblem::Damaged;
    if (!HasEveryTable(connection))
        return DatabaseFileProblem::MissingTables;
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
        return QStringLiteral("数据库已损坏，未通过完整性检查");
    case DatabaseFileProblem::MissingTables:
        return QStringLiteral("数据库中缺少本程序的数据表");
    }
    return {};
}
