/*
 * Tests the login password store over a real INI profile in a temporary folder. SetPassword writes
 * an argon2id hash that Verify later checks typed text against, and ClearPassword leaves no
 * password. The static HashPassword and VerifyPassword work without a profile. HasAcceptableCost
 * screens a stored hash's parameters so that Verify turns down costly or foreign hashes before any
 * hashing, and failed profile writes come back as false.
 */
#include "shell/password_store.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PasswordStoreTest : public ::testing::Test {
protected:
    // Members are built in declaration order: the folder exists before the profile names a file in
    // it, and the profile exists before the store that is given it.
    QTemporaryDir dir;
    QSettings profile{dir.filePath("profile.ini"), QSettings::IniFormat};
    CPasswordStore store{profile};
};

TEST_F(PasswordStoreTest, HashRoundTripAcceptsOnlyTheExactPassword) {
    ASSERT_TRUE(store.SetPassword(QStringLiteral("Secret密码")));
    EXPECT_TRUE(store.HasPassword());
    // The stored value is an encoded Argon2 string that begins with its variant tag and contains
    // none of the plain text.
    EXPECT_TRUE(store.StoredHash().startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(store.StoredHash().contains(QStringLiteral("Secret")));

    EXPECT_TRUE(store.Verify(QStringLiteral("Secret密码")));
    // A change of case, a missing suffix, a trailing space and the empty string all fail; only the
    // exact text matches.
    for (const QString& wrong : {QStringLiteral("secret密码"), QStringLiteral("Secret"),
                                 QStringLiteral("Secret密码 "), QString()})
        EXPECT_FALSE(store.Verify(wrong)) << wrong.toStdString();

    // A second profile object over the same file sees the stored hash.
    QSettings again(dir.filePath("profile.ini"), QSettings::IniFormat);
    // Verify reads the hash back from the file, so a store over a new settings object accepts the
    // same password.
    EXPECT_TRUE(CPasswordStore(again).Verify(QStringLiteral("Secret密码")));
}

TEST_F(PasswordStoreTest, SamePasswordHashesDifferentlyEachTime) {
    const QString first = CPasswordStore::HashPassword(QStringLiteral("abc"));
    const QString second = CPasswordStore::HashPassword(QStringLiteral("abc"));
    // Each hash gets a fresh salt, so hashing the same text twice gives different strings, yet
    // each one verifies.
    EXPECT_NE(first, second);
    EXPECT_TRUE(CPasswordStore::VerifyPassword(first, QStringLiteral("abc")));
    EXPECT_TRUE(CPasswordStore::VerifyPassword(second, QStringLiteral("abc")));
}

TEST_F(PasswordStoreTest, NoPasswordOrClearedPasswordMatchesNothing) {
    EXPECT_FALSE(store.HasPassword());
    // With nothing stored, even the empty string is refused.
    EXPECT_FALSE(store.Verify(QString()));
    ASSERT_TRUE(store.SetPassword(QStringLiteral("x")));
    EXPECT_TRUE(store.ClearPassword());
    EXPECT_FALSE(store.HasPassword());
    EXPECT_FALSE(store.Verify(QStringLiteral("x")));
}

TEST_F(PasswordStoreTest, StoredValueThatIsNoHashRefusesEveryPassword) {
    const QString validHash = CPasswordStore::HashPassword(QStringLiteral("abc"));
    for (const QString& stored :
         {QStringLiteral("def"), QStringLiteral("abc"), QStringLiteral("$argon2id$"),
          validHash.left(validHash.size() - 5), QString(300, QChar('$')), QStringLiteral("密码")}) {
        // Any value under User/Pin counts as a password. A value that is not a complete hash,
        // whether plain text, a bare tag, a truncated hash or repeated dollar signs, rejects every
        // input, including the stored text typed back.
        profile.setValue("User/Pin", stored);
        EXPECT_TRUE(store.HasPassword());
        for (const QString& typed : {QStringLiteral("abc"), QStringLiteral("def"), stored})
            EXPECT_FALSE(store.Verify(typed)) << stored.toStdString();
    }
}

TEST_F(PasswordStoreTest, AStoredHashCostingMoreThanTheProgramWritesIsRefusedAtOnce) {
    const QString written = CPasswordStore::HashPassword(QStringLiteral("abc"));
    // The program's own hash passes the check. The text between its third and fourth '$' holds the
    // m, t and p parameters that each case swaps for its own.
    ASSERT_TRUE(CPasswordStore::HasAcceptableCost(written.toLatin1()));
    // The same salt and hash under other cost parameters.
    const QString costs = written.section(u'$', 3, 3);
    // Each refused case raises memory (m, in KiB), passes (t) or lanes (p) well past the final
    // margin case, or gives an unparsable or negative number, or names another variant. The last
    // line, at the margin, is still accepted.
    const struct {
        const char* costs;
        const char* algorithm;
        bool acceptable;
    } cases[] = {
        {"m=2097152,t=20,p=1", "argon2id", false}, // 2 GiB, 20 passes
        {"m=65536,t=40,p=1", "argon2id", false},
        {"m=4194304,t=2,p=1", "argon2id", false},
        {"m=65536,t=2,p=4", "argon2id", false},
        {"m=99999999999999999999999,t=2,p=1", "argon2id", false},
        {"m=65536,t=-2,p=1", "argon2id", false},
        {"m=65536,t=2,p=1", "argon2i", false},
        {"m=131072,t=4,p=1", "argon2id", true}, // the margin itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.costs);
        QString stored = written;
        stored.replace(costs, QString::fromLatin1(c.costs));
        // The algorithm tag is swapped as well, so only the argon2i case changes the variant.
        stored.replace(QStringLiteral("$argon2id$"), QStringLiteral("$%1$").arg(c.algorithm));
        EXPECT_EQ(CPasswordStore::HasAcceptableCost(stored.toLatin1()), c.acceptable);
        if (c.acceptable)
            continue;
        // Only refused costs are timed. Verify must turn them down from the parameters alone,
        // within five seconds, instead of running a hash of that size.
        profile.setValue("User/Pin", stored);
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(store.Verify(QStringLiteral("abc")));
        EXPECT_LT(timer.elapsed(), 5000) << "refused before any hashing, not after minutes";
    }
}

TEST(PasswordStoreWrite, AProfileThatCannotBeWrittenReportsFailure) {
    // The profile's folder runs through a regular file: no one, root
    // included, can create it.
    QTemporaryDir dir;
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // QSettings cannot create a folder beneath a regular file, so every write to this profile
    // fails.
    QSettings profile(dir.filePath("blocker/profile.ini"), QSettings::IniFormat);
    CPasswordStore store(profile);
    // Both writes return false rather than pretend the profile changed.
    EXPECT_FALSE(store.SetPassword(QStringLiteral("Secret")));
    EXPECT_FALSE(store.ClearPassword());
}

} // namespace
