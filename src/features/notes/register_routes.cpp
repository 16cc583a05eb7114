/*
 * Registers the notes route; each call of its builder makes a fresh page from the captured
 * context's services.
 */
#include "features/notes/register_routes.h"

#include "features/notes/notes_page.h"

namespace kelvaro::notes {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("notes"), [context](const RouteArgument &) -> QWidget * {
        return new notes::NotesPage({context->local, context->hub, context->emitter, {}});
    });
}

}  // namespace kelvaro::notes
