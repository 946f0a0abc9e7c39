// Dates, numbers in display texts, rounding, unit formats and paths.

#include "platform/app_paths.h"
#include "support/qt_print.h"
#include "support/temp_home.h"
#include "text/text_helpers.h"

#include <QDateTime>
#include <QDir>
#include <QSettings>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Seconds since the epoch of local midnight, so the expected values follow the machine's time zone
// just as the parsed ones do.
std::int64_t LocalMidnight(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(0, 0)).toSecsSinceEpoch();
}

} // namespace

// A day past the month's end rolls forward: 2011 February has 28 days, so 02/30 becomes March 2,
// and leap-year 2012 makes 02/31 March 2 as well.
TEST(TextHelpersTest, ParseDateTextReadsValidDates) {
    const struct {
        const char* text;
        std::int64_t expected;
    } cases[] = {
        {"2011/05/03", LocalMidnight(2011, 5, 3)},   {"2011/5/3", LocalMidnight(2011, 5, 3)},
        {"2011/02/30", LocalMidnight(2011, 3, 2)},   {"2012/02/31", LocalMidnight(2012, 3, 2)},
        {"1901/01/01", LocalMidnight(1901, 1, 1)},   {"2098/12/31", LocalMidnight(2098, 12, 31)},
        {"2011/12/31", LocalMidnight(2011, 12, 31)}, {"2011/11/31", LocalMidnight(2011, 12, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDateText(c.text), c.expected) << c.text;
}

// Texts outside 1901 to 2098, months 0 or 13, days 0 or 32, trailing characters and full-width
// digits are all unreadable, unlike the rolled-over days above.
TEST(TextHelpersTest, ParseDateTextGivesNowForTextsItCannotRead) {
    const char* cases[] = {"",           "11/5/3",       "2011-05-03", "2099/01/01", "1900/12/31",
                           "2011/13/01", "2011/00/10",   "2011/05/00", "2011/05/32", "2011/05/03/",
                           "2011/05",    "2011/05/03 1", "abcd/ef/gh", "2011//0503", "２０11/5/3"};
    // The fallback is the current time, so the result is checked against clock readings taken on
    // either side of the call.
    for (const char* text : cases) {
        const std::int64_t before = QDateTime::currentSecsSinceEpoch();
        const std::int64_t parsed = ParseDateText(QString::fromUtf8(text));
        const std::int64_t after = QDateTime::currentSecsSinceEpoch();
        EXPECT_GE(parsed, before) << text;
        EXPECT_LE(parsed, after) << text;
    }
}

// Only the first run counts: the comma ends "1,234.5 KM" at 1, "1e5" stops at the e, and a sign or
// point with no digit, or "--5", gives 0.
TEST(TextHelpersTest, ExtractNumberTakesTheFirstRunOfNumberCharacters) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0},
        {"KM", 0},
        {"-12.5", -12.5},
        {"0000007", 7},
        {"CAR0012", 12},
        {"1,234.5 KM", 1},
        {"12.5.3", 12.5},
        {"￥ 45.67", 45.67},
        {"12345 KM", 12345},
        {"-", 0},
        {".", 0},
        {"--5", 0},
        {"5-3", 5},
        {".5 升", 0.5},
        {"abc -0.25 x 9", -0.25},
        {"1e5", 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ExtractNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// Unlike ExtractNumber, leading blanks, a plus sign and an exponent are read ("1e3" gives 1000),
// while "inf" and "nan" give 0.
TEST(TextHelpersTest, TextToDoubleReadsTheLeadingNumber) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"12.5", 12.5}, {"  7", 7}, {"+3", 3},  {"-3.5kg", -3.5}, {"1e3", 1000},
        {"abc", 0},     {"", 0},    {"inf", 0}, {"nan", 0},       {".25", 0.25},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TextToDouble(c.text), c.expected) << c.text;
}

TEST(TextHelpersTest, ParseTypedNumberReadsNumbersAsPeopleTypeThem) {
    using S = TypedNumberState;
    const struct {
        const char* text;
        double value;
        S state;
    } cases[] = {
        // Thousands separators, ASCII and full-width commas.
        {"1,234.5", 1234.5, S::Number},
        {"12,345,678", 12345678, S::Number},
        {"-1,000", -1000, S::Number},
        {"1，234", 1234, S::Number},
        {"1,234元", 1234, S::Number},
        // A comma that does not separate groups of three ends the number.
        {"1,23", 1, S::Number},
        {"1234,567", 1234, S::Number},
        {"1,2345", 1, S::Number},
        {"1,234,56", 1234, S::Number},
        {",5", 0, S::NoNumber},
        // Full-width digits, point, plus and minus.
        {"１２３", 123, S::Number},
        {"－５", -5, S::Number},
        {"１２．５", 12.5, S::Number},
        {"＋７", 7, S::Number},
        {"１，２３４．５", 1234.5, S::Number},
        {"\u3000１２", 12, S::Number}, // an ideographic blank before
        // The rest reads as before: the leading number, 0 without one.
        {" 6.789元", 6.789, S::Number},
        {"12abc", 12, S::Number},
        {".5", 0.5, S::Number},
        {"abc", 0, S::NoNumber},
        {"", 0, S::NoNumber},
        {"inf", 0, S::NoNumber},
        {"nan", 0, S::NoNumber},
        {"-", 0, S::NoNumber},
        {"1e-400", 0, S::Number},
        // Too large for the money and odometer texts, or not finite.
        {"999999999999.99", 999999999999.99, S::Number},
        {"1000000000000", 1e12, S::TooLarge},
        {"-1e12", -1e12, S::TooLarge},
        {"1e308", 1e308, S::TooLarge},
        {"1e400", HUGE_VAL, S::TooLarge},
        {"-1e400", -HUGE_VAL, S::TooLarge},
    };
    // The limit lies between 999999999999.99, still a Number, and 1e12, already TooLarge, and it
    // applies to negatives too. Overflowing "1e400" keeps HUGE_VAL as its value, while
    // underflowing "1e-400" is an ordinary 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TypedNumber number = ParseTypedNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(number.state, c.state);
        EXPECT_DOUBLE_EQ(number.value, c.value);
        // Refused is expected for TooLarge only, never for NoNumber.
        EXPECT_EQ(number.Refused(), c.state == S::TooLarge);
    }
}

// The storable range is the one ParseDateText accepts, 1901 to 2098. An invalid QDate is not
// storable.
TEST(TextHelpersTest, StorableDatesAreThoseParseDateTextReadsBack) {
    const struct {
        QDate date;
        bool storable;
    } cases[] = {
        {QDate(1901, 1, 1), true},  {QDate(2098, 12, 31), true}, {QDate(1900, 12, 31), false},
        {QDate(2099, 1, 1), false}, {QDate(1800, 6, 1), false},  {QDate(), false},
        {QDate(2012, 3, 15), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        EXPECT_EQ(IsStorableDate(c.date), c.storable);
        // Each storable date, written as yyyy/MM/dd, must read back as its own local midnight.
        if (c.storable) {
            EXPECT_EQ(ParseDateText(c.date.toString(QStringLiteral("yyyy/MM/dd"))),
                      QDateTime(c.date, QTime(0, 0)).toSecsSinceEpoch());
        }
    }
}

// The clef takes two UTF-16 units: width 3 would cut between them, so only "ab" is kept, while
// width 4 fits it whole. Width 0 gives empty text, and a negative width keeps all of it.
TEST(TextHelpersTest, LeftWithinNeverSplitsACharacter) {
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // one character, two units
    const struct {
        QString text;
        int width;
        QString expected;
    } cases[] = {
        {"abc", 5, "abc"},      {"abcdef", 3, "abc"},
        {"ab" + clef, 3, "ab"}, {"ab" + clef, 4, "ab" + clef},
        {"abc", 0, ""},         {"abc", -1, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeftWithin(c.text, c.width), c.expected) << c.width;
}

// 2.675 and 1.005 are stored slightly below their halves in binary, yet must round up. Negative
// decimals give a whole number, as 123.456 with -3 gives 123.
TEST(TextHelpersTest, RoundToRoundsHalvesAwayFromZero) {
    const struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {2.675, 2, 2.68},
        {1.005, 2, 1.01},
        {-1.005, 2, -1.01},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {12.344, 2, 12.34},
        {0.125, 2, 0.13},
        {123.456, -3, 123},
        {1.23456789, 9, 1.2345679},
        {-0.001, 2, 0},
        {1e15 + 0.5, 0, 1e15 + 1},
        {1e17, 2, 1e17},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundTo(c.value, c.decimals), c.expected)
            << c.value << " to " << c.decimals;
    // A tiny negative value rounds to plain zero, not to a negative zero.
    EXPECT_FALSE(std::signbit(RoundTo(-0.001, 2)));
}

// Asking 12 decimals shows only 7, a tiny negative shows no minus sign, and fuel use puts two
// blanks before L.
TEST(TextHelpersTest, NumbersAreShownWithTheirUnits) {
    EXPECT_EQ(FormatNumber(3.14159, 3), "3.142");
    EXPECT_EQ(FormatNumber(2.675, 2), "2.68");
    EXPECT_EQ(FormatNumber(-0.004, 2), "0.00");
    EXPECT_EQ(FormatNumber(1.5, 12), "1.5000000");
    EXPECT_EQ(FormatMoney(12.5), "￥ 12.50");
    EXPECT_EQ(FormatMoney(-3), "￥ -3.00");
    EXPECT_EQ(FormatOdometer(12345.6), "12346 KM");
    EXPECT_EQ(FormatGauge(3.5), "3.50 格");
    EXPECT_EQ(FormatLitres(30), "30.00 升");
    EXPECT_EQ(FormatFuelUse(8.333), "8.33  L");
    EXPECT_EQ(FormatWithUnit(7, 1, "x", UnitPlace::First), "x 7.0");
    // What is shown reads back as the same number.
    EXPECT_DOUBLE_EQ(ExtractNumber(FormatMoney(45.675)), 45.68);
    EXPECT_DOUBLE_EQ(ExtractNumber(FormatOdometer(12345.6)), 12346);
}

// Leading blanks stay, and the ideographic space counts as white space.
TEST(TextHelpersTest, TrimRightRemovesOnlyTrailingWhiteSpace) {
    EXPECT_EQ(TrimRight("  a b \t\r\n "), "  a b");
    EXPECT_EQ(TrimRight("全角　"), "全角"); // ideographic space
    EXPECT_EQ(TrimRight("   "), "");
    EXPECT_EQ(TrimRight(""), "");
}

// DataHome adds the trailing slash, and the lock path changes with the home.
TEST(AppPathsTest, DataHomeFollowsTorvoHome) {
    TempHome home;
    EXPECT_EQ(DataHome(), home.Path());
    EXPECT_EQ(ConfigFolder(), home.Path() + "config/");
    EXPECT_EQ(BackupFolder(), home.Path() + "backup/");
    EXPECT_EQ(DatabaseFilePath(), home.Path() + "config/CAR.mdb");
    EXPECT_TRUE(GetModuleFolder().endsWith('/'));

    const QString lockHere = SingleInstanceLockPath();
    // TempHome's destructor still restores the earlier TORVO_HOME at the end of the test, so
    // setting and unsetting it here does not leak.
    qputenv("TORVO_HOME", "/tmp/torvo-other-home"); // no trailing slash
    EXPECT_EQ(DataHome(), "/tmp/torvo-other-home/");
    EXPECT_NE(SingleInstanceLockPath(), lockHere);
    qunsetenv("TORVO_HOME");
    // With TORVO_HOME unset, the fallback is an absolute folder ending in TorvoCars/Torvo/.
    EXPECT_TRUE(DataHome().endsWith("/TorvoCars/Torvo/")) << DataHome().toStdString();
    EXPECT_TRUE(QDir::isAbsolutePath(DataHome()));
}

// XDG_CONFIG_HOME points QSettings at an empty folder, so the profile value read here is only the
// one this test writes.
TEST(AppPathsTest, DatabasePasswordComesFromEnvironmentThenProfileThenDefault) {
    const QByteArray saved = qgetenv("TORVO_DB_PASSWORD");
    TempHome configHome; // an empty profile folder for QSettings
    qputenv("XDG_CONFIG_HOME", configHome.Path().toUtf8());

    qputenv("TORVO_DB_PASSWORD", "from-env");
    EXPECT_EQ(DatabasePasswordSetting(), "from-env");
    qunsetenv("TORVO_DB_PASSWORD");
    // With neither an environment value nor a profile value, the default is used.
    EXPECT_EQ(DatabasePasswordSetting(), "fjord");
    {
        QSettings profile("TorvoCars", "Torvo");
        profile.setValue("Database/Password", "from-profile");
    }
    EXPECT_EQ(DatabasePasswordSetting(), "from-profile");
    // Removing the group and restoring the saved variable hand the next tests their earlier
    // password source.
    QSettings("TorvoCars", "Torvo").remove("Database");
    qputenv("TORVO_DB_PASSWORD", saved);
}
