#pragma once
// The generic database object: owns the one connection to an encrypted
// database file and knows how to create the file, list and create tables and
// change the file's key. The car database builds its store on it.

#include "ado_connection.h"
#include "platform/prompt.h"

#include <QSet>
#include <QString>
#include <vector>

enum class FieldType { Text, Double, Integer, Blob };

// One column of a table definition; Size is the width of a text column in
// characters, 0 otherwise.
struct CMyField {
    QString Name;
    FieldType Type = FieldType::Text;
    int Size = 0;
};

// A table definition: its name and its columns in order (after "NO", the
// auto-increment key every table starts with).
struct CMyTable {
    QString Name;
    std::vector<CMyField> Fields;
};

class CMyDatabase {
public:
    // newFilePassword keys every file this object creates.
    CMyDatabase(PromptFunction prompt, const QString& newFilePassword);
    CMyDatabase(const CMyDatabase&) = delete;
    CMyDatabase& operator=(const CMyDatabase&) = delete;
    virtual ~CMyDatabase();

    // A user table of exactly that name (letter case counts) exists in the
    // open file.
    bool TableExists(const QString& name);
    // The names of the open file's tables or of its indexes (`type` "table"
    // or "index"), read in one go rather than asked for one by one.
    QSet<QString> SchemaNames(const QString& type);
    // True when the table exists afterwards; an existing table is kept.
    bool CreateTable(const CMyTable& table);
    // Adds the column to an existing table; its rows read empty or 0 in it.
    bool AddColumn(const CMyTable& table, const CMyField& field);
    // Creates a new, empty file keyed with the new-file password; false when
    // the path is taken or the engine fails.
    bool CreateDatabaseFile(const QString& path);
    // Re-keys the file at path from oldPassword to newPassword on a
    // connection of its own; the file must not be open elsewhere. Both
    // passwords must be non-empty. Failures are reported through the prompt.
    bool ChangePassword(const QString& oldPassword, const QString& newPassword,
                        const QString& path);

protected:
    PromptFunction m_prompt;
    QString m_newFilePassword;
    CAdoConnection m_connection;
};
