// The access layer on a real encrypted file: value conversions, bound
// values, the two messages, record counting and transactions.

#include "support/held_file_lock.h"
#include "support/store_fixture.h"

#include <cmath>

// Each test gets its own encrypted file t.db under the temp home, created with CreateNew. The
// connection is built from prompts.Function(), so every message it would show lands in prompts,
// where the tests count Requests() and read Texts(); a test that expects silence checks that both
// stay empty.
class AdoTest : public StoreTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(connection.Open(home.Path() + "t.db", kTestPassword,
                                    CAdoConnection::OpenMode::CreateNew));
    }

    // The single value of "SELECT <expression> AS v".
    CAdoRecordSet Value(const QString& expression) {
        // Value wraps the expression in a one-row query. The EXPECT flags a failed statement, a
        // closed result or a missing row. On a failed statement it still returns a default record
        // set, so the caller's getters run and report their own mismatches.
        auto rs = connection.Execute("SELECT " + expression + " AS v");
        EXPECT_TRUE(rs && rs->IsOpen() && !rs->IsEOF()) << expression.toStdString();
        return rs ? std::move(*rs) : CAdoRecordSet();
    }

    CAdoConnection connection{prompts.Function()};
};

// Each case reads one value as text, as int and as double. 5000000000 keeps only its low 32 bits:
// 5000000000 − 4294967296 = 705032704 in both text and int. Rounding adds 0.5 and then truncates:
// 2.5 → 3.0 → 3, and −2.6 → −2.1 → −2. The int of 1e300 is capped at 2147483647. '12.5abc'
// converts its leading number, while 'abc', '' and a blob give 0.
TEST_F(AdoTest, ValuesConvertByEngineType) {
    const struct {
        const char* expression;
        const char* text;
        int whole;
        double number;
    } cases[] = {
        {"NULL", "", 0, 0},
        {"42", "42", 42, 42},
        {"-7", "-7", -7, -7},
        {"5000000000", "705032704", 705032704, 5000000000.0}, // text keeps the low 32 bits
        {"2.5", "2.50000000", 3, 2.5},
        {"-2.6", "-2.60000000", -2, -2.6}, // +0.5, then toward zero
        {"1e300", "", 2147483647, 1e300},
        {"'12.5abc'", "12.5abc", 12, 12.5},
        {"'abc'", "abc", 0, 0},
        {"''", "", 0, 0},
        {"x'0102'", "[BLOB]", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        CAdoRecordSet rs = Value(c.expression);
        QString text = "unchanged";
        int whole = -1;
        double number = -1;
        // All three getters return true on a row, even for NULL, a blob or non-numeric text. The
        // starting values "unchanged" and -1 prove that each getter wrote its output.
        EXPECT_TRUE(rs.GetValueString("v", text));
        EXPECT_TRUE(rs.GetValueLong("v", whole));
        EXPECT_TRUE(rs.GetValueDouble("v", number));
        // The text form of 1e300 is not compared, so the empty text in that case only fills the
        // struct.
        if (QByteArray(c.expression) != "1e300") {
            EXPECT_EQ(text, QString::fromLatin1(c.text));
        }
        EXPECT_EQ(whole, c.whole);
        EXPECT_DOUBLE_EQ(number, c.number);
    }
}

TEST_F(AdoTest, TextsRoundTripAsUnicodeAndBoundValuesStayValues) {
    ASSERT_TRUE(connection.ExecuteQuietly("CREATE TABLE t (a TEXT(4))"));
    // The column is declared TEXT(4), yet every value is longer than four characters. The second
    // text looks like a statement, but because it is bound as a value the table survives and the
    // text reads back verbatim.
    const QStringList texts{"奔驰 C200 ✓ 𝄞 ümlaut", "'); DROP TABLE t; --", QString(300, 'x'),
                            "trailing  "};
    for (const QString& text : texts)
        ASSERT_TRUE(connection.Execute("INSERT INTO t (a) VALUES (?)", {text}));
    auto rs = connection.Execute("SELECT a FROM t");
    QStringList read;
    for (; rs && !rs->IsEOF(); rs->MoveNext()) {
        QString value;
        // This reads by column index rather than by name, using the other overload of the getter.
        rs->GetValueString(0, value);
        read << value;
    }
    EXPECT_EQ(read, texts); // nothing cut to the declared width, nothing trimmed
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

TEST_F(AdoTest, QueriesWithoutRowsAndSumsOverNothing) {
    ASSERT_TRUE(connection.ExecuteQuietly("CREATE TABLE t (a DOUBLE)"));
    auto rs = connection.Execute("SELECT a FROM t");
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->IsOpen());
    EXPECT_TRUE(rs->IsEOF());
    // When the result has no row, the two getters differ. The string getter returns false and
    // leaves its output alone, while the long getter returns false and zeroes its output (5 → 0).
    QString text = "unchanged";
    EXPECT_FALSE(rs->GetValueString("a", text));
    EXPECT_EQ(text, "unchanged");
    int whole = 5;
    EXPECT_FALSE(rs->GetValueLong("a", whole));
    EXPECT_EQ(whole, 0);

    // SUM over no rows is NULL, and as in the NULL case above the double getter returns true with
    // 0. A column name that the result lacks makes it return false.
    auto sum = connection.Execute("SELECT SUM(a) AS sums FROM t");
    double value = 7;
    ASSERT_TRUE(sum);
    EXPECT_TRUE(sum->GetValueDouble("sums", value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(sum->GetValueDouble("nosuch", value));
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

TEST_F(AdoTest, RejectedStatementWarnsOnceAndGivesNothing) {
    // A rejected statement gives no record set and exactly one warning, even with a bound value.
    auto rs = connection.Execute("SELECT * FROM missing_table WHERE a = ?", {1});
    EXPECT_FALSE(rs.has_value());
    ASSERT_EQ(prompts.Requests().size(), 1u);
    const PromptRequest& shown = prompts.Requests()[0];
    EXPECT_TRUE(shown.text.startsWith("Warning: Execute 方法发生异常. 错误信息: no such table"))
        << shown.text.toStdString();
    // The text names this test file as the source of the call, followed by a line label, so the
    // warning points to the calling site.
    EXPECT_TRUE(shown.text.contains("; 文件: ado_connection_test.cpp; 行: "));
    EXPECT_TRUE(shown.text.endsWith('\n'));
    EXPECT_EQ(shown.caption, "Torvo");
    EXPECT_EQ(shown.icon, PromptIcon::Warning);

    // A statement that is not a query gives a closed result on success.
    auto write = connection.Execute("CREATE TABLE t (a)");
    ASSERT_TRUE(write.has_value());
    EXPECT_FALSE(write->IsOpen());
}

TEST_F(AdoTest, ARefusedWriteSaysWhyInChineseAfterTheWarning) {
    ASSERT_TRUE(connection.ExecuteQuietly("CREATE TABLE t (a BLOB)"));
    // A 4096-byte blob is bound, so the insert needs at least one new page and cannot fit under
    // max_page_count = 1.
    const QByteArray page(4096, 'x');
    const struct {
        const char* what;
        const char* limit; // makes the engine refuse the next write
        const char* reason;
    } cases[] = {
        {"disk full", "PRAGMA max_page_count = 1",
         "磁盘空间已满，数据没有保存！请清理磁盘后再试。"},
        {"read-only file", "PRAGMA query_only = 1",
         "数据文件是只读的，数据没有保存！请检查数据文件的写入权限。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.Clear();
        ASSERT_TRUE(connection.ExecuteQuietly(c.limit));
        EXPECT_FALSE(connection.Execute("INSERT INTO t (a) VALUES (?)", {page}).has_value());
        // Exactly two prompts appear. The second carries the reason and differs from the warning
        // in caption ("Torvolan" rather than "Torvo") and icon (Error).
        ASSERT_EQ(prompts.Requests().size(), 2u) << prompts.Texts().join('\n').toStdString();
        // The engine's own text first, as it always comes, then the reason.
        EXPECT_TRUE(prompts.Requests()[0].text.startsWith("Warning: Execute 方法发生异常."));
        EXPECT_EQ(prompts.Requests()[1].text, QString::fromUtf8(c.reason));
        EXPECT_EQ(prompts.Requests()[1].caption, "Torvolan");
        EXPECT_EQ(prompts.Requests()[1].icon, PromptIcon::Error);
        // Both limits are reset after each case. Each case sets only one of them, and without the
        // reset the next case and the final insert would inherit the other refusal.
        ASSERT_TRUE(connection.ExecuteQuietly("PRAGMA query_only = 0"));
        ASSERT_TRUE(connection.ExecuteQuietly("PRAGMA max_page_count = 1073741823"));
    }

    // Any other failure has only the warning.
    prompts.Clear();
    // A missing table is neither disk full nor read-only, so no reason prompt follows the warning.
    EXPECT_FALSE(connection.Execute("INSERT INTO missing (a) VALUES (1)").has_value());
    EXPECT_EQ(prompts.Requests().size(), 1u);
}

TEST_F(AdoTest, HeldFailuresAreKeptForOneMessageAndTheWarningComesOnce) {
    ASSERT_TRUE(connection.ExecuteQuietly("CREATE TABLE t (a BLOB)"));
    ASSERT_TRUE(connection.ExecuteQuietly("PRAGMA max_page_count = 1"));
    {
        // While a hold is alive, failures are kept instead of shown. The inner hold ends without
        // showing anything, and its failure is still visible to the outer hold.
        CHeldFailures outer(connection);
        {
            CHeldFailures inner(connection);
            EXPECT_FALSE(
                connection.Execute("INSERT INTO t (a) VALUES (?)", {QByteArray(4096, 'x')}));
        }
        EXPECT_FALSE(connection.Execute("INSERT INTO missing (a) VALUES (1)"));
        EXPECT_TRUE(prompts.Requests().empty());
        // First() keeps the earliest failure of the whole hold: the disk-full insert made under
        // the inner hold, not the later missing-table insert.
        ASSERT_TRUE(outer.First().has_value());
        EXPECT_EQ(StoreFailureReason(outer.First()->code), QStringLiteral("磁盘空间已满"));
        // The second ShowWarning adds nothing, because a hold tells its kept failure once.
        outer.ShowWarning();
        outer.ShowWarning();
        ASSERT_EQ(prompts.Requests().size(), 1u);
        EXPECT_TRUE(prompts.Requests()[0].text.contains("full"))
            << prompts.Texts()[0].toStdString();
    }
    // Outside a hold, failures are told as they happen.
    prompts.Clear();
    EXPECT_FALSE(connection.Execute("INSERT INTO missing (a) VALUES (1)"));
    EXPECT_EQ(prompts.Requests().size(), 1u);
}

TEST_F(AdoTest, ClosedResultTellsTheUserTheDatabaseMayBeDisconnected) {
    // CREATE TABLE gives a closed result. Reading a value from it returns false, keeps the output,
    // and shows a single information prompt rather than a warning.
    auto write = connection.Execute("CREATE TABLE t (a)");
    ASSERT_TRUE(write.has_value());
    QString text = "unchanged";
    EXPECT_FALSE(write->GetValueString("a", text));
    EXPECT_EQ(text, "unchanged");
    ASSERT_EQ(prompts.Requests().size(), 1u);
    EXPECT_EQ(prompts.Requests()[0].text, "数据库可能已经断开,\r\n请重新连接、然后重试.");
    EXPECT_EQ(prompts.Requests()[0].caption, "提示");
    EXPECT_EQ(prompts.Requests()[0].icon, PromptIcon::Information);
}

TEST_F(AdoTest, RecordCountKeepsTheCurrentRow) {
    ASSERT_TRUE(connection.ExecuteQuietly("CREATE TABLE t (a INTEGER)"));
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(connection.Execute("INSERT INTO t (a) VALUES (?)", {i}));
    auto rs = connection.Execute("SELECT a FROM t ORDER BY a");
    // The cursor is moved to the second row before counting. The read of 2 afterwards shows that
    // GetRecordCount leaves the position unchanged.
    ASSERT_TRUE(rs && rs->MoveNext());
    EXPECT_EQ(rs->GetRecordCount(), 3);
    int value = 0;
    EXPECT_TRUE(rs->GetValueLong("a", value));
    EXPECT_EQ(value, 2);
    ASSERT_TRUE(rs->MoveFirst());
    EXPECT_TRUE(rs->GetValueLong("a", value));
    EXPECT_EQ(value, 1);
    // A default record set, which has no result, counts as -1.
    EXPECT_EQ(CAdoRecordSet().GetRecordCount(), -1);
}

TEST_F(AdoTest, TransactionsCommitOrRollBackAsAWhole) {
    ASSERT_TRUE(connection.ExecuteQuietly("CREATE TABLE t (a INTEGER)"));
    {
        CAdoTransaction outer(connection);
        ASSERT_TRUE(outer.IsActive());
        ASSERT_TRUE(connection.ExecuteQuietly("INSERT INTO t (a) VALUES (1)"));
        {
            // The inner transaction ends without Commit, so only its insert of 2 is undone and the
            // outer insert of 1 survives to be committed.
            CAdoTransaction inner(connection);
            ASSERT_TRUE(connection.ExecuteQuietly("INSERT INTO t (a) VALUES (2)"));
        } // inner rolled back
        EXPECT_TRUE(outer.Commit());
    }
    {
        // Leaving this scope without Commit rolls back the insert of 3, so the table ends up
        // holding only 1.
        CAdoTransaction dropped(connection);
        ASSERT_TRUE(connection.ExecuteQuietly("INSERT INTO t (a) VALUES (3)"));
    }
    auto rs = connection.Execute("SELECT group_concat(a) AS v FROM t");
    QString values;
    ASSERT_TRUE(rs && rs->GetValueString("v", values));
    EXPECT_EQ(values, "1");
}

TEST_F(AdoTest, ClosedConnectionRunsNothingSilently) {
    connection.Close();
    EXPECT_FALSE(connection.IsOpen());
    // Once the connection is closed, every entry point fails without a prompt. This is unlike a
    // failed statement on an open connection, which warns.
    EXPECT_FALSE(connection.Execute("SELECT 1").has_value());
    EXPECT_FALSE(connection.ExecuteQuietly("SELECT 1"));
    EXPECT_FALSE(connection.OpenSchemaTables().has_value());
    EXPECT_FALSE(CAdoTransaction(connection).IsActive());
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

TEST_F(AdoTest, StatementsWaitForALockHeldElsewhereUpToTheBusyTimeOut) {
    const QString path = home.Path() + "t.db";
    ASSERT_TRUE(connection.ExecuteQuietly("CREATE TABLE t (x)"));
    const struct {
        const char* name;
        int holdMs;
        int timeoutMs;
        bool read;
    } cases[] = {
        {"shorter than the default time-out", 300, CAdoConnection::kDefaultBusyTimeoutMs, true},
        {"longer than the time-out", 3000, 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.Clear();
        // The time-out set here persists on the connection across cases, so each case sets its
        // own.
        connection.SetBusyTimeout(c.timeoutMs);
        // Another connection holds a lock on the file for holdMs. A 300 ms hold ends within the
        // default wait, so the read succeeds silently. A 3000 ms hold outlasts a 200 ms time-out,
        // so the read fails with the engine's locked message. The lock is released when each
        // iteration's scope ends.
        HeldFileLock lock(path, kTestPassword, std::chrono::milliseconds(c.holdMs));
        ASSERT_TRUE(lock.Held());
        const auto rs = connection.Execute("SELECT count(*) AS n FROM t");
        EXPECT_EQ(rs.has_value(), c.read);
        if (c.read)
            EXPECT_TRUE(prompts.Texts().isEmpty());
        else
            EXPECT_TRUE(prompts.Texts().value(0).contains("database is locked"))
                << prompts.Texts().value(0).toStdString();
    }
    // Opening waits as well: the key is checked by reading the file.
    HeldFileLock lock(path, kTestPassword, std::chrono::milliseconds(300));
    ASSERT_TRUE(lock.Held());
    CAdoConnection second;
    // A new connection also waits on the lock, because Open checks the key by reading the file,
    // and that read needs the lock to end within the default time-out.
    EXPECT_TRUE(second.Open(path, kTestPassword));
}
