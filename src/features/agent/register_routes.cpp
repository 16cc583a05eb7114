/*
 * Registers the route "agent", whose builder returns a new editor page without a parent; a missing
 * argument and an empty optional both become an empty query.
 */
#include "features/agent/register_routes.h"

#include "features/agent/agency_user_editor_page.h"

namespace kelvaro::agent {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("agent"), [context](const RouteArgument &argument) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<std::optional<QString>>(&argument)) query = text->value_or(QString());
        return new agent::AgencyUserEditorPage(*context->hub, *context->local, query);
    });
}

}  // namespace kelvaro::agent
