#pragma once
// A real full disk for the tests: a tmpfs of a few pages mounted on a
// temporary folder, filled up on request. Mounting needs the right to
// (root); without it Mounted() is false and Reason() says why, so the test
// can skip with a message.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class SmallTmpfs {
public:
    // On folder (made when missing), else on a temporary folder.
    explicit SmallTmpfs(qint64 bytes, const QString& folder = {}) {
        m_path = folder.isEmpty() ? m_dir.path() : folder;
        QDir().mkpath(m_path);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0,
                    options.constData()) == 0)
            m_mounted = true;
        else
            m_reason = QStringLiteral("no tmpfs could be mounted on %1 (%2): the full-disk case "
                                      "needs the right to mount, as root has")
                           .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~SmallTmpfs() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return m_mounted; }
    std::string Reason() const { return m_reason.toStdString(); }
    // The mounted folder, ending in "/".
    QString Path() const { return m_path + u'/'; }

    // Takes every free byte with the file ".filler", so the next write fails.
    void Fill() const {
        const int fd = ::open(QFile::encodeName(Path() + ".filler").constData(),
                              O_CREAT | O_WRONLY | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        // The last partial page, byte by byte.
        while (::write(fd, "f", 1) > 0) {
        }
        ::close(fd);
    }
    // Gives the filled space back.
    void Free() const { QFile::remove(Path() + ".filler"); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    bool m_mounted = false;
    QString m_reason;
};
