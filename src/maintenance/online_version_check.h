#pragma once
// The online version check as the main frame runs it: the silent check on a
// worker thread at start-up, which reports a newer version through a signal
// delivered on the user-interface thread, and the interactive check with its
// message boxes and the download page opened in the web browser.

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
    // Stops a running silent check and waits for its thread.
    ~COnlineVersionCheck() override;

    // Starts CheckVersionSilently on a worker thread; once per run.
    void StartSilentCheck();
    // On the user-interface thread; waits for a silent check still reading.
    void CheckInteractive(const PromptFunction& prompt);

    QString FetchedVersionText() const { return m_checker.FetchedVersionText(); }

Q_SIGNALS:
    // A newer version exists (emitted at most once, on this object's thread).
    void NewerVersionFound();

private:
    CVersionChecker m_checker;
    CVersionChecker::OpenAddressFunction m_openAddress;
    QThread* m_worker = nullptr;
};
