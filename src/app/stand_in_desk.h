#pragma once
// Until the home desk is built, the route `main` shows the visible cabinets as plain cards: each
// with its binder grid and a button that opens the cabinet's page. The home desk replaces it.

#include <QWidget>

namespace kelvaro::app {

class AppServices;

QWidget *makeStandInDesk(AppServices &services);

}  // namespace kelvaro::app
