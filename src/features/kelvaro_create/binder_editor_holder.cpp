/*
 * Keeps the choices for a new binder and sends them to the service. Each handler copies the state,
 * changes the copy and emits it whole. The filter list has a fixed order that the rest relies on:
 * the trade at index 0, the property at index 1, the further conditions from index 2. Choosing a
 * trade or a property cuts the list back, and filtersAllowed stays false until a property is
 * chosen. The lookups at the end read the store anew at each call, using the codes held in those
 * first two entries.
 */
#include "features/kelvaro_create/binder_editor_holder.h"

#include <QPointer>

#include "common/widgets/toast.h"
#include "data/sync/account_members.h"
#include "data/sync/form_choices.h"

namespace kelvaro::kelvaro_create {

namespace {

// Builds one of the two fixed entries. isDefault marks it as not removable, which the page honours
// by giving its row no remove button. Without a code it is still a placeholder.
FilterItem kindEntry(const QString &key, const QString &title, std::optional<QString> code) {
    FilterItem item;
    item.key = key;
    item.title = title;
    item.isDefault = true;
    item.value.value1 = std::move(code);
    item.enabled = true;
    return item;
}

// A missing code and one that is not a number both read as 0: "12" gives 12, "abc" gives 0.
std::int64_t codeOf(const FilterItem &item) {
    if (!item.value.value1) return 0;
    bool ok = false;
    const qlonglong v = item.value.value1->toLongLong(&ok);
    return ok ? v : 0;
}

}  // namespace

// Index 0 gives the trade's code, 1 the property's. An index beyond the list is allowed and gives
// 0, as with index 1 before a trade is chosen.
std::int64_t entryCode(const BinderEditorState &state, int index) {
    if (index < 0 || index >= static_cast<int>(state.filters.size())) return 0;
    return codeOf(state.filters[static_cast<std::size_t>(index)]);
}

// Only the addresses of the store and the hub are kept, so both must outlive the holder made from
// these services.
BinderEditorServices binderEditorServices(sync::LocalStore &local, ApiHub &hub,
                                          std::function<bool(const sync::KelvaroListItem &)> deliverResult) {
    BinderEditorServices s;
    s.local = &local;
    s.hub = &hub;
    s.showMessage = [](const QString &text, bool error) { showToast(text, error); };
    s.deliverResult = std::move(deliverResult);
    return s;
}

// list_ reads services_, not the moved-from parameter, so services_ has to stay declared before
// it.
BinderEditorHolder::BinderEditorHolder(BinderEditorServices services, QObject *parent)
    : StateHolder(BinderEditorState{}, parent),
      services_(std::move(services)),
      list_(std::make_shared<sync::KelvaroListService>(*services_.local, *services_.hub)) {}

void BinderEditorHolder::handle(const BinderEditorStarted &e) {
    BinderEditorState next = state();
    next.status = BinderEditorStatus::colorSelect;
    next.account = sync::currentAccount(*services_.local);
    next.shelfId = e.shelfId;
    // A single entry without a code: until a trade is chosen the list is shorter than 2 and a
    // create request is refused.
    next.filters = {kindEntry(QStringLiteral("trade"), kTradePlaceholderTitle, std::nullopt)};
    emitState(std::move(next));
}

// Only the status changes; the colour and the filters stay, so the page can go back to them
// without a new choice.
void BinderEditorHolder::handle(const BinderColorStepRequested &) {
    BinderEditorState next = state();
    next.status = BinderEditorStatus::colorSelect;
    emitState(std::move(next));
}

void BinderEditorHolder::handle(const BinderColorChosen &e) {
    BinderEditorState next = state();
    next.status = BinderEditorStatus::normal;
    next.colour = e.colour;
    emitState(std::move(next));
}

// Everything after the trade is dropped, since the property types and conditions on offer depend
// on it. With code 3 the list becomes the trade with "3" and the property placeholder, also with
// "3".
void BinderEditorHolder::handle(const BinderTradeTypeChosen &e) {
    BinderEditorState next = state();
    next.status = BinderEditorStatus::normal;
    next.filtersAllowed = false;
    // The trade's code goes with the property placeholder too: the property picker reads it.
    next.filters = {
        kindEntry(QStringLiteral("trade"), e.title, QString::number(e.code)),
        kindEntry(QStringLiteral("property"), kPropertyPlaceholderTitle, QString::number(e.code))};
    emitState(std::move(next));
}

void BinderEditorHolder::handle(const BinderPropertyTypeChosen &e) {
    BinderEditorState next = state();
    next.status = BinderEditorStatus::normal;
    next.filtersAllowed = true;
    std::vector<FilterItem> filters;
    // Only the trade survives: a list of trade, property and two conditions becomes trade and the
    // new property.
    if (!state().filters.empty()) filters.push_back(state().filters.front());
    filters.push_back(kindEntry(QStringLiteral("property"), e.title, QString::number(e.code)));
    next.filters = std::move(filters);
    emitState(std::move(next));
}

void BinderEditorHolder::handle(const BinderFilterAdded &e) {
    for (const FilterItem &item : state().filters) {
        // The same condition, whatever its title.
        if (item == e.item) {
            if (services_.showMessage) services_.showMessage(kDuplicateFilterText, true);
            return;
        }
    }
    BinderEditorState next = state();
    next.status = BinderEditorStatus::normal;
    next.filtersAllowed = true;
    // Appended at the end, so the first two places keep their meaning.
    next.filters.push_back(e.item);
    emitState(std::move(next));
}

// The index comes from the row as it was drawn and may be out of date. If an earlier removal has
// moved another record to that place, the comparison fails and nothing is erased, though the state
// is still emitted.
void BinderEditorHolder::handle(const BinderFilterRemoved &e) {
    BinderEditorState next = state();
    next.status = BinderEditorStatus::normal;
    next.filtersAllowed = true;
    const int n = static_cast<int>(next.filters.size());
    if (e.index >= 0 && e.index < n) {
        const FilterItem &there = next.filters[std::size_t(e.index)];
        // The same record: its key, values and title as the row showed them.
        if (there == e.item && there.title == e.item.title && there.isDefault == e.item.isDefault)
            next.filters.erase(next.filters.begin() + e.index);
    }
    emitState(std::move(next));
}

void BinderEditorHolder::handle(const BinderNameChanged &e) {
    BinderEditorState next = state();
    next.status = BinderEditorStatus::normal;
    // An empty text means no name, which brings the filter lines back in the preview.
    next.name = e.name.isEmpty() ? std::nullopt : std::optional<QString>(e.name);
    emitState(std::move(next));
}

QCoro::Task<> BinderEditorHolder::handle(const BinderCreateRequested &e) {
    // A second confirmation while the first is on its way would make a second binder.
    if (creating_ || state().status == BinderEditorStatus::close) co_return;
    const BinderEditorState s = state();
    if (s.filters.size() < 2) co_return;
    // From trade, property, A and B, only A and B are sent as filters; the codes of the first two
    // go as separate arguments.
    std::vector<FilterItem> rest(s.filters.begin() + 2, s.filters.end());

    bool isNumber = false;
    const qlonglong shelfId = s.shelfId.toLongLong(&isNumber);
    sync::ShelvesService shelves(*services_.local);
    // An id that is not a number is looked up as 0, and a cabinet that is not found gives an empty
    // server id.
    const auto shelf = shelves.getShelfById(isNumber ? static_cast<db::Id>(shelfId) : 0);
    const QString shelfServerId = shelf ? shelf->serverId.value_or(QString()) : QString();

    creating_ = true;
    emit creatingChanged(true);
    QPointer<BinderEditorHolder> self(this);
    // This copy lives in the coroutine, so the service stays alive during the wait even if the
    // holder is deleted.
    auto list = list_;
    auto request = list->createBinder(e.access, s.colour, std::move(rest), s.name.value_or(QString()),
                                      codeOf(s.filters[1]), shelfServerId, codeOf(s.filters[0]));
    const std::optional<sync::KelvaroListItem> item = co_await std::move(request);
    // The holder may be gone after the wait; no member may be touched before this check.
    if (!self) co_return;
    // Cleared before the result is looked at, so that a failed request can be tried again.
    creating_ = false;
    emit creatingChanged(false);
    // A failed request (the REST client has told the user) keeps every choice for another try.
    if (!item) co_return;
    // Created: the page closes whether or not an opener waits for the binder.
    if (services_.deliverResult) services_.deliverResult(*item);
    // Read again instead of reusing s, so choices made during the request are not overwritten.
    BinderEditorState next = state();
    next.status = BinderEditorStatus::close;
    emitState(std::move(next));
}

std::vector<db::FormToggle> BinderEditorHolder::tradeTypes() const {
    return sync::loadTradeTypes(services_.local->entityBox<sync::FormRepository>());
}

std::vector<db::FormToggle> BinderEditorHolder::propertyTypes() const {
    return binderPropertyTypes(services_.local->entityBox<sync::FormRepository>(), entryCode(state(), 0));
}

std::vector<BinderFilterChoiceEntry> BinderEditorHolder::filterChoices() const {
    return binderFilterChoices(services_.local->entityBox<sync::FormRepository>(), entryCode(state(), 0),
                               entryCode(state(), 1));
}

std::optional<db::FormInput> BinderEditorHolder::formInput(std::int64_t id) const {
    return getFormInputById(services_.local->entityBox<sync::FormRepository>(), id);
}

std::optional<db::FormCard> BinderEditorHolder::formCard(std::int64_t id) const {
    return getFormCardById(services_.local->entityBox<sync::FormRepository>(), id);
}

std::vector<db::District> BinderEditorHolder::districts() const {
    return services_.local->store()->box<db::District>().getAll();
}

std::vector<db::City> BinderEditorHolder::cities() const {
    return sync::storedCities(*services_.local);
}

std::vector<db::Hashtag> BinderEditorHolder::hashtags() const {
    return services_.local->store()->box<db::Hashtag>().getAll();
}

std::vector<db::User> BinderEditorHolder::accountMembers() const {
    // Without an account the list is empty, and so the access sheet gets no members.
    if (!state().account) return {};
    return sync::membersOfAccount(*services_.local, sync::managingAccountOf(*state().account));
}

FilterItem BinderEditorHolder::rangeFilterEntry(const db::FormInput &input, const QString &lower,
                                                const QString &upper) const {
    const std::int64_t trade = entryCode(state(), 0);
    // A code of 0 stands for no trade here and is passed on as an absent value, not as trade 0.
    return rangeEntry(*services_.local, input, lower, upper,
                      trade != 0 ? std::optional<std::int64_t>(trade) : std::nullopt);
}

}  // namespace kelvaro::kelvaro_create
