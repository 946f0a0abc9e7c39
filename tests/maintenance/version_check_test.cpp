/*
 * Exercises the version page download and the online version check against local servers that
 * answer, stay silent or stream without end. FetchFrom wraps DownloadPageText in a CVersionChecker
 * holding V1.2.08, so each page body maps to the text the checker keeps: the parsed version,
 * PARSE_ERROR, or an empty text when nothing arrived. The COnlineVersionCheck tests usually start
 * a silent check and then an interactive one, and expect the second to reuse the first read, so
 * the server counts a single request. The prompts are scripted and waited for, because answers
 * arrive after the caller has returned.
 */
#include "local_page_server.h"
#include "maintenance/download_page_text.h"
#include "maintenance/online_version_check.h"
#include "support/qt_print.h"
#include "support/scripted_prompts.h"
#include "support/streaming_page_server.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// An address where nothing listens.
QString DeadAddress() {
    // Binds a free local port only to learn its number.
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    // Closing at once leaves the port with no listener, so a connection to it is refused
    // immediately instead of waiting for the time-out.
    server.close();
    return QStringLiteral("http://127.0.0.1:%1/version.html").arg(port);
}

// Returns what the checker keeps after one fetch: the parsed version, PARSE_ERROR when the page
// has no readable entry, or an empty text when nothing was read.
QString FetchFrom(const QString& address, std::chrono::milliseconds timeout = 5s) {
    CVersionChecker checker("V1.2.08", address,
                            [timeout](const QString& a) { return DownloadPageText(a, timeout); });
    checker.FetchVersionText();
    return checker.FetchedVersionText();
}

} // namespace

// The entry is parsed from the text the reader kept, so a stray "]" before the list or a cut
// before it gives PARSE_ERROR. An empty body gives an empty text. According to the reader test the
// cap holds 10239 bytes: 102 lines of 100 make 10200, and a 103rd line would reach 10300.
TEST(VersionDownload, ReadsTheVersionFromALocalServer) {
    const struct {
        QByteArray body;
        const char* fetched;
    } cases[] = {
        {"<html>\r\n<p>-----> [torvoApV1.2.09,otherV2.1]</p>\r\n</html>\r\n", "V1.2.09"},
        {"-----> [torvoApV1.2.08]", "V1.2.08"},
        {"-----> [torvoApV1.2.01]", "V1.2.01"},
        {"-----> [torvoApV1.3]", "PARSE_ERROR"},
        {"]\n-----> [torvoApV1.2.09]", "PARSE_ERROR"},
        // 110 lines of 100 bytes: the cut falls after 102 lines, before the list.
        {QByteArray(99, 'x').append('\n').repeated(110) + "-----> [torvoApV1.2.09]", "PARSE_ERROR"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.left(40).toStdString());
        LocalPageServer server(c.body);
        EXPECT_EQ(FetchFrom(server.Address()), QString::fromUtf8(c.fetched));
        // Each fetch sends exactly one request, even when the body is empty.
        EXPECT_EQ(server.requests, 1);
    }
}

TEST(VersionDownload, LongPageIsCutAtAPieceBoundary) {
    // Each line has 101 bytes ending in CR LF. The kept text drops every CR, leaving lines of 100
    // characters. 102 of them (10200) fit under the cap, and the 103rd (10300) is left out whole
    // rather than cut mid-line.
    LocalPageServer server(QByteArray(99, 'x').append("\r\n").repeated(110));
    const QString text = DownloadPageText(server.Address(), 5s);
    EXPECT_EQ(text, QString(99, u'x').append(u'\n').repeated(102));
}

TEST(VersionDownload, FailuresGiveNothingWithinTheTimeOut) {
    QElapsedTimer timer;
    timer.start();
    // The refused connection ends far below the 5 s time-out, which the 4000 ms bound shows.
    EXPECT_EQ(DownloadPageText(DeadAddress(), 5s), QString());
    EXPECT_LT(timer.elapsed(), 4000) << "a refused connection fails at once";

    // This server takes the request but sends nothing, so only the 1 s time-out ends the download,
    // as the 900 ms lower bound checks.
    LocalPageServer silent("", false);
    timer.restart();
    EXPECT_EQ(DownloadPageText(silent.Address(), 1s), QString());
    EXPECT_GE(timer.elapsed(), 900);
    EXPECT_LT(timer.elapsed(), 4000);
    EXPECT_EQ(silent.requests, 1);

    // An address that is not a web address also gives an empty text.
    EXPECT_EQ(DownloadPageText("not a web address", 1s), QString());
}

TEST(OnlineVersionCheck, SilentCheckReportsOnceAndTheInteractiveCheckReusesIt) {
    LocalPageServer server("-----> [torvoApV1.2.09]");
    QStringList opened;
    COnlineVersionCheck check("V1.2.08", nullptr, server.Address(), 5s,
                              [&](const QString& address) {
                                  opened << address;
                                  return true;
                              });
    QSignalSpy found(&check, &COnlineVersionCheck::NewerVersionFound);
    check.StartSilentCheck();
    check.StartSilentCheck(); // once per run
    ASSERT_TRUE(found.wait(5000));
    // Waiting for the reading to end after the signal ensures no second signal can still arrive
    // before the count is taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !check.IsReading(); }, 5000));
    EXPECT_EQ(found.count(), 1);
    EXPECT_EQ(check.FetchedVersionText(), QStringLiteral("V1.2.09"));

    // The queued Ok accepts the newer-version question, so the open function receives the page
    // address. The request count of 1 shows the interactive check used the silent check's result.
    ScriptedPrompts prompts;
    prompts.Queue(PromptAnswer::Ok);
    check.CheckInteractive(prompts.Function());
    ASSERT_EQ_WITHIN(prompts.Texts(), QStringList{"发现有新版本，是否现在下载最新版本？"}, 5000);
    EXPECT_EQ(opened, QStringList{server.Address()});
    EXPECT_EQ(server.requests, 1);
}

TEST(OnlineVersionCheck, AskingDuringASilentCheckNeverBlocksAndAnswersFromIt) {
    LocalPageServer silent("", false);
    COnlineVersionCheck check("V1.2.08", nullptr, silent.Address(), 2s);
    QSignalSpy checking(&check, &COnlineVersionCheck::CheckingChanged);
    check.StartSilentCheck();
    // Waiting for the request ensures the silent check is still reading when both questions are
    // asked.
    ASSERT_EQ_WITHIN(silent.requests, 1, 5000);

    ScriptedPrompts prompts;
    check.CheckInteractive(prompts.Function());
    check.CheckInteractive(prompts.Function()); // asking twice gives one answer
    EXPECT_TRUE(check.IsChecking());
    EXPECT_TRUE(prompts.Texts().isEmpty()) << "the answer waits for the page, the caller does not";
    // One CheckingChanged(true) covers both calls. The matching false comes only when the answer
    // is shown.
    ASSERT_EQ(checking.count(), 1);
    EXPECT_EQ(checking.at(0).at(0).toBool(), true);

    // The server never answers, so the 2 s time-out ends the silent read, and that same failed
    // read supplies the fetch-failure message.
    ASSERT_EQ_WITHIN(prompts.Texts(),
                     QStringList{"抱歉，无法获取到服务器上的版本信息，请检查网络！"}, 5000);
    EXPECT_FALSE(check.IsChecking());
    ASSERT_EQ(checking.count(), 2);
    EXPECT_EQ(checking.at(1).at(0).toBool(), false);
    EXPECT_FALSE(check.IsReading());
    EXPECT_EQ(silent.requests, 1) << "the page is not read again for the question";
    EXPECT_EQ(prompts.Texts().size(), 1);
}

TEST(OnlineVersionCheck, InteractiveCheckReadsOnItsOwnAndSaysWhenNoBrowserStarts) {
    LocalPageServer server("-----> [torvoApV1.2.09]");
    COnlineVersionCheck check("V1.2.08", nullptr, server.Address(), 5s,
                              [](const QString&) { return false; });
    ScriptedPrompts prompts;
    prompts.Queue(PromptAnswer::Ok);
    // With no silent check before it, the interactive check makes its own single request. Because
    // the open function returns false, a second prompt follows: an error that names the address.
    check.CheckInteractive(prompts.Function());
    ASSERT_EQ_WITHIN(prompts.Texts().size(), 2, 5000);
    EXPECT_EQ(prompts.Texts().at(0), QStringLiteral("发现有新版本，是否现在下载最新版本？"));
    EXPECT_EQ(prompts.Texts().at(1),
              QStringLiteral("无法启动浏览器，请手动打开下载页面：\r\n%1").arg(server.Address()));
    EXPECT_EQ(prompts.Requests().at(1).icon, PromptIcon::Error);
    EXPECT_EQ(server.requests, 1);
}

TEST(VersionDownload, AHugePageIsNeitherReceivedNorBufferedBeyondTheCap) {
    // kHuge is 52428800 bytes; the bound checked below is a quarter of it, 13107200 bytes.
    constexpr qint64 kHuge = 50 * 1024 * 1024;
    StreamingPageServer server(kHuge);
    ASSERT_TRUE(server.listening);
    // A streamed page is cut at the same 102 lines of 100 characters as a fixed one.
    const QString text = DownloadPageText(server.Address(), 5s);
    EXPECT_EQ(text, QString(99, u'x').append(u'\n').repeated(102));
    ASSERT_TRUE_WITHIN(server.closed, 5000);
    // The reply stops taking bytes at its small read buffer and is aborted at
    // the cap; only what the sockets' kernel buffers held was ever sent.
    EXPECT_LT(server.sent, kHuge / 4);
}

TEST(OnlineVersionCheck, SilentCheckStaysQuietWithoutANewerVersion) {
    // The same version, an unreadable entry and an empty page all leave NewerVersionFound unsent.
    for (const QByteArray& body : {QByteArray("-----> [torvoApV1.2.08]"),
                                   QByteArray("-----> [torvoApV1.3]"), QByteArray()}) {
        SCOPED_TRACE(body.toStdString());
        LocalPageServer server(body);
        COnlineVersionCheck check("V1.2.08", nullptr, server.Address(), 5s);
        QSignalSpy found(&check, &COnlineVersionCheck::NewerVersionFound);
        check.StartSilentCheck();
        ASSERT_EQ_WITHIN(server.requests, 1, 5000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !check.IsReading(); }, 5000));
        EXPECT_EQ(found.count(), 0);
    }
}

TEST(OnlineVersionCheck, ClosingDuringASilentCheckDoesNotWaitForTheServer) {
    LocalPageServer silent("", false);
    QElapsedTimer timer;
    {
        // The time-out is 10 s, so a destruction finished within 2 s shows the read is abandoned
        // rather than waited for.
        COnlineVersionCheck check("V1.2.08", nullptr, silent.Address(), 10s);
        check.StartSilentCheck();
        ASSERT_EQ_WITHIN(silent.requests, 1, 5000);
        // The timer starts just before the scope ends, so only the destruction is timed.
        timer.start();
    }
    EXPECT_LT(timer.elapsed(), 2000);
}
