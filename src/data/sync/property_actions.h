#pragma once
// The one sender of the requests that change property files: each call waits for the service,
// and only an answer changes the local store, so lists and details show the new state without
// waiting for the live update. No answer gives false and the store stays as it was (the REST
// client has shown its message). The archive date is in milliseconds since 1970. A stored batch
// (label, pin, archive, bin, delete) is also told on the app-wide emitter under "property_notify"
// as an "action", so lists open on other pages follow it as they follow another device's change.
//
//   FileService files(local, hub);
//   if (co_await files.pinPropertiesAndStore({serverId}, true)) reloadList();

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>

#include <optional>
#include <vector>

#include "data/db/filter_item.h"
#include "data/db/json_maps.h"
#include "data/sync/local_store.h"
#include "network/api_hub.h"

namespace kelvaro::sync {

class FileService {
public:
    FileService(LocalStore &local, ApiHub &hub) : local_(&local), hub_(&hub) {}

    // Told with each stored batch as "origin": the page that acted has applied it already and
    // passes over its own notice.
    void setOrigin(QString origin) { origin_ = std::move(origin); }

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

    // The visit result (code 1–3; −1 removes it) of the file with the source file of a
    // related-files list; recorded locally once the service said yes.
    QCoro::Task<bool> saveVisitResult(QString sourceServerId, std::int64_t propertyType, QString fileServerId,
                                      std::int64_t code);
    // The service's copy of the file, stored; none without an answer or without a readable
    // `data` record (then nothing is stored).
    QCoro::Task<std::optional<db::File>> copyFile(QString serverId);
    // The editor's record sent: POST "property" without a server id, PUT "property/edit/<id>" with
    // one; the answer's record stored over `localId` when given. None when there was no answer or
    // no usable record.
    QCoro::Task<std::optional<db::FileItem>> saveFile(Json record, std::optional<db::Id> localId,
                                                      std::optional<QString> serverId);
    // Empties the recycle bin of the conditions and the two types (0 for any).
    QCoro::Task<bool> emptyBin(std::vector<db::FilterItem> conditions, std::int64_t propertyType,
                               std::int64_t tradeType);
    QCoro::Task<bool> assignFiles(QString agentServerId, QStringList serverIds);
    // The registration date, in milliseconds since 1970.
    QCoro::Task<bool> setRegisterDate(QString serverId, std::int64_t date);

    // The local halves, also run by the live updates when another device did the same.
    bool emptyBinLocally(std::vector<db::FilterItem> conditions, std::int64_t propertyType, std::int64_t tradeType);
    bool assignFilesLocally(const QStringList &serverIds, const QString &agentServerId);
    bool setRegisterDateLocally(const QString &serverId, std::int64_t date);
    // Removes the stored file of the item's local id (a draft); true when one went.
    bool deleteStoredFile(const db::FileItem &item);

private:
    SessionTokens tokens() const;
    // The service's yes echoed onto the stored files: one entry per file with the value.
    bool storeBatch(const char *key, const QStringList &fileIds, const Json &value,
                    std::optional<std::int64_t> date = std::nullopt);

    LocalStore *local_;
    ApiHub *hub_;
    QString origin_;
};

}  // namespace kelvaro::sync
