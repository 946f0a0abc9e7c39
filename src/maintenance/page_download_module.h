#pragma once
// The download module (torvo-download.so) holds everything that needs Qt
// Network. The program loads it with its first download: Qt Network and the
// libraries it brings (Kerberos, the proxy lookup) would otherwise be loaded
// and relocated at every start, for a check that runs once in a while.

#include <QByteArray>
#include <QString>

// Takes the next piece of a page's body; false once it wants no more.
using PageFeedFunction = bool (*)(void* context, const QByteArray& piece);

// Reads the page at address fresh from the server and hands its body, piece
// by piece, to feed. True when the body came whole or feed stopped it; false
// on any failure: no network, unknown host, an error status, no complete
// answer within timeoutMs, an interruption of the calling thread.
using PageDownloadFunction = bool (*)(const QString& address, qint64 timeoutMs,
                                      PageFeedFunction feed, void* context);

inline constexpr char kPageDownloadSymbol[] = "TorvoDownloadPage";
inline const QString kPageDownloadModule = QStringLiteral("torvo-download.so");
