/*
 * Holds the application's visible content and the actions that concern it as a whole. RootView
 * builds either a desktop shell with tabs or a single router, as multiWindowMode says, publishes
 * it in AppState, and can tear it down and build it again. Back shortcuts and the mouse's back
 * button meet in requestBack, a close request runs one handler at a time, and a sign-out leads to
 * a deferred reset. The lookup functions climb a widget's parents and fall back on the live root.
 */
#include "app/root_view.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "app/app_state.h"
#include "app/bootstrap.h"
#include "app/routes.h"
#include "app/window_close.h"
#include "common/widgets/desktop_page_panel.h"
#include "common/widgets/modal_route.h"
#include "common/widgets/palette.h"
#include "common/widgets/toast.h"
#include "features/desktop/desktop_taskbar.h"

namespace kelvaro::app {

namespace {
// Remembers the root constructed last; the guarded pointer turns null when that root is destroyed.
QPointer<RootView> &liveRoot() {
    static QPointer<RootView> root;
    return root;
}
}  // namespace

void applyApplicationLook() {
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    // The product's own face first; Noto shapes Persian where it is not installed.
    const QStringList preferred{QStringLiteral("IranBakhFarsi"), QStringLiteral("Noto Sans Arabic"),
                                QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Noto Sans Arabic UI")};
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const QString &family : preferred)
        if (installed.contains(family)) families << family;
    // With just Noto Sans Arabic installed the list has that one entry; with none of the four the
    // font stays as Qt chose it.
    if (!families.isEmpty()) {
        QFont font(families.first());
        font.setFamilies(families);
        font.setPointSize(11);
        QApplication::setFont(font);
    }
}

// Joins a tab's route to its router. The callbacks use a guarded pointer, so once the router is
// gone they report no way back, an empty location and depth 0. The panel is kept as a plain
// pointer and has to outlive the connection.
void attachPageRouter(DesktopPagePanel &panel, const QString &pageId, Router *router) {
    DesktopPageRoute *route = panel.route(pageId);
    if (route == nullptr || router == nullptr) return;
    QPointer<Router> r(router);
    route->canGoBack = [r] { return r && r->canPop(); };
    route->goBack = [r] {
        if (r) r->pop();
    };
    route->readLocation = [r] { return r ? r->currentLocation() : QString(); };
    route->readDepth = [r] { return r ? r->depth() : 0; };
    DesktopPagePanel *p = &panel;
    const QString id = pageId;
    const QMetaObject::Connection listener =
        QObject::connect(router, &Router::locationChanged, router, [p, id, r] {
            if (r) p->recordLocation(id, r->currentLocation());
        });
    route->detach = [listener] { QObject::disconnect(listener); };
    // The page on top of the navigator decides whether its desktop page may close.
    for (DesktopTab &tab : panel.pages().tabs) {
        if (tab.name != pageId) continue;
        // Asked at the moment of closing, so the page then on top decides; with no page or no
        // mayClose the tab may close.
        tab.mayClose = [r] {
            RoutePage *top = r ? r->currentRoute() : nullptr;
            return top == nullptr || !top->mayClose || top->mayClose();
        };
    }
    // The router already stands at its first page.
    panel.recordLocation(pageId, router->currentLocation());
}

DesktopShell *makeDesktopShell(DesktopPagePanel &panel, QWidget *parent) {
    DesktopPageFactory factory = [](DesktopPagePanel &p, const QString &id, const QString &location,
                                    QWidget *host) -> QWidget * {
        Router *router = buildRoutes(location, id, host);
        // A page in front covers the desk below it.
        router->setAutoFillBackground(true);
        followTheme(router, [router] {
            QPalette pal = router->palette();
            pal.setColor(QPalette::Window, AppColors::pageBackground);
            router->setPalette(pal);
        });
        attachPageRouter(p, id, router);
        return router;
    };
    return new DesktopShell(panel, std::move(factory), parent);
}

RootView::RootView(AppServices &services, DesktopPagePanel &panel, AppRefreshNotifier &refresh,
                   platform::WindowManager *windows, QWidget *parent)
    : QWidget(parent), services_(services), panel_(panel), refresh_(refresh), windows_(windows) {
    setObjectName(QStringLiteral("rootView"));
    // The live root and the panel are set before build, because widgets constructed there may
    // already look them up.
    liveRoot() = this;
    appState().desktopPanel = &panel_;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (windows_) windows_->addListener(this);
    build();
    connect(&signedOutFlag(), &FlagNotifier::changed, this, [this](bool on) {
        if (on) leaveAfterSignOut();
    });
    // A flag raised before the connection was made sends no signal, so its value is checked once
    // here.
    if (signedOutFlag().value()) leaveAfterSignOut();
}

RootView::~RootView() {
    if (windows_) windows_->removeListener(this);
    if (window() && window() != this) window()->removeEventFilter(this);
}

void RootView::build() {
    AppState &state = appState();
    attachToWindow();
    setLayoutDirection(Qt::RightToLeft);
    QWidget *content = nullptr;
    // The two modes fill AppState as opposites: a shell sets rootNavigator and desktopShell and
    // clears appRouter, a router does the reverse. A restart in the other mode thus leaves no
    // pointer of the earlier one.
    if (state.multiWindowMode) {
        DesktopShell *shell = makeDesktopShell(panel_, this);
        desktop::TaskbarOptions taskbar;
        taskbar.local = &services_.localStore;
        taskbar.preferences = services_.preferences.get();
        taskbar.colorIndex = state.taskbarColorIndex;
        // Kept in AppState, so a taskbar made by a later build starts with the color chosen last.
        taskbar.onColorChanged = [](int index) { appState().taskbarColorIndex = index; };
        shell->taskbarSlot()->setTaskbar(new desktop::DesktopTaskbar(panel_, std::move(taskbar)));
        state.rootNavigator = shell;
        state.desktopShell = shell;
        state.appRouter = nullptr;
        content = shell;
    } else {
        auto *router = new Router(RouterKind::single, QStringLiteral("/"), QString(), this);
        router->setDiagnostics(true);
        state.appRouter = router;
        state.rootNavigator = nullptr;
        state.desktopShell = nullptr;
        content = router;
    }
    content->setProperty("restartKey", restartKey_);
    layout()->addWidget(content);
    content_ = content;
}

// Runs at build and again at show, since window() gives another widget once the view has been put
// into a window.
void RootView::attachToWindow() {
    QWidget *top = window();
    if (top == nullptr) return;
    top->setWindowTitle(kAppTitle);
    top->removeEventFilter(this);
    top->installEventFilter(this);
    // The same window gets no second pair of shortcuts; Qt would report two equal ones as
    // ambiguous instead of activated.
    if (top == attachedWindow_) return;
    attachedWindow_ = top;
    for (const QKeySequence &keys : {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { requestBack(); });
    }
}

void RootView::showEvent(QShowEvent *event) {
    attachToWindow();
    QWidget::showEvent(event);
}

// Deletes the old content on the spot, so it must not be called from a handler of a widget inside
// that content. The panel lives outside the view and keeps its records.
void RootView::restart() {
    restartKey_ += 1;
    // The pages are built anew from the panel's records.
    if (content_) delete content_.data();
    build();
}

void RootView::onWindowClose() {
    // A second close request is ignored while the first is still being handled.
    if (closing_) return;
    runCloseHandler();
}

QCoro::Task<> RootView::runCloseHandler() {
    closing_ = true;
    // The view may be destroyed during the wait; closing_ is touched afterwards only if it still
    // exists.
    QPointer<RootView> self(this);
    co_await onWindowCloseHandler(this, windows_.data());
    if (self) self->closing_ = false;
}

void RootView::leaveAfterSignOut() {
    // Once the current handler (a socket event, a refused refresh) has finished.
    QTimer::singleShot(0, this, [this] {
        // Where two timers are queued, the first clears the flag and resets; the second finds it
        // false and stops.
        if (!signedOutFlag().value()) return;
        signedOutFlag().set(false);
        Router *context = currentNavigator();
        if (context == nullptr && appState().multiWindowMode) context = deskRouter();
        resetApp(context);
    });
}

// Tries the layers from the top down and stops at the first that answers: an open modal, the
// desktop pages, the router's stack, then the first page's willPop. With a modal open over two
// stacked pages of a single router, the first back action closes the modal and the second pops a
// page. True means the action was used up.
bool RootView::requestBack() {
    if (QWidget *top = window()) {
        for (ModalRoute *route : top->findChildren<ModalRoute *>()) {
            if (route->isVisible() && !route->isClosing()) {
                route->close();
                return true;
            }
        }
    }
    AppState &state = appState();
    Router *router = state.appRouter.data();
    if (state.multiWindowMode) {
        if (!handleBackPress(content_)) return true;
        // Let through to the desk, which carries the application's own pages.
        router = deskRouter();
    }
    if (router == nullptr) return false;
    if (router->canPop()) return router->pop();
    // The first page may answer the back action itself (the home page's exit question).
    RoutePage *first = router->currentRoute();
    if (first != nullptr && first->willPop) {
        // The answer is not looked at: having a willPop is enough for the action to count as
        // handled.
        first->willPop();
        return true;
    }
    return false;
}

bool RootView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window()) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::BackButton) {
            requestBack();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A null widget or one outside a root view gets the live root, which is null when no root view
// exists.
RootView *rootViewOf(QWidget *widget) {
    for (QWidget *w = widget; w != nullptr; w = w->parentWidget())
        if (auto *root = qobject_cast<RootView *>(w)) return root;
    return liveRoot().data();
}

DesktopPagePanel *desktopPanelOf(QWidget *widget) {
    // The shell the widget stands in first (a shell need not sit in a root view).
    for (QWidget *w = widget; w != nullptr; w = w->parentWidget())
        if (auto *shell = qobject_cast<DesktopShell *>(w)) return &shell->panel();
    RootView *root = rootViewOf(widget);
    return root ? &root->desktopPanel() : appState().desktopPanel.data();
}

AppServices *appServicesOf(QWidget *widget) {
    RootView *root = rootViewOf(widget);
    return root ? &root->services() : nullptr;
}

}  // namespace kelvaro::app
