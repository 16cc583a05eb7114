/*
 * Registers the route "my_agency"; its factory builds a new page on each call from the hub, local
 * store and emitter of the captured context.
 */
#include "features/my_agency/register_routes.h"

#include "common/widgets/app_sheet.h"
#include "common/widgets/search_dialog.h"
#include "features/my_agency/my_agency_page.h"

namespace kelvaro::my_agency {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("my_agency"), [context](const RouteArgument &) -> QWidget * {
        return new my_agency::MyAgencyPage(*context->hub, *context->local, *context->emitter);
    });
}

}  // namespace kelvaro::my_agency
