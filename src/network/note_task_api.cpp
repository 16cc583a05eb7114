/*
 * Builds the JSON bodies for notes and tasks and forwards each operation to the REST client with
 * its path and HTTP method. The body builders are free functions, and the create and edit methods
 * take a finished body, so one builder serves both. The methods are plain functions that hand back
 * the client's own task, so the answer or none reaches the caller unchanged. The only state is the
 * client pointer, so the ApiClient must outlive the API objects that use it.
 */
#include "network/note_task_api.h"

#include "common/json_fields.h"
#include "network/api_paths.h"

namespace kelvaro {

// Json keeps its keys in insertion order, so the order of the assignments is the key order of the
// body. The four keys are written even for empty texts or an alarm of 0.
Json noteRequestBody(const QString &title, const QString &body, const QString &color, std::int64_t alarm) {
    Json out = Json::object();
    out["title"] = title.toStdString();
    out["body"] = body.toStdString();
    out["color"] = color.toStdString();
    out["alarm"] = alarm;
    return out;
}

Json taskRequestBody(const QString &title, const QString &body, const QString &color,
                     const QStringList &assignedTo) {
    Json out = Json::object();
    out["title"] = title.toStdString();
    out["body"] = body.toStdString();
    out["color"] = color.toStdString();
    out["assigned_to"] = textListJson(assignedTo);
    return out;
}

QCoro::Task<std::optional<Json>> NoteApi::createNote(Json body, SessionTokens tokens) {
    return client_->requestWithTokens(QStringLiteral("note"), QStringLiteral("POST"),
                                      std::move(body), std::move(tokens));
}

// The id goes through pathWithId because it becomes part of the path: "a b" has to travel as
// note/a%20b.
QCoro::Task<std::optional<Json>> NoteApi::editNote(QString serverId, Json body, SessionTokens tokens) {
    return client_->requestWithTokens(pathWithId(QStringLiteral("note/"), serverId),
                                      QStringLiteral("PUT"), std::move(body), std::move(tokens));
}

QCoro::Task<std::optional<Json>> TaskApi::createTask(Json body, SessionTokens tokens) {
    return client_->requestWithTokens(QStringLiteral("task"), QStringLiteral("POST"),
                                      std::move(body), std::move(tokens));
}

QCoro::Task<std::optional<Json>> TaskApi::editTask(QString serverId, Json body, SessionTokens tokens) {
    return client_->requestWithTokens(pathWithId(QStringLiteral("task/"), serverId),
                                      QStringLiteral("PUT"), std::move(body), std::move(tokens));
}

QCoro::Task<std::optional<Json>> NoteApi::deleteNote(QString serverId, SessionTokens tokens) {
    return client_->requestWithTokens(pathWithId(QStringLiteral("note/"), serverId),
                                      QStringLiteral("DELETE"), Json::object(), std::move(tokens));
}

QCoro::Task<std::optional<Json>> TaskApi::deleteTask(QString serverId, SessionTokens tokens) {
    return client_->requestWithTokens(pathWithId(QStringLiteral("task/"), serverId),
                                      QStringLiteral("DELETE"), Json::object(), std::move(tokens));
}

// Here the id travels in the body as task_id, not in the path, so it is sent as it stands, without
// percent-encoding.
QCoro::Task<std::optional<Json>> TaskApi::completeTask(QString serverId, QString description,
                                                       SessionTokens tokens) {
    Json body = Json::object();
    body["task_id"] = serverId.toStdString();
    body["description"] = description.toStdString();
    return client_->requestWithTokens(QStringLiteral("task/done"), QStringLiteral("PUT"),
                                      std::move(body), std::move(tokens));
}

}  // namespace kelvaro
