#pragma once
// The one sender of the requests that change property files: each call waits for the service,
// and only an answer changes the local store, so lists and details show the new state without
// waiting for the live update. No answer gives false and the store stays as it was (the REST
// client has shown its message). The archive date is in milliseconds since 1970.
//
//   FileService files(local, hub);
//   if (co_await files.pinPropertiesAndStore({serverId}, true)) reloadList();

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "data/sync/local_store.h"
#include "network/api_hub.h"

namespace kelvaro::sync {

class FileService {
public:
    FileService(LocalStore &local, ApiHub &hub) : local_(&local), hub_(&hub) {}

    QCoro::Task<bool> markFileSeen(std::int64_t autoCode);
    QCoro::Task<bool> sendFilesToColleagues(QStringList fileIds, QStringList receiverIds);
    QCoro::Task<bool> saveFileHashtags(QStringList added, QString fileId, QStringList removed);
    QCoro::Task<bool> saveFileLabel(QString fileId, std::int64_t label);
    QCoro::Task<bool> pinPropertiesAndStore(QStringList fileIds, bool pinned);
    // An archive (trade type + 8) or a return (− 8); a date of 0 keeps the stored dates.
    QCoro::Task<bool> archivePropertiesAndStore(std::int64_t date, QStringList fileIds,
                                                std::int64_t tradeType);
    // True removes the stored files; false keeps them.
    QCoro::Task<bool> markDeadAndStore(QStringList fileIds, bool dead);
    // True moves into the recycle bin, false brings out of it.
    QCoro::Task<bool> deletePropertiesAndStore(QStringList fileIds, bool binned);

private:
    SessionTokens tokens() const;
    // The service's yes echoed onto the stored files: one entry per file with the value.
    bool storeBatch(const char *key, const QStringList &fileIds, const Json &value,
                    std::optional<std::int64_t> date = std::nullopt);

    LocalStore *local_;
    ApiHub *hub_;
};

}  // namespace kelvaro::sync
