/*
 * Unpacks one compressed payload into memory in steps of at most 64 KiB, with a hard limit on the
 * output. inflatePayload returns the bytes when exactly one complete stream fills the whole input;
 * an empty, damaged, truncated or oversized payload, or one with trailing bytes, goes through
 * refuse instead. Every exit after a successful start ends the zlib stream first.
 */
#include "network/socketio/payload_inflate.h"

#include <zlib.h>

#include <algorithm>

namespace kelvaro::socketio {

namespace {

std::optional<QByteArray> refuse(QString *whyNot, const QString &text) {
    if (whyNot != nullptr) *whyNot = text;
    return std::nullopt;
}

}  // namespace

std::optional<QByteArray> inflatePayload(const QByteArray &compressed, qsizetype maxSize, QString *whyNot) {
    if (compressed.isEmpty()) return refuse(whyNot, QStringLiteral("empty payload"));
    z_stream stream{};
    // 15 window bits plus 32: zlib or gzip, recognised by the header; raw deflate fails.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return refuse(whyNot, QStringLiteral("zlib did not start"));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());

    QByteArray out;
    constexpr qsizetype kChunk = 64 * 1024;
    int rc = Z_OK;
    // With maxSize 100000 the first round offers 65536 bytes and the second 34465, which is 100001
    // in total.
    while (rc != Z_STREAM_END) {
        if (out.size() >= maxSize + 1) {
            inflateEnd(&stream);
            return refuse(whyNot, QStringLiteral("payload inflates beyond %1 bytes").arg(maxSize));
        }
        // One byte more than the cap, so that reaching it is seen as going over it.
        const qsizetype room = std::min(kChunk, maxSize + 1 - out.size());
        const qsizetype before = out.size();
        out.resize(before + room);
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + before);
        stream.avail_out = static_cast<uInt>(room);
        rc = inflate(&stream, Z_NO_FLUSH);
        out.resize(before + room - static_cast<qsizetype>(stream.avail_out));
        if (rc == Z_STREAM_END) break;
        // Z_BUF_ERROR means no progress was possible, as when the input ran out just as the
        // previous chunk became full.
        if (rc != Z_OK) {
            const QString reason = stream.msg != nullptr ? QString::fromLatin1(stream.msg)
                                                         : QStringLiteral("zlib error %1").arg(rc);
            inflateEnd(&stream);
            if (rc == Z_BUF_ERROR) return refuse(whyNot, QStringLiteral("payload is truncated"));
            return refuse(whyNot, QStringLiteral("payload does not inflate: %1").arg(reason));
        }
        // Input used up with output room to spare, yet no end marker: the rest of the stream is
        // absent.
        if (stream.avail_in == 0 && stream.avail_out != 0) {
            inflateEnd(&stream);
            return refuse(whyNot, QStringLiteral("payload is truncated"));
        }
    }
    const uInt left = stream.avail_in;
    inflateEnd(&stream);
    // The stream may end in the very call that fills the extra byte, which leaves the loop before
    // its own size check runs.
    if (out.size() > maxSize) {
        return refuse(whyNot, QStringLiteral("payload inflates beyond %1 bytes").arg(maxSize));
    }
    if (left != 0) return refuse(whyNot, QStringLiteral("bytes after the end of the compressed stream"));
    return out;
}

}  // namespace kelvaro::socketio
