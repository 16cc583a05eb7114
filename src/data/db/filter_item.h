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

struct FilterItem {
    QString key;
    FilterValues value;
    std::optional<QString> title;
    std::optional<bool> isDefault;
    bool enabled = true;
    friend bool operator==(const FilterItem &, const FilterItem &) = default;
};

// {"value_1", "value_2"}, each only when set.
Json filterValuesToJson(const FilterValues &values);

// {"key", "value", "enabled"} always, then "title" and "is_default" when set.
Json toggleOptionToJson(const FilterItem &item);

}  // namespace kelvaro::db
