#include "command_line.h"

#include "shell/program_version.h"
#include "shell_texts.h"

#include <QCommandLineParser>

void CCommandLine::Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-reverse" is one option, not -r -e -v …
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    parser.parse(arguments);
    m_help = parser.isSet(help);
    m_version = parser.isSet(version);
}

QString CCommandLine::VersionLine() {
    return kAppCaption + QLatin1Char(' ') + kVersionText;
}

QString CCommandLine::HelpText() {
    return QStringLiteral("用法: torvo [选项]\n"
                          "%1：私家车养车记账程序。\n"
                          "\n"
                          "选项:\n"
                          "  -h, --help       显示本帮助并退出。\n"
                          "  -v, --version    显示版本并退出。\n"
                          "\n"
                          "设置了登录密码时，程序启动时总是询问密码。\n")
        .arg(kAppCaption);
}
