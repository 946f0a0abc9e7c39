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

bool CPasswordStore::SetPassword(const QString& password) {
    const QString hash = HashPassword(password);
    if (hash.isEmpty())
        return false;
    m_profile.setValue(kPinKey, hash);
    m_profile.sync();
    return true;
}

void CPasswordStore::ClearPassword() {
    m_profile.setValue(kPinKey, QString());
    m_profile.sync();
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
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}
