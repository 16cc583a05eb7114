// Live updates of an open file list: the notifications through the app-wide emitter as the
// socket handlers fire them, payloads of the wrong shape, the binder notification, the card's
// reports, and once the whole way from the stand-in's socket over loopback.

#include "data/sync/query/file_list_services.h"
#include "file_list_fixture.h"
#include "live_fixture.h"

namespace kelvaro::test {
namespace {

// Builds the arguments by hand from the binder record: its trade type, property type and filter
// items decide which files match, and its one colour goes into both colour fields, which gives the
// recolour test a starting value to compare with.
FileListArgs binderList(const Kelvaro &k) {
    FileListArgs a;
    a.kelvaroId = std::int64_t(k.id);
    a.kelvaroColor = k.color;
    a.actionBarColor = k.color;
    a.tradeType = k.tradeType;
    a.propertyType = k.propertyType;
    a.filters = binderFilterItems(k);
    a.pageTitle = QStringLiteral("زونکن");
    return a;
}

// The emitter is a fixture member, so it exists before a test body hands its address to a list and
// is still there when that body ends. Lists started in the same test share it.
class FileListLiveTest : public FileListTest {
protected:
    // The tests read the list's state straight after this call without waiting, so they hold only
    // while the listeners finish their work before emitEvent returns.
    void emitProperty(const Json &payload) { emitter.emitEvent(QString::fromLatin1(notify::kProperty), payload); }
    // Takes a copy, stores it as a batch of one and emits nothing itself, so a test can change the
    // store first and send the event as a separate step. The caller's File is left as it was.
    void save(File f) {
        std::vector<File> one{std::move(f)};
        saveAllEntities(one, local.entityBox<FileRepository>());
    }
    EventEmitter emitter;
};

// One list lives through the whole table, so each row starts from the ids the row before it left.
// The list begins with the highest index first: f-2, f-1, f-0.
TEST_F(FileListLiveTest, ChangedFilesAreReplacedInsertedOrRemovedInPlace) {
    const Kelvaro k = binder(1, 50, QStringLiteral("k-1"));
    std::vector<File> shown = files(3, 1, 50, QStringLiteral("f"));
    auto h = started(binderList(k), &emitter);
    ASSERT_EQ(ids(h->state()), (std::vector<QString>{"f-2", "f-1", "f-0"}));

    // The change alters the store, the payload is the event that follows, and after holds the
    // expected ids in their order, so a file that moved fails the row just as a missing one does.
    struct Case {
        const char *name;
        std::function<void()> change;
        Json payload;
        std::vector<QString> after;
    };
    // Row order matters: f-0 is gone after the second row, new stands first from the third, and
    // f-2 goes with the bin row, which leaves new and f-1 for the malformed payloads at the end.
    // The lambdas capture by reference, so edits to shown build up as well.
    const std::vector<Case> cases{
        {"edit that still matches: in place",
         [&] {
             // A new address leaves f-1 matching, so it must keep the middle place. The text
             // itself is checked after the loop.
             shown[1].address = QStringLiteral("نشانی تازه");
             save(shown[1]);
         },
         {{"type", "edit"}, {"id", "f-1"}},
         {"f-2", "f-1", "f-0"}},
        {"edit that leaves the list",
         [&] {
             // The binder asks for trade type 1, so storing 2 makes f-0 stop matching. The event
             // is a plain edit and says nothing of this; the list has to find it out from the
             // stored file.
             shown[0].tradeType = 2;
             save(shown[0]);
         },
         {{"type", "edit"}, {"id", "f-0"}},
         {"f-2", "f-1"}},
        {"create of a matching file: first", [&] { oneFile(1, 50, QStringLiteral("new")); },
         {{"type", "create"}, {"id", "new"}},
         {"new", "f-2", "f-1"}},
        {"edit of a matching file not shown: no change", [&] { oneFile(1, 50, QStringLiteral("other")); },
         {{"type", "edit"}, {"id", "other"}},
         {"new", "f-2", "f-1"}},
        {"create of a file of another kind", [&] { oneFile(2, 50, QStringLiteral("rent")); },
         {{"type", "create"}, {"id", "rent"}},
         {"new", "f-2", "f-1"}},
        {"a pushed bin removes even a matching file", [] {},
         {{"type", "action"}, {"key", "bin"}, {"action", Json::array({{{"file_id", "f-2"}}})}},
         {"new", "f-1"}},
        {"wrong shapes change nothing", [] {}, Json::array({1, 2}), {"new", "f-1"}},
        {"type missing", [] {}, {{"id", "f-1"}}, {"new", "f-1"}},
        {"action without its list", [] {}, {{"type", "action"}, {"key", "bin"}}, {"new", "f-1"}},
        {"action list of texts", [] {}, {{"type", "action"}, {"key", "bin"}, {"action", Json::array({"f-1"})}},
         {"new", "f-1"}},
        {"id of another type", [] {}, {{"type", "edit"}, {"id", 5}}, {"new", "f-1"}},
    };
    // Since rows build on each other, the first failing one is the one to look at; later rows may
    // fail just because of it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The store must change before the event goes out: the edit and create payloads carry no
        // more than a type and an id, so the list has to read the file itself from the box.
        c.change();
        emitProperty(c.payload);
        EXPECT_EQ(ids(h->state()), c.after);
    }
    // Index 1 is f-1, behind new. Its edited address shows that the first row refreshed the card's
    // data and did not merely keep its id.
    EXPECT_EQ(h->state().files[1].file.address, QStringLiteral("نشانی تازه"));
    // An unreadable emitter value never reaches the list.
    emitter.emitEvent(QString::fromLatin1(notify::kActivity), Json("text"));
    EXPECT_EQ(ids(h->state()), (std::vector<QString>{"new", "f-1"}));
}

// The same key, status.pin, is sent after pinning and after unpinning. What happens to the card
// follows from the stored file and the list's mode, not from the key.
TEST_F(FileListLiveTest, APushedPinRefreshesInPlaceAndClosesTheSelection) {
    const Kelvaro k = binder(1, 50, QStringLiteral("k-1"));
    std::vector<File> shown = files(3, 1, 50, QStringLiteral("f"));
    auto h = started(binderList(k), &emitter);
    h->add(FileListPinModeSet{false});
    // A selection stands, as the selection bar leaves it.
    FileListState selected = h->state();
    shown[1].pin = QStringList{QStringLiteral("u-owner")};
    save(shown[1]);
    // Two ids are pushed, one shown and one unknown: nope must neither add a card nor keep f-1
    // from being refreshed.
    emitProperty({{"type", "action"}, {"key", "status.pin"}, {"action", Json::array({{{"file_id", "f-1"}}, {{"file_id", "nope"}}})}});
    EXPECT_EQ(ids(h->state()), (std::vector<QString>{"f-2", "f-1", "f-0"}));
    EXPECT_TRUE(h->state().files[1].file.pin.has_value());
    EXPECT_FALSE(h->state().selectionMode);
    EXPECT_EQ(h->state().selectedCount, 0);
    for (const FileItem &f : h->state().files) EXPECT_FALSE(f.selected);

    // In pin mode an unpinned file leaves.
    h->add(FileListPinModeSet{true});
    EXPECT_EQ(ids(h->state()), std::vector<QString>{"f-1"});
    // Clearing the optional unpins f-1. It was the one file left in pin mode, so the list ends up
    // empty.
    shown[1].pin.reset();
    save(shown[1]);
    emitProperty({{"type", "action"}, {"key", "status.pin"}, {"action", Json::array({{{"file_id", "f-1"}}})}});
    EXPECT_TRUE(h->state().files.empty());
}

// The title of a search list carries the number of files found: 4 are stored at the start, 5 stand
// once new is created, and 4 again after f-0 goes to the bin.
TEST_F(FileListLiveTest, SearchTitlesFollowTheFilesAndBinCountsTheirRemovals) {
    std::vector<File> shown = files(4, 1, 50, QStringLiteral("f"));
    FileListArgs a;
    a.isSearch = true;
    a.tradeType = 1;
    a.propertyType = 50;
    a.pageTitle = QStringLiteral("جستجو");
    auto h = started(a, &emitter);
    oneFile(1, 50, QStringLiteral("new"));
    emitProperty({{"type", "create"}, {"id", "new"}});
    EXPECT_EQ(h->state().title, QStringLiteral("تعداد 5 فایل پیدا شد"));
    // Here the flag is stored before the event, unlike the bin row of the first test, where the
    // payload alone takes the file away.
    shown[0].recycleBin = true;
    save(shown[0]);
    emitProperty({{"type", "action"}, {"key", "status.delete"}, {"action", Json::array({{{"file_id", "f-0"}}})}});
    EXPECT_EQ(h->state().title, QStringLiteral("تعداد 4 فایل پیدا شد"));
    // This search list keeps its bin count at 0 although f-0 is now binned; the binder's list in
    // the card test does count such a file.
    EXPECT_EQ(h->state().binCount, 0u);
    // A note's activity re-reads its file.
    emitter.emitEvent(QString::fromLatin1(notify::kActivity), Json{{"type", "create"}, {"fileId", "f-1"}});
    // f-1 was not changed, so reading it again keeps all four cards: new, f-3, f-2 and f-1.
    EXPECT_EQ(h->state().files.size(), 4u);
}

TEST_F(FileListLiveTest, TheShownBinderRecoloursOrClosesTheList) {
    Kelvaro k = binder(1, 50, QStringLiteral("k-1"), QStringList{QStringLiteral("u-agent")});
    // k-2 has the same trade and property type as k-1, so an event about it differs from one about
    // the shown binder by its id.
    const Kelvaro other = binder(1, 50, QStringLiteral("k-2"));
    cabinet({k}, true);
    files(2, 1, 50, QStringLiteral("f"));
    auto h = started(binderList(k), &emitter);
    const auto colour = h->state().actionBarColor;
    k.color = 9;
    // The new colour is stored before any event is sent. The k-2 event must still leave the old
    // colour standing and the k-1 event then brings in the new one, which shows that the id
    // decides.
    box<Kelvaro>().put(k);
    const auto kelvaro = QString::fromLatin1(notify::kKelvaro);
    emitter.emitEvent(kelvaro, Json{{"type", "edit"}, {"id", "k-2"}});
    EXPECT_EQ(h->state().actionBarColor, colour);
    emitter.emitEvent(kelvaro, Json{{"type", "edit"}, {"id", "k-1"}});
    EXPECT_NE(h->state().actionBarColor, colour);
    EXPECT_EQ(h->state().status, FileListStatus::normal);
    emitter.emitEvent(kelvaro, Json{{"type", "edit"}});
    emitter.emitEvent(kelvaro, Json{{"id", "k-1"}});
    EXPECT_EQ(h->state().status, FileListStatus::normal);

    // An agent who lost the binder's access: the page closes.
    signInAsAgent();
    // Started while the stored binder still names u-agent; the access is emptied afterwards, so
    // the closing can be put down to the event and not to the opening.
    auto agentList = started(binderList(k), &emitter);
    k.access = QStringList{};
    box<Kelvaro>().put(k);
    emitter.emitEvent(kelvaro, Json{{"type", "agent_access"}, {"id", "k-1"}});
    EXPECT_EQ(agentList->state().status, FileListStatus::close);
    (void)other;
}

TEST_F(FileListLiveTest, CardReportsRefreshAndCountTheBin) {
    const Kelvaro k = binder(1, 50, QStringLiteral("k-1"));
    std::vector<File> shown = files(120, 1, 50, QStringLiteral("f"));
    auto h = started(binderList(k), &emitter);
    // The first page holds 100 files, so this one brings the remaining 20. With the highest index
    // first, f-7 stands at 112 and f-5 at 114, both on the second page.
    h->add(FileListNextPageRequested{});
    ASSERT_EQ(h->state().files.size(), 120u);
    shown[5].recycleBin = true;
    save(shown[5]);
    // f-5 is already binned in the store, yet a report about an id that is not in the list must
    // refresh nothing: the count stays 0 until f-5's own report comes.
    h->add(FileListFileReturned{QStringLiteral("not-shown")});
    EXPECT_EQ(h->state().binCount, 0u);
    h->add(FileListFileReturned{QStringLiteral("f-5")});
    EXPECT_EQ(h->state().binCount, 1u);
    // The binned file leaves the list; one that still matches stays in its place, as stored.
    EXPECT_EQ(h->state().files.size(), 119u);
    // Gives a file's index in the list, or -1 when it is absent, so that places can be compared
    // before and after a report.
    const auto at = [&](const QString &id) {
        const auto &list = h->state().files;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].file.serverId == id) return int(i);
        return -1;
    };
    const int before = at(QStringLiteral("f-7"));
    shown[7].label = 3;
    save(shown[7]);
    h->add(FileListFileReturned{QStringLiteral("f-7")});
    ASSERT_EQ(at(QStringLiteral("f-7")), before);
    EXPECT_EQ(h->state().files[std::size_t(before)].file.label, 3);
    // A binder's list reloads every loaded page.
    h->add(FileListFileRefreshRequested{QStringLiteral("f-6")});
    EXPECT_EQ(h->state().files.size(), 119u);
}

// Back from a file's details or notes deep in a long binder list: only that card changes; the
// loaded pages, their order and the scroll place stay.
TEST_F(FileListLiveTest, ACardBackFromItsPageChangesOnlyItselfInPlace) {
    const Kelvaro k = binder(1, 50, QStringLiteral("k-1"));
    std::vector<File> shown = files(150, 1, 50, QStringLiteral("f"));
    auto h = started(binderList(k), &emitter);
    h->add(FileListNextPageRequested{});
    ASSERT_EQ(h->state().files.size(), 150u);
    // Flattens the list to its server ids in order. A file without one adds an empty string, so
    // the indexes keep matching those of the list.
    const auto listIds = [](const FileListState &s) {
        QStringList out;
        for (const FileItem &i : s.files) out << i.file.serverId.value_or(QString());
        return out;
    };
    const QStringList before = listIds(h->state());
    const auto controller = h->state().scrollController;
    // Edited on its page: relabelled and registered anew, so a reload would sort it first.
    const int at = int(before.indexOf(QStringLiteral("f-9")));
    // With 150 files and the highest index first, f-149 is at 0 and f-9 at 149 - 9 = 140, deep in
    // the second page.
    ASSERT_EQ(at, 140);
    shown[9].label = 5;
    shown[9].date = 1900000000000;
    save(shown[9]);
    h->add(FileListFileRefreshRequested{QStringLiteral("f-9")});
    EXPECT_EQ(listIds(h->state()), before);
    EXPECT_EQ(h->state().files[std::size_t(at)].file.label, 5);
    EXPECT_EQ(h->state().scrollController, controller);
    EXPECT_FALSE(h->state().listReplaced);
    EXPECT_EQ(h->state().page, 2);
    // A file that left the list's selection on its page leaves the list.
    shown[20].recycleBin = true;
    save(shown[20]);
    h->add(FileListFileRefreshRequested{QStringLiteral("f-20")});
    EXPECT_EQ(h->state().files.size(), 149u);
    EXPECT_EQ(listIds(h->state()).indexOf(QStringLiteral("f-20")), -1);
}

// The search asks for trade type 1 and names no property type, so files of types 50 and 51 both
// meet it. What keeps hidden-villa out is that the binder for type 51 is not visible to the agent.
TEST_F(FileListLiveTest, AnAgentsListTakesInOnlyFilesOfTheVisibleBinders) {
    const Kelvaro shared = binder(1, 50, QStringLiteral("k-shared"), QStringList{QStringLiteral("u-agent")});
    cabinet({shared}, true);
    cabinet({binder(1, 51, QStringLiteral("k-hidden"))}, false);
    files(2, 1, 50, QStringLiteral("seen"));
    signInAsAgent();
    FileListArgs a;
    a.isSearch = true;
    a.tradeType = 1;
    a.pageTitle = QStringLiteral("جستجو");
    auto h = started(a, &emitter);
    ASSERT_EQ(h->state().files.size(), 2u);
    oneFile(1, 51, QStringLiteral("hidden-villa"));
    emitProperty({{"type", "create"}, {"id", "hidden-villa"}});
    EXPECT_EQ(h->state().files.size(), 2u);
    oneFile(1, 50, QStringLiteral("new-flat"));
    emitProperty({{"type", "create"}, {"id", "new-flat"}});
    EXPECT_EQ(ids(h->state()).front(), QStringLiteral("new-flat"));
    EXPECT_EQ(h->state().title, QStringLiteral("تعداد 3 فایل پیدا شد"));
}

// Two lists of the same binder on one emitter need separate listener ids, or closing one could
// take the other's callbacks along. The count must fall by exactly one.
TEST_F(FileListLiveTest, ClosingTheHolderDropsItsListeners) {
    const Kelvaro k = binder(1, 50, QStringLiteral("k-1"));
    files(1, 1, 50, QStringLiteral("f"));
    auto a = started(binderList(k), &emitter);
    auto b = started(binderList(k), &emitter);
    EXPECT_NE(a->listenerId(), b->listenerId());
    EXPECT_TRUE(a->listenerId().startsWith(QStringLiteral("file_list_page_")));
    const std::size_t before = emitter.listenersOf(QString::fromLatin1(notify::kProperty)).callbacks.size();
    a->closeHolder();
    EXPECT_EQ(emitter.listenersOf(QString::fromLatin1(notify::kProperty)).callbacks.size(), before - 1);
}

// The stand-in pushes an edit over the socket; the open list shows it in place.
class FileListOverSocket : public LiveTest {};

TEST_F(FileListOverSocket, AnEditPushedByTheServiceShowsInPlace) {
    addOwner();
    start();
    std::vector<File> rows;
    for (int i = 0; i < 3; ++i) {
        File f;
        f.userId.setTargetId(ownerId);
        f.tradeType = 1;
        f.propertyType = 50;
        f.serverId = QStringLiteral("live-") + QString::number(i);
        // Dates rise with the index and the newest file comes first, so live-1 lands at index 1,
        // between live-2 and live-0.
        f.date = 1700000000000 + i;
        f.address = QStringLiteral("قدیم");
        rows.push_back(f);
    }
    saveAllEntities(rows, local.entityBox<FileRepository>());
    FileListServices s;
    s.local = &local;
    // The list listens on the live holder's own emitter, through which the pushed edit arrives; a
    // separate emitter would stay silent.
    s.emitter = &holder.emitter();
    FileListStateHolder list(std::move(s));
    FileListArgs a;
    a.isSearch = true;
    a.tradeType = 1;
    a.propertyType = 50;
    a.pageTitle = QStringLiteral("جستجو");
    // The holder takes its arguments as route text, so they are dumped to JSON here and read back
    // when the list starts.
    list.add(FileListStarted{QString::fromStdString(a.toRouteMap().dump())});
    ASSERT_TRUE(waitUntil([&] { return list.state().status == FileListStatus::normal; }));
    ASSERT_EQ(list.state().files.size(), 3u);
    // Type 50, trade 1 and the register date 1700000000001 equal what is stored for live-1, so the
    // file still matches and sorts into the same place; what the list has to show anew is the
    // address.
    push("file", "edit",
         Json{{"file",
               {{"_id", "live-1"},
                {"user_ref", "owner-1"},
                {"type", 50},
                {"trade_ref", 1},
                {"info", {{"address", "خیابان تازه"}}},
                {"dates", {{"register", 1700000000001}, {"create", 1700000000001}}}}}});
    // The push travels over a socket, so the state is read after flush has let it arrive.
    flush();
    ASSERT_EQ(list.state().files.size(), 3u);
    EXPECT_EQ(list.state().files[1].file.serverId, QStringLiteral("live-1"));
    EXPECT_EQ(list.state().files[1].file.address, QStringLiteral("خیابان تازه"));
    // Drops the list's listeners while the emitter, which belongs to the fixture, still exists.
    list.closeHolder();
}

}  // namespace
}  // namespace kelvaro::test
