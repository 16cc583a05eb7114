#include "features/device_list/register_routes.h"

#include "network/api_hub.h"

#include "features/device_list/device_list_page.h"

namespace kelvaro::device_list {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("device_list"), [context](const RouteArgument &argument) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<QString>(&argument)) query = *text;
        // The route's text rule reads an absent query as the word null.
        if (query.isEmpty() || query == QStringLiteral("null")) query = QStringLiteral("{}");
        return device_list::createDeviceListPage(context->hub->apiClient(), *context->local, query);
    });
}

}  // namespace kelvaro::device_list
