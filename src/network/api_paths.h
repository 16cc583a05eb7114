#pragma once
// REST paths that end in the identifier of an outside record.

#include <QString>
#include <QUrl>

namespace kelvaro {

// The prefix and the identifier percent-encoded (dots too), so an identifier from the service
// or another user can neither add a path segment, nor step up one, nor start the query.
inline QString pathWithId(const QString &prefix, const QString &id) {
    return prefix + QString::fromLatin1(QUrl::toPercentEncoding(id, QByteArray(), QByteArrayLiteral(".")));
}

}  // namespace kelvaro
