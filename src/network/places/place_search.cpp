/*
 * Looks up place names at a geocoding service and turns its JSON answers into typed results,
 * captions and coordinates. searchPlaces builds the query, fetches the list through a client of
 * its own and converts each item; geocodePlaceName goes through searchPlaces and reduces the
 * outcome to the first point. Transport, status and format failures all surface as
 * PlaceSearchError, while an empty list is a normal answer. Coordinates stay text in the results
 * and are parsed only when a point is asked for.
 */
#include "network/places/place_search.h"

#include <QCoro/QCoroNetworkReply>
#include <QDebug>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <memory>

#include "common/config.h"
#include "common/json_fields.h"
#include "common/json_reader.h"

namespace kelvaro {

namespace {

// Insists on a JSON string. A number is refused like a missing key, so "lat": 35.7 throws while
// "lat": "35.7" passes. The exception text names the key.
QString requiredText(const Json &json, const char *key) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_string()) {
        throw PlaceSearchError(std::string("place result without text ") + key);
    }
    return QString::fromStdString(it->get<std::string>());
}

}  // namespace

// No key is demanded here, unlike the required texts of the result around it, since which address
// parts exist differs from place to place.
PlaceAddress PlaceAddress::fromJson(const Json &json) {
    PlaceAddress a;
    a.hamlet = optionalJsonText(json, "hamlet");
    a.village = optionalJsonText(json, "village");
    a.road = optionalJsonText(json, "road");
    a.neighbourhood = optionalJsonText(json, "neighbourhood");
    a.quarter = optionalJsonText(json, "quarter");
    a.suburb = optionalJsonText(json, "suburb");
    a.city = optionalJsonText(json, "city");
    a.district = optionalJsonText(json, "district");
    a.county = optionalJsonText(json, "county");
    a.state = optionalJsonText(json, "state");
    a.country = optionalJsonText(json, "country");
    a.country_code = optionalJsonText(json, "country_code");
    return a;
}

// Uses the same keys as fromJson; a new address part has to be added in both, or it is lost on a
// round trip.
Json PlaceAddress::toJson() const {
    Json j = Json::object();
    putOptionalText(j, "hamlet", hamlet);
    putOptionalText(j, "village", village);
    putOptionalText(j, "road", road);
    putOptionalText(j, "neighbourhood", neighbourhood);
    putOptionalText(j, "quarter", quarter);
    putOptionalText(j, "suburb", suburb);
    putOptionalText(j, "city", city);
    putOptionalText(j, "district", district);
    putOptionalText(j, "county", county);
    putOptionalText(j, "state", state);
    putOptionalText(j, "country", country);
    putOptionalText(j, "country_code", country_code);
    return j;
}

// Checks for an object first, then the three texts, then the address. The address must be an
// object but may be an empty one, which gives a PlaceAddress built from no parts.
PlaceSearchResult PlaceSearchResult::fromJson(const Json &json) {
    if (!json.is_object()) throw PlaceSearchError("place result is not an object");
    PlaceSearchResult r;
    r.lat = requiredText(json, "lat");
    r.lon = requiredText(json, "lon");
    r.display_name = requiredText(json, "display_name");
    auto it = json.find("address");
    if (it == json.end() || !it->is_object()) throw PlaceSearchError("place result without address");
    r.address = PlaceAddress::fromJson(*it);
    return r;
}

Json PlaceSearchResult::toJson() const {
    return Json{{"lat", lat.toStdString()},
                {"lon", lon.toStdString()},
                {"display_name", display_name.toStdString()},
                {"address", address.toJson()}};
}

QString PlaceSearchClient::baseAddress() {
    QString base =
        settingValue(QStringLiteral("geocoderUrl"), QStringLiteral("https://nominatim.openstreetmap.org/"));
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return base;
}

QString PlaceSearchClient::userAgent() {
    return settingValue(
        QStringLiteral("geocoderUserAgent"),
        QStringLiteral("Kelvaro-Desktop/%1 (support@kelvaro.ir)").arg(QLatin1String(config::kVersionText)));
}

// The query is taken by value because the coroutine suspends: its copy lives in the coroutine
// frame. The method uses the member network manager, so the client object must stay alive until
// the task has finished.
QCoro::Task<Json> PlaceSearchClient::fetchPlaceSearch(QUrlQuery query) {
    QUrl url(baseAddress() + QStringLiteral("search.php"));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", userAgent().toUtf8());
    request.setRawHeader("Accept", "application/json");
    // A transfer that stalls for longer than this is aborted by Qt and then ends in the reply
    // error branch below as a PlaceSearchError.
    request.setTransferTimeout(static_cast<int>(config::requestTimeout().count()));
    qInfo().noquote() << "→ GET" << url.toString();
    qInfo().noquote() << "  User-Agent:" << userAgent() << "| Accept: application/json";

    // The manager hands the reply to the caller to delete; the unique_ptr does so on each way out,
    // the throws included.
    std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    co_await qCoro(reply.get()).waitForFinished();

    // Without any HTTP response the attribute is invalid and the status becomes 0. Status, headers
    // and body are logged before the checks, so a failed search leaves its answer in the log too.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    for (const auto &pair : reply->rawHeaderPairs()) {
        qInfo().noquote() << "  ←" << pair.first << ":" << pair.second;
    }
    // The cut at 4000 bytes affects the log line only; the whole body is parsed.
    qInfo().noquote() << "← " << status << QString::fromUtf8(body.left(4000));
    // Qt reports 4xx and 5xx answers as reply errors too, so those normally end here. The range
    // check after it catches the remaining non-2xx statuses, such as a 304.
    if (reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << "place search failed:" << reply->errorString();
        throw PlaceSearchError("place search failed: " + reply->errorString().toStdString());
    }
    if (status < 200 || status > 299) {
        throw PlaceSearchError("place search answered " + std::to_string(status));
    }
    // A body of nothing but whitespace counts as no results, not as broken JSON.
    if (body.trimmed().isEmpty()) co_return Json::array();
    std::string why;
    std::optional<Json> decoded =
        tryParseJsonBounded(std::string_view(body.constData(), static_cast<std::size_t>(body.size())), &why);
    // Valid JSON of another shape, such as an object describing an error, is refused as well. The
    // parser's reason is added to the log only when parsing itself failed.
    if (!decoded || !decoded->is_array()) {
        qWarning().noquote() << "place search: the answer is not a JSON list"
                             << (decoded ? QString() : QString::fromStdString(why));
        throw PlaceSearchError("place search answer is not a JSON list");
    }
    co_return std::move(*decoded);
}

// Asks for at most five results, limited to the country code ir, with names in Persian and with
// the address parts that PlaceSearchResult::fromJson requires.
QUrlQuery placeSearchQuery(const QString &text) {
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
    q.addQueryItem(QStringLiteral("accept-language"), QStringLiteral("fa"));
    q.addQueryItem(QStringLiteral("addressdetails"), QStringLiteral("1"));
    q.addQueryItem(QStringLiteral("limit"), QStringLiteral("5"));
    q.addQueryItem(QStringLiteral("countrycodes"), QStringLiteral("ir"));
    // Encoded by hand: QUrlQuery leaves "+" alone, which a server reads as a blank.
    q.addQueryItem(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(text)));
    return q;
}

// The client is a local of the coroutine, so it lives in the frame until the fetch has ended. One
// malformed item throws and discards the whole list; no partial result is returned.
QCoro::Task<std::vector<PlaceSearchResult>> searchPlaces(QString text) {
    PlaceSearchClient client;
    QUrlQuery query = placeSearchQuery(text);
    Json list = co_await client.fetchPlaceSearch(query);
    std::vector<PlaceSearchResult> results;
    results.reserve(list.size());
    for (const Json &item : list) results.push_back(PlaceSearchResult::fromJson(item));
    co_return results;
}

QCoro::Task<std::optional<PlacePoint>> geocodePlaceName(std::optional<QString> name) {
    if (!name || name->isEmpty()) co_return std::nullopt;
    std::vector<PlaceSearchResult> results = co_await searchPlaces(*name);
    if (results.empty()) co_return std::nullopt;
    bool latOk = false, lngOk = false;
    PlacePoint point{results.front().lat.toDouble(&latOk), results.front().lon.toDouble(&lngOk)};
    if (!latOk) point.lat = 0;
    if (!lngOk) point.lng = 0;
    if (point.lat == 0 && point.lng == 0) co_return std::nullopt;
    co_return point;
}

// Stricter than geocodePlaceName about text that does not parse, where one bad half is enough for
// none, but it lets a genuine (0, 0) through.
std::optional<PlacePoint> placeResultPoint(const PlaceSearchResult &result) {
    bool latOk = false, lngOk = false;
    const double lat = result.lat.toDouble(&latOk);
    const double lng = result.lon.toDouble(&lngOk);
    if (!latOk || !lngOk) return std::nullopt;
    return PlacePoint{lat, lng};
}

// The choice goes by presence, not by content: a neighbourhood that is present but empty still
// wins over the district. Neighbourhood "A" with road "B" gives "A - B"; a village "V" alone gives
// " - V", as the separator depends on the tail only.
QString placeResultText(const PlaceAddress &address) {
    const QString head = address.neighbourhood.value_or(address.district.value_or(QString()));
    const std::optional<QString> tail = address.road ? address.road : address.hamlet ? address.hamlet : address.village;
    if (!tail) return head;
    return head + QStringLiteral(" - ") + *tail;
}

}  // namespace kelvaro
