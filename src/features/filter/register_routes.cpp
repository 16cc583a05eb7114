/*
 * Registers the "filter" route, whose builder turns an optional text argument into the page's
 * query; an absent text or an argument of another type gives an empty query.
 */
#include "features/filter/register_routes.h"

#include "features/filter/file_filter_page.h"

namespace kelvaro::filter {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("filter"), [context](const RouteArgument &argument) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<std::optional<QString>>(&argument)) query = text->value_or(QString());
        return new filter::FileFilterPage(*context->hub, *context->local, query);
    });
}

}  // namespace kelvaro::filter
