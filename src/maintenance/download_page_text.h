#pragma once
// Reads a web page as text, fresh from the server, with the download module.

#include <QString>
#include <chrono>

// Long enough for a slow line, short enough that a dead server does not keep
// the user waiting.
inline constexpr std::chrono::milliseconds kPageDownloadTimeout{10000};

// The page body as text, read in pieces up to 10239 bytes (CPageTextReader);
// the empty text on any failure: no network, unknown host, an error status,
// no complete answer within timeout, no download module. Runs a local event loop that leaves
// user input alone, on whichever thread calls it; a worker thread asked to
// stop (QThread::requestInterruption) gives up at once.
QString DownloadPageText(const QString& address,
                         std::chrono::milliseconds timeout = kPageDownloadTimeout);
