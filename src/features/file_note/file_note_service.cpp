/*
 * Sends note changes to the service and mirrors the answers in the local store. FileNoteService
 * reads the signed-in tokens, lets FileNoteApi make the request and, once an answer is in, hands
 * the record or id to FileNoteLocalSource. The store is written after the wait and never before
 * it, so a request without an answer needs no rollback.
 */
#include "features/file_note/file_note_service.h"

#include <QDebug>

#include "common/json_fields.h"
#include "data/db/query_properties.h"
#include "data/sync/account_scope.h"
#include "data/sync/import/record_import.h"
#include "data/sync/socket/live_store_ops.h"
#include "data/sync/store_access.h"
#include "network/api_paths.h"

namespace kelvaro::file_note {

Json fileNoteRequestBody(const FileNoteBody &body) {
    Json out = Json::object();
    out["property_type"] = body.propertyType;
    out["property_id"] = body.propertyId.toStdString();
    out["type"] = body.type;
    out["message"] = body.message.toStdString();
    out["media_links"] = textListJson(body.mediaLinks);
    // The key is sent even without a reply target, as an explicit null.
    out["replied_to"] = body.repliedTo ? Json(body.repliedTo->toStdString()) : Json(nullptr);
    return out;
}

QCoro::Task<std::optional<Json>> FileNoteApi::create(FileNoteBody body, SessionTokens tokens) {
    auto pending = hub_->apiClient().requestWithTokens(QStringLiteral("propertyNote"), QStringLiteral("POST"),
                                                       fileNoteRequestBody(body), std::move(tokens));
    auto answer = co_await std::move(pending);
    co_return answer;
}

QCoro::Task<std::optional<Json>> FileNoteApi::edit(QString noteId, FileNoteBody body, SessionTokens tokens) {
    // saveFileNote fills the reply target for edits too; dropping it here is what makes the
    // request body carry null.
    body.repliedTo.reset();
    auto pending = hub_->apiClient().requestWithTokens(pathWithId(QStringLiteral("propertyNote/"), noteId),
                                                       QStringLiteral("PUT"), fileNoteRequestBody(body),
                                                       std::move(tokens));
    auto answer = co_await std::move(pending);
    co_return answer;
}

QCoro::Task<std::optional<Json>> FileNoteApi::remove(QString noteId, SessionTokens tokens) {
    auto pending = hub_->apiClient().requestWithTokens(pathWithId(QStringLiteral("propertyNote/"), noteId),
                                                       QStringLiteral("DELETE"), Json::object(), std::move(tokens));
    auto answer = co_await std::move(pending);
    co_return answer;
}

std::optional<db::FileNote> FileNoteLocalSource::storeFileNoteFromJson(const Json &record) const {
    return sync::storeFileNoteFromJson(local_->entityBox<sync::FileNoteRepository>(), record);
}

void FileNoteLocalSource::removeStoredFileNotes(const QString &serverId) const {
    sync::removeStoredFileNotes(*local_, QStringList{serverId});
}

std::optional<db::FileNote> FileNoteLocalSource::findFileNote(const QString &serverId) const {
    return sync::findFileNoteByServerId(local_->entityBox<sync::FileNoteRepository>(), serverId);
}

std::vector<db::FileNote> FileNoteLocalSource::loadNotesOfFile(const QString &fileServerId) const {
    const auto &p = db::fileNoteProps();
    auto box = local_->store()->box<db::FileNote>();
    // The flag asks for descending dates, which puts the newest note first.
    return box.find(box.query(p.fileServerId.equals(fileServerId.toUtf8().toStdString()))
                        .orderBy(p.createdDate, true));
}

// The parameters are taken by value so that they live in the coroutine across the wait. An empty
// result can mean no answer, an answer without a note record or a record that could not be read,
// so it does not prove that the service left the note unchanged.
QCoro::Task<std::optional<db::FileNote>> FileNoteService::saveFileNote(QString propertyId,
                                                                       std::optional<QString> editTargetId,
                                                                       std::int64_t propertyType,
                                                                       std::optional<QString> repliedTo,
                                                                       std::int64_t noteType, QStringList mediaLinks,
                                                                       QString message) {
    // The values are matched by position to the fields of FileNoteBody, whose order differs from
    // the parameters: message comes before mediaLinks here, and the type comes before the id.
    FileNoteBody body{propertyType, std::move(propertyId), noteType, std::move(message), std::move(mediaLinks),
                      std::move(repliedTo)};
    const SessionTokens tokens = sync::signedInTokens(*local_);
    std::optional<Json> answer;
    // The presence of the id decides, not its content: an engaged but empty id still takes the
    // edit path.
    if (editTargetId) {
        auto pending = api_.edit(*editTargetId, std::move(body), tokens);
        answer = co_await std::move(pending);
    } else {
        auto pending = api_.create(std::move(body), tokens);
        answer = co_await std::move(pending);
    }
    if (!answer) co_return std::nullopt;
    const Json *data = answer->is_object() ? &(*answer)["data"] : nullptr;
    // Covers an answer that is not an object as well as one whose "data" is absent, null or a
    // list; nothing is stored then.
    if (data == nullptr || !data->is_object()) {
        qWarning("file note: the answer holds no note record");
        co_return std::nullopt;
    }
    co_return source_.storeFileNoteFromJson(*data);
}

QCoro::Task<bool> FileNoteService::deleteFileNote(QString serverId) {
    // The id is copied into the request rather than moved, because the store removal after the
    // wait needs it again.
    auto pending = api_.remove(serverId, sync::signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(pending);
    if (!answer) co_return false;
    source_.removeStoredFileNotes(serverId);
    co_return true;
}

}  // namespace kelvaro::file_note
