#include "features/message_list/register_routes.h"

#include <QPointer>

#include "features/message_list/message_list_page.h"
#include "features/shared/chat_voice.h"

namespace kelvaro::message_list {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("message_list"), [context](const RouteArgument &argument) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<QString>(&argument)) query = *text;
        message_list::MessageListServices s;
        s.local = context->local;
        s.hub = context->hub;
        auto *page = new message_list::MessageListPage(
            std::move(s), query, thread::threadPageHooks(*context, chatVoiceFetcher(*context->network)));
        // Back first closes a viewer a bubble opened.
        QPointer<message_list::MessageListPage> guard(page);
        if (context->guardExits) {
            context->guardExits(
                page,
                [guard] { return !guard || !guard->threadView() || !guard->threadView()->closeOverlay(); }, {});
        }
        return page;
    });
}

}  // namespace kelvaro::message_list
