#pragma once
// What every screen is handed by the app: the store, the hub, the live-update emitter, the
// players, the navigation, the toasts, the share sheet and the dialogs one feature opens that
// another builds. The app (src/app/screen_context.cpp) makes the one instance; a page takes it
// through its services struct, a list's cards through their FileCardContext. A dialog left empty
// (a test, a screen shown alone) makes its entry show the "not available yet" sheet.

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "common/image_loader.h"
#include "common/media/viewer_media.h"
#include "common/page_result.h"
#include "data/db/entities.h"
#include "data/db/json_maps.h"
#include "data/sync/account_scope.h"
#include "data/sync/settings_service.h"
#include "network/channel_api.h"

class QNetworkAccessManager;

namespace kelvaro {

class ApiHub;
class EventEmitter;
class PageNavigation;
class ShareSheet;
namespace sync {
class LocalStore;
}
namespace media {
class MediaPlayerPool;
class AudioRecorder;
}  // namespace media

// A dialog about one file, opened over `from`.
using FileDialog = std::function<void(QWidget *from, const db::FileItem &item, const sync::AccountScope &scope)>;
// A dialog about one file that runs `done` once it finished its work.
using FileTaskDialog = std::function<void(QWidget *from, const db::FileItem &item, const sync::AccountScope &scope,
                                          std::function<void()> done)>;
// The identity check of an account; onVerified runs once its identity is verified.
using IdentityCheckDialog =
    std::function<void(QWidget *from, const db::User &account, std::function<void()> onVerified)>;

struct ScreenDialogs {
    // The file card's "ارسال به کانال".
    FileTaskDialog channelPost;
    // The public-ad editor "مشخصات آگهی" (the card's entry and the public link sheet's).
    FileDialog adEditor;
    // The details page's "اشتراک لینک عمومی" and "اشتراک لینک اختصاصی".
    FileDialog publicLinkPanel;
    FileDialog privateLinkDialog;
    IdentityCheckDialog identityCheck;
};

struct ScreenContext {
    sync::LocalStore *local = nullptr;
    ApiHub *hub = nullptr;
    EventEmitter *emitter = nullptr;
    media::MediaPlayerPool *players = nullptr;
    media::AudioRecorder *recorder = nullptr;
    ImageLoader images;
    // The viewers' pictures, players, video opener and share; the downloads that are not REST calls.
    media::ViewerMedia viewerMedia;
    QNetworkAccessManager *network = nullptr;
    // The signed-in user's own channel as last fetched.
    std::optional<Channel> *myChannel = nullptr;
    // Makes the row the app-wide settings and has the views rebuild.
    std::function<void(const db::Settings &)> settingsChanged;
    // The app-wide settings row as it is now, and the service that stores it.
    std::function<std::optional<db::Settings>()> currentSettings;
    std::function<sync::SettingsService()> settingsService;
    // Whether the live-update connection has joined.
    std::function<bool()> socketConnected;
    // The shell's navigation and share sheet, the ones the kit was handed.
    PageNavigation *navigation = nullptr;
    ShareSheet *share = nullptr;
    // A toast (text, error look) over the window in front.
    std::function<void(const QString &text, bool error)> toast;
    ScreenDialogs dialogs;
    // Once the page stands in its route: a back step asks willPop first, closing the page that
    // hosts it asks mayClose; false keeps the page. Either may be empty.
    std::function<void(QWidget *page, std::function<bool()> willPop, std::function<bool()> mayClose)> guardExits;
    // Runs `refreshed` whenever the application asks its pages to read the store again, while the page lives.
    std::function<void(QWidget *page, std::function<void()> refreshed)> followRefresh;
    // The result callback waiting in the slot of the route that hosts the page (taken: the slot is empty after).
    std::function<PageResultCallback(QWidget *page)> takeResultSlot;
    // The image cropper over `from` for the picture at the path; the callback gets the cropped
    // JPEG bytes, and is not called when the user leaves or the picture cannot be read.
    std::function<bool(QWidget *from, const QString &path, std::function<void(QByteArray)> onCropped)> openCropper;
};
using ScreenContextRef = std::shared_ptr<const ScreenContext>;

}  // namespace kelvaro
