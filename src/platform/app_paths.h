#pragma once
// Where the program and its data live. The program folder is read-only once
// installed; the data home holds config/ and backup/ and is TORVO_HOME when
// set, else the user's data folder.

#include <QString>

// The folder of the running executable, ending in "/".
QString GetModuleFolder();

// The data home, ending in "/".
QString DataHome();

// DataHome() + "config/" and DataHome() + "backup/".
QString ConfigFolder();
QString BackupFolder();

// ConfigFolder() + "CAR.mdb": the one database file.
QString DatabaseFilePath();

// The database password setting: TORVO_DB_PASSWORD when set, else the profile
// entry "Database"/"Password", else the default "fjord".
QString DatabasePasswordSetting();

// The single-instance lock file "torvo.lock" inside the data home, by its
// canonical path: one copy runs per data home however it is spelled, separate
// data homes (tests, portable copies) never block each other, and the restore
// tool finds the lock from the data home alone, whatever else its
// environment holds.
QString SingleInstanceLockPath();
