#pragma once
// The plain Persian message a property file is shared and posted to a channel as: hashtags, the
// file's values grouped by form card, the prices and the agent's and agency's contact lines.

#include <QString>

#include "data/db/json_maps.h"
#include "data/sync/account_scope.h"
#include "data/sync/local_store.h"

namespace kelvaro::sync {

// The form cards are read through the store's FormRepository. The owner's contact values
// (customer, guard), the file codes, prices, districts and the address never come from the
// card inputs: the text may go to a public channel.
QString buildFileShareText(const db::FileItem &item, const AccountScope &scope, const LocalStore &local);

}  // namespace kelvaro::sync
