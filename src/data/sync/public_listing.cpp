/*
 * Turns public listing data between JSON and typed records, and runs the district, listing and
 * private link requests built on them. The converters throw on a wrong shape. The service methods
 * that parse into records catch that, log it and return an empty optional, so a bad answer ends
 * there. Each service call reads the signed-in tokens from the local store, awaits the request and
 * then inspects the answer. Calls on one file first pass a check that its server id is not empty.
 */
#include "data/sync/public_listing.h"

#include <QDebug>

#include "common/digits.h"
#include "common/json_fields.h"
#include "data/sync/account_scope.h"
#include "network/property_api.h"

namespace kelvaro::sync {

namespace {

// The label comes first, so a district answer that is not an object logs "public_district answer
// not read: public district is not an object".
void logUnread(const char *what, const std::exception &error) {
    qWarning().noquote() << what << "answer not read:" << error.what();
}

}  // namespace

// All or nothing: the first field that fails its reader throws, so a half-filled district never
// reaches the caller.
PublicDistrict publicDistrictFromJson(const Json &map) {
    if (!map.is_object()) throw JsonTypeError("public district is not an object");
    return PublicDistrict{jsonRequiredString(map, "_id"),        jsonRequiredString(map, "city_ref"),
                          jsonRequiredString(map, "title"),      jsonGetWholeNumber(map, "status"),
                          jsonGetWholeNumber(map, "created_at"), jsonGetWholeNumber(map, "updated_at")};
}

Json publicDistrictToJson(const PublicDistrict &d) {
    return Json{{"_id", d._id.toStdString()},     {"city_ref", d.city_ref.toStdString()},
                {"title", d.title.toStdString()}, {"status", d.status},
                {"created_at", d.created_at},     {"updated_at", d.updated_at}};
}

// Each part is optional on its own, and one that is absent leaves its member unset. A part that is
// present but malformed, such as a district lacking its title, throws and discards the whole
// record.
PublicInfo publicInfoFromJson(const Json &map) {
    if (!map.is_object()) throw JsonTypeError("public info is not an object");
    PublicInfo info;
    info.public_description = jsonString(map, "public_description");
    if (const Json *point = jsonMapOrNull(map, "public_map")) info.public_map = readGeoPoint(*point);
    if (const Json *district = jsonMapOrNull(map, "public_district")) {
        info.public_district = publicDistrictFromJson(*district);
    }
    // An empty list still sets the member, to a vector of no names. This keeps "no media" distinct
    // from "media not given", and publicInfoToJson relies on the same difference.
    if (const Json *media = jsonList(map, "public_media")) {
        std::vector<QString> names;
        names.reserve(media->size());
        for (const Json &name : *media) names.push_back(jsonElementString(name, "public_media"));
        info.public_media = std::move(names);
    }
    return info;
}

Json publicInfoToJson(const PublicInfo &info) {
    // Stays null when the member is unset. A set but empty vector becomes [], so the two states
    // survive a trip through publicInfoFromJson.
    Json media = nullptr;
    if (info.public_media) {
        media = Json::array();
        for (const QString &name : *info.public_media) media.push_back(name.toStdString());
    }
    return Json{{"public_description", jsonOrNull(info.public_description)},
                {"public_map", info.public_map ? geoPointToJson(*info.public_map) : Json(nullptr)},
                {"public_district",
                 info.public_district ? publicDistrictToJson(*info.public_district) : Json(nullptr)},
                {"public_media", std::move(media)}};
}

// A single unreadable element throws out of the loop and the whole list is lost, not just that
// entry. The vector is moved into the result only after each element has been read.
PublicDistrictList publicDistrictListFromJson(const Json &answer) {
    PublicDistrictList list;
    const Json *data = jsonList(answer, "data");
    if (!data) return list;
    std::vector<PublicDistrict> districts;
    districts.reserve(data->size());
    for (const Json &element : *data) districts.push_back(publicDistrictFromJson(element));
    list.data = std::move(districts);
    return list;
}

Json placeChoiceToJson(const PlaceChoice &choice) {
    Json out = Json{{"selectable", choice.selectable}};
    // Longitude goes first because the pair has no names to tell the values apart: lat 35.7 and
    // lng 51.4 give [51.4, 35.7]. Swapping them would move the point without any error.
    if (choice.place)
        out["place"] = Json{{"coordinates", Json::array({choice.place->lng, choice.place->lat})}};
    return out;
}

std::vector<PublicDistrict> filterPublicDistricts(const std::vector<PublicDistrict> &districts,
                                                  const QString &query) {
    std::vector<PublicDistrict> shown;
    for (const PublicDistrict &d : districts) {
        if (containsQuery(d.title, query)) shown.push_back(d);
    }
    return shown;
}

QCoro::Task<std::optional<std::vector<PublicDistrict>>> PublicDistrictService::loadPublicDistricts(
    QString cityId) {
    const SessionTokens tokens = signedInTokens(*local_);
    auto answer = co_await api_.fetchPublicDistricts(cityId, tokens);
    // No answer becomes an empty list here, which a caller cannot tell from a city without
    // districts. Only an answer that fails the read gives nullopt.
    if (!answer) co_return std::vector<PublicDistrict>{};
    try {
        PublicDistrictList list = publicDistrictListFromJson(*answer);
        co_return list.data.value_or(std::vector<PublicDistrict>{});
    } catch (const std::exception &error) {
        logUnread("public_district", error);
    }
    co_return std::nullopt;
}

// Unlike loadPublicDistricts, no answer, no data and an unreadable record all end in the same
// nullopt, so the caller learns only that there is no district to use.
QCoro::Task<std::optional<PublicDistrict>> PublicDistrictService::createPublicDistrict(QString title,
                                                                                       QString cityId) {
    const SessionTokens tokens = signedInTokens(*local_);
    auto answer = co_await api_.createPublicDistrict(title, cityId, tokens);
    if (!answer) co_return std::nullopt;
    try {
        const Json *data = jsonMapOrNull(*answer, "data");
        if (!data) co_return std::nullopt;
        co_return publicDistrictFromJson(*data);
    } catch (const std::exception &error) {
        logUnread("public_district", error);
    }
    co_return std::nullopt;
}

// Adds to `into` and returns it. An empty value is skipped rather than written as null, so a key
// that `into` already holds under that name stays as it was, and this function cannot express
// clearing a field. With only a description given, the result gains just public_description.
Json publicListingBody(const std::vector<QString> &media, const QString &description, const QString &districtId,
                       const std::optional<ListingPoint> &point, Json into) {
    // Assigning by key needs an object or null; on an array or a text the JSON library would
    // throw. Anything that is not an object is replaced by an empty one, and its content is
    // dropped.
    if (!into.is_object()) into = Json::object();
    if (!media.empty()) {
        Json list = Json::array();
        for (const QString &m : media) list.push_back(m.toStdString());
        into["public_media"] = std::move(list);
    }
    if (!description.isEmpty()) into["public_description"] = description.toStdString();
    if (!districtId.isEmpty()) into["public_district"] = districtId.toStdString();
    if (point) into["public_map"] = Json{{"lat", point->lat}, {"lng", point->lng}};
    return into;
}

// A half-known point still counts as a point: lat 35.7 without lng gives (35.7, 0). Only a missing
// public_map gives none.
std::optional<ListingPoint> listingPointOf(const PublicInfo &info) {
    if (!info.public_map) return std::nullopt;
    return ListingPoint{info.public_map->lat.value_or(0.0), info.public_map->lng.value_or(0.0)};
}

// True means the caller must stop, since an empty id would leave the request path without its last
// segment. The message callback is optional and tested before use; without it the refusal is
// silent, but the call is still refused.
bool PublicListingService::refuseWithoutId(const QString &fileId) const {
    if (!fileId.isEmpty()) return false;
    if (hub_->showMessage) hub_->showMessage(kFileNotOnServer);
    return true;
}

PropertyApi PublicListingService::api() const {
    return PropertyApi(hub_->apiClient());
}

QCoro::Task<std::optional<PublicInfo>> PublicListingService::getPublicInfo(QString fileId) {
    if (refuseWithoutId(fileId)) co_return std::nullopt;
    // Held as a named local so that it lives in the coroutine frame until the answer is in. The
    // request is built in its own statement, so a temporary client would be destroyed at the end
    // of that statement, before the await.
    PropertyApi rest = api();
    auto request = rest.publicInfo(fileId, signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer) co_return std::nullopt;
    try {
        const Json *data = jsonMapOrNull(*answer, "data");
        // An answer without data is a listing with nothing filled in, not a failure, so the caller
        // gets a PublicInfo with each member unset instead of nullopt.
        if (!data) co_return PublicInfo{};
        co_return publicInfoFromJson(*data);
    } catch (const std::exception &error) {
        logUnread("public_info", error);
    }
    co_return std::nullopt;
}

QCoro::Task<bool> PublicListingService::updatePublicInfo(QString fileId, Json body) {
    if (refuseWithoutId(fileId)) co_return false;
    PropertyApi rest = api();
    auto request = rest.updatePublicInfo(fileId, std::move(body), signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    // The content of the answer is not looked at, so a caller that needs the stored details has to
    // fetch them with getPublicInfo.
    co_return answer.has_value();
}

QCoro::Task<std::optional<QString>> PublicListingService::generatePublicLink(QString fileId) {
    if (refuseWithoutId(fileId)) co_return std::nullopt;
    PropertyApi rest = api();
    auto request = rest.generateLink(fileId, signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    // The answer is checked step by step instead of through the throwing readers, so an unexpected
    // shape yields nullopt without a log line. Each type test must come before the access that
    // depends on it: get<std::string>() would throw on a link that is not a text.
    if (!answer || !answer->is_object()) co_return std::nullopt;
    const auto data = answer->find("data");
    if (data == answer->end() || !data->is_object()) co_return std::nullopt;
    const auto link = data->find("link");
    if (link == data->end() || !link->is_string()) co_return std::nullopt;
    const QString code = QString::fromStdString(link->get<std::string>());
    if (code.isEmpty()) co_return std::nullopt;
    co_return code;
}

QCoro::Task<bool> PublicListingService::removePublicLink(QString fileId) {
    if (refuseWithoutId(fileId)) co_return false;
    PropertyApi rest = api();
    auto request = rest.removeLink(fileId, signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    co_return answer.has_value();
}

}  // namespace kelvaro::sync
