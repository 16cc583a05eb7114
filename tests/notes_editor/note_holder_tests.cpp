// The note editor's holder over a real store and the stand-in service: what it starts with,
// the quick titles and colours, the reminder merges in two time zones, and the exact requests
// of a save with what a failed, repeated or impossible save leaves.

#include <QDateTime>

#include "data/sync/import/json_readers.h"
#include "data/sync/store_access.h"
#include "editor_fixture.h"

namespace kelvaro::test {
namespace {

// Sends events to the note editor's holder and checks its state, the store, the delivered results
// and the requests the service recorded. noteEditor() makes the holder and starts it from a JSON
// query; picks and choices show in the state as soon as add() returns. A save that reaches the
// service ends later, so waitSaved() has to come before its requests, stored note and result are
// read.
constexpr std::int64_t kAlarm = 1767171017250;  // some afternoon, with seconds and milliseconds

class NoteHolder : public EditorTest {
protected:
    // put() fills in the id, so the returned copy can go straight into editQuery().
    Note storedNote(const QString &serverId) {
        Note n;
        n.serverId = serverId;
        n.title = QStringLiteral("قدیمی");
        n.body = QStringLiteral("متن قدیمی");
        n.color = QStringLiteral("#fff8b9");
        n.alarmDate = kAlarm;
        n.userId.setTargetId(me.id);
        box<Note>().put(n);
        return n;
    }
    // Gives the arguments an opener would pass for the note of storedNote(). The colour here has
    // the alpha digits ff in front, while the stored one, #fff8b9, has none.
    QString editQuery(const Note &n) {
        return QStringLiteral(R"({"note_id":%1,"color":"#fffff8b9","date":%2,"title":"قدیمی","body":"متن قدیمی"})")
            .arg(n.id)
            .arg(kAlarm);
    }
};

TEST_F(NoteHolder, ANewNoteStartsFromTheColourAndDateAlone) {
    auto h = noteEditor(newNoteQuery(paletteColor(1), kAlarm));
    const NoteEditorState &s = h->state();
    ASSERT_EQ(s.status, NoteCreateStatus::normal);
    EXPECT_FALSE(s.id);
    EXPECT_EQ(s.color.rgba(), paletteColor(1).rgba());
    // Colour code 1 is set, but a colour by itself does not select the quick title with the same
    // number.
    EXPECT_FALSE(s.selectedQuickTitle);
    EXPECT_EQ(s.alarm, kAlarm);
    ASSERT_TRUE(s.titleController && s.bodyController);
    EXPECT_TRUE(s.titleController->text.isEmpty());
    EXPECT_TRUE(s.bodyController->text.isEmpty());
}

TEST(NoteFormArgsRecord, WritesItsKeysInOrderAndReadsThemBack) {
    routes::NoteFormArgs a;
    a.note_id = 7;
    a.color = QStringLiteral("#fff9afa8");
    a.date = kAlarm;
    a.body = QStringLiteral("متن");
    // The title was not set, so its key is left out instead of being written as null.
    EXPECT_EQ(a.toJson().dump(), R"({"note_id":7,"color":"#fff9afa8","date":1767171017250,"body":"متن"})");
    const routes::NoteFormArgs b = routes::NoteFormArgs::fromJson(a.toJson());
    EXPECT_EQ(b.note_id, a.note_id);
    EXPECT_EQ(b.color, a.color);
    EXPECT_FALSE(b.title);
    EXPECT_EQ(routes::TaskFormArgs{5}.toJson().dump(), R"({"note_id":5})");
    EXPECT_EQ(routes::TaskFormArgs{}.toJson().dump(), "{}");
    // A colour without a date is refused, while a missing title, as above, reads back as unset.
    EXPECT_THROW(routes::NoteFormArgs::fromJson(Json{{"color", "#ffffff"}}), sync::JsonTypeError);
}

TEST_F(NoteHolder, AQuickTitleReplacesTheTitleAndAColourKeepsItSelected) {
    auto h = noteEditor(newNoteQuery(paletteColor(1), kAlarm));
    h->state().titleController->text = QStringLiteral("چیزی تایپ شده");
    h->add(QuickTitleChosen{3, QStringLiteral("پیگیری")});
    EXPECT_EQ(h->state().titleController->text, QStringLiteral("پیگیری"));
    EXPECT_EQ(h->state().selectedQuickTitle, std::optional<int>(3));
    EXPECT_EQ(h->state().color.rgb(), paletteColor(3).rgb());
    h->add(NoteColorChosen{paletteColor(6)});
    EXPECT_EQ(h->state().selectedQuickTitle, std::optional<int>(3));
    EXPECT_EQ(h->state().color.rgb(), paletteColor(6).rgb());
}

TEST_F(NoteHolder, EveryPickerRequestIsAStateOfItsOwnAndAPickBringsNormalBack) {
    auto h = noteEditor(newNoteQuery(paletteColor(1), kAlarm));
    const int before = emitted;
    h->add(ReminderDateRequested{});
    EXPECT_EQ(h->state().status, NoteCreateStatus::date);
    h->add(ReminderDateRequested{});  // the dismissed picker asked for again
    // The second request leaves the status at date and still has to emit, or a page that follows
    // the state would not learn of it.
    EXPECT_EQ(emitted, before + 2);
    h->add(ReminderTimeRequested{});
    EXPECT_EQ(h->state().status, NoteCreateStatus::time);
    h->add(ReminderTimePicked{9, 0});
    EXPECT_EQ(h->state().status, NoteCreateStatus::normal);
}

// Local date and time of a moment in the zone in force.
QString localText(std::int64_t ms) {
    // toLocalTime() follows TZ as it is at the call, so this has to run while the test's
    // ScopedTimeZone is alive.
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

TEST_F(NoteHolder, DateAndTimeMergesKeepTheRestOfTheAlarmInEveryZone) {
    for (const char *zone : {"Asia/Tehran", "UTC"}) {
        SCOPED_TRACE(zone);
        ScopedTimeZone tz(zone);
        // Built after the zone is set, so 14:30:17.250 is a local time in both rounds. The seconds
        // and milliseconds are there to show that a picked 08:05 replaces the hour and minute
        // alone.
        const std::int64_t alarm =
            QDateTime(QDate(2026, 12, 30), QTime(14, 30, 17, 250), Qt::LocalTime).toMSecsSinceEpoch();
        auto h = noteEditor(newNoteQuery(paletteColor(1), alarm));
        h->add(ReminderTimePicked{8, 5});
        EXPECT_EQ(localText(h->state().alarm), QStringLiteral("2026-12-30 08:05:17.250"));
        // The picker reports a local midnight.
        const std::int64_t day = QDateTime(QDate(2027, 3, 21), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
        h->add(ReminderDatePicked{day});
        EXPECT_EQ(localText(h->state().alarm), QStringLiteral("2027-03-21 08:05:17.250"));
        // A day given at another hour still gives only its date.
        h->add(ReminderDatePicked{day + 23 * 3600000LL});
        EXPECT_EQ(localText(h->state().alarm), QStringLiteral("2027-03-21 08:05:17.250"));
    }
}

TEST_F(NoteHolder, ANewNoteIsPostedInOrderStoredAndHandedOverOnce) {
    auto h = noteEditor(newNoteQuery(paletteColor(1), kAlarm));
    h->add(QuickTitleChosen{0, QStringLiteral("قرار بازدید")});
    h->add(NoteColorChosen{QColor(QStringLiteral("#f9afa8"))});
    h->state().bodyController->text = QStringLiteral("سطر اول\r\nسطر دوم");
    h->add(NoteSaveRequested{});
    waitSaved(*h);

    const Json posts = requestsUnder("POST", "/v1/note");
    ASSERT_EQ(posts.size(), 1u);
    // The comparison is on the dumped text, so the order of the keys counts as well. In the raw
    // string, \r\n are JSON escapes and not real line breaks.
    EXPECT_EQ(posts[0]["body"].dump(),
              R"({"title":"قرار بازدید","body":"سطر اول\r\nسطر دوم","color":"#f9afa8","alarm":1767171017250})");
    EXPECT_EQ(posts[0]["headers"]["authorization"], "Bearer a1");
    EXPECT_EQ(h->state().status, NoteCreateStatus::close);
    ASSERT_EQ(delivered.size(), 1u);
    const Note note = delivered[0].value<Note>();
    // An id other than 0 means that the note was stored before it was handed over.
    ASSERT_NE(note.id, 0u);
    const std::optional<Note> stored = box<Note>().get(note.id);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->serverId && stored->serverId->startsWith(QStringLiteral("note-")));
    EXPECT_EQ(stored->title, QStringLiteral("قرار بازدید"));
    EXPECT_EQ(stored->color, QStringLiteral("#f9afa8"));
    EXPECT_EQ(stored->alarmDate, std::optional<std::int64_t>(kAlarm));
    EXPECT_EQ(stored->userId.targetId(), me.id);
    EXPECT_EQ(box<Note>().count(), 1u);
}

TEST_F(NoteHolder, AnEditedNoteIsPutToItsEncodedServerIdAndUpdatedInPlace) {
    const Note n = storedNote(QStringLiteral("n 1/x"));
    serviceBook({{"n 1/x", {{"_id", "n 1/x"}, {"user_ref", "me"}, {"title", "قدیمی"}, {"date", {{"alarm", kAlarm}}}}}},
                Json::object());
    auto h = noteEditor(editQuery(n));
    ASSERT_EQ(h->state().id, std::optional<Id>(n.id));
    EXPECT_EQ(h->state().titleController->text, QStringLiteral("قدیمی"));
    EXPECT_EQ(h->state().color.rgb(), QColor(QStringLiteral("#fff8b9")).rgb());
    h->state().titleController->text = QStringLiteral("تازه");
    h->add(NoteSaveRequested{});
    waitSaved(*h);

    const Json puts = requestsUnder("PUT", "/v1/note");
    ASSERT_EQ(puts.size(), 1u);
    // The id's space and slash must arrive as %20 and %2F, since a bare slash would start a new
    // path segment and address something else.
    EXPECT_EQ(puts[0]["arrivedPath"], "/v1/note/n%201%2Fx");
    // An edit sends the whole note, with the untouched body, colour and alarm, not just the new
    // title.
    EXPECT_EQ(puts[0]["body"].dump(), R"({"title":"تازه","body":"متن قدیمی","color":"#fff8b9","alarm":1767171017250})");
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].value<Note>().id, n.id);
    EXPECT_EQ(box<Note>().count(), 1u);
    EXPECT_EQ(box<Note>().get(n.id)->title, QStringLiteral("تازه"));
}

TEST_F(NoteHolder, ANoteThatLeftTheStoreSendsNothingAndSaysSo) {
    const Note n = storedNote(QStringLiteral("gone"));
    auto h = noteEditor(editQuery(n));
    // Removed after the editor has opened, so it is the save that has to find the note missing.
    box<Note>().remove(n.id);
    h->add(NoteSaveRequested{});
    waitSaved(*h);
    EXPECT_TRUE(requestsUnder("PUT", "/v1/note").empty());
    EXPECT_EQ(shown, QStringList{sync::kNoteNotFound});
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(h->state().status, NoteCreateStatus::normal);
}

TEST_F(NoteHolder, AFailedSaveLeavesTheFormAsTypedAndCanBeRepeated) {
    auto h = noteEditor(newNoteQuery(paletteColor(1), kAlarm));
    h->state().titleController->text = QStringLiteral("بماند");
    const TextControllerRef title = h->state().titleController;
    // The HTTP status is 200 and the failure stands in the body's statusCode, so the holder cannot
    // judge by the HTTP status alone.
    serviceOverride(scope, QStringLiteral("/v1/note"), 200, Json{{"statusCode", 500}, {"message", "خطای سرور"}});
    h->add(NoteSaveRequested{});
    waitSaved(*h);
    EXPECT_EQ(shown, QStringList{QStringLiteral("خطای سرور")});
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(h->state().status, NoteCreateStatus::normal);
    EXPECT_EQ(h->state().titleController, title);
    EXPECT_EQ(title->text, QStringLiteral("بماند"));
    EXPECT_EQ(box<Note>().count(), 0u);

    // An answer without a readable record stores nothing either.
    serviceOverride(scope, QStringLiteral("/v1/note"), 200, Json{{"data", {{"title", "بی شناسه"}}}});
    h->add(NoteSaveRequested{});
    waitSaved(*h);
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(box<Note>().count(), 0u);

    h->add(NoteSaveRequested{});
    waitSaved(*h);
    // Each of the three presses sent one request, so a failed save neither blocks the next press
    // nor repeats by itself.
    EXPECT_EQ(requestsUnder("POST", "/v1/note").size(), 3u);
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_EQ(h->state().status, NoteCreateStatus::close);
}

TEST_F(NoteHolder, ASecondPressWhileSavingSendsNothing) {
    auto h = noteEditor(newNoteQuery(paletteColor(1), kAlarm));
    // The answer is held back for 300 ms so that the later presses fall inside the save.
    serviceControl(scope, "POST", "/__control", Json{{"path", "/v1/note"}, {"delayMs", 300}, {"times", 1}});
    h->add(NoteSaveRequested{});
    // The flag is already set when add() returns. The two presses below are dropped and not
    // queued, as one request is counted in the end.
    EXPECT_TRUE(h->state().saving);
    h->add(NoteSaveRequested{});
    h->add(NoteSaveRequested{});
    waitSaved(*h);
    EXPECT_EQ(requestsUnder("POST", "/v1/note").size(), 1u);
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(NoteHolder, ArgumentsThatAreNoObjectKeepTheEditorClosedToInput) {
    // In turn: no text, an array, broken JSON, an object without a colour, and a date that is not
    // a number.
    for (const char *query : {"", "[1,2]", "{not json", R"({"date":5})", R"({"color":"#ffffffff","date":"x"})"}) {
        SCOPED_TRACE(query);
        // Errors pile up over the rounds, so the list is cleared to count exactly one for each
        // query.
        holderErrors.clear();
        auto h = noteEditor(QString::fromUtf8(query));
        EXPECT_EQ(h->state().status, NoteCreateStatus::open);
        EXPECT_FALSE(h->state().titleController);
        EXPECT_EQ(h->state().color.rgb(), QColor(Qt::white).rgb());
        EXPECT_EQ(holderErrors.size(), 1u);
        h->add(NoteSaveRequested{});  // nothing to save
    }
    EXPECT_TRUE(requestsUnder("POST", "/v1/note").empty());
}

}  // namespace
}  // namespace kelvaro::test
