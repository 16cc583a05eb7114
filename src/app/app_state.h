#pragma once
// The application-wide values that several parts of the shell read: the mode, the
// navigators, the tab in front, the waiting home-widget action and the sign-out flag.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "data/db/entities.h"

namespace kelvaro::app {

class Router;
struct DesktopTab;

class FlagNotifier : public QObject {
    Q_OBJECT
public:
    bool value() const { return value_; }
    void set(bool on) {
        if (on == value_) return;
        value_ = on;
        emit changed(on);
    }

signals:
    void changed(bool value);

private:
    bool value_ = false;
};

struct AppState {
    bool multiWindowMode = true;
    int taskbarColorIndex = 0;
    std::optional<db::Settings> appSettings;
    // The root frame's navigator in multi-window mode.
    QPointer<QWidget> rootNavigator;
    // The single router's navigator.
    QPointer<Router> appRouter;
    DesktopTab *activeDesktopTab = nullptr;
    std::optional<QString> pendingLaunchAction;
    // Ends the process; the updater uses it once the updater program runs.
    std::function<void(int code)> exitApplication;
    // The quick-search dialog over a page, where the home view provides it.
    std::function<void(QWidget *page)> openQuickSearch;
};

AppState &appState();
FlagNotifier &signedOutFlag();

// The page an operation outside any page shows on: the front tab's page in multi-window
// mode, else the single router's; none when no page is on screen.
QWidget *currentPage();
// The navigator that page belongs to (same rule); none when there is none.
Router *currentNavigator();

}  // namespace kelvaro::app
