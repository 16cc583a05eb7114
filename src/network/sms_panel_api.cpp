/*
 * Turns the SMS panel's operations into REST requests that all pass through call(), which adds the
 * tokens and the version and awaits the client. The public methods choose a path and HTTP method,
 * build the JSON body and return the answer without reading it. They share no state besides the
 * client pointer, and the ApiClient must outlive a call in progress.
 */
#include "network/sms_panel_api.h"

namespace kelvaro {

namespace {

// GET on this path reads the panel; POST saves provider settings.
const QString kConfigPath = QStringLiteral("sms-provider/config");
// POST here adds a template; with a slash and an id behind it, the path names the one to edit or
// delete.
const QString kTemplatePath = QStringLiteral("sms-provider/config/template");

}  // namespace

// The arguments come by value, since a coroutine can outlive its caller's variables, and are moved
// on into the request.
QCoro::Task<std::optional<Json>> SmsPanelApi::call(QString path, QString method, Json body, SessionTokens tokens) {
    ApiRequestOptions options;
    options.version = 1;
    options.accessToken = tokens.accessToken;
    options.refreshToken = tokens.refreshToken;
    options.method = std::move(method);
    options.data = std::move(body);
    // The task is made in one statement and awaited in the next, so no temporary of the call
    // expression has to live across the suspension. The other methods keep the same two steps.
    auto request = client_->apiRequest(std::move(path), std::move(options));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> SmsPanelApi::getPanel(SessionTokens tokens) {
    auto request = call(kConfigPath, QStringLiteral("GET"), Json::object(), std::move(tokens));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> SmsPanelApi::getProviders(SessionTokens tokens) {
    auto request = call(QStringLiteral("sms-provider"), QStringLiteral("GET"), Json::object(),
                                std::move(tokens));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> SmsPanelApi::saveTokenSettings(std::int64_t provider, QString token, QString sender,
                                                                SessionTokens tokens) {
    // This body has no username or password, and the one in saveAccountSettings has no token. The
    // keys are what sets the two forms apart, as path and HTTP method are the same.
    Json body = Json::object();
    body["provider"] = provider;
    body["token"] = token.toStdString();
    body["sender"] = sender.toStdString();
    auto request = call(kConfigPath, QStringLiteral("POST"), std::move(body), std::move(tokens));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> SmsPanelApi::saveAccountSettings(std::int64_t provider, QString username,
                                                                  QString password, QString sender,
                                                                  SessionTokens tokens) {
    Json body = Json::object();
    body["provider"] = provider;
    body["username"] = username.toStdString();
    body["password"] = password.toStdString();
    body["sender"] = sender.toStdString();
    auto request = call(kConfigPath, QStringLiteral("POST"), std::move(body), std::move(tokens));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> SmsPanelApi::addTemplate(QString subject, QString content, SessionTokens tokens) {
    Json body = Json::object();
    body["subject"] = subject.toStdString();
    body["content"] = content.toStdString();
    // A new template gets the personal type, 10, whatever the caller does.
    body["type"] = kPersonalTemplateType;
    auto request = call(kTemplatePath, QStringLiteral("POST"), std::move(body), std::move(tokens));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> SmsPanelApi::editTemplate(QString id, QString subject, QString content,
                                                           std::int64_t type, SessionTokens tokens) {
    Json body = Json::object();
    body["subject"] = subject.toStdString();
    body["content"] = content.toStdString();
    // Unlike in addTemplate, the type comes from the caller, who must pass the template's present
    // type if it is to stay the same.
    body["type"] = type;
    // The id "42" gives "sms-provider/config/template/42".
    auto request = call(kTemplatePath + QLatin1Char('/') + id, QStringLiteral("PUT"), std::move(body),
                                std::move(tokens));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> SmsPanelApi::deleteTemplate(QString id, SessionTokens tokens) {
    auto request = call(kTemplatePath + QLatin1Char('/') + id, QStringLiteral("DELETE"), Json::object(),
                                std::move(tokens));
    auto answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<std::optional<Json>> SmsPanelApi::send(std::int64_t provider, QStringList to, QString message,
                                                   SessionTokens tokens) {
    // Made an array up front, so an empty `to` is sent as [] and not as null. Order and duplicates
    // are kept.
    Json numbers = Json::array();
    for (const QString &n : to) numbers.push_back(n.toStdString());
    Json body = Json::object();
    body["provider"] = provider;
    body["to"] = std::move(numbers);
    body["message"] = message.toStdString();
    auto request = call(QStringLiteral("sms-provider/send"), QStringLiteral("POST"), std::move(body),
                                std::move(tokens));
    auto answer = co_await std::move(request);
    co_return answer;
}

}  // namespace kelvaro
