#include "network/channel_bridge.h"

#include <QNetworkAccessManager>

#include "common/config.h"

namespace kelvaro {

ChannelBridgeSettings channelBridgeSettings() {
    return {settingValue(QStringLiteral("bridgeUrl"), {}), settingValue(QStringLiteral("bridgeToken"), {})};
}

std::optional<QString> channelBridgeAddress(const ChannelBridgeSettings &) { return std::nullopt; }

QString redactBridgeToken(const QString &text, const ChannelBridgeSettings &) { return text; }

QByteArray channelPostBody(const QString &, const QString &, const QStringList &) { return {}; }

QCoro::Task<bool> postToChannelBridge(QNetworkAccessManager &, ChannelBridgeSettings, QString, QString, QStringList) {
    co_return false;
}

}  // namespace kelvaro
