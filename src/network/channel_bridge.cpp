/*
 * Turns the two bridge settings into a checked address and sends a single form post to it.
 * postToChannelBridge first asks channelBridgeAddress and sends nothing when that gives none.
 * Otherwise channelPostBody builds the body, sendOnce starts the request, and the coroutine
 * resumes once the reply has finished. The token is part of the address, so a network error text
 * goes through redactBridgeToken before it is logged.
 */
#include "network/channel_bridge.h"

#include <QCoro/QCoroNetworkReply>
#include <QDebug>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>
#include <memory>

#include "common/config.h"
#include "network/send_once.h"

namespace kelvaro {

namespace {

bool isLoopbackHost(const QString &host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// deleteLater leaves the deletion to the event loop, because the awaiting coroutine may be resumed
// from one of the reply's own signals.
struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

}  // namespace

ChannelBridgeSettings channelBridgeSettings() {
    return {settingValue(QStringLiteral("bridgeUrl"), {}).trimmed(),
            settingValue(QStringLiteral("bridgeToken"), {}).trimmed()};
}

std::optional<QString> channelBridgeAddress(const ChannelBridgeSettings &settings) {
    if (settings.baseUrl.isEmpty()) return std::nullopt;
    // The token becomes one path segment: nothing that could add, climb or end a segment.
    static const QRegularExpression tokenPattern(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!tokenPattern.match(settings.token).hasMatch()) return std::nullopt;
    const QUrl base(settings.baseUrl, QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty() || base.hasQuery() || base.hasFragment()) return std::nullopt;
    const QString scheme = base.scheme().toLower();
    if (scheme != u"https" && !(scheme == u"http" && isLoopbackHost(base.host()))) return std::nullopt;
    QString text = base.toString(QUrl::FullyEncoded);
    while (text.endsWith(QLatin1Char('/'))) text.chop(1);
    return text + QLatin1Char('/') + settings.token + QStringLiteral("/channel_api.php");
}

QString redactBridgeToken(const QString &text, const ChannelBridgeSettings &settings) {
    // QString::replace with an empty search text would insert the stars between all characters.
    if (settings.token.isEmpty()) return text;
    QString out = text;
    return out.replace(settings.token, QStringLiteral("***"));
}

QByteArray channelPostBody(const QString &channel, const QString &text, const QStringList &pics) {
    QByteArray body;
    const auto add = [&body](const QByteArray &key, const QString &value) {
        // The separator goes in only between pairs. Keys are encoded too, so a picture travels as
        // pics%5B%5D=...
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(QString::fromLatin1(key)) + '=' + QUrl::toPercentEncoding(value);
    };
    add("channel", channel);
    add("text", text);
    for (const QString &pic : pics) add("pics[]", pic);
    return body;
}

// The settings and texts are taken by value so that they live in the coroutine frame across the
// await; the network manager is a reference and must outlive the task.
QCoro::Task<bool> postToChannelBridge(QNetworkAccessManager &network, ChannelBridgeSettings settings,
                                      QString channel, QString text, QStringList pics) {
    const std::optional<QString> address = channelBridgeAddress(settings);
    if (!address) co_return false;
    QNetworkRequest request{QUrl(*address)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(static_cast<int>(config::requestTimeout().count()));
    // A post that reached the bridge is never made twice, even if its answer was lost.
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(
        sendOnce(network, request, QByteArrayLiteral("POST"), channelPostBody(channel, text, pics)));
    co_await reply.get();
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        // The error text names the address, and with it the token.
        qWarning().noquote() << "channel post failed:" << redactBridgeToken(reply->errorString(), settings);
        co_return false;
    }
    const QString answer = QString::fromUtf8(reply->readAll());
    // The status code itself is not judged: a 500 with some text gives true, a 200 with only white
    // space gives false.
    co_return !answer.trimmed().isEmpty();
}

}  // namespace kelvaro
