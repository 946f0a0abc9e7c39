#pragma once
// The stored form of the data key's two wrappings (config/key.cfg, and a
// copy beside each backup point made while a password is set) and of the
// login's wrong-attempt counter (config/login.cnt). Only the layout lives
// here: fixed sizes, little-endian numbers, a check sum over every part, so a
// damaged file is told apart from a wrong password. The wrapping itself is
// the data key store's (database/data_key_store.h).

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// Bounds of the Argon2id cost a stored wrapping may ask for: a planted entry
// with a huge cost would freeze every login attempt.
inline constexpr std::uint32_t kMinKdfPasses = 1;
inline constexpr std::uint32_t kMaxKdfPasses = 4;
inline constexpr std::uint32_t kMinKdfMemoryKiB = 8;
inline constexpr std::uint32_t kMaxKdfMemoryKiB = 2 * 64 * 1024;

inline constexpr int kKeyIdBytes = 16;
inline constexpr int kKdfSaltBytes = 16;
inline constexpr int kWrapNonceBytes = 24;
inline constexpr int kDataKeyBytes = 32;
inline constexpr int kWrappedKeyBytes = kDataKeyBytes + 16;

enum class KeySlotKind : std::uint32_t { Password = 1, Recovery = 2 };

// The data key sealed under a key derived from a password or the recovery
// code.
struct KeySlot {
    std::uint32_t Passes = 0;
    std::uint32_t MemoryKiB = 0;
    QByteArray Salt;
    QByteArray Nonce;
    QByteArray Wrapped;
    // False when the slot's bytes failed their check or its cost is out of
    // bounds: it can open nothing.
    bool Intact = false;
};

struct KeyStoreEntry {
    // Random, not derived from the key: tells whether two entries wrap the
    // same data key without unwrapping either.
    QByteArray KeyId;
    KeySlot Password;
    KeySlot Recovery;
};

enum class KeyStoreState { Missing, Present, Damaged };

struct KeyStoreRead {
    KeyStoreState State = KeyStoreState::Missing;
    KeyStoreEntry Entry; // when Present
};

// config/key.cfg in the data home.
QString KeyStoreFilePath();
// The key store beside the database file at databasePath.
QString KeyStorePathFor(const QString& databasePath);
// The copy that belongs to backup point `pointName` in backupFolder:
// backupFolder + "keys/" + pointName + ".key" (a folder of its own, so the
// backup list never shows it).
QString BackupKeyFilePath(const QString& backupFolder, const QString& pointName);

QByteArray SerializeKeyStore(const KeyStoreEntry& entry);
// Present when the header is sound (a slot may still be damaged); Damaged for
// any other non-empty bytes.
KeyStoreRead ParseKeyStore(const QByteArray& bytes);
// Missing when there is no file at path.
KeyStoreRead ReadKeyStoreFile(const QString& path);

// Writes bytes to path through a temporary file that is flushed to the disk
// and renamed into place, then flushes the folder: after a kill or a power
// loss the file is the old one or the new one, whole. Readable by the user
// only.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);
// Removes path and flushes its folder; true when no file is left.
bool RemoveFileDurably(const QString& path);

// The login's wrong attempts in a row, kept across starts.
struct LoginCounter {
    std::uint32_t WrongAttempts = 0;
    std::int64_t LastWrongMs = 0; // ms since the epoch
};

// config/login.cnt in the data home.
QString LoginCounterFilePath();
QByteArray SerializeLoginCounter(const LoginCounter& counter);
// Nothing for bytes that are no sound counter.
std::optional<LoginCounter> ParseLoginCounter(const QByteArray& bytes);
