#include "features/lock/register_routes.h"

#include "data/sync/local_store.h"
#include "features/lock/lock_settings_page.h"
#include "platform/biometrics.h"

namespace kelvaro::lock {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("lock"), [context](const RouteArgument &) -> QWidget * {
        LockPageHooks hooks;
        hooks.currentSettings = context->currentSettings;
        sync::LocalStore *local = context->local;
        hooks.picture = [local] {
            return local->currentUser ? local->currentUser->image.value_or(QString()) : QString();
        };
        hooks.biometrics = std::shared_ptr<platform::Biometrics>(platform::createBiometrics());
        return new AppLockSettingsPage(context->settingsService(), std::move(hooks),
                                       [context](const QString &text) { context->toast(text, true); });
    });
}

}  // namespace kelvaro::lock
