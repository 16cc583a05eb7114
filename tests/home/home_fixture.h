/*
 * Signs in an account and builds the home desk's holder with callbacks that only record what it
 * asks for. services() ties each callback to a member such as published, toasts or opened,
 * holder() also counts the states, and activeHolder() waits until the desk is loaded. A test
 * stores its cabinets and sets the desk state first, then makes the holder, then drives it with
 * send(). The callbacks point back to the fixture, so a holder has to be gone before the fixture
 * is.
 */
#pragma once
// The binder fixture with the home desk's holder: an independent account with a name and a
// city (so the after-change check opens nothing unless a test wants it), the emitter of its
// own, the routes the holder opened, and the states it published.

#include <QTest>
#include <memory>

#include "binder_fixture.h"
#include "common/config.h"
#include "data/sync/store_access.h"
#include "features/main/home_holder.h"
#include "run_task.h"

namespace kelvaro::test {

using namespace kelvaro::main;

class HomeTest : public BinderTest {
protected:
    void SetUp() override {
        BinderTest::SetUp();
        me.fullName = QStringLiteral("سارا");
        // The city is stored first, because its id is what the account links to.
        me.cityId.setTargetId(storeCity(QStringLiteral("c1"), QStringLiteral("تهران")).id);
        me = storeAccount(me);
    }

    void deskState(const Json &desk) {
        serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                       Json{{"data", {{"desk", desk}}}});
    }

    HomeServices services() {
        HomeServices s;
        s.local = &local;
        s.hub = &hub;
        s.emitter = &emitter;
        s.settingsChanged = [this](const Settings &row) { published.push_back(row); };
        // An error is kept as "!text" and a plain message as "text", so one list shows both kinds.
        s.showMessage = [this](const QString &text, bool error) { toasts << (error ? "!" : "") + text; };
        s.fetchMyChannel = [this] { ++channelFetches; };
        s.openAndWait = [this](QString route, PageQuery query) -> QCoro::Task<bool> {
            // A search text follows the route after a space; other query values are not recorded.
            opened << route + (query.contains("query") ? " " + query.value("query") : QString());
            co_return true;
        };
        // The link is handed out once: the exchange leaves nothing for a second call.
        s.takeStartLink = [this] { return std::exchange(startLink, std::nullopt); };
        s.performStartLink = [this](const QString &link) { performed << link; };
        // Read anew at each call, so a test can move nowMillis while the holder lives.
        s.now = [this] { return nowMillis; };
        s.doorDelayMs = 1;
        s.openDoorDelayMs = 5;
        return s;
    }

    std::unique_ptr<HomeHolder> holder(bool openDoor = false) {
        auto h = std::make_unique<HomeHolder>(services(), openDoor);
        // The raw pointer lasts as long as the connection, which ends with the holder. States
        // emitted inside the constructor come before this connection and are not counted.
        QObject::connect(h.get(), &StateHolderBase::stateChanged, [this, raw = h.get()] {
            ++emitted;
            statuses.push_back(raw->state().status);
        });
        return h;
    }

    // A holder that has loaded and been activated.
    std::unique_ptr<HomeHolder> activeHolder(bool openDoor = false) {
        auto h = holder(openDoor);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return h->state().status == HomeStatus::loadingData || h->state().status == HomeStatus::lock;
            },
            10000));
        // The after-change check runs right after the activation's state.
        QTest::qWait(20);
        return h;
    }

    template <class E>
    bool send(HomeHolder &h, E event) {
        // Taken before the event is added, since the state may come at once. An event that emits
        // nothing makes send() return false after ten seconds.
        const int before = emitted;
        h.add(std::move(event));
        return QTest::qWaitFor([&] { return emitted > before; }, 10000);
    }

    // An agency member of the signed-in manager (not signed in).
    User member(const QString &serverId, std::int64_t access = 0) {
        // Only built here, not stored; it needs the id that SetUp gave the account.
        User m;
        m.serverId = serverId;
        m.accountKind = AccountKind::agent;
        m.agencyUserType = AgencyUserType::agent;
        m.parentId.setTargetId(me.id);
        m.access = access;
        return m;
    }

    Kelvaro coloured(const QString &serverId, std::int64_t colour) {
        Kelvaro k = binder(serverId, 1, 50, {{"room", "2"}});
        k.color = colour;
        box<Kelvaro>().put(k);
        return k;
    }

    Shelves cabinet(const QString &serverId, const QString &title, std::int64_t position = 0) {
        Shelves s = shelf(serverId);
        s.title = title;
        s.type = 3;
        s.bannerColor = 1;
        s.position = position;
        box<Shelves>().put(s);
        return s;
    }

    static QStringList slotNames(const HomeState &s) {
        QStringList out;
        for (const auto &slot : s.shelfSlots) {
            // With an announcement "a1" and a cabinet "s1" the list reads "@a1", "s1".
            if (slot.holdsAnnouncement())
                out << "@" + slot.announcement->_id.value_or(QString());
            else
                out << slot.shelf.serverId.value_or(QString());
        }
        return out;
    }

    EventEmitter emitter;
    int emitted = 0;
    std::vector<HomeStatus> statuses;
    std::vector<Settings> published;
    QStringList toasts;
    QStringList opened;
    QStringList performed;
    std::optional<QString> startLink;
    int channelFetches = 0;
    std::int64_t nowMillis = QDateTime(QDate(2026, 12, 31), QTime(12, 0)).toMSecsSinceEpoch();
};

}  // namespace kelvaro::test
