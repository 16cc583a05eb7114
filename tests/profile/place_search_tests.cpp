// The place search against the geocoder stand-in on loopback.

#include <gtest/gtest.h>

#include "network/places/place_search.h"
#include "run_task.h"
#include "test_env.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

class PlaceSearchTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("KELVARO_GEOCODER_URL", (serviceBaseUrl(scope) + "geocoder").toUtf8()); }
    // The variable belongs to the whole process, so it must go before another test runs.
    void TearDown() override { qunsetenv("KELVARO_GEOCODER_URL"); }

    Json geocoderRequests() {
        Json out = Json::array();
        for (const Json &r : serviceRequests(scope)) {
            if (r["path"] == "/geocoder/search.php") out.push_back(r);
        }
        return out;
    }

    // Set while the fixture is constructed, so SetUp can already build the address from it.
    QString scope = uniqueScope();
};

TEST_F(PlaceSearchTest, ResultsKeepOrderAndTextsAndEveryQuerySendsTheFixedParameters) {
    const Json tehran = {
        {"lat", "35.6892"},
        {"lon", "51.3890"},
        {"display_name", "تهران، ایران"},
        {"address",
         {{"city", "تهران"}, {"state", "استان تهران"}, {"country", "ایران"}, {"country_code", "ir"}}}};
    // The latitude is deliberately no number and the address is empty; the entry must still come
    // through.
    const Json second = {
        {"lat", "x"}, {"lon", "51.1"}, {"display_name", "تهرانسر"}, {"address", Json::object()}};
    // The answers are keyed by the query text. A bare plus in a query string is commonly read as a
    // blank, so this key is met only if the search escapes it.
    serviceControl(scope, "POST", "/__state",
                   {{"data", {{"places", {{"تهران + ری", Json::array({tehran, second})}}}}}});

    auto results = runTask(searchPlaces(QStringLiteral("تهران + ری")));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].lat, "35.6892");
    EXPECT_EQ(results[0].display_name, "تهران، ایران");
    EXPECT_EQ(results[0].address.city, QStringLiteral("تهران"));
    EXPECT_FALSE(results[0].address.road.has_value());
    // The round trip also shows that absent address parts, such as the road, are left out and not
    // written as null.
    EXPECT_EQ(results[0].toJson(), tehran);
    EXPECT_EQ(results[1].lat, "x");  // unreadable numbers stay texts for the caller

    // An unknown place is a normal answer with no entries, unlike the failures in the next test.
    auto none = runTask(searchPlaces(QStringLiteral("ناکجاآباد")));
    EXPECT_TRUE(none.empty());

    const Json sent = geocoderRequests();
    ASSERT_EQ(sent.size(), 2u);
    for (const Json &r : sent) {
        EXPECT_EQ(r["method"], "GET");
        EXPECT_EQ(r["query"]["format"], "json");
        EXPECT_EQ(r["query"]["accept-language"], "fa");
        EXPECT_EQ(r["query"]["addressdetails"], "1");
        EXPECT_EQ(r["query"]["limit"], "5");
        EXPECT_EQ(r["query"]["countrycodes"], "ir");
        EXPECT_EQ(r["headers"]["accept"], "application/json");
        // The geocoder must not receive the account's authorization.
        EXPECT_FALSE(r["headers"].contains("authorization"));
        EXPECT_FALSE(r["headers"]["user-agent"].get<std::string>().empty());
    }
    EXPECT_EQ(sent[0]["query"]["q"], "تهران + ری");
    const std::string raw = sent[0]["raw"];
    EXPECT_TRUE(raw.empty());
}

TEST_F(PlaceSearchTest, FailuresAreErrorsNotEmptyLists) {
    struct Case {
        const char *name;
        int status;
        Json body;
        bool raw;
        std::string rawText;
    };
    // Valid JSON with every needed field: 100000 arrays open and close inside the address, then
    // the address, the entry and the list close. Only its depth can make it fail.
    std::string deep = R"([{"display_name":"x","lat":"1","lon":"2","address":{"city":"قم","extra":)";
    deep += std::string(100000, '[') + std::string(100000, ']') + "}}]";
    const std::vector<Case> cases = {
        {"error status", 500, Json{{"message", "down"}}, false, ""},
        {"nested past the bound", 200, Json(), true, deep},
        {"not json", 200, Json(), true, "<html>oops</html>"},
        {"missing display_name", 200,
         Json::array({{{"lat", "1"}, {"lon", "2"}, {"address", Json::object()}}}), false, ""},
        {"missing address", 200, Json::array({{{"lat", "1"}, {"lon", "2"}, {"display_name", "x"}}}), false,
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Text that is no JSON cannot go through serviceOverride, which takes a Json body.
        if (c.raw) {
            serviceControl(scope, "POST", "/__control",
                           {{"path", "/geocoder/search.php"}, {"status", c.status}, {"raw", c.rawText}});
        } else {
            serviceOverride(scope, "/geocoder/search.php", c.status, c.body);
        }
        EXPECT_THROW(runTask(searchPlaces(QStringLiteral("قم"))), PlaceSearchError);
    }
    serviceControl(scope, "POST", "/__control",
                   {{"path", "/geocoder/search.php"}, {"status", 200}, {"raw", ""}});
    // A failed search leaves nothing behind that makes the next one throw.
    EXPECT_TRUE(runTask(searchPlaces(QStringLiteral("قم"))).empty());
}

TEST(PlaceSearchOffline, NoConnectionIsAnError) {
    qputenv("KELVARO_GEOCODER_URL", "http://127.0.0.1:1/");
    EXPECT_THROW(runTask(searchPlaces(QStringLiteral("قم"))), PlaceSearchError);
    // No fixture cleans up here, so the test removes the variable itself.
    qunsetenv("KELVARO_GEOCODER_URL");
}

}  // namespace
