#pragma once
// An entry of the district and hashtag pickers: the record's local id and its title.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvaro {

// A missing title is none, never the empty text.
struct PickerItem {
    std::int64_t id = 0;
    std::optional<QString> title;
    friend bool operator==(const PickerItem &, const PickerItem &) = default;
};
using PickerItems = std::vector<PickerItem>;

}  // namespace kelvaro
