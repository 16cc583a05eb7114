/*
 * Registers the "file_details" route, whose factory builds a new details page from the route's
 * text and the shared screen context.
 */
#include "features/file_details/register_routes.h"

#include "features/file_details/file_details_page.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::file_details {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("file_details"), [context](const RouteArgument &argument) -> QWidget * {
        QString params;
        // An argument of another type leaves the text empty, and the page still opens.
        if (const auto *text = std::get_if<QString>(&argument)) params = *text;
        FileDetailsServices s;
        // Read at each opening, so the page gets the services the context holds then.
        s.local = context->local;
        s.hub = context->hub;
        FileDetailsPageHooks hooks;
        hooks.media = context->viewerMedia;
        // The editor route's text for a stored file and page type.
        hooks.editorQuery = [](db::Id id, std::int64_t pageType) {
            return routes::routeText(routes::FileEditorArgs{id, pageType});
        };
        hooks.screen = context;
        return new FileDetailsPage(std::move(s), params, std::move(hooks));
    });
}

}  // namespace kelvaro::file_details
