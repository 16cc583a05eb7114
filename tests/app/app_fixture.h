#pragma once
// A root view over its own main window and service container, offscreen, with the shell's
// app-wide values reset between tests and the console lines collected.

#include <QMessageLogContext>
#include <QStringList>
#include <memory>

#include "app/app_services.h"
#include "app/app_state.h"
#include "app/main_window.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "common/widgets/desktop_page_panel.h"
#include "console_capture.h"
#include "platform/window_manager.h"

namespace kelvaro::test {

void resetAppState(bool multiWindowMode);

struct ShellFixture {
    explicit ShellFixture(bool multiWindowMode);
    ~ShellFixture();

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<platform::WindowManager> windows;
    std::unique_ptr<app::AppServices> services;
    std::unique_ptr<DesktopPagePanel> panel;
    std::unique_ptr<app::AppRefreshNotifier> refresh;
    app::RootView *root = nullptr;
    bool destroyed = false;
};

}  // namespace kelvaro::test
