#pragma once
// The channel operations of the signed-in user. The container's slot for the user's own
// channel record is handed in, so every screen reads the same record.

#include <QCoro/QCoroTask>
#include <functional>
#include <optional>
#include <vector>

#include "data/sync/local_store.h"
#include "data/sync/public_listing.h"
#include "network/api_hub.h"
#include "network/channel_api.h"

namespace kelvaro::sync {

class ChannelService {
public:
    ChannelService(ApiHub &hub, LocalStore &local, std::optional<Channel> *myChannel)
        : hub_(&hub), local_(&local), myChannel_(myChannel) {}

    // GET channel/ with the signed-in account's tokens; a `data` record becomes the user's
    // channel. None without an answer or a record: the slot is left as it was. A malformed
    // record throws.
    QCoro::Task<std::optional<Channel>> fetchMyChannel();
    // Creates (no id) or edits the channel; the answer's record replaces the slot. False without
    // an answer; a malformed record throws.
    QCoro::Task<bool> saveChannel(QString description, std::optional<QString> channelId, QString image,
                                  QString link, QString title);
    // Removes the channel; once the service confirmed, the owner's published files are taken off
    // locally and the slot is emptied (also when the local step fails, which is logged). Without
    // an id nothing is sent and the hub says the channel is incomplete.
    QCoro::Task<bool> deleteChannel(QString channelId);
    // False at once for a link that is not one path segment; else the answer's data.valid.
    QCoro::Task<bool> validateChannelLink(QString link);
    // PUT the permission and agents; the answer's record replaces the slot. Without an id nothing
    // is sent and the hub says the channel is incomplete.
    QCoro::Task<bool> saveChannelSettings(QStringList agents, QString channelId, qint64 permission);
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
    std::optional<Channel> *myChannel_;
};

// Marks the owner account's published files outside the recycle bin unpublished with view count
// 0, in passes of `pass` files (each pass one batch write). `between` runs after each pass and
// may yield to the event loop. Throws on a store error.
QCoro::Task<std::size_t> unpublishOwnFiles(LocalStore &local, std::size_t pass = 100,
                                           std::function<QCoro::Task<>()> between = {});

inline const QString kChannelIncomplete = QStringLiteral("اطلاعات کانال شما ناقص است.");
inline const QString kNoOwnChannel = QStringLiteral("هنوز کانالی برای شما ساخته نشده است.");

// The channel's link; "" without a channel.
QString myChannelLink(const std::optional<Channel> &channel);

}  // namespace kelvaro::sync
