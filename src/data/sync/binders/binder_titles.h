#pragma once
// A binder as words: its title line, the caption made of its filter entries, the description
// of one filter entry (also the title of the filter items of the file lists and the binder
// editor), and the file-list arguments a binder opens with. All of it reads the local store
// through the binder's repository and writes nothing but the binder's transient `broken` mark.

#include <QString>
#include <cstdint>
#include <optional>

#include "data/sync/query/binder_pages.h"

namespace kelvaro::sync {

// The form input type whose lone lower bound reads "از …".
inline constexpr std::int64_t kRangeFilterType = 4;
// Between the district ids of a "district_array" entry.
inline const QString kDistrictArraySeparator = QStringLiteral("#,#,#,#");

bool binderHasName(const db::Kelvaro &binder);
// Stored and with at least one filter entry; otherwise a kind binder (trade and property only).
bool binderHasFilters(const db::Kelvaro &binder);

// The name; else the trade and property names and, with filters, each entry's description.
QString binderTitleLine(const KelvaroListItem &item);

// The entries' descriptions joined by spaces. Strict: the first entry naming a hashtag,
// district, city or agent that is not stored marks the binder broken and gives none.
std::optional<QString> binderCaption(KelvaroListItem &item, bool strict);

// One entry in words, for the binder's trade type; none when strict and the record it names
// is not stored. Date values are milliseconds, as the store and the filter engine hold them.
std::optional<QString> describeBinderFilter(const StoreRepository &repo, const db::KelvaroFilter &filter,
                                            std::int64_t tradeType, bool strict);

// Seconds since the epoch as the local Jalali date "1402/01/05"; "" for none.
QString formatJalaliDate(std::optional<std::int64_t> seconds);

// The first option with that key under that parent key.
std::optional<db::FormToggle> findLocalRecordByKey(const FormRepository &forms, std::int64_t key,
                                                   const QString &parentKey);
// The first form input with that key under that parent key.
std::optional<db::FormInput> findFormInputByKey(const FormRepository &forms, const QString &key,
                                                const QString &parentKey);

}  // namespace kelvaro::sync
