#pragma once
// One filter condition of a binder, a file list or a search, and its JSON form.

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace kelvaro::db {

using Json = nlohmann::ordered_json;

struct FilterValues {
    std::optional<QString> value1;
    std::optional<QString> value2;
    friend bool operator==(const FilterValues &, const FilterValues &) = default;
};

inline bool filterValuesEqual(const FilterValues &a, const FilterValues &b) {
    return a.value1 == b.value1 && a.value2 == b.value2;
}

struct FilterItem {
    QString key;
    FilterValues value;
    std::optional<QString> title;
    std::optional<bool> isDefault;
    bool enabled = true;
    // Only the condition itself counts: the same key and values under another title are equal.
    friend bool operator==(const FilterItem &a, const FilterItem &b) {
        return a.key == b.key && filterValuesEqual(a.value, b.value);
    }
};

// {"value_1", "value_2"}, each only when set.
Json filterValuesToJson(const FilterValues &values);

// {"key", "value", "enabled"} always, then "title" and "is_default" when set.
Json toggleOptionToJson(const FilterItem &item);

// The map text of its JSON map: "{key: …, value: {…}, enabled: …, title: …, is_default: …}".
QString filterItemText(const FilterItem &item);

}  // namespace kelvaro::db
