/*
 * Runs the actions on property files against the service first and repeats them in the local store
 * once an answer has come. Several of them share storeBatch, which turns a list of file ids into
 * batch entries, applies them and tells the open lists through the event emitter. Others write
 * through their own store functions and send no notice from here. Without an answer, nothing is
 * changed locally.
 */
#include "data/sync/property_actions.h"

#include <QDebug>
#include <exception>

#include "data/sync/account_scope.h"
#include "data/sync/file_record/form_keys.h"
#include "data/sync/query/file_query.h"
#include "data/sync/socket/live_store_ops.h"
#include "data/sync/socket_holder.h"
#include "data/sync/store_access.h"
#include "network/property_api.h"

namespace kelvaro::sync {

SessionTokens FileService::tokens() const {
    // Read from the store for each request, so a change of account between two actions is picked
    // up by the second.
    return signedInTokens(*local_);
}

// Gives each file an entry with the same value: ids a and b with value 3 become {file_id: a,
// value: 3} and {file_id: b, value: 3}. The key says which operation the batch stands for. False
// means the entries could not be applied or the store function reported false.
bool FileService::storeBatch(const char *key, const QStringList &fileIds, const Json &value,
                             std::optional<std::int64_t> date) {
    Json entries = Json::array();
    for (const QString &id : fileIds) {
        Json entry = {{"file_id", id.toStdString()}, {"value", value}};
        // The date key is left out when no date is given; of the callers here only the archive
        // action passes one.
        if (date) entry["date"] = *date;
        entries.push_back(std::move(entry));
    }
    bool stored = false;
    try {
        stored = applyFileBatchResult(local_->entityBox<FileRepository>(), QString::fromLatin1(key), entries);
    } catch (const std::exception &e) {
        // Nothing was written: the batch reads every entry first.
        qWarning().noquote() << "files:" << key << "not stored locally:" << e.what();
        return false;
    }
    // A file kept alive leaves no list.
    const bool changesNothing = QLatin1String(key) == QLatin1String(FileBatchOperation::die) &&
                                value.is_boolean() && !value.get<bool>();
    // The open lists of other pages hear of it as of a change made on another device.
    if (stored && !changesNothing) {
        Json notice{{"type", "action"}, {"key", key}, {"action", entries}};
        // An empty origin is left out rather than sent as empty text, so a receiver must cope with
        // a notice that has no such key.
        if (!origin_.isEmpty()) notice["origin"] = origin_.toStdString();
        // Sent after the store was written, so a listener that reads the store again finds the new
        // values.
        sharedEventEmitter()->emitEvent(QString::fromLatin1(notify::kProperty), std::move(notice));
    }
    return stored;
}

QCoro::Task<bool> FileService::markFileSeen(std::int64_t autoCode) {
    PropertyApi api(hub_->apiClient());
    auto request = api.markSeen(autoCode, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    // The local mark goes by the same auto code as the request, not by a file's server id. Its
    // outcome does not affect the result: true means that the service answered.
    markFilesSeen(*local_, {autoCode});
    co_return true;
}

QCoro::Task<bool> FileService::sendFilesToColleagues(QStringList fileIds, QStringList receiverIds) {
    PropertyApi api(hub_->apiClient());
    auto request = api.send(fileIds, receiverIds, tokens());
    const auto answer = co_await std::move(request);
    // Sending changes nothing in the local store, so the presence of an answer is the whole
    // result.
    co_return answer.has_value();
}

QCoro::Task<bool> FileService::saveFileHashtags(QStringList added, QString fileId, QStringList removed) {
    PropertyApi api(hub_->apiClient());
    auto request = api.setHashtags(added, fileId, removed, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    // By now the service has answered, so false from the catch means only that the stored copy was
    // not updated, not that the request failed.
    try {
        applyFileHashtagChanges(*local_, added, fileId, removed);
    } catch (const std::exception &e) {
        qWarning().noquote() << "files: hashtags not stored locally:" << e.what();
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> FileService::saveFileLabel(QString fileId, std::int64_t label) {
    PropertyApi api(hub_->apiClient());
    auto request = api.setLabel(fileId, label, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    // A single file goes through the same batch path as many, as a list of one, and so the open
    // lists are told as well.
    co_return storeBatch(FileBatchOperation::label, {fileId}, Json(label));
}

QCoro::Task<bool> FileService::pinPropertiesAndStore(QStringList fileIds, bool pinned) {
    PropertyApi api(hub_->apiClient());
    auto request = api.pin(fileIds, pinned, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    // The flag itself is the stored value, so one method both pins and unpins.
    co_return storeBatch(FileBatchOperation::statusPin, fileIds, Json(pinned));
}

// The date and the trade type are both 64-bit integers and stand in a different order here than in
// the API call, so a mix-up would compile. In the batch the trade type becomes the value and the
// date a key of its own.
QCoro::Task<bool> FileService::archivePropertiesAndStore(std::int64_t date, QStringList fileIds,
                                                         std::int64_t tradeType) {
    PropertyApi api(hub_->apiClient());
    auto request = api.archive(fileIds, tradeType, date, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    co_return storeBatch(FileBatchOperation::tradeRef, fileIds, Json(tradeType), date);
}

QCoro::Task<bool> FileService::markDeadAndStore(QStringList fileIds, bool dead) {
    PropertyApi api(hub_->apiClient());
    auto request = api.die(fileIds, dead, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    // With dead false the entries are still stored, but storeBatch sends no notice.
    co_return storeBatch(FileBatchOperation::die, fileIds, Json(dead));
}

QCoro::Task<bool> FileService::deletePropertiesAndStore(QStringList fileIds, bool binned) {
    PropertyApi api(hub_->apiClient());
    auto request = api.bin(fileIds, binned, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    // The flag passes through unchanged to both the service and the store, so the same call serves
    // either value of binned.
    co_return storeBatch(FileBatchOperation::statusDelete, fileIds, Json(binned));
}

// The property type is needed only for the request; the stored result is found by the two server
// ids. A failure to store it is logged and gives false although the service has answered.
QCoro::Task<bool> FileService::saveVisitResult(QString sourceServerId, std::int64_t propertyType,
                                               QString fileServerId, std::int64_t code) {
    PropertyApi api(hub_->apiClient());
    auto request = api.tag(sourceServerId, fileServerId, propertyType, code, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    try {
        setVisitResultByServerId(*local_, sourceServerId, fileServerId, code);
    } catch (const std::exception &e) {
        qWarning().noquote() << "files: visit result not stored locally:" << e.what();
        co_return false;
    }
    co_return true;
}

QCoro::Task<std::optional<db::File>> FileService::copyFile(QString serverId) {
    PropertyApi api(hub_->apiClient());
    auto request = api.copy(serverId, tokens());
    const auto answer = co_await std::move(request);
    // An answer that is not an object ends here without a log line, while an object lacking a data
    // record is logged below.
    if (!answer || !answer->is_object()) co_return std::nullopt;
    const auto data = answer->find("data");
    if (data == answer->end() || !data->is_object()) {
        qWarning("files: the copy answer holds no record, nothing stored");
        co_return std::nullopt;
    }
    // No local id is passed, unlike in saveFile, because the record comes from the service and not
    // from a row being edited.
    co_return savePropertyFileLocally(local_->entityBox<FileRepository>(), *data);
}

QCoro::Task<std::optional<db::FileItem>> FileService::saveFile(Json record, std::optional<db::Id> localId,
                                                             std::optional<QString> serverId) {
    PropertyApi api(hub_->apiClient());
    auto request = api.save(std::move(record), std::move(serverId), tokens());
    const std::optional<Json> answer = co_await std::move(request);
    // The order of the checks matters: the answer is const, and indexing a const JSON object by a
    // key it lacks is not allowed, so contains must come before the index.
    if (!answer || !answer->is_object() || !answer->contains("data") || !(*answer)["data"].is_object()) co_return std::nullopt;
    const FileRepository &files = local_->entityBox<FileRepository>();
    auto stored = savePropertyFileLocally(files, (*answer)["data"], localId);
    if (!stored) co_return std::nullopt;
    if (!stored->userId.hasTarget()) {
        // The answer names an owner this store does not know: the file is the saver's, or no
        // list would ever show it.
        const auto owner = files.ownerAccountOf();
        if (!owner) co_return std::nullopt;
        stored->userId.setTargetId(owner->id);
        // The owner was set only on the copy in memory, after the record had been stored, so a
        // second write is needed to keep it.
        putRecordCascade(files, *stored);
    }
    co_return db::FileItem{std::move(*stored)};
}

QCoro::Task<bool> FileService::emptyBin(std::vector<db::FilterItem> conditions, std::int64_t propertyType,
                                        std::int64_t tradeType) {
    // The filter is built from the conditions before the request, and the conditions themselves
    // are moved away only in the last line, where the local removal applies them again. Moving
    // them any earlier would leave that step with an emptied list.
    Json filter = Json::array();
    for (const db::FilterItem &c : conditions)
        filter.push_back(Json{{"key", c.key.toStdString()}, {"value", db::filterValuesToJson(c.value)}});
    PropertyApi api(hub_->apiClient());
    auto request = api.clean(propertyType, tradeType, std::move(filter), tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    co_return emptyBinLocally(std::move(conditions), propertyType, tradeType);
}

QCoro::Task<bool> FileService::assignFiles(QString agentServerId, QStringList serverIds) {
    PropertyApi api(hub_->apiClient());
    auto request = api.assign(serverIds, agentServerId, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    co_return assignFilesLocally(serverIds, agentServerId);
}

QCoro::Task<bool> FileService::setRegisterDate(QString serverId, std::int64_t date) {
    PropertyApi api(hub_->apiClient());
    auto request = api.dueDate(serverId, date, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    co_return setRegisterDateLocally(serverId, date);
}

bool FileService::emptyBinLocally(std::vector<db::FilterItem> conditions, std::int64_t propertyType,
                                  std::int64_t tradeType) {
    // Straight to the bin removal: a batch entry with an empty file id could match a stored
    // file without a server id and leave the bin as it was.
    try {
        // This function takes the trade type before the property type, the reverse of the
        // parameters above. Both are 64-bit integers, so the compiler would not notice a swap.
        return emptyTrashLocally(local_->entityBox<FileRepository>(), tradeType, propertyType, conditions);
    } catch (const std::exception &e) {
        qWarning().noquote() << "files: the bin was not emptied locally:" << e.what();
        return false;
    }
}

// Builds its own entries because they carry agent_id where storeBatch writes value. It also skips
// the notice that storeBatch sends, so a caller that needs lists refreshed must see to it.
bool FileService::assignFilesLocally(const QStringList &serverIds, const QString &agentServerId) {
    Json entries = Json::array();
    for (const QString &id : serverIds)
        entries.push_back(Json{{"file_id", id.toStdString()}, {"agent_id", agentServerId.toStdString()}});
    try {
        return applyFileBatchResult(local_->entityBox<FileRepository>(),
                                    QString::fromLatin1(FileBatchOperation::assignTo), entries);
    } catch (const std::exception &e) {
        qWarning().noquote() << "files: assignment not stored locally:" << e.what();
        return false;
    }
}

bool FileService::setRegisterDateLocally(const QString &serverId, std::int64_t date) {
    // The date is the entry's value here, not the optional date argument, which stays unset.
    return storeBatch(FileBatchOperation::dateRegister, {serverId}, Json(date));
}

bool FileService::deleteStoredFile(const db::FileItem &item) {
    // Id 0 marks an item that has no row in the store, so there is nothing to remove. This
    // deletion is local only: no request is sent.
    if (item.file.id == 0) return false;
    return removeById<db::File>(local_->entityBox<FileRepository>(), item.file.id);
}

}  // namespace kelvaro::sync
