#pragma once
// The public listing of a property file: its details as the service sends and takes them, the
// public districts the service keeps per city, the argument of the map picker, and the two
// district calls. Readers are strict: a value of the wrong kind throws JsonTypeError.

#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

#include "common/value_records.h"
#include "data/sync/local_store.h"
#include "data/sync/record_helpers.h"
#include "network/api_hub.h"
#include "network/property_api.h"
#include "network/public_district_api.h"

namespace kelvaro::sync {

// One public district of a city; all six keys are required.
struct PublicDistrict {
    QString _id;
    QString city_ref;
    QString title;
    std::int64_t status = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;

    friend bool operator==(const PublicDistrict &, const PublicDistrict &) = default;
};
// Texts must be texts; the three numbers any number, cut to whole numbers.
PublicDistrict publicDistrictFromJson(const Json &map);
// _id, city_ref, title, status, created_at, updated_at.
Json publicDistrictToJson(const PublicDistrict &district);

// The public details of one property file.
struct PublicInfo {
    std::optional<QString> public_description;
    std::optional<GeoPoint> public_map;
    std::optional<PublicDistrict> public_district;
    // Names of the file's documents the listing shows.
    std::optional<std::vector<QString>> public_media;

    friend bool operator==(const PublicInfo &, const PublicInfo &) = default;
};
PublicInfo publicInfoFromJson(const Json &map);
// public_description, public_map, public_district, public_media; absent values as null.
Json publicInfoToJson(const PublicInfo &info);

// The answer of the district list: absent when `data` is missing or null.
struct PublicDistrictList {
    std::optional<std::vector<PublicDistrict>> data;
    static Json writeElement(const PublicDistrict &district) { return publicDistrictToJson(district); }
};
PublicDistrictList publicDistrictListFromJson(const Json &answer);

// The argument of the map picker page.
struct PlaceChoice {
    bool selectable = false;
    std::optional<MapPoint> place;
};
// {"selectable", "place": {"coordinates": [lng, lat]}}, place only when set.
Json placeChoiceToJson(const PlaceChoice &choice);

// The districts in their order whose title holds the query (digits of the query made ASCII,
// case-blind).
std::vector<PublicDistrict> filterPublicDistricts(const std::vector<PublicDistrict> &districts,
                                                  const QString &query);

// The district calls with their answers read; an answer that fails the read is logged once.
class PublicDistrictService {
public:
    PublicDistrictService(ApiHub &hub, LocalStore &local) : api_(hub.apiClient()), local_(&local) {}

    // The city's districts: empty without an answer or without data; none when the answer
    // failed the read.
    QCoro::Task<std::optional<std::vector<PublicDistrict>>> loadPublicDistricts(QString cityId);
    // The new district; none without an answer or when it failed the read.
    QCoro::Task<std::optional<PublicDistrict>> createPublicDistrict(QString title, QString cityId);

private:
    PublicDistrictApi api_;
    LocalStore *local_;
};

// A point chosen on the map, as the listing calls send it.
struct ListingPoint {
    double lat = 0;
    double lng = 0;
    friend bool operator==(const ListingPoint &, const ListingPoint &) = default;
};

// The listing's chosen values as a request body, each key only when its value is not empty, in
// the order public_media, public_description, public_district, public_map {lat, lng}. The
// channel post starts `into` with its two identifiers.
Json publicListingBody(const std::vector<QString> &media, const QString &description, const QString &districtId,
                       const std::optional<ListingPoint> &point, Json into = Json::object());

// The editor's map point of a listing: a missing lat or lng is 0; none without public_map.
std::optional<ListingPoint> listingPointOf(const PublicInfo &info);

inline const QString kFileNotOnServer = QStringLiteral("این فایل هنوز روی سرور ثبت نشده است.");

// The public listing and private link calls of one file, with the signed-in user's tokens;
// every path ends in the file's server id as one percent-encoded segment. A file without a
// server id sends nothing: the hub's message callback says so and the call gives nothing.
class PublicListingService {
public:
    PublicListingService(ApiHub &hub, LocalStore &local) : hub_(&hub), local_(&local) {}

    // GET property/public_info/<id>: the answer's data; an empty listing when data is missing
    // or null; none without an answer or when data failed the read (one log line).
    QCoro::Task<std::optional<PublicInfo>> getPublicInfo(QString fileId);
    // PUT property/public_info/<id> with the body; true when any answer came.
    QCoro::Task<bool> updatePublicInfo(QString fileId, Json body);
    // PUT property/private/generate_link/<id> with {}: the text `link` inside data; none
    // without one.
    QCoro::Task<std::optional<QString>> generatePublicLink(QString fileId);
    // DELETE property/private/remove_link/<id> with {}; true when any answer came.
    QCoro::Task<bool> removePublicLink(QString fileId);

private:
    bool refuseWithoutId(const QString &fileId) const;
    // Made per call: the hub's client is the one in place at the time of the call.
    PropertyApi api() const;

    ApiHub *hub_;
    LocalStore *local_;
};

}  // namespace kelvaro::sync
