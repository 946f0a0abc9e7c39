// The Debian package `make package` builds (made once by the setup test
// packaging.build_debian_package): its control data, its contents and, where
// this machine may install packages, a real install, start and removal.

#include "installed_files.h"
#include "platform/install_layout.h"
#include "run_program.h"
#include "shell/command_line.h"
#include "shell/program_version.h"
#include "support/qt_print.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The file name follows Debian's name_version_architecture.deb pattern, built from the package
// folder and kPackageVersion.
const QString kPackage =
    QStringLiteral(TORVO_PACKAGE_FOLDER "/torvo_") + kPackageVersion + "_amd64.deb";

// Reads one control field with dpkg-deb. A failing run records a test failure, but its trimmed
// output is still returned.
QString Field(const QString& name) {
    const ProgramRun run = RunProgram("dpkg-deb", {"--field", kPackage, name});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return run.out.trimmed();
}

// The names of a dependency list, without versions or alternatives' bars.
QStringList PackageNames(const QString& list) {
    // For example, "libc6 (>= 2.34), liba1 | libb1" splits into "libc6 (>= 2.34)", " liba1 " and "
    // libb1 ", giving libc6, liba1 and libb1.
    QStringList names;
    for (const QString& part : list.split(QRegularExpression("[,|]"), Qt::SkipEmptyParts))
        names << part.trimmed().section(' ', 0, 0);
    return names;
}

bool PackageInstalled(const QString& name) {
    // dpkg-query exits nonzero for an unknown package. A removed package whose configuration
    // remains lacks "install ok installed", so both cases count as not installed.
    const ProgramRun run = RunProgram("dpkg-query", {"--show", "--showformat=${Status}", name});
    return run.exitCode == 0 && run.out.contains("install ok installed");
}

TEST(DebianPackageTest, NamedVersionedAndDependingOnTheLibrariesItLinks) {
    ASSERT_TRUE(QFile::exists(kPackage)) << kPackage.toStdString();
    EXPECT_EQ(Field("Package"), "torvo");
    // The field must equal everything after the first " V" of the version line, so "name V1.2"
    // would require Version 1.2.
    EXPECT_EQ(Field("Version"), CCommandLine::VersionLine().section(" V", 1));
    EXPECT_EQ(Field("Architecture"), "amd64");
    EXPECT_FALSE(Field("Maintainer").isEmpty());
    // A summary line, then the long description in lines dpkg shows unwrapped.
    const QStringList description = Field("Description").split('\n');
    EXPECT_GT(description.size(), 1);
    // Each description line must stay under 80 characters.
    for (const QString& line : description)
        EXPECT_LT(line.size(), 80) << line.toStdString();

    const QStringList depends = PackageNames(Field("Depends"));
    // Every library the program links must appear in Depends. Names are compared alone, so version
    // limits and alternatives do not matter.
    for (const char* library : {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6",
                                "libqt6widgets6", "libqt6network6", "libsqlcipher0", "libsodium23"})
        EXPECT_TRUE(depends.contains(library))
            << library << " in " << Field("Depends").toStdString();
    EXPECT_TRUE(PackageNames(Field("Recommends")).contains("fonts-noto-cjk"));
    EXPECT_TRUE(PackageNames(Field("Recommends")).contains("qt6-wayland"));
}

TEST(DebianPackageTest, HoldsTheInstalledTreeBelowUsrOwnedByRootWithStrippedPrograms) {
    const ProgramRun contents = RunProgram("dpkg-deb", {"--contents", kPackage});
    ASSERT_EQ(contents.exitCode, 0) << contents.err.toStdString();

    // "-rwxr-xr-x root/root     12345 2026-12-16 16:40 ./usr/bin/torvo"
    QMap<QString, QString> modes, owners;
    // A listing line has the columns mode, owner/group, size, date, time and path. Ownership is
    // checked for every entry, directories included, but only non-directories go into the mode
    // map, keyed by their path.
    for (const QString& line : contents.out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 6) << line.toStdString();
        EXPECT_EQ(columns[1], "root/root") << line.toStdString();
        if (!columns[0].startsWith('d'))
            modes.insert(columns.last(), columns[0]);
    }
    QMap<QString, QString> expected;
    for (const InstalledFile& file : ExpectedInstalledFiles())
        expected.insert("./usr/" + file.path, file.executable ? "-rwxr-xr-x" : "-rw-r--r--");
    // Comparing the keys first reports a missing or extra file apart from a wrong mode.
    EXPECT_EQ(modes.keys(), expected.keys());
    EXPECT_EQ(modes, expected);

    QTemporaryDir unpacked;
    // file's brief output includes ", stripped" for a binary without its symbol table.
    ASSERT_EQ(RunProgram("dpkg-deb", {"--extract", kPackage, unpacked.path()}).exitCode, 0);
    for (const QString& program : {QStringLiteral("bin/torvo"), QStringLiteral("bin/torvo-restore"),
                                   kInstalledModuleFolder + QStringLiteral("torvo-download.so")}) {
        const ProgramRun file = RunProgram("file", {"-b", unpacked.path() + "/usr/" + program});
        EXPECT_TRUE(file.out.contains(", stripped"))
            << program.toStdString() << ": " << file.out.toStdString();
    }
}

// Installs the package into this machine's system, so it runs only when asked
// for (TORVO_TEST_DPKG_INSTALL=1), as root, and while no torvo package is
// installed that it would replace or remove.
TEST(DebianPackageTest, InstallsStartsAndUninstallsWithDpkg) {
    if (qEnvironmentVariable("TORVO_TEST_DPKG_INSTALL") != QStringLiteral("1"))
        GTEST_SKIP() << "installs into the system: set TORVO_TEST_DPKG_INSTALL=1 to run it";
    if (geteuid() != 0)
        GTEST_SKIP() << "dpkg may install only as root";
    if (PackageInstalled("torvo"))
        GTEST_SKIP() << "a torvo package is installed already; it is left alone";

    const ProgramRun install = RunProgram("dpkg", {"--install", kPackage});
    ASSERT_EQ(install.exitCode, 0) << install.out.toStdString() << install.err.toStdString();
    // The destructor purges the package even when an ASSERT below ends the test early. After the
    // explicit purge, its result is simply ignored.
    struct Removal {
        ~Removal() { RunProgram("dpkg", {"--purge", "torvo"}); }
    } removal;

    for (const InstalledFile& file : ExpectedInstalledFiles())
        EXPECT_TRUE(QFile::exists("/usr/" + file.path)) << file.path.toStdString();
    const ProgramRun version = RunProgram("/usr/bin/torvo", {"--version"});
    // The installed program must print exactly the version line this test binary builds.
    EXPECT_EQ(version.out, CCommandLine::VersionLine() + '\n');

    EXPECT_TRUE(StartsAndMakesItsDatabase("/usr/bin/torvo"));

    const ProgramRun purge = RunProgram("dpkg", {"--purge", "torvo"});
    EXPECT_EQ(purge.exitCode, 0) << purge.out.toStdString() << purge.err.toStdString();
    // After the purge, dpkg no longer lists the package as installed, and none of its files remain
    // below /usr.
    EXPECT_FALSE(PackageInstalled("torvo"));
    for (const InstalledFile& file : ExpectedInstalledFiles())
        EXPECT_FALSE(QFile::exists("/usr/" + file.path)) << file.path.toStdString();
}

} // namespace
