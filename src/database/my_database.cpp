/*
 * Turns table definitions into SQL for the connection this object owns and reads the file's schema
 * to find tables. It creates and re-keys database files on connections of their own rather than on
 * m_connection. Failing statements come back as false; only ChangePassword shows a prompt.
 */
#include "my_database.h"

#include <QFileInfo>

namespace {

// Wraps a name in double quotes and doubles any quote inside it, so a"b becomes "a""b" and cannot
// end the identifier early.
QString Quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Declared types keep the widths of text columns ("TEXT(255)"); the engine
// derives the column affinity from them.
QString DeclaredType(const CMyField& field) {
    switch (field.Type) {
    case FieldType::Text:
        return QStringLiteral("TEXT(%1)").arg(field.Size);
    case FieldType::Double:
        return QStringLiteral("DOUBLE");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::Blob:
        return QStringLiteral("BLOB");
    }
    // A FieldType value outside the four cases gives an empty declared type.
    return {};
}

} // namespace

CMyDatabase::CMyDatabase(PromptFunction prompt, const QString& newFilePassword)
    : m_prompt(prompt), m_newFilePassword(newFilePassword), m_connection(std::move(prompt)) {}

CMyDatabase::~CMyDatabase() = default;

bool CMyDatabase::TableExists(const QString& name) {
    if (!m_connection.IsOpen())
        return false;
    auto tables = m_connection.OpenSchemaTables();
    if (!tables)
        return false;
    // Rows of any type other than TABLE are skipped before their names are read.
    const int nameColumn = tables->ColumnIndex(QStringLiteral("TABLE_NAME"));
    const int typeColumn = tables->ColumnIndex(QStringLiteral("TABLE_TYPE"));
    for (; !tables->IsEOF(); tables->MoveNext()) {
        QString tableName, tableType;
        if (tables->GetValueString(typeColumn, tableType) && tableType == QLatin1String("TABLE") &&
            tables->GetValueString(nameColumn, tableName) && tableName == name)
            return true;
    }
    return false;
}

QSet<QString> CMyDatabase::SchemaNames(const QString& type) {
    QSet<QString> names;
    auto rs = m_connection.QueryQuietly(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = ?"), {type});
    // A failed query or a closed rowset yields an empty set rather than an error.
    for (; rs && rs->IsOpen() && !rs->IsEOF(); rs->MoveNext()) {
        QString name;
        if (rs->GetValueString(0, name))
            names.insert(name);
    }
    return names;
}

bool CMyDatabase::CreateTable(const CMyTable& table) {
    // An existing table is accepted as it stands; its columns are not compared with the
    // definition.
    if (TableExists(table.Name))
        return true;
    // Every table gets the NO key first, then the fields in order; a text field Name of Size 20
    // becomes "Name" TEXT(20).
    QStringList columns{QStringLiteral("\"NO\" INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const CMyField& field : table.Fields)
        columns << Quoted(field.Name) + QLatin1Char(' ') + DeclaredType(field);
    return m_connection.ExecuteQuietly(
        QStringLiteral("CREATE TABLE %1 (%2)")
            .arg(Quoted(table.Name), columns.join(QStringLiteral(", "))));
}

bool CMyDatabase::AddColumn(const CMyTable& table, const CMyField& field) {
    // Neither the table's existence nor the column's absence is checked here; the engine's result
    // decides the return value.
    return m_connection.ExecuteQuietly(
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
            .arg(Quoted(table.Name), Quoted(field.Name), DeclaredType(field)));
}

bool CMyDatabase::CreateDatabaseFile(const QString& path) {
    if (QFileInfo::exists(path))
        return false;
    // Uses a connection of its own, so m_connection is left as it was.
    CAdoConnection creator;
    return creator.Open(path, m_newFilePassword, CAdoConnection::OpenMode::CreateNew);
}

bool CMyDatabase::ChangePassword(const QString& oldPassword, const QString& newPassword,
                                 const QString& path) {
    if (!QFileInfo::exists(path))
        return false;
    CAdoConnection changer;
    // The first failing check sets the error and stops the chain. changed becomes true only when
    // Rekey succeeds, and only then is the prompt skipped.
    bool changed = false;
    QString error;
    if (oldPassword.isEmpty() || newPassword.isEmpty())
        error = QStringLiteral("an empty password cannot be changed or set");
    else if (!changer.Open(path, oldPassword))
        error = QStringLiteral("file is not a database or the password is wrong");
    else if (!(changed = changer.Rekey(newPassword)))
        error = changer.LastError();
    if (!changed)
        ShowPrompt(m_prompt, QStringLiteral("error descirbe: ") + error, QStringLiteral("Torvo"),
                   PromptIcon::Warning);
    return changed;
}
