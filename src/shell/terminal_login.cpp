/*
 * Asks for the login password on the terminal and runs it through the same gate and attempt
 * counter as the dialog. It returns the database key, or nothing with the reason printed.
 */
#include "terminal_login.h"

#include "login_gate.h"

#include <string>
#include <termios.h>
#include <unistd.h>

std::optional<QString> ReadPasswordFromTerminal() {
    termios shown{};
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &shown) != 0)
        return std::nullopt;
    std::fputs("登录密码：", stderr);
    std::fflush(stderr);
    termios hidden = shown;
    // Echo is off only while the line is read. TCSAFLUSH also discards any input typed before the
    // prompt.
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    std::string line;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        line.push_back(static_cast<char>(c));
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &shown);
    // The user's Enter key was not echoed, so the newline is written here.
    std::fputc('\n', stderr);
    return QString::fromLocal8Bit(line);
}

std::optional<QString> LoginFromTerminal(QSettings& profile, const PasswordReader& readPassword,
                                         std::FILE* err) {
    const auto say = [err](const QString& text) {
        std::fprintf(err, "%s\n", qUtf8Printable(text));
        // say returns std::nullopt, so each refusal below is a single return statement.
        return std::nullopt;
    };
    CLoginGate gate(profile);
    if (!gate.Required())
        return gate.DatabaseKey();
    const std::optional<QString> typed = readPassword();
    if (!typed)
        return say(QStringLiteral("已设置登录密码：请在终端上运行，以便输入密码。"));
    CLoginAttempts attempts(gate.Verify(), LoginCounterFilePath());
    switch (attempts.Attempt(*typed)) {
    case LoginOutcome::Accepted:
        return gate.DatabaseKey();
    case LoginOutcome::Damaged:
        return say(QStringLiteral("存储的密码条目已损坏：请在程序中用恢复码登录并重新设置密码。"));
    case LoginOutcome::Waiting:
        return say(QStringLiteral("请等待%1秒后再试。").arg(attempts.SecondsToWait()));
    case LoginOutcome::Refused:
    // A refused password and one past the attempt limit get the same message.
    case LoginOutcome::TooManyAttempts:
        break;
    }
    return say(QStringLiteral("密码错误！"));
}
