#pragma once
// The online version check without its network and threads: the fetched
// version text (read from the page at most once per run, shared between a
// worker thread and the user-interface thread under a lock that is never held
// while the page is read), the comparison with the program's own version and
// the answers of the interactive check.

#include "platform/prompt.h"

#include <QMutex>
#include <QString>
#include <functional>

// Says no browser could be started for the download page at address.
QString BrowserNotStartedText(const QString& address);

class CVersionChecker {
public:
    // Reads the page at an address; the empty text on any failure.
    using DownloadFunction = std::function<QString(const QString& address)>;
    // Opens an address in the user's web browser; false when no browser
    // could be started.
    using OpenAddressFunction = std::function<bool(const QString& address)>;

    CVersionChecker(const QString& versionText, const QString& pageAddress,
                    DownloadFunction download);

    // Reads the page unless an earlier read already gave a result. Callers
    // run one read at a time (COnlineVersionCheck does); the lock guards only
    // the result, so a reader of FetchedVersionText never waits on the network.
    void FetchVersionText();
    QString FetchedVersionText() const;

    // Fetches; true when the page names a version greater than ours.
    bool CheckVersionSilently();
    // Fetches, then AnswerInteractive.
    void CheckVersionInteractive(const PromptFunction& prompt,
                                 const OpenAddressFunction& openAddress);
    // Answers from the fetched text as it is, without reading the page: a
    // message box; on a newer version the user may open the page address,
    // and is told when no browser could be started for it.
    void AnswerInteractive(const PromptFunction& prompt,
                           const OpenAddressFunction& openAddress) const;

    const QString& VersionText() const { return m_versionText; }
    const QString& PageAddress() const { return m_pageAddress; }

private:
    const QString m_versionText;
    const QString m_pageAddress;
    const DownloadFunction m_download;
    mutable QMutex m_mutex;
    QString m_fetched; // guarded by m_mutex
};
