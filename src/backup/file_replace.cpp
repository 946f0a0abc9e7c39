/*
 * Copies source over destination through CheckedFileWriter in chunks of 64 KiB. First it checks
 * that the source is a readable file and that the destination's disk has room for it. Every
 * failure returns false, with a message for the user passed through Fail, which accepts a null
 * error pointer.
 */
#include "file_replace.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

bool Fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

} // namespace

bool ReplaceFileWithCopy(const QString& source, const QString& destination, QString* error,
                         CheckedFileWriter::Existing existing) {
    if (!QFileInfo(source).isFile())
        return Fail(error, QStringLiteral("文件【%1】不存在").arg(source));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("无法读取【%1】：%2").arg(source, in.errorString()));
    // Looked at first so a copy that cannot fit is not written up to the
    // last byte before it fails.
    const QStorageInfo disk(QFileInfo(destination).absolutePath());
    // bytesAvailable can be negative when the size is unknown; the space check is then skipped.
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < in.size())
        return Fail(error, QStringLiteral("磁盘空间不足：【%1】需要 %2 字节，只剩 %3 字节")
                               .arg(destination)
                               .arg(in.size())
                               .arg(disk.bytesAvailable()));
    CheckedFileWriter out(destination, existing);
    const auto writeFailure = [&] {
        return Fail(error, QStringLiteral("无法写入【%1】：%2").arg(destination, out.Failure()));
    };
    if (!out.Open())
        return writeFailure();
    constexpr qint64 kChunk = 1 << 16;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        // read returns an empty chunk both at the end of the file and on error. Only an error
        // breaks out of the loop, and it is reported after the loop.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (!out.Write(chunk))
            return writeFailure();
    }
    if (in.error() != QFileDevice::NoError)
        return Fail(error, QStringLiteral("无法读取【%1】：%2").arg(source, in.errorString()));
    // Until Commit succeeds, the copy is not in place at the destination.
    if (!out.Commit())
        return writeFailure();
    return true;
}
