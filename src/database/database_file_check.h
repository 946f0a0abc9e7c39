#pragma once
// Whether a file may take the place of the car database: a regular file
// (never a symbolic link, folder or device) that opens with the database key,
// passes the engine's integrity check and holds every table of the schema.
// Nothing is written to the file while it is checked.

#include <QString>

enum class DatabaseFileProblem {
    None,
    Missing,       // no such file
    NotRegular,    // a symbolic link, folder, device or pipe
    Empty,         // 0 bytes: opening it would make a new, empty database
    NotOpenable,   // no database, or keyed with another key
    Damaged,       // the integrity check found faults
    MissingTables, // a database, but not one of this program
};

// The problem of the file at path; the path itself must not be a symbolic link.
DatabaseFileProblem CheckDatabaseFile(const QString& path, const QString& key);

// The reason shown to the user, for example "文件不是本程序的数据库，或密钥不符".
QString DatabaseFileProblemText(DatabaseFileProblem problem);
