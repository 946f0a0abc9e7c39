#pragma once
// The key of an existing encrypted file, derived here from the password and
// the salt at the start of the file the way the engine derives it
// (PBKDF2-HMAC-SHA1, 64,000 rounds, a 32-byte key). Handed to the engine as
// a raw key it skips the engine's own derivation, which takes three times as
// long and is the slowest step of every opening.

#include <QByteArray>
#include <QString>

// PBKDF2 with HMAC-SHA1 (RFC 8018): `length` bytes from `rounds` rounds;
// empty when the engine's library offers no SHA-1.
QByteArray Pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int rounds,
                          int length);

// The engine's raw-key text, x'<64 hex digits>', for the file at `path` and
// `password`; empty when the file has no salt to read (missing or too short)
// or the key cannot be derived.
QByteArray RawFileKey(const QString& path, const QString& password);
