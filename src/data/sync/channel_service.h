#pragma once
// The channel operations of the signed-in user. The container's slot for the user's own
// channel record is handed in, so every screen reads the same record.

#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

#include "data/sync/local_store.h"
#include "data/sync/public_listing.h"
#include "network/api_hub.h"

namespace kelvaro::sync {

class ChannelService {
public:
    ChannelService(ApiHub &hub, LocalStore &local, std::optional<Json> *myChannel)
        : hub_(&hub), local_(&local), myChannel_(myChannel) {}

    // GET channel/ with the signed-in account's tokens; a `data` record becomes the user's
    // channel record. Gives whether one came; a failed request leaves the record as it was.
    QCoro::Task<bool> fetchMyChannel();
    // PUT channel/property_remove {channel_id, property_id}; on an answer the stored file's
    // listing status becomes unpublished (0). False without an answer, when the local mark
    // fails, or without either id (nothing sent, the hub's message says which).
    QCoro::Task<bool> removeFileFromChannelAndMark(QString channelId, QString fileServerId);
    // The `_id` of the user's channel as last fetched; empty when none.
    QString myChannelId() const;

    // PUT channel/property_add with channel_id, property_id and the listing's values that are
    // not empty; an answer marks the stored file published (status.ad 1) and gives that write's
    // result. A missing channel or server id sends nothing: the hub's message callback says so.
    QCoro::Task<bool> addFileToChannelAndMark(QString channelId, QString fileId, QString description,
                                              QString districtId, std::optional<ListingPoint> point,
                                              std::vector<QString> media);

private:
    // Without a channel id or a file server id: says which through the hub's message callback
    // and gives true, so the caller sends nothing.
    bool refuseWithoutIds(const QString &channelId, const QString &fileId) const;
    bool markAdStatus(const QString &fileId, int status) const;

    ApiHub *hub_;
    LocalStore *local_;
    std::optional<Json> *myChannel_;
};

inline const QString kNoOwnChannel = QStringLiteral("هنوز کانالی برای شما ساخته نشده است.");

// A text of the user's channel record (its `link`); "" without a record or the key.
QString myChannelText(const std::optional<Json> &channel, const char *key);

}  // namespace kelvaro::sync
