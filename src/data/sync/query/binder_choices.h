#pragma once
// The binder chooser's list of one cabinet (buildShelfBinderTiles) with each item's title line,
// made once when the list is read, and its four tabs with the search over those lines.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/sync/query/binder_pages.h"

namespace kelvaro::sync {

// The tabs, in order.
enum CabinetBinderKind { offerKind = 0, requestKind = 1, archiveKind = 2, personalKind = 3 };
inline const QStringList kCabinetBinderKindTitles = {QStringLiteral("ملکی"), QStringLiteral("متقاضی"),
                                                     QStringLiteral("بایگانی"), QStringLiteral("شخصی")};

struct CabinetBinderChoices {
    std::vector<KelvaroListItem> allItems;
    std::vector<QString> titleLines;  // digits in ASCII, one per item
};

// The list of the chooser for a cabinet (empty without one), with its title lines.
CabinetBinderChoices readCabinetBinderChoices(const LocalStore &local,
                                              const std::optional<db::Shelves> &cabinet);
// The items, in order, of the tab whose title line holds the text (any for an empty text):
// tabs 0 to 2 take binders without filters by trade (below 5, 5 to 8, 9 and above), tab 3 the
// binders with filters of every trade.
std::vector<int> filterCabinetBinders(const CabinetBinderChoices &choices, int kind, const QString &search);

}  // namespace kelvaro::sync
