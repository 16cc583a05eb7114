#pragma once
// One action on one file, as the file list's card menu and the details page's menus build it.

#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace kelvaro::file_list {

// The value an action carries: a flag, a whole number (a trade code, a label, a date) or a text
// (an agent's server id); none for "empty".
using FileActionValue = std::variant<std::monostate, bool, std::int64_t, QString>;

// One action on one file, built by the file card's menu. The actions: "bin", "delete",
// "archive" (value the new trade code, with date), "empty", "pin", "status.ad", "label",
// "date.register" (value in milliseconds) and, for batches only, "assignTo".
struct FileBatchAction {
    QString action;
    QString id;  // the file's server id
    FileActionValue value;
    std::optional<std::int64_t> date;
};

}  // namespace kelvaro::file_list
