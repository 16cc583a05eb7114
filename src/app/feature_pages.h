#pragma once
// The routes whose pages the features build: start-up registers their builders once the
// services exist, each feature's through its register_routes.h over the ScreenContext, the few
// that need the shell's own parts through shell_routes.h. A route without a builder keeps its
// placeholder page.

#include <QString>

namespace kelvaro::app {

class AppServices;

// baseAddress: the service's base address the app runs against (empty: the configured one).
// A list of calls, one per feature.
void registerFeaturePages(AppServices &services, const QString &baseAddress);

}  // namespace kelvaro::app
