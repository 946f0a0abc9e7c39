#include "torvo_app.h"

#include "dlg_login.h"
#include "instance_channel.h"
#include "main_frame.h"
#include "password_store.h"
#include "platform/app_paths.h"
#include "platform/private_files.h"
#include "single_instance.h"
#include "window_front.h"

#include <QApplication>
#include <QFont>
#include <QSettings>

CTorvoApp::CTorvoApp(QSettings& profile, FrameHooks hooks)
    : m_profile(profile), m_hooks(std::move(hooks)) {}

void CTorvoApp::InstallFontSubstitutions() {
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("Noto Serif CJK SC"),
                                                        QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("黑体"), {QStringLiteral("Noto Sans CJK SC")});
    // Han characters are shared by Chinese and Japanese, and a desktop in
    // another language lets fontconfig pick the Japanese face, whose glyph
    // shapes differ (the full-width colon sits in the middle): the Chinese
    // face comes right after the desktop's own for every text.
    QFont font = QApplication::font();
    if (!font.families().contains(QStringLiteral("Noto Sans CJK SC"))) {
        font.setFamilies({font.family(), QStringLiteral("Noto Sans CJK SC")});
        QApplication::setFont(font);
    }
}

bool CTorvoApp::CheckLoginPassword(QWidget** shown) {
    CPasswordStore store(m_profile);
    if (!store.HasPassword())
        return true;
    CDlgLogin login([&store](const QString& typed) { return store.Verify(typed); }, m_hooks.Prompt);
    if (shown)
        *shown = &login;
    const bool accepted = login.exec() == QDialog::Accepted;
    if (shown)
        *shown = nullptr;
    return accepted;
}

int CTorvoApp::Run(bool skipLogin, CDatabaseOpening* opening) {
    InstallFontSubstitutions();
    // Before anything is written: the records and settings are the user's alone.
    SecureDataHome();
    MakeFilePrivate(m_profile.fileName());
    CSingleInstance instance(SingleInstanceLockPath());
    const QString socketPath = InstanceSocketPath(instance.LockPath());
    switch (instance.TryAcquire()) {
    case CSingleInstance::Outcome::Acquired:
        break;
    case CSingleInstance::Outcome::HeldByOther:
        // The running copy comes to the front; the box only when it cannot.
        if (CInstanceChannel::AskToShow(socketPath, kShowAnswerTimeoutMs))
            return 0;
        ShowPrompt(m_hooks.Prompt, QStringLiteral("程序已经运行！"), kAppCaption, PromptIcon::None);
        return 1;
    case CSingleInstance::Outcome::Failed:
        ShowPrompt(m_hooks.Prompt, LockFailedText(DataHome(), instance.FailureReason()),
                   kAppCaption, PromptIcon::Error);
        return 1;
    }
    // A second start shows whichever window this copy has up: the login
    // box first, then the main window.
    CInstanceChannel channel(socketPath);
    QWidget* front = nullptr;
    QObject::connect(&channel, &CInstanceChannel::ShowRequested, [&front] {
        if (front)
            BringWindowToFront(*front);
    });
    channel.Listen();
    if (!skipLogin && !CheckLoginPassword(&front))
        return 0;
    CMainFrame frame(m_hooks, nullptr, opening);
    front = &frame;
    frame.show();
    return QApplication::exec();
}
