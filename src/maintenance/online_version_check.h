#pragma once
// The online version check as the main frame runs it. The page is only ever
// read on a worker thread: the silent check at start-up, which reports a
// newer version through a signal delivered on the user-interface thread, and
// the interactive check, which says that it is checking and answers with its
// message boxes once the read has ended. The window never waits on the
// network.

#include "download_page_text.h"
#include "version_checker.h"
#include "version_page.h"

#include <QObject>

class QThread;

class COnlineVersionCheck : public QObject {
    Q_OBJECT
public:
    // openAddress opens the download page (QDesktopServices unless given).
    explicit COnlineVersionCheck(const QString& versionText, QObject* parent = nullptr,
                                 const QString& pageAddress = VersionPageAddress(),
                                 std::chrono::milliseconds timeout = kPageDownloadTimeout,
                                 CVersionChecker::OpenAddressFunction openAddress = {});
    // Stops a running read and waits for its thread.
    ~COnlineVersionCheck() override;

    // Starts CheckVersionSilently on a worker thread; once per run.
    void StartSilentCheck();
    // Returns at once. A read already under way (the silent check) is not
    // repeated: its outcome is the answer. Otherwise a read starts unless the
    // text was fetched before. prompt answers once the read has ended; asking
    // again meanwhile changes nothing.
    void CheckInteractive(const PromptFunction& prompt);
    // True from CheckInteractive until its answer.
    bool IsChecking() const { return static_cast<bool>(m_pendingPrompt); }
    // True while the page is being read, until its outcome has been handled
    // on this object's thread (NewerVersionFound comes before).
    bool IsReading() const { return m_worker != nullptr; }

    QString FetchedVersionText() const { return m_checker.FetchedVersionText(); }

Q_SIGNALS:
    // A newer version exists (emitted at most once, on this object's thread).
    void NewerVersionFound();
    // The interactive check started (true) or is about to answer (false).
    void CheckingChanged(bool checking);

private:
    void StartWorker(bool silent);
    void OnWorkerFinished();

    CVersionChecker m_checker;
    CVersionChecker::OpenAddressFunction m_openAddress;
    QThread* m_worker = nullptr;
    bool m_silentStarted = false;
    PromptFunction m_pendingPrompt;
};
