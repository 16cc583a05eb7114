#include "features/file_log/file_log_entry.h"

namespace kelvaro::file_log {

using namespace sync;

namespace {

Json textOrNull(const std::optional<QString> &v) {
    return v ? Json(v->toStdString()) : Json(nullptr);
}

Json intOrNull(const std::optional<std::int64_t> &v) {
    return v ? Json(*v) : Json(nullptr);
}

}  // namespace

FileLogEntry fileLogEntryFromJson(const Json &record) {
    if (!record.is_object()) throw JsonTypeError("a file log entry is not an object");
    FileLogEntry e;
    e.id = jsonRequiredString(record, "_id");
    e.fileRef = jsonString(record, "file_ref");
    e.userRef = jsonString(record, "user_ref");
    e.type = jsonInt(record, "type");
    e.platform = jsonInt(record, "platform");
    e.desc = jsonString(record, "desc");
    return e;
}

Json fileLogEntryToJson(const FileLogEntry &entry) {
    return Json{{"_id", entry.id.toStdString()},    {"file_ref", textOrNull(entry.fileRef)},
                {"user_ref", textOrNull(entry.userRef)}, {"type", intOrNull(entry.type)},
                {"platform", intOrNull(entry.platform)}, {"desc", textOrNull(entry.desc)}};
}

std::optional<std::vector<FileLogEntry>> fileLogListFromJson(const Json &answer) {
    const Json *data = jsonList(answer, "data");
    if (data == nullptr) return std::nullopt;
    std::vector<FileLogEntry> out;
    out.reserve(data->size());
    for (const Json &item : *data) out.push_back(fileLogEntryFromJson(item));
    return out;
}

}  // namespace kelvaro::file_log
