#pragma once
// The binder screens' fixture with the cabinet editor's and the chooser's holders: waits on a
// holder's next state, the stand-in's cabinets, and a token bound to an agency member.

#include <QTest>
#include <memory>

#include "features/kelvaro_select/binder_picker_holder.h"
#include "features/shelves/cabinet_editor_holder.h"
#include "screen_fixture.h"

namespace kelvaro::test {

using namespace kelvaro::shelves;
using namespace kelvaro::kelvaro_select;

class EditorTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        hub.refreshInterface = [this] {
            // What a desk reloading at this moment would find.
            refreshes.push_back(int(box<Shelves>().getAll().size()));
        };
    }

    CabinetEditorServices editorServices() {
        CabinetEditorServices s;
        s.local = &local;
        s.hub = &hub;
        s.showMessage = [this](const QString &text, bool error) { toasts << (error ? "!" : "") + text; };
        s.deliverResult = [this](const CabinetSlot &slot) { delivered.push_back(slot); };
        return s;
    }

    std::unique_ptr<CabinetEditorHolder> editor(const QString &query) {
        auto h = std::make_unique<CabinetEditorHolder>(editorServices());
        QObject::connect(h.get(), &StateHolderBase::stateChanged, [this] { ++emitted; });
        h->add(CabinetEditorStarted{query});
        return h;
    }

    std::unique_ptr<CabinetBinderPickerHolder> picker(Id shelfId) {
        auto h = std::make_unique<CabinetBinderPickerHolder>(local, hub);
        QObject::connect(h.get(), &StateHolderBase::stateChanged, [this] { ++emitted; });
        h->add(CabinetBinderPickerStarted{QString::number(shelfId)});
        return h;
    }

    // Sends the event and waits until the holder is not busy any more.
    void submit(CabinetEditorHolder &h) {
        h.add(CabinetSubmitRequested{});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !h.state().submitting; }, 10000));
    }
    void save(CabinetBinderPickerHolder &h) {
        h.add(CabinetBindersSaveRequested{});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !h.state().saving; }, 10000));
    }

    // The stand-in keeps these cabinets (id → record).
    void serviceShelves(const Json &records) {
        serviceControl(scope, "POST", "/__state", Json{{"data", {{"shelves", records}}}});
    }
    // The token a1 now belongs to a plain member of an agency (not its vice manager).
    void signInAsPlainMember() {
        Json auth = serviceControl(scope, "GET", "/__auth", Json::object());
        auth["bound"] = {
            {"a1", {{"user_id", "u-manager"}, {"agent_id", "u-member"}, {"mobile", "09120000003"}}}};
        serviceControl(scope, "POST", "/__state", Json{{"data", {{"auth", auth}}}});
    }

    std::vector<CabinetSlot> delivered;
    std::vector<int> refreshes;
};

}  // namespace kelvaro::test
