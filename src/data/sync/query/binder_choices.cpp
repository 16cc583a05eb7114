/*
 * Turns one cabinet's picker tiles into a list that can be filtered in memory: the store is read
 * once, and each tile's title line is kept at the same index in a parallel vector. The filter
 * returns indexes into allItems, so a result fits only the choices object it was computed from.
 */
#include "data/sync/query/binder_choices.h"

#include "common/digits.h"
#include "data/sync/binders/binder_titles.h"

namespace kelvaro::sync {

CabinetBinderChoices readCabinetBinderChoices(const LocalStore &local,
                                              const std::optional<db::Shelves> &cabinet) {
    CabinetBinderChoices choices;
    choices.allItems = buildShelfBinderTiles(local, cabinet);
    choices.titleLines.reserve(choices.allItems.size());
    for (const KelvaroListItem &item : choices.allItems)
        choices.titleLines.push_back(toAsciiDigits(binderTitleLine(item)));
    return choices;
}

std::vector<int> filterCabinetBinders(const CabinetBinderChoices &choices, int kind, const QString &search) {
    std::vector<int> out;
    const QString needle = toAsciiDigits(search);
    const auto &items = choices.allItems;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const db::Kelvaro &k = items[i].kelvaro;
        // Tab 3 requires stored filters and the other tabs require none, so a filtered binder of
        // trade 2 shows in tab 3 only.
        if ((kind == personalKind) != binderHasFilters(k)) continue;
        if (kind == offerKind && k.tradeType >= 5) continue;
        if (kind == requestKind && (k.tradeType < 5 || k.tradeType > 8)) continue;
        if (kind == archiveKind && k.tradeType < 9) continue;
        if (!needle.isEmpty() && (i >= choices.titleLines.size() || !choices.titleLines[i].contains(needle)))
            continue;
        out.push_back(int(i));
    }
    return out;
}

}  // namespace kelvaro::sync
