// The file list's actions against the stand-in service: the card menu's entries by list and
// rights, each menu key's exact event, the holder's handlers (request, store, list, toast), the
// refusals that change nothing, the selection flags and the selection bar's buttons.

#include <QApplication>
#include <QTest>
#include <map>
#include <set>

#include "common/widgets/app_sheet.h"
#include "common/widgets/toast.h"
#include "data/db/query_properties.h"
#include "data/sync/account_scope.h"
#include "data/sync/binders/binder_titles.h"
#include "data/sync/file_requests.h"
#include "data/sync/import/record_import.h"
#include "data/sync/property_actions.h"
#include "data/sync/socket_holder.h"
#include "features/file_details/file_page_card.h"
#include "features/file_list/file_card_actions.h"
#include "features/file_list/selection_bar.h"
#include "file_list_fixture.h"
#include "network/api_hub.h"
#include "run_task.h"
#include "test_env.h"

namespace kelvaro::test {
namespace {

class FileActionTest : public FileListTest {
protected:
    // The base set-up has to run first, because owner is read here. The user is fetched again from
    // the store, given tokens, written back and also copied into local.currentUser, so store and
    // session agree on the same account.
    void SetUp() override {
        FileListTest::SetUp();
        User me = *box<User>().get(owner.id);
        me.accessToken = QStringLiteral("a1");
        me.refreshToken = QStringLiteral("r1");
        box<User>().put(me);
        local.currentUser = me;
        initApiClient(
            hub, [] {}, [] {}, [] {}, [] {}, [](const QString &, const QString &) {}, [] { return true; }, {},
            serviceBaseUrl(scope));
        // Messages the client raises are kept in order instead of being displayed; the refusal
        // test reads them to tell a client message from a list toast.
        hub.showMessage = [this](const QString &text) { shown << text; };
        // The service is told the same a1/r1 pair the user was just given; with different values
        // the two sides would disagree about the session.
        serviceControl(scope, "POST", "/__state",
                       Json{{"tokens", Json::array({{{"access_token", "a1"}, {"refresh_token", "r1"}}})}});
    }
    // Builds a holder on the fixture's store, hub, emitter and channel, starts it with the
    // arguments, and returns once the status has left open. The holder borrows these through plain
    // pointers, so it must be gone before the fixture is; tests keep it in a local variable.
    std::unique_ptr<FileListStateHolder> startedList(const FileListArgs &args, std::int64_t now = 0) {
        FileListServices s;
        s.local = &local;
        s.hub = &hub;
        s.emitter = &emitter_;
        s.myChannel = &channel;
        // Zero means no clock is set and the services keep their default; another value freezes
        // the time, which date-window checks need.
        if (now) s.now = [now] { return now; };
        auto h = std::make_unique<FileListStateHolder>(std::move(s));
        // The arguments travel as the JSON text of their route map, so the conversion to and from
        // a route is exercised along with the list.
        h->add(FileListStarted{QString::fromStdString(args.toRouteMap().dump())});
        waitFor([&] { return h->state().status != FileListStatus::open; });
        return h;
    }
    FileListArgs binderArgs(const Kelvaro &k) {
        FileListArgs a = binderFileListArgs(KelvaroListItem{k, &local.entityBox<KelvaroRepository>()});
        a.pageTitle = QStringLiteral("زونکن");
        return a;
    }
    // Server ids in list order, so a comparison checks order as well as membership. A file without
    // a server id gives an empty string and keeps its position.
    QStringList ids(const FileListState &s) {
        QStringList out;
        for (const FileItem &i : s.files) out << i.file.serverId.value_or(QString());
        return out;
    }
    // Waits until n more states were emitted (at most 5 s).
    void settle(FileListStateHolder &h, int n = 1) {
        // Counting starts at this call: a state emitted synchronously inside the preceding add()
        // is not included. Call it right after add(), before anything else runs the event loop,
        // with n equal to the states still to come.
        int seen = 0;
        auto c = QObject::connect(&h, &StateHolderBase::stateChanged, [&] { ++seen; });
        waitFor([&] { return seen >= n; });
        // The slot writes to the local counter, so it must be cut off before this function
        // returns, while the holder lives on.
        QObject::disconnect(c);
    }
    // Asks the service for its record again on each call. At least one request must have arrived
    // in this scope, since back() needs a non-empty array.
    Json lastRequest() { return serviceRequests(scope).back(); }

    ApiHub hub;
    QString scope = uniqueScope();
    QStringList shown;
    // "ch-1" is the id sent as channel_id in channel requests. Being optional, it lets a test pass
    // an empty one to stand for an account without a channel record.
    std::optional<Channel> channel = Channel{{}, "ch-1", {}, {}, "agency", {}, 0, {}};
};

// ---- Menu entries ----

TEST_F(FileActionTest, MenuEntriesByListAndRights) {
    const AccountScope me = currentAccount(local);
    // The first argument is the trade type. The three values cover the groups the menu tells
    // apart: 1 for a live file, 5 for a request, 9 for an archived one (the archive begins above
    // 8).
    const File live = oneFile(1, 50, "e-live");
    const File request = oneFile(5, 50, "e-request");
    const File old = oneFile(9, 50, "e-archived");
    const File binned = oneFile(1, 50, "e-binned", [](File &f) { f.recycleBin = true; });
    const User other = account("u-other", AccountKind::user);
    // Belongs to another user's row, which leaves the menu empty even in a list that allows
    // selection.
    const File foreign = oneFile(1, 50, "e-foreign", [&other](File &f) { f.userId.setTargetId(other.id); });
    // Joins the keys with spaces, so the expected text pins down their order as well as their
    // presence, and an empty menu becomes an empty string.
    auto keys = [&](const FileCardMenuContext &c, const File &f, const AccountScope &scope) {
        QStringList out;
        FileItem item;
        item.file = f;
        for (const FileCardMenuEntry &e : fileActionsMenuEntries(c, item, scope)) out << e.key;
        return out.join(' ').toStdString();
    };
    // The base context that the others vary by one flag. That way a difference between two rows of
    // the table below can be traced to a single flag.
    const FileCardMenuContext binderList{.selectionAllowed = true, .archiveDateAllowed = false, .inBinList = false,
                                         .channelPage = false, .matchPage = false};
    FileCardMenuContext binList = binderList;
    binList.inBinList = true;
    FileCardMenuContext channelList;
    channelList.channelPage = true;
    FileCardMenuContext matchList;
    matchList.matchPage = true;
    FileCardMenuContext datedArchive = binderList;
    datedArchive.archiveDateAllowed = true;

    struct Case {
        const char *name;
        FileCardMenuContext context;
        File file;
        const char *expected;
    };
    // Rows are best read in pairs. "archived" against "binder" loses match, send and
    // share_to_public; the date flag adds just archive_date after archive; the bin list adds
    // select and deleteEmpty to what a binned file has elsewhere; the match list drops match, and
    // the channel list has its own short set ending in file_preview.
    const std::vector<Case> cases{
        {"binder", binderList, live,
         "select copy pin edit delete archive hashtag match send file_log share_to_public"},
        {"request", FileCardMenuContext{}, request, "copy pin edit delete archive hashtag match send file_log"},
        {"archived", binderList, old, "select copy pin edit delete archive hashtag file_log"},
        {"archived with date", datedArchive, old, "select copy pin edit delete archive archive_date hashtag file_log"},
        {"binned in bin list", binList, binned, "select deleteForever restore deleteEmpty file_log"},
        {"binned elsewhere", FileCardMenuContext{}, binned, "deleteForever restore file_log"},
        {"channel", channelList, live, "pin edit archive share_to_public file_preview"},
        {"match", matchList, live, "copy pin edit delete archive hashtag send file_log share_to_public"},
        {"another account's file", binderList, foreign, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keys(c.context, c.file, me), c.expected);
    }
    // The label of the pin entry follows the user's pin; a published file offers the removal.
    FileItem pinned;
    pinned.file = live;
    // The pin field lists the users who pinned the file, so it is the owner's id in it that
    // changes the label, not the list being non-empty.
    pinned.file.pin = QStringList{"u-owner"};
    pinned.file.adStatus = AdStatus::published;
    const auto entries = fileActionsMenuEntries(binderList, pinned, me);
    // Guards the index below: in the binder order "select copy pin", the pin entry is number 2.
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[2].label, QStringLiteral("برداشتن سنجاق"));
    // The removal takes the last place, where share_to_public stands for the same file when it is
    // not published.
    EXPECT_EQ(entries.back().key, QStringLiteral("remove_public_ad"));

    // An agent without the delete right: no "حذف برای همیشه" for a binned file it does not own,
    // nor "حذف" for a live one.
    signInAsAgent();
    // The scope is a value taken from the current account, so it must be read again after the
    // sign-in; me still describes the owner.
    const AccountScope agentScope = currentAccount(local);
    EXPECT_EQ(keys(binList, binned, agentScope).find("deleteForever"), std::string::npos);
    // The spaces keep a longer key such as deleteForever from matching.
    EXPECT_EQ(keys(binderList, live, agentScope).find(" delete "), std::string::npos);
}

// ---- Keys to events ----

TEST_F(FileActionTest, EachKeyItsEvent) {
    const Kelvaro k = binder(1, 50, "k-keys");
    // Label 2 is set in advance so that choosing label_2 further down is a choice of the current
    // label.
    oneFile(1, 50, "key-1", [](File &f) { f.label = 2; });
    auto h = startedList(binderArgs(k));
    // Parent of the card and of the sheets its actions open; confirmSheet looks for the sheets
    // among this window's children.
    QWidget window;
    window.resize(1000, 800);
    window.show();
    auto context = std::make_shared<FileCardContext>();
    context->local = &local;
    // Owned by the window through Qt's parent link, hence the plain new. The 0 is the card's list
    // index, which comes back in the selection event.
    auto *card = new FileCard(context, h->state(), h->state().files.front(), 0, FileCardLook{}, false, &window);
    card->show();

    std::vector<FileListStateHolder::Event> sent;
    FileCardActionHost host;
    // Events are recorded and not passed to the holder, so the file stays unpinned with label 2
    // and the keys do not influence one another.
    host.send = [&sent](FileListStateHolder::Event e) { sent.push_back(std::move(e)); };
    host.myChannel = &channel;
    host.local = &local;
    // With nothing sent, or an event of another kind last, this returns a default action, so the
    // caller's comparison fails instead of std::get throwing on the event.
    auto lastAction = [&]() -> FileBatchAction {
        if (sent.empty()) return {};
        if (auto *a = std::get_if<FileListFileActionRequested>(&sent.back())) return a->action;
        return {};
    };
    // Confirms the sheet in front with its first button.
    auto confirmSheet = [&] {
        // Lets the sheet finish opening before it is looked up; the second call below delivers
        // what the click queued.
        QCoreApplication::processEvents();
        const auto sheets = window.findChildren<SheetRoute *>();
        // A failed ASSERT leaves just this lambda, not the test. The callers' check that exactly
        // one event was sent then reports the missing confirmation.
        ASSERT_FALSE(sheets.isEmpty());
        // The last child is taken because sheets from earlier keys may still exist under the
        // window.
        const auto buttons = appSheetButtons(sheets.back());
        ASSERT_FALSE(buttons.isEmpty());
        QTest::mouseClick(buttons.front(), Qt::LeftButton);
        QCoreApplication::processEvents();
    };

    runFileCardAction(card, QStringLiteral("select"), host);
    ASSERT_TRUE(std::holds_alternative<FileListSelectionToggled>(sent.back()));
    EXPECT_EQ(std::get<FileListSelectionToggled>(sent.back()).index, 0);

    runFileCardAction(card, QStringLiteral("pin"), host);
    EXPECT_EQ(lastAction().action, QStringLiteral("pin"));
    // The file has no pin, so the key asks for true; the event carries the new value, not a
    // toggle.
    EXPECT_EQ(std::get<bool>(lastAction().value), true);
    EXPECT_EQ(lastAction().id, QStringLiteral("key-1"));

    struct Label {
        const char *key;
        bool sends;
        std::int64_t value;
    };
    // label_5 sends 5, label_2 sends nothing because the file already has label 2, and label_x has
    // no readable number, so it falls back to 0, which differs from 2 and is sent.
    for (const Label &l : std::vector<Label>{{"label_5", true, 5}, {"label_2", false, 0}, {"label_x", true, 0}}) {
        SCOPED_TRACE(l.key);
        sent.clear();
        runFileCardAction(card, QString::fromLatin1(l.key), host);
        ASSERT_EQ(sent.size(), l.sends ? 1u : 0u);
        if (l.sends) {
            EXPECT_EQ(std::get<std::int64_t>(lastAction().value), l.value);
        }
    }

    struct Confirmed {
        const char *key;
        const char *action;
        FileActionValue value;
    };
    // Keys and action words cross over here: the key "delete" sends "bin" with true, while
    // "deleteForever" sends "delete". Restoring is the same "bin" action with false. Renaming one
    // side to match the other would turn a move to the bin into a permanent deletion.
    const std::vector<Confirmed> confirmed{
        {"delete", "bin", true},
        {"restore", "bin", false},
        {"deleteEmpty", "empty", true},
        {"deleteForever", "delete", true},
        {"remove_public_ad", "status.ad", false},
    };
    for (const Confirmed &c : confirmed) {
        SCOPED_TRACE(c.key);
        sent.clear();
        runFileCardAction(card, QString::fromLatin1(c.key), host);
        EXPECT_TRUE(sent.empty());  // nothing before the confirmation
        confirmSheet();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(lastAction().action, QString::fromLatin1(c.action));
        // Both sides are variants, so the held type has to match as well as the value; an integer
        // 1 would not pass for true.
        EXPECT_EQ(lastAction().value, c.value);
    }
    // Copying is confirmed too, but it leaves as an event of its own and not as a file action, so
    // lastAction() cannot be used.
    sent.clear();
    runFileCardAction(card, QStringLiteral("copy"), host);
    confirmSheet();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<FileListCopyRequested>(sent.back()));

    // A card that has gone: the retry toast and no event.
    sent.clear();
    runFileCardAction(nullptr, QStringLiteral("pin"), host);
    EXPECT_TRUE(sent.empty());
    // No channel record: the channel entry stops at its toast.
    std::optional<Channel> none;
    // The host still gets a valid pointer; it is the optional behind it that is empty.
    host.myChannel = &none;
    runFileCardAction(card, QStringLiteral("share_to_public"), host);
    EXPECT_TRUE(sent.empty());
    // The window is declared before sent and host and therefore destroyed after them. Deleting the
    // remaining sheets here ends them while what their callbacks may refer to still exists.
    for (SheetRoute *s : window.findChildren<SheetRoute *>()) delete s;
}

TEST_F(FileActionTest, QueriesAndPreviewAddress) {
    File offer;
    // The queries carry this local row id, not a server id; neither file here has one.
    offer.id = 7;
    offer.tradeType = 10;
    File request;
    request.id = 8;
    request.tradeType = 0;
    // Compared as text, so key order and the absence of spaces count. Trade type 10 gives page
    // type 2, and trade type 0 gives 3.
    EXPECT_EQ(fileEditorQueryText(offer), QStringLiteral("{\"file_id\":7,\"page_type\":2}"));
    EXPECT_EQ(fileEditorQueryText(request), QStringLiteral("{\"file_id\":8,\"page_type\":3}"));
    // Parsed before comparing, so here the order of the keys does not matter.
    const Json related = Json::parse(relatedFilesQueryText(offer).toStdString());
    EXPECT_EQ(related["match_file_id"], 7);
    EXPECT_EQ(related["page_title"], "فایل های مرتبط");
    EXPECT_EQ(related["remove_when_delete"], true);

    FileItem item;
    item.file.autoCode = 1234;
    // The address is the base, the channel's "agency", a slash and the file's auto code 1234.
    EXPECT_EQ(filePreviewAddress("https://kelvaro.ir/", Channel{{}, {}, {}, {}, "agency", {}, 0, {}}, item),
              QStringLiteral("https://kelvaro.ir/agency/1234"));
    // Only a web address opens.
    EXPECT_EQ(filePreviewAddress("file:///etc/", Channel{{}, {}, {}, {}, "x", {}, 0, {}}, item), QString());
    EXPECT_EQ(filePreviewAddress("javascript:alert(1)//", std::nullopt, item), QString());
    // The number is what follows the underscore; with nothing there the result is 0, as for the
    // unreadable label_x above.
    EXPECT_EQ(labelOfKey("label_4"), 4);
    EXPECT_EQ(labelOfKey("label_"), 0);
}

// ---- Handlers ----

TEST_F(FileActionTest, OneFileActionsAgainstTheService) {
    const Kelvaro k = binder(2, 50, "k-one");
    // The list shows the file created last first, so these three appear as a-3, a-2, a-1, and the
    // indexes below rely on that.
    oneFile(2, 50, "a-1");
    oneFile(2, 50, "a-2");
    oneFile(2, 50, "a-3");
    auto h = startedList(binderArgs(k));
    ASSERT_EQ(h->state().files.size(), 3u);

    // Label: in place, no toast.
    h->add(FileListFileActionRequested{{"label", "a-2", std::int64_t(4), std::nullopt}});
    // One state is expected: the label changes in place and no toast follows.
    settle(*h);
    EXPECT_EQ(lastRequest()["body"], (Json{{"property_id", "a-2"}, {"type", 4}}));
    // The unchanged order shows the card was updated where it stood, not removed and inserted
    // again.
    EXPECT_EQ(ids(h->state()), (QStringList{"a-3", "a-2", "a-1"}));
    EXPECT_EQ(h->state().files[1].file.label, 4);

    // Archive to code 10: the toast names the archive, then the card goes.
    QStringList toasts;
    // The toast is gone again by the time settle() returns, so its text has to be caught from the
    // states as they pass.
    auto c = QObject::connect(h.get(), &StateHolderBase::stateChanged, [&] {
        if (h->state().toast) toasts << h->state().toast->text;
    });
    h->add(FileListFileActionRequested{{"archive", "a-3", std::int64_t(10), std::int64_t(1700000000000)}});
    // Two states: the first carries the toast, the second has neither the toast nor the card.
    settle(*h, 2);
    // One file still travels as an array of ids, and the date given with the action is sent beside
    // the trade type.
    EXPECT_EQ(lastRequest()["body"],
              (Json{{"property_ids", {"a-3"}}, {"trade_type", 10}, {"date", 1700000000000}}));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("فایل با موفقیت بایگانی شد.")});
    EXPECT_EQ(ids(h->state()), (QStringList{"a-2", "a-1"}));
    EXPECT_FALSE(h->state().toast);

    // "status.ad" without a flag: no request, the file only read again.
    const std::size_t before = serviceRequests(scope).size();
    h->add(FileListFileActionRequested{{"status.ad", "a-2", std::int64_t(1), std::nullopt}});
    // The value above is the integer 1, not a bool. It is the variant's type that counts as a
    // flag, so the action sends nothing, yet the re-read file still emits one state to wait for.
    settle(*h);
    EXPECT_EQ(serviceRequests(scope).size(), before);

    // A refusal: the list, its counts and the store as they were; only the client's message.
    const FileListState kept = h->state();
    // The HTTP status is 200 and the refusal sits in the body's statusCode, so the client must
    // judge the body to notice it.
    serviceOverride(scope, "/v1/property/delete", 200, Json{{"statusCode", 403}, {"message", "دسترسی ندارید"}});
    shown.clear();
    h->add(FileListFileActionRequested{{"bin", "a-1", true, std::nullopt}});
    waitFor([&] { return !shown.isEmpty(); });
    // A state that should not come cannot be waited for, so a short pause gives a late change the
    // chance to show.
    QTest::qWait(50);
    EXPECT_EQ(shown, QStringList{QStringLiteral("دسترسی ندارید")});
    EXPECT_EQ(ids(h->state()), ids(kept));
    EXPECT_EQ(h->state().binCount, kept.binCount);
    // Read from the store, not the list, so a flag written ahead of the service's answer would be
    // caught here.
    EXPECT_FALSE(box<File>().findFirst(fileProps().serverId.equals("a-1"))->recycleBin);
    // The slot appends to toasts, which is destroyed before the holder declared above it.
    QObject::disconnect(c);
}

// A binder list stays open on its page while the same files are acted on elsewhere: another
// list's card menu, the details pager's actions. It follows each change as it follows another
// device's, and passes over its own.
TEST_F(FileActionTest, AnOpenListFollowsActionsTakenOnOtherPages) {
    const Kelvaro k = binder(2, 50, "k-other");
    oneFile(2, 50, "o-1");
    oneFile(2, 50, "o-2");
    oneFile(2, 50, "o-3");
    oneFile(2, 50, "o-4");
    // Put together by hand because startedList passes emitter_, while this list has to listen on
    // the shared emitter.
    FileListServices s;
    s.local = &local;
    s.hub = &hub;
    // Where the application's pages listen.
    s.emitter = sync::sharedEventEmitter().get();
    FileListStateHolder open(std::move(s));
    open.add(FileListStarted{QString::fromStdString(binderArgs(k).toRouteMap().dump())});
    ASSERT_TRUE(waitFor([&] { return open.state().status != FileListStatus::open; }));
    ASSERT_EQ(ids(open.state()), (QStringList{"o-4", "o-3", "o-2", "o-1"}));

    // A second holder on the same binder. It handles the bin action itself; the first list is told
    // nothing directly and has to learn of the change from the emitter.
    auto other = startedList(binderArgs(k));
    other->add(FileListFileActionRequested{{"bin", "o-2", true, std::nullopt}});
    EXPECT_TRUE(waitFor([&] {
        return ids(open.state()) == QStringList({"o-4", "o-3", "o-1"});
    })) << ids(open.state()).join(',').toStdString();
    // The followed change updates the bin's count too, not just the visible files.
    EXPECT_EQ(open.state().binCount, 1);

    // The details pager archives, labels and deletes through the same service.
    FileService service(local, hub);
    // Trade type 10 does not belong to this binder of type 2, so the file leaves the list. There
    // is no wait between these calls and their checks: the open list must have caught up when the
    // task returns.
    ASSERT_TRUE(runTask(service.archivePropertiesAndStore(1700000000000, {"o-3"}, 10)));
    EXPECT_EQ(ids(open.state()), (QStringList{"o-4", "o-1"}));
    ASSERT_TRUE(runTask(service.saveFileLabel("o-1", 5)));
    EXPECT_EQ(ids(open.state()), (QStringList{"o-4", "o-1"}));
    // Index 1 is o-1, after o-4; the label changed without moving the card.
    EXPECT_EQ(open.state().files[1].file.label, 5);
    // Kept alive: nothing leaves.
    ASSERT_TRUE(runTask(service.markDeadAndStore({"o-4"}, false)));
    EXPECT_EQ(ids(open.state()), (QStringList{"o-4", "o-1"}));
    // The same call as above with true: the flag decides whether the file leaves, not the arrival
    // of an event.
    ASSERT_TRUE(runTask(service.markDeadAndStore({"o-4"}, true)));
    EXPECT_EQ(ids(open.state()), (QStringList{"o-1"}));

    // Its own action is applied once, by its own handler.
    int emitted = 0;
    // Counts states for one action. Applying the change once in the handler and again from the
    // emitter would give 2.
    auto c = QObject::connect(&open, &StateHolderBase::stateChanged, [&] { ++emitted; });
    open.add(FileListFileActionRequested{{"label", "o-1", std::int64_t(2), std::nullopt}});
    ASSERT_TRUE(waitFor([&] { return open.state().files.front().file.label == 2; }));
    // Leaves time for a second state, which the wait above would not notice because the label is
    // already right after the first.
    QTest::qWait(50);
    EXPECT_EQ(emitted, 1);
    // The slot refers to emitted, which is destroyed before open.
    QObject::disconnect(c);
    open.closeHolder();
}

TEST_F(FileActionTest, ARegistrationDateOutsideTheWindowRemovesTheFile) {
    // A fixed clock in milliseconds makes the window independent of the day the test runs. A year
    // back is 1768443074000 and a week back is 1799395200000, so the limit checked here lies
    // somewhere between the two.
    const std::int64_t now = 1800000000000;
    const Kelvaro k = binder(10, 50, "k-dates");
    oneFile(10, 50, "d-1");
    oneFile(10, 50, "d-2");
    auto h = startedList(binderArgs(k), now);
    // Twelve months back stays; a week back leaves.
    h->add(FileListFileActionRequested{{"date.register", "d-1", std::int64_t(now - 31556926000), std::nullopt}});
    // The file stays, so one state is enough; the removal below takes two.
    settle(*h);
    EXPECT_EQ(lastRequest()["arrivedPath"], "/v1/property/due_date");
    EXPECT_EQ(ids(h->state()), (QStringList{"d-2", "d-1"}));
    // d-1 is at index 1 because d-2 was created later. The new date must reach the shown file even
    // though its place is unchanged.
    EXPECT_EQ(h->state().files[1].file.date, now - 31556926000);
    h->add(FileListFileActionRequested{{"date.register", "d-2", std::int64_t(now - 604800000), std::nullopt}});
    settle(*h, 2);
    EXPECT_EQ(ids(h->state()), QStringList{"d-1"});
}

TEST_F(FileActionTest, SelectionAndBatches) {
    // The four files appear as b-4, b-3, b-2, b-1, so index 0 is b-4 and index 3 is b-1.
    const Kelvaro k = binder(1, 50, "k-batch");
    oneFile(1, 50, "b-1");
    oneFile(1, 50, "b-2");
    oneFile(1, 50, "b-3");
    oneFile(1, 50, "b-4");
    auto h = startedList(binderArgs(k));
    // A long press starts the selection with that file; two more are ticked, one unticked.
    h->add(FileListSelectionToggled{0});
    // Checked without settle(): selection events are applied before add() returns. Waiting here
    // would look for a state that has already been emitted.
    EXPECT_TRUE(h->state().selectionMode);
    EXPECT_EQ(h->state().selectedCount, 1);
    h->add(FileListFileSelected{1, true});
    h->add(FileListFileSelected{2, true});
    h->add(FileListFileSelected{2, true});  // reported twice: counted once
    h->add(FileListFileSelected{1, false});
    // Traced: b-4 from the long press, then b-3 and b-2 ticked, b-2 again without effect, b-3
    // unticked. That leaves two files, where a plain counter would have said 3.
    EXPECT_EQ(h->state().selectedCount, 2);
    EXPECT_EQ(selectedFileIds(h->state()), (QStringList{"b-4", "b-2"}));
    // A long press while selecting ends it and clears every flag.
    h->add(FileListSelectionToggled{3});
    // The index of the closing press is not selected; b-1 does not start a new selection.
    EXPECT_FALSE(h->state().selectionMode);
    EXPECT_TRUE(selectedFileIds(h->state()).isEmpty());
    EXPECT_EQ(h->state().selectedCount, 0);

    // A bin batch: the files go, the bin is counted, the selection ends.
    h->add(FileListSelectionToggled{0});
    h->add(FileListFileSelected{1, true});
    // The ids are read from the state while the event is built, before the batch ends the
    // selection and clears the flags.
    h->add(FileListBatchActionRequested{selectedFileIds(h->state()), "bin", true, std::nullopt});
    settle(*h);
    // The ids go out in list order, b-4 before b-3, in one request for the whole batch.
    EXPECT_EQ(lastRequest()["body"], (Json{{"property_ids", {"b-4", "b-3"}}, {"type", true}}));
    EXPECT_EQ(ids(h->state()), (QStringList{"b-2", "b-1"}));
    EXPECT_EQ(h->state().binCount, 2);
    EXPECT_FALSE(h->state().selectionMode);
    EXPECT_TRUE(selectedFileIds(h->state()).isEmpty());

    // Emptying the bin in bin mode clears the list and the count.
    h->add(FileListBinModeSet{true});
    // Bin mode is loaded afresh, so the test waits for the status and then finds the two files
    // binned above.
    waitFor([&] { return h->state().status == FileListStatus::binMode; });
    ASSERT_EQ(h->state().files.size(), 2u);
    h->add(FileListBatchActionRequested{{}, "empty", QString(), std::nullopt});
    settle(*h);
    EXPECT_EQ(lastRequest()["arrivedPath"], "/v1/property/clean");
    // No ids are passed for emptying; the request names the binder's trade type instead, and the
    // service clears by that.
    EXPECT_EQ(lastRequest()["body"]["trade_ref"], 1);
    EXPECT_TRUE(h->state().files.empty());
    EXPECT_EQ(h->state().binCount, 0);
    // The row itself is gone from the local store, not merely flagged as binned.
    EXPECT_FALSE(box<File>().findFirst(fileProps().serverId.equals("b-4")));
}

TEST_F(FileActionTest, CopyHashtagsVisitResultAndDraft) {
    const Kelvaro k = binder(1, 50, "k-copy");
    const File source = oneFile(1, 50, "c-1");
    auto h = startedList(binderArgs(k));
    const Json record = {{"_id", "c-1"}, {"type", 50}, {"trade_ref", 1}, {"label", 3}, {"code", {{"auto", 77}}},
                         {"dates", {{"register", 1700000000000}}}, {"status", {{"is_private", false}}}};
    serviceControl(scope, "POST", "/__state", Json{{"data", {{"properties", {{"c-1", record}}}}}});
    h->add(FileListCopyRequested{0});
    settle(*h);
    // The double slash is part of the address as it arrives. The override further down is entered
    // with a single slash and is still expected to apply to this request.
    EXPECT_EQ(lastRequest()["arrivedPath"], "/v1/property/copy//c-1");
    ASSERT_EQ(h->state().files.size(), 2u);
    // The copy goes to the front with an id of its own, which pushes the source to index 1; later
    // steps use that index.
    EXPECT_NE(h->state().files.front().file.serverId, QString("c-1"));
    EXPECT_EQ(h->state().files.back().file.serverId, QString("c-1"));

    // A copy answer without a readable record inserts nothing.
    serviceOverride(scope, "/v1/property/copy/c-1", 200, Json{{"statusCode", 200}, {"data", nullptr}});
    // Taken before the request, so a row written to the store without being shown would be noticed
    // as well.
    const auto stored = box<File>().count();
    h->add(FileListCopyRequested{1});
    // No state is expected to signal the end, so the test waits a fixed time for the answer to be
    // handled.
    QTest::qWait(300);
    EXPECT_EQ(h->state().files.size(), 2u);
    EXPECT_EQ(box<File>().count(), stored);

    // Hashtags: the toast, then it goes after a second.
    Hashtag tag;
    tag.serverId = QStringLiteral("h-1");
    tag.title = QStringLiteral("فوری");
    // The tag is stored before it is used, so the id h-1 in the event refers to a known row.
    box<Hashtag>().put(tag);
    QStringList toasts;
    auto c = QObject::connect(h.get(), &StateHolderBase::stateChanged, [&] {
        if (h->state().toast) toasts << h->state().toast->text;
    });
    h->add(FileListHashtagsChanged{"c-1", 1, {}, {"h-1"}});
    settle(*h, 2);
    // The event's last list arrives as hashtag_add; the empty one is still sent, as an empty
    // array, not left out.
    EXPECT_EQ(lastRequest()["body"], (Json{{"hashtag_add", {"h-1"}}, {"hashtag_remove", Json::array()}}));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("برچسب های فایل با موفقیت ویرایش شد.")});
    EXPECT_EQ(h->state().files[1].file.hashtags, QStringList{"h-1"});
    QObject::disconnect(c);

    // Visit result on a related-files list: chosen twice, the second removes it.
    const File buyer = oneFile(5, 50, "r-1");
    FileListArgs related;
    // The list is opened by the source's local row id, while the request it makes below names the
    // source by its server id, c-1.
    related.matchFileId = std::int64_t(source.id);
    related.pageTitle = QStringLiteral("فایل های مرتبط");
    auto m = startedList(related);
    FileItem other;
    other.file = buyer;
    m->add(FileListVisitResultChosen{other, VisitResult::visited});
    waitFor([&] { return serviceRequests(scope).back()["arrivedPath"] == "/v1/property/tag/c-1"; });
    // The service records a request before the client has handled the answer, so the stored tag
    // needs a moment longer.
    QTest::qWait(100);
    // The other file goes in tag_for and the source in the path; visited is sent as 2.
    EXPECT_EQ(lastRequest()["body"], (Json{{"tag_for", "r-1"}, {"type", 50}, {"status", 2}}));
    ASSERT_TRUE(findMatchTag(local.entityBox<FileRepository>(), 50, "c-1", "r-1"));
    // The event carries the item as the card shows it. With the chosen result already on the item,
    // the handler treats the choice as a removal and sends -1.
    other.visitResult = VisitResult::visited;
    m->add(FileListVisitResultChosen{other, VisitResult::visited});
    // The path is the same as for the first choice, so the wait has to look at the status to
    // recognise the second request.
    waitFor([&] { return lastRequest()["body"]["status"] == -1; });
    QTest::qWait(100);
    EXPECT_FALSE(findMatchTag(local.entityBox<FileRepository>(), 50, "c-1", "r-1"));

    // A draft is removed locally only.
    const File draft = oneFile(1, 50, "", [](File &f) {
        // Without a server id the file cannot be named in a request, which is why its removal ends
        // at the local store.
        f.serverId = std::nullopt;
        f.draft = true;
    });
    const std::size_t requests = serviceRequests(scope).size();
    FileItem draftItem;
    draftItem.file = draft;
    h->add(FileListDraftDeleted{draftItem});
    // The row is gone as soon as add() returns; there is no answer to wait for.
    EXPECT_FALSE(box<File>().get(draft.id));
    EXPECT_EQ(serviceRequests(scope).size(), requests);
}

// ---- Selection bar ----

TEST_F(FileActionTest, SelectionBarButtonsByStatusAndRole) {
    FileListState s;
    EXPECT_TRUE(selectionBarButtons(s).isEmpty());  // no account: no buttons
    s.account = currentAccount(local);
    s.tradeType = 1;
    s.status = FileListStatus::normal;
    EXPECT_EQ(selectionBarButtons(s).join(' '), QStringLiteral("bin pin archive send assignTo"));
    // In the archive, sending and assigning are dropped while bin, pin and archive remain.
    s.tradeType = 9;
    EXPECT_EQ(selectionBarButtons(s).join(' '), QStringLiteral("bin pin archive"));
    // The trade type is still 9: in bin mode the status decides and the whole set is replaced.
    s.status = FileListStatus::binMode;
    EXPECT_EQ(selectionBarButtons(s).join(' '), QStringLiteral("restore die empty"));
    // An agent without the delete right: pin only; in the bin nothing destroys.
    signInAsAgent();
    // The state holds its own copy of the account, so it must be refreshed after the sign-in for
    // the agent's rights to take effect.
    s.account = currentAccount(local);
    EXPECT_TRUE(selectionBarButtons(s).isEmpty());
    s.status = FileListStatus::normal;
    s.tradeType = 1;
    EXPECT_EQ(selectionBarButtons(s).join(' '), QStringLiteral("pin"));

    // The bar's pin sends true unless every selected file is pinned by the user.
    local.currentUser = *box<User>().get(owner.id);
    // This local name hides the fixture's list of messages for the rest of the test.
    FileListState shown = s;
    shown.account = currentAccount(local);
    shown.selectedCount = 2;
    FileItem a;
    a.file.serverId = QStringLiteral("p-1");
    a.file.pin = QStringList{"u-owner"};
    a.selected = true;
    // Copied after the pin and the selected flag were set, so both files start out selected and
    // pinned by the owner.
    FileItem b = a;
    b.file.serverId = QStringLiteral("p-2");
    shown.files = {a, b};
    std::vector<FileListStateHolder::Event> sent;
    SelectionBarHost host;
    host.send = [&sent](FileListStateHolder::Event e) { sent.push_back(std::move(e)); };
    // Returns the state as it is at the moment of the call, so the change to the second file's pin
    // below reaches the bar without another showState().
    host.state = [&shown] { return shown; };
    SelectionBar bar(host);
    bar.showState(shown);
    EXPECT_EQ(bar.countText(), QStringLiteral("2"));
    bar.run(QStringLiteral("pin"));
    ASSERT_EQ(sent.size(), 1u);
    const auto &pin = std::get<FileListBatchActionRequested>(sent.back());
    EXPECT_EQ(pin.ids, (QStringList{"p-1", "p-2"}));
    // Both files carry the owner's pin, so the button takes it off.
    EXPECT_EQ(std::get<bool>(pin.value), false);
    shown.files[1].file.pin = QStringList();
    bar.run(QStringLiteral("pin"));
    // One pin of two is missing, so the mixed selection is pinned as a whole.
    EXPECT_EQ(std::get<bool>(std::get<FileListBatchActionRequested>(sent.back()).value), true);
    QTest::mouseClick(bar.closeButton(), Qt::LeftButton);
    ASSERT_TRUE(std::holds_alternative<FileListSelectionToggled>(sent.back()));
    // -1 stands for no file: the close button ends the selection through the same event a long
    // press uses.
    EXPECT_EQ(std::get<FileListSelectionToggled>(sent.back()).index, -1);
}

// ---- The catalogue ----

// What the card menu, the selection bar and the details card offer, gathered over lists, files
// and roles: each is one row of the catalogue, with that row's look, and every row is offered
// where it says it is.
TEST_F(FileActionTest, EveryOfferedActionIsOneRowOfTheCatalogue) {
    namespace fa = file_actions;
    const auto &catalogue = fa::fileActionCatalogue();
    std::set<fa::FileActionKey> keys;
    // insert() reports false for a key already present, so two rows with one key fail here with
    // that key's number.
    for (const fa::FileActionRow &s : catalogue) EXPECT_TRUE(keys.insert(s.key).second) << int(s.key);
    // Counts the rows whose given text field equals the word. An empty word counts as 0, so rows
    // that have no menu key or bar name do not pass as matches for each other.
    auto rowsWith = [&](auto field, const QString &word) {
        return std::count_if(catalogue.begin(), catalogue.end(),
                             [&](const fa::FileActionRow &s) { return !word.isEmpty() && s.*field == word; });
    };
    // Collects one bit per place where an action was met. A key that is first looked up at the end
    // starts at 0, so a row that was not offered anywhere is compared as such.
    std::map<fa::FileActionKey, unsigned> seen;

    const AccountScope me = currentAccount(local);
    FileItem live;
    live.file = oneFile(1, 50, "w-live");
    FileItem pinnedAd = live;
    pinnedAd.file.pin = QStringList{"u-owner"};
    pinnedAd.file.adStatus = AdStatus::published;
    FileItem request;
    request.file = oneFile(5, 50, "w-request");
    FileItem archived;
    archived.file = oneFile(9, 50, "w-archived");
    FileItem binned;
    binned.file = oneFile(1, 50, "w-binned", [](File &f) { f.recycleBin = true; });
    const FileCardMenuContext binder{.selectionAllowed = true, .archiveDateAllowed = true, .inBinList = false,
                                     .channelPage = false, .matchPage = false};
    FileCardMenuContext bin = binder;
    bin.inBinList = true;
    FileCardMenuContext channel;
    channel.channelPage = true;
    // The mix is chosen for coverage: the published file brings remove_public_ad, the archived one
    // archive_date, the binned one restore, deleteForever and deleteEmpty, and the channel list
    // file_preview. Without one of these, its row's menu bit would stay unset and the last loop
    // would fail.
    const std::vector<std::pair<FileCardMenuContext, FileItem>> menus{
        {binder, live}, {binder, pinnedAd}, {binder, request}, {binder, archived}, {bin, binned}, {channel, live}};
    for (const auto &[context, item] : menus) {
        const bool isArchived = item.file.tradeType > 8;
        for (const FileCardMenuEntry &e : fileActionsMenuEntries(context, item, me)) {
            SCOPED_TRACE(e.key.toStdString());
            const fa::FileActionRow *offered = fa::fileActionOfMenuKey(e.key);
            ASSERT_NE(offered, nullptr);
            EXPECT_EQ(rowsWith(&fa::FileActionRow::menuKey, e.key), 1);
            const fa::FileActionLook look = fa::fileActionLook(offered->key, false);
            const fa::FileActionLook other = fa::fileActionLook(offered->key, true);
            // Label and icon must come from the same of the two looks; the label of one with the
            // icon of the other does not pass.
            EXPECT_TRUE((e.label == look.label && e.icon == look.icon) || (e.label == other.label && e.icon == other.icon));
            if (offered->key == fa::FileActionKey::archive) {
                // The looks alone would accept either icon, so this ties the choice to the file:
                // trade type 9 shows packageUp, 1 and 5 show archive.
                EXPECT_EQ(e.icon, isArchived ? AppIcon::packageUp : AppIcon::archive);
            }
            seen[offered->key] |= fa::inCardMenu;
        }
    }
    // The menu's label bar sends "label_<n>".
    ASSERT_NE(fa::fileActionOfMenuKey(QStringLiteral("label_3")), nullptr);
    EXPECT_EQ(fa::fileActionOfMenuKey(QStringLiteral("label_3"))->key, fa::FileActionKey::label);
    // Labels are dots in the menu and not entries of the list walked above, so their bit is set by
    // hand.
    seen[fa::FileActionKey::label] |= fa::inCardMenu;
    EXPECT_EQ(fa::fileActionOfMenuKey(QStringLiteral("fly")), nullptr);

    FileListState state;
    state.account = me;
    // Both modes are needed, since the bar shows entirely different buttons in the bin.
    for (FileListStatus status : {FileListStatus::normal, FileListStatus::binMode}) {
        state.status = status;
        state.tradeType = 1;
        for (const QString &name : selectionBarButtons(state)) {
            SCOPED_TRACE(name.toStdString());
            const fa::FileActionRow *offered = fa::fileActionOfBarName(name);
            ASSERT_NE(offered, nullptr);
            EXPECT_EQ(rowsWith(&fa::FileActionRow::barName, name), 1);
            EXPECT_NE(offered->barIcon, AppIcon::none);
            seen[offered->key] |= fa::inSelectionBar;
        }
    }

    std::set<fa::FileActionKey> cardKeys;
    // A live and a binned file, each pinned and unpinned, together bring up the card's kinds; the
    // set keeps repeats from counting twice.
    for (const FileItem *item : {&live, &binned}) {
        for (bool pinned : {false, true}) {
            for (const file_details::FileActionBarEntry &e :
                 file_details::fileActionBarEntries(item->file, pinned, me, local.entityBox<UserRepository>())) {
                const fa::FileActionKey key = file_details::fileActionKeyOf(e.kind);
                // The pinned flag changes the look of the pin action alone; other actions keep
                // their first look.
                EXPECT_EQ(e.icon, fa::fileActionLook(key, pinned && key == fa::FileActionKey::pin).icon);
                seen[key] |= fa::onDetailsCard;
                cardKeys.insert(key);
            }
        }
    }
    EXPECT_EQ(cardKeys.size(), 8u);  // each of the card's eight kinds its own row
    seen[fa::FileActionKey::label] |= fa::onDetailsCard;  // the card's six dots

    for (const fa::FileActionRow &s : catalogue) {
        SCOPED_TRACE(int(s.key));
        // Equality works both ways: an action offered somewhere its row does not list fails, and
        // so does a listed place where it was not met. A new catalogue row therefore needs a
        // sample above that offers it.
        EXPECT_EQ(seen[s.key], s.places);
    }
}

// Each request the catalogue makes, one file and a batch, arrives at the stand-in as the views'
// own code sent it.
TEST_F(FileActionTest, EachCatalogueRequestArrivesAsTheViewsSentIt) {
    namespace fa = file_actions;
    using fa::FileActionKey;
    oneFile(1, 50, "r-1");
    oneFile(1, 50, "r-2");
    const Json both = Json::array({"r-1", "r-2"});
    const Json one = Json::array({"r-1"});
    const std::int64_t day = 1700000000000;
    struct Case {
        const char *name;
        FileActionKey key;
        bool batch;
        FileRequestValue value;  // the view's own value; none where the catalogue fixes it
        std::optional<std::int64_t> date;
        const char *path;  // none: nothing is sent
        Json body;
    };
    // Bodies differ in shape, not just in values: most take property_ids even for one file, while
    // the archive day, the label and the channel removal take a single property_id. Emptying the
    // bin ignores the ids, so its two rows have the same body.
    const std::vector<Case> cases{
        {"bin", FileActionKey::bin, false, {}, {}, "/v1/property/delete", {{"property_ids", one}, {"type", true}}},
        {"bin batch", FileActionKey::bin, true, {}, {}, "/v1/property/delete", {{"property_ids", both}, {"type", true}}},
        {"restore", FileActionKey::restore, false, {}, {}, "/v1/property/delete",
         {{"property_ids", one}, {"type", false}}},
        {"restore batch", FileActionKey::restore, true, {}, {}, "/v1/property/delete",
         {{"property_ids", both}, {"type", false}}},
        {"delete for good", FileActionKey::deleteForever, false, {}, {}, "/v1/property/die",
         {{"property_ids", one}, {"type", true}}},
        {"delete for good batch", FileActionKey::deleteForever, true, {}, {}, "/v1/property/die",
         {{"property_ids", both}, {"type", true}}},
        {"empty the bin", FileActionKey::emptyBin, false, {}, {}, "/v1/property/clean",
         {{"type", 0}, {"trade_ref", 0}, {"filter", Json::array()}}},
        {"empty the bin from the bar", FileActionKey::emptyBin, true, {}, {}, "/v1/property/clean",
         {{"type", 0}, {"trade_ref", 0}, {"filter", Json::array()}}},
        {"pin", FileActionKey::pin, false, true, {}, "/v1/property/pin", {{"property_ids", one}, {"type", true}}},
        {"unpin batch", FileActionKey::pin, true, false, {}, "/v1/property/pin",
         {{"property_ids", both}, {"type", false}}},
        {"archive", FileActionKey::archive, false, std::int64_t(9), day, "/v1/property/archive",
         {{"property_ids", one}, {"trade_type", 9}, {"date", day}}},
        {"archive batch", FileActionKey::archive, true, std::int64_t(9), day, "/v1/property/archive",
         {{"property_ids", both}, {"trade_type", 9}, {"date", day}}},
        {"archive day", FileActionKey::archiveDate, false, std::int64_t(day), {}, "/v1/property/due_date",
         {{"property_id", "r-1"}, {"date", day}}},
        {"label", FileActionKey::label, false, std::int64_t(4), {}, "/v1/property/label",
         {{"property_id", "r-1"}, {"type", 4}}},
        {"off the channel", FileActionKey::removePublicAd, false, {}, {}, "/v1/channel/property_remove",
         {{"channel_id", "ch-1"}, {"property_id", "r-1"}}},
        {"posted to the channel", FileActionKey::shareToPublic, false, {}, {}, nullptr, {}},
        {"assign", FileActionKey::assignTo, true, QStringLiteral("u-agent"), {}, "/v1/property/assign/",
         {{"property_ids", both}, {"agent_id", "u-agent"}}},
    };
    FileRequests requests(local, hub, &channel);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Fetched for the checks and for batchValue below; a row must be marked as making a
        // request even for the channel posting, which sends nothing here.
        const fa::FileActionRow &offered = fa::fileAction(c.key);
        ASSERT_TRUE(offered.request);
        FileRequestValue value = c.value;
        QStringList ids{"r-1"};
        if (c.batch) {
            // A batch without a value of its own takes the one fixed in the catalogue; an explicit
            // value, such as false for unpinning, is kept.
            if (std::holds_alternative<std::monostate>(value)) value = offered.batchValue;
            ids << QStringLiteral("r-2");
        } else {
            // The single-file path lets the catalogue build the request and then uses its value,
            // so a value fixed there replaces the empty one from the table.
            const FileRequest r = fa::fileActionRequest(c.key, QStringLiteral("r-1"), c.value, c.date);
            EXPECT_EQ(r.id, QStringLiteral("r-1"));
            value = r.value;
        }
        // Requests from earlier rows stay in the record, so a row is judged by the growth of the
        // count.
        const std::size_t before = serviceRequests(scope).size();
        runTask(requests.run(fa::fileActionWord(c.key), ids, value, c.date));
        const Json sent = serviceRequests(scope);
        if (c.path == nullptr) {
            EXPECT_EQ(sent.size(), before);
            continue;
        }
        // Must stop the test when nothing new arrived; otherwise the last element would be an
        // earlier row's request.
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back()["arrivedPath"], c.path);
        EXPECT_EQ(sent.back()["body"], c.body);
    }
}

}  // namespace
}  // namespace kelvaro::test
