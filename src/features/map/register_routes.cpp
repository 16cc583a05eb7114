#include "features/map/register_routes.h"

#include "features/map/map_page.h"

namespace kelvaro::map {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("map"), [context](const RouteArgument &argument) -> QWidget * {
        // The text rule gives the word null when no query came; the page reads it as no place.
        QString query = QStringLiteral("null");
        if (const auto *text = std::get_if<QString>(&argument)) query = *text;
        return new map::MapPage(*context->local, query);
    });
}

}  // namespace kelvaro::map
