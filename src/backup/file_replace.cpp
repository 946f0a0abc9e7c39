#include "file_replace.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

namespace {

bool Fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

} // namespace

bool ReplaceFileWithCopy(const QString& source, const QString& destination, QString* error) {
    if (!QFileInfo(source).isFile())
        return Fail(error, QStringLiteral("文件【%1】不存在").arg(source));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("无法读取【%1】：%2").arg(source, in.errorString()));
    // QSaveFile writes a temporary file in the destination's folder, syncs it
    // and renames it over the destination on commit; without commit the
    // temporary file is removed and the destination is untouched.
    // A full disk is only noticed when the copy is committed, and then
    // without a useful reason: look first.
    const QStorageInfo disk(QFileInfo(destination).absolutePath());
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < in.size())
        return Fail(error, QStringLiteral("磁盘空间不足：【%1】需要 %2 字节，只剩 %3 字节")
                               .arg(destination)
                               .arg(in.size())
                               .arg(disk.bytesAvailable()));
    QSaveFile out(destination);
    const auto writeFailure = [&] {
        return Fail(error,
                    QStringLiteral("无法写入【%1】：%2").arg(destination, out.errorString()));
    };
    if (!out.open(QIODevice::WriteOnly))
        return writeFailure();
    if (!out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return writeFailure();
    constexpr qint64 kChunk = 1 << 16;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (out.write(chunk) != chunk.size())
            return writeFailure();
    }
    if (in.error() != QFileDevice::NoError)
        return Fail(error, QStringLiteral("无法读取【%1】：%2").arg(source, in.errorString()));
    if (!out.commit())
        return writeFailure();
    return true;
}
