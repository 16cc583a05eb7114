/*
 * Creates, edits and deletes contacts by handing a path, method and body to requestWithTokens and
 * returning its task directly. Create and edit share contactBody, so a field added there travels
 * in both.
 */
#include "network/contact_api.h"

#include "common/json_fields.h"

namespace kelvaro {

// All seven text keys are present in the result: with only `mobile` filled, the other six go out
// as null. The kind differs, as its key is left out when there is none.
Json ContactApi::contactBody(const ContactFields &fields, std::optional<std::int64_t> kind) {
    Json body = Json::object();
    body["name_family"] = jsonOrNull(fields.fullName);
    body["mobile_1"] = jsonOrNull(fields.mobile);
    body["mobile_2"] = jsonOrNull(fields.mobile2);
    body["phone_1"] = jsonOrNull(fields.phone);
    body["phone_2"] = jsonOrNull(fields.phone2);
    body["address"] = jsonOrNull(fields.address);
    body["job"] = jsonOrNull(fields.job);
    if (kind) body["type"] = *kind;
    return body;
}

QCoro::Task<std::optional<Json>> ContactApi::createContact(ContactFields fields, SessionTokens tokens) {
    Json body = contactBody(fields, 18);
    return client_->requestWithTokens(QStringLiteral("contact"), QStringLiteral("POST"),
                                      std::move(body), std::move(tokens));
}

QCoro::Task<std::optional<Json>> ContactApi::updateContact(QString serverId, ContactFields fields,
                                                           SessionTokens tokens) {
    Json body = contactBody(fields, std::nullopt);
    return client_->requestWithTokens(QStringLiteral("contact/") + serverId, QStringLiteral("PUT"),
                                      std::move(body), std::move(tokens));
}

QCoro::Task<std::optional<Json>> ContactApi::deleteContact(QString serverId, std::int64_t kind,
                                                           SessionTokens tokens) {
    // Two slashes before the identifier, as the service expects on this path.
    const QString path = QStringLiteral("contact/") + QStringLiteral("/") + serverId;
    // A brace list of pairs that start with a text becomes a map, so kind 18 gives {"type": 18},
    // not an array.
    Json body = Json{{"type", kind}};
    return client_->requestWithTokens(path, QStringLiteral("DELETE"), std::move(body),
                                      std::move(tokens));
}

}  // namespace kelvaro
