/*
 * Turns a location such as "/file?query=12" into a live page and keeps those pages on a stack. A
 * location is split into path and query, the path is compared with the column of the route table
 * that belongs to the router's kind, and the route's rule reads one argument from the query. The
 * resulting RouteState goes to the registered builder, or to a placeholder, and the widget that
 * comes back is wrapped in a page shell and a RoutePage. The router replaces, pushes and pops
 * these RoutePages, and calls closing() on a page before scheduling its deletion, so that the
 * opener's wait ends. The table is constant, while the builder map is shared by the routers and
 * consulted each time a page is made.
 */
#include "app/routes.h"

#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>
#include <map>
#include <utility>

#include "app/app_services.h"
#include "app/root_view.h"
#include "common/connection_indicator.h"
#include "common/navigation.h"
#include "common/widgets/chrome.h"
#include "common/widgets/page_shell_view.h"
#include "data/sync/socket_holder.h"

namespace kelvaro::app {

namespace {

using R = ArgumentRule;

// clang-format off
constexpr std::array<RouteEntry, kRouteCount> kRoutes{{
    {"splash", "SplashPage", R::none, "", "/", "/"},
    {"main", "MainPage", R::isTrue, "openDoor", "/main", "/main"},
    {"login", "LoginPage", R::present, "add_account", "/login", "/login"},
    {"file", "FilePage", R::text, "query", "/main/file", "/file"},
    {"kelvaro", "KelvaroPage", R::number, "shelves_id", "/main/kelvaro", "/kelvaro"},
    {"profile", "ProfilePage", R::none, "", "/main/profile", "/profile"},
    {"image_cropper", "ImageCropperPage", R::textOrEmpty, "image_path", "/main/image_cropper", "/main/image_cropper"},
    {"file_list", "FileListPage", R::textOrEmpty, "query", "/main/file_list", "/file_list"},
    {"file_log", "FileLogPage", R::textOrEmpty, "query", "/main/file_list/file_log", "/main/file_list/file_log"},
    {"map", "MapPage", R::text, "query", "/main/map", "/map"},
    {"hashtag", "HashtagPage", R::none, "", "/main/hashtag", "/hashtag"},
    {"district", "DistrictPage", R::none, "", "/main/district", "/district"},
    {"sms_provider", "SmsProviderPage", R::none, "", "/main/sms_provider", "/sms_provider"},
    {"shelves", "ShelvesPage", R::text, "query", "/main/shelves", "/shelves"},
    {"settings", "SettingsPage", R::none, "", "/main/settings", "/settings"},
    {"customize_form", "CustomizeFormPage", R::none, "", "/main/settings/customize_form", "/main/settings/customize_form"},
    {"file_details", "FileDetailsPage", R::text, "params", "/main/file_list/file_details", "/file_details"},
    {"my_agency", "MyAgencyPage", R::none, "", "/main/my_agency", "/my_agency"},
    {"kelvaro_create", "KelvaroCreatePage", R::text, "shelves_id", "/main/kelvaro_create", "/main/kelvaro_create"},
    {"agent", "AgentPage", R::optionalText, "query", "/main/my_agency/agent", "/main/my_agency/agent"},
    {"filter", "FilterPage", R::optionalText, "query", "/main/filter", "/filter"},
    {"notes", "NotesPage", R::none, "", "/main/notes", "/notes"},
    {"note_create", "NoteCreatePage", R::textOrEmpty, "query", "/main/notes/note_create", "/main/notes/note_create"},
    {"task_create", "TaskCreatePage", R::textOrEmpty, "query", "/main/notes/task_create", "/main/notes/task_create"},
    {"report", "ReportPage", R::textOrEmpty, "query", "/main/report", "/report"},
    {"transactions", "TransactionsPage", R::none, "", "/main/settings/transactions", "/main/settings/transactions"},
    {"lock", "LockPage", R::none, "", "/main/settings/lock", "/main/settings/lock"},
    {"contact_list", "ContactListPage", R::none, "", "/main/contact_list", "/contact_list"},
    {"kelvaro_select", "KelvaroSelectPage", R::text, "shelves_id", "/main/kelvaro_select", "/kelvaro_select"},
    {"settings_design", "SettingsDesignPage", R::none, "", "/main/settings/design", "/main/settings/design"},
    {"file_note", "FileNotePage", R::text, "query", "/main/file/file_note", "/main/file/file_note"},
    {"instagram", "InstagramPage", R::text, "query", "/main/file/instagram", "/main/file/instagram"},
    {"print", "PrintPage", R::text, "fileId", "/main/file/print", "/main/file/print"},
    {"device_list", "DeviceListPage", R::text, "query", "/main/device_list", "/main/device_list"},
    {"friend", "FriendPage", R::text, "query", "/main/file_list/friend", "/main/file_list/friend"},
    {"match_filter", "MatchFilterPage", R::textOrEmpty, "query", "/main/file_list/match_filter", "/main/file_list/match_filter"},
    {"channel", "ChannelPage", R::none, "", "/main/channel", "/main/channel"},
    {"channel_settings", "ChannelSettingsPage", R::none, "", "/main/channel/settings", "/main/channel/settings"},
    {"colleagues", "ColleaguesPage", R::none, "", "/colleagues", "/colleagues"},
    {"chat_list", "ChatListPage", R::none, "", "/chat_list", "/chat_list"},
    {"message_list", "MessageListPage", R::text, "query", "/chat_list/message_list", "/chat_list/message_list"},
}};
// clang-format on

std::map<QString, PageBuilder> &pageBuilders() {
    // Created on first use, so a builder registered during static initialisation elsewhere still
    // finds a constructed map.
    static std::map<QString, PageBuilder> builders;
    return builders;
}

// Percent escapes are decoded but a plus sign is not turned into a space: "a%20b+c" reads as "a
// b+c".
QString queryValue(const QUrlQuery &query, const QString &key) {
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

}  // namespace

// For "/file?query=12#top" the text after the question mark is "query=12#top", and dropping the
// fragment leaves "query=12". A location without a question mark gives an empty query.
QUrlQuery queryOfLocation(const QString &location) {
    const int q = location.indexOf(QLatin1Char('?'));
    if (q < 0) return {};
    QString rest = location.mid(q + 1);
    const int hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0) rest.truncate(hash);
    return QUrlQuery(rest);
}

const std::array<RouteEntry, kRouteCount> &routeTable() {
    return kRoutes;
}

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// deleted. An unknown name gives null.
const RouteEntry *routeByName(const QString &name) {
    for (const RouteEntry &r : kRoutes)
        if (name == QLatin1String(r.name)) return &r;
    return nullptr;
}

// Cuts at whichever of the two marks comes first. An empty path becomes "/", so both "" and "?x=1"
// lead to the splash route.
QString pathOfLocation(const QString &location) {
    QString path = location;
    const int cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0) path.truncate(cut);
    if (path.isEmpty()) path = QStringLiteral("/");
    return path;
}

// The same path can match in one kind of router and not in the other: "/main/file" is the file
// route in the single router, but a desktop tab knows that route as "/file" and gets null. The
// first match wins, so paths within one column must stay distinct.
const RouteEntry *matchRoute(RouterKind kind, const QString &location) {
    const QString path = pathOfLocation(location);
    for (const RouteEntry &r : kRoutes)
        if (path == routePath(r, kind)) return &r;
    return nullptr;
}

// The rule also fixes which alternative of the variant is filled, whether or not the parameter is
// there. A page must read the alternative that belongs to its rule; changing a rule in the table
// therefore means changing the page's code that reads the argument.
RouteArgument readRouteArgument(const RouteEntry &route, const QUrlQuery &query) {
    const QString key = QString::fromLatin1(route.parameter);
    const bool has = !key.isEmpty() && query.hasQueryItem(key);
    switch (route.rule) {
        case R::none:
            return std::monostate{};
        case R::text:
            // Only an absent parameter gives this text; "?query=" gives an empty string. A page
            // cannot tell an absent parameter from "?query=null".
            return has ? queryValue(query, key) : QStringLiteral("null");
        case R::textOrEmpty:
            return has ? queryValue(query, key) : QString();
        case R::optionalText:
            return has ? std::optional<QString>(queryValue(query, key)) : std::optional<QString>();
        case R::number: {
            if (!has) return std::optional<qint64>();
            bool ok = false;
            // Base 10 is fixed, so "0x10" is rejected and "010" is ten. Empty text, trailing
            // letters as in "12a" and values beyond 64 bits clear ok and end as no value, the same
            // as a missing parameter.
            const qint64 n = queryValue(query, key).toLongLong(&ok, 10);
            return ok ? std::optional<qint64>(n) : std::optional<qint64>();
        }
        case R::present:
            // The value is not looked at: "?add_account=false" yields true as well.
            return has;
        case R::isTrue:
            return has && queryValue(query, key) == QLatin1String("true");
    }
    return std::monostate{};
}

QString describeArgument(const RouteArgument &argument) {
    struct Visitor {
        QString operator()(std::monostate) const { return QStringLiteral("—"); }
        QString operator()(const QString &t) const { return t; }
        QString operator()(const std::optional<QString> &t) const {
            return t ? *t : QStringLiteral("(none)");
        }
        QString operator()(const std::optional<qint64> &n) const {
            return n ? QString::number(*n) : QStringLiteral("(none)");
        }
        QString operator()(bool b) const { return b ? QStringLiteral("true") : QStringLiteral("false"); }
    };
    return std::visit(Visitor{}, argument);
}

// The empty result is an unmistakable sign of failure, because no route in the table has an empty
// path.
QString routeLocation(RouterKind kind, const QString &name, const QueryMap &query) {
    const RouteEntry *route = routeByName(name);
    if (route == nullptr) return {};
    return locationWithQuery(routePath(*route, kind), query);
}

// A second registration for a name replaces the first and affects pages made from then on; those
// already open stay as they are. The name is not checked against the table, so a misspelt one is
// stored but never looked up. An empty builder brings the placeholder back.
void setRoutePageBuilder(const QString &name, PageBuilder builder) {
    pageBuilders()[name] = std::move(builder);
}

QWidget *buildPlaceholderPage(const RouteState &state) {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("placeholder_") + state.name);
    // A header with the way back (and, on a desktop page, its close and minimise).
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget(page);
    PageScaffoldOptions frame;
    frame.title = state.name;
    frame.body = content;
    frame.canGoBack = true;
    // The callback is kept by the scaffold, so it holds a guarded pointer and does nothing once
    // the page is gone.
    QPointer<QWidget> self(page);
    frame.onBack = [self] {
        if (self) closeHostingPage(self);
    };
    pageLayout->addWidget(new PageScaffold(std::move(frame), page));
    auto *layout = new QVBoxLayout(content);
    layout->addStretch(1);
    auto *title = new QLabel(state.name, content);
    title->setObjectName(QStringLiteral("routeTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPointSize(20);
    title->setFont(big);
    layout->addWidget(title);
    auto *argument = new QLabel(describeArgument(state.argument), content);
    argument->setObjectName(QStringLiteral("routeArgument"));
    // The argument comes from the location's query, so markup in it must appear as typed instead
    // of being rendered.
    argument->setTextFormat(Qt::PlainText);
    argument->setAlignment(Qt::AlignCenter);
    argument->setWordWrap(true);
    layout->addWidget(argument);
    layout->addStretch(1);
    return page;
}

namespace {

// Every routed page stands in the page shell, which follows the live connection of the app's
// services; without them (a router outside the app) the shell shows no connection state. The
// pages before a sign-in show none either: nobody is connected there, by design.
PageShellView *framePage(const QString &route, QWidget *page, QWidget *anchor) {
    PageShellView::Options options;
    options.body = page;
    // The page paints its own background, as it did before it had a frame.
    options.background = Qt::transparent;
    options.hostClearsTaskbar = true;
    auto *shell = new PageShellView(std::move(options));
    const bool beforeSignIn = route == u"login" || route == u"splash";
    if (AppServices *services = appServicesOf(anchor); services && !beforeSignIn) {
        auto *indicator = new ConnectionIndicator(services->socketHolder.emitter(),
                                                  sync::isSocketConnected(services->socketHolder), shell);
        shell->attachIndicator(indicator);
    }
    return shell;
}

}  // namespace

// The shell is built in the initialiser list, when the QWidget base already exists. buildRoutePage
// passes no parent, so the new page itself serves as the anchor for finding the services, although
// it is not in the view tree yet.
RoutePage::RoutePage(const RouteState &state, QWidget *page, QWidget *parent)
    : QWidget(parent), state_(state), page_(page), shell_(framePage(state.name, page, parent ? parent : this)) {
    setObjectName(QStringLiteral("route_") + state.name);
    setProperty("pageKey", state.pageKey);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell_);
}

// Covers a page destroyed without its router, for example together with its parent: its opener is
// still answered. After an ordinary pop this call finds the page closed and does nothing.
RoutePage::~RoutePage() {
    closing();
}

void RoutePage::closing() {
    // The flag is set before anything is called, so a listener that leads back here returns at
    // once.
    if (std::exchange(closed_, true)) return;
    resultSlot.deliver(QVariant());
    Q_EMIT closed();
    // The callback is moved out of the member first, so it can reassign onClosed without
    // destroying the function that is running.
    if (std::function<void()> gone = std::exchange(onClosed, {})) gone();
}

// The result has to be delivered before pop(), because pop() runs closing(), which answers the
// wait with an empty value. False means the page was not popped: it has no router above it, is not
// on top, is the last one on the stack, or was kept by willPop.
bool RoutePage::closeWithResult(const QVariant &result) {
    resultSlot.deliver(result);
    auto *router = qobject_cast<Router *>(parentWidget());
    // The direct parent is normally the router's QStackedWidget, which takes over the pages added
    // to it, so the search climbs until it meets the Router itself.
    for (QWidget *w = parentWidget(); router == nullptr && w != nullptr; w = w->parentWidget())
        router = qobject_cast<Router *>(w);
    if (router == nullptr || router->currentRoute() != this) return false;
    return router->pop();
}

RoutePage *buildRoutePage(const RouteState &state, QWidget *page) {
    auto *route = new RoutePage(state, page);
    // Fades in over a transparent fill; the effect is dropped once the page stands.
    auto *effect = new QGraphicsOpacityEffect(route);
    effect->setOpacity(0.0);
    route->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", route);
    fade->setDuration(kRouteTransitionMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    // Removing the effect also deletes it, since the widget owns its graphics effect; after that
    // the page paints directly again. With the page as context and as the animation's parent,
    // nothing fires if the page is destroyed during the fade.
    QObject::connect(fade, &QPropertyAnimation::finished, route,
                     [route] { route->setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    return route;
}

// The first page is built inside the constructor, before a caller can connect to locationChanged
// or switch diagnostics on, so the starting location must be read with currentLocation(). For the
// single router and the "desktop" tab, initialLocation is ignored. If no route matches, the router
// stays usable with an empty stack and depth 0.
Router::Router(RouterKind kind, const QString &initialLocation, const QString &tabId, QWidget *parent)
    : QWidget(parent), kind_(kind), tabId_(tabId), stackView_(new QStackedWidget(this)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stackView_);
    const bool atSplash = kind == RouterKind::single || tabId == QLatin1String("desktop");
    const QString start = atSplash ? QStringLiteral("/") : initialLocation;
    if (!go(start)) qWarning().noquote() << "router" << tabId << "has no route for" << start;
}

// Leaves the stack alone, so a failed call changes nothing there. The builder runs before its page
// is on the stack, and during that time currentRoute() still names the previous page.
RoutePage *Router::makePage(const QString &location) {
    const RouteEntry *route = matchRoute(kind_, location);
    if (route == nullptr) {
        qWarning().noquote() << "no route for location" << location;
        return nullptr;
    }
    RouteState state;
    state.name = QString::fromLatin1(route->name);
    state.location = location;
    state.path = pathOfLocation(location);
    state.query = queryOfLocation(location);
    // The counter keeps keys distinct when one route is opened twice in this router, as in
    // "file#1" and "file#2".
    state.pageKey = state.name + QLatin1Char('#') + QString::number(++pageCounter_);
    state.argument = readRouteArgument(*route, state.query);
    QWidget *page = nullptr;
    const auto found = pageBuilders().find(state.name);
    // A missing registration, an empty function and a builder that returns null all end in the
    // placeholder.
    if (found != pageBuilders().end() && found->second) page = found->second(state);
    if (page == nullptr) page = buildPlaceholderPage(state);
    return buildRoutePage(state, page);
}

// The new page is made first, so an unknown location leaves the old pages untouched. The old ones
// are closed without asking willPop.
bool Router::go(const QString &location) {
    RoutePage *page = makePage(location);
    if (page == nullptr) return false;
    std::vector<QPointer<RoutePage>> old;
    // Emptying the stack before the closing calls means that their callbacks do not see pages that
    // are on their way out.
    old.swap(stack_);
    for (auto &gone : old) {
        if (!gone) continue;
        gone->closing();
        // Deletion waits for the event loop, because the call may come from a handler of the very
        // page being removed.
        gone->deleteLater();
    }
    stack_.push_back(page);
    stackView_->addWidget(page);
    if (diagnostics_) qInfo().noquote() << "router: going to" << location;
    showTop();
    return true;
}

bool Router::push(const QString &location) {
    RoutePage *page = makePage(location);
    if (page == nullptr) return false;
    stack_.push_back(page);
    stackView_->addWidget(page);
    if (diagnostics_) qInfo().noquote() << "router: pushing" << location;
    showTop();
    return true;
}

bool Router::pushNamed(const QString &name, const QueryMap &query) {
    const QString location = routeLocation(kind_, name, query);
    // The empty check matters: push("") would be read as "/" and open the splash page for an
    // unknown name.
    return !location.isEmpty() && push(location);
}

bool Router::canPop() const {
    return stack_.size() > 1;
}

// Refused when one page is left, or when the top page's willPop says no. An entry whose page was
// already destroyed elsewhere is simply dropped, and that counts as a step.
bool Router::pop() {
    if (!canPop()) return false;
    RoutePage *top = stack_.back();
    if (top && top->willPop && !top->willPop()) return false;
    // The entry goes before closing() runs, so a callback that asks for the current route gets the
    // page below.
    stack_.pop_back();
    if (top) {
        top->closing();
        top->deleteLater();
    }
    if (diagnostics_) qInfo().noquote() << "router: popped to" << currentLocation();
    showTop();
    return true;
}

// Closes from the top down to the first page: with three pages, the third and then the second.
// Unlike pop(), it does not ask willPop, and it emits locationChanged once at the end, even if
// there was nothing to close.
void Router::popAll() {
    while (stack_.size() > 1) {
        QPointer<RoutePage> top = stack_.back();
        stack_.pop_back();
        if (top) {
            top->closing();
            top->deleteLater();
        }
    }
    showTop();
}

// Empty when the stack is empty or its top page has been destroyed. currentPath() turns that into
// "/", so it cannot be used to detect an empty router.
QString Router::currentLocation() const {
    if (stack_.empty() || !stack_.back()) return {};
    return stack_.back()->state().location;
}

RoutePage *Router::currentRoute() const {
    return stack_.empty() ? nullptr : stack_.back().data();
}

QWidget *Router::currentPage() const {
    RoutePage *r = currentRoute();
    return r ? r->page() : nullptr;
}

// The page must already have been added to the stacked widget. The signal is sent even when there
// is no top page, so listeners have to cope with an empty location.
void Router::showTop() {
    if (RoutePage *top = currentRoute()) stackView_->setCurrentWidget(top);
    emit locationChanged();
}

// Locations passed here must use the tab column of the table, since the kind is fixed to
// desktopTab.
Router *buildRoutes(const QString &initialLocation, const QString &tabId, QWidget *parent) {
    return new Router(RouterKind::desktopTab, initialLocation, tabId, parent);
}

}  // namespace kelvaro::app
