#pragma once
// Flat JSON maps of stored records. Keys keep the order in which they are added; an optional
// key is added only when its value is set.

#include <optional>

#include "data/db/entities.h"
#include "data/db/filter_item.h"

namespace kelvaro::db {

// A File with the data that lists, cards and details display.
struct FileItem {
    File file;
    bool selected = false;  // chosen in a list's selection mode
    // Set on related-files lists once looked up; none until then.
    std::optional<VisitResult> visitResult = std::nullopt;
    // Equal when the files' server ids are equal (two absent ids are equal too).
    friend bool operator==(const FileItem &a, const FileItem &b) { return a.file.serverId == b.file.serverId; }
};

// The cabinet's text form: JSON of id, server_id, title, type, banner_color, user (the owner
// row's flat map), access, position.
QString shelvesText(const Shelves &shelves);

Json fileToLocalMap(const FileItem &item);
Json fileNoteToMap(const FileNote &note);

// Text helpers shared by the JSON writers.
inline std::string utf8(const QString &text) {
    return text.toStdString();
}
Json textList(const QStringList &list);

}  // namespace kelvaro::db
