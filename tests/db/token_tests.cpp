// Tokens are sealed in the store and plain in memory; the key lives in a 0600 key file here
// (no keyring without a session bus).

#include <QFile>
#include <QFileInfo>

#include "data/db/store_model.h"
#include "data/db/token_protector.h"
#include "data/store/store.h"
#include "db_fixture.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::db;
using TokenTest = StoreTest;

const QByteArray kAccess = "eyJhbGciOiJIUzI1NiJ9.access-token-7f3a9c";
const QByteArray kRefresh = "refresh-token-51bd02e8";

QByteArray storeBytes(const QString &folder) {
    QFile data(folder + "/data.mdb");
    EXPECT_TRUE(data.open(QIODevice::ReadOnly));
    return data.readAll();
}

TEST_F(TokenTest, TokensNeverReachTheStoreFileInTheClear) {
    User u;
    u.accessToken = QString::fromLatin1(kAccess);
    u.refreshToken = QString::fromLatin1(kRefresh);
    u.current = true;
    box<User>().put(u);
    local.close();

    const QByteArray bytes = storeBytes(storeFolder());
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.contains(kAccess));
    EXPECT_FALSE(bytes.contains(kRefresh));
    EXPECT_FALSE(bytes.contains("access-token-7f3a9c"));

    const QFileInfo key(TokenProtector::keyFilePath(storeFolder()));
    ASSERT_TRUE(key.exists());
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(key.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                   QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // Reopened, the same key opens them again.
    local.open(storeFolder());
    auto back = box<User>().get(u.id);
    EXPECT_EQ(back->accessToken, QString::fromLatin1(kAccess));
    EXPECT_EQ(back->refreshToken, QString::fromLatin1(kRefresh));
}

TEST_F(TokenTest, TokensSealedUnderAnotherKeyReadAsAbsent) {
    User u;
    u.accessToken = "t";
    box<User>().put(u);
    local.close();
    auto other =
        ObjectStore::open(storeFolder(), std::make_shared<TokenProtector>(TokenProtector::randomKey()));
    auto back = other->box<User>().get(u.id);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->accessToken.has_value());
}

// The passcode digest is sealed like the tokens: the store file alone holds nothing a search
// over the four-digit passcodes could be checked against. A digest an older build stored in
// the clear still reads, and is sealed at the row's next write.
TEST_F(TokenTest, PasscodeDigestIsSealedAtRest) {
    const QByteArray digest = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNo";
    auto plainStore = ObjectStore::open(storeFolder() + "-plain", nullptr);
    Settings old;
    old.locked = true;
    old.lockPassword = QString::fromLatin1(digest);
    const Id id = plainStore->box<Settings>().put(old);
    plainStore.reset();
    EXPECT_TRUE(storeBytes(storeFolder() + "-plain").contains(digest));  // the older form

    auto reopened = ObjectStore::open(storeFolder() + "-plain");
    auto back = reopened->box<Settings>().get(id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->lockPassword, QString::fromLatin1(digest));
    back->lockFailures = 1;
    reopened->box<Settings>().put(*back);
    {
        auto txn = reopened->raw().beginRead();
        auto rec = reopened->rawBox<Settings>().get(txn, static_cast<uint64_t>(id));
        ASSERT_TRUE(rec);
        const QByteArray bytes(reinterpret_cast<const char *>(rec->bytes().data()),
                               static_cast<qsizetype>(rec->bytes().size()));
        EXPECT_FALSE(bytes.contains("$argon2"));
        EXPECT_TRUE(bytes.contains("kvt1:"));
    }
    reopened.reset();

    reopened = ObjectStore::open(storeFolder() + "-plain");
    back = reopened->box<Settings>().get(id);
    EXPECT_EQ(back->lockPassword, QString::fromLatin1(digest));
    EXPECT_EQ(back->lockFailures, 1);
    reopened.reset();

    // Under another key the digest opens to nothing any passcode matches; the lock stays on.
    auto other = ObjectStore::open(storeFolder() + "-plain",
                                   std::make_shared<TokenProtector>(TokenProtector::randomKey()));
    back = other->box<Settings>().get(id);
    EXPECT_TRUE(back->locked);
    EXPECT_EQ(back->lockPassword, QString::fromLatin1(kUnopenableLockDigest));
}

// A store made before the wrong-try count was kept opens with today's model, and its settings
// row reads as no wrong tries.
TEST_F(TokenTest, SettingsRowOfAnOlderModelReadsNoWrongTries) {
    const QString folder = storeFolder() + "-older";
    store::StoreModel older = buildDbModel();
    for (store::EntityModel &e : older.entities) {
        if (e.name != "Settings") continue;
        e.properties.pop_back();
        e.lastPropertyId = e.properties.back().id;
    }
    uint64_t id = 0;
    {
        store::StoreOptions options;
        options.directory = folder.toStdString();
        options.model = store::buildObxModel(older);
        auto raw = store::Store::open(std::move(options));
        store::Box &settings = raw->box(20);
        ASSERT_EQ(settings.entity().slotCount(), 19u);
        store::Transaction txn = raw->beginWrite();
        store::RecordBuilder &b = raw->builder();
        b.startTable(19);
        b.addLong(1, 0);
        b.addBool(2, true);
        id = settings.put(txn, b.finish());
        txn.commit();
    }
    auto now = ObjectStore::open(folder);
    auto row = now->box<Settings>().get(static_cast<Id>(id));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->locked);
    EXPECT_EQ(row->lockFailures, 0);
    row->lockFailures = 2;
    now->box<Settings>().put(*row);
    EXPECT_EQ(now->box<Settings>().get(row->id)->lockFailures, 2);
}

TEST(TokenProtectorTest, SealsAndRefusesDamagedText) {
    TokenProtector p(TokenProtector::randomKey());
    const std::string sealed = p.protect("secret");
    EXPECT_EQ(sealed.find("secret"), std::string::npos);
    EXPECT_EQ(p.reveal(sealed), std::optional<std::string>("secret"));
    EXPECT_NE(p.protect("secret"), sealed);  // a fresh nonce each time
    std::string damaged = sealed;
    const size_t at = damaged.size() / 2;  // inside the box, away from the padding bits
    damaged[at] = damaged[at] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(p.reveal(damaged).has_value());
    EXPECT_FALSE(p.reveal("secret").has_value());
    EXPECT_EQ(p.reveal(p.protect("")), std::optional<std::string>(""));
}

}  // namespace
}  // namespace kelvaro::test
