/*
 * Runs a HomeHolder on the live-update fixture and checks that a pushed event makes it read its
 * cabinets again. One cabinet is stored before the holder starts and another after it has loaded,
 * so the second slot shows that the reload happened.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "features/main/home_holder.h"
#include "live_fixture.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::main;

// The desk over the live-update service joined to the stand-in: a cabinet event the service
// pushes reloads the cabinets.
TEST_F(LiveTest, DeskReloadsOnAPushedCabinetEvent) {
    addOwner();
    start();
    db::Shelves s;
    s.serverId = QStringLiteral("s1");
    s.title = QStringLiteral("یک");
    s.userId.setTargetId(ownerId);
    box<db::Shelves>().put(s);

    HomeServices services;
    services.local = &local;
    services.hub = &hub;
    // The desk has to share this emitter, or the pushed event would not reach it.
    services.emitter = &holder.emitter();
    services.doorDelayMs = 1;
    services.now = [] { return QDateTime::currentMSecsSinceEpoch(); };
    HomeHolder home(std::move(services), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.state().status == HomeStatus::loadingData; }, 10000));
    ASSERT_EQ(home.state().shelfSlots.size(), 1u);

    db::Shelves second;
    second.serverId = QStringLiteral("s2");
    second.userId.setTargetId(ownerId);
    box<db::Shelves>().put(second);
    // Both lists are empty and the event does not name s2, so the new slot comes from the store
    // and not from the payload.
    push("shelves", "agent_access",
         Json{{"success_add", Json::array()}, {"agent_id", "a1"}, {"success_remove", Json::array()}});
    flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.state().shelfSlots.size() == 2; }, 10000));
    EXPECT_EQ(home.state().status, HomeStatus::normal);
}

}  // namespace
}  // namespace kelvaro::test
