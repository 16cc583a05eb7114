/*
 * Registers a factory that builds a new page on each call; it holds its own copy of the context,
 * and an argument that is not text gives an empty query.
 */
#include "features/match_filter/register_routes.h"

#include "features/match_filter/match_filter_page.h"

namespace kelvaro::match_filter {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("match_filter"), [context](const RouteArgument &argument) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<QString>(&argument)) query = *text;
        return new match_filter::MatchFilterPage(*context->local, *context->hub, query);
    });
}

}  // namespace kelvaro::match_filter
