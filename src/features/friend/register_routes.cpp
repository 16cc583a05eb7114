/*
 * Registers the "friend" route; its builder takes the query from an argument holding a plain
 * QString and uses an empty query for any other argument.
 */
#include "features/friend/register_routes.h"

#include "features/friend/send_to_colleagues_page.h"

namespace kelvaro::friends {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("friend"), [context](const RouteArgument &argument) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<QString>(&argument)) query = *text;
        return new friends::SendToColleaguesPage(*context->hub, *context->local, query);
    });
}

}  // namespace kelvaro::friends
