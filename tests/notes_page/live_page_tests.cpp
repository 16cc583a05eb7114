// Task and note events pushed through the stand-in's socket reach an open notes page's holder and
// change its lists as its listeners say.

#include <QDate>
#include <QDateTime>

#include "features/notes/notes_holder.h"
#include "live_fixture.h"

namespace kelvaro::test {
namespace {

class LivePage : public LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        // Puts the owner in place before the live side starts; the pushed notes refer to it as
        // owner-1.
        addOwner();
        start();
    }
};

TEST_F(LivePage, PushedTaskAndNoteEventsReachTheOpenPage) {
    const std::int64_t noon = QDateTime(QDate::currentDate(), QTime(12, 0), Qt::LocalTime).toMSecsSinceEpoch();
    // The page shares the fixture's store and emitter, which is how a pushed event gets to it. Its
    // clock stands still at noon, so today's bounds do not depend on the hour of the run.
    notes::NotesStateHolder page({&local, &hub, &holder.emitter(), [noon] { return noon; }});
    page.add(notes::NotesPageStarted{});
    push("note", "create", Json{{"_id", "n1"}, {"user_ref", "owner-1"}, {"title", "امروز"}, {"date", {{"alarm", noon + 1000}}}});
    // 86400000 ms is one day, so n2 counts among all notes but stays out of today's list.
    push("note", "create", Json{{"_id", "n2"}, {"user_ref", "owner-1"}, {"title", "فردا"}, {"date", {{"alarm", noon + 86400000}}}});
    push("task", "create", Json{{"_id", "t1"}, {"title", "کار"}, {"create", 100}, {"assignedTo", Json::array()}});
    // The pushes travel through a socket, so the lists are read after this and not before.
    flush();
    ASSERT_EQ(page.state().notes.size(), 1u);
    EXPECT_EQ(page.state().notes[0].title, QStringLiteral("امروز"));
    EXPECT_EQ(page.state().allNotesCount, 2u);
    ASSERT_EQ(page.state().tasks.size(), 1u);
    EXPECT_EQ(page.state().openTasksCount, 1u);

    push("note", "edit", Json{{"_id", "n1"}, {"user_ref", "owner-1"}, {"title", "ویرایش"}, {"date", {{"alarm", noon}}}});
    push("task", "done", Json{{"_id", "t1"}, {"create", 100}, {"doneBy", "owner-1"}, {"assignedTo", Json::array()}});
    flush();
    EXPECT_EQ(page.state().notes[0].title, QStringLiteral("ویرایش"));
    EXPECT_TRUE(page.state().tasks.empty());
    EXPECT_EQ(page.state().doneTasksCount, 1u);

    push("note", "remove", Json{{"_id", "n1"}});
    flush();
    EXPECT_TRUE(page.state().notes.empty());
    // Takes the page's listeners off the emitter, which belongs to the fixture and outlives the
    // local page.
    page.closeHolder();
}

}  // namespace
}  // namespace kelvaro::test
