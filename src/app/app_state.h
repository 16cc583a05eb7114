#pragma once
// The application-wide values that several parts of the shell read: the mode, the
// navigators, the desktop page panel, the waiting home-widget action and the sign-out flag.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "common/widgets/palette.h"
#include "data/db/entities.h"

namespace kelvaro {
class DesktopPagePanel;
class DesktopShell;
}  // namespace kelvaro

namespace kelvaro::app {

class Router;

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
    // The one panel of desktop pages, made at start-up, and the shell that shows it.
    QPointer<DesktopPagePanel> desktopPanel;
    QPointer<DesktopShell> desktopShell;
    std::optional<QString> pendingLaunchAction;
    // Ends the process; the updater uses it once the updater program runs.
    std::function<void(int code)> exitApplication;
    // The quick-search dialog over a page, where the home view provides it.
    std::function<void(QWidget *page)> openQuickSearch;
};

AppState &appState();
FlagNotifier &signedOutFlag();

// Publishes the settings row the screens read: keeps it as appSettings and hands the kit the
// style values it reads (card colours by label, the card template's colours, the square style).
void setAppSettings(const db::Settings &row);
// The kit style of a settings row; its card template is read through the row's link.
KitStyle kitStyleOf(const db::Settings &row);

// The page an operation outside any page shows on: the current desktop page's in multi-window
// mode, else the single router's; none when no page is on screen.
QWidget *currentPage();
// The navigator that page belongs to (same rule); none when there is none.
Router *currentNavigator();
// The navigator of an open desktop page; none when the page or the shell is not there.
Router *desktopPageRouter(const QString &pageId);
// The desk page's navigator, which carries the application's own flow.
Router *deskRouter();

}  // namespace kelvaro::app
