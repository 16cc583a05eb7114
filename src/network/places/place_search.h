#pragma once
// Place names to coordinates through a public geocoder (outside our own service, no tokens).

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrlQuery>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kelvaro {

using Json = nlohmann::ordered_json;

// A failed search: no connection, an error status, an answer that is not JSON, or a result
// without one of its required keys.
class PlaceSearchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlaceAddress {
    std::optional<QString> hamlet, village, road, neighbourhood, quarter, suburb, city, district, county,
        state, country, country_code;

    static PlaceAddress fromJson(const Json &json);
    Json toJson() const;
};

struct PlaceSearchResult {
    QString lat;  // kept as the service wrote it; callers convert
    QString lon;
    QString display_name;
    PlaceAddress address;

    // Throws PlaceSearchError when a required key is missing or not of its type.
    static PlaceSearchResult fromJson(const Json &json);
    Json toJson() const;
};

// One client per search.
class PlaceSearchClient {
public:
    // The setting geocoderUrl (KELVARO_GEOCODER_URL), ending in "/".
    static QString baseAddress();
    // The setting geocoderUserAgent (KELVARO_GEOCODER_USER_AGENT).
    static QString userAgent();

    // GET search.php under the base address; the decoded JSON list (an empty body is []).
    // Throws PlaceSearchError on any failure.
    QCoro::Task<Json> fetchPlaceSearch(QUrlQuery query);

private:
    QNetworkAccessManager m_network;
};

// The parameters every search sends, in order: format, accept-language, addressdetails, limit,
// countrycodes, q.
QUrlQuery placeSearchQuery(const QString &text);

// Results in the service's order. Throws PlaceSearchError on any failure.
QCoro::Task<std::vector<PlaceSearchResult>> searchPlaces(QString text);

// A coordinate pair in degrees, as the place search gives it.
struct PlacePoint {
    double lat = 0;
    double lng = 0;
    friend bool operator==(const PlacePoint &, const PlacePoint &) = default;
};

// The first result's point for the name; none for an absent or empty name (no request), no
// result, or a first result at (0, 0) (a coordinate that does not parse counts as 0). Request
// failures are thrown as searchPlaces throws them.
QCoro::Task<std::optional<PlacePoint>> geocodePlaceName(std::optional<QString> name);

// lat and lon parsed as decimals; none when either does not parse.
std::optional<PlacePoint> placeResultPoint(const PlaceSearchResult &result);

// The caption of a result row: neighbourhood (else district, else empty), then " - " and the
// road (else hamlet, else village) when there is one.
QString placeResultText(const PlaceAddress &address);

}  // namespace kelvaro
