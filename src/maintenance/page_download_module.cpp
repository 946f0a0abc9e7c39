#include "page_download_module.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <type_traits>

namespace {

// The system's proxy settings for this manager only, leaving the
// application-wide proxy alone.
class CSystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return systemProxyForQuery(query);
    }
};

constexpr int kInterruptionPollMs = 100;
// A few pieces of the page at a time.
constexpr qint64 kReplyReadBuffer = 16 * 1024;

} // namespace

extern "C" Q_DECL_EXPORT bool TorvoDownloadPage(const QString& address, qint64 timeoutMs,
                                                PageFeedFunction feed, void* context) {
    QNetworkAccessManager manager;
    manager.setProxyFactory(new CSystemProxyFactory);

    QNetworkRequest request{QUrl(address)};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setHeader(QNetworkRequest::UserAgentHeader, QCoreApplication::applicationName());

    QNetworkReply* reply = manager.get(request);
    // Without a limit the reply buffers the whole body, however large, even
    // after we stopped reading it; with one it reads the socket only as fast
    // as we take the bytes.
    reply->setReadBufferSize(kReplyReadBuffer);
    bool fed = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (!feed(context, reply->readAll())) {
            // The page is full: the rest is not read, nor received.
            fed = true;
            reply->abort();
            loop.quit();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(static_cast<int>(timeoutMs));
    QTimer interruption;
    QObject::connect(&interruption, &QTimer::timeout, &loop, [&] {
        if (QThread::currentThread()->isInterruptionRequested())
            loop.quit();
    });
    interruption.start(kInterruptionPollMs);

    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    bool complete = fed;
    if (!complete && reply->isFinished() && reply->error() == QNetworkReply::NoError) {
        feed(context, reply->readAll());
        complete = true;
    }
    reply->disconnect();
    reply->abort();
    delete reply;
    return complete;
}

static_assert(std::is_same_v<decltype(&TorvoDownloadPage), PageDownloadFunction>);
