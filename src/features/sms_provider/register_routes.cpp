#include "features/sms_provider/register_routes.h"

#include "common/widgets/search_dialog.h"

#include "features/sms_provider/sms_panel_page.h"

namespace kelvaro::sms {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("sms_provider"), [context](const RouteArgument &) -> QWidget * {
        sms::SmsPanelPageServices services;
        services.local = context->local;
        services.hub = context->hub;
        return new sms::SmsPanelPage(std::move(services));
    });
}

}  // namespace kelvaro::sms
