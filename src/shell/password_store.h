#pragma once
// The login password of the profile entry "User"/"Pin". Only a salted
// Argon2id hash is stored; a typed password is checked by hashing it again,
// never by decoding what is stored. The login dialog and the password page
// both go through this class.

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
    // Stores the hash of password; false when hashing failed (nothing stored).
    bool SetPassword(const QString& password);
    // Removes the password: the next start asks for none.
    void ClearPassword();

    // The libsodium hash string of password (interactive limits), empty on failure.
    static QString HashPassword(const QString& password);
    static bool VerifyPassword(const QString& hash, const QString& typed);

private:
    QSettings& m_profile;
};
