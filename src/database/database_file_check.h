#pragma once
// Whether a file may take the place of the car database: a regular file
// (never a symbolic link, folder or device) that opens with the database key,
// passes the engine's integrity check, holds every table of the schema with
// every column of it (more columns are allowed, as files of older versions
// have) and no trigger or view: the program makes neither, and one brought in
// with a file would run inside the program's own statements. Such a file is
// refused, not mended. Nothing is written to the file while it is checked.

#include <QString>

enum class DatabaseFileProblem {
    None,
    Missing,        // no such file
    NotRegular,     // a symbolic link, folder, device or pipe
    Empty,          // 0 bytes: opening it would make a new, empty database
    NotOpenable,    // no database, or keyed with another key
    Damaged,        // cut short, or the integrity check found faults
    MissingTables,  // a database, but not one of this program
    MissingColumns, // a table lacks columns of this program
    ForeignObjects, // it holds triggers or views
};

// The problem of the file at path; the path itself must not be a symbolic link.
DatabaseFileProblem CheckDatabaseFile(const QString& path, const QString& key);

// The reason shown to the user, for example "文件不是本程序的数据库，或密钥不符".
QString DatabaseFileProblemText(DatabaseFileProblem problem);

// "数据库打开失败！" with the file and why it did not open, from the result
// of the connection's failed Open (CAdoConnection::OpenResult): another key or
// no database, damaged or incomplete, no access.
QString DatabaseOpenFailureText(const QString& path, int openResult);
