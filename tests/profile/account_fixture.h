#pragma once
// A real store in a temporary folder with a signed-in account, and the REST client pointed at
// the stand-in service in a scope of its own that knows the account's tokens.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/sync/local_store.h"
#include "data/sync/store_access.h"
#include "network/api_hub.h"
#include "test_env.h"

namespace kelvaro::test {

class AccountTest : public ::testing::Test {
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

    // Stores an account; with current it becomes the signed-in one holding the tokens a1/r1.
    db::User storeAccount(db::User user, bool current = true) {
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

    db::User independentAccount() {
        db::User u;
        u.serverId = QStringLiteral("me");
        u.mobile = QStringLiteral("09121234567");
        u.accountKind = db::AccountKind::user;
        return u;
    }

    db::City storeCity(const QString &serverId, const QString &title) {
        db::City c;
        c.serverId = serverId;
        c.title = title;
        c.id = local.entityBox<sync::CityRepository>().box<db::City>().put(c);
        return c;
    }

    // The requests whose path (folded; "arrivedPath": as it arrived) is the given one.
    Json requestsTo(const std::string &path, const char *field = "path") {
        Json out = Json::array();
        for (const Json &r : serviceRequests(scope)) {
            if (r[field] == path) out.push_back(r);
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
