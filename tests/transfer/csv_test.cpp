// CSV writing and reading: quoting, line numbers, encodings, streaming.

#include "transfer/csv_reader.h"
#include "transfer/csv_writer.h"

#include <QBuffer>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace {

// Collects every record the reader yields until Next returns false, then copies out Error and
// Encoding as they stand at that point. After a failed read the caller therefore gets both the
// records read before the failure and the message.
std::vector<CsvRecord> ReadAll(const QByteArray& bytes, QString* error = nullptr,
                               CsvEncoding* encoding = nullptr) {
    // QBuffer needs a pointer to a modifiable array. The local copy gives it one while the
    // argument stays const, and it must outlive the buffer and reader declared after it.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer);
    std::vector<CsvRecord> records;
    // One record object is refilled by each call to Next and copied into the vector.
    CsvRecord record;
    while (reader.Next(record))
        records.push_back(record);
    if (error)
        *error = reader.Error();
    if (encoding)
        *encoding = reader.Encoding();
    return records;
}

// Only fields holding a comma, a double quote or a line break are quoted, and inner quotes are
// doubled. The full-width comma in the Chinese case is not the separator, so that field stays
// bare. Every line ends in CRLF, and two empty fields give a lone comma.
TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
    const struct {
        QStringList fields;
        QString line;
    } cases[] = {
        {{"a", "b"}, "a,b\r\n"},
        {{"1,5", "x"}, "\"1,5\",x\r\n"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
        {{"two\nlines", ""}, "\"two\nlines\",\r\n"},
        {{"加油，满箱", "￥"}, "加油，满箱,￥\r\n"},
        {{"", ""}, ",\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvLine(c.fields), c.line) << c.fields.join('|').toStdString();
}

// CsvNumber keeps every digit that 0.1 + 0.2 needs, writes large whole numbers without an exponent
// and writes negative zero as 0. CsvDate rewrites only the zero-padded slash form.
TEST(CsvWriter, NumbersDatesAndFormulaTexts) {
    EXPECT_EQ(CsvNumber(12.5), "12.5");
    EXPECT_EQ(CsvNumber(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(CsvNumber(123456789012.0), "123456789012");
    EXPECT_EQ(CsvNumber(-3), "-3");
    EXPECT_EQ(CsvNumber(-0.0), "0");
    EXPECT_EQ(CsvDate("2012/03/05"), "2012-03-05");
    EXPECT_EQ(CsvDate("2011/2/5"), "2011/2/5"); // not as the store writes dates: unchanged
    // Each text starting with =, +, -, @, an apostrophe or a tab gets one apostrophe in front, and
    // CsvPlainText strips exactly one. So a text that already began with an apostrophe survives:
    // "'quoted" is written "''quoted" and read back as "'quoted".
    for (const QString text : {"=1+2", "+86 123", "-x", "@sum", "'quoted", "'", "\tx"}) {
        const QString safe = CsvSafeText(text);
        EXPECT_EQ(safe, "'" + text);
        EXPECT_EQ(CsvPlainText(safe), text);
    }
    // A sign anywhere but first, as in "a=b", or no text at all, leaves the text unchanged both
    // ways.
    for (const QString text : {"plain", "", "a=b", "中文"}) {
        EXPECT_EQ(CsvSafeText(text), text);
        EXPECT_EQ(CsvPlainText(CsvSafeText(text)), text);
    }
}

TEST(CsvReader, ReadsBackWhatTheWriterWrote) {
    const std::vector<QStringList> rows{
        {"日期", "备注"},
        {"2012-01-02", "comma, inside"},
        {"x", "quote \" and \"\"two\"\""},
        {"line\nbreak", "crlf\r\ninside"},
        {"", ""},
        {"尾", "end"},
    };
    QString text;
    for (const QStringList& row : rows)
        text += CsvLine(row);
    // The bytes begin with the UTF-8 mark, so the header row's Chinese names must also come back
    // intact.
    const auto records = ReadAll(QByteArray(kUtf8Bom) + text.toUtf8());
    ASSERT_EQ(records.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(records[i].fields, rows[i]) << i;
    // A record starts on the line after the line breaks inside the ones before.
    EXPECT_EQ(records[3].line, 4);
    EXPECT_EQ(records[4].line, 7);
    EXPECT_EQ(records[5].line, 8);
}

TEST(CsvReader, LineEndingsBlankLinesAndRaggedRows) {
    // Physical lines are 1 "a,b", 2 blank, 3 "c" ended by a lone CR, 4 "d,e,f" ended by CRLF, and
    // 5 blank. Blank lines give no record but still count, and rows may differ in field count.
    const auto records = ReadAll("a,b\n\nc\rd,e,f\r\n\r\n");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].fields, QStringList({"a", "b"}));
    EXPECT_EQ(records[1].fields, QStringList({"c"}));
    EXPECT_EQ(records[1].line, 3);
    EXPECT_EQ(records[2].fields, QStringList({"d", "e", "f"}));
    EXPECT_EQ(records[2].line, 4);
}

TEST(CsvReader, AQuoteThatNeverEndsIsAnError) {
    QString error;
    const auto records = ReadAll("a,b\n\"open,\nstill open\n", &error);
    EXPECT_EQ(records.size(), 1u);
    // The message names the line where the quote began, not the line where the data ran out.
    EXPECT_EQ(error, "第 2 行的引号没有结束。");
}

TEST(CsvReader, FindsTheEncoding) {
    const QString text = QStringLiteral("日期,备注\r\n2012-01-02,加油 ok\r\n");
    QStringEncoder le(QStringConverter::Utf16LE), be(QStringConverter::Utf16BE);
    QStringEncoder gb("GB18030");
    // A named encoder is only usable when the Qt build knows that encoding, so the test stops here
    // if it does not.
    ASSERT_TRUE(gb.isValid());
    const QByteArray gbBytes = gb.encode(text);
    const struct {
        const char* name;
        QByteArray bytes;
        CsvEncoding encoding;
    } cases[] = {
        {"utf-8 with mark", QByteArray(kUtf8Bom) + text.toUtf8(), CsvEncoding::Utf8},
        {"utf-8 without mark", text.toUtf8(), CsvEncoding::Utf8},
        {"utf-16le with mark", QByteArray("\xFF\xFE", 2) + QByteArray(le.encode(text)),
         CsvEncoding::Utf16LE},
        {"utf-16be without mark", QByteArray(be.encode(text)), CsvEncoding::Utf16BE},
        {"utf-16le without mark", QByteArray(le.encode(text)), CsvEncoding::Utf16LE},
        {"gb18030", gbBytes, CsvEncoding::Gb18030},
    };
    // Two cases carry a byte order mark; the others need the reader to tell the encoding from the
    // bytes alone. Each case must decode the second record exactly.
    for (const auto& c : cases) {
        QString error;
        // Value-initialized, so a reader that never reported an encoding would leave the enum's
        // zero value to compare.
        CsvEncoding encoding{};
        const auto records = ReadAll(c.bytes, &error, &encoding);
        EXPECT_EQ(encoding, c.encoding) << c.name;
        EXPECT_TRUE(error.isEmpty()) << c.name << error.toStdString();
        ASSERT_EQ(records.size(), 2u) << c.name;
        EXPECT_EQ(records[1].fields, QStringList({"2012-01-02", "加油 ok"})) << c.name;
    }
}

TEST(CsvReader, TextOutsideTheAnnouncedEncodingStopsTheRead) {
    // Marked as UTF-8, then bytes no UTF-8 text holds.
    QString error;
    ReadAll(QByteArray(kUtf8Bom) + "a,b\n\xC3\x28,x\n", &error);
    EXPECT_EQ(error, "文件中有不是 UTF-8 编码的文字。");
}

TEST(CsvReader, AMarkOfUtf16BeforeTextThatIsNoneIsAnError) {
    // UTF-8 text after the UTF-16 mark reads as characters that pair no
    // surrogates; a pair cut between two reads is still one character.
    QString error;
    // The lengths are given explicitly because the data holds zero bytes, which would end a plain
    // C string.
    ReadAll(QByteArray("\xFE\xFF", 2) + QByteArray("\xD8\x00\x00\x41,b\n", 6), &error);
    EXPECT_EQ(error, "文件中有不是 UTF-16BE 编码的文字。");
    QStringEncoder be(QStringConverter::Utf16BE);
    // After "a\n" the first read ends between the halves of a pair.
    QString text = QStringLiteral("a\n");
    // size counts UTF-16 units. "a\n" is 2 units and each "𠀀,x\n" is 5, since that character needs
    // a surrogate pair, so the text grows past 40000 units, about 80000 bytes.
    while (text.size() < 40000)
        text += QStringLiteral("𠀀,x\n");
    const auto records = ReadAll(QByteArray("\xFE\xFF", 2) + QByteArray(be.encode(text)), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_FALSE(records.empty());
    // The last record must hold the whole character, so pairs cut at a read boundary must have
    // been joined.
    EXPECT_EQ(records.back().fields, QStringList({"𠀀", "x"}));
}

TEST(CsvReader, StreamsAFileLongerThanOneReadStep) {
    // Chinese characters take three bytes, so some are cut between reads.
    QString text;
    // Every line is one record with no quoted breaks, so the last record's line number equals the
    // record count.
    for (int i = 0; i < 20000; ++i)
        text += CsvLine({QString::number(i), QStringLiteral("加油记录，第%1条").arg(i)});
    const auto records = ReadAll(text.toUtf8());
    ASSERT_EQ(records.size(), 20000u);
    EXPECT_EQ(records[12345].fields[1], "加油记录，第12345条");
    EXPECT_EQ(records.back().line, 20000);
}

} // namespace
