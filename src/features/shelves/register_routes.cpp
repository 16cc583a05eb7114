#include "features/shelves/register_routes.h"

#include <QPointer>

#include "common/navigation.h"
#include "features/shelves/cabinet_editor_page.h"

namespace kelvaro::shelves {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    // The saved cabinet goes to the opener.
    routes.add(QStringLiteral("shelves"), [context](const RouteArgument &argument) -> QWidget * {
        QString query = QStringLiteral("null");
        if (const auto *text = std::get_if<QString>(&argument)) query = *text;
        auto page = std::make_shared<QPointer<QWidget>>();
        CabinetEditorServices s;
        s.local = context->local;
        s.hub = context->hub;
        s.showMessage = context->toast;
        s.deliverResult = [page](const sync::CabinetSlot &slot) {
            if (*page) deliverPageResult(*page, QVariant::fromValue(slot));
        };
        auto *editor = new CabinetEditorPage(std::move(s), query);
        *page = editor;
        // Every way out asks the editor first: a back step of the navigator, and closing its page.
        QPointer<CabinetEditorPage> guard(editor);
        if (context->guardExits) {
            context->guardExits(
                editor, [guard] { return !guard || guard->backAction(); },
                [guard] { return !guard || guard->mayClose(); });
        }
        return editor;
    });
}

}  // namespace kelvaro::shelves
