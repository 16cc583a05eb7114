#pragma once
// Stopping a network reply without a second error report. Qt refuses (with a console warning)
// an abort of a reply that has ended, and also of one whose answer carries an HTTP error
// status: the transport reports that error on its own when the answer ends, which may be
// after the abort, so the reply would carry two errors.

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVariant>

namespace kelvaro {

// True when an abort would only stop a transfer still under way.
inline bool replyMayBeAborted(const QNetworkReply *reply) {
    if (reply == nullptr || !reply->isRunning() || reply->error() != QNetworkReply::NoError) return false;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return !status.isValid() || status.toInt() < 400;
}

// Aborts a reply still under way; an ended one, or one whose error answer is on its way to its
// end, is left to finish by itself.
inline void abortRunningReply(QNetworkReply *reply) {
    if (replyMayBeAborted(reply)) reply->abort();
}

}  // namespace kelvaro
