#pragma once
// The service's record of a property file: the body of POST "property" and of PUT
// "property/edit/<id>". Keys keep the order in which they are added.

#include "data/db/filter_item.h"
#include "data/sync/repositories.h"

namespace kelvaro::sync {

using Json = nlohmann::ordered_json;

// Brings the in-memory customer and guard of `file` up to date with the contact book (never
// stored) and gives the record.
Json fileToServerJson(const FileRepository &files, db::File &file);

// At most the groups "info", "meter", "tenant", "price" and "code", each only when not empty.
Json fileSectionsToServerJson(const db::File &file);

}  // namespace kelvaro::sync
