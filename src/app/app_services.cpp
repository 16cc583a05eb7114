/*
 * Connects the API client, the local store, the socket and the interface. The constructor gives
 * the client a set of handlers that lead back into the methods here: saving tokens and the server
 * time, signing out and resetting the local data. Those methods share localStore and its
 * currentUser, the copy of the user held in memory, which they keep in step with the stored row.
 * Store exceptions are logged and not passed on, so the socket and the interface still get their
 * turn after a failed write.
 */
#include "app/app_services.h"

#include <QDebug>
#include <exception>

#include "app/app_state.h"
#include "common/config.h"
#include "data/sync/store_access.h"
#include "platform/media/mpv_player.h"
#include "platform/media/fixture_audio_recorder.h"
#include "platform/media/qt_audio_recorder.h"

namespace kelvaro::app {

AppServices::AppServices(AppCallbacks callbacks, QString baseAddress, QString preferencesFile)
    : callbacks_(std::move(callbacks)) {
    // An empty path selects the default constructor; it is not passed on as a file name.
    preferences = preferencesFile.isEmpty() ? std::make_unique<Preferences>()
                                            : std::make_unique<Preferences>(preferencesFile);
    // The handlers hold this, so they are valid only while this object lives. They look at
    // callbacks_ and socketHolder when they are called, not now, so the socket service may be set
    // later.
    initApiClient(
        hub,
        [this] {
            if (callbacks_.requestLogin) callbacks_.requestLogin();
        },
        [this] { signOut(); },
        [this] {
            if (callbacks_.refreshInterface) callbacks_.refreshInterface();
        },
        [this] {
            // Nothing awaits the reset; the task keeps itself until it ends.
            [](AppServices *self) -> QCoro::Task<> { co_await self->resetLocalDataAndRestart(); }(this);
        },
        [this](const QString &a, const QString &r) { saveTokens(a, r); },
        [this] { return socketHolder.service && socketHolder.service->isJoined(); },
        [this](std::optional<qint64> t) { saveServerTimestamp(t); },
        baseAddress.isEmpty() ? config::serviceBaseUrl() : baseAddress);
    players = platform::makeMediaPlayerPool();
    // Without a microphone (a test display) a prepared sound stands in for the recording.
    if (const QString fixture = platform::FixtureAudioRecorder::fixtureFromEnvironment(); !fixture.isEmpty()) {
        recorder = std::make_unique<platform::FixtureAudioRecorder>(fixture);
    } else {
        recorder = std::make_unique<platform::QtAudioRecorder>();
    }
    // The new row is published before the views refresh, so that a view redrawn by the refresh
    // finds the new values.
    settingsChanged = [this](const db::Settings &row) {
        setAppSettings(row);
        if (callbacks_.refreshViews) callbacks_.refreshViews();
    };
}

// The returned service calls back through this, so it must not be used after this object is gone.
// The hook is looked up at each change, so one assigned later is the one that runs.
sync::SettingsService AppServices::settingsService() {
    return sync::SettingsService(localStore, [this](const db::Settings &row) {
        if (settingsChanged) settingsChanged(row);
    });
}

AppServices::~AppServices() {
    // The socket service points into the store; it goes first.
    socketHolder.service.reset();
}

void AppServices::saveTokens(const QString &accessToken, const QString &refreshToken) {
    // With nobody signed in there is no row to hold the tokens, and they are dropped.
    if (!localStore.currentUser) return;
    localStore.currentUser->accessToken = accessToken;
    localStore.currentUser->refreshToken = refreshToken;
    try {
        // Memory is updated before the write: if the write fails, the session goes on with the new
        // tokens while the store keeps the old ones.
        localStore.entityBox<sync::UserRepository>().box<db::User>().put(*localStore.currentUser);
    } catch (const std::exception &e) {
        qWarning().noquote() << "saving the new tokens failed:" << e.what();
    }
}

void AppServices::saveServerTimestamp(std::optional<qint64> timestamp) {
    if (!localStore.currentUser || !timestamp) return;
    try {
        auto &users = localStore.entityBox<sync::UserRepository>();
        std::optional<db::User> owner = users.ownerAccountOf();
        if (!owner) return;
        owner->updatedDate = *timestamp;
        users.box<db::User>().put(*owner);
        // The time belongs to the owner account, which need not be the signed-in user. With owner
        // row 1 and current user 4, only row 1 changes. When they are the same, the copy must
        // follow, since saveTokens writes the whole user back and would restore the old time.
        if (owner->id == localStore.currentUser->id) localStore.currentUser->updatedDate = *timestamp;
    } catch (const std::exception &e) {
        qWarning().noquote() << "saving the server time failed:" << e.what();
    }
}

void AppServices::signOut() {
    if (localStore.currentUser) {
        if (socketHolder.service) socketHolder.service->forgetUser();
        try {
            sync::signOutCurrentUser(localStore);
        } catch (const std::exception &e) {
            qWarning().noquote() << "sign-out in the store failed:" << e.what();
        }
    }
    // Runs with or without a signed-in user, and after a failed store sign-out too, so the
    // interface is told in each case.
    sync::reconnectSocketIfPresent(socketHolder);
    if (callbacks_.signOut) callbacks_.signOut();
}

// The steps are guarded separately: if the reset throws, the user is still reloaded and the socket
// reconnected, but the interface is not restarted and the result is false.
QCoro::Task<bool> AppServices::resetLocalDataAndRestart() {
    bool reset = false;
    try {
        reset = sync::resetLocalData(localStore);
    } catch (const std::exception &e) {
        qWarning().noquote() << "resetting the local data failed:" << e.what();
    }
    try {
        if (localStore.isOpen()) sync::loadCurrentUser(localStore);
    } catch (const std::exception &e) {
        qWarning().noquote() << "reloading the current user failed:" << e.what();
    }
    sync::reconnectSocketIfPresent(socketHolder);
    if (reset && callbacks_.restartInterface) callbacks_.restartInterface();
    co_return reset;
}

void publishSettings(AppServices &services, const db::Settings &row) {
    if (services.settingsChanged) {
        services.settingsChanged(row);
    } else {
        // Without the hook the values are still published, but no view is refreshed.
        setAppSettings(row);
    }
}

}  // namespace kelvaro::app
