#pragma once
// The route `main`, the home desk, as the app registers it at start-up.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/shared/route_table.h"
#include "features/shared/screen_context.h"

namespace kelvaro::sync {
class SocketHolder;
}

namespace kelvaro::main {

// What the desk takes from the shell beyond the screen context.
struct HomeShellHooks {
    // The account menu's sign-out and switch reconnect the live connection through it.
    sync::SocketHolder *socketHolder = nullptr;
    // The widget's waiting start link, taken (and cleared), and what opens it from the page.
    std::function<std::optional<QString>()> takeStartLink;
    std::function<void(QWidget *page, const QString &link)> performStartLink;
    // The new version's download under the updater's allowance.
    std::function<void(const QString &link)> downloadUpdate;
};

void registerRoutes(RouteTable &routes, const ScreenContextRef &context, HomeShellHooks shell);

}  // namespace kelvaro::main
