#pragma once
// The page of the route `main`: the home frame around the desk view (header bar, drawer with
// the account menu) over the cabinets wall, tied to the shell: the back action asks the exit
// question, the night-mode switch, and the services the menu needs.

#include <QWidget>

namespace kelvaro::app {

class AppServices;

// The desk of makeHomePage inside its frame and view.
QWidget *makeHomeDeskPage(AppServices &services, bool openDoor);

}  // namespace kelvaro::app
