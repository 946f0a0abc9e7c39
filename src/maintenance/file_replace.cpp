#include "file_replace.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool ReplaceFileWithCopy(const QString& source, const QString& destination) {
    if (!QFileInfo(source).isFile())
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile writes a temporary file in the destination's folder, syncs it
    // and renames it over the destination on commit; without commit the
    // temporary file is removed and the destination is untouched.
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    constexpr qint64 kChunk = 1 << 16;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(chunk) != chunk.size())
            return false;
    }
    if (in.error() != QFileDevice::NoError)
        return false;
    return out.commit();
}
