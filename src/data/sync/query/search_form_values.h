#pragma once
// What the file search form keeps of its fields, and the two look-ups its fields fill from:
// an ordered list of entries (key, field name, value) and a map from "<group>.<name>" to the
// pair of values a range field stores.
//
//   auto pair = findFieldByPath(values, input);                    // none when not stored
//   auto stored = lookupFilterValue(values, "price_1", "info");     // none when not stored

#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "data/db/entities.h"
#include "data/db/filter_item.h"

namespace kelvaro::sync {

struct SearchFormEntry {
    QString key;
    // The name of the field the entry belongs to.
    QString fieldName;
    // None stands for a field whose value was cleared.
    std::optional<db::FilterValues> value;
};

struct SearchFormValues {
    std::vector<SearchFormEntry> entries;
    std::map<QString, db::FilterValues> pairs;
};

// "<group>.<name>", "" standing for an absent group or name.
QString formFieldPath(const std::optional<QString> &group, const std::optional<QString> &name);

// The pair stored under the field's group, ".", and its key; none when there is none.
std::optional<db::FilterValues> findFieldByPath(const SearchFormValues &values, const db::FormInput &field);

// The value of the first entry that matches: by default one whose key is group + "." + name;
// by parts, one whose key is the group and whose field name is the name. None when no entry
// matches or the first match has no value.
std::optional<db::FilterValues> lookupFilterValue(const SearchFormValues &values, const QString &name,
                                                  const QString &group, bool byParts = false);

}  // namespace kelvaro::sync
