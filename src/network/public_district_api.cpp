/*
 * Asks the REST client to list a city's public districts or to add one, and hands back its answer
 * unread. Both methods copy the session tokens into the request options, set the HTTP method and
 * await the client, so nothing is kept between calls. The ApiClient is held by plain pointer and
 * must outlive a call in progress.
 */
#include "network/public_district_api.h"

#include "network/api_paths.h"

namespace kelvaro {

QCoro::Task<std::optional<Json>> PublicDistrictApi::fetchPublicDistricts(QString cityId,
                                                                         SessionTokens tokens) {
    ApiRequestOptions o;
    o.accessToken = tokens.accessToken;
    o.refreshToken = tokens.refreshToken;
    o.method = QStringLiteral("GET");
    const QString path = pathWithId(QStringLiteral("public_district/"), cityId);
    auto answer = co_await client_->apiRequest(path, std::move(o));
    co_return answer;
}

QCoro::Task<std::optional<Json>> PublicDistrictApi::createPublicDistrict(QString title, QString cityId,
                                                                         SessionTokens tokens) {
    ApiRequestOptions o;
    o.accessToken = tokens.accessToken;
    o.refreshToken = tokens.refreshToken;
    o.method = QStringLiteral("POST");
    // The city travels in the body here, while the listing puts it in the path.
    o.data = Json{{"title", title.toStdString()}, {"city_ref", cityId.toStdString()}};
    auto answer = co_await client_->apiRequest(QStringLiteral("public_district"), std::move(o));
    co_return answer;
}

}  // namespace kelvaro
