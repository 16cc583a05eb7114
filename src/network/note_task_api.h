#pragma once
// The note and task requests of the REST service, one method each. Each gives the decoded answer
// or none (the REST client has then shown its own message). Server ids are percent-encoded
// into the path.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

// {title, body, color, alarm} in this order.
Json noteRequestBody(const QString &title, const QString &body, const QString &color, std::int64_t alarm);
// {title, body, color, assigned_to} in this order.
Json taskRequestBody(const QString &title, const QString &body, const QString &color,
                     const QStringList &assignedTo);

class NoteApi {
public:
    explicit NoteApi(ApiClient &client) : client_(&client) {}

    // POST note.
    QCoro::Task<std::optional<Json>> createNote(Json body, SessionTokens tokens);
    // PUT note/<server id>.
    QCoro::Task<std::optional<Json>> editNote(QString serverId, Json body, SessionTokens tokens);
    // DELETE note/<server id> with an empty body.
    QCoro::Task<std::optional<Json>> deleteNote(QString serverId, SessionTokens tokens);

private:
    ApiClient *client_;
};

class TaskApi {
public:
    explicit TaskApi(ApiClient &client) : client_(&client) {}

    // POST task.
    QCoro::Task<std::optional<Json>> createTask(Json body, SessionTokens tokens);
    // PUT task/<server id>.
    QCoro::Task<std::optional<Json>> editTask(QString serverId, Json body, SessionTokens tokens);
    // DELETE task/<server id> with an empty body.
    QCoro::Task<std::optional<Json>> deleteTask(QString serverId, SessionTokens tokens);
    // PUT task/done with {task_id, description}.
    QCoro::Task<std::optional<Json>> completeTask(QString serverId, QString description, SessionTokens tokens);

private:
    ApiClient *client_;
};

}  // namespace kelvaro
