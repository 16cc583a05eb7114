#pragma once
// Inflation of the live-update payloads: a zlib or gzip stream (the header tells which),
// never raw deflate, and never more than a fixed size, so a small hostile payload
// cannot fill the memory.

#include <QByteArray>
#include <QString>
#include <optional>

namespace kelvaro::socketio {

// Some times the largest message the service sends (a list of records), and small enough that
// reading the text stays within a few tens of megabytes.
inline constexpr qsizetype kMaxInflatedPayload = qsizetype{4} * 1024 * 1024;

// The inflated bytes, or none with the reason in whyNot.
std::optional<QByteArray> inflatePayload(const QByteArray &compressed,
                                         qsizetype maxSize = kMaxInflatedPayload, QString *whyNot = nullptr);

}  // namespace kelvaro::socketio
