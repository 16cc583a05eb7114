#pragma once
// The splash page's state holder: brings the start-up data up to date, then says which page
// takes the splash's place.
//
//   AppUpdateHolder controller(services);   // adds AppUpdateStarted on the next loop turn
//   stateChanged() → state(): progress of the packs, the logo or the animations, then a final
//   status: error (a pack failed three times, or no structure could be imported: retry() runs the
//   update step again, continueWithPresentAssets() goes on with the assets of an earlier start) or
//   one of the three navigate statuses.
//
// The update step swallows every failure that is not a failed pack (the start-up then stops
// without a message); a failure of the local-data step goes to the state-holder error hook.

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include "common/preferences.h"
#include "common/state_holder.h"
#include "data/db/entities.h"
#include "data/sync/local_store.h"
#include "data/sync/startup/form_structure.h"
#include "features/splash/app_update_events.h"
#include "features/splash/app_update_state.h"
#include "network/api_client.h"
#include "network/downloads/pack_download.h"
#include "network/version/version_records.h"

namespace kelvaro::splash {

// The form structure file inside the assets folder.
inline const QString kStructureFile = QStringLiteral("/db_structure/database.json");

// What the controller takes from the application.
struct SplashServices {
    ApiClient *apiClient = nullptr;
    sync::LocalStore *localStore = nullptr;
    Preferences *preferences = nullptr;
    // For the pack downloads.
    QNetworkAccessManager *network = nullptr;
    // Empty: the platform's test (a connection is up and the service's name resolves).
    std::function<QCoro::Task<bool>()> isServiceReachable;
    // The application entry offers a new build: the update prompt with its link.
    std::function<void(const QString &url)> showUpdatePrompt;
    // The settings row the local-data step loaded, for the application's `appSettings`.
    std::function<void(const db::Settings &)> settingsLoaded;
    // Empty folders: the assets folder, the cache and the `archivePassword` setting.
    downloads::PackFolders folders;
    std::chrono::milliseconds importPause{7000};
    std::chrono::milliseconds startPause{3000};
    std::chrono::milliseconds versionLimit{5000};
};

class AppUpdateHolder : public StateHolder<AppUpdateHolder, AppUpdateState, AppUpdateStarted,
                                               CheckForUpdates, PrepareLocalData, ContinueStartup> {
public:
    explicit AppUpdateHolder(SplashServices services, QObject *parent = nullptr);
    ~AppUpdateHolder() override;

    void handle(const AppUpdateStarted &);
    QCoro::Task<> handle(const CheckForUpdates &);
    QCoro::Task<> handle(const PrepareLocalData &);
    QCoro::Task<> handle(const ContinueStartup &event);

    // `assetsRoot` as the update step set it (empty before).
    const QString &assetsRoot() const { return assetsRoot_; }
    const SplashServices &services() const { return services_; }

    // From the error status: runs the update step again.
    void retry();
    // From the error status, when canContinue: goes on to the local data with the assets
    // already in place.
    void continueWithPresentAssets();

    // The progress callback of the pack downloads: (total, received).
    void reportProgress(qint64 total, qint64 received);

private:
    QCoro::Task<> runUpdateStep();
    // Up to three attempts; false (and the error status) when all failed.
    QCoro::Task<bool> fetchPack(const AssetPack &pack, bool nested, bool assetsPresent);
    // Back from the error status to the plain splash.
    void leaveError();

    SplashServices services_;
    sync::FormService forms_;
    QString assetsRoot_;
};

}  // namespace kelvaro::splash
