// The keyed event emitter and the connection indicator that listens to it.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "common/connection_indicator.h"
#include "common/event_emitter.h"
#include "run_task.h"

using namespace kelvaro;
using kelvaro::test::waitUntil;

namespace {

// Exercises a keyed emitter in process, with no server: callbacks are registered under a key and
// an owner id, values are emitted, and the order of what was heard is compared. The callbacks made
// by Ear append to one shared list, which is what makes the order across listeners visible. The
// indicator tests drive ConnectionIndicator through the same emitter and count its change signals;
// part of its reaction comes later, so those tests wait before checking the final state.
const QString kKey = QStringLiteral("district_notify");

// Records what each named listener heard.
struct Ear {
    std::vector<std::pair<std::string, std::optional<Json>>> heard;
    // The callback keeps a bare pointer to this Ear, so the Ear must neither move nor die while an
    // emitter can still call it. Copying the callback is fine: the copies write to the same list.
    EventCallback as(std::string who) {
        return [this, who](const std::optional<Json> &v) { heard.emplace_back(who, v); };
    }
    std::vector<std::string> who() const {
        std::vector<std::string> out;
        for (const auto &h : heard) out.push_back(h.first);
        return out;
    }
};

}  // namespace

TEST(EventEmitter, AValueEmittedBeforeAnyListenerIsKeptButNotReplayed) {
    EventEmitter emitter;
    emitter.emitEvent(kKey, Json{{"type", "create"}, {"id", "d1"}});
    // The value is held under the key although no listener has registered yet.
    EXPECT_EQ(emitter.listenersOf(kKey).value, (Json{{"type", "create"}, {"id", "d1"}}));
    Ear ear;
    emitter.on(kKey, ear.as("page"), QStringLiteral("district_page"));
    EXPECT_TRUE(ear.heard.empty());

    // An emit without a value hands the listeners the value held.
    emitter.emitEvent(kKey);
    ASSERT_EQ(ear.heard.size(), 1u);
    EXPECT_EQ(ear.heard[0].second, (Json{{"type", "create"}, {"id", "d1"}}));
}

TEST(EventEmitter, EveryEmitCallsEveryCallbackOnceInOrderEvenWithTheSameValue) {
    EventEmitter emitter;
    Ear ear;
    // One callback object is registered twice under the same owner. Three registrations and two
    // emits must give six entries, so neither a repeated callback nor a repeated value is filtered
    // out.
    const EventCallback shared = ear.as("twice");
    emitter.on(kKey, ear.as("first"), QStringLiteral("a"));
    emitter.on(kKey, shared, QStringLiteral("a"));
    emitter.on(kKey, shared, QStringLiteral("a"));
    emitter.emitEvent(kKey, Json(true));
    emitter.emitEvent(kKey, Json(true));
    EXPECT_EQ(ear.who(), (std::vector<std::string>{"first", "twice", "twice", "first", "twice", "twice"}));
    for (const auto &h : ear.heard) EXPECT_EQ(h.second, Json(true));
}

TEST(EventEmitter, OffAllRemovesOneOwnersCallbacksAndDropsKeysNobodyListensTo) {
    EventEmitter emitter;
    Ear ear;
    const QString other = QStringLiteral("hashtag_notify");
    emitter.on(kKey, ear.as("list"), QStringLiteral("district_page"));
    emitter.on(other, ear.as("list-h"), QStringLiteral("district_page"));
    emitter.on(kKey, ear.as("home"), QStringLiteral("main_page"));
    // Gives the second key a held value before its sole owner leaves, so the later lookup can tell
    // a dropped value from one that was not set.
    emitter.emitEvent(other, Json("v"));

    emitter.offAll(QStringLiteral("district_page"));
    emitter.emitEvent(kKey, Json(1));
    // With no listener and no held value left, this emit reaches nobody and must not bring the old
    // "v" back.
    emitter.emitEvent(other);
    EXPECT_EQ(ear.who(), (std::vector<std::string>{"list-h", "home"}));
    // The key only the closed page listened to went with its value; the shared one stays.
    EXPECT_FALSE(emitter.listenersOf(other).value.has_value());
    EXPECT_EQ(emitter.listenersOf(kKey).value, Json(1));

    // Unknown or already removed ids change nothing.
    emitter.offAll(QStringLiteral("district_page"));
    emitter.offAll(QStringLiteral("never_registered"));
    emitter.emitEvent(kKey, Json(2));
    EXPECT_EQ(ear.who().back(), "home");
    EXPECT_EQ(ear.heard.size(), 3u);
}

TEST(EventEmitter, AThrowingCallbackDoesNotStopTheOthers) {
    EventEmitter emitter;
    Ear ear;
    // One callback throws a standard exception and the next a plain int, so catching
    // std::exception alone would not be enough for the last one to run.
    emitter.on(
        kKey, [](const std::optional<Json> &) { throw std::runtime_error("broken page"); },
        QStringLiteral("a"));
    emitter.on(
        kKey, [](const std::optional<Json> &) { throw 7; }, QStringLiteral("b"));
    emitter.on(kKey, ear.as("after"), QStringLiteral("c"));
    EXPECT_NO_THROW(emitter.emitEvent(kKey, Json(1)));
    EXPECT_EQ(ear.who(), (std::vector<std::string>{"after"}));
}

TEST(EventEmitter, EmptyKeysRegisterAndEmitNothingAndCannotBeLookedUp) {
    EventEmitter emitter;
    Ear ear;
    emitter.on(QString(), ear.as("x"), QStringLiteral("a"));
    emitter.emitEvent(QString(), Json(1));
    EXPECT_TRUE(ear.heard.empty());
    // Registering and emitting with an empty key are silently ignored, but looking one up throws.
    // FAIL covers a lookup that returns normally.
    try {
        emitter.listenersOf(QString());
        FAIL() << "an empty key was looked up";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "The key can't be null or empty!");
    }
}

TEST(EventEmitter, ChangesMadeDuringANotificationCountFromTheNextEmit) {
    EventEmitter emitter;
    Ear ear;
    // The closer runs in both passes; the flag keeps it from registering "late" a second time.
    bool added = false;
    emitter.on(
        kKey,
        [&](const std::optional<Json> &) {
            ear.heard.emplace_back("closer", std::nullopt);
            emitter.offAll(QStringLiteral("victim"));
            if (!added) {
                added = true;
                emitter.on(kKey, ear.as("late"), QStringLiteral("late"));
            }
        },
        QStringLiteral("closer"));
    // Registered after the closer, so it is already removed when its turn comes in the first pass.
    // "late" is added in that same pass but is first heard in the second.
    emitter.on(kKey, ear.as("victim"), QStringLiteral("victim"));
    emitter.emitEvent(kKey, Json(1));
    EXPECT_EQ(ear.who(), (std::vector<std::string>{"closer"}));
    emitter.emitEvent(kKey, Json(2));
    EXPECT_EQ(ear.who(), (std::vector<std::string>{"closer", "closer", "late"}));
}

TEST(EventEmitter, ACallbackThatClosesItsOwnKeyEndsThePass) {
    EventEmitter emitter;
    Ear ear;
    // Both callbacks belong to "only", so the first one empties the key while the pass over it is
    // still running. The value 1 that is being delivered must go with the key.
    emitter.on(
        kKey, [&](const std::optional<Json> &) { emitter.offAll(QStringLiteral("only")); },
        QStringLiteral("only"));
    emitter.on(kKey, ear.as("also-only"), QStringLiteral("only"));
    emitter.emitEvent(kKey, Json(1));
    EXPECT_TRUE(ear.heard.empty());
    EXPECT_FALSE(emitter.listenersOf(kKey).value.has_value());
}

TEST(ConnectionIndicator, OfflineShowsLateAndAReconnectionClearsBothAtOnce) {
    EventEmitter emitter;
    ConnectionIndicator shell(emitter, true);
    int rebuilds = 0;
    // Each change of state signals twice, once at once and once later: going offline brings the
    // count to 2, coming back brings it to 4.
    QObject::connect(&shell, &ConnectionIndicator::changed, [&] { ++rebuilds; });
    EXPECT_TRUE(shell.online());
    EXPECT_FALSE(shell.offlineShown());

    emitter.emitEvent(QString::fromLatin1(notify::kOnlineChanged), Json(false));
    EXPECT_FALSE(shell.online());
    // The state flips at once, but the visible mark waits for the later signal.
    EXPECT_FALSE(shell.offlineShown());
    EXPECT_EQ(rebuilds, 1);
    ASSERT_TRUE(waitUntil([&] { return shell.offlineShown(); }));
    EXPECT_EQ(rebuilds, 2);

    emitter.emitEvent(QString::fromLatin1(notify::kOnlineChanged), Json(true));
    EXPECT_TRUE(shell.online());
    EXPECT_FALSE(shell.offlineShown());
    // The later rebuild changes nothing.
    ASSERT_TRUE(waitUntil([&] { return rebuilds == 4; }));
    EXPECT_TRUE(shell.online());
    EXPECT_FALSE(shell.offlineShown());
}

TEST(ConnectionIndicator, AQuickReconnectionDoesNotLeaveTheOfflineMark) {
    EventEmitter emitter;
    ConnectionIndicator shell(emitter, true);
    int rebuilds = 0;
    QObject::connect(&shell, &ConnectionIndicator::changed, [&] { ++rebuilds; });
    emitter.emitEvent(QString::fromLatin1(notify::kOnlineChanged), Json(false));
    emitter.emitEvent(QString::fromLatin1(notify::kOnlineChanged), Json(true));
    // Two immediate and two delayed signals make four. Waiting for all of them lets the delayed
    // step of the offline change run before the mark is checked.
    ASSERT_TRUE(waitUntil([&] { return rebuilds == 4; }));
    EXPECT_TRUE(shell.online());
    EXPECT_FALSE(shell.offlineShown());
}

TEST(ConnectionIndicator, StartsFromTheSocketStateAndLetsGoWhenItCloses) {
    EventEmitter emitter;
    Ear ear;
    emitter.on(QString::fromLatin1(notify::kOnlineChanged), ear.as("other page"), QStringLiteral("other"));
    auto first = std::make_unique<ConnectionIndicator>(emitter, false);
    auto second = std::make_unique<ConnectionIndicator>(emitter, false);
    EXPECT_FALSE(first->online());
    EXPECT_TRUE(first->offlineShown());
    // Made in the same millisecond or not, two shells never share a listener id.
    EXPECT_NE(first->listenerId(), second->listenerId());

    // Destroying one indicator must remove just its own registration: the second indicator and the
    // unrelated listener still hear the next emit.
    first.reset();
    emitter.emitEvent(QString::fromLatin1(notify::kOnlineChanged), Json(true));
    EXPECT_TRUE(second->online());
    EXPECT_EQ(ear.heard.size(), 1u);
    second.reset();
    // Both indicators are gone here, so a registration left behind would call into a destroyed
    // object.
    emitter.emitEvent(QString::fromLatin1(notify::kOnlineChanged), Json(false));
    EXPECT_EQ(ear.heard.size(), 2u);
}
