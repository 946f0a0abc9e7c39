#include "torvo_app.h"

#include "database/data_protection.h"
#include "dlg_login.h"
#include "main_frame.h"
#include "password_store.h"
#include "platform/app_paths.h"
#include "platform/private_files.h"
#include "single_instance.h"

#include <QApplication>
#include <QFont>
#include <QSettings>

CTorvoApp::CTorvoApp(QSettings& profile, FrameHooks hooks)
    : m_profile(profile), m_hooks(std::move(hooks)) {}

void CTorvoApp::InstallFontSubstitutions() {
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("Noto Serif CJK SC"),
                                                        QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("黑体"), {QStringLiteral("Noto Sans CJK SC")});
}

std::optional<QString> CTorvoApp::CheckLoginPassword() {
    const QString settingKey = DatabasePasswordSetting();
    const CDataProtection protection(KeyStoreFilePath(), settingKey);
    const CPasswordStore legacy(m_profile);
    CLoginAttempts::VerifyFunction verify;
    CSecretBytes dataKey;
    if (protection.PasswordInForce()) {
        verify = [&protection, &dataKey](const QString& typed) {
            UnlockResult unlocked = protection.Unlock(typed);
            dataKey = std::move(unlocked.Key);
            if (unlocked.Failure == UnlockFailure::None)
                return LoginCheck::Right;
            return unlocked.Failure == UnlockFailure::Damaged ? LoginCheck::Damaged
                                                              : LoginCheck::Wrong;
        };
    } else if (legacy.HasPassword()) {
        // A password set before the data followed it guards the window only,
        // until it is set again on the password page.
        verify = [&legacy](const QString& typed) {
            if (legacy.Verify(typed))
                return LoginCheck::Right;
            return legacy.IsDamaged() ? LoginCheck::Damaged : LoginCheck::Wrong;
        };
    } else {
        return settingKey;
    }
    CDlgLogin login(CLoginAttempts(verify, LoginCounterFilePath(),
                                   m_hooks.Clock ? m_hooks.Clock : SystemClock()),
                    m_hooks.Prompt);
    if (login.exec() != QDialog::Accepted)
        return std::nullopt;
    if (dataKey.IsEmpty())
        return settingKey;
    return protection.PrepareFile(DatabaseFilePath(), dataKey);
}

int CTorvoApp::Run(CDatabaseOpening* opening) {
    InstallFontSubstitutions();
    // Before anything is written: the records and settings are the user's alone.
    SecureDataHome();
    MakeFilePrivate(m_profile.fileName());
    CSingleInstance instance(SingleInstanceLockPath());
    if (!instance.TryAcquire()) {
        ShowPrompt(m_hooks.Prompt, QStringLiteral("程序已经运行！"), kAppCaption, PromptIcon::None);
        return 1;
    }
    const std::optional<QString> key = CheckLoginPassword();
    if (!key)
        return 0;
    CMainFrame frame(m_hooks, nullptr, opening, *key);
    frame.show();
    return QApplication::exec();
}
