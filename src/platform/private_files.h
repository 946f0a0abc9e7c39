#pragma once
// The data home holds the user's records and settings, so it is the user's
// alone: its folders are 0700 and the files in them 0600, whatever the umask
// the program was started with.

#include <QString>

// Mode bits of a private folder and a private file.
inline constexpr unsigned kPrivateFolderMode = 0700;
inline constexpr unsigned kPrivateFileMode = 0600;

// From now on every file and folder this process creates is readable by the
// user only (the process umask gains 077). Then the data home and its
// config/ and backup/ folders are made where missing and set to 0700, and the
// regular files directly inside them to 0600; their contents are left alone,
// and symbolic links are neither followed nor changed. False when the data
// home could not be made.
bool SecureDataHome();

// Sets a regular file (not a symbolic link) to 0600; false when it could not.
bool MakeFilePrivate(const QString& path);
