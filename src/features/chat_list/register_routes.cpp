#include "features/chat_list/register_routes.h"

#include "data/sync/store_access.h"
#include "features/chat_list/chat_list_page.h"

namespace kelvaro::chat_list {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("chat_list"), [context](const RouteArgument &) -> QWidget * {
        sync::LocalStore *local = context->local;
        auto service = std::make_shared<ChatClient>(*context->hub, [local]() -> std::optional<SessionTokens> {
            if (!sync::currentUser(*local)) return std::nullopt;
            return sync::signedInTokens(*local);
        });
        return new chat_list::ChatListPage(std::make_unique<chat_list::ChatListHolder>(std::move(service)));
    });
}

}  // namespace kelvaro::chat_list
