/*
 * Carries a note's change to the service and then into the local store, in that order.
 * FileNoteService builds the request and awaits the answer, and FileNoteLocalSource hands the
 * store work to the shared import and live-store functions. The stored note therefore comes from
 * the service's record, not from the texts that were sent.
 */
#include "data/sync/file_note_service.h"

#include <QDebug>

#include "data/db/query_properties.h"
#include "data/sync/account_scope.h"
#include "data/sync/import/record_import.h"
#include "data/sync/socket/live_store_ops.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

std::optional<db::FileNote> FileNoteLocalSource::storeFileNoteFromJson(const Json &record) const {
    // The sync:: prefix is needed: inside the class the plain name finds this member, which hides
    // the free function of the same name.
    return sync::storeFileNoteFromJson(local_->entityBox<FileNoteRepository>(), record);
}

void FileNoteLocalSource::removeStoredFileNotes(const QString &serverId) const {
    sync::removeStoredFileNotes(*local_, QStringList{serverId});
}

std::optional<db::FileNote> FileNoteLocalSource::findFileNote(const QString &serverId) const {
    return findFileNoteByServerId(local_->entityBox<FileNoteRepository>(), serverId);
}

std::vector<db::FileNote> FileNoteLocalSource::loadNotesOfFile(const QString &fileServerId) const {
    const auto &p = db::fileNoteProps();
    auto box = local_->store()->box<db::FileNote>();
    // The notes are picked by the file's server id alone, and the true asks for descending
    // creation dates.
    return box.find(box.query(p.fileServerId.equals(fileServerId.toUtf8().toStdString()))
                        .orderBy(p.createdDate, true));
}

QCoro::Task<std::optional<db::FileNote>> FileNoteService::saveFileNote(QString propertyId,
                                                                       std::optional<QString> editTargetId,
                                                                       std::int64_t propertyType,
                                                                       std::optional<QString> repliedTo,
                                                                       std::int64_t noteType, QStringList mediaLinks,
                                                                       QString message) {
    // The texts arrive by value and are moved into the body, so no caller's string has to outlive
    // the await. Only one branch below runs, so the body is moved once.
    FileNoteBody body{propertyType, std::move(propertyId), noteType, std::move(message), std::move(mediaLinks),
                      std::move(repliedTo)};
    const SessionTokens tokens = signedInTokens(*local_);
    std::optional<Json> answer;
    // Any set target takes the edit path, even an empty text.
    if (editTargetId) {
        auto pending = api_.edit(*editTargetId, std::move(body), tokens);
        answer = co_await std::move(pending);
    } else {
        auto pending = api_.create(std::move(body), tokens);
        answer = co_await std::move(pending);
    }
    if (!answer) co_return std::nullopt;
    // Operator [] adds a null "data" when the key is missing, and the object test below then turns
    // it away. The pointer looks into answer, which lives until the coroutine returns.
    const Json *data = answer->is_object() ? &(*answer)["data"] : nullptr;
    if (data == nullptr || !data->is_object()) {
        qWarning("file note: the answer holds no note record");
        co_return std::nullopt;
    }
    co_return source_.storeFileNoteFromJson(*data);
}

QCoro::Task<bool> FileNoteService::deleteFileNote(QString serverId) {
    // serverId is not moved into the request, since the local removal after the await still needs
    // it.
    auto pending = api_.remove(serverId, signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(pending);
    // Without an answer the stored notes stay.
    if (!answer) co_return false;
    source_.removeStoredFileNotes(serverId);
    co_return true;
}

}  // namespace kelvaro::sync
