#include "torvo_app.h"

#include "database/database_opening.h"
#include "dlg_login.h"
#include "instance_channel.h"
#include "login_gate.h"
#include "main_frame.h"
#include "platform/app_paths.h"
#include "platform/private_files.h"
#include "single_instance.h"
#include "window_front.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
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
    // The GUI application's font: the report runs without widgets.
    QFont font = QGuiApplication::font();
    if (!font.families().contains(QStringLiteral("Noto Sans CJK SC"))) {
        font.setFamilies({font.family(), QStringLiteral("Noto Sans CJK SC")});
        QGuiApplication::setFont(font);
    }
}

std::optional<QString> CTorvoApp::CheckLoginPassword(QWidget** shown) {
    CLoginGate gate(m_profile);
    if (!gate.Required())
        return gate.DatabaseKey();
    CDlgLogin login(CLoginAttempts(gate.Verify(), LoginCounterFilePath(),
                                   m_hooks.Clock ? m_hooks.Clock : SystemClock()),
                    m_hooks.Prompt);
    if (shown)
        *shown = &login;
    const bool accepted = login.exec() == QDialog::Accepted;
    if (shown)
        *shown = nullptr;
    if (!accepted)
        return std::nullopt;
    return gate.DatabaseKey();
}

int CTorvoApp::Run(const OpeningStart& startOpening) {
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
    // Deriving the key runs beside the login and the building of the window.
    const std::unique_ptr<CDatabaseOpening> opening =
        startOpening ? startOpening() : std::unique_ptr<CDatabaseOpening>();
    // A second start shows whichever window this copy has up: the login
    // box first, then the main window.
    CInstanceChannel channel(socketPath);
    QWidget* front = nullptr;
    QObject::connect(&channel, &CInstanceChannel::ShowRequested, [&front] {
        if (front)
            BringWindowToFront(*front);
    });
    channel.Listen();
    const std::optional<QString> key = CheckLoginPassword(&front);
    if (!key)
        return 0;
    CMainFrame frame(m_hooks, nullptr, opening.get(), *key);
    front = &frame;
    frame.show();
    return QApplication::exec();
}
