/*
 * Passes the screens' navigation calls on to the shell's one PageNavigation, and writes a path
 * with its query as text. The wrappers keep no state of their own.
 */
#include "common/navigation.h"

#include <QUrl>
#include <QUrlQuery>

#include "common/kit_host.h"

namespace kelvaro {

namespace {
PageNavigation *installed() {
    // Read from the host at each call and not kept, so a shell installed later is found.
    return kitHost().navigation;
}
}  // namespace

QString locationWithQuery(const QString &path, const PageQuery &query) {
    // Leaves out the "?" when nothing would follow it.
    if (query.isEmpty()) return path;
    QUrlQuery q;
    // The map runs in key order, so equal queries give equal text. The value "a&b" under "q" is
    // added as "a%26b" and ends as "?q=a%26b".
    for (auto it = query.cbegin(); it != query.cend(); ++it) {
        // Handed over unencoded, a "%XX" in a value would be read back decoded.
        q.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(it.key())),
                       QString::fromLatin1(QUrl::toPercentEncoding(it.value())));
    }
    return path + QLatin1Char('?') + q.toString(QUrl::FullyEncoded);
}

PageNavigation *pageNavigation() {
    return installed();
}

bool inDesktopMode() {
    return installed() != nullptr && installed()->desktopMode();
}

bool openDesktopPage(QWidget *from, const DesktopPageRequest &request) {
    return installed() != nullptr && installed()->openDesktopPage(from, request);
}

bool openPage(QWidget *from, const QString &routeName, const PageQuery &query, PageCallbacks callbacks) {
    // Without a shell the callbacks are dropped unrun, onClosed included; the false result is then
    // the caller's only sign.
    return installed() != nullptr && installed()->pushPage(from, routeName, query, std::move(callbacks));
}

bool deliverPageResult(QWidget *page, const QVariant &result) {
    return installed() != nullptr && installed()->deliverPageResult(page, result);
}

bool closePageWithResult(QWidget *page, const QVariant &result) {
    // The result must go first, since the waiting callback goes with the page. The page is closed
    // even when no callback waited, and the returned value tells of the closing alone.
    deliverPageResult(page, result);
    return closeHostingPage(page);
}

bool closeHostingPage(QWidget *from) {
    return installed() != nullptr && installed()->closeHostingPage(from);
}

void relabelHostingPage(QWidget *from, const QString &title, const QString &iconValue,
                        const QString &iconKind) {
    if (installed() != nullptr) installed()->relabelHostingPage(from, title, iconValue, iconKind);
}

void goToLoginScreen(QWidget *from, const PageQuery &query) {
    if (installed() != nullptr) installed()->goToLoginScreen(from, query);
}

void resetApp(QWidget *from) {
    if (installed() != nullptr) installed()->resetApp(from);
}

void setTaskbarShown(QWidget *from, bool shown) {
    if (installed() != nullptr) installed()->setTaskbarShown(from, shown);
}

bool showAppLock(QWidget *from, const AppLockRequest &request) {
    return installed() != nullptr && installed()->showAppLock(from, request);
}

void closeApplication() {
    if (installed() != nullptr) installed()->closeApplication();
}

}  // namespace kelvaro
