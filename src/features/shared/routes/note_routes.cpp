/*
 * Turns the note and task editors' arguments into JSON objects and back, leaving out an unset
 * optional instead of writing null, so that a missing key reads back as unset.
 */
#include "features/shared/routes/note_routes.h"

#include "data/sync/import/json_readers.h"

namespace kelvaro::routes {

using namespace ::kelvaro::sync;

Json NoteFormArgs::toJson() const {
    Json out = Json::object();
    if (note_id) out["note_id"] = std::int64_t(*note_id);
    out["color"] = color.toStdString();
    out["date"] = date;
    if (title) out["title"] = title->toStdString();
    if (body) out["body"] = body->toStdString();
    return out;
}

NoteFormArgs NoteFormArgs::fromJson(const Json &map) {
    NoteFormArgs a;
    if (const auto id = jsonInt(map, "note_id")) a.note_id = db::Id(*id);
    a.color = jsonRequiredString(map, "color");
    a.date = jsonGetInt(map, "date");
    a.title = jsonString(map, "title");
    a.body = jsonString(map, "body");
    return a;
}

Json TaskFormArgs::toJson() const {
    // Starts as an object because a default Json is null: without an id the text must be {}, since
    // readRoute refuses whatever is not an object.
    Json out = Json::object();
    if (note_id) out["note_id"] = std::int64_t(*note_id);
    return out;
}

TaskFormArgs TaskFormArgs::fromJson(const Json &map) {
    TaskFormArgs a;
    if (const auto id = jsonInt(map, "note_id")) a.note_id = db::Id(*id);
    return a;
}

}  // namespace kelvaro::routes
