/*
 * Registers the two channel routes and wires their pages to the shared screen context. Each route
 * call makes a shared, still empty pointer to the page, hands it to the callbacks, builds the page
 * and then fills the pointer in. The callbacks can thus be made before the page exists and find it
 * when they run.
 */
#include "features/channel/register_routes.h"

#include <QPointer>

#include "common/config.h"
#include "data/sync/store_access.h"
#include "features/channel/channel_pages.h"
#include "network/media_upload.h"

namespace kelvaro::channel {
namespace {

// The channel pages' services over the context; the page's result slot is read when asked.
ChannelServices channelServices(const ScreenContextRef &context, std::shared_ptr<QPointer<QWidget>> page) {
    ChannelServices s;
    s.hub = context->hub;
    s.local = context->local;
    s.myChannel = context->myChannel;
    sync::LocalStore *local = context->local;
    s.media = std::make_shared<MediaUploader>(*context->hub, [local]() -> std::optional<SessionTokens> {
        // Asked for at call time and not stored, so the uploader sees the current sign-in; with no
        // user there are no tokens. The lambda keeps a bare pointer, so the store must outlive the
        // uploader.
        if (!local->currentUser) return std::nullopt;
        return sync::signedInTokens(*local);
    });
    s.showToast = context->toast;
    s.takePendingResult = [page, context]() -> PageResultCallback {
        return context->takeResultSlot ? context->takeResultSlot(page->data()) : PageResultCallback{};
    };
    return s;
}

}  // namespace

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("channel"), [context](const RouteArgument &) -> QWidget * {
        // The QPointer inside turns null when the page is destroyed, so late callbacks pass null
        // and not a dead widget. It is also null while the page's constructor runs.
        auto page = std::make_shared<QPointer<QWidget>>();
        ChannelPageHooks hooks;
        // This hook is set even when the context has no cropper, so on this route the editor does
        // not fall back to reading the file itself.
        hooks.openCropper = [page, context](const QString &path, std::function<void(QByteArray)> onCropped) {
            if (context->openCropper) context->openCropper(page->data(), path, std::move(onCropped));
        };
        hooks.loadImage = context->images;
        hooks.siteAddress = config::siteAddress();
        auto *editor = new ChannelEditorPage(channelServices(context, page), std::move(hooks));
        *page = editor;
        return editor;
    });
    routes.add(QStringLiteral("channel_settings"), [context](const RouteArgument &) -> QWidget * {
        auto page = std::make_shared<QPointer<QWidget>>();
        auto *settings = new ChannelSettingsPage(channelServices(context, page));
        *page = settings;
        return settings;
    });
}

}  // namespace kelvaro::channel
