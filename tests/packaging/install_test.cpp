// The tree `cmake --install` makes below a DESTDIR with the prefix /usr (made
// once by the setup test packaging.install_into_destdir): its files, the
// programs run from it, the lookups the program uses, the desktop's files.

#include "backup/restore_command.h"
#include "installed_files.h"
#include "maintenance/page_download_module.h"
#include "platform/install_layout.h"
#include "platform/program_identity.h"
#include "platform/prompt.h"
#include "platform/shared_files.h"
#include "run_program.h"
#include "shell/command_line.h"
#include "support/qt_print.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLibrary>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Every path here lies in the DESTDIR's usr folder, which the install test set up, not in the
// system's /usr.
const QString kRoot = QStringLiteral(TORVO_INSTALL_ROOT "/usr/");
const QString kBin = kRoot + QStringLiteral("bin/");
// Both the desktop entry and the metainfo are named after kAppId.
const QString kDesktopEntry = kRoot + QStringLiteral("share/applications/") + kAppId + ".desktop";
const QString kMetainfo = kRoot + QStringLiteral("share/metainfo/") + kAppId + ".metainfo.xml";

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The keys of the desktop entry's main group.
QMap<QString, QString> DesktopEntryKeys(const QString& path) {
    QMap<QString, QString> keys;
    bool inMainGroup = false;
    // Lines before the first group header are skipped, and each "[...]" line switches the state,
    // so keys of later groups are left out. The value is everything after the first '=', so
    // "Exec=prog --a=1" keeps "prog --a=1". A repeated key keeps its last value.
    for (const QString& line : QString::fromUtf8(ReadAll(path)).split('\n')) {
        if (line.startsWith('['))
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
        else if (inMainGroup && line.contains('='))
            keys.insert(line.section('=', 0, 0), line.section('=', 1));
    }
    return keys;
}

TEST(InstalledTreeTest, HoldsExactlyTheExpectedFilesWithTheirModes) {
    QStringList found;
    // Files, Hidden and System together list every non-directory entry below the root. Cutting off
    // the root's length leaves relative paths such as "bin/..." that compare directly with
    // ExpectedInstalledFiles.
    QDirIterator it(kRoot, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next().mid(kRoot.size());
    found.sort();

    QStringList expected;
    for (const InstalledFile& file : ExpectedInstalledFiles())
        expected << file.path;
    expected.sort();
    EXPECT_EQ(found, expected);

    const QFile::Permissions everyoneReads = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions everyoneRuns = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // Each file must be readable by all. It must carry the execute bit for owner, group and others
    // exactly when marked executable, and be writable by neither group nor others.
    for (const InstalledFile& file : ExpectedInstalledFiles()) {
        const QFile::Permissions mode = QFileInfo(kRoot + file.path).permissions();
        EXPECT_EQ(mode & everyoneReads, everyoneReads) << file.path.toStdString();
        EXPECT_EQ(mode & everyoneRuns, file.executable ? everyoneRuns : QFile::Permissions())
            << file.path.toStdString();
        EXPECT_FALSE(mode & (QFile::WriteGroup | QFile::WriteOther)) << file.path.toStdString();
    }
}

TEST(InstalledTreeTest, IconsAreOurDrawingAtTheSizesTheirFoldersName) {
    // Each side in kIconSides has its PNG in the matching NxN folder. The corner pixel must be
    // fully transparent and the centre fully opaque.
    for (int side : kIconSides) {
        const QString path =
            kRoot + QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(side).arg(kAppId);
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.size(), QSize(side, side)) << path.toStdString();
        EXPECT_TRUE(image.hasAlphaChannel()) << "rounded corners are transparent";
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << side;
        EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255) << side;
    }
    // The scalable icon must be the source SVG byte for byte.
    EXPECT_EQ(ReadAll(kRoot + "share/icons/hicolor/scalable/apps/" + kAppId + ".svg"),
              ReadAll(TORVO_SOURCE_DIR "/res/icons/torvo.svg"));
}

TEST(InstalledTreeTest, ProgramsRunFromTheirInstalledPlace) {
    const ProgramRun version = RunProgram(kBin + "torvo", {"--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, CCommandLine::VersionLine() + '\n');

    // An installed executable looks for its libraries in the system's places
    // only, never in the build tree.
    for (const QString& program : {kBin + "torvo", kBin + "torvo-restore",
                                   kRoot + kInstalledModuleFolder + kPageDownloadModule}) {
        // The dynamic section readelf prints must have neither entry, for both programs and for
        // the download module.
        const ProgramRun dynamic = RunProgram("readelf", {"--dynamic", program});
        ASSERT_EQ(dynamic.exitCode, 0) << dynamic.err.toStdString();
        EXPECT_FALSE(dynamic.out.contains("RPATH") || dynamic.out.contains("RUNPATH"))
            << dynamic.out.toStdString();
    }

    // The installed program starts: it takes its data home and makes the database.
    EXPECT_TRUE(StartsAndMakesItsDatabase(kBin + "torvo"));

    // The restore tool started without a backup point does nothing and ends.
    QTemporaryDir home;
    // The restore tool runs with an empty data home from QTemporaryDir and the offscreen platform.
    // finished shows it ended within the 30000 limit given to RunProgram.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TORVO_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const ProgramRun restore = RunProgram(kBin + "torvo-restore", {}, env, 30000);
    EXPECT_TRUE(restore.finished);
    EXPECT_EQ(restore.exitCode, 0) << restore.err.toStdString();
}

TEST(InstalledTreeTest, ProgramFindsItsHelpDocumentAndTheRestoreToolThere) {
    // Searching from the bin folder must find the document in the share tree, identical to the
    // source copy.
    const QString help = FindSharedFile(kBin, "help.html");
    EXPECT_EQ(help, kRoot + "share/torvo/help.html");
    EXPECT_EQ(ReadAll(help), ReadAll(TORVO_SOURCE_DIR "/res/help.html"));

    // The backup page starts the restore tool, and the tool the program, from
    // the running executable's folder.
    EXPECT_TRUE(QFileInfo(RestoreToolPath(kBin)).isExecutable())
        << RestoreToolPath(kBin).toStdString();
    EXPECT_TRUE(QFileInfo(MainProgramPath(kBin)).isExecutable())
        << MainProgramPath(kBin).toStdString();

    // The download module loads from its installed folder with what it
    // needs, Qt Network, which the program itself does not start with.
    const QString module = FindProgramModule(kBin, kPageDownloadModule);
    EXPECT_EQ(module, kRoot + kInstalledModuleFolder + kPageDownloadModule);
    QLibrary library(module);
    EXPECT_NE(library.resolve(kPageDownloadSymbol), nullptr) << library.errorString().toStdString();
    const auto needed = [](const QString& file) {
        return RunProgram("readelf", {"--dynamic", file}).out;
    };
    // Only the module, not the main program, lists Qt Network among its needed libraries.
    EXPECT_TRUE(needed(module).contains("libQt6Network")) << needed(module).toStdString();
    EXPECT_FALSE(needed(kBin + "torvo").contains("libQt6Network"));
}

TEST(InstalledTreeTest, DesktopEntryAndAppStreamDataPassTheirValidators) {
    // Both validators must pass silently: desktop-file-validate with no output at all, and
    // appstreamcli with no line starting with E: or W:.
    const ProgramRun desktop = RunProgram("desktop-file-validate", {kDesktopEntry});
    EXPECT_EQ(desktop.exitCode, 0) << desktop.err.toStdString();
    EXPECT_EQ(desktop.out + desktop.err, QString()) << "no warnings, no hints";

    const ProgramRun metainfo = RunProgram("appstreamcli", {"validate", "--no-net", kMetainfo});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.out.toStdString() << metainfo.err.toStdString();
    // MultilineOption lets ^ match at every line start of the report, not only at its first
    // character.
    EXPECT_FALSE(
        metainfo.out.contains(QRegularExpression("^[EW]:", QRegularExpression::MultilineOption)))
        << metainfo.out.toStdString();

    // The metainfo, the desktop entry and the icon found together, as a
    // software centre reads an installed tree.
    const ProgramRun tree =
        RunProgram("appstreamcli", {"validate-tree", "--no-net", TORVO_INSTALL_ROOT});
    // validate-tree is given the DESTDIR root rather than its usr folder.
    EXPECT_EQ(tree.exitCode, 0) << tree.out.toStdString() << tree.err.toStdString();
}

TEST(InstalledTreeTest, DesktopEntryNamesTheProgramItsIconAndItsWindowClass) {
    const QMap<QString, QString> entry = DesktopEntryKeys(kDesktopEntry);
    ASSERT_FALSE(entry.isEmpty()) << kDesktopEntry.toStdString();
    EXPECT_EQ(entry.value("Name"), kAppCaption);
    // Exec's first word is a bare program name, looked up in the installed bin folder. Icon is a
    // name that resolves to the scalable SVG.
    EXPECT_TRUE(QFileInfo(kBin + entry.value("Exec").section(' ', 0, 0)).isExecutable())
        << entry.value("Exec").toStdString();
    EXPECT_TRUE(
        QFile::exists(kRoot + "share/icons/hicolor/scalable/apps/" + entry.value("Icon") + ".svg"))
        << entry.value("Icon").toStdString();

    // What the running program tells the desktop matches the entry, so the
    // dock puts its windows under the entry's icon.
    ApplyProgramIdentity();
    // After ApplyProgramIdentity, the desktop file name plus ".desktop" must be the entry's file
    // name, and StartupWMClass must be the application name.
    EXPECT_EQ(QGuiApplication::desktopFileName() + ".desktop", QFileInfo(kDesktopEntry).fileName());
    EXPECT_EQ(entry.value("StartupWMClass"), QGuiApplication::applicationName());
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());

    // The AppStream data names the same entry.
    QXmlStreamReader xml(ReadAll(kMetainfo));
    QString id, launchable;
    // Every start element is inspected. id and launchable keep the text of the last such element,
    // and readElementText moves the reader past its end tag.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QStringLiteral("id"))
            id = xml.readElementText();
        else if (xml.name() == QStringLiteral("launchable"))
            launchable = xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(id, kAppId);
    EXPECT_EQ(launchable, QFileInfo(kDesktopEntry).fileName());
}

TEST(InstalledTreeTest, ManPagesRenderCleanlyAndTheMainOneListsEveryOptionOfHelp) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A width of 200 keeps an option and its description on one line, and C.UTF-8 lets the UTF-8
    // descriptions render as text.
    env.insert("MANWIDTH", "200");
    env.insert("LC_ALL", "C.UTF-8");
    QMap<QString, QString> rendered;
    for (const QString& page : {QStringLiteral("torvo"), QStringLiteral("torvo-restore")}) {
        const ProgramRun man = RunProgram(
            "man", {"--warnings", "-l", kRoot + "share/man/man1/" + page + ".1.gz"}, env);
        EXPECT_EQ(man.exitCode, 0) << page.toStdString();
        // With --warnings, groff's complaints go to standard error, so empty error output means a
        // clean rendering.
        EXPECT_EQ(man.err, QString()) << page.toStdString();
        // simplified folds line breaks and runs of spaces into single spaces, so wrapped text
        // still matches the help's pieces. A rendered page starts with its name in capitals
        // followed by "(1)".
        rendered[page] = man.out.simplified();
        EXPECT_TRUE(rendered[page].startsWith(page.toUpper() + "(1)")) << man.out.toStdString();
    }

    // Each option line of --help: "  -h, --help       显示本帮助并退出。"
    const QRegularExpression optionLine(QStringLiteral("^  ([-/]\\S.*?)\\s{2,}(\\S.*)$"));
    int options = 0;
    for (const QString& line : CCommandLine::HelpText().split('\n')) {
        const QRegularExpressionMatch match = optionLine.match(line);
        if (!match.hasMatch())
            continue;
        ++options;
        EXPECT_TRUE(rendered["torvo"].contains(match.captured(1).simplified()))
            << line.toStdString();
        EXPECT_TRUE(rendered["torvo"].contains(match.captured(2).simplified()))
            << line.toStdString();
    }
    // Without this check, a pattern that matched no line would let the loop pass without testing
    // anything.
    EXPECT_GT(options, 0) << "the help text's option lines were not recognised";
}

} // namespace
