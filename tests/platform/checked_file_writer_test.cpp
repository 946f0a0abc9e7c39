// The checked write path every file of the program goes through: a failure
// at any byte, in a write or at the end, leaves the old file byte for byte
// and nothing else in the folder.

#include "platform/checked_file_writer.h"
#include "support/qt_print.h"
#include "support/small_tmpfs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// A missing file reads as empty, so comparing against the old contents still fails clearly.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Hidden is included so that a dot-named file left over from a write is counted too.
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// While it lives, no file of this process may grow past `bytes`: the
// kernel refuses the write that would (EFBIG), a real failure at a chosen
// byte.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored, so a write past the cap fails with EFBIG instead of ending the process;
    // only the soft limit changes, with the hard limit kept.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_previous.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts the limit back before the signal handling, so the process cannot get the signal with
    // its default action in place.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_previous{};
    void (*m_signal)(int) = nullptr;
};

} // namespace

TEST(CheckedFileWriter, AFailureAtAnyByteKeepsTheOldFileAndLeavesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("加油记录.csv");
    const QByteArray old("old contents\r\n");
    QByteArray bytes(200000, 'x');
    bytes[199999] = 'y';
    // Caps of 0 and 1 fail at the first bytes, 4095 and 65536 inside the first 70000-byte piece,
    // and 199999 at the very last byte of the second piece.
    for (const rlim_t limit : {rlim_t(0), rlim_t(1), rlim_t(4095), rlim_t(65536), rlim_t(199999)}) {
        SCOPED_TRACE(limit);
        // The old file is written before the cap is set, so the cap cannot cut it.
        Write(path, old);
        CheckedFileWriter writer(path);
        bool written = false;
        {
            // The cap lives only in this block, so the checks below and the next Write run without
            // it.
            const FileSizeLimit cap(limit);
            // In pieces, as the callers write: the failure may come at any one.
            written = writer.Open() && writer.Write(bytes.left(70000)) &&
                      writer.Write(bytes.mid(70000)) && writer.Commit();
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(writer.Failure(), QStringLiteral("文件超出了允许的大小"));
        EXPECT_EQ(Read(path), old);
        EXPECT_EQ(FilesIn(dir.path()), QStringList{"加油记录.csv"});
        EXPECT_FALSE(writer.Commit()) << "a failed writer never puts anything in place";
    }

    QString failure;
    // Without a cap the same 200000 bytes go through, and the file is left readable and writable
    // by its owner only.
    ASSERT_TRUE(WriteFileChecked(path, bytes, &failure)) << failure.toStdString();
    EXPECT_EQ(Read(path), bytes);
    EXPECT_EQ(QFileInfo(path).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(FilesIn(dir.path()), QStringList{"加油记录.csv"});
}

TEST(CheckedFileWriter, OnAFullDiskTheOldFileStaysAndTheReasonSaysSo) {
    // A 64 KiB tmpfs gives a disk that can really be filled; the test is skipped where none can be
    // mounted.
    SmallTmpfs disk(64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    const QString path = disk.Path() + "sysfile.cfg";
    const QByteArray old = QByteArray::fromHex("3F00000000000000");
    Write(path, old);
    // The disk is filled after the old file is in place, so even an 8-byte write finds no room.
    disk.Fill();

    QString failure;
    EXPECT_FALSE(WriteFileChecked(path, QByteArray::fromHex("0100000001000000"), &failure));
    EXPECT_EQ(failure, QStringLiteral("磁盘空间已满"));
    EXPECT_EQ(Read(path), old);
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files), QStringList{"sysfile.cfg"});

    // Once the space is freed the same write succeeds, so the earlier failure came from the full
    // disk.
    disk.Free();
    EXPECT_TRUE(WriteFileChecked(path, QByteArray::fromHex("0100000001000000"), &failure));
    EXPECT_EQ(Read(path), QByteArray::fromHex("0100000001000000"));
}

TEST(CheckedFileWriter, KeepNeverReplacesAFileOfTheName) {
    QTemporaryDir dir;
    const QString path = dir.filePath("CAR20120315-142530.bpt");
    Write(path, "older point");
    CheckedFileWriter writer(path, CheckedFileWriter::Existing::Keep);
    // With Keep, opening and writing still succeed; only Commit refuses, because a file of that
    // name exists.
    EXPECT_TRUE(writer.Open() && writer.Write("newer point"));
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(writer.Failure(), QStringLiteral("同名文件已经存在"));
    EXPECT_EQ(Read(path), QByteArray("older point"));
    EXPECT_EQ(FilesIn(dir.path()), QStringList{"CAR20120315-142530.bpt"});

    // A name that differs by one character has no file yet, so Keep lets Commit put it in place.
    CheckedFileWriter fresh(dir.filePath("CAR20120315-142531.bpt"),
                            CheckedFileWriter::Existing::Keep);
    EXPECT_TRUE(fresh.Open() && fresh.Write("newer point") && fresh.Commit());
    EXPECT_EQ(Read(dir.filePath("CAR20120315-142531.bpt")), QByteArray("newer point"));
    EXPECT_EQ(FilesIn(dir.path()).size(), 2);
}

TEST(CheckedFileWriter, AMissingFolderIsNamed) {
    QTemporaryDir dir;
    QString failure;
    EXPECT_FALSE(WriteFileChecked(dir.filePath("missing/a.cfg"), "x", &failure));
    EXPECT_EQ(failure, QStringLiteral("文件夹不存在"));
}
