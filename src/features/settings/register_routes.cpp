/*
 * Registers the form customisation route, whose factory puts together the page's services from the
 * shared screen context each time the route is opened.
 */
#include "features/settings/register_routes.h"

#include "network/api_hub.h"

#include "data/sync/account_service.h"
#include "features/settings/appearance_page.h"
#include "features/settings/export_dialogs.h"
#include "features/settings/form_customization_page.h"
#include "features/settings/restart_menu.h"
#include "features/settings/settings_page.h"

namespace kelvaro::settings {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("customize_form"), [context](const RouteArgument &) -> QWidget * {
        settings::FormCustomizationServices services;
        services.local = context->local;
        // The context's store must be set by the time the route opens, as it is dereferenced here.
        // The service is held by a shared pointer, so copies of the save callback work with the
        // same instance.
        auto accounts = std::make_shared<sync::AccountService>(context->hub->apiClient(), *context->local);
        services.saveFormSettings = [accounts](QString value,
                                               std::vector<std::shared_ptr<db::FormToggle>> toggles) -> QCoro::Task<bool> {
            auto save = accounts->saveFormSettings(std::move(value), std::move(toggles));
            const bool saved = co_await std::move(save);
            co_return saved;
        };
        return new settings::FormCustomizationPage(std::move(services));
    });
}

}  // namespace kelvaro::settings
