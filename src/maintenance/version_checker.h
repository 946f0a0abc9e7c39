#pragma once
// The online version check without its network and threads: the fetched
// version text (read from the page at most once per run, shared between the
// start-up worker thread and the user-interface thread under a lock), the
// comparison with the program's own version and the answers of the
// interactive check.

#include "database/prompt.h"

#include <QMutex>
#include <QString>
#include <functional>

class CVersionChecker {
public:
    // Reads the page at an address; the empty text on any failure.
    using DownloadFunction = std::function<QString(const QString& address)>;
    // Opens an address in the user's web browser.
    using OpenAddressFunction = std::function<void(const QString& address)>;

    CVersionChecker(const QString& versionText, const QString& pageAddress,
                    DownloadFunction download);

    // Reads the page unless an earlier read already gave a result. A check
    // that comes while another one is reading waits for it and uses its
    // result.
    void FetchVersionText();
    QString FetchedVersionText() const;

    // Fetches; true when the page names a version greater than ours.
    bool CheckVersionSilently();
    // Fetches and answers with a message box; on a newer version the user may
    // open the page address.
    void CheckVersionInteractive(const PromptFunction& prompt,
                                 const OpenAddressFunction& openAddress);

    const QString& VersionText() const { return m_versionText; }
    const QString& PageAddress() const { return m_pageAddress; }

private:
    const QString m_versionText;
    const QString m_pageAddress;
    const DownloadFunction m_download;
    mutable QMutex m_mutex;
    QString m_fetched; // guarded by m_mutex
};
