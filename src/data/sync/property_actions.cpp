#include "data/sync/property_actions.h"

#include <QDebug>
#include <exception>

#include "data/sync/account_scope.h"
#include "data/sync/query/file_query.h"
#include "data/sync/socket/live_store_ops.h"
#include "network/property_api.h"

namespace kelvaro::sync {

SessionTokens FileService::tokens() const {
    return signedInTokens(*local_);
}

bool FileService::storeBatch(const char *key, const QStringList &fileIds, const Json &value,
                             std::optional<std::int64_t> date) {
    Json entries = Json::array();
    for (const QString &id : fileIds) {
        Json entry = {{"file_id", id.toStdString()}, {"value", value}};
        if (date) entry["date"] = *date;
        entries.push_back(std::move(entry));
    }
    try {
        return applyFileBatchResult(local_->entityBox<FileRepository>(), QString::fromLatin1(key), entries);
    } catch (const std::exception &e) {
        // Nothing was written: the batch reads every entry first.
        qWarning().noquote() << "files:" << key << "not stored locally:" << e.what();
        return false;
    }
}

QCoro::Task<bool> FileService::markFileSeen(std::int64_t autoCode) {
    PropertyApi api(hub_->apiClient());
    auto request = api.markSeen(autoCode, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    markFilesSeen(*local_, {autoCode});
    co_return true;
}

QCoro::Task<bool> FileService::sendFilesToColleagues(QStringList fileIds, QStringList receiverIds) {
    PropertyApi api(hub_->apiClient());
    auto request = api.send(fileIds, receiverIds, tokens());
    const auto answer = co_await std::move(request);
    co_return answer.has_value();
}

QCoro::Task<bool> FileService::saveFileHashtags(QStringList added, QString fileId, QStringList removed) {
    PropertyApi api(hub_->apiClient());
    auto request = api.setHashtags(added, fileId, removed, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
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
    co_return storeBatch(FileBatchOperation::label, {fileId}, Json(label));
}

QCoro::Task<bool> FileService::pinPropertiesAndStore(QStringList fileIds, bool pinned) {
    PropertyApi api(hub_->apiClient());
    auto request = api.pin(fileIds, pinned, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    co_return storeBatch(FileBatchOperation::statusPin, fileIds, Json(pinned));
}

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
    co_return storeBatch(FileBatchOperation::die, fileIds, Json(dead));
}

QCoro::Task<bool> FileService::deletePropertiesAndStore(QStringList fileIds, bool binned) {
    PropertyApi api(hub_->apiClient());
    auto request = api.bin(fileIds, binned, tokens());
    const auto answer = co_await std::move(request);
    if (!answer) co_return false;
    co_return storeBatch(FileBatchOperation::statusDelete, fileIds, Json(binned));
}

}  // namespace kelvaro::sync
