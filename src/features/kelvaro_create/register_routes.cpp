#include "features/kelvaro_create/register_routes.h"

#include <QPointer>

#include "features/kelvaro_create/binder_editor_page.h"

namespace kelvaro::kelvaro_create {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    // The cabinet with that local id text.
    routes.add(QStringLiteral("kelvaro_create"), [context](const RouteArgument &argument) -> QWidget * {
        QString shelvesId;
        if (const auto *text = std::get_if<QString>(&argument)) shelvesId = *text;
        auto *page = new BinderEditorPage(binderEditorServices(*context->local, *context->hub, {}), shelvesId);
        // A back step of the navigator first leaves the colour wall for the details.
        QPointer<BinderEditorPage> guard(page);
        if (context->guardExits) {
            context->guardExits(
                page, [guard] { return !guard || guard->closeRequested() || guard->backAction(); }, {});
        }
        return page;
    });
}

}  // namespace kelvaro::kelvaro_create
