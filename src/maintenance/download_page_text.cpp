#include "download_page_text.h"

#include "version_page.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

// The system's proxy settings for this manager only, leaving the
// application-wide proxy alone.
class CSystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return systemProxyForQuery(query);
    }
};

constexpr std::chrono::milliseconds kInterruptionPoll{100};
// A few pieces of the page at a time.
constexpr qint64 kReplyReadBuffer = 16 * 1024;

} // namespace

QString DownloadPageText(const QString& address, std::chrono::milliseconds timeout) {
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
    CPageTextReader reader;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (!reader.Feed(reply->readAll())) {
            // The page is full: the rest is not read, nor received.
            reply->abort();
            loop.quit();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeout);
    QTimer interruption;
    QObject::connect(&interruption, &QTimer::timeout, &loop, [&] {
        if (QThread::currentThread()->isInterruptionRequested())
            loop.quit();
    });
    interruption.start(kInterruptionPoll);

    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    bool complete = reader.IsFull();
    if (!complete && reply->isFinished() && reply->error() == QNetworkReply::NoError) {
        reader.Feed(reply->readAll());
        reader.Finish();
        complete = true;
    }
    reply->disconnect();
    reply->abort();
    delete reply;
    return complete ? reader.Text() : QString();
}
