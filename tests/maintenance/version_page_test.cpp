/*
 * Checks the network-free parts of the version check. ParseVersionPage takes the program's entry
 * out of the "----->" list. CPageTextReader keeps whole pieces of fed bytes up to a size cap and
 * drops carriage returns. CVersionChecker is driven by a fetch function that returns a fixed page.
 * The checker tests script the prompts and record the addresses given to the open function, so
 * they show which message and icon each page brings and when the page is read again.
 */
#include "maintenance/version_checker.h"
#include "maintenance/version_page.h"
#include "support/qt_print.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

// The entry runs from its marker to the next comma, so the suffix in "V1.2.10 beta" stays. A
// version under five characters, a "]" before the list, a missing "]", or the marker in another
// case each give PARSE_ERROR.
TEST(VersionPage, FindsTheProgramsEntry) {
    const struct {
        const char* page;
        const char* expected;
    } cases[] = {
        {"<p>-----> [torvoApV1.2.09,otherV2.1]</p>", "V1.2.09"},
        {"-----> [otherV2.1,torvoApV1.2.10 beta,x]", "V1.2.10 beta"},
        {"-----> [torvoApV1.2.08]", "V1.2.08"},        // the appended "," ends it
        {"-----> [torvoApV1.3]", "PARSE_ERROR"},       // shorter than five characters
        {"x] -----> [torvoApV1.2.09]", "PARSE_ERROR"}, // first "]" before the list
        {"-----> [abc]", "PARSE_ERROR"},               // list too short
        {"-----> [torvoApV1.2.09", "PARSE_ERROR"},     // no "]"
        {"-----> [otherV2.1.00]", "PARSE_ERROR"},      // no entry of ours
        {"-----> [TORVOAPV1.2.09]", "PARSE_ERROR"},    // the marker's case counts
        {"----> [torvoApV1.2.09]", "PARSE_ERROR"},     // no opening
        {"no list at all", "PARSE_ERROR"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseVersionPage(QString::fromUtf8(c.page)), QString::fromUtf8(c.expected))
            << c.page;
}

TEST(VersionPage, ReaderKeepsWholePiecesUpToTheCap) {
    CPageTextReader lines;
    // A CR that ends one Feed and the LF that starts the next still make one line end, and Finish
    // keeps the unterminated "last".
    EXPECT_TRUE(lines.Feed("ab\r\ncd\r"));
    EXPECT_TRUE(lines.Feed("\nlast"));
    lines.Finish();
    EXPECT_EQ(lines.Bytes(), QByteArray("ab\ncd\nlast"));

    // 20 pieces of 511 bytes make 10220; a further piece of 19 (line feed
    // included) fits exactly, one of 20 does not and ends the reading.
    const QByteArray long20(20 * 511, 'a');
    // 10220 + 19 = 10239 fits, but 10220 + 20 = 10240 does not. With tail 19 it is the following
    // "after" piece that overflows, so Feed returns false and IsFull holds in both runs, while
    // only a fitting piece is kept.
    for (const int tail : {19, 20}) {
        SCOPED_TRACE(tail);
        const QByteArray piece = QByteArray(tail - 1, 'b') + "\n";
        CPageTextReader reader;
        EXPECT_FALSE(reader.Feed(long20 + piece + "after\n"));
        reader.Finish();
        EXPECT_TRUE(reader.IsFull());
        EXPECT_EQ(reader.Bytes(), tail == 19 ? long20 + piece : long20);
    }

    // Bytes fed in small parts give the same pieces.
    CPageTextReader parts;
    // Feeding 7 bytes at a time cuts the line at arbitrary points, yet the kept bytes must equal
    // one whole Feed. At 611 bytes the text stays far below the cap.
    const QByteArray page = QByteArray(600, 'x') + "\r\n" + QByteArray(10, 'y');
    for (qsizetype i = 0; i < page.size(); i += 7)
        parts.Feed(page.mid(i, 7));
    parts.Finish();
    EXPECT_EQ(parts.Bytes(), QByteArray(600, 'x') + "\n" + QByteArray(10, 'y'));
    EXPECT_FALSE(parts.IsFull());
}

TEST(VersionChecker, InteractiveAnswers) {
    const struct {
        const char* page;
        const char* message;
        PromptIcon icon;
    } cases[] = {
        {"-----> [torvoApV1.2.09]", "发现有新版本，是否现在下载最新版本？", PromptIcon::Question},
        {"-----> [torvoApV1.2.10]", "发现有新版本，是否现在下载最新版本？", PromptIcon::Question},
        {"-----> [torvoApV1.2.08]", "您的版本已经是最新版本，无需升级！", PromptIcon::Error},
        // Compared as text: V1.10.0 sorts before V1.2.08.
        {"-----> [torvoApV1.10.0]", "该版本已经是最新版本，无需升级！", PromptIcon::Error},
        {"-----> [torvoApV1.3]", "抱歉，无法识别服务器上的版本信息！", PromptIcon::Error},
        {"", "抱歉，无法获取到服务器上的版本信息，请检查网络！", PromptIcon::Error},
    };
    // Against V1.2.08, only a textually greater entry counts as newer: V1.2.09 and V1.2.10 do.
    // V1.2.08 is equal and V1.10.0 sorts lower, and these two get different messages.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // The fetch function returns the case's page directly, so this address is never contacted;
        // it is only handed to the open function.
        CVersionChecker checker("V1.2.08", "http://127.0.0.1:1/version.html",
                                [&](const QString&) { return QString::fromUtf8(c.page); });
        // Nothing is queued, so the single prompt ends as Cancel and nothing is opened, even for a
        // newer version.
        ScriptedPrompts prompts;
        QStringList opened;
        checker.CheckVersionInteractive(prompts.Function(), [&](const QString& address) {
            opened << address;
            return true;
        });
        ASSERT_EQ(prompts.Requests().size(), 1u);
        EXPECT_EQ(prompts.Requests()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompts.Requests()[0].icon, c.icon);
        EXPECT_EQ(prompts.Requests()[0].caption, QStringLiteral("Torvolan"));
        EXPECT_TRUE(opened.isEmpty()) << "Cancel opens nothing";
        // CheckVersionSilently reports true exactly for the cases that prompt with the Question
        // icon.
        EXPECT_EQ(checker.CheckVersionSilently(), c.icon == PromptIcon::Question);
    }
}

TEST(VersionChecker, ReadsThePageOnceUnlessItGotNothing) {
    // The counting fetch function shows when the checker reads the page. An empty result is not
    // kept, so the silent check reads again, while a kept result is reused even after the page
    // changes.
    int reads = 0;
    QString page;
    CVersionChecker checker("V1.2.08", "http://127.0.0.1:1/version.html", [&](const QString&) {
        ++reads;
        return page;
    });
    checker.FetchVersionText();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(checker.FetchedVersionText(), QString())
        << "nothing read: the next check tries again";

    page = "-----> [torvoApV1.2.09]";
    EXPECT_TRUE(checker.CheckVersionSilently());
    EXPECT_EQ(reads, 2);

    page = "-----> [torvoApV1.2.01]";
    ScriptedPrompts prompts;
    prompts.Queue(PromptAnswer::Ok);
    QStringList opened;
    checker.CheckVersionInteractive(prompts.Function(), [&](const QString& address) {
        opened << address;
        return true;
    });
    EXPECT_EQ(reads, 2) << "answered from the first result";
    EXPECT_EQ(prompts.Texts(), QStringList{"发现有新版本，是否现在下载最新版本？"});
    // The newer-version question offers Ok and Cancel, and the queued Ok opens the version page
    // address itself.
    EXPECT_EQ(prompts.Requests()[0].buttons, PromptButtons::OkCancel);
    EXPECT_EQ(opened, QStringList{"http://127.0.0.1:1/version.html"});
}
