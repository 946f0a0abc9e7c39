/*
 * Keeps one fetched version text per checker, fills it through the injected download function, and
 * compares it with the program's own version text. FetchVersionText is the only writer of
 * m_fetched. The silent and interactive checks first fetch, then read the result through the
 * mutex-guarded accessor. AnswerInteractive only reads, so it can answer again from an earlier
 * fetch without touching the network.
 */
#include "version_checker.h"

#include "version_page.h"

#include <QMutexLocker>

QString BrowserNotStartedText(const QString& address) {
    return QStringLiteral("无法启动浏览器，请手动打开下载页面：\r\n%1").arg(address);
}

CVersionChecker::CVersionChecker(const QString& versionText, const QString& pageAddress,
                                 DownloadFunction download)
    : m_versionText(versionText), m_pageAddress(pageAddress), m_download(std::move(download)) {}

void CVersionChecker::FetchVersionText() {
    // A stored result, kVersionParseError included, prevents any further download; an empty
    // download stores nothing, so the next call tries again.
    if (!FetchedVersionText().isEmpty())
        return;
    const QString page = m_download(m_pageAddress);
    if (page.isEmpty())
        return;
    const QString fetched = ParseVersionPage(page);
    // The lock is taken only for the assignment, after download and parsing have finished.
    const QMutexLocker locker(&m_mutex);
    m_fetched = fetched;
}

QString CVersionChecker::FetchedVersionText() const {
    const QMutexLocker locker(&m_mutex);
    return m_fetched;
}

bool CVersionChecker::CheckVersionSilently() {
    FetchVersionText();
    const QString fetched = FetchedVersionText();
    // The parse error is excluded explicitly, or its text would be compared like a version; for
    // example "V1.2.08" against "V1.2.10" differs first at '0' < '1', giving true.
    return !fetched.isEmpty() && fetched != kVersionParseError &&
           QString::compare(m_versionText, fetched) < 0;
}

void CVersionChecker::CheckVersionInteractive(const PromptFunction& prompt,
                                              const OpenAddressFunction& openAddress) {
    FetchVersionText();
    AnswerInteractive(prompt, openAddress);
}

void CVersionChecker::AnswerInteractive(const PromptFunction& prompt,
                                        const OpenAddressFunction& openAddress) const {
    const QString fetched = FetchedVersionText();
    if (fetched.isEmpty()) {
        ShowPrompt(prompt, QStringLiteral("抱歉，无法获取到服务器上的版本信息，请检查网络！"));
        return;
    }
    // A page we cannot read proves nothing about our version being the newest.
    if (fetched == kVersionParseError) {
        ShowPrompt(prompt, QStringLiteral("抱歉，无法识别服务器上的版本信息！"));
        return;
    }
    // Plain text order, code unit by code unit, as the page's versions are
    // written to compare.
    const int order = QString::compare(m_versionText, fetched);
    if (order < 0) {
        const PromptAnswer answer =
            ShowPrompt(prompt, QStringLiteral("发现有新版本，是否现在下载最新版本？"), kAppCaption,
                       PromptIcon::Question, PromptButtons::OkCancel);
        // A missing openAddress counts the same as one that returns false: the user gets the
        // address to open by hand.
        if (answer == PromptAnswer::Ok && (!openAddress || !openAddress(m_pageAddress))) {
            ShowPrompt(prompt, BrowserNotStartedText(m_pageAddress));
        }
    } else if (order == 0) {
        ShowPrompt(prompt, QStringLiteral("您的版本已经是最新版本，无需升级！"));
    } else {
        // Our version text sorts after the page's.
        ShowPrompt(prompt, QStringLiteral("该版本已经是最新版本，无需升级！"));
    }
}
