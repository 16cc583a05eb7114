#pragma once
// CabinetEditorHolder: the state holder of the route `shelves`. It reads the cabinet and
// the agency's members when it starts, keeps the choices, and saves through ShelvesService;
// the saved cabinet goes to the opener, then the state closes the page.
//
//   CabinetEditorHolder holder(cabinetEditorServices(local, hub, deliver));
//   holder.add(CabinetEditorStarted{query});

#include <functional>
#include <memory>

#include "common/state_holder.h"
#include "data/sync/binders/binder_services.h"
#include "features/shelves/cabinet_editor_state.h"

namespace kelvaro::shelves {

struct CabinetEditorServices {
    sync::LocalStore *local = nullptr;
    ApiHub *hub = nullptr;
    // A message to the user (error look when the flag is on).
    std::function<void(const QString &, bool error)> showMessage;
    // Hands the saved cabinet to whoever waits for this page's result.
    std::function<void(const sync::CabinetSlot &)> deliverResult;
};

// The members of allUsers, in order, whose full name holds the text; nameless members never.
std::vector<int> matchingMembers(const std::vector<db::User> &users, const QString &text);

class CabinetEditorHolder
    : public StateHolder<CabinetEditorHolder, CabinetEditorState, CabinetEditorStarted,
                         CabinetBoardColorChosen, CabinetStyleChosen, CabinetSubmitRequested,
                         CabinetUserToggled, CabinetAllUsersToggled, CabinetUserSearchChanged> {
    Q_OBJECT
public:
    explicit CabinetEditorHolder(CabinetEditorServices services, QObject *parent = nullptr);

    void handle(const CabinetEditorStarted &e);
    void handle(const CabinetBoardColorChosen &e);
    void handle(const CabinetStyleChosen &e);
    QCoro::Task<> handle(const CabinetSubmitRequested &);
    void handle(const CabinetUserToggled &e);
    void handle(const CabinetAllUsersToggled &e);
    void handle(const CabinetUserSearchChanged &e);

private:
    CabinetEditorServices services_;
    // Shared with a save still awaiting the service, so it may outlive the page.
    std::shared_ptr<sync::ShelvesService> shelves_;
};

}  // namespace kelvaro::shelves
