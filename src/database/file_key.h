#pragma once
// The key of an existing encrypted file, derived here from the password and
// the salt at the start of the file the way the engine derives it
// (PBKDF2-HMAC-SHA1, 64,000 rounds, a 32-byte key). Handed to the engine as
// a raw key it skips the engine's own derivation, which takes several times
// as long and would be the slowest step of every opening.

#include <QByteArray>
#include <QString>

// How the rounds are hashed: on the processor's SHA instructions where it
// has them, or always with the library's SHA-1, one block after the other.
enum class Sha1Rounds { Fastest, Portable };

// PBKDF2 with HMAC-SHA1 (RFC 8018): `length` bytes from `rounds` rounds;
// empty when the engine's library offers no SHA-1.
QByteArray Pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int rounds,
                          int length, Sha1Rounds hashing = Sha1Rounds::Fastest);

// The engine's raw-key text, x'<64 hex digits>', for the file at `path` and
// `password`; empty when the file has no salt to read (missing or too short)
// or the key cannot be derived.
QByteArray RawFileKey(const QString& path, const QString& password);
