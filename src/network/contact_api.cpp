#include "network/contact_api.h"

namespace kelvaro {

namespace {

Json textOrNull(const std::optional<QString> &text) {
    return text ? Json(text->toStdString()) : Json(nullptr);
}

}  // namespace

Json ContactApi::contactBody(const ContactFields &fields, std::optional<std::int64_t> kind) {
    Json body = Json::object();
    body["name_family"] = textOrNull(fields.fullName);
    body["mobile_1"] = textOrNull(fields.mobile);
    body["mobile_2"] = textOrNull(fields.mobile2);
    body["phone_1"] = textOrNull(fields.phone);
    body["phone_2"] = textOrNull(fields.phone2);
    body["address"] = textOrNull(fields.address);
    body["job"] = textOrNull(fields.job);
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
    Json body = Json{{"type", kind}};
    return client_->requestWithTokens(path, QStringLiteral("DELETE"), std::move(body),
                                      std::move(tokens));
}

}  // namespace kelvaro
