#pragma once
// The details page's toolbar under the pager: six buttons, right to left — edit, notes,
// contacts, related files, share, print — and what each opens for the current file.

#include <QWidget>
#include <functional>
#include <optional>

#include "data/db/json_maps.h"

namespace kelvaro::file_details {

// Opens the route `file_note` for the file, the query {"file_id": its local id}; a draft gets the
// draft toast instead and nothing opens. While the multi-window mode is on the hosting desktop
// page is retitled "یادداشت " + the code. False when nothing opened.
bool openFileNotesPage(QWidget *from, const db::FileItem &item);

}  // namespace kelvaro::file_details
