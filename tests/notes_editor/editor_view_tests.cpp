// The two editor pages: what they draw from the state, the pickers they open, the buttons the
// rights allow, and a drive of each page as a user fills and saves it in a shown window
// (screenshots by day and by night go to $KELVARO_SHOT_DIR when it is set).

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>

#include "common/jalali.h"
#include "common/pickers/jalali_time_picker.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/multi_select_sheet.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/text_fields.h"
#include "editor_fixture.h"
#include "features/note_create/note_editor_page.h"
#include "features/shared/note_form/note_form_parts.h"
#include "features/task_create/task_editor_page.h"

namespace kelvaro::test {
namespace {

using note_form::scaledColor;

// Opens the note and task pages over a real store, presses their controls, and compares what they
// draw with the state of their holders. A press becomes an event for the holder, whose next state
// changes the page or opens a picker, and a finished save lands in the fixture's delivered list.
// The earlier tests mostly call onTap() handlers directly, while the last one sends key and mouse
// events. A page has to be shown before its positions, widths and click points can be relied on.
constexpr std::int64_t kAlarm = 1767171017250;

class EditorPages : public EditorTest {
protected:
    // Takes ownership of the raw page. Running the event loop once after show() lets the layout
    // settle, so that positions and widths read later are the displayed ones.
    template <class Page>
    std::unique_ptr<Page> shown(Page *page, QSize size = {1000, 800}) {
        std::unique_ptr<Page> p(page);
        p->resize(size);
        p->show();
        QApplication::processEvents();
        return p;
    }

    // Clicks the widget's centre with mouse events, then runs what the click queued. The assertion
    // returns from this helper alone, so a null widget marks the test as failed but the caller
    // goes on.
    static void tap(QWidget *w) {
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        QApplication::processEvents();
    }

    // Writes a grab of the window into the shot folder, when one is given.
    static void shoot(QWidget *window, const QString &name) {
        const QString dir = qEnvironmentVariable("KELVARO_SHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        QTest::qWait(400);  // transitions settle
        window->grab().save(dir + QStringLiteral("/") + name + QStringLiteral(".png"));
    }

    // Types the text key by key, as a keyboard with Persian letters would.
    static void type(QWidget *w, const QString &text) {
        // The character travels as the event's text, and the key code is Key_A for everything but
        // a space, so the code says nothing about the letter typed.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, w, ch == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_A, QString(ch),
                                Qt::NoModifier);
        QApplication::processEvents();
    }

    static QString headerTitle(PageScaffold *s) { return s->headerBar()->titleView()->fullText(); }
};

TEST_F(EditorPages, ANewNoteShowsItsColourQuickTitlesAndReminderButtons) {
    auto page = shown(new NoteEditorPage(noteServices(), newNoteQuery(paletteColor(1), kAlarm)));
    EXPECT_EQ(headerTitle(page->scaffold()), kNewNoteTitle);
    // The page opened on colour code 1, so the code 3 expected below has to come from this press.
    page->quickTitle(3)->onTap();
    const QColor colour = paletteColor(3);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const bool selected = i == 3;
        // All six buttons take the chosen colour, not one each: the selected one is scaled by 0.7
        // and has white text, the others are scaled by 0.9 and keep the normal text colour.
        EXPECT_EQ(page->quickTitle(i)->fill().rgb(), scaledColor(colour, selected ? 0.7 : 0.9).rgb());
        EXPECT_EQ(page->quickTitle(i)->textColour().rgb(), selected ? QColor(Qt::white).rgb() : AppColors::text.rgb());
    }
    EXPECT_EQ(page->titleField()->text(), QStringLiteral("پیگیری"));
    EXPECT_EQ(page->colorRow()->selectedCode(), std::optional<int>(3));
    // Code 0 stands rightmost, 10 leftmost.
    EXPECT_GT(page->colorRow()->swatch(0)->x(), page->colorRow()->swatch(10)->x());
    // The date on the left, the time on the right.
    EXPECT_LT(page->dateButton()->mapTo(page.get(), QPoint()).x(), page->timeButton()->mapTo(page.get(), QPoint()).x());
    EXPECT_EQ(page->dateButton()->text(), jalaliDateText(kAlarm));
    EXPECT_EQ(page->timeButton()->text(), reminderTimeText(kAlarm));
    // 700 wide at most, centred.
    EXPECT_EQ(page->form()->column()->width(), 700);
}

TEST_F(EditorPages, EveryDateOrTimePressOpensItsPickerAgain) {
    auto page = shown(new NoteEditorPage(noteServices(), newNoteQuery(paletteColor(1), kAlarm)));
    for (int round = 0; round < 2; ++round) {
        page->dateButton()->onTap();
        QPointer<SearchDialog> date = page->openPicker();
        ASSERT_TRUE(date);
        EXPECT_EQ(date->options().title, QStringLiteral("انتخاب تاریخ"));
        date->close();
        // QPointer turns null when the dialog is deleted, which can be later than the return of
        // close(). Waiting for it keeps the old dialog from being taken for the next round's.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !date; }, 2000));
    }
    // Fixes the zone before the time picker opens, so that the time picked and the text read back
    // agree whatever zone the machine is in. It lasts until the end of the test.
    ScopedTimeZone tz("UTC");
    page->timeButton()->onTap();
    QPointer<SearchDialog> time = page->openPicker();
    ASSERT_TRUE(time);
    EXPECT_EQ(time->options().title, QStringLiteral("انتخاب زمان"));
    auto *picker = time->findChild<pickers::JalaliTimePicker *>(QStringLiteral("reminderTimePicker"));
    ASSERT_TRUE(picker);
    picker->handleTimeChanged(QTime(7, 45));
    auto *choose = time->findChild<AppButton *>(QStringLiteral("reminderTimeChoose"));
    ASSERT_TRUE(choose);
    choose->onTap();
    EXPECT_EQ(page->holder()->state().status, NoteCreateStatus::normal);
    EXPECT_EQ(reminderTimeText(page->holder()->state().alarm), QStringLiteral("07:45"));
    EXPECT_EQ(page->timeButton()->text(), QStringLiteral("07:45"));
}

// Both queries parse as JSON, one as an array and the other as a string, but neither is an object.
// The holders stay at open, and the pages have to draw without a title, body or alarm.
TEST_F(EditorPages, ArgumentsThatAreNoObjectShowEmptyFieldsOnWhite) {
    auto page = shown(new NoteEditorPage(noteServices(), QStringLiteral("[]")));
    EXPECT_EQ(page->holder()->state().status, NoteCreateStatus::open);
    EXPECT_TRUE(page->titleField()->text().isEmpty());
    EXPECT_TRUE(page->dateButton()->text().isEmpty());
    EXPECT_EQ(page->quickTitle(0)->fill().rgb(), scaledColor(Qt::white, 0.9).rgb());
    page->saveButton()->onTap();
    EXPECT_TRUE(delivered.empty());

    auto task = shown(new TaskEditorPage(taskServices(), QStringLiteral("\"x\"")));
    EXPECT_EQ(task->holder()->state().status, TaskCreateStatus::open);
    EXPECT_TRUE(task->assignButton()->isHidden());
    EXPECT_TRUE(task->saveButton()->isHidden());
    EXPECT_TRUE(task->chips().empty());
}

TEST_F(EditorPages, TheTaskPageShowsChipsAndOnlyAManagerOfAnOpenTaskGetsTheButtons) {
    const User a = storedMember("srv-a", QStringLiteral("علی رضایی"), me);
    storedMember("srv-b", QStringLiteral("بهاره"), me);
    auto page = shown(new TaskEditorPage(taskServices(), QStringLiteral("{}")));
    EXPECT_EQ(headerTitle(page->scaffold()), kNewTaskTitle);
    EXPECT_EQ(page->holder()->state().color.rgb(), paletteColor(1).rgb());
    EXPECT_TRUE(page->chips().empty());
    EXPECT_FALSE(page->assignButton()->isHidden());
    EXPECT_FALSE(page->saveButton()->isHidden());

    page->assignButton()->onTap();
    QPointer<SearchDialog> sheet = page->openPicker();
    ASSERT_TRUE(sheet);
    auto *list = multiSelectListOf(sheet);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->options().size(), 2u);
    // Option 0 is the member stored first, as the chip's name shows, although the other name comes
    // earlier in the alphabet.
    list->setSelected(0, true);
    list->confirm();
    ASSERT_EQ(page->chips().size(), 1u);
    EXPECT_EQ(page->chips()[0]->nameView()->fullText(), QStringLiteral("علی رضایی"));
    EXPECT_EQ(page->chips()[0]->fill().rgb(), scaledColor(paletteColor(1), 0.9).rgb());
    // By day a palette colour's chips draw in its night value.
    EXPECT_EQ(page->chips()[0]->nameView()->colour().rgb(), QColor(QStringLiteral("#274255")).rgb());

    // Re-opening shows the assignee ticked.
    page->assignButton()->onTap();
    sheet = page->openPicker();
    ASSERT_TRUE(sheet);
    list = multiSelectListOf(sheet);
    EXPECT_TRUE(list->options()[0].selected);
    EXPECT_FALSE(list->options()[1].selected);
    ASSERT_TRUE(list->selectAllRow());  // several may be ticked: the select-all row is there
    // Ticks made in a sheet closed without its submit change nothing.
    list->toggleSelectAll();
    EXPECT_TRUE(list->options()[1].selected);
    sheet->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet; }, 2000));
    ASSERT_EQ(page->chips().size(), 1u);
    // Dismissing the sheet leaves the status at assign, so the status alone does not tell whether
    // a sheet is open.
    EXPECT_EQ(page->holder()->state().status, TaskCreateStatus::assign);

    tap(page->chips()[0]->closeButton());
    EXPECT_TRUE(page->holder()->state().assignees.empty());
    (void)a;
}

TEST_F(EditorPages, APlainAgentReadsTheTaskButCannotAssignOrSave) {
    // The signed-in account becomes an agent under the boss, who is kept in managing and owns the
    // task. The task exists and opens for editing, so the hidden buttons come from the role.
    signInAsMember(AgencyUserType::agent);
    const User a = storedMember("srv-a", QStringLiteral("علی"), managing);
    Task t;
    t.serverId = QStringLiteral("t1");
    t.title = QStringLiteral("کار");
    t.color = QStringLiteral("#f9afa8");
    t.userId.setTargetId(managing.id);
    t.assignedTo.add(std::make_shared<User>(a));
    // put() fills in t.id, which the query below needs. The owner and the assignee are set before
    // it so that they are stored with the task.
    box<Task>().put(t);
    setNightMode(true);
    auto page = shown(new TaskEditorPage(taskServices(), QStringLiteral(R"({"note_id":%1})").arg(t.id)));
    EXPECT_EQ(headerTitle(page->scaffold()), kEditTaskTitle);
    EXPECT_EQ(page->titleField()->text(), QStringLiteral("کار"));
    EXPECT_TRUE(page->assignButton()->isHidden());
    EXPECT_TRUE(page->saveButton()->isHidden());
    ASSERT_EQ(page->chips().size(), 1u);
    // By night the chips of a code-2 task draw in the day value of code 2.
    EXPECT_EQ(page->chips()[0]->nameView()->colour().rgb(), QColor(QStringLiteral("#f9afa8")).rgb());
    // A chip can be closed even without the right to assign, but with no save button the page
    // offers no way to save the change.
    tap(page->chips()[0]->closeButton());
    EXPECT_TRUE(page->chips().empty());
}

// A user's drive: each editor filled by keys and clicks in a shown window and saved; the
// recording result slot gets the stored record once.
TEST_F(EditorPages, DriveBothEditorsAsAUserByDayAndByNight) {
    // Both rounds run over the same store and service, so what the day leaves behind is still
    // there at night. The counts of members and requests below depend on this.
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        setNightMode(night);
        delivered.clear();
        const QString mode = night ? QStringLiteral("night") : QStringLiteral("day");
        auto note = shown(new NoteEditorPage(noteServices(), newNoteQuery(paletteColor(1), kAlarm)));
        note->setWindowTitle(QStringLiteral("note_create"));
        tap(note->quickTitle(0));
        note->titleField()->lineEdit()->setFocus();
        // The quick title has already filled the field; selecting it all makes the first typed
        // letter replace it instead of adding to it.
        note->titleField()->lineEdit()->selectAll();
        type(note->titleField()->lineEdit(), QStringLiteral("بازدید واحد ۴"));
        QPlainTextEdit *body = note->bodyField()->textEdit();
        body->setFocus();
        type(body, QStringLiteral("ساعت ده صبح"));
        QTest::keyClick(body, Qt::Key_Return);
        type(body, QStringLiteral("همراه با کلید"));
        tap(note->colorRow()->swatch(4));
        shoot(note.get(), QStringLiteral("note_editor_") + mode);
        // The smallest window keeps the 700 column, 50 free on each side.
        note->resize(800, 600);
        QApplication::processEvents();
        EXPECT_EQ(note->form()->column()->width(), 700);
        shoot(note.get(), QStringLiteral("note_editor_small_") + mode);
        tap(note->saveButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !delivered.empty(); }, 10000));
        const Note saved = delivered[0].value<Note>();
        EXPECT_EQ(saved.title, QStringLiteral("بازدید واحد 4"));  // the title field types digits as ASCII
        // The Return key pressed in the body is saved as a "\r\n" pair, although the field itself
        // shows a single line break.
        EXPECT_EQ(saved.body, QStringLiteral("ساعت ده صبح\r\nهمراه با کلید"));
        EXPECT_EQ(saved.color, colorToHexString(paletteColor(4), false));
        EXPECT_EQ(note->holder()->state().status, NoteCreateStatus::close);

        // The note's result has to go, or delivered[0] below would hold the Note and not the task.
        delivered.clear();
        storedMember(QStringLiteral("d1-") + mode, QStringLiteral("سارا احمدی"), me);
        storedMember(QStringLiteral("d2-") + mode, QStringLiteral("رضا کریمی"), me);
        auto task = shown(new TaskEditorPage(taskServices(), QStringLiteral("{}")));
        task->titleField()->lineEdit()->setFocus();
        type(task->titleField()->lineEdit(), QStringLiteral("کارشناسی ملک"));
        type(task->bodyField()->textEdit(), QStringLiteral("واحد سوم"));
        tap(task->colorRow()->swatch(2));
        tap(task->assignButton());
        QPointer<SearchDialog> sheet = task->openPicker();
        ASSERT_TRUE(sheet);
        shoot(task->window(), QStringLiteral("task_picker_") + mode);
        auto *list = multiSelectListOf(sheet);
        ASSERT_TRUE(list);
        // Copied here because the list belongs to the sheet, which is gone by the time the chips
        // are counted.
        const std::size_t users = list->options().size();
        ASSERT_EQ(users, night ? 4u : 2u);  // the day's colleagues are still stored
        tap(list->selectAllRow());
        tap(list->submitButton());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet; }, 2000));
        ASSERT_EQ(task->chips().size(), users);
        shoot(task.get(), QStringLiteral("task_editor_") + mode);
        tap(task->saveButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !delivered.empty(); }, 10000));
        const Task savedTask = delivered[0].value<Task>();
        EXPECT_EQ(savedTask.title, QStringLiteral("کارشناسی ملک"));
        EXPECT_EQ(savedTask.assignedTo.size(), users);
    }
    // Two rounds gave two posts, so neither save was sent twice. Requests come oldest first, which
    // makes notes[1] the night's.
    const Json notes = requestsUnder("POST", "/v1/note");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1]["body"]["color"], colorToHexString(paletteColor(4), false).toStdString());
}

}  // namespace
}  // namespace kelvaro::test
