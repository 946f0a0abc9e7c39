#include "command_line.h"

#include "import_command.h"
#include "shell/program_version.h"
#include "shell_texts.h"

#include <QCommandLineParser>

void CCommandLine::Parse(const QStringList& arguments) {
    m_skipLogin = ContainsNoPasswordSwitch(arguments);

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
    return QStringLiteral("用法: torvo [选项] [/nopassword]\n"
                          "      torvo --import 文件 --car 车辆名称 [导入选项]\n"
                          "%1：私家车养车记账程序。\n"
                          "\n"
                          "选项:\n"
                          "  -h, --help       显示本帮助并退出。\n"
                          "  -v, --version    显示版本并退出。\n"
                          "  /nopassword      启动时不询问登录密码"
                          "（恢复工具恢复数据后重新启动程序时使用）。\n")
               .arg(kAppCaption) +
           CImportCommand::HelpText();
}

bool CCommandLine::ContainsNoPasswordSwitch(const QStringList& arguments) {
    return arguments.join(QLatin1Char(' '))
        .contains(QStringLiteral("/nopassword"), Qt::CaseSensitive);
}
