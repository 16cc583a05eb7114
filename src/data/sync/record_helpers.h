#pragma once
// Helpers every record of the service shares: the map point, the writer of answer envelopes
// that carry only `data`, and the read of one stored record by its local id.

#include <optional>
#include <vector>

#include "data/sync/import/json_readers.h"
#include "data/sync/local_store.h"

namespace kelvaro::sync {

// A point on the map; either value may be absent.
struct GeoPoint {
    std::optional<double> lat;
    std::optional<double> lng;

    friend bool operator==(const GeoPoint &, const GeoPoint &) = default;
};

// A missing or null key gives an absent value; a number of either kind is a real; any other
// value throws JsonTypeError.
GeoPoint readGeoPoint(const Json &map);
// {"lat", "lng"} in this order, absent values as null.
Json geoPointToJson(const GeoPoint &point);

namespace detail {
template <class T, class Write>
Json envelopeData(const std::optional<std::vector<T>> &data, Write write) {
    if (!data) return nullptr;
    Json list = Json::array();
    for (const T &element : *data) list.push_back(write(element));
    return list;
}
template <class T, class Write>
Json envelopeData(const std::optional<T> &data, Write write) {
    return data ? write(*data) : Json(nullptr);
}
}  // namespace detail

// {"data": the envelope's data}; the envelope names its element writer as writeElement.
template <class Envelope>
Json wrapData(const Envelope &envelope) {
    return Json{{"data", detail::envelopeData(envelope.data, &Envelope::writeElement)}};
}

// The stored record of that type and local id, read in one read transaction; none when no row
// has the id. Other store failures reach the caller.
template <class T>
std::optional<T> readRecordById(const StoreRepository &repository, db::Id id) {
    const auto box = repository.box<T>();
    store::Transaction txn = box.store()->raw().beginRead();
    return box.get(txn, id);
}

}  // namespace kelvaro::sync
