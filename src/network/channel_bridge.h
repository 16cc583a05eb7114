#pragma once
// The bridge that posts a new property file to the agent's Telegram channel: a form-encoded POST
// to "<base>/<token>/channel_api.php". Address and token are settings (bridgeUrl, bridgeToken);
// without an address nothing is posted. Only https is used, loopback excepted, and the token
// never appears in the log or in an error text.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

class QNetworkAccessManager;

namespace kelvaro {

struct ChannelBridgeSettings {
    QString baseUrl;
    QString token;
};

// From KELVARO_BRIDGE_URL and KELVARO_BRIDGE_TOKEN; both empty when unset.
ChannelBridgeSettings channelBridgeSettings();

// The address of channel_api.php, or none when the settings may not be used (no address, a
// token that is not one path segment of letters and digits, not https outside loopback).
std::optional<QString> channelBridgeAddress(const ChannelBridgeSettings &settings);

// The text with the token replaced by "***".
QString redactBridgeToken(const QString &text, const ChannelBridgeSettings &settings);

// The form body: channel, text and one pics[] per picture, form-encoded.
QByteArray channelPostBody(const QString &channel, const QString &text, const QStringList &pics);

// Sends the post; true when the bridge answered (any status), false when there was no answer
// or the settings may not be used.
QCoro::Task<bool> postToChannelBridge(QNetworkAccessManager &network, ChannelBridgeSettings settings,
                                      QString channel, QString text, QStringList pics);

}  // namespace kelvaro
