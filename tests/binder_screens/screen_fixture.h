#pragma once
// The binder fixture with a cabinet's holder: an independent account, the app-wide emitter
// of its own, and waits on the holder's next states.

#include <QTest>
#include <memory>

#include "binder_fixture.h"
#include "common/widgets/cabinet_pictures.h"
#include "data/sync/store_access.h"
#include "features/shared/binders/binders_holder.h"

namespace kelvaro::test {

using namespace kelvaro::binders;

class ScreenTest : public BinderTest {
protected:
    BindersServices services() {
        BindersServices s;
        s.local = &local;
        s.hub = &hub;
        s.emitter = &emitter;
        s.settingsChanged = [this](const Settings &row) { published.push_back(row); };
        s.showMessage = [this](const QString &text, bool error) { toasts << (error ? "!" : "") + text; };
        return s;
    }

    std::unique_ptr<BindersHolder> holder(Id shelfId) {
        auto h = std::make_unique<BindersHolder>(services(), pageFirstState(shelfId));
        QObject::connect(h.get(), &StateHolderBase::stateChanged, [this] { ++emitted; });
        return h;
    }

    // Sends the event and waits for the holder's next state; false when none comes.
    template <class E>
    bool send(BindersHolder &h, E event) {
        const int before = emitted;
        h.add(std::move(event));
        return QTest::qWaitFor([&] { return emitted > before; }, 10000);
    }
    // Sends an event that must publish nothing; a state would come in this time if it did.
    template <class E>
    void expectNoState(BindersHolder &h, E event) {
        const int before = emitted;
        h.add(std::move(event));
        QTest::qWait(50);
        EXPECT_EQ(emitted, before);
    }

    // Sends an event whose request the service refuses, and waits until the REST client has
    // told the user; a handler's own message follows in the same turn.
    template <class E>
    bool sendRefused(BindersHolder &h, E event) {
        const auto before = shown.size();
        h.add(std::move(event));
        const bool told = QTest::qWaitFor([&] { return shown.size() > before; }, 10000);
        QCoreApplication::processEvents();
        return told;
    }

    // Colours of the list, pseudo-binders included; server ids of the real ones.
    static std::vector<std::int64_t> colours(const BindersState &s) {
        std::vector<std::int64_t> out;
        for (const auto &i : s.binders) out.push_back(i.kelvaro.color);
        return out;
    }
    static QStringList ids(const BindersState &s) {
        QStringList out;
        for (const auto &i : s.binders)
            if (i.kelvaro.id != 0) out << i.kelvaro.serverId.value_or(QString());
        return out;
    }

    Kelvaro coloured(const QString &serverId, std::int64_t colour,
                     std::vector<std::pair<QString, QString>> filters = {{"room", "2"}}) {
        Kelvaro k = binder(serverId, 1, 50, std::move(filters));
        k.color = colour;
        box<Kelvaro>().put(k);
        return k;
    }

    // An agency member of the signed-in manager (not signed in).
    User member(const QString &serverId, std::int64_t access = 0) {
        User m;
        m.serverId = serverId;
        m.accountKind = AccountKind::agent;
        m.agencyUserType = AgencyUserType::agent;
        m.parentId.setTargetId(me.id);
        m.access = access;
        return m;
    }

    // A cabinet "s1" of style 4, board colour 3, titled "اصلی", with binders A, B, C.
    Shelves cabinetWithThree() {
        Shelves s = shelf(QStringLiteral("s1"));
        s.title = QStringLiteral("اصلی");
        s.type = 4;
        s.bannerColor = 3;
        box<Shelves>().put(s);
        place(s, coloured("A", 1), 0);
        place(s, coloured("B", 2), 1);
        place(s, coloured("C", 3), 2);
        return s;
    }

    EventEmitter emitter;
    int emitted = 0;
    std::vector<Settings> published;
    QStringList toasts;
};

}  // namespace kelvaro::test
