// Account records, the login answer and the token look-ups of an account that signs in again.

#include "sync_fixture.h"

namespace kelvaro::test {
namespace {

using AccountImportTest = SyncStoreTest;

// Another account is signed in first, so the case also shows the switch: local->currentUser names
// the row of the answer, and the earlier account's row loses its current flag.
TEST_F(AccountImportTest, ALoginAnswerIsStoredWithItsTokensAndBecomesTheCurrentAccount) {
    User before = account("u-before", AccountKind::user);
    signIn(before);
    auto &users = repo<UserRepository>();
    User me = storeLoginResult(users, fixtureRecord("login.json"));
    ASSERT_TRUE(local->currentUser);
    EXPECT_EQ(local->currentUser->id, me.id);
    // Read again from the box, so that the checks below see the stored row and not just the object
    // that storeLoginResult returned.
    User s = *box<User>().get(me.id);
    EXPECT_TRUE(s.current);
    EXPECT_TRUE(s.loggedIn);
    EXPECT_EQ(s.accessToken, QStringLiteral("access-new"));
    EXPECT_EQ(s.refreshToken, QStringLiteral("refresh-new"));
    EXPECT_EQ(s.accountKind, AccountKind::user);
    EXPECT_EQ(s.identityVerified, true);  // an empty national code still counts
    EXPECT_EQ(s.sms_active, true);
    EXPECT_EQ(s.email_verified, 1);
    EXPECT_EQ(s.balance, 5000);
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.syncData, false);
    EXPECT_EQ(s.infoId.target()->email, QStringLiteral("sara@example.com"));
    EXPECT_EQ(s.locationId.target()->lng, 51.4);
    // The account signed in first must have given up its flag, or two rows would be marked
    // current.
    EXPECT_FALSE(box<User>().get(before.id)->current);

    // Not a login: tokens and flags stay; a missing map clears the location, a missing info keeps it.
    Json plain = fixtureRecord("login.json")["data"]["account"];
    plain.erase("map");
    plain.erase("info");
    // The list holds 1 but not 64, the entry that the last check of this case is about, so
    // syncData must keep the false it had after the login.
    plain["reset"] = Json::array({1});
    User again = importAccountRecord(users, plain);
    // An equal id shows that the import updated the login's row; otherwise the checks below would
    // read a row that this import never touched.
    EXPECT_EQ(again.id, me.id);
    User t = *box<User>().get(me.id);
    EXPECT_EQ(t.accessToken, QStringLiteral("access-new"));
    EXPECT_TRUE(t.current);
    EXPECT_EQ(t.locationId.targetId(), 0);
    EXPECT_NE(t.infoId.targetId(), 0);
    EXPECT_EQ(t.syncData, false);  // no 64: as it was
}

// One answer gives two rows: the owner as a plain user and the member as an agent. The member's
// parentId holds the owner's local id, which exists only once the owner has been put, hence the
// order.
TEST_F(AccountImportTest, AMemberLoginStoresTheOwnerFirstAndTheMemberUnderIt) {
    auto &users = repo<UserRepository>();
    User me = storeLoginResult(users, fixtureRecord("login_agent.json"));
    EXPECT_EQ(me.accountKind, AccountKind::agent);
    EXPECT_EQ(me.agencyUserType, AgencyUserType::viceManager);
    EXPECT_EQ(me.access, 63);
    auto boss = users.findUserByServerId(QStringLiteral("u-boss"), AccountKind::user);
    ASSERT_TRUE(boss);
    EXPECT_EQ(me.parentId.targetId(), boss->id);
    // Storing the owner must not sign it in; the member alone becomes the current account.
    EXPECT_FALSE(boss->current);
    EXPECT_EQ(local->currentUser->id, me.id);

    // An "agent" without "_id" leaves the account record as it is: a plain account.
    Json answer = fixtureRecord("login_agent.json");
    answer["data"]["agent"].erase("_id");
    User plain = storeLoginResult(users, answer);
    EXPECT_EQ(plain.accountKind, AccountKind::user);
    // The plain account gets a row of its own and does not turn the member row of the first login
    // into a user row.
    EXPECT_NE(plain.id, me.id);
}

// The identifier u-me ends up on two rows: a member row from userFromJson and a plain row from
// importAccountRecord. An image given to the account import is copied to the member row as well,
// so old.webp becomes new.webp there, while member.webp, given to userFromJson, does not reach the
// plain row.
TEST_F(AccountImportTest, AProfileImageReachesEveryRowOfTheAccountThroughTheAccountImportOnly) {
    auto &users = repo<UserRepository>();
    User owner = account("u-owner", AccountKind::user);
    signIn(owner);
    Json member = {{"_id", "u-me"}, {"mobile", "0912"}, {"profile_image", "old.webp"}, {"type", 1}};
    User m = userFromJson(users, member);
    // The record names no parent; the link comes from the signed-in owner.
    EXPECT_EQ(m.parentId.targetId(), owner.id);
    EXPECT_EQ(m.agencyUserType, AgencyUserType::secretary);
    Json self = {{"_id", "u-me"}, {"mobile", "0912"}, {"profile_image", "new.webp"}};
    importAccountRecord(users, self);
    EXPECT_EQ(box<User>().get(m.id)->image, QStringLiteral("new.webp"));
    member["profile_image"] = "member.webp";
    userFromJson(users, member);
    EXPECT_EQ(users.findUserByServerId(QStringLiteral("u-me"), AccountKind::user)->image,
              QStringLiteral("new.webp"));
    EXPECT_THROW(userFromJson(users, Json{{"_id", "u-x"}}), JsonTypeError);
}

// The login answer, the payload's account and the live account events store the same account
// again and again: its location and personal information rows are updated in place, and a
// location the record drops is removed with the link.
TEST_F(AccountImportTest, StoringAnAccountAgainKeepsOneLocationAndOnePersonalInfo) {
    auto &users = repo<UserRepository>();
    const Json answer = fixtureRecord("login.json");
    User me = storeLoginResult(users, answer);
    // Storing the same answer twice is the first chance for a second location or information row;
    // the counts of 1 below cover it too.
    storeLoginResult(users, answer);
    Json moved = answer["data"]["account"];
    // Both nested maps get new values, because counts of 1 alone would also hold if the import
    // ignored the maps of a stored account.
    moved["map"] = {{"lat", 36.1}, {"lng", 50.9}};
    moved["info"]["email"] = "new@example.com";
    importAccountRecord(users, moved);
    EXPECT_EQ(box<Location>().count(), 1u);
    EXPECT_EQ(box<PersonalInfo>().count(), 1u);
    User s = *box<User>().get(me.id);
    EXPECT_EQ(s.locationId.target()->lat, 36.1);
    EXPECT_EQ(s.infoId.target()->email, QStringLiteral("new@example.com"));

    const Json member = {{"_id", "u-member"},
                         {"mobile", "0913"},
                         {"map", {{"lat", 35.0}, {"lng", 51.0}}},
                         {"info", {{"site", "example.com"}}}};
    // userFromJson keeps the same rule: three imports of one member add one location and one
    // information row, which takes both counts from 1 to 2.
    for (int i = 0; i < 3; ++i) userFromJson(users, member);
    EXPECT_EQ(box<Location>().count(), 2u);
    EXPECT_EQ(box<PersonalInfo>().count(), 2u);

    // Only the map is dropped. The location count falls from 2 to 1, the member's row being the
    // one left, while both information rows stay.
    moved.erase("map");
    importAccountRecord(users, moved);
    EXPECT_EQ(box<User>().get(me.id)->locationId.targetId(), 0);
    EXPECT_EQ(box<Location>().count(), 1u);
    EXPECT_EQ(box<PersonalInfo>().count(), 2u);
}

// The form setting is a text that itself holds a JSON list. Its entries are matched to stored
// FormToggle rows by key and parent key.
TEST_F(AccountImportTest, HiddenFormTogglesComeFromTheSettingText) {
    FormToggle t;
    t.key = 3;
    t.parentKey = QStringLiteral("wc");
    box<FormToggle>().put(t);
    Json r = {{"_id", "u-me"},
              {"mobile", "0912"},
              {"setting", {{"form", R"([{"key": 3, "parent_key": "wc"}, {"key": 9, "parent_key": "wc"}])"}}}};
    User u = importAccountRecord(repo<UserRepository>(), r);
    // Two entries give one link: key 3 under wc matches the stored toggle, key 9 has no row and is
    // skipped.
    EXPECT_EQ(box<User>().get(u.id)->invisibleToggles.size(), 1u);
    // A record without a setting empties the links, whereas missing tokens leave the stored tokens
    // as they were.
    r.erase("setting");
    importAccountRecord(repo<UserRepository>(), r);
    EXPECT_TRUE(box<User>().get(u.id)->invisibleToggles.empty());
}

TEST_F(AccountImportTest, StoredTokensFollowTheFallbackOrder) {
    auto &users = repo<UserRepository>();
    User boss = account("u-boss", AccountKind::user);
    User plain = account("u-me", AccountKind::user);
    // The same server identifier as the plain row; the two differ in kind and in the owner above
    // them.
    User member = account("u-me", AccountKind::agent, boss.id);
    // Null clears both tokens. The access token is the refresh token with an "a" added, so "p"
    // goes with "pa": one expected value serves both look-ups, and a mix-up of the two fields
    // would show.
    const auto setTokens = [&](User &u, const char *refresh) {
        u.refreshToken = refresh ? std::optional(QString::fromLatin1(refresh)) : std::nullopt;
        u.accessToken = refresh ? std::optional(QString::fromLatin1(refresh) + u'a') : std::nullopt;
        box<User>().put(u);
    };
    struct Case {
        const char *plainToken;
        const char *memberToken;
        AccountKind kind;
        const char *owner;
        std::optional<QString> want;
    };
    // The last entry asks with an unknown kind and must get nothing, although both rows hold a
    // token.
    const std::vector<Case> cases = {
        // A member signing in with its owner gets its own member row's token.
        {"p", "m", AccountKind::agent, "u-boss", QStringLiteral("m")},
        // Another owner: the plain row comes next.
        {"p", "m", AccountKind::agent, "u-other", QStringLiteral("p")},
        // A plain row without a token falls back to a member row that has one.
        {nullptr, "m", AccountKind::user, "", QStringLiteral("m")},
        {"p", "m", AccountKind::user, "", QStringLiteral("p")},
        {nullptr, nullptr, AccountKind::user, "", std::nullopt},
        {"p", "m", AccountKind::unknown, "", std::nullopt},
    };
    for (const Case &c : cases) {
        // Both rows are written anew for each case, so that no token of the case before can
        // answer.
        setTokens(plain, c.plainToken);
        setTokens(member, c.memberToken);
        const QString owner = QString::fromLatin1(c.owner);
        EXPECT_EQ(storedRefreshTokenOf(users, QStringLiteral("u-me"), c.kind, owner), c.want);
        const auto access = storedAccessTokenOf(users, QStringLiteral("u-me"), c.kind, owner);
        EXPECT_EQ(access, c.want ? std::optional(*c.want + u'a') : std::nullopt);
    }
    EXPECT_FALSE(storedRefreshTokenOf(users, QStringLiteral("u-nobody"), AccountKind::user, QString()));
}

TEST_F(AccountImportTest, ALoginAnswerWithoutTokensFails) {
    Json answer = fixtureRecord("login.json");
    answer["data"].erase("refresh_token");
    EXPECT_THROW(storeLoginResult(repo<UserRepository>(), answer), JsonTypeError);
    // No account may stay behind from an answer that fails, not even one without tokens.
    EXPECT_EQ(box<User>().count(), 0u);
}

TEST_F(AccountImportTest, SyncPointAndSavedAccountOfTheOwner) {
    User owner = account("u-owner", AccountKind::user);
    signIn(owner);
    User member = account("u-m", AccountKind::agent, owner.id);
    local->currentUser = member;
    // The member is current, yet the date and the flag land on the owner's row: the sync point is
    // kept per owner.
    updateCurrentUserField(repo<UserRepository>(), 1234, true);
    User s = *box<User>().get(owner.id);
    EXPECT_EQ(s.updatedDate, 1234);
    EXPECT_EQ(s.syncData, true);
    EXPECT_TRUE(saveCurrentAccount(repo<UserRepository>(), s));
    // Loading the account from the store again shows that the choice was saved and not just held
    // in memory.
    reloadCurrentUser(*local);
    EXPECT_EQ(local->currentUser->id, owner.id);
}

}  // namespace
}  // namespace kelvaro::test
