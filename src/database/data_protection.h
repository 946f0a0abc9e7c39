#pragma once
// The data file under the login password: whether a password protects it,
// the key it opens with after the login, and setting, changing or clearing
// the password so that a kill at any moment leaves a file that opens with
// the old password or the new one.
//
// The order of the steps carries that promise. Setting the first password
// writes the key store before the file is re-encrypted under the data key;
// clearing re-encrypts the file under the key setting before the key store
// goes. While a key store exists the login is asked for, and a file found
// still (or again) under the key setting is re-encrypted under the data key
// after the login, which finishes an interrupted change either way.

#include "car_database.h"
#include "data_key_store.h"

#include <QString>
#include <optional>

class CDataProtection {
public:
    // keyStorePath: config/key.cfg; settingKey: the database password setting
    // (the key of an unprotected file).
    CDataProtection(const QString& keyStorePath, const QString& settingKey,
                    KdfCost cost = ProgramKdfCost());

    KeyStoreRead Stored() const;
    // A key store exists, sound or not: the login is asked for.
    bool PasswordInForce() const;
    UnlockResult Unlock(const QString& typed) const;

    // The key text the database at dbPath opens with under the data key. A
    // file still under the key setting is re-encrypted first.
    QString PrepareFile(const QString& dbPath, const CSecretBytes& key) const;

    // The first password on the open database: a new data key, stored, then
    // the file re-encrypted under it. The recovery code to show the user
    // once; nothing when it failed (the file then keeps its key).
    std::optional<QString> SetPassword(CCarDatabase& database, const QString& password) const;
    // A new password for the data key (unlocked by the old password or the
    // recovery code): only the key store changes.
    bool ChangePassword(const CSecretBytes& key, const QString& newPassword) const;
    // Back to the key setting: the file re-encrypted, then the key store
    // removed.
    bool ClearPassword(CCarDatabase& database) const;

private:
    QString m_keyStorePath;
    QString m_settingKey;
    CDataKeyStore m_keys;
};
