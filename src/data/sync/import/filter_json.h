#pragma once
// Strict readers of the filter conditions that travel between screens and arrive in live
// updates. A missing "key" or "value", or a field of another type, throws JsonTypeError, so
// the caller's whole read fails with it. An item read back is enabled.

#include "data/db/filter_item.h"
#include "data/sync/import/json_readers.h"

namespace kelvaro::sync {

// "value_1" and "value_2", optional texts.
db::FilterValues filterValuesFromJson(const Json &map);
// "key" text and "value" map required; "title" text and "is_default" truth value optional.
db::FilterItem filterItemFromJson(const Json &map);

}  // namespace kelvaro::sync
