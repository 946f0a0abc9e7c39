#include "shell/password_store.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PasswordStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QSettings profile{dir.filePath("profile.ini"), QSettings::IniFormat};
    CPasswordStore store{profile};
};

TEST_F(PasswordStoreTest, HashRoundTripAcceptsOnlyTheExactPassword) {
    ASSERT_TRUE(store.SetPassword(QStringLiteral("Secret密码")));
    EXPECT_TRUE(store.HasPassword());
    EXPECT_TRUE(store.StoredHash().startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(store.StoredHash().contains(QStringLiteral("Secret")));

    EXPECT_TRUE(store.Verify(QStringLiteral("Secret密码")));
    for (const QString& wrong : {QStringLiteral("secret密码"), QStringLiteral("Secret"),
                                 QStringLiteral("Secret密码 "), QString()})
        EXPECT_FALSE(store.Verify(wrong)) << wrong.toStdString();

    // A second profile object over the same file sees the stored hash.
    QSettings again(dir.filePath("profile.ini"), QSettings::IniFormat);
    EXPECT_TRUE(CPasswordStore(again).Verify(QStringLiteral("Secret密码")));
}

TEST_F(PasswordStoreTest, SamePasswordHashesDifferentlyEachTime) {
    const QString first = CPasswordStore::HashPassword(QStringLiteral("abc"));
    const QString second = CPasswordStore::HashPassword(QStringLiteral("abc"));
    EXPECT_NE(first, second);
    EXPECT_TRUE(CPasswordStore::VerifyPassword(first, QStringLiteral("abc")));
    EXPECT_TRUE(CPasswordStore::VerifyPassword(second, QStringLiteral("abc")));
}

TEST_F(PasswordStoreTest, NoPasswordOrClearedPasswordMatchesNothing) {
    EXPECT_FALSE(store.HasPassword());
    EXPECT_FALSE(store.Verify(QString()));
    ASSERT_TRUE(store.SetPassword(QStringLiteral("x")));
    store.ClearPassword();
    EXPECT_FALSE(store.HasPassword());
    EXPECT_FALSE(store.Verify(QStringLiteral("x")));
}

TEST_F(PasswordStoreTest, StoredValueThatIsNoHashRefusesEveryPassword) {
    const QString validHash = CPasswordStore::HashPassword(QStringLiteral("abc"));
    for (const QString& stored :
         {QStringLiteral("def"), QStringLiteral("abc"), QStringLiteral("$argon2id$"),
          validHash.left(validHash.size() - 5), QString(300, QChar('$')), QStringLiteral("密码")}) {
        profile.setValue("User/Pin", stored);
        EXPECT_TRUE(store.HasPassword());
        for (const QString& typed : {QStringLiteral("abc"), QStringLiteral("def"), stored})
            EXPECT_FALSE(store.Verify(typed)) << stored.toStdString();
    }
}

} // namespace
