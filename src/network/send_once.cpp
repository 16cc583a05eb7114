/*
 * Sends a request body through a device that refuses to rewind once it has been read, which keeps
 * Qt from repeating the request by itself. sendOnce builds that device and ties its lifetime to
 * the reply. The two predicates sort methods by whether they may be repeated, and errors by
 * whether the request can have left.
 */
#include "network/send_once.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>
#include <utility>

namespace kelvaro {

namespace {

// A body that cannot be rewound once read: Qt then ends a request it would have repeated.
class OnceReadBody : public QIODevice {
public:
    explicit OnceReadBody(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // The base class adds what QIODevice holds in its own buffer: with 10 bytes and 4 read, this
    // gives 6 plus that buffer.
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }
    bool reset() override { return m_read == 0; }

protected:
    qint64 readData(char *data, qint64 maxSize) override {
        // -1 marks the end, at once for an empty body; 0 would tell Qt that more may come later.
        if (m_read >= m_bytes.size()) return -1;
        const qint64 n = std::min<qint64>(maxSize, m_bytes.size() - m_read);
        std::memcpy(data, m_bytes.constData() + m_read, static_cast<std::size_t>(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

}  // namespace

// The comparison is case-sensitive, so "get" counts as a change.
bool isRepeatableMethod(const QByteArray &method) {
    return method == "GET" || method == "HEAD" || method == "OPTIONS";
}

QNetworkReply *sendOnce(QNetworkAccessManager &network, QNetworkRequest request, const QByteArray &method,
                        const QByteArray &body) {
    // Without a length Qt would buffer the body first, and a buffered body can be sent again.
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *device = new OnceReadBody(body);
    QNetworkReply *reply = network.sendCustomRequest(request, method, device);
    // The reply exists only after the call, so the device gets its parent here and is then deleted
    // together with the reply.
    device->setParent(reply);
    return reply;
}

// Errors left to the default, such as a timeout or a closed link, can come after the service got
// the request, so they give false.
bool failedBeforeSending(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ProtocolUnknownError:
        return true;
    default:
        return false;
    }
}

}  // namespace kelvaro
