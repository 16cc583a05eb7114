#pragma once
// What a personal binder can filter by, read from the stored form structure: the trade and
// property types, the "انتخاب فیلتر" list for the chosen kinds, the entries each choice makes,
// the range dialog's submit rule and the details step's row count.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/input_formatters.h"
#include "data/db/filter_item.h"
#include "data/sync/local_store.h"
#include "data/sync/query/binder_pages.h"

namespace kelvaro::kelvaro_create {

using db::FilterItem;

struct BinderFilterChoiceEntry {
    QString label;
    QString id;
    friend bool operator==(const BinderFilterChoiceEntry &, const BinderFilterChoiceEntry &) = default;
};

inline const QString kDateChoiceId = QStringLiteral("card#-5");
inline const QString kDistrictChoiceId = QStringLiteral("card#-1");
inline const QString kCityChoiceId = QStringLiteral("card#-2");
inline const QString kHashtagChoiceId = QStringLiteral("card#-3");
inline const QString kAgentChoiceId = QStringLiteral("card#-4");

// The trade types are sync::loadTradeTypes (binder_pages.h).
// The property types offered for a trade: the options of the first card of the trade with
// the property code -1 (offers) or -2 (requests, codes above 4).
std::vector<db::FormToggle> binderPropertyTypes(const sync::FormRepository &forms, std::int64_t trade);

// The "انتخاب فیلتر" list for the trade and property codes.
std::vector<BinderFilterChoiceEntry> binderFilterChoices(const sync::FormRepository &forms,
                                                         std::int64_t trade, std::int64_t property);

// A chosen entry id split at "#": the kind ("card" or "input") and its number.
struct BinderFilterChoiceId {
    QString kind;
    std::int64_t number = 0;
};
std::optional<BinderFilterChoiceId> parseBinderFilterChoice(const QString &id);

std::optional<db::FormInput> getFormInputById(const sync::FormRepository &forms, std::int64_t id);
std::optional<db::FormCard> getFormCardById(const sync::FormRepository &forms, std::int64_t id);

// The entries of the pickers and dialogs.
FilterItem referenceEntry(const QString &key, const QString &serverId, const QString &title);
// Both bounds in milliseconds; titled by the two Jalali dates.
FilterItem dateEntry(qint64 lowerMillis, qint64 upperMillis);
// Key parent.key; titled by the binder filter description for the trade (1 when none).
FilterItem rangeEntry(const sync::LocalStore &local, const db::FormInput &input, const QString &lower,
                      const QString &upper, std::optional<std::int64_t> trade);
// Key: the parent key of the card's first option; none when the card has no option or none
// was chosen.
std::optional<FilterItem> cardEntry(const db::FormCard &card, const QString &value, const QString &title);

enum class RangeMode { number, year, date };
inline const QString kBadRangeText = QStringLiteral("لطفا مقادیر  کوچکتر و بزرگتر را صحیح وارد نمایید.");
struct RangeValues {
    QString lower;
    QString upper;
    friend bool operator==(const RangeValues &, const RangeValues &) = default;
};
// The two field texts as the entry's values; none when the range does not hold. Dates are
// read as Jalali days and give the first and the last millisecond of the two days.
std::optional<RangeValues> rangeFilterSubmit(RangeMode mode, const QString &lower, const QString &upper);

// What a range field keeps of a typed text: digits made ASCII, only digits and ",", and, with
// grouping, the digits grouped in threes.
EditingValue rangeFieldFormat(bool grouping, const EditingValue &oldValue, const EditingValue &newValue);

// Rows of the details step for n entries (trade and property included).
int binderEditorRowCount(int n, bool filtersAllowed);
// Whether row `index` of the n entries is "انتخاب فیلتر" (else a filter row or "ثبت").
bool binderEditorChoiceRow(int index, int n, bool filtersAllowed);

}  // namespace kelvaro::kelvaro_create
