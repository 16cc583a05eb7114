// The header's back arrow of the application's own pages, walked in the shell: pushed over a
// page it goes back to it, as the first page of a desktop page it closes that page.

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "app/feature_pages.h"
#include "app/page_navigation.h"
#include "app/shell_actions.h"
#include "app_fixture.h"
#include "common/navigation.h"
#include "common/preferences.h"
#include "common/widgets/chrome.h"
#include "data/sync/repositories.h"
#include "run_task.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::app;
using kelvaro::test::ShellFixture;

namespace {

struct RealPages {
    explicit RealPages(ShellFixture &shell) : shell(shell) {
        QDir(Preferences::appSupportFolder()).removeRecursively();
        sync::openLocalStore(shell.services->localStore);
        kelvaro::test::useNavigation(&shellNavigation());
        registerFeaturePages(*shell.services, QStringLiteral("http://127.0.0.1:9/"));
    }
    ~RealPages() {
        // The builders hold this test's services: later tests get the placeholders again.
        for (const RouteEntry &r : routeTable()) setRoutePageBuilder(QString::fromLatin1(r.name), {});
        kelvaro::test::useNavigation(nullptr);
        shell.services->localStore.close();
    }
    ShellFixture &shell;
};

HeaderBar *shownHeader(QWidget *page) {
    for (HeaderBar *bar : page->findChildren<HeaderBar *>())
        if (bar->backButton() && bar->isVisibleTo(page)) return bar;
    return nullptr;
}

void tapBack(QWidget *page) {
    HeaderBar *bar = shownHeader(page);
    ASSERT_NE(bar, nullptr) << "no back arrow";
    QTest::mouseClick(bar->backButton(), Qt::LeftButton);
}

struct BackCase {
    const char *route;
    const char *key;
    const char *value;
};

}  // namespace

TEST(HeaderBackArrow, EveryPageWithoutABackStepOfItsOwnGoesBack) {
    ShellFixture shell(true);
    RealPages pages(shell);
    // The print page draws once its file is read.
    db::File printed;
    printed.serverId = QStringLiteral("f1");
    printed.tradeType = 1;
    printed.propertyType = 50;
    shell.services->localStore.entityBox<sync::FileRepository>().box<db::File>().put(printed);
    const BackCase cases[] = {
        {"file_log", "query", "{\"file_id\":\"f1\"}"},
        {"filter", "query", "{}"},
        {"chat_list", "", ""},
        {"contact_list", "", ""},
        {"print", "fileId", "f1"},
        {"colleagues", "", ""},
        {"friend", "query", "{\"file_ids\":[\"f1\"]}"},
        {"report", "query", ""},
        {"district", "", ""},
        {"hashtag", "", ""},
    };
    for (const BackCase &c : cases) {
        SCOPED_TRACE(c.route);
        const QString route = QString::fromLatin1(c.route);
        PageQuery query;
        if (*c.key) query.insert(QString::fromLatin1(c.key), QString::fromUtf8(c.value));
        // A page of its own where the route opens as one, else over the contact book.
        const RouteEntry *entry = routeByName(route);
        ASSERT_NE(entry, nullptr);
        const bool ownPage = QLatin1String(entry->tabPath) == QStringLiteral("/") + route;
        const QString base = ownPage ? route : QStringLiteral("contact_list");
        const QString id = openNamedPage(shell.root, base, base, QStringLiteral("icon"), QStringLiteral("x"),
                                         ownPage ? query : PageQuery{});
        ASSERT_FALSE(id.isEmpty());
        Router *router = desktopPageRouter(id);
        ASSERT_NE(router, nullptr);
        // Pushed over the page: back returns to it.
        ASSERT_TRUE(router->pushNamed(route, query));
        ASSERT_EQ(router->depth(), 2);
        QWidget *top = router->currentPage();
        tapBack(top);
        EXPECT_EQ(router->depth(), 1);
        // The page's first page: back closes the page.
        QPointer<Router> held(router);
        tapBack(router->currentPage());
        EXPECT_EQ(shell.panel->tab(id), nullptr);
        test::waitUntil([&] { return held.isNull(); });
    }
}
