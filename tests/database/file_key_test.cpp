// The file key derived beside the engine: the derivation against the
// published test vectors and the library's own, the raw key against files
// the engine keyed itself, and the engine's derivation as the fallback.

#include "database/file_key.h"
#include "support/store_fixture.h"

#include <openssl/evp.h>
#include <sqlcipher/sqlite3.h>

TEST(FileKeyTest, DerivationMatchesTheVectorsAndTheLibrary) {
    const struct {
        QByteArray password;
        QByteArray salt;
        int rounds;
        const char* hex;
    } cases[] = {
        // RFC 6070.
        {"password", "salt", 1, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {"password", "salt", 2, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
        {"password", "salt", 4096, "4b007901b765489abead49d926f721d065a429c1"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096,
         "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    // Where the processor has SHA instructions, the fastest way takes them;
    // the portable way is the same everywhere.
    for (const Sha1Rounds hashing : {Sha1Rounds::Fastest, Sha1Rounds::Portable}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.rounds);
            const QByteArray expected = QByteArray::fromHex(c.hex);
            EXPECT_EQ(
                Pbkdf2HmacSha1(c.password, c.salt, c.rounds, int(expected.size()), hashing).toHex(),
                expected.toHex());
        }
    }
    // A password longer than a hash block is hashed first; two output
    // blocks (a file key), then three (a pair and one alone).
    const QByteArray longPassword = QString("密码").repeated(20).toUtf8();
    const QByteArray salt = QByteArray::fromHex("00ff10203040506070809a0b0c0d0e0f");
    for (const int length : {32, 50}) {
        SCOPED_TRACE(length);
        QByteArray expected(length, '\0');
        ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1(longPassword.constData(), int(longPassword.size()),
                                         reinterpret_cast<const unsigned char*>(salt.constData()),
                                         int(salt.size()), 1000, length,
                                         reinterpret_cast<unsigned char*>(expected.data())),
                  1);
        EXPECT_EQ(Pbkdf2HmacSha1(longPassword, salt, 1000, length).toHex(), expected.toHex());
        EXPECT_EQ(Pbkdf2HmacSha1(longPassword, salt, 1000, length, Sha1Rounds::Portable).toHex(),
                  expected.toHex());
    }
}

class FileKeyFileTest : public StoreTest {
protected:
    // Whether the engine reads the file with `key` as given.
    static bool EngineReads(const QString& path, const QByteArray& key) {
        sqlite3* db = nullptr;
        const QByteArray file = path.toUtf8();
        bool ok =
            sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_key(db, key.constData(), int(key.size())) == SQLITE_OK &&
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
                SQLITE_OK;
        sqlite3_close_v2(db);
        return ok;
    }

    const QString path = home.Path() + "k.db";
};

TEST_F(FileKeyFileTest, TheRawKeyOpensWhatThePasswordKeyedAndNothingElse) {
    CAdoConnection created;
    ASSERT_TRUE(created.Open(path, "车主的密码", CAdoConnection::OpenMode::CreateNew));
    ASSERT_TRUE(created.ExecuteQuietly("CREATE TABLE t (a)"));
    created.Close();

    const QByteArray key = RawFileKey(path, "车主的密码");
    ASSERT_EQ(key.size(), 67);
    EXPECT_TRUE(key.startsWith("x'") && key.endsWith("'"));
    EXPECT_TRUE(EngineReads(path, key));
    EXPECT_FALSE(EngineReads(path, RawFileKey(path, "车主的密码 ")));

    CAdoConnection wrong;
    EXPECT_FALSE(wrong.Open(path, "另一个密码"));
    CAdoConnection right;
    ASSERT_TRUE(right.Open(path, "车主的密码"));
    EXPECT_TRUE(right.ExecuteQuietly("INSERT INTO t VALUES (1)"));

    // No salt to read: a missing or a too short file.
    EXPECT_TRUE(RawFileKey(home.Path() + "none.db", "x").isEmpty());
    QFile shortFile(home.Path() + "short.db");
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write("0123456789");
    shortFile.close();
    EXPECT_TRUE(RawFileKey(shortFile.fileName(), "x").isEmpty());
}

// A file keyed with settings other than the derivation's still opens: the
// engine derives its key from the password as before.
TEST_F(FileKeyFileTest, AFileKeyedWithOtherSettingsOpensThroughTheEngine) {
    const auto setDefaultRounds = [](int rounds) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray sql =
            QByteArray("PRAGMA cipher_default_kdf_iter = ") + QByteArray::number(rounds);
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    };
    setDefaultRounds(4000);
    CAdoConnection created;
    const bool made = created.Open(path, kTestPassword, CAdoConnection::OpenMode::CreateNew) &&
                      created.ExecuteQuietly("CREATE TABLE t (a)");
    created.Close();
    CAdoConnection opened;
    const bool reopened = opened.Open(path, kTestPassword);
    opened.Close();
    setDefaultRounds(64000);
    ASSERT_TRUE(made);
    EXPECT_FALSE(EngineReads(path, RawFileKey(path, kTestPassword)));
    EXPECT_TRUE(reopened);
}
