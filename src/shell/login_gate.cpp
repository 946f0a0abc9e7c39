/*
 * Chooses what a login password is checked against. When the data protection has a password in
 * force, it is the unlock; otherwise it is the legacy profile password. The unlock keeps the data
 * key, which DatabaseKey later uses to prepare the database file, so a right attempt through
 * Verify must come before DatabaseKey for the key to be the data key.
 */
#include "login_gate.h"

#include "platform/app_paths.h"
#include "platform/key_store_file.h"

CLoginGate::CLoginGate(QSettings& profile)
    : m_settingKey(DatabasePasswordSetting()), m_protection(KeyStoreFilePath(), m_settingKey),
      m_legacy(profile) {}

bool CLoginGate::Required() const {
    return m_protection.PasswordInForce() || m_legacy.HasPassword();
}

CLoginAttempts::VerifyFunction CLoginGate::Verify() {
    if (m_protection.PasswordInForce())
        return [this](const QString& typed) {
            UnlockResult unlocked = m_protection.Unlock(typed);
            // Each attempt replaces the kept key with whatever this unlock returned.
            m_dataKey = std::move(unlocked.Key);
            if (unlocked.Failure == UnlockFailure::None)
                return LoginCheck::Right;
            return unlocked.Failure == UnlockFailure::Damaged ? LoginCheck::Damaged
                                                              : LoginCheck::Wrong;
        };
    // A password set before the data followed it guards the window only,
    // until it is set again on the password page.
    return [this](const QString& typed) {
        if (m_legacy.Verify(typed))
            return LoginCheck::Right;
        return m_legacy.IsDamaged() ? LoginCheck::Damaged : LoginCheck::Wrong;
    };
}

QString CLoginGate::DatabaseKey() const {
    // No kept key, as on the legacy path or before any attempt, falls back to the key setting.
    if (m_dataKey.IsEmpty())
        return m_settingKey;
    return m_protection.PrepareFile(DatabaseFilePath(), m_dataKey);
}
