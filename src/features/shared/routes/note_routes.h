#pragma once
// The arguments the notes page hands the note and task editors, as the JSON object of their
// route's query value "query".

#include <QString>
#include <cstdint>
#include <optional>

#include "data/db/entities.h"
#include "network/api_client.h"

namespace kelvaro::routes {

struct NoteFormArgs {
    std::optional<db::Id> note_id;  // absent for a new note
    QString color;                  // "#" and eight (alpha first) or six hexadecimal digits
    std::int64_t date = 0;          // the reminder, milliseconds since the epoch
    std::optional<QString> title;
    std::optional<QString> body;

    // Keys note_id (when set), color, date, title and body (when set), in this order.
    Json toJson() const;
    // Throws JsonTypeError when color or date is missing or a key holds another type.
    static NoteFormArgs fromJson(const Json &map);
};

struct TaskFormArgs {
    // The local id of the task to edit; the key is named for notes.
    std::optional<db::Id> note_id;

    Json toJson() const;
    static TaskFormArgs fromJson(const Json &map);
};

}  // namespace kelvaro::routes
