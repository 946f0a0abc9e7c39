// The data key under the login password: the key store's stored form, the
// wrapping by password and recovery code, and the file following the
// password through setting, changing and clearing it.

#include "database/data_protection.h"
#include "support/store_fixture.h"

#include <QFile>

namespace {

// The smallest cost Argon2id allows: the tests check the wrapping, not its
// price.
constexpr KdfCost kTestCost{1, 8};

class DataProtectionTest : public StoreTest {
protected:
    // Each call builds a new CDataProtection from the fixture's key store path, kTestPassword and
    // the cheap kTestCost. kTestPassword is the key the file carries while no login password is
    // set, and ClearPassword brings it back below.
    CDataProtection Protection() const {
        return CDataProtection(KeyStoreFilePath(), kTestPassword, kTestCost);
    }

    // Opens a separate connection on the database file. It is true only when Open accepts the key,
    // so it shows which key the file is encrypted under without touching the store's own
    // connection.
    static bool OpensWith(const QString& key) {
        CAdoConnection connection;
        return connection.Open(DatabaseFilePath(), key);
    }
};

// Serializing and parsing gives back the same key id and two intact slots. Serializing the parsed
// entry again yields the very same bytes.
TEST(KeyStoreFileTest, StoredEntryReadsBackAndEveryDamageIsSeen) {
    const std::optional<NewDataKey> created = CDataKeyStore(kTestCost).Create("pw");
    ASSERT_TRUE(created);
    const QByteArray bytes = SerializeKeyStore(created->Entry);
    const KeyStoreRead read = ParseKeyStore(bytes);
    ASSERT_EQ(read.State, KeyStoreState::Present);
    EXPECT_EQ(read.Entry.KeyId, created->Entry.KeyId);
    EXPECT_TRUE(read.Entry.Password.Intact);
    EXPECT_TRUE(read.Entry.Recovery.Intact);
    EXPECT_EQ(SerializeKeyStore(read.Entry), bytes);

    // A flipped bit in the header damages the whole entry, one in a slot
    // only that slot.
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        // Walks every byte and flips bit 0x10 in a copy. A parse that is not Damaged as a whole
        // must have marked exactly one of the two slots broken, which is what the unequal Intact
        // flags check.
        QByteArray flipped = bytes;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
        const KeyStoreRead damaged = ParseKeyStore(flipped);
        if (damaged.State == KeyStoreState::Damaged)
            continue;
        EXPECT_NE(damaged.Entry.Password.Intact, damaged.Entry.Recovery.Intact) << at;
    }
    // Dropping the last byte counts as damage, while an empty input is Missing, so a store never
    // written is told apart from a cut one.
    EXPECT_EQ(ParseKeyStore(bytes.left(bytes.size() - 1)).State, KeyStoreState::Damaged);
    EXPECT_EQ(ParseKeyStore(QByteArray()).State, KeyStoreState::Missing);
}

// Costs are checked when parsing: memory one KiB over kMaxKdfMemoryKiB, or zero passes, each leave
// their slot not intact, although the bytes are otherwise well formed.
TEST(KeyStoreFileTest, CostBeyondTheBoundsMakesASlotUnusable) {
    std::optional<NewDataKey> created = CDataKeyStore(kTestCost).Create("pw");
    ASSERT_TRUE(created);
    created->Entry.Password.MemoryKiB = kMaxKdfMemoryKiB + 1;
    created->Entry.Recovery.Passes = 0;
    const KeyStoreRead read = ParseKeyStore(SerializeKeyStore(created->Entry));
    EXPECT_FALSE(read.Entry.Password.Intact);
    EXPECT_FALSE(read.Entry.Recovery.Intact);
}

// The count of wrong attempts and the millisecond time of the last one survive the round trip.
// Writing 'x' into byte 5 makes the parse give nothing, not a partial value.
TEST(KeyStoreFileTest, LoginCounterReadsBackAndRefusesDamage) {
    const QByteArray bytes = SerializeLoginCounter({7, 1234567890123});
    const std::optional<LoginCounter> read = ParseLoginCounter(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->WrongAttempts, 7u);
    EXPECT_EQ(read->LastWrongMs, 1234567890123);
    QByteArray damaged = bytes;
    damaged[5] = 'x';
    EXPECT_FALSE(ParseLoginCounter(damaged));
}

TEST(DataKeyStoreTest, PasswordAndRecoveryCodeOpenTheSameKey) {
    const CDataKeyStore keys(kTestCost);
    const std::optional<NewDataKey> created = keys.Create("pässwort");
    ASSERT_TRUE(created);
    const KeyStoreRead stored{KeyStoreState::Present, created->Entry};
    EXPECT_EQ(created->RecoveryCode.size(), 29); // 24 characters in six groups
    // The code typed in lower case with spaces instead of dashes still opens, so Unlock normalises
    // codes first. The password is matched exactly, as the "Pässwort" case below shows.
    const QString typedCode = created->RecoveryCode.toLower().replace('-', ' ');
    struct Case {
        QString typed;
        UnlockFailure failure;
        bool byCode;
    };
    // The exact password and the retyped code succeed, and only the code sets ByRecoveryCode.
    // Another capital, an empty text or an unrelated fresh code all fail as Wrong.
    for (const Case& c :
         {Case{"pässwort", UnlockFailure::None, false}, Case{typedCode, UnlockFailure::None, true},
          Case{"Pässwort", UnlockFailure::Wrong, false}, Case{"", UnlockFailure::Wrong, false},
          Case{NewRecoveryCode(), UnlockFailure::Wrong, false}}) {
        const UnlockResult result = keys.Unlock(stored, c.typed);
        EXPECT_EQ(result.Failure, c.failure) << c.typed.toStdString();
        EXPECT_EQ(result.ByRecoveryCode, c.byCode) << c.typed.toStdString();
        if (c.failure == UnlockFailure::None) {
            EXPECT_EQ(result.Key.Bytes(), created->Key.Bytes());
        }
    }
}

// A password slot marked not intact reports Damaged rather than Wrong, while the recovery slot
// still opens. A store parsed as Damaged as a whole reports Damaged for any text.
TEST(DataKeyStoreTest, ADamagedSlotSaysSoAndTheOtherStillOpens) {
    const CDataKeyStore keys(kTestCost);
    const std::optional<NewDataKey> created = keys.Create("pw");
    ASSERT_TRUE(created);
    KeyStoreRead stored{KeyStoreState::Present, created->Entry};
    stored.Entry.Password.Intact = false;
    EXPECT_EQ(keys.Unlock(stored, "pw").Failure, UnlockFailure::Damaged);
    EXPECT_EQ(keys.Unlock(stored, created->RecoveryCode).Failure, UnlockFailure::None);
    EXPECT_EQ(keys.Unlock({KeyStoreState::Damaged, {}}, "pw").Failure, UnlockFailure::Damaged);
}

// Both entries use "pw", yet the first entry's password slot inside the second entry opens
// nothing, so a slot only works in the entry it was made for.
TEST(DataKeyStoreTest, ASlotMovedIntoAnotherEntryOpensNothing) {
    const CDataKeyStore keys(kTestCost);
    const std::optional<NewDataKey> first = keys.Create("pw");
    const std::optional<NewDataKey> second = keys.Create("pw");
    ASSERT_TRUE(first && second);
    KeyStoreEntry mixed = second->Entry;
    mixed.Password = first->Entry.Password;
    EXPECT_EQ(keys.Unlock({KeyStoreState::Present, mixed}, "pw").Failure, UnlockFailure::Wrong);
}

// Normalising drops the dashes, the surrounding spaces and the case, leaving 24 characters. Ten
// characters, or letters outside the code alphabet, normalise to empty text.
TEST(DataKeyStoreTest, RecoveryCodesAreNormalisedAndChecked) {
    const QString code = NewRecoveryCode();
    EXPECT_EQ(NormalizedRecoveryCode(code).size(), 24);
    EXPECT_EQ(NormalizedRecoveryCode(" " + code.toLower() + " "), NormalizedRecoveryCode(code));
    EXPECT_TRUE(NormalizedRecoveryCode(code.left(10)).isEmpty());
    EXPECT_TRUE(NormalizedRecoveryCode(QString(24, 'O')).isEmpty()); // O is no code letter
    EXPECT_NE(NewRecoveryCode(), code);
}

TEST_F(DataProtectionTest, TheFileFollowsThePassword) {
    auto db = Start();
    const QString carId = AddCar(*db, "Blue");
    const CDataProtection protection = Protection();
    EXPECT_FALSE(protection.PasswordInForce());

    // SetPassword returns the recovery code and re-encrypts the file, so kTestPassword no longer
    // opens it. The store's open connection keeps reading all the same.
    const std::optional<QString> code = protection.SetPassword(*db, "first");
    ASSERT_TRUE(code);
    EXPECT_TRUE(protection.PasswordInForce());
    EXPECT_FALSE(OpensWith(kTestPassword));
    // The store keeps working on its connection under the new key.
    EXPECT_EQ(db->GetCarList()->size(), 1u);

    UnlockResult unlocked = protection.Unlock("first");
    ASSERT_EQ(unlocked.Failure, UnlockFailure::None);
    // The unlocked key, as text from RawKeyText, now opens the file, and the recovery code gives
    // the same key.
    EXPECT_TRUE(OpensWith(RawKeyText(unlocked.Key)));
    EXPECT_EQ(RawKeyText(protection.Unlock(*code).Key), RawKeyText(unlocked.Key));

    // A change only seals the same key again: the file is not touched.
    const QByteArray before = FileBytes(DatabaseFilePath());
    // ChangePassword takes the key already unlocked, so the old password is not asked for.
    // Afterwards the old password fails as Wrong, and the recovery code still works.
    ASSERT_TRUE(protection.ChangePassword(unlocked.Key, "second"));
    EXPECT_EQ(FileBytes(DatabaseFilePath()), before);
    EXPECT_EQ(protection.Unlock("first").Failure, UnlockFailure::Wrong);
    EXPECT_EQ(RawKeyText(protection.Unlock("second").Key), RawKeyText(unlocked.Key));
    EXPECT_EQ(protection.Unlock(*code).Failure, UnlockFailure::None);

    // Clearing puts the file back under kTestPassword while the open store keeps its data. None of
    // these steps raised a prompt.
    ASSERT_TRUE(protection.ClearPassword(*db));
    EXPECT_FALSE(protection.PasswordInForce());
    EXPECT_TRUE(OpensWith(kTestPassword));
    EXPECT_EQ(db->GetCarList()->size(), 1u);
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join("|").toStdString();
}

// The key store still holds a password while the file is back under the default key. After login,
// PrepareFile must encrypt the file under the data key and return the key text that opens it.
TEST_F(DataProtectionTest, AFileLeftUnderTheKeySettingIsEncryptedAfterTheLogin) {
    auto db = Start();
    AddCar(*db, "Blue");
    const CDataProtection protection = Protection();
    ASSERT_TRUE(protection.SetPassword(*db, "pw"));
    // As if a point made without a password had been restored since.
    ASSERT_TRUE(db->RekeyOpenFile(kTestPassword));
    db->Close();
    const UnlockResult unlocked = protection.Unlock("pw");
    const QString key = protection.PrepareFile(DatabaseFilePath(), unlocked.Key);
    EXPECT_FALSE(OpensWith(kTestPassword));
    EXPECT_TRUE(OpensWith(key));
}

} // namespace
