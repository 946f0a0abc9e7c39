/*
 * Runs the version checker on a QThread so that reading the page never blocks the user-interface
 * thread. At most one worker exists at a time: StartSilentCheck and CheckInteractive both rely on
 * a worker that is already running instead of starting another. When the thread ends,
 * OnWorkerFinished runs on this object's thread. It deletes the worker and answers a pending
 * interactive prompt from whatever the checker now holds. The destructor disconnects, interrupts
 * and joins a running worker, so no finished slot reaches this object afterwards.
 */
#include "online_version_check.h"

#include <QDesktopServices>
#include <QThread>
#include <QUrl>
#include <utility>

COnlineVersionCheck::COnlineVersionCheck(const QString& versionText, QObject* parent,
                                         const QString& pageAddress,
                                         std::chrono::milliseconds timeout,
                                         CVersionChecker::OpenAddressFunction openAddress)
    : QObject(parent),
      m_checker(versionText, pageAddress,
                [timeout](const QString& address) { return DownloadPageText(address, timeout); }),
      m_openAddress(std::move(openAddress)) {
    if (!m_openAddress) {
        m_openAddress = [](const QString& address) {
            return QDesktopServices::openUrl(QUrl(address));
        };
    }
}

COnlineVersionCheck::~COnlineVersionCheck() {
    if (m_worker) {
        m_worker->disconnect(this);
        m_worker->requestInterruption();
        m_worker->wait();
        delete m_worker;
    }
}

void COnlineVersionCheck::StartSilentCheck() {
    if (m_silentStarted)
        return;
    m_silentStarted = true;
    if (!m_worker)
        StartWorker(true);
}

void COnlineVersionCheck::CheckInteractive(const PromptFunction& prompt) {
    if (m_pendingPrompt)
        return;
    m_pendingPrompt =
        prompt ? prompt : PromptFunction([](const PromptRequest&) { return PromptAnswer::Cancel; });
    Q_EMIT CheckingChanged(true);
    if (!m_worker)
        StartWorker(false);
}

void COnlineVersionCheck::StartWorker(bool silent) {
    m_worker = QThread::create([this, silent] {
        if (!silent) {
            // The interactive read only fetches. The answer comes later, from OnWorkerFinished, on
            // this object's thread.
            m_checker.FetchVersionText();
            return;
        }
        if (m_checker.CheckVersionSilently()) {
            // Queued: the receiver lives on the user-interface thread.
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT NewerVersionFound(); }, Qt::QueuedConnection);
        }
    });
    // finished comes from the worker thread; the slot runs on this object's.
    connect(m_worker, &QThread::finished, this, &COnlineVersionCheck::OnWorkerFinished);
    m_worker->start();
}

void COnlineVersionCheck::OnWorkerFinished() {
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    if (!m_pendingPrompt)
        return;
    // m_pendingPrompt is cleared before answering, so a CheckInteractive made while the prompt's
    // message boxes show starts a new check instead of being ignored.
    const PromptFunction prompt = std::exchange(m_pendingPrompt, {});
    Q_EMIT CheckingChanged(false);
    m_checker.AnswerInteractive(prompt, m_openAddress);
}
