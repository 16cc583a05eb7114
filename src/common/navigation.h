#pragma once
// The shell's navigation entry points as screens call them: open a page of its own on the
// desktop, push a route in the page that hosts a widget (with a result slot and a closing
// callback), hand a result to the opener, and close or re-label the hosting page. The shell
// (src/app) implements them; screens open one another by route name only.
//
//   openPage(tile, "kelvaro_select", {{"shelves_id", "3"}}, {{}, [holder] { holder->add(Reload{}); }});
//   deliverPageResult(editorPage, QVariant::fromValue(item));   // the opener's slot, once

#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>

#include "common/page_result.h"

class QWidget;

namespace kelvaro {

using PageQuery = QMap<QString, QString>;

// The path with the query as its query text, as every router and page opener writes it: each
// key and value percent-encoded whole, so the page reads back exactly what was given ("%25",
// "%22", "&", "=", "#" and "+" included).
QString locationWithQuery(const QString &path, const PageQuery &query);

struct DesktopPageRequest {
    QString title;
    QString routeName;
    // The taskbar kind ("icon" or a preview kind) and its value.
    QString iconKind;
    QString iconValue;
    PageQuery query;
};

// The application lock as a page asks the shell for it (the lock screen's own inputs).
struct AppLockRequest {
    QString passcode;
    bool biometricsAllowed = false;
    QString picture;
};

struct PageCallbacks {
    // Waits in the opened page's result slot.
    PageResultCallback onResult;
    // Runs once, when the opened page has closed (with or without a result).
    std::function<void()> onClosed;
};

class PageNavigation {
public:
    virtual ~PageNavigation() = default;
    // Pages of their own open as desktop pages (the desktop build).
    virtual bool desktopMode() const = 0;
    virtual bool openDesktopPage(QWidget *from, const DesktopPageRequest &request) = 0;
    virtual bool pushPage(QWidget *from, const QString &routeName, const PageQuery &query,
                          PageCallbacks callbacks) = 0;
    virtual bool deliverPageResult(QWidget *page, const QVariant &result) = 0;
    // One step back in the hosting navigator; at its first page the hosting desktop page closes.
    virtual bool closeHostingPage(QWidget *from) = 0;
    // New title and taskbar picture of the desktop page hosting the widget; nothing outside one.
    virtual void relabelHostingPage(QWidget *from, const QString &title, const QString &iconValue,
                                    const QString &iconKind) = 0;

    // The application's own flow, which the home page and its menu start.
    // Every page goes; the login route opens with the query.
    virtual void goToLoginScreen(QWidget *from, const PageQuery &query) {
        (void)from;
        (void)query;
    }
    // Every page goes and the application starts over at the splash route.
    virtual void resetApp(QWidget *from) { (void)from; }
    // The desktop taskbar slides in or out; nothing outside the desktop build.
    virtual void setTaskbarShown(QWidget *from, bool shown) {
        (void)from;
        (void)shown;
    }
    // The application lock over the whole window; false when none was put up (one stands
    // already, or this page's first frame was covered by it).
    virtual bool showAppLock(QWidget *from, const AppLockRequest &request) {
        (void)from;
        (void)request;
        return false;
    }
    // Asks the platform to close the application.
    virtual void closeApplication() {}
};

// The shell's implementation, as the KitHost holds it; none before start-up (and in tests that
// install none): every call below then does nothing and gives false.
PageNavigation *pageNavigation();

bool inDesktopMode();
bool openDesktopPage(QWidget *from, const DesktopPageRequest &request);
bool openPage(QWidget *from, const QString &routeName, const PageQuery &query = {},
              PageCallbacks callbacks = {});
bool deliverPageResult(QWidget *page, const QVariant &result);
// Hands the result to the opener, then closes the page that hosts the widget.
bool closePageWithResult(QWidget *page, const QVariant &result);
bool closeHostingPage(QWidget *from);
void relabelHostingPage(QWidget *from, const QString &title, const QString &iconValue,
                        const QString &iconKind);
void goToLoginScreen(QWidget *from, const PageQuery &query);
void resetApp(QWidget *from);
void setTaskbarShown(QWidget *from, bool shown);
bool showAppLock(QWidget *from, const AppLockRequest &request);
void closeApplication();

}  // namespace kelvaro
