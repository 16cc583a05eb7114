/*
 * Fills the local store with notes and tasks, then starts a holder or a whole page that reads
 * them. Records have to be stored before the start to be in the first lists; later ones reach the
 * holder through an event or a notice from the emitter. The holder and the page get the same
 * store, emitter and clock, so seeding, notices and checks meet in one place. State changes of a
 * holder from started() raise `emitted`, the opening ones included.
 */
#pragma once
// The notes page's holder over a real store and the stand-in service, with the app-wide emitter
// the live-update handlers fire, and a fixed "now" (today at noon) for today's bounds.

#include <QDate>
#include <QDateTime>

#include "common/event_emitter.h"
#include "editor_fixture.h"
#include "features/notes/notes_holder.h"
#include "features/notes/notes_page.h"
#include <QApplication>

namespace kelvaro::test {

using namespace kelvaro::notes;

// For example, todayAt(9, 0, 0, 1) is 09:00 tomorrow, local time. Days are added on the calendar,
// so the hour stays the same across a clock change.
inline std::int64_t todayAt(int h, int m, int s = 0, int dayOffset = 0) {
    return QDateTime(QDate::currentDate().addDays(dayOffset), QTime(h, m, s), Qt::LocalTime).toMSecsSinceEpoch();
}

class NotesTest : public EditorTest {
protected:
    Note storedNote(const QString &serverId, std::int64_t alarm, const QString &title = QStringLiteral("یادداشت"),
                    const QString &body = QStringLiteral("متن"), const QString &owner = QStringLiteral("me")) {
        Note n;
        n.serverId = serverId;
        // The holder goes by this field: a note with another owner here stays out of the list
        // though userId still points at me.
        n.userServerId = owner;
        n.title = title;
        n.body = body;
        n.alarmDate = alarm;
        n.userId.setTargetId(me.id);
        box<Note>().put(n);
        return *box<Note>().get(n.id);
    }
    Task storedTask(const QString &serverId, std::int64_t create, bool done = false,
                    std::vector<User> assigned = {}, const QString &title = QStringLiteral("کار"),
                    std::optional<Id> owner = std::nullopt) {
        Task t;
        t.serverId = serverId;
        t.title = title;
        t.body = QStringLiteral("متن کار");
        t.create = create;
        t.isDone = done;
        // `owner` lets a task belong to the managing account while a member is signed in.
        t.userId.setTargetId(owner.value_or(me.id));
        for (User &u : assigned) t.assignedTo.add(std::make_shared<User>(u));
        box<Task>().put(t);
        return *box<Task>().get(t.id);
    }

    std::unique_ptr<NotesStateHolder> started() {
        auto h = std::make_unique<NotesStateHolder>(
            NotesServices{&local, &hub, &emitter, [] { return todayAt(12, 0); }});
        QObject::connect(h.get(), &StateHolderBase::stateChanged, [this] { ++emitted; });
        h->add(NotesPageStarted{});
        return h;
    }

    template <class T>
    static QStringList serverIds(const std::vector<T> &list) {
        QStringList out;
        for (const T &r : list) out << r.serverId.value_or(QString());
        return out;
    }

    // Waits until the stand-in has answered the requests under the prefix `count` times.
    void waitRequests(const char *method, const std::string &prefix, std::size_t count) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return requestsUnder(method, prefix).size() >= count; }, 10000));
        QTest::qWait(50);
    }

    EventEmitter emitter;
};

class NotesPageTest : public NotesTest {
protected:
    std::unique_ptr<NotesPage> page(int width) {
        auto p = std::make_unique<NotesPage>(NotesServices{&local, &hub, &emitter, [] { return todayAt(12, 0); }});
        p->resize(width, 700);
        p->show();
        // Lets the show and resize events run, so sizes and visibility can be checked at once.
        QApplication::processEvents();
        return p;
    }
};

}  // namespace kelvaro::test
