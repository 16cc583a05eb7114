#pragma once
// The one service container of the process: the REST hub, the local store, the socket holder,
// the preference store and the settings hook. Made once at start-up and never replaced.

#include <QNetworkAccessManager>
#include <functional>
#include <memory>
#include <optional>

#include "common/media/audio_recorder.h"
#include "common/media/media_player_pool.h"
#include "common/preferences.h"
#include "common/widgets/profile_picture.h"
#include "data/db/entities.h"
#include "data/sync/local_store.h"
#include "data/sync/settings_service.h"
#include "data/sync/socket_holder.h"
#include "features/shared/screen_context.h"
#include "network/api_hub.h"
#include "network/channel_api.h"
#include "network/downloads/image_cache.h"

namespace kelvaro::app {

// What the container calls back into the shell for.
struct AppCallbacks {
    std::function<void()> requestLogin;
    std::function<void()> restartInterface;
    // The after-sync refresh: its console line, then refreshViews.
    std::function<void()> refreshInterface;
    // Has the views rebuild through the AppRefreshNotifier (a settings change does only this).
    std::function<void()> refreshViews;
    std::function<void()> signOut;
};

class AppServices {
public:
    // baseAddress empty: the service's configured base address.
    explicit AppServices(AppCallbacks callbacks, QString baseAddress = {}, QString preferencesFile = {});
    ~AppServices();
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    ApiHub hub;
    sync::LocalStore localStore;
    sync::SocketHolder socketHolder;
    std::unique_ptr<Preferences> preferences;
    // The signed-in user's own channel, filled by the channel service; emptied by a login.
    std::optional<Channel> myChannel;
    // For downloads that are not REST calls (the application update, media).
    QNetworkAccessManager network;
    // Pictures at web addresses, cached in the image cache; screens take images.loader().
    downloads::CachedImageLoader images{network};
    // Every ProfilePicture's web pictures come through images too.
    ProfilePictureLoaderScope pictureLoaderScope{images.loader()};
    // Every screen's players: one medium plays at a time.
    std::unique_ptr<media::MediaPlayerPool> players;
    // The voice-note recorder, its recorders addressed by identifier.
    std::unique_ptr<media::AudioRecorder> recorder;

    // What every page is handed (app/screen_context.h makes it on first use).
    std::shared_ptr<const ScreenContext> screenContext;

    // Makes the row the app-wide settings and has the views rebuild.
    std::function<void(const db::Settings &)> settingsChanged;
    // The settings row and card template, announced through settingsChanged as it is then.
    sync::SettingsService settingsService();

    const AppCallbacks &callbacks() const { return callbacks_; }

    // The hub's slots as start-up fills them (public for the socket service and tests).
    void saveTokens(const QString &accessToken, const QString &refreshToken);
    void saveServerTimestamp(std::optional<qint64> timestamp);
    void signOut();
    // Resets the local data and restarts the interface once the reset said so.
    QCoro::Task<bool> resetLocalDataAndRestart();

private:
    AppCallbacks callbacks_;
};

// Makes the row the app-wide settings: through the container's hook, else directly.
void publishSettings(AppServices &services, const db::Settings &row);

}  // namespace kelvaro::app
