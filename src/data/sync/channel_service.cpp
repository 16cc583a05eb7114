#include "data/sync/channel_service.h"

#include "data/sync/account_scope.h"
#include "data/sync/home_desk.h"
#include "data/sync/query/file_query.h"
#include "data/db/query_properties.h"
#include "data/sync/store_access.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <chrono>
#include <stdexcept>
#include <exception>

namespace kelvaro::sync {

namespace {

// The answer's `data` map, or none when there is no answer or no data (absent or null). Any
// other `data` throws, as the record would not read.
std::optional<Json> dataOf(const std::optional<Json> &answer) {
    if (!answer || !answer->is_object()) return std::nullopt;
    const auto data = answer->find("data");
    if (data == answer->end() || data->is_null()) return std::nullopt;
    return *data;
}

Channel requiredChannel(const std::optional<Json> &answer) {
    const std::optional<Json> data = dataOf(answer);
    if (!data) throw std::runtime_error("channel answer without a record");
    return channelFromJson(*data);
}

}  // namespace

QCoro::Task<std::optional<Channel>> ChannelService::fetchMyChannel() {
    std::optional<Channel> *slot = myChannel_;
    ChannelApi api(hub_->apiClient());
    auto request = api.getChannel(signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    const std::optional<Json> data = dataOf(answer);
    if (!data) co_return std::nullopt;
    Channel channel = channelFromJson(*data);
    if (slot != nullptr) *slot = channel;
    co_return channel;
}

QCoro::Task<bool> ChannelService::saveChannel(QString description, std::optional<QString> channelId, QString image,
                                              QString link, QString title) {
    std::optional<Channel> *slot = myChannel_;
    ChannelApi api(hub_->apiClient());
    const SessionTokens tokens = signedInTokens(*local_);
    std::optional<Json> answer;
    if (!channelId) {
        auto request = api.createChannel(title, description, image, link, tokens);
        answer = co_await std::move(request);
    } else {
        if (!isOnePathSegment(*channelId)) {
            if (hub_->showMessage) hub_->showMessage(kChannelIncomplete);
            co_return false;
        }
        auto request = api.editChannel(*channelId, title, description, image, link, tokens);
        answer = co_await std::move(request);
    }
    if (!answer) co_return false;
    Channel channel = requiredChannel(answer);
    if (slot != nullptr) *slot = std::move(channel);
    co_return true;
}

QCoro::Task<bool> ChannelService::deleteChannel(QString channelId) {
    std::optional<Channel> *slot = myChannel_;
    LocalStore *local = local_;
    if (!isOnePathSegment(channelId)) {
        if (hub_->showMessage) hub_->showMessage(kChannelIncomplete);
        co_return false;
    }
    ChannelApi api(hub_->apiClient());
    auto request = api.removeChannel(channelId, signedInTokens(*local));
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer) co_return false;
    try {
        // Between passes the event loop runs, so a large store keeps the window responsive.
        auto pass = unpublishOwnFiles(*local, 100, []() -> QCoro::Task<> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        });
        co_await std::move(pass);
    } catch (const std::exception &e) {
        qWarning().noquote() << "channel: own files not unpublished locally:" << e.what();
    }
    // The service has removed it: the slot follows whatever the local step did.
    if (slot != nullptr) slot->reset();
    co_return true;
}

QCoro::Task<bool> ChannelService::validateChannelLink(QString link) {
    if (!isOnePathSegment(link)) co_return false;
    ChannelApi api(hub_->apiClient());
    auto request = api.checkChannelLink(link, signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer) co_return false;
    const std::optional<Json> data = dataOf(answer);
    if (!data || !data->is_object()) throw std::runtime_error("link check answer without data");
    const auto valid = data->find("valid");
    if (valid == data->end() || !valid->is_boolean()) throw std::runtime_error("link check answer without valid");
    co_return valid->get<bool>();
}

QCoro::Task<bool> ChannelService::saveChannelSettings(QStringList agents, QString channelId, qint64 permission) {
    std::optional<Channel> *slot = myChannel_;
    if (!isOnePathSegment(channelId)) {
        if (hub_->showMessage) hub_->showMessage(kChannelIncomplete);
        co_return false;
    }
    ChannelApi api(hub_->apiClient());
    auto request = api.putChannelSettings(channelId, permission, agents, signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer) co_return false;
    Channel channel = requiredChannel(answer);
    if (slot != nullptr) *slot = std::move(channel);
    co_return true;
}

QCoro::Task<std::size_t> unpublishOwnFiles(LocalStore &local, std::size_t pass,
                                           std::function<QCoro::Task<>()> between) {
    const std::optional<db::User> owner = currentOwnerUser(local);
    const std::int64_t ownerId = owner ? std::int64_t(owner->id) : 0;
    const db::FileProps &p = db::fileProps();
    auto box = local.entityBox<FileRepository>().box<db::File>();
    std::size_t total = 0;
    for (;;) {
        store::Query query = box.query(p.userId.equals(ownerId) &&
                                       p.dbAdStatus.equals(db::dbCode(db::AdStatus::published)) &&
                                       p.recycleBin.equals(false));
        query.offset(0).limit(pass);
        std::vector<db::File> found = box.find(query);
        if (found.empty()) break;
        for (db::File &file : found) {
            file.adStatus = db::AdStatus::unpublished;
            file.viewCount = 0;
        }
        box.putMany(found);
        total += found.size();
        if (between) {
            auto wait = between();
            co_await std::move(wait);
        }
    }
    co_return total;
}

QCoro::Task<bool> ChannelService::removeFileFromChannelAndMark(QString channelId, QString fileServerId) {
    if (refuseWithoutIds(channelId, fileServerId)) co_return false;
    ChannelApi api(hub_->apiClient());
    auto request = api.removeFileFromChannel(channelId, fileServerId, signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer) co_return false;
    co_return markAdStatus(fileServerId, 0);
}

QString ChannelService::myChannelId() const {
    if (myChannel_ == nullptr || !myChannel_->has_value()) return {};
    return (*myChannel_)->id;
}

bool ChannelService::refuseWithoutIds(const QString &channelId, const QString &fileId) const {
    if (!channelId.isEmpty() && !fileId.isEmpty()) return false;
    if (hub_->showMessage) hub_->showMessage(channelId.isEmpty() ? kNoOwnChannel : kFileNotOnServer);
    return true;
}

bool ChannelService::markAdStatus(const QString &fileId, int status) const {
    const Json items = Json::array({Json{{"file_id", fileId.toStdString()}, {"value", status}}});
    try {
        return applyFileBatchResult(local_->entityBox<FileRepository>(),
                                    QString::fromLatin1(FileBatchOperation::statusAd), items);
    } catch (const std::exception &e) {
        qWarning().noquote() << "channel: ad status not stored locally:" << e.what();
        return false;
    }
}

QCoro::Task<bool> ChannelService::addFileToChannelAndMark(QString channelId, QString fileId, QString description,
                                                          QString districtId, std::optional<ListingPoint> point,
                                                          std::vector<QString> media) {
    if (refuseWithoutIds(channelId, fileId)) co_return false;
    Json start = Json::object();
    start["channel_id"] = channelId.toStdString();
    start["property_id"] = fileId.toStdString();
    Json body = publicListingBody(media, description, districtId, point, std::move(start));
    ChannelApi api(hub_->apiClient());
    auto request = api.addFileToChannel(std::move(body), signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer) co_return false;
    co_return markAdStatus(fileId, 1);
}

QString myChannelLink(const std::optional<Channel> &channel) {
    return channel ? channel->link : QString();
}

}  // namespace kelvaro::sync
