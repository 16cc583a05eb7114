/*
 * Ties the route kelvaro_select to a factory for BinderPickerPage. The route's argument becomes
 * the shelf id if it holds a QString; otherwise the id stays empty.
 */
#include "features/kelvaro_select/register_routes.h"

#include "features/kelvaro_select/binder_picker_page.h"

namespace kelvaro::kelvaro_select {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("kelvaro_select"), [context](const RouteArgument &argument) -> QWidget * {
        QString shelfId;
        if (const auto *text = std::get_if<QString>(&argument)) shelfId = *text;
        return new kelvaro_select::BinderPickerPage(*context->local, *context->hub, shelfId);
    });
}

}  // namespace kelvaro::kelvaro_select
