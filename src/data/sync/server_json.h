#pragma once
// The service's record of a property file: the body of POST "property" and of PUT
// "property/edit/<id>". Keys keep the order in which they are added.

#include "data/db/filter_item.h"
#include "data/db/json_maps.h"
#include "data/sync/local_store.h"
#include "data/sync/repositories.h"

namespace kelvaro::sync {

using Json = nlohmann::ordered_json;

// The record, with the customer's and guard's ids as the contact book knows their mobiles
// (the linked contacts themselves are left as they are).
Json fileToServerJson(const FileRepository &files, const db::File &file);

// fileToServerJson of the item's file through the store's FileRepository.
Json fileInfoMap(const db::FileItem &item, const LocalStore &local);

// At most the groups "info", "meter", "tenant", "price" and "code", each only when not empty.
Json fileSectionsToServerJson(const db::File &file);

}  // namespace kelvaro::sync
