/*
 * Holds the shell's shared state in function-local statics and works out from it which router and
 * page are in front. The lookups chain: currentPage asks currentNavigator, which in multi-window
 * mode asks desktopPageRouter for the panel's current tab. Published settings go both into the
 * state and to the kit.
 */
#include "app/app_state.h"

#include <QCoreApplication>
#include <QtDebug>

#include "app/routes.h"
#include "common/widgets/desktop_page_panel.h"

namespace kelvaro::app {

AppState &appState() {
    static AppState state = [] {
        AppState s;
        s.exitApplication = [](int code) { QCoreApplication::exit(code); };
        return s;
    }();
    return state;
}

FlagNotifier &signedOutFlag() {
    static FlagNotifier flag;
    return flag;
}

KitStyle kitStyleOf(const db::Settings &row) {
    KitStyle style;
    style.largeFileItems = row.largeFileItems;
    style.openStartingDoor = row.openStartingDoor;
    style.fileColor = row.fileColor;
    try {
        // A row without a linked template just leaves cardTemplate as it was made; the other style
        // values are set before the link is read, so a failing read loses only the template.
        if (const std::shared_ptr<db::FileItemTemplate> t = row.fileItemTemplateId.target()) {
            style.cardTemplate = CardTemplateColors{t->shade50, t->shade100, t->shade200, t->shade900, t->textColor};
        }
    } catch (const std::exception &e) {
        // Without the template the cards take the kit's own colours.
        qWarning().noquote() << "card template not read:" << e.what();
    }
    return style;
}

void setAppSettings(const db::Settings &row) {
    appState().appSettings = row;
    setKitStyle(kitStyleOf(row));
}

Router *desktopPageRouter(const QString &pageId) {
    AppState &s = appState();
    if (!s.desktopShell) return nullptr;
    DesktopTabHost *host = s.desktopShell->host(pageId);
    // The cast gives null when the host's body is not a Router, so callers have one null to test
    // for.
    return host ? qobject_cast<Router *>(host->body()) : nullptr;
}

Router *deskRouter() {
    return desktopPageRouter(QString::fromLatin1(kDesktopPageName));
}

Router *currentNavigator() {
    AppState &s = appState();
    if (s.multiWindowMode) return s.desktopPanel ? desktopPageRouter(s.desktopPanel->currentTab()) : nullptr;
    return s.appRouter.data();
}

QWidget *currentPage() {
    Router *router = currentNavigator();
    if (router == nullptr) return nullptr;
    QWidget *page = router->currentPage();
    // A page that exists but is hidden counts as none.
    if (page == nullptr || !page->isVisible()) return nullptr;
    return page;
}

}  // namespace kelvaro::app
