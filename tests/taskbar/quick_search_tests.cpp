// The quick search on a real store: the file by its automatic code as each rank sees it, the
// route arguments of the searches, the taskbar's three modes, the dialog's holder and the rights
// that decide the shortcuts.

#include "common/app_folders.h"
#include "data/sync/store_access.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/toast.h"
#include "features/desktop/quick_search.h"
#include "features/desktop/taskbar_holder.h"
#include "taskbar_fixture.h"
#include "kit_host_edit.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::desktop;
using db::Json;

// Inherits everything from the agency fixture, so each test starts with the owner signed in and no
// property file stored; a test puts the files it needs.
class QuickSearchTest : public AgencyStoreTest {};

// Code 77 is stored too, but under the account named other, so a lookup by the signed-in owner has
// to miss it. That row tells a search kept to the account from one over the whole store.
TEST_F(QuickSearchTest, FileByCodeReadsDigitsOfEveryScriptAndKeepsToTheAccount) {
    const Id mine = file(123, owner.id);
    file(77, other.id);
    struct Case {
        const char *text;
        bool found;
    };
    // The fifth row mixes three scripts in one number: Persian 1, Latin 2 and Arabic-Indic 3 must
    // still read as 123. "12" is a prefix of a stored code and "12a" has a trailing letter; both
    // must miss, so the match is on the whole number.
    const Case cases[] = {
        {"123", true}, {"  123 ", true}, {"۱۲۳", true}, {"١٢٣", true}, {"۱2٣", true},
        {"12", false}, {"abc", false},   {"12a", false}, {"", false},   {"77", false},
    };
    for (const Case &c : cases) {
        const auto found = sync::findFileByCode(files(), QString::fromUtf8(c.text));
        EXPECT_EQ(found.has_value(), c.found) << c.text;
        if (found) {
            EXPECT_EQ(found->id, mine) << c.text;
        }
    }
}

// The stored file belongs to the owner, so the vice manager's hit shows that this rank sees the
// owner's files without any sharing.
TEST_F(QuickSearchTest, FileByCodeHidesWhatTheRankMayNotSee) {
    file(5, owner.id);
    // The agent and the secretary see files only through binders shared with them; none are.
    struct Case {
        const char *who;
        User user;
        bool found;
    };
    for (const Case &c : {Case{"owner", owner, true}, Case{"vice", vice, true}, Case{"secretary", secretary, false},
                          Case{"agent", agent, false}}) {
        // Switching the account is enough: the same store and file give another answer for the
        // next user.
        signIn(c.user);
        EXPECT_EQ(sync::findFileByCode(files(), "5").has_value(), c.found) << c.who;
    }
    // With no current user even an existing code stays unfound.
    signIn(std::nullopt);
    EXPECT_FALSE(sync::findFileByCode(files(), "5"));
}

// The records are compared as dumped text, so the order of the keys and the compact spacing count
// as well as the values. A key added or moved in a record changes the expected string.
TEST_F(QuickSearchTest, ArgumentRecordsAreWrittenAsTheListAndDetailsPagesRead) {
    EXPECT_EQ(routes::freeTextSearchArgs(QStringLiteral("ویلا 12")).toRouteMap().dump(),
              R"({"filters":[{"key":"quick_search","value":{"value_1":"ویلا 12"},"enabled":true},)"
              R"({"key":"trade_ref","value":{"value_1":"1","value_2":"16"},"enabled":true}],)"
              R"("channel_page":false,"page_title":"نتایج جستجو \"ویلا 12\"","remove_when_delete":true,)"
              R"("is_search":false,"is_filtered":true,"lottie_animation":"","can_set_archive_date":false})");

    // The picture's path depends on where the assets folder lies on the running machine, so it is
    // built here and spliced between the two raw strings below.
    const std::string empty = (assetsFolder() + "/image/placeholder/kelvaro_empty.webp").toStdString();
    // Unlike the free text record, this one adds the ignore_delete filter, sets remove_when_delete
    // to false and names a picture for the empty list.
    EXPECT_EQ(routes::buildCodeSearchFilter(QStringLiteral("A-12")).toRouteMap().dump(),
              R"({"filters":[{"key":"code.manual","value":{"value_1":"A-12"},"enabled":true},)"
              R"({"key":"trade_ref","value":{"value_1":"1","value_2":"16"},"enabled":true},)"
              R"({"key":"ignore_delete","value":{"value_1":"true"},"enabled":true}],)"
              R"("channel_page":false,"page_title":"فایل های شناسه A-12","remove_when_delete":false,)"
              R"("is_search":false,"is_filtered":true,"lottie_animation":")" +
                  empty + R"(","can_set_archive_date":false})");

    EXPECT_EQ(routes::foundFileDetailsArgs(42).toRouteMap().dump(),
              R"({"channel_page":false,"current_id":-1,"filters":[],"page":1,"file_id":42})");

    // Trade and property type are left out of the record while they are unset, rather than written
    // as null or zero.
    EXPECT_EQ(routes::advancedSearchArgs().toJson().dump(),
              R"({"filters":[],"can_change_trade":true,"return_results":false})");
    // Once set, the two types are appended at the end, and can_change_trade reads false although
    // the test never touches it.
    routes::FileFilterArgs set;
    set.tradeType = 2;
    set.propertyType = 51;
    set.returnResults = true;
    EXPECT_EQ(set.toJson().dump(),
              R"({"filters":[],"can_change_trade":false,"return_results":true,"trade_type":2,"property_type":51})");
}

// Three files differ in identifier and bin state but share code and address, so whichever come
// back were picked by the text and the bin alone.
TEST_F(QuickSearchTest, IdentifierAndFreeTextSearchesFindWhatTheListWouldShow) {
    // The list evaluates these filters locally: the identifier search includes the bin.
    auto manual = [&](const char *code, bool binned) {
        File f;
        f.userId.setTargetId(owner.id);
        f.autoCode = 900;
        f.tradeType = 2;
        f.propertyType = 50;
        f.manualCode = QString::fromUtf8(code);
        f.address = QStringLiteral("خیابان گلها");
        f.recycleBin = binned;
        return box<File>().put(f);
    };
    const Id live = manual("AB-12", false);
    const Id binned = manual("XAB-1", true);
    manual("ZZ", false);
    // Builds the query from the filters in the route arguments and runs it on the box, so the
    // arguments are tested by what they match and not just by their text. The ids are sorted
    // because the comparison below needs a fixed order.
    auto matching = [&](const routes::FileListArgs &args) {
        const auto q = sync::buildFileFilterQuery(files(), 0, 0, args.filters);
        std::vector<Id> ids;
        for (const File &f : box<File>().find(q.combined())) ids.push_back(f.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // "AB" stands at the start of AB-12 and inside XAB-1, so the identifier matches anywhere in
    // the text; ZZ stays out.
    EXPECT_EQ(matching(routes::buildCodeSearchFilter("AB")), (std::vector<Id>{live, binned}));
    // Free text doesn't look at the identifier: no address contains "AB", so nothing matches.
    EXPECT_EQ(matching(routes::freeTextSearchArgs("AB")).size(), 0u);
    // All three addresses hold the word, but the binned file is left out, which gives two.
    EXPECT_EQ(matching(routes::freeTextSearchArgs("گلها")).size(), 2u);
}

TEST_F(QuickSearchTest, TaskbarModes) {
    const Id found = file(123, owner.id);
    struct Case {
        QString mode;
        QString text;
        // Empty: nothing opens.
        QString route, title, kind, iconKey;
        QString toast;
    };
    const QString list = QStringLiteral("file_list");
    // Empty text opens nothing in any mode, yet two spaces in the all mode count as text and open
    // the list. The identifier's title keeps the spaces as typed, hence the double space before
    // A-12. An unknown code gives a toast and no page.
    const Case cases[] = {
        {kSearchModeAll, "", "", "", "", "", ""},
        {kSearchModeCode, "", "", "", "", "", ""},
        {kSearchModeIdentifier, "", "", "", "", "", ""},
        {kSearchModeAll, "  ", list, "نتایج جستجو", "icon", "search", ""},
        {kSearchModeAll, "ویلا", list, "نتایج جستجو", "icon", "search", ""},
        {kSearchModeCode, "123", "file_details", "جستجوی 123", "image", "file_details", ""},
        {kSearchModeCode, "999", "", "", "", "", sync::kFileCodeNotFound},
        {kSearchModeIdentifier, " A-12 ", list, "جستجوی  A-12 ", "icon", "search", ""},
    };
    for (const Case &c : cases) {
        const TaskbarSearchResult r = runTaskbarQuickSearch(c.mode, c.text, files());
        const QString label = c.mode + " [" + c.text + "]";
        EXPECT_EQ(r.toast, c.toast) << label.toStdString();
        // Must be an ASSERT: the checks below dereference the page, which rows without a route
        // don't have.
        ASSERT_EQ(r.page.has_value(), !c.route.isEmpty()) << label.toStdString();
        if (!r.page) continue;
        EXPECT_EQ(r.page->routeName, c.route) << label.toStdString();
        EXPECT_EQ(r.page->title, c.title) << label.toStdString();
        EXPECT_EQ(r.page->iconKind, c.kind) << label.toStdString();
        EXPECT_EQ(r.page->iconValue, c.iconKey) << label.toStdString();
    }
    // The page's arguments travel as JSON in its query: under "params" for the details page, under
    // "query" for the lists.
    const auto code = runTaskbarQuickSearch(kSearchModeCode, "123", files());
    EXPECT_EQ(Json::parse(code.page->query.value("params").toStdString())["file_id"], found);
    // The identifier is searched without its spaces.
    const auto identifier = runTaskbarQuickSearch(kSearchModeIdentifier, " A-12 ", files());
    const Json args = Json::parse(identifier.page->query.value("query").toStdString());
    EXPECT_EQ(args["filters"][0]["value"]["value_1"], "A-12");
    EXPECT_EQ(args["page_title"], "فایل های شناسه A-12");
    const auto all = runTaskbarQuickSearch(kSearchModeAll, "ویلا", files());
    EXPECT_EQ(Json::parse(all.page->query.value("query").toStdString())["page_title"], "نتایج جستجو \"ویلا\"");
}

TEST_F(QuickSearchTest, TaskbarHolderSearchesTheOpenStoreOnly) {
    const Id found = file(123, owner.id);
    TaskbarHolder holder(&local);
    EXPECT_EQ(holder.accountScope().account.id, owner.id);
    const TaskbarSearchResult code = holder.search(kSearchModeCode, "123");
    ASSERT_TRUE(code.page.has_value());
    EXPECT_EQ(Json::parse(code.page->query.value("params").toStdString())["file_id"], found);
    EXPECT_EQ(holder.search(kSearchModeCode, "999").toast, sync::kFileCodeNotFound);
    // A store that is not open, or none at all: nobody signed in and nothing found, no throw.
    sync::LocalStore closed;
    // Neither holder may report an unknown code: the toast stays empty, unlike the 999 search
    // above, because no store was searched.
    for (TaskbarHolder none : {TaskbarHolder(&closed), TaskbarHolder(nullptr)}) {
        EXPECT_FALSE(none.search(kSearchModeCode, "123").page.has_value());
        EXPECT_TRUE(none.search(kSearchModeCode, "123").toast.isEmpty());
        EXPECT_EQ(none.accountScope().account.id, User{}.id);
    }
}

// The owner stays signed in throughout, so the answers must come from the user handed in and not
// from the store's current one.
TEST_F(QuickSearchTest, RightsOfTheShortcutsAndTheAdvancedSearch) {
    struct Case {
        const char *who;
        User user;
        bool manager, addFiles, advanced;
    };
    // Owner and vice manager hold no access value, so their rank alone grants both rights. For the
    // secretary and the agents the stored access decides: add doesn't bring the advanced search,
    // nor the other way round.
    const Case cases[] = {
        {"owner", owner, true, true, true},
        {"vice manager", vice, true, true, true},
        {"secretary with add", secretary, false, true, false},
        {"agent without rights", agent, false, false, false},
        {"agent with advanced search", searcher, false, false, true},
        {"nobody", User{}, false, false, false},
    };
    for (const Case &c : cases) {
        const sync::AccountScope scope{c.user, &local.entityBox<sync::UserRepository>()};
        EXPECT_EQ(sync::isManagerLevel(scope), c.manager) << c.who;
        EXPECT_EQ(sync::mayAddFiles(c.user), c.addFiles) << c.who;
        EXPECT_EQ(sync::canAdvancedSearch(scope), c.advanced) << c.who;
    }
}

TEST_F(QuickSearchTest, DialogHolderFindsByCodeOrIdentifier) {
    const Id found = file(123, owner.id);
    QuickSearchHolder holder(local);
    EXPECT_EQ(holder.state().mode, CodeSearchType::autoCode);
    EXPECT_TRUE(holder.state().text.isEmpty());
    EXPECT_TRUE(holder.advancedSearchShown());

    // An empty field is searched too, and finds nothing.
    holder.add(QuickSearchFindPressed{});
    EXPECT_EQ(holder.state().status, QuickSearchState::Status::notFound);

    // The field's text is kept as typed, spaces and Persian digits included; the code lookup does
    // the trimming and reading of digits.
    holder.add(QuickSearchTextEdited{QStringLiteral(" ۱۲۳ ")});
    holder.add(QuickSearchFindPressed{});
    ASSERT_EQ(holder.state().status, QuickSearchState::Status::pushRoute);
    EXPECT_EQ(holder.state().route, "file_details");
    EXPECT_EQ(Json::parse(holder.state().query.value("params").toStdString())["file_id"], found);

    holder.add(QuickSearchModeChosen{CodeSearchType::manual});
    EXPECT_EQ(holder.state().text, " ۱۲۳ ");
    holder.add(QuickSearchFindPressed{});
    ASSERT_EQ(holder.state().status, QuickSearchState::Status::pushRoute);
    EXPECT_EQ(holder.state().route, "file_list");
    const Json args = Json::parse(holder.state().query.value("query").toStdString());
    EXPECT_EQ(args["filters"][0]["key"], "code.manual");
    // The identifier loses its outer spaces but keeps its Persian digits, where the code search
    // reads them as a number.
    EXPECT_EQ(args["filters"][0]["value"]["value_1"], "۱۲۳");

    holder.add(QuickSearchAdvancedPressed{});
    EXPECT_EQ(holder.state().route, "filter");
    EXPECT_EQ(holder.state().query.value("query"), R"({"filters":[],"can_change_trade":true,"return_results":false})");

    // A fresh dialog starts at the automatic code; an agent without the right gets no advanced search.
    signIn(agent);
    QuickSearchHolder agents(local);
    EXPECT_EQ(agents.state().mode, CodeSearchType::autoCode);
    EXPECT_FALSE(agents.advancedSearchShown());
    int emitted = 0;
    // Counts state changes, so the refused press is seen to change nothing at all, rather than to
    // leave a state that looks the same.
    QObject::connect(&agents, &StateHolderBase::stateChanged, [&] { ++emitted; });
    agents.add(QuickSearchAdvancedPressed{});
    EXPECT_EQ(emitted, 0);
    agents.add(QuickSearchTextEdited{QStringLiteral("123")});
    agents.add(QuickSearchFindPressed{});
    // Code 123 exists, but no binder shares it with the agent, so the dialog answers as for an
    // unknown code.
    EXPECT_EQ(agents.state().status, QuickSearchState::Status::notFound);
}

class QuickSearchDialogTest : public AgencyStoreTest {
protected:
    void SetUp() override {
        AgencyStoreTest::SetUp();
        window.resize(1000, 700);
        window.show();
        // Toasts must land under this window, because toasts() searches its children.
        kelvaro::test::useToastHost(&window);
    }
    // The window dies with the fixture, so the toast host must not keep pointing at it in the next
    // test.
    void TearDown() override { kelvaro::test::useToastHost(nullptr); }
    SearchDialog *open() {
        SearchDialog *d = showQuickSearchDialog(&window, new QuickSearchHolder(local));
        // Waits for the opening to finish, five seconds at most, before a test clicks into the
        // dialog.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->progress() >= 1.0; }, 5000));
        return d;
    }
    // Looked up by name at every call, so no test holds on to a field pointer across a change of
    // mode.
    AppTextInput *field(SearchDialog *d) { return d->content()->findChild<AppTextInput *>("quickSearchCode"); }
    QStringList toasts() const {
        QStringList out;
        for (auto *t : window.findChildren<ToastOverlay *>()) out << t->text();
        return out;
    }
    QWidget window;
};

TEST_F(QuickSearchDialogTest, ModesHintsAndTheUnknownCode) {
    SearchDialog *d = open();
    EXPECT_EQ(d->options().title, "جستجو");
    EXPECT_EQ(d->options().width, 550);
    ASSERT_NE(field(d), nullptr);
    EXPECT_EQ(field(d)->lineEdit()->placeholderText(), "کد فایل را وارد کنید");
    EXPECT_NE(d->findChild<QWidget *>("quickSearchAdvanced"), nullptr);

    // Typed in Persian digits, as the keyboard's own characters.
    for (const QChar c : QStringLiteral("۹۹۹"))
        QTest::sendKeyEvent(QTest::Click, field(d)->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    EXPECT_EQ(field(d)->text(), "۹۹۹");
    QTest::mouseClick(d->content()->findChild<AppButton *>("quickSearchFind"), Qt::LeftButton);
    EXPECT_EQ(toasts(), QStringList{sync::kFileCodeNotFound});
    // The text stays, also across a change of mode, which shows the identifier's hint.
    QTest::mouseClick(d->content()->findChild<AppButton *>("quickSearchMode"), Qt::LeftButton);
    ASSERT_NE(field(d), nullptr);
    EXPECT_EQ(field(d)->lineEdit()->placeholderText(), "شناسه فایل را وارد کنید");
    EXPECT_EQ(field(d)->text(), "۹۹۹");
    // A failed search leaves the dialog open for another try.
    EXPECT_TRUE(d->isVisible());
}

TEST_F(QuickSearchDialogTest, NoAdvancedSearchWithoutTheRight) {
    signIn(agent);
    SearchDialog *d = open();
    // The button must be missing from the widget tree, not just hidden. The dialog is opened anew
    // for each account.
    EXPECT_EQ(d->findChild<QWidget *>("quickSearchAdvanced"), nullptr);
    d->close();
    signIn(searcher);
    d = open();
    EXPECT_NE(d->findChild<QWidget *>("quickSearchAdvanced"), nullptr);
}

}  // namespace
}  // namespace kelvaro::test
