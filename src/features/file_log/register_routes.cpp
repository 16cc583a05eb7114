/*
 * Registers the file_log route; the factory keeps its own copy of the context and reads hub and
 * local from it each time a page is opened, so both must be set by then.
 */
#include "features/file_log/register_routes.h"

#include "features/file_log/file_log_page.h"

namespace kelvaro::file_log {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("file_log"), [context](const RouteArgument &argument) -> QWidget * {
        QString query;
        if (const auto *text = std::get_if<QString>(&argument)) query = *text;
        // Opened without arguments: the history of no file.
        if (query.isEmpty()) query = QStringLiteral("{}");
        return new file_log::FileLogPage(*context->hub, *context->local, query);
    });
}

}  // namespace kelvaro::file_log
