#pragma once
// The create-binder dialog's state and its events: the colour, the trade and property entries
// followed by the binder's filters, the optional name and the cabinet it goes into.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/db/filter_item.h"
#include "data/sync/account_scope.h"

namespace kelvaro::kelvaro_create {

using db::FilterItem;

enum class BinderEditorStatus { open, colorSelect, normal, close };

struct BinderEditorState {
    std::optional<sync::AccountScope> account;
    BinderEditorStatus status = BinderEditorStatus::open;
    // 1 to 48; 0 while none is chosen.
    std::int64_t colour = 0;
    // Entry 0 the trade, entry 1 the property, then the binder's filters.
    std::vector<FilterItem> filters;
    bool filtersAllowed = false;
    std::optional<QString> name;
    // The cabinet's local id as the route gave it.
    QString shelfId;
};

inline const QString kTradePlaceholderTitle = QStringLiteral("نوع معامله");
inline const QString kPropertyPlaceholderTitle = QStringLiteral("نوع ملک");
inline const QString kDuplicateFilterText = QStringLiteral("فیلتر انتخابی در لیست فیلتر ها وجود دارد");

struct BinderEditorStarted {
    QString shelfId;
};
struct BinderColorStepRequested {};
struct BinderColorChosen {
    std::int64_t colour = 0;
};
struct BinderTradeTypeChosen {
    std::int64_t code = 0;
    QString title;
};
struct BinderPropertyTypeChosen {
    std::int64_t code = 0;
    QString title;
};
struct BinderFilterAdded {
    FilterItem item;
};
// One entry of the list the editor shows: the record and where it stands. Only that record goes,
// so a list changed in between (the record no longer there) loses nothing.
struct BinderFilterRemoved {
    FilterItem item;
    int index = -1;
};
struct BinderNameChanged {
    QString name;
};
struct BinderCreateRequested {
    // Server ids of the agency users who may see the binder.
    QStringList access;
};

// An entry's integer `value_1`; 0 when absent or not a number.
std::int64_t entryCode(const BinderEditorState &state, int index);

}  // namespace kelvaro::kelvaro_create
