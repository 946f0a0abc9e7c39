#pragma once
// What a typed login password is checked against, and the key the database
// opens with once it was right. The window's login and the command line's
// both go through it, so neither has a way around the other's checks.

#include "database/data_protection.h"
#include "login_attempts.h"
#include "password_store.h"

#include <QString>

class QSettings;

class CLoginGate {
public:
    explicit CLoginGate(QSettings& profile);

    // A password is set: the data's own or one from before the data
    // followed it.
    bool Required() const;
    // The check for CLoginAttempts; it keeps the data key a right password
    // (or the recovery code) unlocks.
    CLoginAttempts::VerifyFunction Verify();
    // The key the database opens with: the key setting when no password
    // protects the data, else the unlocked data key (the file re-encrypted
    // under it first when a change was interrupted).
    QString DatabaseKey() const;

private:
    QString m_settingKey;
    CDataProtection m_protection;
    CPasswordStore m_legacy;
    CSecretBytes m_dataKey;
};
