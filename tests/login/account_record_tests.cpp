/*
 * Checks how account records are read from JSON and written back. Reading is strict about required
 * keys and value types and throws on a bad record, while absent optional parts stay empty. Writing
 * gives every key, with null for what is empty, so a written account can be read again without
 * loss.
 */
#include <gtest/gtest.h>

#include "data/sync/account_records.h"

namespace kelvaro::login {
namespace {

TEST(AccountRecords, MembershipRoleIsCutTowardsZero) {
    // 2.7 must give the same role as 2.0; rounding would turn it into 3.
    for (double type : {2.0, 2.7}) {
        auto m = AgencyMembership::fromJson(Json{{"type", type}});
        EXPECT_EQ(agencyUserTypeOf(m.type), AgencyUserType::viceManager) << type;
    }
    // A number without a role and a missing type both end as unknown instead of throwing.
    EXPECT_EQ(agencyUserTypeOf(AgencyMembership::fromJson(Json{{"type", 7}}).type), AgencyUserType::unknown);
    EXPECT_EQ(agencyUserTypeOf(AgencyMembership::fromJson(Json::object()).type), AgencyUserType::unknown);
}

TEST(AccountRecords, WritingAnAccountGivesAllKeysAndNestsTheManager) {
    const Json manager = {{"_id", "m"}, {"mobile", "0912"}, {"business_name", "آفتاب"}};
    auto a =
        UserAccount::fromJson(Json{{"_id", "a"}, {"mobile", "0913"}, {"user_ref", manager}, {"reset", {64}}});
    ASSERT_TRUE(a.user_ref);
    EXPECT_EQ(a.user_ref->business_name, QStringLiteral("آفتاب"));
    const Json out = a.toJson();
    // The input has four keys, yet all 26 are written; name_family is one of those that come out
    // as null.
    EXPECT_EQ(out.size(), 26u);
    EXPECT_TRUE(out["name_family"].is_null());
    EXPECT_EQ(out["user_ref"]["_id"], "m");
    EXPECT_EQ(out["reset"], Json::array({64}));
    // Reading the output again also proves that the nulls written for empty fields are accepted as
    // input.
    EXPECT_EQ(UserAccount::fromJson(out).toJson(), out);
    const Json withMap =
        UserAccount::fromJson(Json{{"_id", "a"}, {"mobile", "0913"}, {"map", {{"lat", 35}}}}).toJson();
    // A point with just one coordinate is kept, and the missing one is written as null.
    EXPECT_EQ(withMap["map"], (Json{{"lat", 35.0}, {"lng", nullptr}}));
}

// An _id and a mobile, both text, are enough for a valid account, so each record here fails
// through a single flaw, three of them inside a nested object.
TEST(AccountRecords, BadRecordsAreRefusedAtAnyDepth) {
    const Json cases[] = {
        Json{{"mobile", "0912"}},                                              // no _id
        Json{{"_id", 5}, {"mobile", "0912"}},                                  // _id a number
        Json{{"_id", "a"}, {"mobile", "0912"}, {"wallet", "10"}},              // number as text
        Json{{"_id", "a"}, {"mobile", "0912"}, {"user_ref", {{"_id", "m"}}}},  // manager without mobile
        Json{{"_id", "a"}, {"mobile", "0912"}, {"info", {{"email", 3}}}},
        Json{{"_id", "a"}, {"mobile", "0912"}, {"map", {{"lat", "35.7"}}}},  // the shared point reader
    };
    for (const Json &c : cases) {
        EXPECT_THROW(UserAccount::fromJson(c), AccountRecordError) << c.dump();
    }
}

TEST(AccountRecords, EnvelopesWithoutMembershipsGiveNoList) {
    auto r = AccountResponse::fromJson(Json{{"data", {{"account", {{"_id", "a"}, {"mobile", "0912"}}}}}});
    ASSERT_TRUE(r.data && r.data->account);
    // No list is different from an empty list: the optional itself stays unset when the key is
    // absent.
    EXPECT_FALSE(r.data->agent);
    EXPECT_FALSE(AccountResponse::fromJson(Json::object()).data);
    // The login answer's data is a plain boolean, and an answer without one writes null.
    EXPECT_EQ(LoginResponse::fromJson(Json{{"data", true}}).data, true);
    EXPECT_EQ(LoginResponse{}.toJson(), (Json{{"data", nullptr}}));
}

}  // namespace
}  // namespace kelvaro::login
