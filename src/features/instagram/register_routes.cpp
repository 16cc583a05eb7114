#include "features/instagram/register_routes.h"

#include "features/instagram/instagram_template_page.h"

namespace kelvaro::instagram {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("instagram"), [context](const RouteArgument &argument) -> QWidget * {
        // The text rule gives the word null when no query came: the screen stays at its loading view.
        QString query = QStringLiteral("null");
        if (const auto *text = std::get_if<QString>(&argument)) query = *text;
        instagram::PosterDesignerServices services;
        services.images = context->images;
        return new instagram::InstagramTemplatePage(*context->local, query, std::move(services));
    });
}

}  // namespace kelvaro::instagram
