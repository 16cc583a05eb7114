// The version check and the province list through the REST client, against the stand-in.

#include <gtest/gtest.h>

#include <QStringList>

#include "network/api_client.h"
#include "network/places/province_api.h"
#include "network/version/version_api.h"
#include "run_task.h"
#include "test_env.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Gives each test its own scope, which goes into the client's base URL and into the control calls.
// The request counts in the tests rely on this: a request from another test must not show up in
// serviceRequests(scope).
class ServiceApis : public ::testing::Test {
protected:
    void SetUp() override {
        scope = uniqueScope();
        ApiClient::Callbacks callbacks;
        callbacks.saveTokens = [](const QString &, const QString &) {};
        callbacks.signOut = [] {};
        callbacks.showMessage = [this](const QString &text) { shown << text; };
        callbacks.saveServerTimestamp = [](std::optional<qint64>) {};
        callbacks.isConnectionJoined = [] { return true; };
        // Left alive on purpose: a request given up on by its waiter still finishes later.
        client = new ApiClient(serviceBaseUrl(scope), ApiClient::defaultExemptPaths(), callbacks);
    }

    QString scope;
    QStringList shown;
    ApiClient *client = nullptr;
};

}  // namespace

TEST_F(ServiceApis, VersionCheckSendsTheBodyInOrderAndReadsTheAnswer) {
    const Json answer = Json::parse(R"({
      "structure_version": {"update": true, "data": {"_id": "s", "url": "https://x/structure.zip", "version": 2}},
      "assets_version": {"update": false, "data": null},
      "wallpapers_version": {"update": true, "data": {"_id": "w", "walls": []}},
      "app_version": {"update": false}
    })");
    serviceControl(scope, "POST", "/__state", Json{{"data", {{"version", answer}}}});

    VersionClient service(*client);
    const auto result = runTask(service.requestVersions(-1, 1, 4));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->structureVersion.offersPack());
    EXPECT_EQ(result->structureVersion.data->versionOrZero(), 2);
    EXPECT_FALSE(result->assetsVersion.offersPack());
    // This pack has neither a url nor any walls, yet it is offered: update being true and data
    // being present are enough.
    EXPECT_TRUE(result->wallpapersVersion.offersPack());

    const Json requests = serviceRequests(scope);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["path"], "/v1/version/check");
    // Compares the raw text, not parsed JSON, so key order counts too. The arguments -1, 1, 4 land
    // in assets, structure and wallpapers.
    EXPECT_EQ(
        requests[0]["raw"],
        R"({"application_version":230,"assets_version":-1,"structure_version":1,"wallpapers_version":4,"platform":64})");
    EXPECT_FALSE(requests[0]["headers"].contains("authorization"));
}

TEST_F(ServiceApis, VersionCheckAnswersLateOrBrokenCountAsNoneOrError) {
    VersionClient service(*client);
    // The answer takes 3000 ms but the caller waits 100 ms, so the result is empty and nothing is
    // thrown.
    serviceControl(scope, "POST", "/__control",
                   Json{{"path", "/v1/version/check"}, {"delayMs", 3000}, {"body", {{"data", nullptr}}}});
    EXPECT_FALSE(runTask(service.requestVersions(-1, -1, -1, std::chrono::milliseconds(100))));

    // Status 200 with three of the four required entries missing: the parse error must travel out
    // through the task to the caller and not turn into an empty result.
    serviceOverride(scope, "/v1/version/check", 200,
                    Json{{"data", {{"structure_version", {{"update", false}}}}}});
    EXPECT_THROW(runTask(service.requestVersions(-1, -1, -1)), Json::exception);
}

TEST_F(ServiceApis, ProvinceListComesWithoutTokenAndSplitsIntoTwoPasses) {
    ProvinceApi api(*client);
    const auto answer = runTask(api.fetchProvinces());
    ASSERT_TRUE(answer);
    const PlaceImportPlan plan = planFromProvinceAnswer(*answer);
    ASSERT_EQ(plan.provinces.size(), 2u);
    EXPECT_EQ(plan.provinces[1].name, "اصفهان");
    ASSERT_EQ(plan.cities.size(), 3u);
    EXPECT_EQ(plan.cities[2].record.name, "کاشان");
    // Index 1 is the province checked above by name, which ties the third city to it.
    EXPECT_EQ(plan.cities[2].province, std::optional<std::size_t>(1));
    const Json requests = serviceRequests(scope);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["method"], "GET");
    EXPECT_EQ(requests[0]["path"], "/v1/province");
    EXPECT_FALSE(requests[0]["headers"].contains("authorization"));
}
