#include "password_store.h"

#include <QSettings>
#include <sodium.h>

namespace {

const QString kPinKey = QStringLiteral("User/Pin");

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

CPasswordStore::CPasswordStore(QSettings& profile) : m_profile(profile) {}

QString CPasswordStore::StoredHash() const {
    return m_profile.value(kPinKey, QString()).toString();
}

bool CPasswordStore::HasPassword() const {
    return !StoredHash().isEmpty();
}

bool CPasswordStore::Verify(const QString& typed) const {
    return VerifyPassword(StoredHash(), typed);
}

bool CPasswordStore::IsDamaged() const {
    const QByteArray stored = StoredHash().toLatin1();
    return !stored.isEmpty() &&
           (stored.size() >= crypto_pwhash_STRBYTES || !HasAcceptableCost(stored));
}

bool CPasswordStore::SetPassword(const QString& password) {
    const QString hash = HashPassword(password);
    if (hash.isEmpty())
        return false;
    return Store(hash);
}

bool CPasswordStore::ClearPassword() {
    return Store(QString());
}

bool CPasswordStore::Store(const QString& hash) {
    m_profile.setValue(kPinKey, hash);
    // QSettings keeps a value it could not write in memory and reads it back
    // from there: only the status after a sync tells whether it reached the
    // disk and the next start will see it.
    m_profile.sync();
    return m_profile.status() == QSettings::NoError;
}

bool CPasswordStore::HasAcceptableCost(const QByteArray& hash) {
    // "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$salt$hash", as libsodium writes it.
    const QList<QByteArray> parts = hash.split('$');
    if (parts.size() != 6 || !parts[0].isEmpty() || parts[1] != "argon2id" || parts[2] != "v=19")
        return false;
    const QList<QByteArray> costs = parts[3].split(',');
    if (costs.size() != 3 || !costs[0].startsWith("m=") || !costs[1].startsWith("t=") ||
        !costs[2].startsWith("p="))
        return false;
    bool memoryOk = false;
    bool passesOk = false;
    bool lanesOk = false;
    const qulonglong memoryKiB = costs[0].mid(2).toULongLong(&memoryOk);
    const qulonglong passes = costs[1].mid(2).toULongLong(&passesOk);
    const qulonglong lanes = costs[2].mid(2).toULongLong(&lanesOk);
    return memoryOk && passesOk && lanesOk && memoryKiB <= kMaxMemoryKiB && passes <= kMaxPasses &&
           lanes == 1;
}

QString CPasswordStore::HashPassword(const QString& password) {
    if (!SodiumReady())
        return {};
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool CPasswordStore::VerifyPassword(const QString& hash, const QString& typed) {
    if (hash.isEmpty() || !SodiumReady())
        return false;
    // The stored text may be anything; libsodium needs a terminated string
    // that fits its buffer, and rejects whatever is no hash of its own.
    const QByteArray stored = hash.toLatin1();
    if (stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    // The cost is read from the stored text: a planted hash with huge
    // parameters would freeze every login attempt for minutes.
    if (!HasAcceptableCost(stored))
        return false;
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}
