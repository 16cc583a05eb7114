#include "features/file_details/register_routes.h"

#include "features/file_details/file_details_page.h"

namespace kelvaro::file_details {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context,
                    std::function<QString(db::Id, std::int64_t pageType)> editorQuery) {
    routes.add(QStringLiteral("file_details"), [context, editorQuery](const RouteArgument &argument) -> QWidget * {
        QString params;
        if (const auto *text = std::get_if<QString>(&argument)) params = *text;
        FileDetailsServices s;
        s.local = context->local;
        s.hub = context->hub;
        FileDetailsPageHooks hooks;
        hooks.media = context->viewerMedia;
        hooks.editorQuery = editorQuery;
        hooks.screen = context;
        return new FileDetailsPage(std::move(s), params, std::move(hooks));
    });
}

}  // namespace kelvaro::file_details
