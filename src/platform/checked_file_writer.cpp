#include "checked_file_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr mode_t kNewFileMode = 0600;

QByteArray Encoded(const QString& path) {
    return QFile::encodeName(path);
}

// The target's name, a dot and six letters or digits.
QString TempNameFor(const QString& path) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = path + u'.';
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    return name;
}

// The folder's entries are on the disk too; a failure here cannot undo a
// file that is already in place, so it is not reported.
void SyncFolder(const QString& folder) {
    const int fd = ::open(Encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString FileErrorReason(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("磁盘空间已满");
    case EDQUOT:
        return QStringLiteral("超出了磁盘配额");
    case EFBIG:
        return QStringLiteral("文件超出了允许的大小");
    case EROFS:
        return QStringLiteral("文件系统是只读的");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹不存在");
    case EEXIST:
        return QStringLiteral("同名文件已经存在");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    default:
        return QStringLiteral("系统错误：%1").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

CheckedFileWriter::CheckedFileWriter(QString path, Existing existing)
    : m_path(std::move(path)), m_existing(existing) {}

CheckedFileWriter::~CheckedFileWriter() {
    Discard();
}

bool CheckedFileWriter::Fail(int error) {
    return Fail(error, FileErrorReason(error));
}

bool CheckedFileWriter::Fail(int error, const QString& text) {
    if (!m_failed) {
        m_failed = true;
        m_errno = error;
        m_failure = text;
    }
    Discard();
    return false;
}

void CheckedFileWriter::Discard() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_namedTemp.isEmpty())
        ::unlink(Encoded(m_namedTemp).constData());
    m_namedTemp.clear();
}

bool CheckedFileWriter::Open() {
    if (m_failed || m_fd >= 0)
        return false;
    const QString folder = QFileInfo(m_path).absolutePath();
    // An unnamed file vanishes by itself when the process dies before Commit.
    m_fd = ::open(Encoded(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
    if (m_fd >= 0)
        return true;
    if (errno != EOPNOTSUPP && errno != EISDIR)
        return Fail(errno);
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const QString name = TempNameFor(m_path);
        m_fd = ::open(Encoded(name).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC,
                      kNewFileMode);
        if (m_fd >= 0)
            m_namedTemp = name;
        else if (errno != EEXIST)
            return Fail(errno);
    }
    return m_fd >= 0 || Fail(EEXIST);
}

bool CheckedFileWriter::Write(const QByteArray& bytes) {
    if (m_failed || m_fd < 0)
        return false;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return Fail(errno);
        // A write that takes nothing and names no error is a full disk.
        if (written == 0)
            return Fail(ENOSPC);
        data += written;
        left -= written;
    }
    return true;
}

bool CheckedFileWriter::Commit() {
    if (m_failed || m_fd < 0)
        return false;
    if (::fsync(m_fd) != 0)
        return Fail(errno);
    if (m_namedTemp.isEmpty()) {
        // The finished unnamed file gets a temporary name first: linking
        // cannot replace a file, and rename needs a name.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        for (int attempt = 0; attempt < 100 && m_namedTemp.isEmpty(); ++attempt) {
            const QString name = TempNameFor(m_path);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, Encoded(name).constData(),
                         AT_SYMLINK_FOLLOW) == 0)
                m_namedTemp = name;
            else if (errno != EEXIST)
                return Fail(errno);
        }
        if (m_namedTemp.isEmpty())
            return Fail(EEXIST);
    }
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        return Fail(errno);
    const QByteArray temp = Encoded(m_namedTemp);
    const QByteArray target = Encoded(m_path);
    if (m_existing == Existing::Replace) {
        if (::rename(temp.constData(), target.constData()) != 0)
            return Fail(errno);
    } else {
        // link refuses a taken name in one step, where a look first and a
        // rename after could replace a file made in between.
        if (::link(temp.constData(), target.constData()) != 0)
            return Fail(errno);
        ::unlink(temp.constData());
    }
    m_namedTemp.clear();
    SyncFolder(QFileInfo(m_path).absolutePath());
    return true;
}

bool WriteFileChecked(const QString& path, const QByteArray& bytes, QString* failure) {
    CheckedFileWriter writer(path);
    const bool written = writer.Open() && writer.Write(bytes) && writer.Commit();
    if (!written && failure)
        *failure = writer.Failure();
    return written;
}
