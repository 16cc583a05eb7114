#pragma once
// The root of the view tree: the desktop shell in multi-window mode, the single router
// otherwise; it listens for the window's close request and turns back requests into steps.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "platform/window_manager.h"

namespace kelvaro {
class DesktopPagePanel;
class DesktopShell;
}  // namespace kelvaro

namespace kelvaro::app {

class AppServices;
class Router;

class AppRefreshNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void notify() { emit refreshed(); }
signals:
    void refreshed();
};

// The home of the root frame in multi-window mode: the kit's shell over the panel, each page
// with a router of its own that keeps the panel told where it stands.
DesktopShell *makeDesktopShell(DesktopPagePanel &panel, QWidget *parent = nullptr);
// Ties a page's router to its record in the panel: back steps, location, detaching on close.
void attachPageRouter(DesktopPagePanel &panel, const QString &pageId, Router *router);

inline const QString kAppTitle = QStringLiteral("کلوارو");

class RootView : public QWidget, public platform::WindowListener {
    Q_OBJECT
public:
    RootView(AppServices &services, DesktopPagePanel &panel, AppRefreshNotifier &refresh,
             platform::WindowManager *windows, QWidget *parent = nullptr);
    ~RootView() override;

    AppServices &services() const { return services_; }
    DesktopPagePanel &desktopPanel() const { return panel_; }
    AppRefreshNotifier &refreshNotifier() const { return refresh_; }
    platform::WindowManager *windowManager() const { return windows_; }

    // Discards the view tree and builds it again; the mode is read anew.
    void restart();
    int restartKey() const { return restartKey_; }
    QWidget *content() const { return content_; }

    // Closes an open pop-up first, then follows the desktop panel or the single router.
    // True when something was done.
    bool requestBack();

    void onWindowClose() override;
    bool closeHandlingRunning() const { return closing_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void attachToWindow();
    QCoro::Task<> runCloseHandler();
    // After a sign-out: start over at the splash, which goes to the login or the next account.
    void leaveAfterSignOut();

    AppServices &services_;
    DesktopPagePanel &panel_;
    AppRefreshNotifier &refresh_;
    QPointer<platform::WindowManager> windows_;
    QPointer<QWidget> content_;
    QPointer<QWidget> attachedWindow_;
    int restartKey_ = 0;
    bool closing_ = false;
};

// Found through the view tree (the live root view when the widget is not in it yet).
RootView *rootViewOf(QWidget *widget);
// The panel of the shell the widget is in, else of the root view (else the app's one panel).
DesktopPagePanel *desktopPanelOf(QWidget *widget);
AppServices *appServicesOf(QWidget *widget);

// The application-wide look: right to left, the Persian font, the Persian locale.
void applyApplicationLook();

}  // namespace kelvaro::app
