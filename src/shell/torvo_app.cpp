#include "torvo_app.h"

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

bool CTorvoApp::CheckLoginPassword() {
    CPasswordStore store(m_profile);
    if (!store.HasPassword())
        return true;
    CDlgLogin login([&store](const QString& typed) { return store.Verify(typed); }, m_hooks.Prompt);
    return login.exec() == QDialog::Accepted;
}

int CTorvoApp::Run(bool skipLogin, CDatabaseOpening* opening) {
    InstallFontSubstitutions();
    // Before anything is written: the records and settings are the user's alone.
    SecureDataHome();
    MakeFilePrivate(m_profile.fileName());
    CSingleInstance instance(SingleInstanceLockPath());
    if (!instance.TryAcquire()) {
        ShowPrompt(m_hooks.Prompt, QStringLiteral("程序已经运行！"), kAppCaption, PromptIcon::None);
        return 1;
    }
    if (!skipLogin && !CheckLoginPassword())
        return 0;
    CMainFrame frame(m_hooks, nullptr, opening);
    frame.show();
    return QApplication::exec();
}
