#pragma once
// The create-binder dialog's state holder: the colour, the kinds, the filters and the name, and
// on the access sheet's confirmation the binder made on the service, stored under its cabinet
// and handed to the opener. The page closes itself on `close`.
//
//   BinderEditorHolder holder(binderEditorServices(local, hub, deliver));
//   holder.add(BinderEditorStarted{shelvesId});

#include <QString>
#include <functional>
#include <memory>

#include "common/state_holder.h"
#include "data/sync/binders/binder_services.h"
#include "features/kelvaro_create/binder_editor_state.h"
#include "features/kelvaro_create/binder_filter_choices.h"

namespace kelvaro::kelvaro_create {

struct BinderEditorServices {
    sync::LocalStore *local = nullptr;
    ApiHub *hub = nullptr;
    // A message to the user (error look when the flag is on).
    std::function<void(const QString &, bool error)> showMessage;
    // Hands the created binder to the opener's waiting callback; false when none waits.
    std::function<bool(const sync::KelvaroListItem &)> deliverResult;
};

// The services with the kit's toast for messages.
BinderEditorServices binderEditorServices(sync::LocalStore &local, ApiHub &hub,
                                          std::function<bool(const sync::KelvaroListItem &)> deliverResult);

class BinderEditorHolder
    : public StateHolder<BinderEditorHolder, BinderEditorState, BinderEditorStarted,
                         BinderColorStepRequested, BinderColorChosen, BinderTradeTypeChosen,
                         BinderPropertyTypeChosen, BinderFilterAdded, BinderFilterRemoved, BinderNameChanged,
                         BinderCreateRequested> {
    Q_OBJECT
public:
    explicit BinderEditorHolder(BinderEditorServices services, QObject *parent = nullptr);

    // True while the binder's POST runs: a second confirmation then sends nothing.
    bool creating() const { return creating_; }
    sync::LocalStore &localStore() const { return *services_.local; }

    // What the filter dialogs and the access sheet offer, read from the store as they open: the
    // trade types, the property types of the chosen trade, the filter list of the chosen kinds,
    // a form input or card by id, and the stored districts, cities, hashtags and members of the
    // state's account (none without an account).
    std::vector<db::FormToggle> tradeTypes() const;
    std::vector<db::FormToggle> propertyTypes() const;
    std::vector<BinderFilterChoiceEntry> filterChoices() const;
    std::optional<db::FormInput> formInput(std::int64_t id) const;
    std::optional<db::FormCard> formCard(std::int64_t id) const;
    std::vector<db::District> districts() const;
    std::vector<db::City> cities() const;
    std::vector<db::Hashtag> hashtags() const;
    std::vector<db::User> accountMembers() const;
    // The range entry of the input, titled for the chosen trade (1 when none is chosen).
    FilterItem rangeFilterEntry(const db::FormInput &input, const QString &lower, const QString &upper) const;

    void handle(const BinderEditorStarted &e);
    void handle(const BinderColorStepRequested &);
    void handle(const BinderColorChosen &e);
    void handle(const BinderTradeTypeChosen &e);
    void handle(const BinderPropertyTypeChosen &e);
    void handle(const BinderFilterAdded &e);
    void handle(const BinderFilterRemoved &e);
    void handle(const BinderNameChanged &e);
    QCoro::Task<> handle(const BinderCreateRequested &e);

signals:
    // The binder's POST started (true) or ended (false).
    void creatingChanged(bool creating);

private:
    BinderEditorServices services_;
    // Shared with the request, which may outlive the page.
    std::shared_ptr<sync::KelvaroListService> list_;
    bool creating_ = false;
};

}  // namespace kelvaro::kelvaro_create
