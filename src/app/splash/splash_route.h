#pragma once
// The page of the splash route "/": the start-up update controller over the service container,
// and the pages that take its place (the login, the initial synchronisation, the home desk).

#include <QString>

namespace kelvaro::app {

class AppServices;

// Registers the builder of the route `splash`; call once the services exist, beside
// registerFeaturePages. baseAddress: the service's base address (empty: the configured one).
void registerSplashPage(AppServices &services, const QString &baseAddress);

}  // namespace kelvaro::app
