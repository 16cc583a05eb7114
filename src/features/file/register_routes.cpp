/*
 * Adds the "file" route, whose builder assembles the editor page from its services, its hooks for
 * new districts and hashtags, a media section and the checks made on leaving. The services and
 * hooks are ready first because the page takes them over, and the media section follows because it
 * needs the holder of an existing page. Callbacks reach the page through guarded pointers, since
 * it can be gone when they run.
 */
#include "features/file/register_routes.h"

#include <QPointer>

#include "common/app_folders.h"
#include "common/navigation.h"
#include "data/sync/store_access.h"
#include "data/sync/vocabulary_services.h"
#include "features/file/file_editor_page.h"
#include "features/file/file_editor_state.h"
#include "features/file/file_media_section.h"
#include "network/media_upload.h"

namespace kelvaro::file_editor {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    // The saved file's local id goes to the opener.
    routes.add(QStringLiteral("file"), [context](const RouteArgument &argument) -> QWidget * {
        // An argument that is not a string opens the editor with the query {}.
        const auto *text = std::get_if<QString>(&argument);
        const QString query = text ? *text : QStringLiteral("{}");
        // The save callback is made before the page exists, so it shares an empty slot that is
        // filled once the editor is built. With the page destroyed, the callback returns false and
        // delivers nothing.
        auto page = std::make_shared<QPointer<QWidget>>();
        FileEditorServices s = fileEditorServices(*context->local, *context->hub, [page](const db::FileItem &item) {
            return *page && deliverPageResult(*page, QVariant::fromValue(item.file.id));
        });
        FileEditorPageHooks hooks;
        hooks.socketConnected = context->socketConnected;
        hooks.createDistrict = [context](QString title) -> QCoro::Task<std::optional<db::District>> {
            // The service is a local of the coroutine, so it lives until the awaited save ends.
            // The captured context is read only before that wait.
            sync::DistrictService districts(*context->hub, *context->local);
            auto made = districts.saveDistrict(std::move(title));
            co_return co_await std::move(made);
        };
        hooks.createHashtag = [context](QString title) -> QCoro::Task<std::optional<db::Hashtag>> {
            sync::HashtagService hashtags(*context->hub, *context->local);
            auto made = hashtags.saveHashtag(std::move(title));
            co_return co_await std::move(made);
        };
        hooks.assetsFolder = assetsFolder();
        auto *editor = new FileEditorPage(std::make_unique<FileEditorStateHolder>(std::move(s), query), std::move(hooks));
        *page = editor;
        // The photos and videos: uploads with the signed-in user's tokens, stored pictures through the cache.
        sync::LocalStore *local = context->local;
        // Holds a plain pointer to the store, which must outlive the uploader. Tokens are read at
        // each call, and none are given while nobody is signed in.
        auto uploads = std::make_shared<MediaUploader>(*context->hub, [local]() -> std::optional<SessionTokens> {
            if (!local->currentUser) return std::nullopt;
            return sync::signedInTokens(*local);
        });
        editor->setMediaSection(makeEditorMediaSection(*editor->holder(), std::move(uploads), context->images));
        // Every way out asks the editor first: a back step of the navigator, and closing its page.
        QPointer<FileEditorPage> guard(editor);
        // The hook is optional. Both checks answer true once the editor is gone, so a destroyed
        // page cannot hold up an exit.
        if (context->guardExits) {
            context->guardExits(
                editor, [guard] { return !guard || guard->backAction(); },
                [guard] { return !guard || guard->backAction(); });
        }
        return editor;
    });
}

}  // namespace kelvaro::file_editor
