// Pages' notification subscriptions against the real app-wide emitter, and the ordered release
// of what a view owns.

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/event_emitter.h"
#include "common/screen_lifecycle.h"

using kelvaro::EventEmitter;
using kelvaro::Json;
using kelvaro::PageSubscriptions;
using kelvaro::ViewResources;
namespace notify = kelvaro::notify;
namespace listener_id = kelvaro::listener_id;

namespace {

// The callback holds a pointer to this object, so a Counter has to stay where it is and outlive
// its subscriptions. The tests declare counters before the PageSubscriptions that use them, so the
// subscriptions are destroyed first.
struct Counter {
    int calls = 0;
    kelvaro::EventCallback callback() {
        return [this](const std::optional<Json> &) { ++calls; };
    }
};

}  // namespace

TEST(ListenerIds, TimedIdsNeverRepeat) {
    std::set<QString> ids;
    // The ids are drawn back to back, far faster than a clock can be relied on to advance, so a
    // bare time value would repeat. The set drops duplicates, and its final size of 1000 shows
    // there were none.
    for (int i = 0; i < 1000; ++i) {
        const QString id = kelvaro::timedListenerId(listener_id::kFileListPagePrefix);
        EXPECT_TRUE(id.startsWith("file_list_page_"));
        bool ok = false;
        // The prefix "file_list_page_" is 15 characters long, so the rest must be a plain number.
        // An empty or non-numeric remainder sets ok to false.
        id.mid(15).toLongLong(&ok);
        EXPECT_TRUE(ok) << id.toStdString();
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 1000u);
    const QString a = kelvaro::shellListenerId();
    const QString b = kelvaro::shellListenerId();
    EXPECT_NE(a, b);
    // The ids are compared as numbers because a text comparison would order "10" before "9".
    EXPECT_LT(a.toLongLong(), b.toLongLong());
}

// Two pages of the same kind share one emitter and one id prefix. Unless their generated ids
// differ, closing one page could not be told apart from closing the other.
TEST(PageSubscriptions, TwoOpenFileListsKeepTheirOwnListeners) {
    EventEmitter emitter;
    Counter first, second;
    PageSubscriptions one(emitter, kelvaro::timedListenerId(listener_id::kFileListPagePrefix));
    PageSubscriptions two(emitter, kelvaro::timedListenerId(listener_id::kFileListPagePrefix));
    ASSERT_NE(one.listenerId(), two.listenerId());
    one.on(notify::kProperty, first.callback()).on(notify::kActivity, first.callback());
    two.on(notify::kProperty, second.callback()).on(notify::kActivity, second.callback());
    emitter.emitEvent(notify::kProperty, Json{{"type", "x"}});
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    one.close();
    emitter.emitEvent(notify::kProperty, Json{{"type", "x"}});
    emitter.emitEvent(notify::kActivity);
    EXPECT_EQ(first.calls, 1);
    // The second page heard one property event before the close, then one property and one
    // activity event after it, which makes 3. The closed page stays at 1.
    EXPECT_EQ(second.calls, 3);
}

TEST(PageSubscriptions, ClosingTheHomePageDropsAllFiveAndTheKeysNobodyElseHears) {
    EventEmitter emitter;
    Counter cabinets, notes, account, other;
    {
        PageSubscriptions home(emitter, listener_id::kMainPage);
        home.on({notify::kShelf, notify::kKelvaro}, cabinets.callback())
            .on({notify::kTask, notify::kNote}, notes.callback())
            .on(notify::kAccount, account.callback());
        // This second holder listens to kelvaro_notify under its own id, so that key has two
        // listeners while the other four have the home page's alone. That is why the keys behave
        // differently after home.close().
        PageSubscriptions binders(emitter, listener_id::kKelvaroList);
        binders.on(notify::kKelvaro, other.callback());

        for (const char *key :
             {notify::kShelf, notify::kKelvaro, notify::kTask, notify::kNote, notify::kAccount}) {
            emitter.emitEvent(key, Json{{"type", key}});
        }
        EXPECT_EQ(cabinets.calls, 2);
        EXPECT_EQ(notes.calls, 2);
        EXPECT_EQ(account.calls, 1);
        EXPECT_EQ(other.calls, 1);

        home.close();
        // Nobody hears shelf_notify now; the key itself went with its last value.
        EXPECT_FALSE(emitter.listenersOf(notify::kShelf).value.has_value());
        EXPECT_TRUE(emitter.listenersOf(notify::kShelf).callbacks.empty());
        // Emitting on a key without listeners has to be harmless. The cabinet and note counters
        // stay at 2, their totals from the first round of five events.
        emitter.emitEvent(notify::kShelf, Json{{"type", "again"}});
        emitter.emitEvent(notify::kTask);
        EXPECT_EQ(cabinets.calls, 2);
        EXPECT_EQ(notes.calls, 2);
        // kelvaro_notify keeps the binder list's listener, and its value.
        EXPECT_TRUE(emitter.listenersOf(notify::kKelvaro).value.has_value());
        emitter.emitEvent(notify::kKelvaro);
        EXPECT_EQ(cabinets.calls, 2);
        EXPECT_EQ(other.calls, 2);
    }
    // The binder list's page went out of scope: its listener went with it.
    emitter.emitEvent(notify::kKelvaro);
    EXPECT_EQ(other.calls, 2);
    EXPECT_TRUE(emitter.listenersOf(notify::kKelvaro).callbacks.empty());
}

TEST(PageSubscriptions, ClosingAPageThatNeverLoadedChangesNothing) {
    EventEmitter emitter;
    // One counter serves both pages, so a district callback registered by mistake would push the
    // final count from 1 to 2.
    Counter hashtags;
    PageSubscriptions hashtagPage(emitter, listener_id::kHashtagPage);
    hashtagPage.on(notify::kHashtag, hashtags.callback());
    {
        PageSubscriptions districtPage(emitter, listener_id::kDistrictPage);
        // The holder has no subscriptions yet, and it is closed twice here and then destroyed at
        // the end of the block. None of this may disturb the hashtag page on the same emitter.
        districtPage.close();
        districtPage.close();
        EXPECT_TRUE(districtPage.closed());
        // A closed holder registers nothing more.
        districtPage.on(notify::kDistrict, hashtags.callback());
    }
    emitter.emitEvent(notify::kDistrict);
    emitter.emitEvent(notify::kHashtag);
    EXPECT_EQ(hashtags.calls, 1);
}

TEST(PageSubscriptions, APageClosedDuringANotificationHearsNoMore) {
    EventEmitter emitter;
    Counter late;
    auto second = std::make_unique<PageSubscriptions>(emitter, listener_id::kNoteTaskPage);
    PageSubscriptions first(emitter, listener_id::kMainPage);
    // This listener is registered before the one it closes, so the close happens while the same
    // notification is still being delivered. The emitter must check that a listener is still
    // subscribed when its turn comes, not just when delivery starts. The null check matters for
    // the second emit, which runs after second has been reset.
    first.on(notify::kNote, [&](const std::optional<Json> &) {
        if (second) {
            second->close();
        }
    });
    second->on(notify::kNote, late.callback());
    emitter.emitEvent(notify::kNote);
    EXPECT_EQ(late.calls, 0);
    second.reset();
    emitter.emitEvent(notify::kNote);
    EXPECT_EQ(late.calls, 0);
}

// The order follows the kind of resource, not the order of registration: the ticker cleanup is
// registered before the listener removal but runs last. Owned objects go in reverse, so the second
// is disposed before the first.
TEST(ViewResources, TearDownRunsInItsOrderOnce) {
    std::vector<std::string> steps;
    auto resources = std::make_unique<ViewResources>();
    QTimer timer;
    timer.setInterval(1000);
    timer.start();
    resources->addTimer(&timer);
    auto *first = resources->own(new QObject);
    auto *second = resources->own(new QObject);
    QObject::connect(first, &QObject::destroyed, [&] { steps.push_back("dispose first"); });
    QObject::connect(second, &QObject::destroyed, [&] { steps.push_back("dispose second"); });
    resources->addTickerCleanup([&] { steps.push_back("ticker"); });
    resources->addListenerRemoval([&] {
        // Listener removal comes before the timers are stopped, so the timer is still running at
        // this point and inactive once tearDown() returns.
        EXPECT_TRUE(timer.isActive());
        steps.push_back("listener");
    });

    resources->tearDown();
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(steps, (std::vector<std::string>{"listener", "dispose second", "dispose first", "ticker"}));
    // A repeated tearDown() and then the destructor must find nothing left to do. The step list
    // would grow past 4 if either ran a cleanup again.
    resources->tearDown();
    resources.reset();
    EXPECT_EQ(steps.size(), 4u);
}

TEST(ViewResources, AnOwnedObjectDeletedEarlyIsSkipped) {
    int disposed = 0;
    {
        ViewResources resources;
        auto *early = resources.own(new QObject);
        auto *kept = resources.own(new QObject);
        QObject::connect(kept, &QObject::destroyed, [&] { ++disposed; });
        // The object is deleted behind the holder's back. When the block ends, the holder has to
        // notice that it is gone, since deleting it again would be a double free, and still
        // dispose of the other one.
        delete early;
    }
    EXPECT_EQ(disposed, 1);
}

TEST(DelayedWork, FindsAGoneViewAndDoesNothing) {
    int ran = 0;
    auto gone = std::make_unique<QObject>();
    QObject alive;
    // The two callbacks add different amounts so that the sum tells which ran: 1 means the living
    // object's alone, 10 the deleted one's and 11 both.
    kelvaro::runLaterWhileAlive(gone.get(), 1, [&] { ran += 10; });
    kelvaro::runLaterWhileAlive(&alive, 1, [&] { ran += 1; });
    // The event loop has not run since the calls were scheduled, so the object is certainly gone
    // before its delay can fire.
    gone.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran != 0; }, 2000));
    // The wait above ends at the first callback. These extra milliseconds give the deleted
    // object's callback time to show up if it were still pending.
    QTest::qWait(20);
    EXPECT_EQ(ran, 1);
}

TEST(DelayedWork, AfterFirstFrameRunsOnceAfterPainting) {
    int ran = 0;
    QWidget widget;
    widget.resize(100, 100);
    kelvaro::afterFirstFrame(&widget, [&] { ++ran; });
    EXPECT_EQ(ran, 0);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran == 1; }, 2000));
    // A second paint must not run the callback again, so the count stays at 1.
    widget.repaint();
    QTest::qWait(20);
    EXPECT_EQ(ran, 1);

    // This widget is destroyed without being shown, so it has no first frame and its callback must
    // be dropped with it.
    int never = 0;
    auto doomed = std::make_unique<QWidget>();
    kelvaro::afterFirstFrame(doomed.get(), [&] { ++never; });
    doomed.reset();
    QTest::qWait(20);
    EXPECT_EQ(never, 0);
}
