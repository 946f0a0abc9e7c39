#include "download_page_text.h"

#include "page_download_module.h"
#include "platform/shared_files.h"
#include "version_page.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

// Loaded once, by the first download; it stays loaded. Null when the module
// is missing: every download then fails as without a network.
PageDownloadFunction DownloadFunction() {
    static const PageDownloadFunction function = [] {
        QLibrary module(
            FindProgramModule(QCoreApplication::applicationDirPath() + '/', kPageDownloadModule));
        return reinterpret_cast<PageDownloadFunction>(module.resolve(kPageDownloadSymbol));
    }();
    return function;
}

} // namespace

QString DownloadPageText(const QString& address, std::chrono::milliseconds timeout) {
    const PageDownloadFunction download = DownloadFunction();
    if (!download)
        return QString();
    CPageTextReader reader;
    const auto feed = [](void* context, const QByteArray& piece) {
        return static_cast<CPageTextReader*>(context)->Feed(piece);
    };
    if (!download(address, timeout.count(), feed, &reader))
        return QString();
    reader.Finish();
    return reader.Text();
}
