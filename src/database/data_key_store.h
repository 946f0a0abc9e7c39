#pragma once
// The data key of a file protected by the login password. A random 32-byte
// key encrypts the database; it is stored only sealed, once under a key
// derived from the password and once under a key derived from the recovery
// code (Argon2id with a stored salt, XChaCha20-Poly1305), in the key store
// file beside the data. A new password seals the same data key again, so a
// change never rewrites the database; setting the first password and
// clearing the last re-encrypt it once.

#include "platform/key_store_file.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>

// The Argon2id cost of new wrappings. Tests use the smallest one.
struct KdfCost {
    std::uint32_t Passes = 2;
    std::uint32_t MemoryKiB = 64 * 1024;
};
KdfCost ProgramKdfCost();

// A secret held in memory only as long as needed and wiped when dropped.
class CSecretBytes {
public:
    CSecretBytes() = default;
    explicit CSecretBytes(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    CSecretBytes(const CSecretBytes&) = delete;
    CSecretBytes& operator=(const CSecretBytes&) = delete;
    CSecretBytes(CSecretBytes&& other) noexcept : m_bytes(std::exchange(other.m_bytes, {})) {}
    CSecretBytes& operator=(CSecretBytes&& other) noexcept;
    ~CSecretBytes() { Wipe(); }

    const QByteArray& Bytes() const { return m_bytes; }
    bool IsEmpty() const { return m_bytes.isEmpty(); }
    void Wipe();

private:
    QByteArray m_bytes;
};

// The engine's raw-key text, x'<64 hex digits>', of a data key.
QString RawKeyText(const CSecretBytes& key);

// A new recovery code: 24 characters of an alphabet without look-alikes
// (no 0/O, 1/I), in six groups of four joined by "-".
QString NewRecoveryCode();
// The code as typed with blanks, dashes and small letters removed; empty
// when it cannot be a recovery code.
QString NormalizedRecoveryCode(const QString& typed);

enum class UnlockFailure { None, Wrong, Damaged };

struct UnlockResult {
    CSecretBytes Key;
    UnlockFailure Failure = UnlockFailure::Wrong;
    bool ByRecoveryCode = false;
};

// The new key store of a password set where none was.
struct NewDataKey {
    KeyStoreEntry Entry;
    CSecretBytes Key;
    QString RecoveryCode;
};

class CDataKeyStore {
public:
    explicit CDataKeyStore(KdfCost cost = ProgramKdfCost());

    // A new random data key sealed under password and a new recovery code;
    // nothing when the password is empty or the library fails.
    std::optional<NewDataKey> Create(const QString& password) const;
    // entry with its password wrapping replaced by one under newPassword
    // (the recovery wrapping stays); nothing when it cannot be sealed.
    std::optional<KeyStoreEntry> Rewrapped(const KeyStoreEntry& entry, const CSecretBytes& key,
                                           const QString& newPassword) const;
    // The data key from the password or the recovery code typed. Damaged
    // when the slot it needs cannot be read (the other may still open it).
    UnlockResult Unlock(const KeyStoreRead& stored, const QString& typed) const;

private:
    std::optional<KeySlot> Seal(const QByteArray& keyId, KeySlotKind kind, const CSecretBytes& key,
                                const QByteArray& secret) const;

    KdfCost m_cost;
};
