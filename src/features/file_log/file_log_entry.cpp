/*
 * Turns the service's history records into FileLogEntry values and back. The list reader passes
 * each item to the record reader and lets its exception through, so no partial list comes back.
 */
#include "features/file_log/file_log_entry.h"

#include "common/json_fields.h"

namespace kelvaro::file_log {

using namespace sync;

FileLogEntry fileLogEntryFromJson(const Json &record) {
    if (!record.is_object()) throw JsonTypeError("a file log entry is not an object");
    FileLogEntry e;
    e.id = jsonRequiredString(record, "_id");
    // These five fields are optional in the entry; the id is the one read as required.
    e.fileRef = jsonString(record, "file_ref");
    e.userRef = jsonString(record, "user_ref");
    e.type = jsonInt(record, "type");
    e.platform = jsonInt(record, "platform");
    e.desc = jsonString(record, "desc");
    return e;
}

Json fileLogEntryToJson(const FileLogEntry &entry) {
    return Json{{"_id", entry.id.toStdString()},    {"file_ref", jsonOrNull(entry.fileRef)},
                {"user_ref", jsonOrNull(entry.userRef)}, {"type", jsonOrNull(entry.type)},
                {"platform", jsonOrNull(entry.platform)}, {"desc", jsonOrNull(entry.desc)}};
}

std::optional<std::vector<FileLogEntry>> fileLogListFromJson(const Json &answer) {
    const Json *data = jsonList(answer, "data");
    // No list is kept apart from an empty list, which comes back as an engaged, empty vector.
    if (data == nullptr) return std::nullopt;
    std::vector<FileLogEntry> out;
    out.reserve(data->size());
    for (const Json &item : *data) out.push_back(fileLogEntryFromJson(item));
    return out;
}

}  // namespace kelvaro::file_log
