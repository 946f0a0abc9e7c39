// Finding the help document and the modules in the build tree's layout and
// the installed one.

#include "platform/install_layout.h"
#include "platform/shared_files.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests check where shared files and modules are looked for. SharedFileFolders gives the program's
// own folder first and then a share subfolder that sits beside its bin folder. FindSharedFile and
// FindProgramModule return the first candidate that holds a regular file, and name a fallback path
// when none does. Touch creates an empty file and its parent folders below a temporary root, so
// each case builds only the layout it needs. Each case gets its own QTemporaryDir, so files from
// one case never reach the next.
void Touch(const QString& path) {
    // Creates everything before the last slash, so "root/usr/share/x/help.html" gets
    // "root/usr/share/x"; without it, opening a nested path fails.
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    QFile file(path);
    // An ASSERT inside a void helper only returns from Touch, so the calling test goes on and
    // fails later at its EXPECT_EQ.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(SharedFilesTest, FolderBesideTheProgramFirstThenTheInstalledSharedFolder) {
    // The trailing "bin/" is swapped for the share subfolder, and the trailing slash is kept, so
    // callers can append a file name directly.
    EXPECT_EQ(SharedFileFolders("/opt/car/usr/bin/"),
              QStringList({"/opt/car/usr/bin/", "/opt/car/usr/share/torvo/"}));
    EXPECT_EQ(SharedFileFolders("/usr/local/bin/"),
              QStringList({"/usr/local/bin/", "/usr/local/share/torvo/"}));
}

TEST(SharedFilesTest, FindsTheFileInWhicheverLayoutHoldsIt) {
    const struct {
        const char* layout;
        QStringList present; // below the temporary root
        QString expected;    // below the temporary root
    } cases[] = {
        {"build tree", {"build/bin/help.html"}, "build/bin/help.html"},
        {"installed", {"usr/share/torvo/help.html"}, "usr/share/torvo/help.html"},
        {"both: beside wins",
         {"usr/bin/help.html", "usr/share/torvo/help.html"},
         "usr/bin/help.html"},
        {"a folder of that name is no file",
         {"usr/bin/help.html/x", "usr/share/torvo/help.html"},
         "usr/share/torvo/help.html"},
        {"neither: the path beside is named", {"usr/share/help.html"}, "usr/bin/help.html"},
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        const QString base = root.path() + "/";
        for (const QString& file : c.present)
            Touch(base + file);
        // Build-tree cases start from build/bin/ and all others from usr/bin/, which is the folder
        // the expected file is judged against.
        const QString programFolder =
            base + (c.expected.startsWith("build/") ? "build/bin/" : "usr/bin/");
        EXPECT_EQ(FindSharedFile(programFolder, "help.html"), base + c.expected) << c.layout;
    }
}

TEST(SharedFilesTest, FindsAModuleBesideTheProgramElseInTheInstalledModuleFolder) {
    // Built relative to "usr/", the installed module path sits beside usr/bin/ in the same
    // temporary root.
    const QString installed = "usr/" + kInstalledModuleFolder + "m.so";
    const struct {
        const char* layout;
        QStringList present; // below the temporary root
        QString expected;    // below the temporary root
    } cases[] = {
        {"build tree", {"usr/bin/m.so"}, "usr/bin/m.so"},
        {"installed", {installed}, installed},
        {"both: beside wins", {"usr/bin/m.so", installed}, "usr/bin/m.so"},
        {"neither: the installed path is named", {}, installed},
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        const QString base = root.path() + "/";
        for (const QString& file : c.present)
            Touch(base + file);
        // Unlike FindSharedFile, a module found in neither place is reported at its installed path
        // rather than beside the program.
        EXPECT_EQ(FindProgramModule(base + "usr/bin/", "m.so"), base + c.expected) << c.layout;
    }
}

} // namespace
