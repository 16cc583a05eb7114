// The notes page's holder over a real store and the stand-in: the start and its bounds, tabs and
// search, the agent and vice-manager rules, saved items in place, deletions and completion
// through the service (and their failures), the live listeners and their removal.

#include "common/widgets/segmented_tabs.h"
#include "data/sync/store_access.h"
#include "notes_fixture.h"

namespace kelvaro::test {
namespace {

TEST_F(NotesTest, StartShowsTodaysNotesUpTo2359WithTheFourCounts) {
    // The bound at the start is 23:59:00, inclusive: n-late at that second is shown, n-past-bound
    // thirty seconds later is not, though it still counts among all notes. The note n-other points
    // at me by userId, but its userServerId is someone else's, which keeps it out of the list and
    // the counts.
    storedNote("n-morning", todayAt(8, 0));
    storedNote("n-late", todayAt(23, 59, 0));
    storedNote("n-past-bound", todayAt(23, 59, 30));
    storedNote("n-tomorrow", todayAt(9, 0, 0, 1));
    storedNote("n-other", todayAt(10, 0), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("someone"));
    storedTask("t-open", 1);
    storedTask("t-done", 2, true);
    auto h = started();
    const NotesState &s = h->state();
    EXPECT_EQ(s.status, NotesPageStatus::normal);
    EXPECT_EQ(serverIds(s.notes), (QStringList{"n-late", "n-morning"}));
    // The page opens on notes, so the task list is still empty while both task counts are already
    // filled in.
    EXPECT_TRUE(s.tasks.empty());
    EXPECT_EQ(s.todayNotesCount, 2u);
    EXPECT_EQ(s.allNotesCount, 4u);
    EXPECT_EQ(s.openTasksCount, 1u);
    EXPECT_EQ(s.doneTasksCount, 1u);
    EXPECT_EQ(s.gridView, 1);
    ASSERT_TRUE(s.searchController);
    EXPECT_TRUE(s.searchController->text.isEmpty());
    ASSERT_TRUE(s.account);
    EXPECT_EQ(s.account->account.id, me.id);
}

TEST_F(NotesTest, TabsSearchAndTheViewToggle) {
    storedNote("n1", todayAt(8, 0), QStringLiteral("قرار 1234"), QStringLiteral("متن"));
    storedNote("n2", todayAt(9, 0, 0, -3), QStringLiteral("پیگیری"), QStringLiteral("کد ۱۲۳۴"));
    storedNote("n3", todayAt(9, 0, 0, 2), QStringLiteral("تماس"), QStringLiteral("شماره 1234"));
    storedTask("t1", 10, false, {}, QStringLiteral("کار 1234"));
    storedTask("t2", 20, false, {}, QStringLiteral("کار دیگر"));
    storedTask("t3", 30, true);
    auto h = started();

    // The first number picks the kind, 0 for notes and 1 for tasks; the second picks the filter,
    // today or all for notes, open or done for tasks. Notes come by latest alarm, so n3 in two
    // days leads and n2 from three days ago closes.
    h->add(NotesTabChosen{0, 1});
    EXPECT_EQ(serverIds(h->state().notes), (QStringList{"n3", "n1", "n2"}));
    h->add(NotesTabChosen{1, 0});
    EXPECT_EQ(serverIds(h->state().tasks), (QStringList{"t2", "t1"}));
    EXPECT_TRUE(h->state().notes.empty());
    h->add(NotesTabChosen{1, 1});
    EXPECT_EQ(serverIds(h->state().tasks), (QStringList{"t3"}));

    h->add(NotesTabChosen{0, 1});
    // Persian digits find the ASCII number; a body that holds them in Persian is not found.
    h->state().searchController->text = QStringLiteral("۱۲۳۴");
    // The event carries no text: the holder reads the controller when it is asked to search, so
    // the text must be set first.
    h->add(NotesSearchRequested{});
    EXPECT_EQ(serverIds(h->state().notes), (QStringList{"n3", "n1"}));
    EXPECT_EQ(h->state().kind, 0);
    EXPECT_EQ(h->state().filter, 1);
    h->state().searchController->text.clear();
    h->add(NotesSearchRequested{});
    EXPECT_EQ(serverIds(h->state().notes), (QStringList{"n3", "n1", "n2"}));

    h->state().searchController->text = QStringLiteral("1234");
    // The tab is changed first, because the change reads the list without the filter and the
    // search then narrows it to t1.
    h->add(NotesTabChosen{1, 0});
    h->add(NotesSearchRequested{});
    EXPECT_EQ(serverIds(h->state().tasks), (QStringList{"t1"}));
    // A tab change reads unfiltered records; the field keeps its text.
    h->add(NotesTabChosen{1, 0});
    EXPECT_EQ(serverIds(h->state().tasks), (QStringList{"t2", "t1"}));
    EXPECT_EQ(h->state().searchController->text, QStringLiteral("1234"));

    h->add(NotesViewModeToggled{});
    EXPECT_EQ(h->state().gridView, 0);
    h->add(NotesViewModeToggled{});
    EXPECT_EQ(h->state().gridView, 1);
}

TEST_F(NotesTest, AgentsSeeTheirAssignedTasksTheViceManagerAll) {
    struct Case {
        AgencyUserType role;
        QStringList open;
        std::uint64_t openCount;
    };
    for (const Case &c : {Case{AgencyUserType::agent, {"t-mine"}, 1}, Case{AgencyUserType::viceManager, {"t-other", "t-mine"}, 1}}) {
        SCOPED_TRACE(int(c.role));
        // The store lives through both passes, so without this the second role would also find the
        // first pass's tasks.
        for (const Task &t : box<Task>().getAll()) box<Task>().remove(t.id);
        const User member = signInAsMember(c.role);
        const User other = storedMember("other", QStringLiteral("دیگری"), managing);
        storedTask("t-mine", 1, false, {member}, QStringLiteral("کار"), managing.id);
        // Both tasks belong to the managing account, so what tells them apart is the assignee. The
        // agent is shown t-mine alone, the vice manager both, newest first.
        storedTask("t-other", 2, false, {other}, QStringLiteral("کار"), managing.id);
        auto h = started();
        h->add(NotesTabChosen{1, 0});
        EXPECT_EQ(serverIds(h->state().tasks), c.open);
        // The badge counts only the member's own tasks, the vice manager's too.
        EXPECT_EQ(h->state().openTasksCount, c.openCount);
    }
}

TEST_F(NotesTest, SavedItemsChangeTheListsInPlace) {
    const Note kept = storedNote("n1", todayAt(8, 0));
    auto h = started();
    // A new note late today joins today's notes (bound 23:59:59); tomorrow's does not.
    Note late = storedNote("n-late", todayAt(23, 59, 30));
    // The last field is the index of the edited card, and nullopt marks a new item.
    h->add(NotesItemSaved{late, std::nullopt, std::nullopt});
    EXPECT_EQ(serverIds(h->state().notes), (QStringList{"n-late", "n1"}));
    Note tomorrow = storedNote("n-tomorrow", todayAt(9, 0, 0, 1));
    h->add(NotesItemSaved{tomorrow, std::nullopt, std::nullopt});
    EXPECT_EQ(serverIds(h->state().notes), (QStringList{"n-late", "n1"}));
    // These are n1, n-late and n-tomorrow: a note that today's list leaves out still counts here.
    EXPECT_EQ(h->state().allNotesCount, 3u);

    // An edited note replaces the card of its id, even when the list has moved since.
    Note edited = kept;
    edited.title = QStringLiteral("ویرایش شده");
    // Index 0 is where n1 stood before n-late arrived above it. The match by id changes the second
    // card instead, and the title comes from the event, as the store still holds the old one.
    h->add(NotesItemSaved{edited, std::nullopt, 0});
    ASSERT_EQ(h->state().notes.size(), 2u);
    EXPECT_EQ(h->state().notes[0].serverId, QStringLiteral("n-late"));
    EXPECT_EQ(h->state().notes[1].title, QStringLiteral("ویرایش شده"));

    Task a = storedTask("t1", 1);
    Task b = storedTask("t2", 2);
    h->add(NotesTabChosen{1, 0});
    ASSERT_EQ(serverIds(h->state().tasks), (QStringList{"t2", "t1"}));
    Task renamed = a;
    renamed.title = QStringLiteral("نام تازه");
    h->add(NotesItemSaved{std::nullopt, renamed, 1});
    EXPECT_EQ(h->state().tasks[1].title, QStringLiteral("نام تازه"));
    Task nowDone = b;
    nowDone.isDone = true;
    // A done task no longer fits the open list, so its card is taken out rather than replaced.
    h->add(NotesItemSaved{std::nullopt, nowDone, 0});
    EXPECT_EQ(serverIds(h->state().tasks), (QStringList{"t1"}));
    // A new open task while the done list shows stays out of it.
    h->add(NotesTabChosen{1, 1});
    Task fresh = storedTask("t3", 3);
    h->add(NotesItemSaved{std::nullopt, fresh, std::nullopt});
    EXPECT_TRUE(h->state().tasks.empty());
}

TEST_F(NotesTest, DeletingANoteAndATaskThroughTheService) {
    serviceBook(Json{{"n/1", {{"_id", "n/1"}}}}, Json{{"t1", {{"_id", "t1"}, {"create", 1}}}});
    storedNote("n-keep", todayAt(7, 0));
    const Note gone = storedNote("n/1", todayAt(8, 0));
    auto h = started();
    ASSERT_EQ(h->state().notes.size(), 2u);
    // Another note arrives before the answer: the deletion still takes the note it was meant for.
    h->add(NotesItemDeleteConfirmed{0, true, gone.id});
    h->add(NotesItemSaved{storedNote("n-new", todayAt(9, 0)), std::nullopt, std::nullopt});
    // The list goes from two to three with n-new and back to two with the deletion. The second
    // condition waits for the store as well, so both are settled before they are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().notes.size() == 2u && !box<Note>().get(gone.id); }, 10000));
    EXPECT_EQ(serverIds(h->state().notes), (QStringList{"n-new", "n-keep"}));
    const Json deletes = requestsUnder("DELETE", "/v1/note");
    ASSERT_EQ(deletes.size(), 1u);
    // The id is one path segment, percent-encoded.
    EXPECT_EQ(deletes[0]["path"], "/v1/note/n%2F1");
    // Two at the start, then three after n-new was saved while n/1 was still there.
    EXPECT_EQ(h->state().todayNotesCount, 3u) << "counts stay until the next saved item";

    storedTask("t1", 1);
    h->add(NotesTabChosen{1, 0});
    h->add(NotesItemDeleteConfirmed{0, false, h->state().tasks[0].id});
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().tasks.empty(); }, 10000));
    EXPECT_TRUE(box<Task>().getAll().empty());
}

TEST_F(NotesTest, AFailedOrEmptyDeletionChangesNothing) {
    // The service knows no notes at all, so its answer to a deletion is the not-found message.
    serviceBook(Json::object(), Json::object());
    const Note unknown = storedNote("n-unknown", todayAt(8, 0));
    Note local = storedNote("", todayAt(9, 0));
    // Taking the id away altogether gives a note that the service has no name for; the put below
    // writes it back to the same row.
    local.serverId.reset();
    box<Note>().put(local);
    auto h = started();
    ASSERT_EQ(h->state().notes.size(), 2u);
    // Without a server id nothing is sent.
    h->add(NotesItemDeleteConfirmed{0, true, local.id});
    // The list is latest first, so n-unknown from 08:00 stands at index 1, below the 09:00 note.
    // Its request is the single DELETE counted below.
    h->add(NotesItemDeleteConfirmed{1, true, unknown.id});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 10000));
    QTest::qWait(50);
    EXPECT_EQ(shown.back(), QStringLiteral("یادداشت مورد نظر یافت نشد."));
    EXPECT_EQ(requestsUnder("DELETE", "/v1/note").size(), 1u);
    EXPECT_EQ(h->state().notes.size(), 2u);
    EXPECT_EQ(box<Note>().getAll().size(), 2u);
}

TEST_F(NotesTest, CompletingATaskMovesTheCounts) {
    // The service has t1 and not t2, so the first completion succeeds and the second fails.
    serviceBook(Json::object(), Json{{"t1", {{"_id", "t1"}, {"create", 5}, {"title", "کار"}, {"assignedTo", Json::array()}}}});
    storedTask("t1", 5);
    storedTask("t2", 4);
    auto h = started();
    h->add(NotesTabChosen{1, 0});
    const Task first = h->state().tasks[0];
    h->add(TaskDoneConfirmed{first, 0, QStringLiteral("انجام شد")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().tasks.size() == 1u; }, 10000));
    EXPECT_EQ(serverIds(h->state().tasks), (QStringList{"t2"}));
    EXPECT_EQ(h->state().openTasksCount, 1u);
    EXPECT_EQ(h->state().doneTasksCount, 1u);
    const Json puts = requestsUnder("PUT", "/v1/task/done");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0]["body"].dump(), R"({"task_id":"t1","description":"انجام شد"})");
    const auto stored = sync::findTaskByServerId(local.entityBox<sync::TaskRepository>(), QStringLiteral("t1"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->isDone);

    // The service refuses the second time: list and counts stay.
    const Task second = h->state().tasks[0];
    // Starts from an empty list, so the wait below ends on the new message and not on an earlier
    // one.
    shown.clear();
    h->add(TaskDoneConfirmed{second, 0, QString()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 10000));
    QTest::qWait(50);
    EXPECT_EQ(h->state().tasks.size(), 1u);
    EXPECT_EQ(h->state().openTasksCount, 1u);
}

TEST_F(NotesTest, ListenersApplyNoticesUntilTheHolderCloses) {
    storedNote("n1", todayAt(8, 0));
    auto h = started();
    // Fires the emitter directly, without the service. A notice carries just a type and a server
    // id, so for a create or an edit the record must be in the store before the notice goes out.
    const auto fire = [this](const char *key, const char *type, const char *id) {
        emitter.emitEvent(QString::fromLatin1(key), Json{{"type", type}, {"id", id}});
    };
    // A create of a stored note joins; one not stored, or an edit of a card not shown, does nothing.
    storedNote("n2", todayAt(10, 0));
    fire(notify::kNote, "create", "n2");
    fire(notify::kNote, "create", "never-stored");
    fire(notify::kNote, "remove", "not-shown");
    EXPECT_EQ(serverIds(h->state().notes), (QStringList{"n2", "n1"}));
    Note n1 = *sync::findNoteByServerId(local.entityBox<sync::NoteRepository>(), QStringLiteral("n1"));
    n1.title = QStringLiteral("تازه");
    box<Note>().put(n1);
    fire(notify::kNote, "edit", "n1");
    EXPECT_EQ(h->state().notes[1].title, QStringLiteral("تازه"));
    // The note n2 stays in the store; the notice alone takes its card away.
    fire(notify::kNote, "remove", "n2");
    EXPECT_EQ(serverIds(h->state().notes), (QStringList{"n1"}));

    // Task notices change the hidden task list too.
    Task t = storedTask("t1", 1);
    fire(notify::kTask, "create", "t1");
    EXPECT_EQ(serverIds(h->state().tasks), (QStringList{"t1"}));
    t.isDone = true;
    box<Task>().put(t);
    fire(notify::kTask, "done", "t1");
    EXPECT_TRUE(h->state().tasks.empty());
    EXPECT_EQ(h->state().doneTasksCount, 1u);

    h->closeHolder();
    // Read after closing, so an emission made by the closing itself would not be counted.
    const int before = emitted;
    storedNote("n3", todayAt(11, 0));
    fire(notify::kNote, "create", "n3");
    EXPECT_EQ(emitted, before);
    EXPECT_TRUE(emitter.listenersOf(QString::fromLatin1(notify::kNote)).callbacks.empty());
}

// The page drawn for a plain agent: kept here, beside the other member cases.
TEST_F(NotesPageTest, APlainAgentAddsNoTasks) {
    const User member = signInAsMember(AgencyUserType::agent);
    storedTask("t1", 1, false, {member}, QStringLiteral("کار"), managing.id);
    // At a width of 1200 the new-task button is checked, at 800 the floating one. Events are
    // processed after the resize so that visibility reflects the new width.
    auto p = page(1200);
    EXPECT_FALSE(p->newTaskButton()->isVisible());
    p->resize(800, 700);
    QApplication::processEvents();
    p->holder()->add(NotesTabChosen{1, 0});
    QApplication::processEvents();
    EXPECT_FALSE(p->floatingButton()->isVisible());
    ASSERT_EQ(p->taskCards().size(), 1u);
    // An agent keeps the menu, since it still holds the entry for marking a task done.
    EXPECT_TRUE(p->taskCards()[0]->menuButton());
    EXPECT_EQ(p->taskCards()[0]->assigneePictures(), 1);
}

}  // namespace
}  // namespace kelvaro::test
