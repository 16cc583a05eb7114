/*
 * Keeps the conditions that the related-files filter edits. Opening parses the route text, loads
 * the file with its form cards and districts, and emits one complete state. Later events search
 * the condition list by key, then change, add or remove an entry in place without emitting, so the
 * widgets redraw themselves. Range and switch events share one condition per input, whereas
 * options use one per value, except that all districts live in a single separated text.
 */
#include "features/match_filter/match_filter_holder.h"

#include <QtDebug>

#include "data/sync/file_record/file_values.h"
#include "data/sync/import/filter_json.h"
#include "data/sync/local_store.h"
#include "data/sync/query/file_list_services.h"
#include "data/sync/repositories.h"
#include "data/sync/vocabulary_services.h"
#include "features/match_filter/match_criteria.h"
#include "features/shared/routes/route_text.h"

namespace kelvaro::match_filter {

namespace {

const QString kDistrictKey = QStringLiteral("district_array");

db::FilterItem newCondition(const QString &key, std::optional<QString> value1, std::optional<QString> value2,
                            bool enabled) {
    db::FilterItem item;
    item.key = key;
    item.value.value1 = std::move(value1);
    item.value.value2 = std::move(value2);
    item.enabled = enabled;
    return item;
}

// Must give the same text as optionSelected builds for an option, or a stored choice would not
// show as selected.
QString optionKeyText(const db::FormToggle &option) {
    return option.key ? QString::number(*option.key) : QString();
}

}  // namespace

MatchFilterArgs matchFilterArgsFromJson(const sync::Json &map) {
    // Checked first so that a list or a bare value fails with a clear message before the fields
    // are read.
    if (!map.is_object()) throw sync::JsonTypeError("match filter arguments: not an object");
    MatchFilterArgs args;
    args.fileId = sync::jsonGetInt(map, "file_id");
    for (const sync::Json &entry : sync::jsonGetList(map, "filters")) args.filters.push_back(sync::filterItemFromJson(entry));
    return args;
}

// Keeps bare pointers and owns neither object, so both must outlive the holder.
MatchFilterHolder::MatchFilterHolder(sync::LocalStore &local, ApiHub &hub, QObject *parent)
    : StateHolder(MatchFilterState{}, parent), local_(&local), hub_(&hub) {}

void MatchFilterHolder::handle(const MatchFilterOpened &e) {
    const std::optional<MatchFilterArgs> read =
        routes::readRoute<MatchFilterArgs>("match_filter", e.query, matchFilterArgsFromJson);
    // The page keeps its title and buttons only.
    if (!read) return;
    const MatchFilterArgs &args = *read;
    MatchFilterState next;
    next.status = MatchFilterStatus::normal;
    // The file may not be found. Trade and property then stay 0 for the card lookup, no districts
    // are loaded, and the state still becomes normal with the conditions from the route.
    next.file = sync::getFileById(local_->entityBox<sync::FileRepository>(), args.fileId);
    std::int64_t trade = 0;
    std::int64_t property = 0;
    if (next.file) {
        // Trade type 9 uses the cards of type 1, the same folding as for the row labels.
        trade = next.file->file.tradeType > 8 ? next.file->file.tradeType - 8 : next.file->file.tradeType;
        property = next.file->file.propertyType;
    }
    next.formCards = sync::loadFormCards(local_->entityBox<sync::FormRepository>(), trade, property);
    if (next.file && next.file->file.districts) {
        const sync::DistrictService districts(*hub_, *local_);
        // Ids that yield no district are skipped; the others keep the file's order.
        for (const QString &id : *next.file->file.districts)
            if (auto district = districts.getDistrict(id)) next.districts.push_back(std::move(*district));
    }
    next.filters = std::move(args.filters);
    emitState(std::move(next));
}

// An existing condition gets new bounds but keeps its enabled flag; a new one starts enabled.
void MatchFilterHolder::handle(const MatchRangeChanged &e) {
    const QString key = criterionKey(e.input);
    for (db::FilterItem &item : mutableState().filters) {
        if (item.key != key) continue;
        item.value.value1 = e.value1;
        item.value.value2 = e.value2;
        return;
    }
    mutableState().filters.push_back(newCondition(key, e.value1, e.value2, true));
}

// Changes just the flag of an existing condition, so bounds survive switching off and on. The
// event's bounds matter when a new condition has to be made.
void MatchFilterHolder::handle(const MatchConditionSwitched &e) {
    const QString key = criterionKey(e.input);
    for (db::FilterItem &item : mutableState().filters) {
        if (item.key != key) continue;
        item.enabled = e.enabled;
        return;
    }
    mutableState().filters.push_back(newCondition(key, e.value1, e.value2, e.enabled));
}

// Selecting districts d1 and d2 gives one condition with the value "#,#,#,#d1#,#,#,#d2". Other
// options compare key and value together, so choices under the same parent key stay separate.
void MatchFilterHolder::handle(const MatchOptionToggled &e) {
    std::vector<db::FilterItem> &filters = mutableState().filters;
    const bool district = e.option.parentKey == kDistrictKey;
    const QString mark = kDistrictSeparator + e.option.requestTitle.value_or(QString());
    const QString keyText = optionKeyText(e.option);
    for (auto it = filters.begin(); it != filters.end(); ++it) {
        if (district && it->key == kDistrictKey) {
            QString value = it->value.value1.value_or(QString());
            if (e.selected) {
                value += mark;
            } else {
                // Whole ids only: taking "d1" out must leave "d12" as it is.
                QString kept;
                // The leading separator yields an empty first part, which is skipped. Writing a
                // separator before each kept id restores the form that appending produces;
                // removing the last id leaves the condition in place with an empty value.
                for (const QString &id : value.split(kDistrictSeparator, Qt::SkipEmptyParts))
                    if (id != e.option.requestTitle.value_or(QString())) kept += kDistrictSeparator + id;
                value = kept;
            }
            it->value.value1 = value;
            return;
        }
        if (!district && it->key == e.option.parentKey.value_or(QString()) &&
            it->value.value1.value_or(QString()) == keyText) {
            // Erasing invalidates the iterator, so the loop must end here. An option that is
            // already stored is not added twice.
            if (!e.selected) filters.erase(it);
            return;
        }
    }
    if (district)
        filters.push_back(newCondition(kDistrictKey, mark, std::nullopt, true));
    else
        filters.push_back(newCondition(e.option.parentKey.value_or(QString()), keyText, std::nullopt, true));
}

// Returns copies. Disabled conditions stay in the state, ready to be switched on again.
std::vector<db::FilterItem> MatchFilterHolder::enabledConditions() const {
    std::vector<db::FilterItem> out;
    for (const db::FilterItem &item : state().filters)
        if (item.enabled) out.push_back(item);
    return out;
}

}  // namespace kelvaro::match_filter
