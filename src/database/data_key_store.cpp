/*
 * Creates, rewraps and opens the database's data key with libsodium. WrappingKey derives a key
 * with Argon2id from a secret and a slot's own salt and cost. Seal and Open encrypt or decrypt the
 * data key with that key under XChaCha20-Poly1305, binding the entry's key id and the slot kind.
 * Create fills both slots, Rewrapped replaces only the password slot, and Unlock tries the
 * password slot first, then the recovery slot. Secret byte arrays are wiped right after use.
 */
#include "data_key_store.h"

#include <cstring>
#include <sodium.h>

namespace {

// 32 characters, so randombytes_uniform(32) picks each one with equal chance, and a 24-character
// code carries 24 × 5 = 120 bits.
const char kRecoveryAlphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr int kRecoveryLength = 24;
constexpr int kRecoveryGroup = 4;

// sodium_init runs once, on the first call, and its result is kept. A failure makes Create,
// Rewrapped, Unlock and NewRecoveryCode give nothing.
bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

void WipeBytes(QByteArray& bytes) {
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    bytes.clear();
}

QByteArray RandomBytes(int size) {
    QByteArray bytes(size, '\0');
    randombytes_buf(bytes.data(), static_cast<size_t>(size));
    return bytes;
}

// What the wrapping binds besides the key: the entry it belongs to and the
// slot, so a slot cannot be moved into another entry or place.
QByteArray AssociatedData(const QByteArray& keyId, KeySlotKind kind) {
    // keyId's bytes followed by one byte for the kind, so the same key id gives different
    // associated data for Password and Recovery.
    return keyId + static_cast<char>(kind);
}

// The key that seals the data key, from the secret and the slot's cost.
CSecretBytes WrappingKey(const QByteArray& secret, const KeySlot& slot) {
    QByteArray key(crypto_aead_xchacha20poly1305_ietf_KEYBYTES, '\0');
    // The cost comes from the slot, not from m_cost, so a slot sealed at another cost still opens.
    // On failure the key is wiped, and the empty result tells the caller.
    if (crypto_pwhash(reinterpret_cast<unsigned char*>(key.data()),
                      static_cast<unsigned long long>(key.size()), secret.constData(),
                      static_cast<unsigned long long>(secret.size()),
                      reinterpret_cast<const unsigned char*>(slot.Salt.constData()), slot.Passes,
                      static_cast<size_t>(slot.MemoryKiB) * 1024,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        WipeBytes(key);
    return CSecretBytes(std::move(key));
}

CSecretBytes Open(const QByteArray& keyId, KeySlotKind kind, const KeySlot& slot,
                  const QByteArray& secret) {
    const CSecretBytes wrapping = WrappingKey(secret, slot);
    if (wrapping.IsEmpty())
        return {};
    QByteArray key(kDataKeyBytes, '\0');
    unsigned long long length = 0;
    const QByteArray ad = AssociatedData(keyId, kind);
    // A wrong secret, an altered slot, another entry's key id or the other slot kind all fail
    // authentication and leave an empty key.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(key.data()), &length, nullptr,
            reinterpret_cast<const unsigned char*>(slot.Wrapped.constData()),
            static_cast<unsigned long long>(slot.Wrapped.size()),
            reinterpret_cast<const unsigned char*>(ad.constData()),
            static_cast<unsigned long long>(ad.size()),
            reinterpret_cast<const unsigned char*>(slot.Nonce.constData()),
            reinterpret_cast<const unsigned char*>(wrapping.Bytes().constData())) != 0 ||
        length != kDataKeyBytes)
        WipeBytes(key);
    return CSecretBytes(std::move(key));
}

} // namespace

KdfCost ProgramKdfCost() {
    return {};
}

// Wipes the held secret first, then takes the other's bytes and leaves the other empty. The self
// check keeps x = std::move(x) from wiping x.
CSecretBytes& CSecretBytes::operator=(CSecretBytes&& other) noexcept {
    if (this != &other) {
        Wipe();
        m_bytes = std::exchange(other.m_bytes, {});
    }
    return *this;
}

void CSecretBytes::Wipe() {
    WipeBytes(m_bytes);
}

QString RawKeyText(const CSecretBytes& key) {
    QByteArray hex = key.Bytes().toHex();
    const QString text = QStringLiteral("x'") + QString::fromLatin1(hex) + QLatin1Char('\'');
    WipeBytes(hex);
    return text;
}

QString NewRecoveryCode() {
    if (!SodiumReady())
        return {};
    QString code;
    for (int i = 0; i < kRecoveryLength; ++i) {
        // A dash goes before characters 4, 8, 12, 16 and 20, giving six groups of four and 29
        // characters in all.
        if (i > 0 && i % kRecoveryGroup == 0)
            code += QLatin1Char('-');
        code += QLatin1Char(kRecoveryAlphabet[randombytes_uniform(sizeof kRecoveryAlphabet - 1)]);
    }
    return code;
}

QString NormalizedRecoveryCode(const QString& typed) {
    QString code;
    for (const QChar c : typed) {
        if (c.isSpace() || c == QLatin1Char('-'))
            continue;
        const QChar upper = c.toUpper();
        // A character outside the alphabet, such as 0, O, 1 or I, empties the whole result instead
        // of being skipped. "abcd-efgh..." becomes "ABCDEFGH...".
        if (upper.unicode() > 127 || !std::strchr(kRecoveryAlphabet, upper.toLatin1()))
            return {};
        code += upper;
    }
    return code.size() == kRecoveryLength ? code : QString();
}

CDataKeyStore::CDataKeyStore(KdfCost cost) : m_cost(cost) {}

std::optional<KeySlot> CDataKeyStore::Seal(const QByteArray& keyId, KeySlotKind kind,
                                           const CSecretBytes& key,
                                           const QByteArray& secret) const {
    KeySlot slot;
    slot.Passes = m_cost.Passes;
    slot.MemoryKiB = m_cost.MemoryKiB;
    // A fresh salt and nonce for each seal, so sealing the same key twice under one password gives
    // different slots.
    slot.Salt = RandomBytes(kKdfSaltBytes);
    slot.Nonce = RandomBytes(kWrapNonceBytes);
    const CSecretBytes wrapping = WrappingKey(secret, slot);
    if (wrapping.IsEmpty())
        return std::nullopt;
    slot.Wrapped = QByteArray(kWrappedKeyBytes, '\0');
    const QByteArray ad = AssociatedData(keyId, kind);
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        reinterpret_cast<unsigned char*>(slot.Wrapped.data()), nullptr,
        reinterpret_cast<const unsigned char*>(key.Bytes().constData()),
        static_cast<unsigned long long>(key.Bytes().size()),
        reinterpret_cast<const unsigned char*>(ad.constData()),
        static_cast<unsigned long long>(ad.size()), nullptr,
        reinterpret_cast<const unsigned char*>(slot.Nonce.constData()),
        reinterpret_cast<const unsigned char*>(wrapping.Bytes().constData()));
    slot.Intact = true;
    return slot;
}

std::optional<NewDataKey> CDataKeyStore::Create(const QString& password) const {
    if (password.isEmpty() || !SodiumReady())
        return std::nullopt;
    NewDataKey created;
    created.Key = CSecretBytes(RandomBytes(kDataKeyBytes));
    created.RecoveryCode = NewRecoveryCode();
    created.Entry.KeyId = RandomBytes(kKeyIdBytes);
    QByteArray secret = password.toUtf8();
    const std::optional<KeySlot> byPassword =
        Seal(created.Entry.KeyId, KeySlotKind::Password, created.Key, secret);
    WipeBytes(secret);
    // The recovery slot is sealed under the normalized code, without dashes, which is the same
    // form Unlock derives from typed text. A code typed in lower case or with spaces therefore
    // still opens it.
    secret = NormalizedRecoveryCode(created.RecoveryCode).toLatin1();
    const std::optional<KeySlot> byCode =
        Seal(created.Entry.KeyId, KeySlotKind::Recovery, created.Key, secret);
    WipeBytes(secret);
    // Both slots must seal; otherwise the new key is dropped, and the CSecretBytes destructor
    // wipes it.
    if (!byPassword || !byCode)
        return std::nullopt;
    created.Entry.Password = *byPassword;
    created.Entry.Recovery = *byCode;
    return created;
}

std::optional<KeyStoreEntry> CDataKeyStore::Rewrapped(const KeyStoreEntry& entry,
                                                      const CSecretBytes& key,
                                                      const QString& newPassword) const {
    // The key must be a full data key. KeyId and the recovery slot are copied unchanged, so the
    // recovery code still opens the entry.
    if (newPassword.isEmpty() || key.Bytes().size() != kDataKeyBytes || !SodiumReady())
        return std::nullopt;
    QByteArray secret = newPassword.toUtf8();
    const std::optional<KeySlot> slot = Seal(entry.KeyId, KeySlotKind::Password, key, secret);
    WipeBytes(secret);
    if (!slot)
        return std::nullopt;
    KeyStoreEntry changed = entry;
    changed.Password = *slot;
    return changed;
}

UnlockResult CDataKeyStore::Unlock(const KeyStoreRead& stored, const QString& typed) const {
    UnlockResult result;
    if (stored.State == KeyStoreState::Damaged) {
        result.Failure = UnlockFailure::Damaged;
        return result;
    }
    // Any state other than Present or Damaged, an empty typed text or a library failure returns an
    // empty key with Failure left as Wrong.
    if (stored.State != KeyStoreState::Present || typed.isEmpty() || !SodiumReady())
        return result;
    const KeyStoreEntry& entry = stored.Entry;
    bool damaged = false;
    if (entry.Password.Intact) {
        QByteArray secret = typed.toUtf8();
        result.Key = Open(entry.KeyId, KeySlotKind::Password, entry.Password, secret);
        WipeBytes(secret);
    } else {
        damaged = true;
    }
    // Only what has the shape of a recovery code costs a second derivation.
    const QString code = NormalizedRecoveryCode(typed);
    // The recovery slot is tried only when the password slot gave nothing and the text normalizes
    // to 24 alphabet characters.
    if (result.Key.IsEmpty() && !code.isEmpty()) {
        if (entry.Recovery.Intact) {
            QByteArray secret = code.toLatin1();
            result.Key = Open(entry.KeyId, KeySlotKind::Recovery, entry.Recovery, secret);
            WipeBytes(secret);
            result.ByRecoveryCode = !result.Key.IsEmpty();
        } else {
            damaged = true;
        }
    }
    // An unreadable slot makes the result Damaged only when no slot opened; otherwise an empty key
    // stays Wrong.
    if (!result.Key.IsEmpty())
        result.Failure = UnlockFailure::None;
    else if (damaged)
        result.Failure = UnlockFailure::Damaged;
    return result;
}
