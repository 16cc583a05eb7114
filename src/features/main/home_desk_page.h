#pragma once
// The page of the route `main`: the home frame around the desk view (header bar, drawer with
// the account menu) over the cabinets wall, tied to the shell: the back action asks the exit
// question, the night-mode switch, and the services the menu needs.

#include <QWidget>

#include "features/main/register_routes.h"

namespace kelvaro::main {

// The desk over its own holder inside its frame and view.
QWidget *makeHomeDeskPage(const ScreenContextRef &context, const HomeShellHooks &shell, bool openDoor);

}  // namespace kelvaro::main
