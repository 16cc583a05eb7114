#pragma once

#include <functional>
// An empty application-support folder with its store and preferences, a scope of the stand-in
// that serves the version answer, the packs and the place list, and a splash controller over
// both whose every state is recorded.

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "common/preferences.h"
#include "data/sync/local_store.h"
#include "features/splash/app_update_holder.h"
#include "network/api_client.h"

namespace kelvaro::test {

using splash::AppUpdateState;
using splash::AppUpdateStatus;

// A form structure of two cards that share an input and a toggle.
extern const char *const kStructureJson;

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T>
    db::ObjectBox<T> box() const {
        return local->store()->box<T>();
    }

    // The structure pack (traditional encryption) and the nested assets pack (AES) in the
    // served folder; their links.
    QString makeStructurePack(const QString &name, const QByteArray &json = kStructureJson) const;
    QString makeAssetsPack(const QString &name) const;
    QString fileUrl(const QString &name) const;
    // The `data` of the next version answers.
    void answerVersions(const Json &structure, const Json &assets = Json{{"update", false}},
                        const Json &wallpapers = Json{{"update", false}},
                        const Json &app = Json{{"update", false}}) const;
    static Json pack(const QString &url, std::optional<int> version);

    // A signed-in account of its own.
    db::User signIn(std::optional<bool> syncData);

    splash::SplashServices services();
    // Runs one controller until it reaches a final status or stops; the states it emitted.
    // `stopped` tells when a start that ends without a final status has come to rest (the failure
    // it waits for has arrived); without it the start is seen as at rest after `settle` of quiet.
    std::vector<AppUpdateState> runSplash(std::chrono::milliseconds settle = std::chrono::milliseconds(1500),
                                          std::function<bool()> stopped = {});
    // The paths the scope was asked for (HEAD requests left out), oldest first.
    std::vector<QString> requestPaths() const;

    QTemporaryDir appSupport;
    QString served;
    QString scope;
    std::unique_ptr<sync::LocalStore> local;
    std::unique_ptr<Preferences> prefs;
    QNetworkAccessManager network;
    ApiClient *client = nullptr;
    QStringList shownMessages;
    bool reachable = true;
    std::vector<QString> promptedUrls;
};

bool isFinal(AppUpdateStatus status);

}  // namespace kelvaro::test
