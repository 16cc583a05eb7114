#pragma once
// Requests that change something on the service are sent once. Qt sends a request again on
// its own when the link closes before any answer byte, which for a change could make it twice
// (two files from one save, a message stored twice).

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace kelvaro {

// GET, HEAD and OPTIONS may be sent again; anything else changes something.
bool isRepeatableMethod(const QByteArray &method);

// Sends the request with a body that can be read only once, so the request is never
// repeated: a link that breaks after the request left ends the reply with an error. The
// reply owns the body; the caller owns the reply.
QNetworkReply *sendOnce(QNetworkAccessManager &network, QNetworkRequest request, const QByteArray &method,
                        const QByteArray &body);

// The error means the request never left (no connection, no such host, no secure channel):
// a change that failed so was surely not made.
bool failedBeforeSending(QNetworkReply::NetworkError error);

}  // namespace kelvaro
