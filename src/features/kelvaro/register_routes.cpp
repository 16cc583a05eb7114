#include "features/kelvaro/register_routes.h"

#include <QPointer>

#include "features/kelvaro/kelvaro_page.h"

namespace kelvaro::kelvaro_page {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    // The cabinet with the local id of the route's argument (0: none chosen).
    routes.add(QStringLiteral("kelvaro"), [context](const RouteArgument &argument) -> QWidget * {
        std::optional<qint64> shelvesId;
        if (const auto *n = std::get_if<std::optional<qint64>>(&argument)) shelvesId = *n;
        binders::BindersServices s = binders::bindersServices(*context->local, *context->hub,
                                                              *context->emitter, context->settingsChanged);
        auto *page = new KelvaroPage(std::move(s), shelvesId.value_or(0));
        QPointer<KelvaroPage> guard(page);
        // The application's refresh reads the cabinet again.
        if (context->followRefresh)
            context->followRefresh(page, [guard] {
                if (guard) guard->refreshRequested();
            });
        // A back step of the navigator first ends the colour and reorder modes.
        if (context->guardExits)
            context->guardExits(page, [guard] { return !guard || guard->backAction(); }, {});
        return page;
    });
}

}  // namespace kelvaro::kelvaro_page
