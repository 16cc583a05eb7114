#include "features/colleagues/nearby_colleague.h"

#include <QUrl>
#include <cmath>

#include "common/json_fields.h"

namespace kelvaro::colleagues {

namespace {

const Json &requireMap(const Json &value, const char *what) {
    if (!value.is_object()) throw sync::JsonTypeError(std::string(what) + " is not a map");
    return value;
}

}  // namespace

NearbyChannel nearbyChannelFromJson(const Json &value) {
    const Json &map = requireMap(value, "channel");
    NearbyChannel channel;
    channel._id = sync::jsonRequiredString(map, "_id");
    channel.user_ref = sync::jsonRequiredString(map, "user_ref");
    channel.title = sync::jsonString(map, "title");
    channel.image = sync::jsonString(map, "image");
    channel.link = sync::jsonString(map, "link");
    channel.description = sync::jsonString(map, "description");
    return channel;
}

Json nearbyChannelToJson(const NearbyChannel &channel) {
    return Json{{"_id", channel._id.toStdString()},   {"user_ref", channel.user_ref.toStdString()},
                {"title", jsonOrNull(channel.title)}, {"image", jsonOrNull(channel.image)},
                {"link", jsonOrNull(channel.link)},   {"description", jsonOrNull(channel.description)}};
}

NearbyColleague nearbyColleagueFromJson(const Json &value) {
    const Json &map = requireMap(value, "colleague");
    NearbyColleague colleague;
    colleague._id = sync::jsonRequiredString(map, "_id");
    colleague.name_family = sync::jsonString(map, "name_family");
    colleague.business_name = sync::jsonString(map, "business_name");
    colleague.profile_image = sync::jsonString(map, "profile_image");
    colleague.address = sync::jsonString(map, "address");
    colleague.distance = sync::jsonGetDouble(map, "distance");
    if (const Json *channel = sync::jsonMapOrNull(map, "channel"))
        colleague.channel = nearbyChannelFromJson(*channel);
    return colleague;
}

Json nearbyColleagueToJson(const NearbyColleague &colleague) {
    return Json{{"_id", colleague._id.toStdString()},
                {"name_family", jsonOrNull(colleague.name_family)},
                {"business_name", jsonOrNull(colleague.business_name)},
                {"profile_image", jsonOrNull(colleague.profile_image)},
                {"address", jsonOrNull(colleague.address)},
                {"distance", jsonOrNull(colleague.distance)},
                {"channel", colleague.channel ? nearbyChannelToJson(*colleague.channel) : Json(nullptr)}};
}

NearbyColleagueList nearbyColleagueListFromJson(const Json &answer) {
    NearbyColleagueList list;
    const Json *data = sync::jsonList(answer, "data");
    if (!data) return list;
    std::vector<NearbyColleague> colleagues;
    colleagues.reserve(data->size());
    for (const Json &element : *data) colleagues.push_back(nearbyColleagueFromJson(element));
    list.data = std::move(colleagues);
    return list;
}

QString nearbyDistanceText(const std::optional<double> &distance) {
    if (!distance || !std::isfinite(*distance)) return {};
    // std::round takes halves away from zero; "-0" would read oddly.
    const double metres = std::round(*distance) + 0.0;
    return QStringLiteral(" (") + QString::number(metres, 'f', 0) + QStringLiteral(" متر)");
}

QString nearbyChannelAddress(const QString &siteAddress, const NearbyChannel &channel) {
    if (!channel.link || channel.link->isEmpty()) return {};
    return siteAddress + QString::fromLatin1(QUrl::toPercentEncoding(*channel.link));
}

}  // namespace kelvaro::colleagues
