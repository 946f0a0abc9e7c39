#include "online_version_check.h"

#include <QDesktopServices>
#include <QThread>
#include <QUrl>

COnlineVersionCheck::COnlineVersionCheck(const QString& versionText, QObject* parent,
                                         const QString& pageAddress,
                                         std::chrono::milliseconds timeout,
                                         CVersionChecker::OpenAddressFunction openAddress)
    : QObject(parent),
      m_checker(versionText, pageAddress,
                [timeout](const QString& address) { return DownloadPageText(address, timeout); }),
      m_openAddress(std::move(openAddress)) {
    if (!m_openAddress)
        m_openAddress = [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); };
}

COnlineVersionCheck::~COnlineVersionCheck() {
    if (m_worker) {
        m_worker->requestInterruption();
        m_worker->wait();
        delete m_worker;
    }
}

void COnlineVersionCheck::StartSilentCheck() {
    if (m_worker)
        return;
    m_worker = QThread::create([this] {
        if (m_checker.CheckVersionSilently()) {
            // Queued: the receiver lives on the user-interface thread.
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT NewerVersionFound(); }, Qt::QueuedConnection);
        }
    });
    m_worker->start();
}

void COnlineVersionCheck::CheckInteractive(const PromptFunction& prompt) {
    m_checker.CheckVersionInteractive(prompt, m_openAddress);
}
