/*
 * Rebuilds a filter item and its nested pair of values from JSON, leaving each field's type check
 * to the shared readers.
 */
#include "data/sync/import/filter_json.h"

namespace kelvaro::sync {

db::FilterValues filterValuesFromJson(const Json &map) {
    // Without this check a non-object would read as two absent values, because jsonValue finds
    // nothing in it.
    if (!map.is_object()) throw JsonTypeError("a filter's values are not an object");
    return db::FilterValues{jsonString(map, "value_1"), jsonString(map, "value_2")};
}

db::FilterItem filterItemFromJson(const Json &map) {
    if (!map.is_object()) throw JsonTypeError("a filter is not an object");
    db::FilterItem item;
    item.key = jsonRequiredString(map, "key");
    item.value = filterValuesFromJson(jsonMap(map, "value"));
    item.title = jsonString(map, "title");
    item.isDefault = jsonBool(map, "is_default");
    item.enabled = true;
    return item;
}

}  // namespace kelvaro::sync
