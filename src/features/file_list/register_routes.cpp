#include "features/file_list/register_routes.h"

#include <QPointer>

#include "common/widgets/search_dialog.h"
#include "features/file_list/file_list_page.h"
#include "features/shared/file_card_menu.h"

namespace kelvaro::file_list {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    // Over its query text (the JSON of the list's arguments).
    routes.add(QStringLiteral("file_list"), [context](const RouteArgument &argument) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<QString>(&argument)) query = *text;
        FileListServices s;
        s.local = context->local;
        s.hub = context->hub;
        s.emitter = context->emitter;
        s.myChannel = context->myChannel;
        s.settingsChanged = context->settingsChanged;
        FileListPageHooks hooks;
        // The user's own channel as the shell last fetched it.
        std::optional<Channel> *channel = context->myChannel;
        hooks.channel = [channel]() -> std::pair<QString, QString> {
            if (channel == nullptr || !*channel) return {};
            return {(*channel)->title, (*channel)->image};
        };
        hooks.loadPicture = context->images;
        hooks.screen = context;
        auto *page = new FileListPage(std::move(s), query, std::move(hooks));
        // A back step first hides a card's pop-up.
        QPointer<FileListPage> guard(page);
        if (context->guardExits)
            context->guardExits(page, [guard] { return !guard || file_views::closeCardPopupOnBack(guard); },
                                {});
        return page;
    });
}

}  // namespace kelvaro::file_list
