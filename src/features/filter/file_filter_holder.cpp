/*
 * Turns the filter screen's events into new FileFilterState values, and that state into the
 * condition lists a search or the opener receives. A typical handler copies the state through
 * withStatus, changes the copy and emits it; the status tells the page whether to redraw, open a
 * picker or leave its widgets alone. The district picker's lists and the search result are instead
 * written in place, so the caller reads them from state() right after add(). FilterScreenOpened
 * has to come first, since it loads the types, cards, districts and hashtags that the form is
 * built from.
 */
#include "features/filter/file_filter_holder.h"

#include <QDebug>
#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>

#include "common/digits.h"
#include "data/sync/account_scope.h"
#include "data/sync/binders/binder_titles.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_record/type_names.h"
#include "data/sync/local_store.h"
#include "data/sync/query/binder_pages.h"
#include "data/sync/query/file_list_services.h"
#include "data/sync/repositories.h"
#include "data/sync/vocabulary_services.h"
#include "features/shared/routes/file_routes.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::filter {

namespace {

QString optionKeyText(const db::FormToggle &option) {
    return option.key ? QString::number(*option.key) : QString();
}

FilterItem enabledCondition(const QString &key, std::optional<QString> value1) {
    FilterItem item;
    item.key = key;
    item.value.value1 = std::move(value1);
    item.enabled = true;
    return item;
}

// A condition this screen made after it opened: not fixed, and not one the opener gave.
bool addedHere(const FilterItem &item, const FileFilterState &state) {
    if (item.isDefault.value_or(false)) return false;
    // The whole item is compared, not just its key, so a condition of the opener that was edited
    // since then counts as added here.
    return std::find(state.initialFilters.begin(), state.initialFilters.end(), item) == state.initialFilters.end();
}

bool hasKey(const std::vector<FilterItem> &list, const QString &key) {
    return std::any_of(list.begin(), list.end(), [&](const FilterItem &f) { return f.key == key; });
}

std::vector<db::FormCard> cardsFor(const sync::LocalStore &local, std::int64_t trade, std::int64_t property) {
    return sync::loadFormCards(local.entityBox<sync::FormRepository>(), trade, property);
}

}  // namespace

// The record is a temporary carrier for the key and both values, because the binder wording works
// on a KelvaroFilter. A title the item already had is overwritten, so call this again after either
// value changes.
void describeFilterItem(FilterItem &item, std::int64_t tradeType, const sync::LocalStore &local) {
    db::KelvaroFilter record;
    record.key = item.key;
    record.value1 = item.value.value1;
    record.value2 = item.value.value2;
    item.title = sync::describeBinderFilter(local.entityBox<sync::UserRepository>(), record, tradeType, true);
}

// Parent key "date" and key "register" give "date.register". A missing part becomes empty but the
// dot stays, so an input without a parent key gives ".register".
QString inputConditionKey(const db::FormInput &input) {
    return input.parentKey.value_or(QString()) + QLatin1Char('.') + input.key.value_or(QString());
}

// For a currency input "۱۲۰,۰۰۰" becomes "120000"; for other inputs the comma stays and
// acceptsFilterText decides about it.
QString normalizedFilterText(const QString &text, const db::FormInput &input) {
    QString out = toAsciiDigits(text);
    if (input.currency) out.remove(QLatin1Char(','));
    return out;
}

// Expects text that normalizedFilterText has already treated: for type 4, "1200" passes while
// "1,200" and Persian digits do not.
bool acceptsFilterText(const db::FormInput &input, const QString &text) {
    if (text.isEmpty()) return true;
    const std::int64_t type = input.inputType.value_or(0);
    if (type == 4) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        return digits.match(text).hasMatch();
    }
    if (type == 6) {
        // "12." passes so that a fraction can be typed one character at a time, and ".5" passes
        // too. A sign or a point needs at least one digit with it.
        static const QRegularExpression decimal(QStringLiteral("^[+-]?(([0-9]+(\\.[0-9]*)?)|(\\.[0-9]+))$"));
        return decimal.match(text).hasMatch();
    }
    return true;
}

// Works in two passes: first it copies the current conditions without the outdated ones, then it
// adds the controls' values for keys still absent. The order matters, because hasKey must see the
// list after the removal; otherwise an old label would block the new one.
std::vector<FilterItem> searchConditions(const FileFilterState &state) {
    std::vector<FilterItem> list;
    list.reserve(state.filters.size() + 2);
    // A label switched off is −1 and still counts as chosen: the earlier label is dropped and none
    // is added. With no value at all, the earlier label stays.
    const bool colourChosen = state.colorLabel.has_value();
    for (const FilterItem &f : state.filters) {
        // An earlier search's colour and districts give way to what the controls hold now.
        if (f.key == u"label" && colourChosen && addedHere(f, state)) continue;
        // Unlike the label, this does not ask whether districts are selected, so removing the last
        // chip also removes the condition of an earlier search.
        if (f.key == u"district_array" && addedHere(f, state)) continue;
        list.push_back(f);
    }
    if (state.colorLabel.value_or(-1) > 0 && !hasKey(list, QStringLiteral("label")))
        list.push_back(enabledCondition(QStringLiteral("label"), QString::number(*state.colorLabel)));
    if (!state.selectedDistricts.empty() && !hasKey(list, QStringLiteral("district_array"))) {
        QStringList ids;
        QStringList names;
        for (const db::District &d : state.selectedDistricts) {
            ids << d.serverId.value_or(QString());
            names << d.title.value_or(QString());
        }
        // All districts share one condition: ids "a" and "b" become "a#,#,#,#b". The title is
        // joined from the names at hand, so describeFilterItem is not needed.
        FilterItem item = enabledCondition(QStringLiteral("district_array"), ids.join(kDistrictIdSeparator));
        item.title = names.join(QStringLiteral(" , "));
        list.push_back(std::move(item));
    }
    return list;
}

// Both type conditions are present even when a type is unset; their value is then an empty string.
// The list is thus two entries longer than filters.
std::vector<FilterItem> returnedConditions(const FileFilterState &state) {
    std::vector<FilterItem> list;
    list.reserve(state.filters.size() + 2);
    list.push_back(enabledCondition(QStringLiteral("trade"),
                                    state.tradeType ? QString::number(*state.tradeType) : QString()));
    list.push_back(enabledCondition(QStringLiteral("property"),
                                    state.propertyType ? QString::number(*state.propertyType) : QString()));
    list.insert(list.end(), state.filters.begin(), state.filters.end());
    return list;
}

std::uint64_t countFilteredFiles(const sync::LocalStore &local, const std::vector<FilterItem> &conditions,
                                 std::int64_t tradeType, std::int64_t propertyType) {
    const sync::AccountScope scope = sync::currentAccount(const_cast<sync::LocalStore &>(local));
    if (sync::isManagerLevel(scope))
        return sync::countFilesQuery(local.entityBox<sync::FileRepository>(), conditions, tradeType, propertyType);
    // One query over every visible binder of exactly these types: a file that several of them
    // select counts once.
    return sync::countFilesInVisibleBinders(local, conditions, propertyType, tradeType);
}

// Leaves hub_ null, and createDistrict then gives no item.
FileFilterHolder::FileFilterHolder(sync::LocalStore &local, QObject *parent)
    : StateHolder(FileFilterState{}, parent), local_(&local) {}

FileFilterHolder::FileFilterHolder(sync::LocalStore &local, ApiHub &hub, QObject *parent)
    : StateHolder(FileFilterState{}, parent), local_(&local), hub_(&hub) {}

// The copy carries all fields over, picker lists and the last search included, so a handler must
// reset whatever should not survive its event.
FileFilterState FileFilterHolder::withStatus(FileFilterStatus status) const {
    FileFilterState next = state();
    next.status = status;
    return next;
}

void FileFilterHolder::handle(const FilterScreenOpened &e) {
    std::optional<routes::FileFilterArgs> read = routes::readFilterRoute(e.query);
    // The page stays empty; nothing else can be done with arguments that cannot be read.
    if (!read) return;
    routes::FileFilterArgs &args = *read;
    // While the trade can still change, cards are loaded only for a known trade. A missing
    // property becomes −2 for trades above 4 and −1 otherwise: trade 6 asks with −2, trade 2 with
    // −1.
    std::vector<db::FormCard> cards;
    if (args.canChangeTrade) {
        if (args.tradeType)
            cards = cardsFor(*local_, *args.tradeType, args.propertyType.value_or(*args.tradeType > 4 ? -2 : -1));
    } else {
        cards = cardsFor(*local_, args.tradeType.value_or(-3), args.propertyType.value_or(-1));
    }
    FileFilterState next = state();
    next.status = FileFilterStatus::normal;
    next.tradeType = args.tradeType;
    next.propertyType = args.propertyType;
    // A missing type leaves its title empty as well, and the page then shows its prompt to choose
    // one.
    next.tradeTitle = args.tradeType ? std::optional<QString>(sync::applicantTypeName(*args.tradeType)) : std::nullopt;
    next.propertyTitle =
        args.propertyType ? std::optional<QString>(sync::propertyTypeName(*args.propertyType)) : std::nullopt;
    // The titles are made before any trade is known to the state.
    for (FilterItem &f : args.filters) describeFilterItem(f, 0, *local_);
    // Both lists are taken after the titles are made, so their entries start out equal and
    // addedHere treats none of them as the screen's own.
    next.filters = args.filters;
    next.initialFilters = args.filters;
    next.formCards = std::move(cards);
    next.districts = local_->entityBox<sync::DistrictRepository>().box<db::District>().getAll();
    next.hashtags = local_->entityBox<sync::HashtagRepository>().box<db::Hashtag>().getAll();
    next.canChangeTrade = args.canChangeTrade;
    next.returnResults = args.returnResults;
    emitState(std::move(next));
}

void FileFilterHolder::handle(const TradePickerRequested &) {
    // The page opens the picker on seeing this status, so the choices have to travel in the same
    // state.
    FileFilterState next = withStatus(FileFilterStatus::selectTrade);
    next.tradeChoices = sync::loadTradeTypes(local_->entityBox<sync::FormRepository>());
    emitState(std::move(next));
}

void FileFilterHolder::handle(const PropertyPickerRequested &) {
    FileFilterState next = withStatus(FileFilterStatus::selectProperty);
    const std::int64_t trade = next.tradeType.value_or(0);
    // Asks for the trade's cards with the value that stands for no chosen property yet; the page
    // takes the property types from the first card returned.
    next.propertyChoices = sync::loadFormCards(local_->entityBox<sync::FormRepository>(), trade, trade > 4 ? -2 : -1);
    emitState(std::move(next));
}

// In place: the page opens the picker from these at once, and a new state would redraw the form.
void FileFilterHolder::handle(const DistrictPickerRequested &) {
    FileFilterState &s = mutableState();
    s.districtChoices = local_->entityBox<sync::DistrictRepository>().box<db::District>().getAll();
    s.canCreateDistrict = sync::isManagerLevel(sync::currentAccount(*local_));
}

void FileFilterHolder::handle(const DistrictItemsChosen &e) {
    // Read again instead of using state().districts, which was filled on opening and lacks a
    // district made in the picker since then.
    const auto all = local_->entityBox<sync::DistrictRepository>().box<db::District>().getAll();
    handle(DistrictsChosen{sync::districtsOfItems(e.chosen, all)});
}

// In place, like the picker's lists: the page leaves for the results, nothing is redrawn.
void FileFilterHolder::handle(const FileSearchRequested &) {
    FileFilterState &s = mutableState();
    // The previous result is cleared before anything can throw, so a failed search does not leave
    // old conditions or an old count behind.
    s.lastSearchConditions.clear();
    s.searchCount = 0;
    s.searchFailed = false;
    try {
        std::vector<FilterItem> conditions = kelvaro::filter::searchConditions(s);
        s.searchCount = countFilteredFiles(*local_, conditions, s.tradeType.value_or(0), s.propertyType.value_or(0));
        // Stored after the count has succeeded; until then the list stays empty.
        s.lastSearchConditions = std::move(conditions);
    } catch (const std::exception &error) {
        qWarning().noquote() << "file search failed:" << error.what();
        s.searchFailed = true;
    }
}

// The title is taken by value and the service is a local, so both live in the coroutine's frame
// while it is suspended. After the await just the local result is used, not the holder's members.
QCoro::Task<std::optional<PickerItem>> FileFilterHolder::createDistrict(QString title) {
    if (hub_ == nullptr) co_return std::nullopt;
    sync::DistrictService districts(*hub_, *local_);
    auto task = districts.saveDistrict(std::move(title));
    std::optional<db::District> made = co_await std::move(task);
    if (!made) co_return std::nullopt;
    co_return sync::districtItem(*made);
}

void FileFilterHolder::handle(const TradeTypeChosen &e) {
    FileFilterState next = withStatus(FileFilterStatus::normal);
    next.tradeType = e.code;
    next.tradeTitle = e.title;
    // A new trade makes the earlier property and its cards meaningless. The negative value keeps
    // the form hidden until a property is picked: code 6 gives −2, code 2 gives −1.
    next.propertyType = e.code > 4 ? -2 : -1;
    next.propertyTitle.reset();
    next.formCards.clear();
    emitState(std::move(next));
}

void FileFilterHolder::handle(const PropertyTypeChosen &e) {
    FileFilterState next = withStatus(FileFilterStatus::normal);
    // The cards depend on both types, so they are loaded again for the stored trade and the new
    // property.
    next.formCards = cardsFor(*local_, state().tradeType.value_or(0), e.code);
    next.propertyType = e.code;
    next.propertyTitle = e.title;
    emitState(std::move(next));
}

void FileFilterHolder::handle(const FilterValueEntered &e) {
    const QString text = normalizedFilterText(e.text, e.input);
    // A field lets through only what its input type takes; anything else keeps the last value.
    if (!acceptsFilterText(e.input, text)) return;
    // This status keeps the page from rebuilding the form, which would replace the field being
    // typed in.
    FileFilterState next = withStatus(FileFilterStatus::valueChanged);
    const QString key = inputConditionKey(e.input);
    const std::int64_t trade = state().tradeType.value_or(0);
    // Both bounds of an input share one condition: entering 50 as the first and 80 as the second
    // gives a single item with value1 "50" and value2 "80".
    auto it = std::find_if(next.filters.begin(), next.filters.end(), [&](const FilterItem &f) { return f.key == key; });
    if (it == next.filters.end()) {
        FilterItem item;
        item.key = key;
        if (e.first)
            item.value.value1 = text;
        else
            item.value.value2 = text;
        item.enabled = true;
        describeFilterItem(item, trade, *local_);
        next.filters.push_back(std::move(item));
    } else {
        FilterItem copy = *it;
        if (e.first)
            copy.value.value1 = text;
        else
            copy.value.value2 = text;
        // The title is made again from both values, since either bound may appear in it.
        describeFilterItem(copy, trade, *local_);
        *it = std::move(copy);
    }
    emitState(std::move(next));
}

void FileFilterHolder::handle(const FilterOptionToggled &e) {
    FileFilterState next = withStatus(FileFilterStatus::normal);
    const QString parentKey = e.option.parentKey.value_or(QString());
    // Each selected option is a condition of its own, so one parent key can occur several times
    // and removal has to match value1 too. Nothing checks for duplicates here; the page sends
    // selected for a chip that was drawn unselected.
    if (e.selected) {
        FilterItem item = enabledCondition(parentKey, optionKeyText(e.option));
        const bool request = state().tradeType.value_or(0) >= 5;
        // A label has no request title: its own title names it for requests too.
        item.title = request && e.option.requestTitle ? e.option.requestTitle : e.option.title;
        next.filters.push_back(std::move(item));
    } else {
        const QString value = e.option.key ? QString::number(*e.option.key) : QStringLiteral("0");
        auto it = std::find_if(next.filters.begin(), next.filters.end(), [&](const FilterItem &f) {
            return f.key == parentKey && f.value.value1 == value;
        });
        if (it != next.filters.end()) next.filters.erase(it);
    }
    emitState(std::move(next));
}

void FileFilterHolder::handle(const FiltersReplaced &e) {
    FileFilterState next = withStatus(FileFilterStatus::normal);
    // initialFilters stays as it was, so a label or district condition that a search added and the
    // result list handed back is still recognised as added here.
    next.filters = e.filters;
    emitState(std::move(next));
}

void FileFilterHolder::handle(const ColorLabelChosen &e) {
    FileFilterState next = withStatus(FileFilterStatus::normal);
    next.colorLabel = e.label;
    emitState(std::move(next));
}

void FileFilterHolder::handle(const DistrictsChosen &e) {
    FileFilterState next = withStatus(FileFilterStatus::normal);
    next.selectedDistricts = e.districts;
    emitState(std::move(next));
}

void FileFilterHolder::handle(const FiltersCleared &) {
    FileFilterState next = withStatus(FileFilterStatus::normal);
    std::vector<FilterItem> kept;
    for (const FilterItem &f : state().filters)
        if (f.isDefault.value_or(false)) kept.push_back(f);
    next.filters = std::move(kept);
    // Values of −1 fail the page's test for types above 0, so just the trade row remains until a
    // trade is chosen again. With a fixed trade, the types and cards stay.
    if (next.canChangeTrade) {
        next.tradeType = -1;
        next.propertyType = -1;
        next.tradeTitle = kChooseTradeTitle;
        next.formCards.clear();
    }
    emitState(std::move(next));
}

}  // namespace kelvaro::filter
