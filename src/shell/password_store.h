#pragma once
// The login password of the profile entry "User"/"Pin". Only a salted
// Argon2id hash is stored; a typed password is checked by hashing it again,
// never by decoding what is stored. The login dialog and the password page
// both go through this class.

#include <QByteArray>
#include <QString>

class QSettings;

class CPasswordStore {
public:
    // profile: the application profile (QSettings("TorvoCars", "Torvo")), or
    // a test's own settings object.
    explicit CPasswordStore(QSettings& profile);

    // The stored hash; empty when no password is set.
    QString StoredHash() const;
    bool HasPassword() const;
    // True when typed is the stored password. Without a stored password
    // nothing matches; a stored value that is no valid hash matches nothing.
    bool Verify(const QString& typed) const;
    // A stored value that is no hash this program wrote: no password can
    // match it.
    bool IsDamaged() const;
    // Stores the hash of password; false when hashing failed or the profile
    // could not be written (the next start would not see it).
    bool SetPassword(const QString& password);
    // Removes the password: the next start asks for none. False when the
    // profile could not be written.
    bool ClearPassword();

    // The libsodium hash string of password (interactive limits), empty on failure.
    static QString HashPassword(const QString& password);
    // A stored value whose cost exceeds these limits is no usable entry: it
    // matches nothing. They are twice what HashPassword writes (64 MiB, 2
    // passes), so one attempt costs at most about four times a normal one.
    static constexpr qulonglong kMaxMemoryKiB = 2 * 64 * 1024;
    static constexpr qulonglong kMaxPasses = 4;
    static bool VerifyPassword(const QString& hash, const QString& typed);
    // True for an Argon2id hash text within the limits above, one lane.
    static bool HasAcceptableCost(const QByteArray& hash);

private:
    bool Store(const QString& hash);

    QSettings& m_profile;
};
