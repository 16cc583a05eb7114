// The task editor's holder over a real store and the stand-in service: the agency users and the
// task it starts with, the assignees, the exact requests of a save, the rights of a manager, a
// vice manager and a plain agent, and the assignee picker's options.

#include "data/sync/store_access.h"
#include "editor_fixture.h"
#include "features/task_create/assignee_picker.h"

namespace kelvaro::test {
namespace {

// Puts tasks straight into the local store, so a test can open the editor on an existing task
// without a save going through the service first. TaskRights below builds on the same helpers.
class TaskHolder : public EditorTest {
protected:
    // The title, body and creation time are fixed. The edit test further down expects this title
    // and body in its request, so a change here must be made there too.
    Task storedTask(const QString &serverId, const QString &colour, std::vector<User> assigned, bool done = false) {
        Task t;
        t.serverId = serverId;
        t.title = QStringLiteral("کار قدیمی");
        t.body = QStringLiteral("متن کار");
        t.color = colour;
        t.create = 1767000000000;
        t.isDone = done;
        t.userId.setTargetId(me.id);
        // The relation gets a copy of the user with its id. Callers pass users from storedMember,
        // whose ids the tests then compare.
        for (User &u : assigned) t.assignedTo.add(std::make_shared<User>(u));
        box<Task>().put(t);
        return *box<Task>().get(t.id);
    }
    // %1 takes the local id, not the server id: 4242 gives {"note_id":4242}. The key is note_id
    // for a task as well.
    static QString taskQuery(Id id) { return QStringLiteral(R"({"note_id":%1})").arg(id); }
    static QStringList names(const std::vector<User> &users) {
        QStringList out;
        // A user without a name still adds an empty entry, so the list has as many entries as
        // there are users.
        for (const User &u : users) out << u.fullName.value_or(QString());
        return out;
    }
};

TEST_F(TaskHolder, ANewTaskStartsInColourCodeOneWithTheAgencyUsers) {
    storedMember("a", QStringLiteral("علی"), me);
    storedMember("b", QStringLiteral("بهاره"), me);
    auto h = taskEditor(QStringLiteral("{}"));
    const TaskEditorState &s = h->state();
    ASSERT_EQ(s.status, TaskCreateStatus::normal);
    EXPECT_FALSE(s.id);
    EXPECT_EQ(s.color.rgb(), paletteColor(1).rgb());
    EXPECT_TRUE(s.assignees.empty());
    EXPECT_FALSE(s.done);
    ASSERT_TRUE(s.account);
    EXPECT_EQ(s.account->account.id, me.id);
    // The managing account has no parent: never among the users that may be chosen.
    EXPECT_EQ(names(s.agencyUsers), (QStringList{QStringLiteral("علی"), QStringLiteral("بهاره")}));
}

TEST_F(TaskHolder, ThreeChosenOneRemovedAndTheRestPostedInAgencyOrder) {
    const User a = storedMember("srv-a", QStringLiteral("علی"), me);
    const User b = storedMember("srv-b", QStringLiteral("بهاره"), me);
    const User c = storedMember("srv-c", QStringLiteral("جواد"), me);
    auto h = taskEditor(QStringLiteral("{}"));
    // The picker hands back the ticked options in their order, whatever the order of ticking.
    SelectOptions options = assigneeOptions(h->state().agencyUsers, {});
    // Ticked in the order 2, 0, 1, the options come back as 0, 1, 2. With b removed afterwards, a
    // and c are left, so the request lists srv-a before srv-c.
    options[2].selected = true;
    options[0].selected = true;
    options[1].selected = true;
    h->add(AssigneePickerRequested{});
    EXPECT_EQ(h->state().status, TaskCreateStatus::assign);
    h->add(AssigneesChosen{tickedAssignees(options, h->state().agencyUsers)});
    EXPECT_EQ(h->state().status, TaskCreateStatus::normal);
    h->add(AssigneeRemoved{b});
    EXPECT_EQ(names(h->state().assignees), (QStringList{QStringLiteral("علی"), QStringLiteral("جواد")}));
    h->state().titleController->text = QStringLiteral("بازدید");
    h->add(TaskColorChosen{QColor(QStringLiteral("#F9AFA8"))});
    h->add(TaskSaveRequested{});
    waitSaved(*h);

    const Json posts = requestsUnder("POST", "/v1/task");
    ASSERT_EQ(posts.size(), 1u);
    // Comparing the dumped text fixes the order of the keys as well as the values, and an extra
    // key would fail too. The body nobody typed is sent as an empty string, not left out.
    EXPECT_EQ(posts[0]["body"].dump(),
              R"({"title":"بازدید","body":"","color":"#f9afa8","assigned_to":["srv-a","srv-c"]})");
    EXPECT_EQ(h->state().status, TaskCreateStatus::close);
    ASSERT_EQ(delivered.size(), 1u);
    const std::optional<Task> stored = box<Task>().get(delivered[0].value<Task>().id);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->serverId && stored->serverId->startsWith(QStringLiteral("task-")));
    EXPECT_EQ(stored->userId.targetId(), me.id);
    std::vector<Id> assigned;
    for (const auto &u : stored->assignedTo.items()) assigned.push_back(u->id);
    EXPECT_EQ(assigned, (std::vector<Id>{a.id, c.id}));
}

TEST_F(TaskHolder, AnEditedTaskIsPutToItsServerIdAndNoPickKeepsNoAssignee) {
    const User a = storedMember("srv-a", QStringLiteral("علی"), me);
    const Task t = storedTask(QStringLiteral("t#1"), QStringLiteral("#fff8b9"), {a});
    serviceBook(Json::object(), {{"t#1", {{"_id", "t#1"}, {"create", 1767000000000}, {"assignedTo", {"srv-a"}}}}});
    auto h = taskEditor(taskQuery(t.id));
    ASSERT_EQ(h->state().id, std::optional<Id>(t.id));
    EXPECT_EQ(h->state().titleController->text, QStringLiteral("کار قدیمی"));
    EXPECT_EQ(names(h->state().assignees), QStringList{QStringLiteral("علی")});
    h->add(AssigneePickerRequested{});
    // An empty choice clears the assignees; it is not taken for a picker closed without an answer.
    h->add(AssigneesChosen{{}});
    h->add(TaskSaveRequested{});
    waitSaved(*h);

    const Json puts = requestsUnder("PUT", "/v1/task");
    ASSERT_EQ(puts.size(), 1u);
    // The id t#1 travels as t%231. A bare # would begin the URL's fragment and the path would end
    // at t.
    EXPECT_EQ(puts[0]["arrivedPath"], "/v1/task/t%231");
    EXPECT_EQ(puts[0]["body"].dump(),
              R"({"title":"کار قدیمی","body":"متن کار","color":"#fff8b9","assigned_to":[]})");
    ASSERT_EQ(delivered.size(), 1u);
    // One row means the save updated the task in place; an inserted copy would make two.
    EXPECT_EQ(box<Task>().count(), 1u);
    EXPECT_TRUE(box<Task>().get(t.id)->assignedTo.empty());
}

TEST_F(TaskHolder, ByNightAStoredDayColourStartsAsItsNightValue) {
    const Task t = storedTask(QStringLiteral("t2"), QStringLiteral("#f9afa8"), {});
    // Night mode has to be on before the editor opens, since the stored colour is mapped to its
    // night value at the start. Here #f9afa8 becomes #76172d, the colour paletteColor(2) gives by
    // night.
    setNightMode(true);
    auto h = taskEditor(taskQuery(t.id));
    EXPECT_EQ(h->state().color.rgb(), QColor(QStringLiteral("#76172d")).rgb());
    EXPECT_EQ(h->state().color.rgb(), paletteColor(2).rgb());
}

TEST_F(TaskHolder, ATaskThatLeftTheStoreStartsEmptyAndSendsNothing) {
    auto h = taskEditor(taskQuery(4242));
    // The asked id stays in the state although no task was found, so the save ends in the
    // not-found message instead of delivering a new task.
    EXPECT_EQ(h->state().id, std::optional<Id>(4242));
    EXPECT_TRUE(h->state().titleController->text.isEmpty());
    h->add(TaskSaveRequested{});
    waitSaved(*h);
    EXPECT_TRUE(requestsUnder("PUT", "/v1/task").empty());
    EXPECT_EQ(shown, QStringList{sync::kTaskNotFound});
    EXPECT_TRUE(delivered.empty());
}

TEST_F(TaskHolder, ARefusedSaveKeepsTheChoicesAndASecondPressWaits) {
    const User a = storedMember("srv-a", QStringLiteral("علی"), me);
    auto h = taskEditor(QStringLiteral("{}"));
    h->add(AssigneesChosen{{a}});
    serviceControl(scope, "POST", "/__state", Json{{"data", {{"notes", {{"member", true}}}}}});
    h->add(TaskSaveRequested{});
    // No event loop runs between the two presses, so the first request is still open and the
    // second press must not send another.
    h->add(TaskSaveRequested{});
    waitSaved(*h);
    EXPECT_EQ(requestsUnder("POST", "/v1/task").size(), 1u);
    EXPECT_EQ(shown, QStringList{QStringLiteral("دسترسی شما به این بخش توسط مدیریت محدود شده است.")});
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(names(h->state().assignees), QStringList{QStringLiteral("علی")});
    // Back to normal rather than close: the editor stays open with its choices after a refusal.
    EXPECT_EQ(h->state().status, TaskCreateStatus::normal);
}

// One row of the rights table. `who` becomes part of the test's name, `done` goes into the stored
// task, and `buttons` is the expected answer of mayAssignAndSave.
struct RightsCase {
    const char *who;
    std::optional<AgencyUserType> member;  // none: the independent account
    bool done;
    bool buttons;
};

class TaskRights : public TaskHolder, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(TaskRights, OnlyAManagerLevelAccountMayAssignAndSaveAnOpenTask) {
    const RightsCase &c = GetParam();
    // Signing in comes first, because the owner, the colleague and the editor all depend on the
    // account in use.
    if (c.member) signInAsMember(*c.member);
    const User owner = c.member ? managing : me;
    const User colleague = storedMember(QStringLiteral("colleague"), QStringLiteral("همکار"), owner);
    const Task t = storedTask(QStringLiteral("t1"), QStringLiteral("#e2f6d3"), {colleague}, c.done);
    auto h = taskEditor(taskQuery(t.id));
    EXPECT_EQ(h->state().done, c.done);
    EXPECT_EQ(mayAssignAndSave(h->state()), c.buttons);
    // Members and managers alike choose among the managing account's users, the manager never.
    EXPECT_FALSE(h->state().agencyUsers.empty());
    for (const User &u : h->state().agencyUsers) EXPECT_EQ(u.parentId.targetId(), owner.id);
    EXPECT_FALSE(std::any_of(h->state().agencyUsers.begin(), h->state().agencyUsers.end(),
                             [&](const User &u) { return u.id == owner.id; }));
    EXPECT_FALSE(mayAssignAndSave(TaskEditorState{}));  // no account yet
    // The picker offers the same users with the assignee ticked, whoever opens it.
    const SelectOptions options = assigneeOptions(h->state().agencyUsers, h->state().assignees);
    ASSERT_EQ(options.size(), h->state().agencyUsers.size());
    // If the colleague were missing from the list, each comparison in the loop would be false
    // against false and pass. The count of exactly one rules that out, and makes front() below
    // valid.
    int ticked = 0;
    for (std::size_t i = 0; i < options.size(); ++i) {
        EXPECT_EQ(options[i].selected, h->state().agencyUsers[i].id == colleague.id);
        ticked += options[i].selected ? 1 : 0;
    }
    EXPECT_EQ(ticked, 1);
    EXPECT_EQ(tickedAssignees(options, h->state().agencyUsers).front().id, colleague.id);
}

// The first two rows differ only in `done` and the expected answer, which shows that completion
// alone takes the right away from a manager. The names go into the test names, so they must be
// unique and made of letters, digits and underscores, as in vice_manager.
INSTANTIATE_TEST_SUITE_P(Accounts, TaskRights,
                         ::testing::Values(RightsCase{"manager", std::nullopt, false, true},
                                           RightsCase{"manager_done", std::nullopt, true, false},
                                           RightsCase{"vice_manager", AgencyUserType::viceManager, false, true},
                                           RightsCase{"plain_agent", AgencyUserType::agent, false, false}),
                         [](const auto &info) { return std::string(info.param.who); });

TEST_F(TaskHolder, ThePickerTicksAssigneesByLocalIdAndHandsBackInOptionOrder) {
    const User a = storedMember("srv-a", QStringLiteral("علی"), me);
    User b = storedMember("srv-b", QString(), me);
    const User c = storedMember("srv-c", QStringLiteral("جواد"), me);
    User renamed = c;  // the same user under another name still counts as assigned
    renamed.fullName = QStringLiteral("نام دیگر");
    const std::vector<User> users{a, b, c};
    SelectOptions options = assigneeOptions(users, {renamed});
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].title, QStringLiteral("علی"));
    EXPECT_EQ(options[1].title, QString());  // no name: an empty label
    EXPECT_FALSE(options[0].selected);
    EXPECT_TRUE(options[2].selected);
    EXPECT_TRUE(options[2].initiallySelected);
    options[1].selected = true;
    const std::vector<User> chosen = tickedAssignees(options, users);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].id, b.id);
    EXPECT_EQ(chosen[1].id, c.id);
    // The name is the one in `users`, not the one in the renamed copy: a tick leads back to the
    // entry in the list given here.
    EXPECT_EQ(chosen[1].fullName, QStringLiteral("جواد"));
}

}  // namespace
}  // namespace kelvaro::test

namespace kelvaro::test {
namespace {

// One editor serves both kinds: an event of the other kind changes nothing and emits nothing.
TEST_F(TaskHolder, TheOtherKindsEventsLeaveAnEditorAsItIs) {
    const User a = storedMember("a", QStringLiteral("علی"), me);
    auto note = noteEditor(newNoteQuery(paletteColor(1), 1767171017250));
    auto task = taskEditor(QStringLiteral("{}"));
    // Gives the task editor an assignee to lose, so the size checks would notice an event that
    // cleared the list.
    task->add(AssigneesChosen{{a}});
    struct Case {
        const char *name;
        NoteEditorStateHolder::Event event;
    };
    const Case noteOnly[] = {
        {"quick title", QuickTitleChosen{2, kQuickTitles[2]}},
        {"date asked", ReminderDateRequested{}},
        {"date picked", ReminderDatePicked{1767000000000}},
        {"time asked", ReminderTimeRequested{}},
        {"time picked", ReminderTimePicked{8, 5}},
    };
    const Case taskOnly[] = {
        {"picker asked", AssigneePickerRequested{}},
        {"assignees chosen", AssigneesChosen{{a}}},
        {"assignee removed", AssigneeRemoved{a}},
    };
    const auto check = [this](note_form::EditorHolder &h, const Case &c) {
        SCOPED_TRACE(c.name);
        const int before = emitted;
        // A copy, not a reference, so the old values are still there after the event. It shares
        // the title controller, so the last check asks whether the controller was replaced, not
        // what it says.
        const NoteEditorState was = h.state();
        h.add(c.event);
        EXPECT_EQ(emitted, before);
        EXPECT_EQ(h.state().status, TaskCreateStatus::normal);
        EXPECT_EQ(h.state().alarm, was.alarm);
        EXPECT_EQ(h.state().selectedQuickTitle, was.selectedQuickTitle);
        EXPECT_EQ(h.state().assignees.size(), was.assignees.size());
        EXPECT_EQ(h.state().titleController, was.titleController);
    };
    for (const Case &c : noteOnly) check(*task, c);
    for (const Case &c : taskOnly) check(*note, c);
    EXPECT_EQ(task->state().assignees.size(), 1u);
}

}  // namespace
}  // namespace kelvaro::test
