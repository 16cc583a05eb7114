#pragma once
// The 41 named routes, the rule by which each reads its page's argument from the query of
// its location, and the router that keeps a stack of routed pages. Pages open one another
// by route name; the path of a name differs between the single router and a desktop tab.

#include <QMap>
#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <QUrlQuery>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "common/navigation.h"
#include "common/page_result.h"

namespace kelvaro {
class PageShellView;
}

namespace kelvaro::app {

enum class ArgumentRule {
    none,
    text,          // the value, or the four letters null when absent
    textOrEmpty,   // the value, or the empty text
    optionalText,  // the value, or no value
    number,        // a whole decimal number, or no value
    present,       // true when the parameter is there with any value
    isTrue,        // true only for the exact text "true"
};

struct RouteEntry {
    const char *name;
    const char *page;
    ArgumentRule rule;
    const char *parameter;  // empty for ArgumentRule::none
    const char *singlePath;
    const char *tabPath;
};

inline constexpr int kRouteCount = 41;
const std::array<RouteEntry, kRouteCount> &routeTable();
const RouteEntry *routeByName(const QString &name);

enum class RouterKind { single, desktopTab };

inline QString routePath(const RouteEntry &route, RouterKind kind) {
    return QString::fromLatin1(kind == RouterKind::single ? route.singlePath : route.tabPath);
}

// The route whose path is exactly the location's path (no nesting); none when no route has it.
const RouteEntry *matchRoute(RouterKind kind, const QString &location);

using RouteArgument =
    std::variant<std::monostate, QString, std::optional<QString>, std::optional<qint64>, bool>;
RouteArgument readRouteArgument(const RouteEntry &route, const QUrlQuery &query);
// The query of a location as the routers read it: values as given, with "+" kept as typed.
QUrlQuery queryOfLocation(const QString &location);
// For diagnostics and the placeholder pages.
QString describeArgument(const RouteArgument &argument);

using QueryMap = QMap<QString, QString>;
// The route's path in that router with the map as its query; empty for an unknown name.
QString routeLocation(RouterKind kind, const QString &name, const QueryMap &query = {});
QString pathOfLocation(const QString &location);

// What a page builder receives.
struct RouteState {
    QString name;
    QString location;
    QString path;
    QUrlQuery query;
    QString pageKey;
    RouteArgument argument;
};

using PageBuilder = std::function<QWidget *(const RouteState &state)>;
// Pages built by later work register here; an unregistered route shows a page naming it.
void setRoutePageBuilder(const QString &name, PageBuilder builder);
QWidget *buildPlaceholderPage(const RouteState &state);

inline constexpr int kRouteTransitionMs = 300;

// The routed page: the page under a fade-and-scale transition keyed by the page key.
class RoutePage : public QWidget {
    Q_OBJECT
public:
    RoutePage(const RouteState &state, QWidget *page, QWidget *parent = nullptr);
    ~RoutePage() override;
    const RouteState &state() const { return state_; }
    QWidget *page() const { return page_; }
    // The frame the page stands in: its background and the offline badge.
    PageShellView *shell() const { return shell_; }
    // Asked before the page is popped by a back step; false keeps it.
    std::function<bool()> willPop;
    // Asked before the desktop page hosting it closes outright (its close button, a system back
    // at its first page); false keeps it open.
    std::function<bool()> mayClose;
    // The opener's wait for this page's result, and its callback for when the page has gone.
    PageResultSlot resultSlot;
    std::function<void()> onClosed;
    // The page leaves its navigator, once: a wait not yet answered completes with an empty
    // result, `closed` is emitted and onClosed runs.
    void closing();
    // Hands the result to the opener's wait, then closes the page in its navigator.
    bool closeWithResult(const QVariant &result);

Q_SIGNALS:
    void closed();

private:
    bool closed_ = false;
    RouteState state_;
    QWidget *page_;
    PageShellView *shell_;
};

RoutePage *buildRoutePage(const RouteState &state, QWidget *page);

class Router : public QWidget {
    Q_OBJECT
public:
    // "desktop" (or the single router's empty id) starts at "/", any other tab at its initial location.
    Router(RouterKind kind, const QString &initialLocation, const QString &tabId, QWidget *parent = nullptr);

    RouterKind kind() const { return kind_; }
    QString tabId() const { return tabId_; }

    // Replaces the stack by the location's page; false (and nothing changes) for a location no route has.
    bool go(const QString &location);
    // Puts the location's page on top.
    bool push(const QString &location);
    bool pushNamed(const QString &name, const QueryMap &query = {});
    bool canPop() const;
    // One back step; the top page may refuse it. True when a page went.
    bool pop();
    void popAll();

    QString currentLocation() const;
    QString currentPath() const { return pathOfLocation(currentLocation()); }
    RoutePage *currentRoute() const;
    QWidget *currentPage() const;
    int depth() const { return static_cast<int>(stack_.size()); }

    // Prints the navigation to the console (the single router does).
    void setDiagnostics(bool on) { diagnostics_ = on; }

signals:
    void locationChanged();

private:
    RoutePage *makePage(const QString &location);
    void showTop();

    RouterKind kind_;
    QString tabId_;
    QStackedWidget *stackView_;
    std::vector<QPointer<RoutePage>> stack_;
    int pageCounter_ = 0;
    bool diagnostics_ = false;
};

// The router a desktop tab runs.
Router *buildRoutes(const QString &initialLocation, const QString &tabId, QWidget *parent = nullptr);

}  // namespace kelvaro::app
