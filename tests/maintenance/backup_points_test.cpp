/*
 * Tests the backup-point helpers without any page: the point name built from a local time, the
 * list entry that reads that time back and maps back to its file, the folder listing with its
 * damaged mark, the name rule that keeps deletes inside the folder, and the copy that replaces a
 * file whole or not at all.
 */
#include "backup/backup_points.h"
#include "backup/file_replace.h"
#include "car_files.h"
#include "support/qt_print.h"
#include "support/temp_home.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Three letters, eight date digits, a dash, six time digits and ".bpt" make 22 characters; the
// year 987 is padded to 0987, so short years keep the width.
TEST(BackupPoints, NameIsTheLocalTimeInTwentyTwoCharacters) {
    const QString name = BackupPointName(QDateTime(QDate(2012, 3, 15), QTime(14, 25, 30)));
    EXPECT_EQ(name, QStringLiteral("CAR20120315-142530.bpt"));
    EXPECT_EQ(name.size(), kBackupNameLength);
    EXPECT_EQ(BackupPointName(QDateTime(QDate(987, 1, 2), QTime(3, 4, 5))),
              QStringLiteral("CAR09870102-030405.bpt"));
}

// As the cases show, the time comes from fixed character positions: in "CAR 201x0315-1 2530.bpt"
// characters 3 to 6 " 201" give year 201, "x0" month 0, "31" day 31, "-1" hour 0, " 2" minute 2
// and "53" second 53.
TEST(BackupPoints, ListEntryReadsTheTimeBackFromTheName) {
    const struct {
        const char* fileName;
        const char* entry;
    } cases[] = {
        {"CAR20120315-142530.bpt", "CAR20120315-142530.bpt【备份时间：2012/03/15 14:25:30】"},
        // Foreign names give whatever their characters read as.
        {"notes.txt", "notes.txt【备份时间：0/00/00 00:00:00】"},
        // Leading blanks are skipped, a sign or a letter ends the number.
        {"CAR 201x0315-1 2530.bpt", "CAR 201x0315-1 2530.bpt【备份时间：201/00/31 00:02:53】"},
        {"CAR", "CAR【备份时间：0/00/00 00:00:00】"},
        {"CAR20261216-154115.bpt.old",
         "CAR20261216-154115.bpt.old【备份时间：2026/12/16 15:41:15】"},
        {"x【备份时间：y.bpt", "x【备份时间：y.bpt【备份时间：0/00/00 00:00:00】"},
    };
    // The round trip holds even for a name that already contains the entry's time marker.
    for (const auto& c : cases) {
        const QString entry = BackupListEntry(QString::fromUtf8(c.fileName));
        EXPECT_EQ(entry, QString::fromUtf8(c.entry));
        EXPECT_EQ(BackupPointOfEntry(entry), QString::fromUtf8(c.fileName))
            << "an entry stands for exactly the file it shows";
    }
}

// notes.txt is a file of the folder but no database under the key, so it is listed with the
// damaged mark. The folder sub.bpt and the dot-named file are left out.
TEST(BackupPoints, ListHoldsEveryPlainFileOldestFirst) {
    TempHome home;
    const QString folder = home.BackupPath();
    QDir().mkpath(folder + "sub.bpt");
    WriteCarDatabase(folder + "CAR20120315-142530.bpt", "b");
    WriteCarDatabase(folder + "CAR20111231-235959.bpt", "a");
    WriteFile(folder + "notes.txt", "n");
    WriteFile(folder + ".hidden", "h");
    EXPECT_EQ(BackupListEntries(folder, "fjord"),
              (QStringList{"CAR20111231-235959.bpt【备份时间：2011/12/31 23:59:59】",
                           "CAR20120315-142530.bpt【备份时间：2012/03/15 14:25:30】",
                           "notes.txt【备份时间：0/00/00 00:00:00】【已损坏】"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(BackupListEntries(home.Path() + "missing/", "fjord").isEmpty());
    EXPECT_TRUE(IsDamagedEntry("notes.txt【备份时间：0/00/00 00:00:00】【已损坏】"));
    EXPECT_EQ(BackupPointOfEntry("notes.txt【备份时间：0/00/00 00:00:00】【已损坏】"), "notes.txt");
}

TEST(BackupPoints, OnlyPlainNamesOfTheFolder) {
    EXPECT_TRUE(IsPlainBackupName("CAR20120315-142530.bpt"));
    EXPECT_TRUE(IsPlainBackupName("notes.txt"));
    // A name with "..", even inside as in "a..b", or with a slash is refused.
    for (const char* bad : {"", ".", "..", "../CAR.mdb", "sub/CAR.bpt", "/etc/passwd", "a..b"})
        EXPECT_FALSE(IsPlainBackupName(QString::fromUtf8(bad))) << bad;
}

TEST(BackupPoints, DeleteStaysInsideTheFolder) {
    TempHome home;
    QDir().mkpath(home.BackupPath());
    WriteFile(home.Path() + "outside.bpt", "x");
    WriteFile(home.BackupPath() + "CAR20120315-142530.bpt", "b");
    EXPECT_FALSE(DeleteBackupPoint(home.BackupPath(), "../outside.bpt"));
    EXPECT_TRUE(QFile::exists(home.Path() + "outside.bpt"));
    EXPECT_TRUE(DeleteBackupPoint(home.BackupPath(), "CAR20120315-142530.bpt"));
    EXPECT_FALSE(DeleteBackupPoint(home.BackupPath(), "CAR20120315-142530.bpt"));
}

TEST(FileReplace, ReplacesWholeOrLeavesTheOldFile) {
    TempHome home;
    const QString destination = home.Path() + "dest.bin";
    QByteArray big(300000, 'x'); // several copy chunks
    big[299999] = 'y';
    WriteFile(home.Path() + "big.bin", big);
    WriteFile(destination, "old");

    EXPECT_FALSE(ReplaceFileWithCopy(home.Path() + "missing.bin", destination));
    EXPECT_FALSE(ReplaceFileWithCopy(home.Path(), destination)); // a folder is no source
    EXPECT_EQ(ReadFile(destination), QByteArray("old"));

    // A destination folder that does not exist: nothing is written anywhere.
    EXPECT_FALSE(ReplaceFileWithCopy(home.Path() + "big.bin", home.Path() + "no/dest.bin"));

    ASSERT_TRUE(ReplaceFileWithCopy(home.Path() + "big.bin", destination));
    EXPECT_EQ(ReadFile(destination), big);
    EXPECT_EQ(QDir(home.Path()).entryList(QDir::Files).size(), 2) << "no temporary file is left";
}
