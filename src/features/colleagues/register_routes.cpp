#include "features/colleagues/register_routes.h"

#include "features/colleagues/colleagues_page.h"

namespace kelvaro::colleagues {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("colleagues"), [context](const RouteArgument &) -> QWidget * {
        return colleagues::createColleaguesPage(*context->hub, *context->local);
    });
}

}  // namespace kelvaro::colleagues
