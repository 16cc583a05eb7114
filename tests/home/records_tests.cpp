/*
 * Checks the conversions the home desk relies on: unread counts and announcements to and from
 * JSON, route queries to and from text, and access masks to lists of rights. The record readers
 * take an absent field as empty but throw on a value of the wrong kind, while bad route text ends
 * in an empty query. The tests need no fixture, store or service.
 */
#include <gtest/gtest.h>

#include "data/db/agency_rights.h"
#include "data/sync/home_records.h"
#include "features/shared/routes/home_routes.h"

namespace kelvaro::test {
namespace {

using sync::Announcement;
using sync::AnnouncementList;
using routes::FirstCabinetQuery;
using sync::Json;
using sync::UnreadCounts;
using routes::UserIdQuery;

TEST(HomeRecords, CountsAndAnnouncementsRead) {
    // A whole number written as 3.0 is accepted and goes out again as 3; the absent task goes out
    // as null.
    const UnreadCounts counts = UnreadCounts::fromJson(Json::parse(R"({"conversation": 3.0})"));
    EXPECT_FALSE(counts.task);
    EXPECT_EQ(counts.conversation, 3);
    EXPECT_EQ(counts.toJson().dump(), R"({"task":null,"conversation":3})");

    // A missing list stays missing and does not become an empty one.
    EXPECT_FALSE(AnnouncementList::fromJson(Json::object()).data);
    const AnnouncementList list = AnnouncementList::fromJson(Json::parse(
        R"({"data": [{"platform": 64, "url": "https://x.ir/", "_id": "a1", "unseen": true, "type": 2}]})"));
    ASSERT_TRUE(list.data);
    ASSERT_EQ(list.data->size(), 1u);
    EXPECT_EQ(list.data->front()._id, QStringLiteral("a1"));
    // The text is compared whole, so the order of the fields and a null for each absent one are
    // part of the check.
    EXPECT_EQ(list.data->front().toJson().dump(),
              R"({"_id":"a1","url":"https://x.ir/","image":null,"lottie":null,"unseen":true,"type":2,)"
              R"("force":null,"version":null,"platform":64})");
    // Here the nulls written for absent fields are read back as absent.
    EXPECT_EQ(AnnouncementList::fromJson(list.toJson()).data, list.data);
}

TEST(HomeRecords, WrongKindsFail) {
    // Text is not converted to a bool or a number, one bad entry fails the whole list, and a lone
    // object is not taken as a list of one.
    for (const char *text : {R"({"data": [{"unseen": "yes"}]})", R"({"data": [{"type": "2"}]})",
                             R"({"data": [5]})", R"({"data": {"_id": "a"}})"}) {
        EXPECT_THROW(AnnouncementList::fromJson(Json::parse(text)), sync::JsonTypeError) << text;
    }
    EXPECT_THROW(UnreadCounts::fromJson(Json::parse(R"({"conversation": "3"})")), sync::JsonTypeError);
}

TEST(HomeRecords, RouteQueries) {
    // Unlike the records, a route leaves an unset id out instead of writing null.
    EXPECT_EQ(routes::routeText(FirstCabinetQuery{true, std::nullopt}), R"({"first_shelves":true})");
    EXPECT_EQ(routes::routeText(FirstCabinetQuery{false, 7}), R"({"first_shelves":false,"shelves_id":7})");
    const FirstCabinetQuery read =
        routes::readCabinetEditorRoute(R"({"first_shelves":false,"shelves_id":7})").value_or(FirstCabinetQuery{});
    EXPECT_FALSE(read.first_shelves);
    EXPECT_EQ(read.shelves_id, 7);
    for (const char *bad : {"", "{}", "[1]", R"({"shelves_id":"x"})", "not json"}) {
        // Passes whether the reader gives nothing or an empty query.
        const FirstCabinetQuery q =
            routes::readCabinetEditorRoute(QString::fromUtf8(bad)).value_or(FirstCabinetQuery{});
        EXPECT_FALSE(q.first_shelves) << bad;
        EXPECT_FALSE(q.shelves_id) << bad;
    }
    EXPECT_EQ(routes::routeText(UserIdQuery{}), QStringLiteral("{}"));
}

TEST(AgencyRights, MasksHoldTheirRights) {
    using db::AgencyAccessRight;
    // Rights come out in the order of kAgencyAccessRights, so the expected lists must keep that
    // order.
    const auto held = [](std::optional<std::int64_t> mask) {
        std::vector<AgencyAccessRight> rights;
        for (AgencyAccessRight r : db::kAgencyAccessRights)
            if (db::hasRight(r, mask)) rights.push_back(r);
        return rights;
    };
    EXPECT_EQ(held(2048), std::vector{AgencyAccessRight::advancedSearch});
    EXPECT_EQ(held(db::kAgentDefaultAccess),
              (std::vector{AgencyAccessRight::loginWithDesktop, AgencyAccessRight::loginWithAndroid,
                           AgencyAccessRight::loginWithIOS}));
    EXPECT_EQ(held(db::kStaffDefaultAccess).size(), 9u);
    EXPECT_FALSE(db::hasRight(AgencyAccessRight::lockDevice, db::kStaffDefaultAccess));
    // An absent mask holds no rights, the same as an empty one.
    EXPECT_TRUE(held(std::nullopt).empty());
    EXPECT_EQ(db::defaultAccessMask(db::AgencyUserType::unknown), 3070);
}

}  // namespace
}  // namespace kelvaro::test
