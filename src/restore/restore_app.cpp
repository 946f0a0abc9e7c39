#include "restore_app.h"

#include "backup/restore_command.h"
#include "platform/app_paths.h"
#include "platform/private_files.h"
#include "platform/program_identity.h"
#include "restore_job.h"

#include <QDateTime>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTextStream>
#include <cstdio>

namespace {

// How long the main program may take to close after it started the tool.
constexpr std::chrono::seconds kMainProgramExitWait{30};

} // namespace

CRestoreApp::CRestoreApp(int& argc, char** argv) : QApplication(argc, argv) {
    // Its message boxes belong to the program: same icon, same dock entry.
    ApplyProgramIdentity();
}

int CRestoreApp::Run() {
    const std::optional<QString> argument = ParseRestoreArgument(arguments());
    if (!argument)
        return 0; // started by hand without a backup point: nothing to do

    // Whatever this tool writes (the kept point, the restored file) is the
    // user's alone, like the rest of the data home.
    SecureDataHome();
    RestoreOutcome outcome;
    // Said on the standard error for whoever started the tool from a terminal
    // (and for the tests, which wait for it).
    const auto sayWaiting = [] { std::fputs("等待主程序退出……\n", stderr); };
    if (auto lock =
            WaitForMainProgramEnd(SingleInstanceLockPath(), kMainProgramExitWait, sayWaiting)) {
        outcome = RestoreBackupPoint(BackupFolder(), *argument, DatabaseFilePath(),
                                     DatabasePasswordSetting(), QDateTime::currentDateTime(),
                                     [this](const QString& question) { return Ask(question); });
    } else {
        outcome.Failure = QStringLiteral("主程序仍在运行，数据文件未被替换");
    }
    // The lock is released here, before the main program is started again.

    if (!outcome.Restored) {
        Report(QStringLiteral("数据恢复失败！ \r\n\r\n ~~o(>_<)o ~~\r\n\r\n原因：%1")
                   .arg(outcome.Failure),
               false);
        return 1;
    }
    QString text = QStringLiteral("数据恢复成功！\r\n\r\n O(∩_∩)O ");
    if (!outcome.KeptPoint.isEmpty())
        text += QStringLiteral("\r\n\r\n原有数据已保存为备份点【%1】。").arg(outcome.KeptPoint);
    Report(text, true);
    QProcess::startDetached(MainProgramPath(GetModuleFolder()), MainProgramRelaunchArguments());
    return 0;
}

std::optional<QString> CRestoreApp::Ask(const QString& question) {
    // Without a screen the question goes to the terminal and the answer
    // comes from the tool's input, one line.
    if (platformName() == QLatin1String("offscreen")) {
        std::fputs(question.toLocal8Bit().constData(), stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
        QTextStream input(stdin);
        const QString line = input.readLine();
        if (line.isNull())
            return std::nullopt;
        return line;
    }
    QInputDialog dialog;
    dialog.setWindowTitle(QStringLiteral("torvo-restore"));
    dialog.setLabelText(question);
    dialog.setTextEchoMode(QLineEdit::Password);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString typed = dialog.textValue();
    dialog.setTextValue(QString());
    return typed;
}

void CRestoreApp::Report(const QString& text, bool success) {
    if (platformName() == QLatin1String("offscreen")) {
        std::fputs(text.toLocal8Bit().constData(), stdout);
        std::fputs("\n", stdout);
        return;
    }
    QMessageBox box(success ? QMessageBox::Information : QMessageBox::Critical,
                    QStringLiteral("torvo-restore"), QString(), QMessageBox::Ok);
    // "(>_<)" is a face, not markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.exec();
}
