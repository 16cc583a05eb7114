/*
 * Registers the contact_list route, whose factory builds a new service, holder and page on every
 * call; the holder is moved into the page, and the page is returned without a parent.
 */
#include "features/contact_list/register_routes.h"

#include "data/sync/contact_service.h"
#include "features/contact_list/contact_list_page.h"

namespace kelvaro::contacts {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("contact_list"), [context](const RouteArgument &) -> QWidget * {
        auto service = std::make_shared<sync::ContactService>(*context->hub, *context->local);
        auto holder = std::make_unique<contacts::ContactListHolder>(
            *context->local, std::move(service), context->toast);
        return new contacts::ContactListPage(std::move(holder));
    });
}

}  // namespace kelvaro::contacts
