#include "app/root_view.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/app_state.h"
#include "app/bootstrap.h"
#include "app/desktop_tabs.h"
#include "app/routes.h"
#include "app/window_close.h"
#include "common/widgets/modal_route.h"
#include "common/widgets/toast.h"

namespace kelvaro::app {

namespace {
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
    if (!families.isEmpty()) {
        QFont font(families.first());
        font.setFamilies(families);
        font.setPointSize(11);
        QApplication::setFont(font);
    }
}

DesktopShellView::DesktopShellView(DesktopTabs &tabs, QWidget *parent)
    : QWidget(parent), tabs_(tabs), bar_(new QTabBar(this)), stack_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("desktopShell"));
    bar_->setObjectName(QStringLiteral("desktopTabBar"));
    bar_->setTabsClosable(true);
    bar_->setExpanding(false);
    bar_->setDocumentMode(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(stack_, 1);
    connect(&tabs_, &DesktopTabs::changed, this, &DesktopShellView::sync);
    connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
        if (syncing_ || index < 0) return;
        selectDesktopTab(tabs_, bar_->tabData(index).toString());
    });
    connect(bar_, &QTabBar::tabCloseRequested, this,
            [this](int index) { closeDesktopPage(tabs_, bar_->tabData(index).toString()); });
    sync();
}

void DesktopShellView::sync() {
    syncing_ = true;
    while (bar_->count() > 0) bar_->removeTab(0);
    for (int i = stack_->count() - 1; i >= 0; --i) {
        QWidget *w = stack_->widget(i);
        bool open = false;
        for (const auto &tab : tabs_.tabs) open = open || tab->router.data() == w;
        if (!open) stack_->removeWidget(w);
    }
    for (const auto &tab : tabs_.tabs) {
        const int index = bar_->addTab(tab->title);
        bar_->setTabData(index, tab->identifier);
        if (tab->identifier == QLatin1String(kMainTabId))
            bar_->setTabButton(index, QTabBar::RightSide, nullptr),
                bar_->setTabButton(index, QTabBar::LeftSide, nullptr);
        if (tab->router && stack_->indexOf(tab->router) < 0) stack_->addWidget(tab->router);
        if (tab->identifier == tabs_.activeId) {
            bar_->setCurrentIndex(index);
            if (tab->router) stack_->setCurrentWidget(tab->router);
        }
    }
    syncing_ = false;
}

RootView::RootView(AppServices &services, DesktopTabs &tabs, AppRefreshNotifier &refresh,
                   platform::WindowManager *windows, QWidget *parent)
    : QWidget(parent), services_(services), tabs_(tabs), refresh_(refresh), windows_(windows) {
    setObjectName(QStringLiteral("rootView"));
    liveRoot() = this;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (windows_) windows_->addListener(this);
    build();
    connect(&signedOutFlag(), &FlagNotifier::changed, this, [this](bool on) {
        if (on) leaveAfterSignOut();
    });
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
    if (state.multiWindowMode) {
        auto *shell = new DesktopShellView(tabs_, this);
        state.rootNavigator = shell;
        state.appRouter = nullptr;
        content = shell;
    } else {
        auto *router = new Router(RouterKind::single, QStringLiteral("/"), QString(), this);
        router->setDiagnostics(true);
        state.appRouter = router;
        state.rootNavigator = nullptr;
        content = router;
    }
    content->setProperty("restartKey", restartKey_);
    // Toasts go over the whole window until a shell names a pane for them.
    if (window() != nullptr) setToastHost(window());
    layout()->addWidget(content);
    content_ = content;
}

void RootView::attachToWindow() {
    QWidget *top = window();
    if (top == nullptr) return;
    top->setWindowTitle(kAppTitle);
    top->removeEventFilter(this);
    top->installEventFilter(this);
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

void RootView::restart() {
    restartKey_ += 1;
    if (content_) {
        // The tab routers belong to the tab list and outlive the shell.
        for (const auto &tab : tabs_.tabs)
            if (tab->router && tab->router->parentWidget()) tab->router->setParent(nullptr);
        delete content_.data();
    }
    build();
}

void RootView::onWindowClose() {
    if (closing_) return;
    runCloseHandler();
}

QCoro::Task<> RootView::runCloseHandler() {
    closing_ = true;
    QPointer<RootView> self(this);
    co_await onWindowCloseHandler(this, windows_.data());
    if (self) self->closing_ = false;
}

void RootView::leaveAfterSignOut() {
    // Once the current handler (a socket event, a refused refresh) has finished.
    QTimer::singleShot(0, this, [this] {
        if (!signedOutFlag().value()) return;
        signedOutFlag().set(false);
        Router *context = currentNavigator();
        // Before the tab list was first reset no tab is in front; the main tab serves.
        if (context == nullptr && appState().multiWindowMode && tabs_.mainTab()) context = tabs_.mainTab()->router;
        resetApp(context);
    });
}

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
    if (state.multiWindowMode) {
        // Let through: the root frame has no pages of its own to go back from.
        return !handleBackPress(content_);
    }
    return state.appRouter && state.appRouter->pop();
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

RootView *rootViewOf(QWidget *widget) {
    for (QWidget *w = widget; w != nullptr; w = w->parentWidget())
        if (auto *root = qobject_cast<RootView *>(w)) return root;
    return liveRoot().data();
}

DesktopTabs *desktopTabsOf(QWidget *widget) {
    RootView *root = rootViewOf(widget);
    return root ? &root->desktopTabs() : nullptr;
}

AppServices *appServicesOf(QWidget *widget) {
    RootView *root = rootViewOf(widget);
    return root ? &root->services() : nullptr;
}

}  // namespace kelvaro::app
