/*
 * Ties the key store file to the encryption of the open database. Whether the store file exists
 * decides whether a login is asked for, and Unlock passes the read store and the typed text to the
 * key store. The set and clear steps order the store write and the file re-key so that
 * PrepareFile, run with the unlocked key, can finish an interrupted step.
 */
#include "data_protection.h"

#include <QFileInfo>

CDataProtection::CDataProtection(const QString& keyStorePath, const QString& settingKey,
                                 KdfCost cost)
    : m_keyStorePath(keyStorePath), m_settingKey(settingKey), m_keys(cost) {}

KeyStoreRead CDataProtection::Stored() const {
    return ReadKeyStoreFile(m_keyStorePath);
}

bool CDataProtection::PasswordInForce() const {
    return QFileInfo::exists(m_keyStorePath);
}

UnlockResult CDataProtection::Unlock(const QString& typed) const {
    return m_keys.Unlock(Stored(), typed);
}

QString CDataProtection::PrepareFile(const QString& dbPath, const CSecretBytes& key) const {
    const QString rawKey = RawKeyText(key);
    // With no file there is nothing to re-encrypt, so the raw key text is returned as it is.
    if (!QFileInfo::exists(dbPath))
        return rawKey;
    CAdoConnection connection;
    // A file that already opens under the data key needs nothing more.
    if (connection.Open(dbPath, rawKey))
        return rawKey;
    // A file still under the key setting is re-encrypted under the data key. If neither key opens
    // it, the raw key text is returned all the same.
    if (connection.Open(dbPath, m_settingKey))
        connection.Rekey(rawKey);
    return rawKey;
}

std::optional<QString> CDataProtection::SetPassword(CCarDatabase& database,
                                                    const QString& password) const {
    std::optional<NewDataKey> created = m_keys.Create(password);
    // The store is written before the file is re-keyed, so a kill between the two leaves a store
    // whose login re-keys the file through PrepareFile.
    if (!created || !WriteFileAtomically(m_keyStorePath, SerializeKeyStore(created->Entry)))
        return std::nullopt;
    if (!database.RekeyOpenFile(RawKeyText(created->Key))) {
        // The file keeps its old key, so the store that would ask for a login is removed.
        RemoveFileDurably(m_keyStorePath);
        return std::nullopt;
    }
    return created->RecoveryCode;
}

bool CDataProtection::ChangePassword(const CSecretBytes& key, const QString& newPassword) const {
    const KeyStoreRead stored = Stored();
    // Only the store is rewritten; the database file keeps its data key.
    if (stored.State != KeyStoreState::Present)
        return false;
    const std::optional<KeyStoreEntry> changed = m_keys.Rewrapped(stored.Entry, key, newPassword);
    return changed && WriteFileAtomically(m_keyStorePath, SerializeKeyStore(*changed));
}

bool CDataProtection::ClearPassword(CCarDatabase& database) const {
    // The && removes the store only after the re-key succeeded.
    return database.RekeyOpenFile(m_settingKey) && RemoveFileDurably(m_keyStorePath);
}
