#pragma once
// A real store in a temporary folder with a signed-in account, the REST client pointed at the
// stand-in service in a scope of its own, and colleagues seeded there at known points.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrlQuery>

#include "data/sync/local_store.h"
#include "data/sync/store_access.h"
#include "network/api_hub.h"
#include "run_task.h"
#include "test_env.h"

namespace kelvaro::test {

class ColleaguesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        local.open(dir.path() + QStringLiteral("/obx"));
        initApiClient(
            hub, [] {}, [] {}, [] {}, [] {}, [](const QString &, const QString &) {}, [] { return true; }, {},
            serviceBaseUrl(scope));
        hub.showMessage = [this](const QString &text) { shown << text; };
        serviceControl(scope, "POST", "/__state",
                       Json{{"tokens", Json::array({{{"access_token", "a1"}, {"refresh_token", "r1"}}})}});
    }

    sync::UserRepository &users() { return local.entityBox<sync::UserRepository>(); }

    static db::User account(const char *serverId, db::AccountKind kind,
                            std::optional<std::pair<double, double>> at) {
        db::User u;
        u.serverId = QString::fromLatin1(serverId);
        u.accountKind = kind;
        if (at) u.locationId.setTarget(std::make_shared<db::Location>(at->first, at->second));
        return u;
    }

    // Stores the account; with current it is the signed-in one holding the tokens a1/r1.
    db::User store(db::User user, bool current = true) {
        if (current) {
            user.accessToken = QStringLiteral("a1");
            user.refreshToken = QStringLiteral("r1");
            user.loggedIn = true;
            sync::setCurrentUser(users(), user);
        }
        sync::saveEntityWithRelations(users(), user);
        sync::loadCurrentUser(local);
        return user;
    }

    // `count` colleagues due north of (0, 0), 100 m apart (col-01 nearest), every third with a
    // channel, in pages of `pageSize`.
    void seedColleagues(int count, int pageSize, Json extra = Json::array()) {
        Json list = Json::array();
        for (int i = 1; i <= count; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, "col-%02d", i);
            Json c = {{"_id", id},
                      {"name_family", std::string("همکار ") + std::to_string(i)},
                      {"business_name", std::string("املاک ") + std::to_string(i)},
                      {"address", "تهران"},
                      {"lat", i * 100.0 / 111195.0},
                      {"lng", 0.0}};
            if (i % 3 == 0)
                c["channel"] = {{"_id", std::string("ch-") + id},
                                {"user_ref", id},
                                {"link", std::string("agency-") + id}};
            list.push_back(c);
        }
        for (const Json &c : extra) list.push_back(c);
        serviceControl(scope, "POST", "/__state",
                       {{"data", {{"colleague", {{"colleagues", list}, {"pageSize", pageSize}}}}}});
    }

    // The query of every colleague request so far, as "lat lng page" texts.
    std::vector<std::string> asked() {
        std::vector<std::string> out;
        for (const Json &r : serviceRequests(scope)) {
            if (r["path"] != "/v1/colleague") continue;
            const Json &q = r["query"];
            out.push_back(q.value("lat", std::string("-")) + " " + q.value("lng", std::string("-")) + " " +
                          q.value("page", std::string("-")));
        }
        return out;
    }

    QTemporaryDir dir;
    sync::LocalStore local{dir.path()};
    ApiHub hub;
    QString scope = uniqueScope();
    QStringList shown;
};

}  // namespace kelvaro::test
