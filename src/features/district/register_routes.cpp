#include "features/district/register_routes.h"

#include "data/sync/vocabulary_services.h"
#include "features/district/district_list_page.h"

namespace kelvaro::district {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("district"), [context](const RouteArgument &) -> QWidget * {
        auto holder = std::make_unique<district::DistrictListHolder>(
            *context->local, std::make_shared<sync::DistrictService>(*context->hub, *context->local),
            *context->emitter, context->toast);
        return new district::DistrictListPage(std::move(holder));
    });
}

}  // namespace kelvaro::district
