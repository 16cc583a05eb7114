/*
 * Registers the route "note_create"; its factory builds the editor from the context's store and
 * hub and the route's text.
 */
#include "features/note_create/register_routes.h"

#include <QPointer>

#include "common/navigation.h"
#include "features/note_create/note_editor_page.h"

namespace kelvaro::note_create {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    // The stored note goes to the opener's result slot.
    routes.add(QStringLiteral("note_create"), [context](const RouteArgument &argument) -> QWidget * {
        // An argument that is not text gives null here and leads to an empty query.
        const auto *text = std::get_if<QString>(&argument);
        // The callback is needed before the page exists, so both share this slot, filled after
        // construction. Its guarded pointer becomes null when the page is destroyed.
        auto page = std::make_shared<QPointer<QWidget>>();
        NoteEditorServices s;
        s.local = context->local;
        s.hub = context->hub;
        s.deliverResult = [page](const QVariant &note) {
            if (*page) deliverPageResult(*page, note);
        };
        auto *editor = new NoteEditorPage(std::move(s), text ? *text : QString());
        *page = editor;
        return editor;
    });
}

}  // namespace kelvaro::note_create
