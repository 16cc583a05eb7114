#pragma once
// The channel operations of the signed-in user. The container's slot for the user's own
// channel record is handed in, so every screen reads the same record.

#include <QCoro/QCoroTask>
#include <optional>

#include "data/sync/local_store.h"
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
    // listing status becomes unpublished (0). False without an answer.
    QCoro::Task<bool> removeFileFromChannelAndMark(QString channelId, QString fileServerId);
    // The `_id` of the user's channel as last fetched; empty when none.
    QString myChannelId() const;

private:
    ApiHub *hub_;
    LocalStore *local_;
    std::optional<Json> *myChannel_;
};

}  // namespace kelvaro::sync
