/*
 * Reads only the help and version switches from the command line and supplies the texts printed
 * for them. Parse builds a new QCommandLineParser on each call and uses parse() rather than
 * process(), so an unknown option neither prints an error nor ends the program. WantsHelp and
 * WantsVersion then return what that call found.
 */
#include "command_line.h"

#include "import_command.h"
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
    // This is the caption, a single space and then the version text, with no line break added.
    return kAppCaption + QLatin1Char(' ') + kVersionText;
}

// The option lines end with the import command's own help, so together they cover the three usages
// listed at the top of the text.
QString CCommandLine::HelpText() {
    return QStringLiteral("用法: torvo [选项]\n"
                          "      torvo --report 文件.pdf [--car 车辆名称] [--year 年份]\n"
                          "      torvo --import 文件 --car 车辆名称 [导入选项]\n"
                          "%1：私家车养车记账程序。\n"
                          "\n"
                          "选项:\n"
                          "  -h, --help       显示本帮助并退出。\n"
                          "  -v, --version    显示版本并退出。\n"
                          "  --report 文件.pdf  不打开窗口，把当前车辆的报告写成 PDF 文件；"
                          "程序正在运行时拒绝执行，\n"
                          "                   设有登录密码时在终端上询问密码。\n"
                          "  --car 车辆名称     与 --report 一起：报告这辆车（默认当前车辆）。\n"
                          "  --year 年份        与 --report 一起：只报告这一年"
                          "（默认全部记录）。\n"
                          "\n"
                          "设置了登录密码时，程序启动时总是询问密码。\n")
               .arg(kAppCaption) +
           CImportCommand::HelpText();
}
