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
    LocalStore *local = local_;
    Json body = {{"channel_id", channelId.toStdString()}, {"property_id", fileServerId.toStdString()}};
    auto request = hub_->apiClient().requestWithTokens(QStringLiteral("channel/property_remove"),
                                                       QStringLiteral("PUT"), std::move(body),
                                                       signedInTokens(*local));
    const std::optional<Json> answer = co_await std::move(request);
    if (!answer) co_return false;
    const Json entries = Json::array({Json{{"file_id", fileServerId.toStdString()}, {"value", 0}}});
    try {
        applyFileBatchResult(local->entityBox<FileRepository>(), QString::fromLatin1(FileBatchOperation::statusAd),
                             entries);
    } catch (const std::exception &e) {
        qWarning().noquote() << "channel: listing status not stored locally:" << e.what();
    }
    co_return true;
}

QString ChannelService::myChannelId() const {
    if (myChannel_ == nullptr || !myChannel_->has_value() || !(*myChannel_)->is_object()) return {};
    const auto id = (*myChannel_)->find("_id");
    if (id == (*myChannel_)->end() || !id->is_string()) return {};
    return QString::fromStdString(id->get<std::string>());
}

}  // namespace kelvaro::sync
