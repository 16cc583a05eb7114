// The route table through the routers: every route's path in both routers and the argument
// its page receives from the location's query.

#include <gtest/gtest.h>

#include <QUrl>

#include "app/routes.h"
#include "app_fixture.h"

using namespace kelvaro;
using namespace kelvaro::app;

namespace {

// One expected route: its name, its path in each kind of router, the query key it reads, and how
// the argument looks with and without a value.
struct RouteRow {
    const char *name;
    const char *singlePath;
    const char *tabPath;
    // An empty string means the page takes no argument, and then only the bare path is tried.
    const char *parameter;
    // What the page receives when the parameter is absent, and when it is "12".
    const char *absent;
    // The value sent is always 12, so flags show their rule here: openDoor gives false because
    // only the word true counts, while add_account gives true because being present is enough.
    const char *given;
};

// The rule is read off `absent`: "null" text of P, "" text or empty, "(none)" optional or
// number, "false" present / is "true", "—" no argument.
// clang-format off
const RouteRow kRows[] = {
    {"splash", "/", "/", "", "—", "—"},
    {"main", "/main", "/main", "openDoor", "false", "false"},
    {"login", "/login", "/login", "add_account", "false", "true"},
    {"file", "/main/file", "/file", "query", "null", "12"},
    {"kelvaro", "/main/kelvaro", "/kelvaro", "shelves_id", "(none)", "12"},
    {"profile", "/main/profile", "/profile", "", "—", "—"},
    {"image_cropper", "/main/image_cropper", "/main/image_cropper", "image_path", "", "12"},
    {"file_list", "/main/file_list", "/file_list", "query", "", "12"},
    {"file_log", "/main/file_list/file_log", "/main/file_list/file_log", "query", "", "12"},
    {"map", "/main/map", "/map", "query", "null", "12"},
    {"hashtag", "/main/hashtag", "/hashtag", "", "—", "—"},
    {"district", "/main/district", "/district", "", "—", "—"},
    {"sms_provider", "/main/sms_provider", "/sms_provider", "", "—", "—"},
    {"shelves", "/main/shelves", "/shelves", "query", "null", "12"},
    {"settings", "/main/settings", "/settings", "", "—", "—"},
    {"customize_form", "/main/settings/customize_form", "/main/settings/customize_form", "", "—", "—"},
    {"file_details", "/main/file_list/file_details", "/file_details", "params", "null", "12"},
    {"my_agency", "/main/my_agency", "/my_agency", "", "—", "—"},
    {"kelvaro_create", "/main/kelvaro_create", "/main/kelvaro_create", "shelves_id", "null", "12"},
    {"agent", "/main/my_agency/agent", "/main/my_agency/agent", "query", "(none)", "12"},
    {"filter", "/main/filter", "/filter", "query", "(none)", "12"},
    {"notes", "/main/notes", "/notes", "", "—", "—"},
    {"note_create", "/main/notes/note_create", "/main/notes/note_create", "query", "", "12"},
    {"task_create", "/main/notes/task_create", "/main/notes/task_create", "query", "", "12"},
    {"report", "/main/report", "/report", "query", "", "12"},
    {"transactions", "/main/settings/transactions", "/main/settings/transactions", "", "—", "—"},
    {"lock", "/main/settings/lock", "/main/settings/lock", "", "—", "—"},
    {"contact_list", "/main/contact_list", "/contact_list", "", "—", "—"},
    {"kelvaro_select", "/main/kelvaro_select", "/kelvaro_select", "shelves_id", "null", "12"},
    {"settings_design", "/main/settings/design", "/main/settings/design", "", "—", "—"},
    {"file_note", "/main/file/file_note", "/main/file/file_note", "query", "null", "12"},
    {"instagram", "/main/file/instagram", "/main/file/instagram", "query", "null", "12"},
    {"print", "/main/file/print", "/main/file/print", "fileId", "null", "12"},
    {"device_list", "/main/device_list", "/main/device_list", "query", "null", "12"},
    {"friend", "/main/file_list/friend", "/main/file_list/friend", "query", "null", "12"},
    {"match_filter", "/main/file_list/match_filter", "/main/file_list/match_filter", "query", "", "12"},
    {"channel", "/main/channel", "/main/channel", "", "—", "—"},
    {"channel_settings", "/main/channel/settings", "/main/channel/settings", "", "—", "—"},
    {"colleagues", "/colleagues", "/colleagues", "", "—", "—"},
    {"chat_list", "/chat_list", "/chat_list", "", "—", "—"},
    {"message_list", "/chat_list/message_list", "/chat_list/message_list", "query", "null", "12"},
};
// clang-format on

QString argumentAt(Router &router, const QString &location) {
    // A refused location gives a text that no row expects, so it shows up as a plain mismatch and
    // the current route is not read by mistake.
    if (!router.push(location)) return QStringLiteral("<no route>");
    return describeArgument(router.currentRoute()->state().argument);
}

}  // namespace

TEST(Routes, EveryRouteOpensByItsPathInBothRoutersWithItsArgumentRule) {
    // A new route therefore needs a row here. The check also keeps the index into routeTable()
    // within range.
    ASSERT_EQ(std::size(kRows), static_cast<size_t>(kRouteCount));
    // Both routers serve all the rows, so pages pile up on them; each check looks only at the page
    // pushed last.
    Router single(RouterKind::single, QStringLiteral("/"), QString());
    Router tab(RouterKind::desktopTab, QStringLiteral("/main"), QStringLiteral("file_3"));
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const RouteRow &row = kRows[i];
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(routeTable()[i].name, row.name) << "table order";
        for (Router *router : {&single, &tab}) {
            const QString path = QString::fromLatin1(router == &single ? row.singlePath : row.tabPath);
            // Checks the way from name to path; the push below checks the way back from path to
            // route.
            EXPECT_EQ(routeLocation(router->kind(), QString::fromLatin1(row.name)), path);
            // The expected texts are read as UTF-8 because the dash for no argument is not a
            // Latin-1 literal; names and paths are plain ASCII.
            EXPECT_EQ(argumentAt(*router, path), QString::fromUtf8(row.absent));
            EXPECT_EQ(router->currentRoute()->state().name, QString::fromLatin1(row.name));
            if (*row.parameter != 0) {
                // For the file route in the single router this gives /main/file?query=12.
                const QString given =
                    path + QStringLiteral("?") + QString::fromLatin1(row.parameter) + QStringLiteral("=12");
                EXPECT_EQ(argumentAt(*router, given), QString::fromUtf8(row.given));
            }
        }
    }
}

TEST(Routes, ArgumentRulesAtTheirEdges) {
    Router single(RouterKind::single, QStringLiteral("/"), QString());
    // Three rules meet here: openDoor accepts only the exact lower-case word true, add_account
    // counts even without a value, and shelves_id gives none for text that is not a number. A
    // missing query and an empty one also differ for the filter route.
    const struct {
        const char *location;
        const char *argument;
    } cases[] = {
        {"/main?openDoor=true", "true"},
        {"/main?openDoor=TRUE", "false"},
        {"/main?openDoor=1", "false"},
        {"/login?add_account", "true"},
        {"/login?add_account=", "true"},
        {"/main/kelvaro?shelves_id=12", "12"},
        {"/main/kelvaro?shelves_id=twelve", "(none)"},
        {"/main/kelvaro?shelves_id=", "(none)"},
        {"/main/kelvaro?shelves_id=-7", "-7"},
        {"/main/kelvaro_create", "null"},
        {"/main/file_list", ""},
        {"/chat_list/message_list", "null"},
        {"/main/filter", "(none)"},
        {"/main/filter?query=", ""},
    };
    // All cases share one router, so each is pushed on top of the one before, and the trace names
    // the location that failed.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(argumentAt(single, QString::fromLatin1(c.location)), QString::fromUtf8(c.argument));
    }
}

TEST(Routes, PathsBelongToTheirOwnRouterAndAreMatchedWhole) {
    Router tab(RouterKind::desktopTab, QStringLiteral("/main"), QStringLiteral("file_1"));
    Router single(RouterKind::single, QStringLiteral("/"), QString());
    // The path with the /main prefix belongs to the single router and the short one to the desktop
    // tab; neither router accepts the other's form for this route.
    EXPECT_FALSE(tab.push(QStringLiteral("/main/file")));
    EXPECT_FALSE(single.push(QStringLiteral("/file")));
    // A trailing slash or one more letter is enough for a refusal, so matching is not done by
    // prefix.
    EXPECT_FALSE(single.push(QStringLiteral("/main/file/")));
    EXPECT_FALSE(single.push(QStringLiteral("/main/files")));
    // The refused pushes leave the stack as it was, with only the first page on it.
    EXPECT_EQ(single.depth(), 1);
    EXPECT_EQ(single.currentLocation(), QStringLiteral("/"));
    // The query is left out of the match. The name is wrapped in std::string so that the text is
    // compared and not the pointer.
    EXPECT_EQ(matchRoute(RouterKind::desktopTab, QStringLiteral("/file?query=x"))->name, std::string("file"));
}

TEST(Routes, QueryValuesSurviveTheTripThroughTheLocation) {
    Router single(RouterKind::single, QStringLiteral("/"), QString());
    // Unless encoded, the & would end the value, the # would start a fragment, and the + could
    // come back as a blank. The literal %20 shows that the value is not decoded twice.
    const QString json = QStringLiteral(R"({"page_type":2,"file_id":"a&b=c#d+e %20 پرونده"})");
    ASSERT_TRUE(single.pushNamed(QStringLiteral("file"), {{QStringLiteral("query"), json}}));
    EXPECT_EQ(describeArgument(single.currentRoute()->state().argument), json);
    // The path leaves the query out, while currentLocation() includes it, as the desktop tab test
    // shows.
    EXPECT_EQ(single.currentPath(), QStringLiteral("/main/file"));
}

TEST(Routes, DesktopTabStartsAtSplashOnlyForTheMainTab) {
    // The tab named desktop is given /main but starts at the splash instead. Other tabs start at
    // the very location they are given, query included.
    Router main(RouterKind::desktopTab, QStringLiteral("/main"), QStringLiteral("desktop"));
    EXPECT_EQ(main.currentLocation(), QStringLiteral("/"));
    Router other(RouterKind::desktopTab, QStringLiteral("/file_list?query=abc"),
                 QStringLiteral("file_list_2"));
    EXPECT_EQ(other.currentLocation(), QStringLiteral("/file_list?query=abc"));
    EXPECT_EQ(describeArgument(other.currentRoute()->state().argument), QStringLiteral("abc"));
}

TEST(Routes, BackStepsAndARefusingPage) {
    Router single(RouterKind::single, QStringLiteral("/"), QString());
    // The first page of a router cannot be popped, so the stack is never emptied by going back.
    EXPECT_FALSE(single.canPop());
    EXPECT_FALSE(single.pop());
    ASSERT_TRUE(single.pushNamed(QStringLiteral("notes")));
    ASSERT_TRUE(single.pushNamed(QStringLiteral("note_create")));
    // The page on top is asked before it is removed, and false keeps it there. An empty function,
    // as set further down, raises no objection.
    single.currentRoute()->willPop = [] { return false; };
    EXPECT_FALSE(single.pop());
    EXPECT_EQ(single.currentPath(), QStringLiteral("/main/notes/note_create"));
    single.currentRoute()->willPop = {};
    EXPECT_TRUE(single.pop());
    EXPECT_EQ(single.currentPath(), QStringLiteral("/main/notes"));
    ASSERT_TRUE(single.go(QStringLiteral("/login?add_account=true")));
    // The stack held the first page and the notes before this; go() puts the new page in place of
    // them, while a push would have added to them.
    EXPECT_EQ(single.depth(), 1);
}

TEST(Routes, RegisteredPageBuilderReplacesThePlaceholder) {
    setRoutePageBuilder(QStringLiteral("hashtag"), [](const RouteState &state) {
        // The state's key is put into the object name, so the check below can see that the builder
        // received the state of this very route.
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("realHashtag_") + state.pageKey);
        return page;
    });
    Router single(RouterKind::single, QStringLiteral("/"), QString());
    ASSERT_TRUE(single.pushNamed(QStringLiteral("hashtag")));
    // The key starts with the route's name and a # sign; what follows is not fixed, so only the
    // beginning is compared.
    EXPECT_TRUE(single.currentPage()->objectName().startsWith(QStringLiteral("realHashtag_hashtag#")));
    // An empty function takes the builder out again, so the next push shows the placeholder. It
    // also keeps the registration, which holds for the whole process, from reaching later tests.
    setRoutePageBuilder(QStringLiteral("hashtag"), {});
    ASSERT_TRUE(single.pushNamed(QStringLiteral("hashtag")));
    EXPECT_EQ(single.currentPage()->objectName(), QStringLiteral("placeholder_hashtag"));
}
