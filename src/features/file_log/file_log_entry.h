#pragma once
// One change of a property file as the service records it, and its JSON readers and writer.
// The readers throw sync::JsonTypeError on a record they cannot read, so one bad entry fails
// the whole answer.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/sync/import/json_readers.h"

namespace kelvaro::file_log {

using sync::Json;

struct FileLogEntry {
    QString id;
    std::optional<QString> fileRef;
    std::optional<QString> userRef;
    std::optional<std::int64_t> type;
    std::optional<std::int64_t> platform;
    std::optional<QString> desc;

    bool operator==(const FileLogEntry &) const = default;
};

FileLogEntry fileLogEntryFromJson(const Json &record);
// All six keys; an absent value as null.
Json fileLogEntryToJson(const FileLogEntry &entry);
// The answer's "data": its entries in order, or none when it holds no "data".
std::optional<std::vector<FileLogEntry>> fileLogListFromJson(const Json &answer);

}  // namespace kelvaro::file_log
