// The file details holder on a real store and the stand-in service: the pager's list rebuilt
// from the arguments a file list hands over (the same files in the same order, for the owner
// and for an agent), the single-file and broken starts, the visit-result filter, and each
// action's request, its states and the delayed close after a removal.

#include <QElapsedTimer>
#include <QTest>

#include "data/sync/file_rules.h"
#include "data/sync/record_helpers.h"
#include "data/sync/store_access.h"
#include "common/navigation.h"
#include "common/widgets/desktop_page_panel.h"
#include "features/file_details/file_details_holder.h"
#include "features/file_details/file_details_page.h"
#include "features/shared/file_card.h"
#include "file_list_fixture.h"
#include "network/api_hub.h"
#include "test_env.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::file_details;

// Serialises the arguments to the JSON text of a route. The tests start the holder and the page
// from this text, so a field that is lost in writing or parsing shows up as a wrong pager.
QString text(const routes::FileDetailsArgs &args) {
    return QString::fromStdString(args.toRouteMap().dump());
}

// A file without a server id yields an empty string instead of being skipped, so the result keeps
// one entry per file and can be compared position by position.
std::vector<QString> serverIds(const std::vector<FileItem> &files) {
    std::vector<QString> out;
    for (const FileItem &f : files) out.push_back(f.file.serverId.value_or(QString()));
    return out;
}

class DetailsHolderTest : public FileListTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because the rest of this method works with the inherited
        // store and owner account.
        FileListTest::SetUp();
        initApiClient(
            hub, [] {}, [] {}, [] {}, [] {}, [](const QString &, const QString &) {}, [] { return true; }, {},
            serviceBaseUrl(scope));
        hub.showMessage = [this](const QString &t) { shown << t; };
        // The token pair registered here is the same one that signIn writes onto the user. Change
        // both together, or the service and the signed-in account no longer agree.
        serviceControl(scope, "POST", "/__state",
                       Json{{"tokens", Json::array({{{"access_token", "a1"}, {"refresh_token", "r1"}}})}});
        signIn(owner);
    }
    // Takes the user by value, adds the tokens and writes the whole record back to the store. A
    // stale copy would therefore overwrite newer stored fields, which is why the tests pass a
    // record just read from the box. The repository's current user, the stored record and
    // local.currentUser are all set, so that they agree.
    void signIn(User user) {
        user.accessToken = QStringLiteral("a1");
        user.refreshToken = QStringLiteral("r1");
        user.loggedIn = true;
        auto &users = local.entityBox<UserRepository>();
        setCurrentUser(users, user);
        box<User>().put(user);
        loadCurrentUser(local);
        local.currentUser = user;
    }
    // The delay is the pause in milliseconds between a removal and the change to the removed
    // state. Tests that check the pause pass their own value and choose their waits to be longer
    // than it.
    std::unique_ptr<FileDetailsStateHolder> details(int removalDelay = 250) {
        FileDetailsServices s;
        s.local = &local;
        s.hub = &hub;
        s.toast = [this](const QString &t, ToastStatus) { toasts << t; };
        s.removalDelayMs = removalDelay;
        return std::make_unique<FileDetailsStateHolder>(std::move(s));
    }
    // Returns right after adding the start event. Its callers read the state without waiting, so
    // they also rely on the start being handled synchronously.
    std::unique_ptr<FileDetailsStateHolder> startedDetails(const QString &params) {
        auto h = details();
        h->add(FileDetailsStarted{params});
        return h;
    }
    // The list as a file list shows it after `pages` pages, and the arguments its card hands on.
    std::pair<std::vector<QString>, routes::FileDetailsArgs> openedList(const FileListArgs &args, int pages,
                                                                      int tapped) {
        // started already brings the first page, so the loop counts from 1: three pages mean two
        // further requests. The tapped index is 0-based and has to lie inside the loaded pages,
        // otherwise at throws and the test fails there. The ids and the arguments come from the
        // same state, which makes them comparable.
        auto list = started(args);
        for (int p = 1; p < pages; ++p) list->add(FileListNextPageRequested{});
        const FileListState &s = list->state();
        return {ids(s), fileDetailsArgsFromCard(s, s.files.at(std::size_t(tapped)))};
    }
    // Reads the service's log anew on each call and compares paths exactly, so a trailing slash
    // matters. The log grows over the whole test: a second request to the same path gives a size
    // of 2, not 1.
    Json requestsTo(const std::string &path) {
        Json out = Json::array();
        for (const Json &r : serviceRequests(scope))
            if (r["path"] == path) out.push_back(r);
        return out;
    }
    // Keeps the event loop turning while it waits. With a plain sleep a pending timer could not
    // fire, and a test that expects nothing to happen would pass without having checked anything.
    static void waitMs(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    ApiHub hub;
    // The test framework builds a new fixture object for each test, so each test asks for its own
    // scope, and the request log is read by that scope.
    QString scope = uniqueScope();
    QStringList shown, toasts;
};

// Opens a list, taps a card and rebuilds the pager from the card's arguments alone. The 230 sale
// files give enough for several pages, and the 40 rent files are there to be left out wherever the
// list leaves them out.
TEST_F(DetailsHolderTest, ThePagerShowsTheOpeningListsFilesInItsOrder) {
    // Only the sale binder names the agent. That is what makes the agent's filtered and searched
    // lists hold sale files alone, which the last check of the loop relies on.
    const Kelvaro sale = binder(1, 50, QStringLiteral("k-sale"), QStringList{QStringLiteral("u-agent")});
    const Kelvaro rent = binder(2, 50, QStringLiteral("k-rent"));
    cabinet({sale}, true);
    cabinet({rent}, false);
    files(230, 1, 50, QStringLiteral("sale"));
    files(40, 2, 50, QStringLiteral("rent"));

    FileListArgs binderArgs;
    binderArgs.kelvaroId = std::int64_t(sale.id);
    binderArgs.tradeType = 1;
    binderArgs.propertyType = 50;
    binderArgs.pageTitle = QStringLiteral("فروش آپارتمان");
    FileListArgs filtered;
    filtered.isFiltered = true;
    filtered.pageTitle = QStringLiteral("فایل ها");
    FileListArgs search;
    search.isSearch = true;
    search.tradeType = -1;
    search.propertyType = 50;

    struct Case {
        const char *name;
        FileListArgs args;
        bool agent;
        int pages;
        int tapped;
    };
    // The cases vary who looks, which kind of list is open, how many pages are loaded and which
    // card is tapped. Index 0 covers the start of the list, while 215 is tapped after three pages
    // and 120 after two.
    const std::vector<Case> cases = {
        {"binder, third page", binderArgs, false, 3, 215},
        {"binder, first page", binderArgs, false, 1, 0},
        {"filtered by the owner", filtered, false, 2, 120},
        {"filtered by an agent", filtered, true, 3, 150},
        {"search by an agent", search, true, 1, 99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The account is switched before the list is opened, and its record is read fresh because
        // signIn writes the whole record back. List and pager are then both built for the same
        // user.
        if (c.agent) signIn(*box<User>().get(agent.id));
        else signIn(*box<User>().get(owner.id));
        const auto [shownIds, args] = openedList(c.args, c.pages, c.tapped);
        auto h = startedDetails(text(args));
        ASSERT_EQ(h->state().status, FileDetailsStatus::normal);
        // Compares the complete sequence, so a pager with more files than were loaded, fewer files
        // or another order fails, even if the tapped file itself were right.
        EXPECT_EQ(serverIds(h->state().files), shownIds);
        EXPECT_EQ(h->state().currentIndex, c.tapped);
        if (c.agent) {
            for (const FileItem &f : h->state().files) EXPECT_EQ(f.file.tradeType, 1);
        }
    }
}

// Calls rebuildPagerFiles directly, without a holder. The owner's count of 2 comes first in each
// round: it shows that the files are there to be found, so the agent's empty result comes from the
// account and not from missing data.
TEST_F(DetailsHolderTest, AnAgentsRelatedAndChannelFilesComeFromTheSharedBindersOnly) {
    cabinet({binder(6, 50, QStringLiteral("k-hidden"))}, false);
    const File offer = oneFile(2, 50, QStringLiteral("offer"));
    oneFile(6, 50, QStringLiteral("req-1"));
    oneFile(6, 50, QStringLiteral("req-2"));
    for (FileListPageType kind : {FileListPageType::match, FileListPageType::channel}) {
        SCOPED_TRACE(fileListPageTypeText(kind).toStdString());
        routes::FileDetailsArgs args;
        args.pageType = kind;
        args.tradeType = 6;
        args.propertyType = 50;
        // The related files are asked for by the offer's server id, not by its local id.
        args.matchFileId = offer.serverId;
        signIn(*box<User>().get(owner.id));
        EXPECT_EQ(rebuildPagerFiles(local, args, currentAccount(local)).size(), 2u);
        // No binder of these files is shared with the agent: the pager shows none of them.
        signIn(*box<User>().get(agent.id));
        EXPECT_TRUE(rebuildPagerFiles(local, args, currentAccount(local)).empty());
    }
    // A binder for the same trade and property type is now shared with the agent. The two requests
    // stored earlier are unchanged, yet the agent's count goes from 0 to 2, so the binder decides
    // and not a mark on the file.
    cabinet({binder(6, 50, QStringLiteral("k-shared"), QStringList{QStringLiteral("u-agent")})}, true);
    routes::FileDetailsArgs args;
    args.pageType = FileListPageType::match;
    args.tradeType = 6;
    args.propertyType = 50;
    signIn(*box<User>().get(agent.id));
    EXPECT_EQ(rebuildPagerFiles(local, args, currentAccount(local)).size(), 2u);
}

TEST_F(DetailsHolderTest, StartsWithOneFileOrNoneAndFromBrokenArguments) {
    const File one = oneFile(1, 50, QStringLiteral("one"));
    files(5, 1, 50, QStringLiteral("more"));
    // Archived meanwhile: it no longer belongs to the list of live sale files.
    const File archived = oneFile(9, 50, QStringLiteral("archived"));
    struct Case {
        const char *name;
        QString params;
        std::vector<QString> files;
        int index;
        FileDetailsStatus status;
    };
    // A file id asks for one file, whereas a current id without a file id names the tapped card of
    // a list. leftTheList is a copy of notTapped with another current id, so those two cases
    // differ in nothing but whether the tapped file is still stored.
    routes::FileDetailsArgs single;
    single.fileId = std::int64_t(one.id);
    single.currentId = -1;
    routes::FileDetailsArgs missing;
    missing.fileId = 999999;
    routes::FileDetailsArgs notTapped;
    notTapped.tradeType = 1;
    notTapped.propertyType = 50;
    notTapped.currentId = 424242;
    routes::FileDetailsArgs leftTheList = notTapped;
    leftTheList.currentId = std::int64_t(archived.id);
    const auto normal = FileDetailsStatus::normal;
    // Two kinds of missing file end differently: a single file that is not stored gives the normal
    // state with an empty list, a tapped list file that is not stored gives gone. Unreadable
    // arguments also end in normal and empty. The index stays 0 in all six cases.
    const std::vector<Case> cases = {
        {"a single file", text(single), {QStringLiteral("one")}, 0, normal},
        {"a single file not stored", text(missing), {}, 0, normal},
        // Never another file of the list in the tapped one's place.
        {"a tapped file no longer stored", text(notTapped), {}, 0, FileDetailsStatus::gone},
        {"a tapped file that left the list", text(leftTheList), {QStringLiteral("archived")}, 0, normal},
        {"not JSON", QStringLiteral("{oops"), {}, 0, normal},
        {"no page", QStringLiteral(R"({"channel_page":false,"current_id":1,"filters":[]})"), {}, 0, normal},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto h = startedDetails(c.params);
        EXPECT_EQ(h->state().status, c.status);
        EXPECT_EQ(serverIds(h->state().files), c.files);
        EXPECT_EQ(h->state().currentIndex, c.index);
    }
}

TEST_F(DetailsHolderTest, AVisitTagKeepsTheFilesWithThatResult) {
    const File request = oneFile(5, 50, QStringLiteral("req"));
    const std::vector<File> offers = files(4, 1, 50, QStringLiteral("offer"));
    // A tag links an offer and a request by their server ids. The fourth offer gets none, so that
    // the filter also meets a file without any visit result.
    auto tag = [&](const File &offer, VisitResult r) {
        MatchTag t;
        t.propertyFileId = offer.serverId;
        t.requestFileId = request.serverId;
        t.propertyType = 50;
        t.result = r;
        box<MatchTag>().put(t);
    };
    tag(offers[0], VisitResult::visited);
    tag(offers[1], VisitResult::notSuitable);
    tag(offers[2], VisitResult::visited);
    struct Case {
        std::int64_t tag;
        std::vector<QString> kept;
    };
    // Traced through the data: 2 keeps the two visited offers with offer-2 before offer-0, 1 keeps
    // the unsuitable offer-1, and 0 keeps offer-3, for which no tag was stored.
    for (const Case &c : std::vector<Case>{{2, {"offer-2", "offer-0"}}, {1, {"offer-1"}}, {0, {"offer-3"}}}) {
        SCOPED_TRACE(c.tag);
        routes::FileDetailsArgs args;
        args.tradeType = 1;
        args.propertyType = 50;
        args.matchTag = c.tag;
        args.matchFileId = request.serverId;
        auto h = startedDetails(text(args));
        EXPECT_EQ(serverIds(h->state().files), c.kept);
    }
}

// The edit button asks the holder: an agent without the edit right edits only its own files.
TEST_F(DetailsHolderTest, TheEditCheckRefusesAnotherAgentsFileWithoutAnEmission) {
    const File ownersFile = oneFile(1, 50, "e-owner");
    const File agentsFile = oneFile(1, 50, "e-agent", [&](File &f) { f.agentId.setTargetId(agent.id); });
    auto h = details();
    // Counts emissions to show that the answer is put into the state silently. Whoever asks has to
    // read editRefusal right after add, because no signal follows.
    int emitted = 0;
    QObject::connect(h.get(), &StateHolderBase::stateChanged, [&] { ++emitted; });
    h->add(FileEditAsked{ownersFile});
    EXPECT_FALSE(h->state().editRefusal);
    // The account changes while the holder lives on. The same file that passed for the owner is
    // now refused, so the check has to use the user signed in at the moment of asking.
    signIn(*box<User>().get(agent.id));
    h->add(FileEditAsked{ownersFile});
    EXPECT_EQ(h->state().editRefusal, sync::kEditAccessRefused);
    h->add(FileEditAsked{agentsFile});
    // An allowed file clears the earlier refusal. Without that, one refused file would block the
    // edit button for the files after it.
    EXPECT_FALSE(h->state().editRefusal);
    EXPECT_EQ(emitted, 0);
}

TEST_F(DetailsHolderTest, ActionsSendTheirRequestsAndReloadOrClose) {
    files(3, 1, 50, QStringLiteral("f"));
    routes::FileDetailsArgs args;
    args.tradeType = 1;
    args.propertyType = 50;
    auto h = startedDetails(text(args));
    ASSERT_EQ(h->state().files.size(), 3u);
    // The counter runs through the whole test, and each later wait names the next total. A step
    // added in between that emits shifts all the numbers after it.
    int emitted = 0;
    QObject::connect(h.get(), &StateHolderBase::stateChanged, [&] { ++emitted; });
    const QString first = h->state().files[0].file.serverId.value_or(QString());

    // Pin: the file is read again in place, the page stays.
    h->add(FileActionRequested{{QStringLiteral("pin"), first, true, std::nullopt}, 0});
    // The emission is the sign that the answer has arrived and the file was read again, so the
    // expectations on the state come after this wait.
    ASSERT_TRUE(waitUntil([&] { return emitted == 1; }));
    EXPECT_EQ(requestsTo("/v1/property/pin").size(), 1u);
    EXPECT_EQ(h->state().status, FileDetailsStatus::normal);
    // A pin is stored as a list of the server ids of the users who pinned the file, hence the
    // check for the owner's id and not for a flag.
    EXPECT_TRUE(h->state().files[0].file.pin.value_or(QStringList()).contains(QStringLiteral("u-owner")));

    // Label: the same.
    h->add(FileActionRequested{{QStringLiteral("label"), first, std::int64_t(4), std::nullopt}, 0});
    ASSERT_TRUE(waitUntil([&] { return emitted == 2; }));
    EXPECT_EQ(h->state().files[0].file.label, 4);
    EXPECT_EQ(requestsTo("/v1/property/label").back()["body"], (Json{{"property_id", first.toStdString()}, {"type", 4}}));

    // A refused pin keeps the file and still rebuilds the page.
    serviceOverride(scope, "/v1/property/pin", 500, Json{{"statusCode", 500}, {"message", "نشد"}});
    h->add(FileActionRequested{{QStringLiteral("pin"), first, false, std::nullopt}, 0});
    // The service answered 500, yet the count still goes from 2 to 3. The pin list keeps the owner
    // although the request asked to take the pin off, so the state follows the store and not the
    // wish.
    ASSERT_TRUE(waitUntil([&] { return emitted == 3; }));
    EXPECT_TRUE(h->state().files[0].file.pin.value_or(QStringList()).contains(QStringLiteral("u-owner")));

    // A name no action has: nothing sent, an unchanged copy.
    const auto before = serviceRequests(scope).size();
    h->add(FileActionRequested{{QStringLiteral("fly"), first, true, std::nullopt}, 0});
    ASSERT_TRUE(waitUntil([&] { return emitted == 4; }));
    // Checked only after the emission has come, so a request sent along with it would already be
    // in the log.
    EXPECT_EQ(serviceRequests(scope).size(), before);

    // Binning closes the page, not at once but after the pause.
    h->add(FileActionRequested{{QStringLiteral("bin"), first, true, std::nullopt}, 0});
    ASSERT_TRUE(waitUntil([&] { return !requestsTo("/v1/property/delete").empty(); }));
    // The request reaches the service first and the state turns to removed after the pause, so the
    // two are awaited one after the other.
    ASSERT_TRUE(waitUntil([&] { return h->state().status == FileDetailsStatus::removed; }));
    // The whole removal emits once: 4 before it and 5 after it. The request going out causes no
    // emission of its own.
    EXPECT_EQ(emitted, 5);
    // The page that closes learns from lastAction which action removed which file, so it has to be
    // set by the time the state is removed.
    ASSERT_TRUE(h->state().lastAction);
    EXPECT_EQ(h->state().lastAction->action, QStringLiteral("bin"));
    EXPECT_EQ(h->state().lastAction->id, first);
}

TEST_F(DetailsHolderTest, EachRemovingActionClosesWithItself) {
    struct Case {
        const char *action;
        file_views::FileActionValue value;
        const char *path;
    };
    // Action names and service paths do not match word for word: bin goes to the delete path, and
    // delete goes to the die path. Archive carries a number, the trade type to move to, where the
    // other two carry a flag.
    const std::vector<Case> cases = {{"bin", true, "/v1/property/delete"},
                                     {"delete", false, "/v1/property/die"},
                                     {"archive", std::int64_t(9), "/v1/property/archive"}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        // Each round removes its file, so each round makes a new one. The counter gives them the
        // ids x-1, x-2 and x-3.
        const File f = oneFile(1, 51, QStringLiteral("x-") + QString::number(++n));
        routes::FileDetailsArgs args;
        args.fileId = std::int64_t(f.id);
        auto h = startedDetails(text(args));
        h->add(FileActionRequested{{QString::fromLatin1(c.action), *f.serverId, c.value, std::nullopt}, 0});
        ASSERT_TRUE(waitUntil([&] { return h->state().status == FileDetailsStatus::removed; }));
        EXPECT_EQ(h->state().lastAction->action, QString::fromLatin1(c.action));
        EXPECT_FALSE(requestsTo(c.path).empty());
    }
}

// Two ways for a page to go during the pause: the holder is closed but still exists, or it is
// destroyed. Both times the test first waits for the request to reach the service, so that the end
// falls after the action was sent.
TEST_F(DetailsHolderTest, TheDelayedCloseDoesNothingOnceThePageHasGone) {
    const File f = oneFile(1, 50, QStringLiteral("gone"));
    routes::FileDetailsArgs args;
    args.fileId = std::int64_t(f.id);
    auto h = details(150);
    h->add(FileDetailsStarted{text(args)});
    h->add(FileActionRequested{{QStringLiteral("bin"), *f.serverId, true, std::nullopt}, 0});
    ASSERT_TRUE(waitUntil([&] { return !requestsTo("/v1/property/delete").empty(); }));
    h->close();
    // 400 ms is well beyond the 150 ms pause, so a close that was still pending would have changed
    // the status by now.
    waitMs(400);
    EXPECT_EQ(h->state().status, FileDetailsStatus::normal);
    // And a holder destroyed during the pause leaves nothing behind to run.
    auto h2 = details(150);
    h2->add(FileDetailsStarted{text(args)});
    h2->add(FileActionRequested{{QStringLiteral("bin"), *f.serverId, false, std::nullopt}, 0});
    // The log still holds the first holder's request to this path, so the second holder's request
    // is the one that makes it two.
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/v1/property/delete").size() == 2; }));
    h2.reset();
    // No expectation follows. The wait lets the event loop run past the 150 ms, where a timer left
    // behind would act on the destroyed holder.
    waitMs(300);
}

// The hashtag chooser's entries are read afresh at each opening, in place.
TEST_F(DetailsHolderTest, TheHashtagChooserReadsTheStoredHashtagsWithoutAnEmission) {
    // The holder is not started here: the hashtags can be read without any file being loaded.
    auto h = details();
    int emitted = 0;
    QObject::connect(h.get(), &StateHolderBase::stateChanged, [&] { ++emitted; });
    h->add(FileHashtagsRequested{});
    EXPECT_TRUE(h->state().hashtags.empty());
    Hashtag tag;
    tag.serverId = QStringLiteral("h-2");
    tag.title = QStringLiteral("بازسازی");
    tag.userId.setTargetId(owner.id);
    box<Hashtag>().put(tag);
    // The same holder is asked again after a hashtag was stored. An answer kept from the first,
    // empty reading would fail here.
    h->add(FileHashtagsRequested{});
    ASSERT_EQ(h->state().hashtags.size(), 1u);
    EXPECT_EQ(h->state().hashtags.front().serverId, QStringLiteral("h-2"));
    EXPECT_EQ(emitted, 0);
}

TEST_F(DetailsHolderTest, SendSeenHashtagsAndAnEditorsReturn) {
    Hashtag tag;
    tag.serverId = QStringLiteral("h-1");
    tag.title = QStringLiteral("نورگیر");
    tag.userId.setTargetId(owner.id);
    box<Hashtag>().put(tag);
    // The file starts out unseen by two accounts, so that the seen step can show that it takes off
    // just one of them.
    const File f = oneFile(1, 50, QStringLiteral("s"), [](File &x) {
        x.notSeen = QStringList{QStringLiteral("u-owner"), QStringLiteral("u-agent")};
    });
    routes::FileDetailsArgs args;
    args.fileId = std::int64_t(f.id);
    auto h = startedDetails(text(args));
    int emitted = 0;
    QObject::connect(h.get(), &StateHolderBase::stateChanged, [&] { ++emitted; });

    h->add(FileSendRequested{*f.serverId, {QStringLiteral("u-7")}});
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.front(), QStringLiteral("ارسال فایل با موفقیت انجام شد."));
    EXPECT_EQ(requestsTo("/v1/property/send/").back()["body"],
              (Json{{"property_ids", {"s"}}, {"receivers", {"u-7"}}}));

    h->add(FileSeen{h->state().files[0], 0});
    ASSERT_TRUE(waitUntil([&] { return !requestsTo("/v1/property/seen/").empty(); }));
    // The owner's id goes and the agent's stays: seeing a file counts for the signed-in account
    // alone. The request is awaited first, the change in the state second.
    ASSERT_TRUE(waitUntil([&] { return h->state().files[0].file.notSeen == QStringList{QStringLiteral("u-agent")}; }));
    EXPECT_EQ(emitted, 0);  // neither emits

    // The two lists are the hashtags taken off and the ones put on. With nothing taken off and h-1
    // put on, the file must end up with exactly h-1.
    h->add(FileHashtagsChanged{*f.serverId, 0, {}, {QStringLiteral("h-1")}});
    ASSERT_TRUE(waitUntil([&] { return emitted == 1; }));
    EXPECT_EQ(requestsTo("/v1/property/property_hashtag/s").size(), 1u);
    EXPECT_EQ(h->state().files[0].file.hashtags.value_or(QStringList()), QStringList{QStringLiteral("h-1")});

    // The editor closed: the file is read again from the store.
    File edited = *box<File>().get(f.id);
    edited.description = QStringLiteral("ویرایش شد");
    box<File>().put(edited);
    h->add(FileEditReturned{std::nullopt, 0});
    // Checked without a wait, because the file is read from the local store and no request is
    // involved. The count goes from 1 to 2 within add.
    EXPECT_EQ(emitted, 2);
    EXPECT_EQ(h->state().files[0].file.description, QStringLiteral("ویرایش شد"));
    // Removed meanwhile: nothing changes and nothing is emitted.
    box<File>().remove(f.id);
    h->add(FileEditReturned{std::nullopt, 0});
    EXPECT_EQ(emitted, 2);
    // A settled page emits even though its file has been removed from the store, unlike the
    // editor's return just before it.
    h->add(FilePageSettled{0});
    EXPECT_EQ(emitted, 3);
}

// The desktop shell as far as a closing page sees it: the mode, the result and the close.
struct ClosingNavigation : PageNavigation {
    // Desktop mode makes the page take the way of a desktop tab. The other methods either record
    // the call or decline it.
    bool desktopMode() const override { return true; }
    bool openDesktopPage(QWidget *, const DesktopPageRequest &) override { return false; }
    bool pushPage(QWidget *, const QString &, const PageQuery &, PageCallbacks) override { return false; }
    bool deliverPageResult(QWidget *, const QVariant &r) override {
        results << r.toString();
        return true;
    }
    // Counts the call and answers false, so nothing is really closed and the test can still look
    // at the tab afterwards.
    bool closeHostingPage(QWidget *) override {
        ++closes;
        return false;
    }
    void relabelHostingPage(QWidget *, const QString &, const QString &, const QString &) override {}
    QStringList results;
    int closes = 0;
};

TEST_F(DetailsHolderTest, ABinnedFileClosesItsPageAndTheTabTakesTheListsTitleBack) {
    const Kelvaro sale = binder(1, 50, QStringLiteral("k-sale"));
    cabinet({sale}, true);
    files(3, 1, 50, QStringLiteral("sale"));
    FileListArgs binderArgs;
    binderArgs.kelvaroId = std::int64_t(sale.id);
    binderArgs.tradeType = 1;
    binderArgs.propertyType = 50;
    binderArgs.pageTitle = QStringLiteral("فروش آپارتمان");
    // This shown is the list's server ids and hides the fixture member of the same name, which
    // collects the hub's messages.
    const auto [shown, args] = openedList(binderArgs, 1, 0);

    ClosingNavigation nav;
    kelvaro::test::useNavigation(&nav);
    DesktopPagePanel panel;
    const QString id = panel.addDesktopPage(QStringLiteral("/file_details"), {}, QStringLiteral("3"),
                                            QStringLiteral("file"), QStringLiteral("2001"),
                                            QStringLiteral("file_details"));
    FileDetailsServices services;
    services.local = &local;
    services.hub = &hub;
    // No pause, so the test need not wait through one. The close is still awaited below and not
    // expected within add.
    services.removalDelayMs = 0;
    auto *page = new FileDetailsPage(services, text(args));
    // Declared after the panel and the navigation, so it is destroyed before them, and the panel
    // it was given a reference to outlives it.
    DesktopTabHost tab(panel, id, page);
    tab.resize(900, 700);
    tab.show();
    ASSERT_TRUE(waitUntil([&] { return page->holder().state().status == FileDetailsStatus::normal; }));
    page->holder().add(FileActionRequested{{QStringLiteral("bin"), shown.front(), true, std::nullopt}, 0});
    ASSERT_TRUE(waitUntil([&] { return nav.closes > 0; }));
    // The page hands back the server id of the binned file, so the list that opened it can tell
    // which card is concerned.
    EXPECT_EQ(nav.results, QStringList{shown.front()});
    ASSERT_TRUE(waitUntil([&] { return panel.tab(id)->title == QStringLiteral("فروش آپارتمان"); }));
    // The tab was added with the kind file and must have changed to that of the list, together
    // with the title. The title comes from the list's page title, which travelled in the page's
    // arguments.
    EXPECT_EQ(panel.route(id)->kind, "kelvaro");
    kelvaro::test::useNavigation(nullptr);
}

}  // namespace
}  // namespace kelvaro::test
