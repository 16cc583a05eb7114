#include "features/splash/app_update_holder.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <stdexcept>

#include "common/app_folders.h"
#include "common/app_preferences.h"
#include "common/config.h"
#include "data/sync/startup/startup_data.h"
#include "data/sync/store_access.h"
#include "network/version/version_api.h"
#include "platform/reachability.h"

namespace kelvaro::splash {

namespace {

QString readTextFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    return QString::fromUtf8(file.readAll());
}

QCoro::Task<bool> platformReachability() {
    const bool reachable = co_await platform::isServiceReachable();
    co_return reachable;
}

int clampToInt(qint64 value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

AppUpdateHolder::AppUpdateHolder(SplashServices services, QObject *parent)
    : StateHolder(AppUpdateState{}, parent),
      services_(std::move(services)),
      forms_(*services_.localStore, *services_.preferences) {
    if (!services_.isServiceReachable) services_.isServiceReachable = platformReachability;
    // On the next turn of the loop, so the page that made the controller sees every state.
    QTimer::singleShot(0, this, [this] { add(AppUpdateStarted{}); });
}

AppUpdateHolder::~AppUpdateHolder() {
    close();
}

void AppUpdateHolder::handle(const AppUpdateStarted &) {
    add(CheckForUpdates{});
}

void AppUpdateHolder::reportProgress(qint64 total, qint64 received) {
    AppUpdateState next = state();
    next.showProgress = true;
    next.total = clampToInt(total);
    next.received = clampToInt(received);
    emitState(next);
}

QCoro::Task<> AppUpdateHolder::handle(const CheckForUpdates &) {
    QPointer<AppUpdateHolder> alive(this);
    try {
        co_await runUpdateStep();
    } catch (...) {
        // Ends the step without a message and without a further event.
        qWarning().noquote() << "update step ended:" << currentExceptionText();
    }
    (void)alive;
}

void AppUpdateHolder::leaveError() {
    AppUpdateState next = state();
    next.status = AppUpdateStatus::open;
    next.canRetry = false;
    next.canContinue = false;
    next.showProgress = false;
    next.received = 0;
    next.total = 1;
    emitState(next);
}

void AppUpdateHolder::retry() {
    if (state().status != AppUpdateStatus::error || !state().canRetry) return;
    leaveError();
    add(CheckForUpdates{});
}

void AppUpdateHolder::continueWithPresentAssets() {
    if (state().status != AppUpdateStatus::error || !state().canContinue) return;
    leaveError();
    add(PrepareLocalData{});
}

QCoro::Task<bool> AppUpdateHolder::fetchPack(const AssetPack &pack, bool nested, bool assetsPresent) {
    QPointer<AppUpdateHolder> alive(this);
    const QString url = QString::fromStdString(pack.urlOrEmpty());
    downloads::PackProgress progress = [alive](qint64 total, qint64 received) {
        if (alive) alive->reportProgress(total, received);
    };
    const downloads::PackFolders folders = services_.folders;
    const downloads::PackOutcome outcome =
        co_await downloads::downloadArchiveWithRetries(*services_.network, url, nested, progress, folders);
    if (!alive) co_return false;
    if (!outcome.ok) {
        // A pack that could not be fetched or placed (a full disk, a refused archive) leaves the
        // assets in place as they were: the user may try again or go on with them.
        AppUpdateState next = state();
        next.status = AppUpdateStatus::error;
        next.canRetry = true;
        next.canContinue = assetsPresent;
        emitState(next);
        co_return false;
    }
    co_return true;
}

QCoro::Task<> AppUpdateHolder::runUpdateStep() {
    QPointer<AppUpdateHolder> alive(this);
    // 1. The assets folder, made when missing.
    assetsRoot_ = services_.folders.assetsRoot.isEmpty() ? assetsFolder() : services_.folders.assetsRoot;
    // 2. Read once; what this step writes is sent at the next start.
    Preferences &prefs = *services_.preferences;
    const int structureVersion = readFormVersion(prefs);
    const int assetsVersion = readAssetsVersion(prefs);
    const int wallpapersVersion = readWallpapersVersion(prefs);
    const int build = readAppBuild(prefs);

    // 3. Without the service the start goes on from local data when assets were unpacked before.
    std::function<QCoro::Task<bool>()> reachability = services_.isServiceReachable;
    const bool reachable = co_await reachability();
    if (!alive) co_return;
    if (!reachable) {
        if (assetsVersion > 0) add(PrepareLocalData{});
        co_return;
    }

    // 4. The version check, at most versionLimit.
    VersionClient versions(*services_.apiClient);
    const std::chrono::milliseconds limit = services_.versionLimit;
    const std::optional<VersionCheckResult> answer =
        co_await versions.requestVersions(assetsVersion, structureVersion, wallpapersVersion, limit);
    if (!alive) co_return;
    if (!answer) {
        if (assetsVersion > 0) add(PrepareLocalData{});
        co_return;
    }

    // 5. The form structure pack; the import itself follows in the local-data step.
    if (answer->structureVersion.offersPack()) {
        const AssetPack pack = *answer->structureVersion.data;
        const bool ok = co_await fetchPack(pack, false, assetsVersion > 0);
        if (!alive || !ok) co_return;
        saveFormVersion(prefs, pack.versionOrZero());
        prefs.sync();
        forms_.clearFormTables();
    }

    // 6. The assets pack, a plain ZIP inside the password one.
    if (answer->assetsVersion.offersPack()) {
        const AssetPack pack = *answer->assetsVersion.data;
        const bool ok = co_await fetchPack(pack, true, assetsVersion > 0);
        if (!alive || !ok) co_return;
        saveAssetsVersion(prefs, pack.versionOrZero());
        prefs.sync();
    }

    // 7. The wallpaper list: checked whole first, then replaced in one write.
    if (answer->wallpapersVersion.offersPack()) {
        const AssetPack &pack = *answer->wallpapersVersion.data;
        if (!sync::replaceWallpapers(*services_.localStore, pack)) {
            qWarning().noquote()
                << "wallpaper list refused: no list, or an entry without type, width or height";
            co_return;
        }
        saveWallpapersVersion(prefs, pack.versionOrZero());
        prefs.sync();
    }

    // 8. A new application: the prompt, and the start-up does not go on.
    if (answer->appVersion.offersPack()) {
        const QString url = QString::fromStdString(answer->appVersion.data->urlOrEmpty());
        if (services_.showUpdatePrompt) services_.showUpdatePrompt(url);
        co_return;
    }

    // 9. The build rule: builds before 210 synchronise again. The mark goes first, so a
    // failure here leaves the old build stored and the next start tries again.
    if (build != -1 && build != config::kBuildNumber && build < 210)
        sync::clearCurrentAccountFlag(*services_.localStore);
    saveAppBuild(prefs, config::kBuildNumber);
    prefs.sync();
    add(PrepareLocalData{});
}

QCoro::Task<> AppUpdateHolder::handle(const PrepareLocalData &) {
    QPointer<AppUpdateHolder> alive(this);
    sync::LocalStore &local = *services_.localStore;
    if (assetsRoot_.isEmpty())
        assetsRoot_ = services_.folders.assetsRoot.isEmpty() ? assetsFolder() : services_.folders.assetsRoot;

    // 1.
    AppUpdateState next = state();
    next.showLogo = true;
    next.showProgress = false;
    emitState(next);

    // 2. The structure, only when the stored rows are not those of the downloaded one.
    bool imported = false;
    if (forms_.formNeedsImport()) {
        next = state();
        next.animate = true;
        next.showAnimation = true;
        next.showLogo = false;
        emitState(next);
        // A missing or broken structure file ends the start on the error panel, not on a blank
        // splash: the import writes nothing unless it succeeds whole.
        try {
            const QString text = readTextFile(assetsRoot_ + kStructureFile);
            forms_.importFormStructure(text);
        } catch (const std::exception &e) {
            qWarning().noquote() << "form structure not imported:" << e.what();
            // The stored version no longer names a usable structure: the next update step asks
            // for it again, so a retry can mend a damaged or missing file.
            saveFormVersion(*services_.preferences, -1);
            services_.preferences->sync();
            next = state();
            next.animate = false;
            next.showAnimation = false;
            next.status = AppUpdateStatus::error;
            next.canRetry = true;
            next.canContinue = false;
            emitState(next);
            co_return;
        }
        // The structure defines nothing of the settings row: the lock, the wallpaper, the list look
        // and the card colours are the user's and stay over an import.
        imported = true;
    }

    // 3. The settings row, with its card template.
    auto &settings = local.entityBox<sync::SettingsRepository>();
    db::Settings row = sync::getSettings(settings);
    if (!row.fileItemTemplateId.hasTarget()) {
        sync::defaultSettings(settings);
        row = sync::getSettings(settings);
    }
    if (services_.settingsLoaded) services_.settingsLoaded(row);

    // 4. The place list when no city is stored.
    bool placesReady = true;
    if (sync::hasNoCities(local)) {
        if (!imported) {
            next = state();
            next.animate = true;
            next.showAnimation = true;
            next.showLogo = false;
            emitState(next);
        }
        ApiClient &client = *services_.apiClient;
        placesReady = co_await sync::downloadProvincesAndCities(client, local);
        if (!alive) co_return;
        imported = true;
    }

    // 5. Long enough for the animations to be seen.
    if (imported) {
        const std::chrono::milliseconds pause = services_.importPause;
        co_await QCoro::sleepFor(pause);
        if (!alive) co_return;
    }

    // 6.
    next = state();
    next.animate = false;
    next.showAnimation = false;
    next.showLogo = true;
    emitState(next);

    // 7. Without places the start-up stops here; the client has shown its text.
    if (placesReady) add(ContinueStartup{!imported});
}

QCoro::Task<> AppUpdateHolder::handle(const ContinueStartup &event) {
    QPointer<AppUpdateHolder> alive(this);
    if (event.delay) {
        const std::chrono::milliseconds pause = services_.startPause;
        co_await QCoro::sleepFor(pause);
        if (!alive) co_return;
    }
    const std::optional<db::User> owner = sync::currentOwnerUser(*services_.localStore);
    AppUpdateState next = state();
    if (!owner)
        next.status = AppUpdateStatus::navigateToLogin;
    else if (owner->syncData != true)
        next.status = AppUpdateStatus::navigateToCloud;
    else
        next.status = AppUpdateStatus::navigateToHome;
    emitState(next);
}

}  // namespace kelvaro::splash
