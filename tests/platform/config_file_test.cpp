// The two settings files, byte for byte.

#include "platform/app_paths.h"
#include "platform/config_file.h"
#include "support/qt_print.h"
#include "support/small_tmpfs.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    // Parent folders are created first, so the tests can put files in a config folder that does
    // not exist yet.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(ConfigFileTest, StoresExactBytes) {
    // TempHome gives each test a fresh home, whose config folder does not exist until the first
    // store creates it.
    TempHome home;
    FrameSettings settings;
    ASSERT_FALSE(QDir(home.ConfigPath()).exists());
    EXPECT_TRUE(SerializeConfigFile(settings, "sysfile.cfg", false)); // creates config/
    // The defaults are stored as two little-endian 32-bit values, 63 and 0.
    EXPECT_EQ(Read(home.ConfigPath() + "sysfile.cfg"), QByteArray::fromHex("3F000000"
                                                                           "00000000"));

    settings.Chart = {1, 1, 0, 1};
    // "CHART.CFG" is stored as chart.cfg: names are matched without regard to case, and the files
    // are written in lower case.
    EXPECT_TRUE(SerializeConfigFile(settings, "CHART.CFG", false));
    EXPECT_EQ(Read(home.ConfigPath() + "chart.cfg"), QByteArray::fromHex("01000000"
                                                                         "01000000"
                                                                         "00000000"
                                                                         "01000000"));

    // Little-endian: -2 becomes FE FF FF FF and 0x12345678 becomes 78 56 34 12.
    settings.Sys = {-2, 0x12345678};
    EXPECT_TRUE(SerializeConfigFile(settings, "SysFile.cfg", false));
    EXPECT_EQ(Read(home.ConfigPath() + "sysfile.cfg"), QByteArray::fromHex("FEFFFFFF"
                                                                           "78563412"));
    EXPECT_EQ(QDir(home.ConfigPath()).entryList(QDir::Files),
              QStringList({"chart.cfg", "sysfile.cfg"}));

    // Unknown names and names with a folder part are refused.
    EXPECT_FALSE(SerializeConfigFile(settings, "other.cfg", false));
    EXPECT_FALSE(SerializeConfigFile(settings, "../sysfile.cfg", false));
}

TEST(ConfigFileTest, LoadsWholeShortAndMissingFiles) {
    TempHome home;
    const struct {
        const char* name;
        const char* hex; // nullptr: no file
        bool result;
        std::int32_t expected[4];
    } cases[] = {
        {"sysfile.cfg", nullptr, false, {100, 200}},
        {"sysfile.cfg", "", false, {100, 200}},
        {"sysfile.cfg", "000000", false, {100, 200}},
        {"sysfile.cfg", "05000000", false, {5, 200}},
        {"sysfile.cfg", "0000000001000000", true, {0, 1}},
        {"sysfile.cfg", "FFFFFFFF0700000099", true, {-1, 7}}, // extra bytes ignored
        {"chart.cfg", "07000000", false, {7, 200, 300, 400}},
        {"chart.cfg", "0100000001000000000000000100000000", true, {1, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + (c.hex ? c.hex : "missing"));
        const QString path = home.ConfigPath() + c.name;
        // Removed first, so the case without bytes really has no file, and each case starts
        // without the previous case's bytes.
        QFile::remove(path);
        if (c.hex)
            Write(path, QByteArray::fromHex(c.hex));
        FrameSettings settings;
        settings.Sys = {100, 200};
        settings.Chart = {100, 200, 300, 400};
        EXPECT_EQ(SerializeConfigFile(settings, c.name, true), c.result);
        if (QString(c.name) == "sysfile.cfg") {
            EXPECT_EQ(settings.Sys.OdometerMask, c.expected[0]);
            EXPECT_EQ(settings.Sys.CheckUpdateAtStart, c.expected[1]);
            EXPECT_EQ(settings.Chart.ChartKind, 100); // the other file's fields stay
        } else {
            EXPECT_EQ(settings.Chart.ChartKind, c.expected[0]);
            EXPECT_EQ(settings.Chart.ShowGrid, c.expected[1]);
            EXPECT_EQ(settings.Chart.ShowTips, c.expected[2]);
            EXPECT_EQ(settings.Chart.GradientFill, c.expected[3]);
            EXPECT_EQ(settings.Sys.OdometerMask, 100);
        }
    }
}

TEST(ConfigFileTest, FailsWithoutHarmWhenTheFolderCannotBeMade) {
    TempHome home;
    // A plain file named config stands where the folder must go, so both storing and loading fail
    // and the defaults (63) stay.
    Write(home.Path() + "config", "a file where the folder should be");
    FrameSettings settings;
    EXPECT_FALSE(SerializeConfigFile(settings, "sysfile.cfg", false));
    EXPECT_FALSE(SerializeConfigFile(settings, "sysfile.cfg", true));
    EXPECT_EQ(settings.Sys.OdometerMask, 63);
}

TEST(ConfigFileTest, RandomFilesLoadTheirLeadingValues) {
    TempHome home;
    QRandomGenerator random(63);
    for (int round = 0; round < 300; ++round) {
        const bool chart = round % 2;
        const QString name = chart ? "chart.cfg" : "sysfile.cfg";
        // Lengths from 0 to 23 bytes fall on both sides of the 8 and 16 bytes the two files need.
        QByteArray bytes(random.bounded(24), '\0');
        for (char& c : bytes)
            c = char(random.bounded(256));
        Write(home.ConfigPath() + name, bytes);

        FrameSettings settings;
        const int fields = chart ? 4 : 2;
        EXPECT_EQ(SerializeConfigFile(settings, name, true), bytes.size() >= fields * 4);
        // For sysfile.cfg only the first two entries are read, since fields is 2 there.
        std::int32_t* values[] = {chart ? &settings.Chart.ChartKind : &settings.Sys.OdometerMask,
                                  chart ? &settings.Chart.ShowGrid
                                        : &settings.Sys.CheckUpdateAtStart,
                                  &settings.Chart.ShowTips, &settings.Chart.GradientFill};
        // Each whole 4-byte value is checked even when the load fails: 7 bytes of sysfile.cfg set
        // only the first field.
        for (int i = 0; i < fields && (i + 1) * 4 <= bytes.size(); ++i)
            EXPECT_EQ(*values[i], qFromLittleEndian<qint32>(bytes.constData() + i * 4));

        // What was loaded is stored back as the same leading bytes.
        if (bytes.size() >= fields * 4) {
            // Storing writes exactly the fields, so any extra bytes of the random file are
            // dropped.
            ASSERT_TRUE(SerializeConfigFile(settings, name, false));
            EXPECT_EQ(Read(home.ConfigPath() + name), bytes.left(fields * 4));
        }
    }
}

TEST(ConfigFileTest, AFileThatHoldsTheValuesAlreadyIsNotWrittenAgain) {
    TempHome home;
    FrameSettings settings;
    ASSERT_TRUE(SerializeConfigFile(settings, "sysfile.cfg", false));
    const QString path = home.ConfigPath() + "sysfile.cfg";
    // Made read-only: a write would have to replace it, a skipped one does not.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    // Any write, change of permissions or new file put in place would bring a new change time.
    const QDateTime changed = QFileInfo(path).fileTime(QFileDevice::FileMetadataChangeTime);
    EXPECT_TRUE(SerializeConfigFile(settings, "sysfile.cfg", false));
    const QFileInfo after(path);
    EXPECT_EQ(after.fileTime(QFileDevice::FileMetadataChangeTime), changed);
    EXPECT_EQ(after.permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner),
              QFileDevice::ReadOwner);
}

TEST(ConfigFileTest, OnAFullDiskTheOldFileStaysAndTheReasonIsGiven) {
    TempHome home;
    // A 16 KiB tmpfs is mounted at the config folder itself, so all three files live on the small
    // disk.
    SmallTmpfs disk(16 * 1024, home.ConfigPath());
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    const struct {
        const char* name;
        const char* old;
    } files[] = {{"sysfile.cfg", "3F00000001000000"},
                 {"chart.cfg", "00000000010000000100000001000000"},
                 {"remind.cfg", "1E000000E8030000"}};
    for (const auto& f : files)
        Write(home.ConfigPath() + f.name, QByteArray::fromHex(f.old));
    // All three files are written before the disk is filled, so each has old bytes to keep.
    disk.Fill();

    FrameSettings settings;
    settings.Sys = {1, 0};
    settings.Chart = {1, 0, 0, 0};
    settings.Reminders = {7, 500};
    // Each file must fail with the full-disk reason and keep its old bytes.
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        QString failure;
        EXPECT_FALSE(SerializeConfigFile(settings, f.name, false, &failure));
        EXPECT_EQ(failure, QStringLiteral("磁盘空间已满"));
        EXPECT_EQ(Read(home.ConfigPath() + f.name), QByteArray::fromHex(f.old));
    }
    // Only the three old files remain, with nothing else left in the folder.
    EXPECT_EQ(QDir(home.ConfigPath()).entryList(QDir::Files),
              (QStringList{"chart.cfg", "remind.cfg", "sysfile.cfg"}));
}
