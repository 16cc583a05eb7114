#pragma once
// The colleagues the service finds working near a point: one element of its answer, the
// colleague's channel, and the answer envelope. Readers are strict on the identifiers: an
// element without `_id`, or a channel without `_id` or `user_ref`, throws JsonTypeError, and so
// does a value of the wrong kind.

#include <QString>
#include <optional>
#include <vector>

#include "data/sync/import/json_readers.h"

namespace kelvaro::colleagues {

using sync::Json;

struct NearbyChannel {
    QString _id;
    QString user_ref;
    std::optional<QString> title;
    std::optional<QString> image;
    // The last segment of the channel's public address.
    std::optional<QString> link;
    std::optional<QString> description;

    friend bool operator==(const NearbyChannel &, const NearbyChannel &) = default;
};
NearbyChannel nearbyChannelFromJson(const Json &map);
// _id, user_ref, title, image, link, description; absent values as null.
Json nearbyChannelToJson(const NearbyChannel &channel);

struct NearbyColleague {
    QString _id;
    std::optional<QString> name_family;
    std::optional<QString> business_name;
    std::optional<QString> profile_image;
    std::optional<QString> address;
    // Metres from the point; an integer in the answer is read as a real.
    std::optional<double> distance;
    std::optional<NearbyChannel> channel;

    friend bool operator==(const NearbyColleague &, const NearbyColleague &) = default;
};
NearbyColleague nearbyColleagueFromJson(const Json &map);
// _id, name_family, business_name, profile_image, address, distance, channel; absent as null.
Json nearbyColleagueToJson(const NearbyColleague &colleague);

// The answer: `data` absent or null gives no list.
struct NearbyColleagueList {
    std::optional<std::vector<NearbyColleague>> data;
    static Json writeElement(const NearbyColleague &colleague) { return nearbyColleagueToJson(colleague); }
};
NearbyColleagueList nearbyColleagueListFromJson(const Json &answer);

// " (" + the distance rounded to whole metres, halves away from zero, + " متر)"; the empty text
// without a distance.
QString nearbyDistanceText(const std::optional<double> &distance);

// The site address followed by the channel's link, the link percent-encoded as one path
// segment (a "/", "?" or "#" in it stays inside the segment); empty for a channel without a
// link.
QString nearbyChannelAddress(const QString &siteAddress, const NearbyChannel &channel);

}  // namespace kelvaro::colleagues
