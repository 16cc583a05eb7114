#include "data/sync/channel_service.h"

#include "data/sync/account_scope.h"
#include "data/sync/home_desk.h"
#include "data/sync/query/file_query.h"

#include <QDebug>
#include <exception>

namespace kelvaro::sync {

QCoro::Task<bool> ChannelService::fetchMyChannel() {
    std::optional<Json> *slot = myChannel_;
    auto request = hub_->apiClient().requestWithTokens(QStringLiteral("channel/"), QStringLiteral("GET"),
                                                       Json::object(), signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer || !answer->is_object()) co_return false;
    const auto data = answer->find("data");
    if (data == answer->end() || !data->is_object()) co_return false;
    if (slot != nullptr) *slot = *data;
    co_return true;
}

QCoro::Task<bool> ChannelService::removeFileFromChannelAndMark(QString channelId, QString fileServerId) {
    if (refuseWithoutIds(channelId, fileServerId)) co_return false;
    Json body = {{"channel_id", channelId.toStdString()}, {"property_id", fileServerId.toStdString()}};
    auto request = hub_->apiClient().requestWithTokens(QStringLiteral("channel/property_remove"),
                                                       QStringLiteral("PUT"), std::move(body),
                                                       signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer) co_return false;
    co_return markAdStatus(fileServerId, 0);
}

QString ChannelService::myChannelId() const {
    if (myChannel_ == nullptr || !myChannel_->has_value() || !(*myChannel_)->is_object()) return {};
    const auto id = (*myChannel_)->find("_id");
    if (id == (*myChannel_)->end() || !id->is_string()) return {};
    return QString::fromStdString(id->get<std::string>());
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
    auto request = hub_->apiClient().requestWithTokens(QStringLiteral("channel/property_add"), QStringLiteral("PUT"),
                                                       std::move(body), signedInTokens(*local_));
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer) co_return false;
    co_return markAdStatus(fileId, 1);
}

QString myChannelText(const std::optional<Json> &channel, const char *key) {
    if (!channel || !channel->is_object()) return {};
    const auto found = channel->find(key);
    if (found == channel->end() || !found->is_string()) return {};
    return QString::fromStdString(found->get<std::string>());
}

}  // namespace kelvaro::sync
