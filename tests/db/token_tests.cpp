// Tokens are sealed in the store and plain in memory; the key lives in a 0600 key file here
// (no keyring without a session bus).

#include <QFile>
#include <QFileInfo>

#include "data/db/token_protector.h"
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
