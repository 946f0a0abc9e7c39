#include "command_line.h"
#include "database/data_protection.h"
#include "database/database_opening.h"
#include "frame_hooks.h"
#include "import_command.h"
#include "platform/app_paths.h"
#include "platform/program_identity.h"
#include "platform/qt_translations.h"
#include "report_command.h"
#include "torvo_app.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSettings>
#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <optional>
#include <thread>

int main(int argc, char* argv[]) {
    // --version and --help work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CCommandLine commandLine;
    commandLine.Parse(arguments);
    if (commandLine.WantsHelp()) {
        std::fputs(qUtf8Printable(CCommandLine::HelpText()), stdout);
        return 0;
    }
    if (commandLine.WantsVersion()) {
        std::puts(qUtf8Printable(CCommandLine::VersionLine()));
        return 0;
    }
    if (CReportCommand::IsAsked(arguments)) {
        QString error;
        const std::optional<ReportRequest> request = CReportCommand::Parse(arguments, error);
        if (!request) {
            std::fputs(qUtf8Printable(error + QLatin1Char('\n')), stderr);
            return 2;
        }
        // The report needs fonts, not a display: scripts run it anywhere.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        ApplyProgramIdentity();
        CTorvoApp::InstallFontSubstitutions();
        QSettings profile(kOrganizationName, kApplicationName);
        return CReportCommand::Run(*request, profile, ReadPasswordFromTerminal, stdout, stderr);
    }
    if (CImportCommand::Requested(arguments)) {
        QCoreApplication app(argc, argv);
        QSettings profile(kOrganizationName, kApplicationName);
        return CImportCommand(profile).Run(arguments);
    }

    // Loading the font configuration takes as long as the application
    // object's connection to the display; it runs beside it.
    std::jthread fontConfiguration([] { FcInit(); });
    QApplication app(argc, argv);
    ApplyProgramIdentity();
    const CQtTranslations translations;
    // Qt's first font, with the main frame, finds the configuration loaded.
    fontConfiguration.join();
    QSettings profile(kOrganizationName, kApplicationName);
    CTorvoApp torvo(profile, DefaultFrameHooks());
    // Deriving the database key takes as long as building the window; it
    // runs beside it. A file under the login password waits for the login
    // instead.
    return torvo.Run([]() -> std::unique_ptr<CDatabaseOpening> {
        if (CDataProtection(KeyStoreFilePath(), DatabasePasswordSetting()).PasswordInForce())
            return nullptr;
        return std::make_unique<CDatabaseOpening>(DatabaseFilePath(), DatabasePasswordSetting());
    });
}
