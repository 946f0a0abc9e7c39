#include "local_page_server.h"
#include "maintenance/download_page_text.h"
#include "maintenance/online_version_check.h"
#include "support/qt_print.h"
#include "support/scripted_prompts.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// An address where nothing listens.
QString DeadAddress() {
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1/version.html").arg(port);
}

QString FetchFrom(const QString& address, std::chrono::milliseconds timeout = 5s) {
    CVersionChecker checker("V1.2.08", address,
                            [timeout](const QString& a) { return DownloadPageText(a, timeout); });
    checker.FetchVersionText();
    return checker.FetchedVersionText();
}

} // namespace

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
        EXPECT_EQ(server.requests, 1);
    }
}

TEST(VersionDownload, LongPageIsCutAtAPieceBoundary) {
    LocalPageServer server(QByteArray(99, 'x').append("\r\n").repeated(110));
    const QString text = DownloadPageText(server.Address(), 5s);
    EXPECT_EQ(text, QString(99, u'x').append(u'\n').repeated(102));
}

TEST(VersionDownload, FailuresGiveNothingWithinTheTimeOut) {
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(DownloadPageText(DeadAddress(), 5s), QString());
    EXPECT_LT(timer.elapsed(), 4000) << "a refused connection fails at once";

    LocalPageServer silent("", false);
    timer.restart();
    EXPECT_EQ(DownloadPageText(silent.Address(), 1s), QString());
    EXPECT_GE(timer.elapsed(), 900);
    EXPECT_LT(timer.elapsed(), 4000);
    EXPECT_EQ(silent.requests, 1);

    EXPECT_EQ(DownloadPageText("not a web address", 1s), QString());
}

TEST(OnlineVersionCheck, SilentCheckReportsOnceAndTheInteractiveCheckReusesIt) {
    LocalPageServer server("-----> [torvoApV1.2.09]");
    QStringList opened;
    COnlineVersionCheck check("V1.2.08", nullptr, server.Address(), 5s,
                              [&](const QString& address) { opened << address; });
    QSignalSpy found(&check, &COnlineVersionCheck::NewerVersionFound);
    check.StartSilentCheck();
    check.StartSilentCheck(); // once per run
    ASSERT_TRUE(found.wait(5000));
    QTest::qWait(200);
    EXPECT_EQ(found.count(), 1);
    EXPECT_EQ(check.FetchedVersionText(), QStringLiteral("V1.2.09"));

    ScriptedPrompts prompts;
    prompts.Queue(PromptAnswer::Ok);
    check.CheckInteractive(prompts.Function());
    EXPECT_EQ(prompts.Texts(), QStringList{"发现有新版本，是否现在下载最新版本？"});
    EXPECT_EQ(opened, QStringList{server.Address()});
    EXPECT_EQ(server.requests, 1);
}

TEST(OnlineVersionCheck, SilentCheckStaysQuietWithoutANewerVersion) {
    for (const QByteArray& body : {QByteArray("-----> [torvoApV1.2.08]"),
                                   QByteArray("-----> [torvoApV1.3]"), QByteArray()}) {
        SCOPED_TRACE(body.toStdString());
        LocalPageServer server(body);
        COnlineVersionCheck check("V1.2.08", nullptr, server.Address(), 5s);
        QSignalSpy found(&check, &COnlineVersionCheck::NewerVersionFound);
        check.StartSilentCheck();
        QTRY_COMPARE_WITH_TIMEOUT(server.requests, 1, 5000);
        QTest::qWait(300);
        EXPECT_EQ(found.count(), 0);
    }
}

TEST(OnlineVersionCheck, ClosingDuringASilentCheckDoesNotWaitForTheServer) {
    LocalPageServer silent("", false);
    QElapsedTimer timer;
    {
        COnlineVersionCheck check("V1.2.08", nullptr, silent.Address(), 10s);
        check.StartSilentCheck();
        QTRY_COMPARE_WITH_TIMEOUT(silent.requests, 1, 5000);
        timer.start();
    }
    EXPECT_LT(timer.elapsed(), 2000);
}
