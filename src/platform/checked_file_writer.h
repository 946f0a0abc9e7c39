#pragma once
// The one way this program writes a file: the bytes go to an unnamed
// temporary file in the target's folder, every write, the sync to the disk
// and the close are checked, and only then is the file put in place under
// its name. Until Commit succeeds the old file stays as it was and nothing
// new is left in the folder, whatever failed (a full disk, a quota, a
// file-size limit, a read error of the caller) and even when the process is
// killed; a kill in the instant between naming the finished file and the
// rename leaves it whole under the target's name plus a dot and six letters
// or digits. New files are readable by the user only.

#include <QByteArray>
#include <QString>

class CheckedFileWriter {
public:
    enum class Existing {
        Replace, // an existing file of the name is replaced
        Keep,    // an existing file of the name stays; Commit then fails
    };

    explicit CheckedFileWriter(QString path, Existing existing = Existing::Replace);
    CheckedFileWriter(const CheckedFileWriter&) = delete;
    CheckedFileWriter& operator=(const CheckedFileWriter&) = delete;
    // Drops whatever was written when Commit did not succeed.
    ~CheckedFileWriter();

    bool Open();
    // All of bytes or a failure; after a failure every call fails.
    bool Write(const QByteArray& bytes);
    // Syncs, closes and renames into place; true once the file is on disk
    // under its name.
    bool Commit();

    // After a failure: why, in the user's words ("磁盘空间已满" …).
    QString Failure() const { return m_failure; }
    // After a failure: the system's error number.
    int ErrorNumber() const { return m_errno; }

private:
    bool Fail(int error);
    bool Fail(int error, const QString& text);
    void Discard();

    QString m_path;
    Existing m_existing;
    int m_fd = -1;
    QString m_namedTemp; // only where unnamed files are not supported
    bool m_failed = false;
    int m_errno = 0;
    QString m_failure;
};

// The reason of a failed file operation with the system's error number, in
// the user's words: "磁盘空间已满", "没有写入权限" …
QString FileErrorReason(int error);

// Writes bytes as the whole file at path through CheckedFileWriter. On
// failure failure (when given) holds the reason.
bool WriteFileChecked(const QString& path, const QByteArray& bytes, QString* failure = nullptr);
