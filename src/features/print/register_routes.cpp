/*
 * Registers the "print" route, which opens a FilePrintPage on the context's local store; a route
 * argument that holds no string leaves the file id empty.
 */
#include "features/print/register_routes.h"

#include "features/print/file_print_page.h"

namespace kelvaro::print {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("print"), [context](const RouteArgument &argument) -> QWidget * {
        QString fileId;
        if (const auto *text = std::get_if<QString>(&argument)) fileId = *text;
        return new print::FilePrintPage(*context->local, fileId);
    });
}

}  // namespace kelvaro::print
