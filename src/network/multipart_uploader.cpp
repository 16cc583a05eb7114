/*
 * Sends one file to storage in parts. uploadFileParts asks the service for a signed address per
 * part, puts the parts in groups, and finally reports their tags so that the service can give the
 * location. Each PartTransfer owns a PartBody, which reads its slice of the file, and a reply; a
 * GroupGate wakes the coroutine when the group is done or a part has failed. The parts share one
 * Progress, which must outlive them. The outcome reaches the caller through both the callbacks and
 * the returned value.
 */
#include "network/multipart_uploader.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/json_fields.h"
#include "common/reply_abort.h"

namespace kelvaro {

namespace upload_detail {

constexpr qint64 kProgressStep = 1024 * 1024;
// Limits how long a request may go without moving any bytes, not how long a whole part may take.
constexpr int kPartTimeoutMs = 10'000;

// Shared by the parts of one upload; touched only on the interface thread.
struct Progress {
    qint64 sent = 0;
    // The value of sent at the last report; the difference decides when the next one is due.
    qint64 reported = 0;
    qint64 total = 0;
    // Set when the storage refuses a part. The rest of its group may finish, but no further group
    // starts.
    bool failed = false;
};

// One part's bytes, read from the file as the network asks for them. When the upload is
// cancelled or the file cannot be read, no more bytes come and `stopped` asks for the
// request to be aborted: the body is never ended early as if it were complete.
class PartBody : public QIODevice {
    Q_OBJECT
public:
    // Each part opens the file for itself, so parts in flight together do not move each other's
    // read position.
    PartBody(const QString &path, qint64 offset, qint64 length, std::function<bool()> isCancelled,
             QObject *parent)
        : QIODevice(parent),
          m_file(path),
          m_offset(offset),
          m_length(length),
          m_isCancelled(std::move(isCancelled)) {}

    // The base device is opened last, so a body whose file cannot be opened or positioned never
    // counts as open.
    bool openPart() {
        if (!m_file.open(QIODevice::ReadOnly) || !m_file.seek(m_offset)) return false;
        return QIODevice::open(QIODevice::ReadOnly);
    }

    // Random access with a known size lets the network client learn the length up front and rewind
    // the body if it has to send it again.
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_length; }

    // Positions count from the start of the part, and m_length itself is allowed as the end. The
    // file and the base class must move together: readData takes its bytes from one and the
    // remaining length from the other.
    bool seek(qint64 pos) override {
        if (pos < 0 || pos > m_length || !m_file.seek(m_offset + pos)) return false;
        return QIODevice::seek(pos);
    }

signals:
    void stopped();

protected:
    qint64 readData(char *data, qint64 maxSize) override {
        if (m_stopped) return 0;
        // The file goes on with the next part's bytes, so each read is cut at this part's end.
        const qint64 left = m_length - pos();
        if (left <= 0) return 0;
        // Cancelling is noticed when the network asks for more bytes, so it needs no timer or
        // signal of its own.
        if (m_isCancelled && m_isCancelled()) return stop();
        const qint64 want = std::min(maxSize, left);
        const qint64 got = m_file.read(data, want);
        if (got < want) return stop();  // an error or a file that shrank under us
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // The signal is queued because this runs inside the network's read call; aborting the request
    // from there would pull it down in the middle of that read. Later reads see m_stopped and give
    // nothing.
    qint64 stop() {
        m_stopped = true;
        QMetaObject::invokeMethod(this, &PartBody::stopped, Qt::QueuedConnection);
        return 0;
    }

    QFile m_file;
    qint64 m_offset;
    qint64 m_length;
    std::function<bool()> m_isCancelled;
    bool m_stopped = false;
};

// One part in flight: its request and how it ended.
class PartTransfer : public QObject {
    Q_OBJECT
public:
    // Stored is an HTTP status below 400 and Refused one from 400 up. Failed means no HTTP answer,
    // a file that could not be opened or a body that stopped; it ends the group at once, while
    // Refused lets the other parts finish.
    enum class Outcome { Running, Stored, Refused, Failed };

    Outcome outcome = Outcome::Running;
    QString tag;

    // Call once, after the gate is connected. The progress is captured by reference, so it must
    // live longer than this transfer.
    void start(QNetworkAccessManager &network, const QUrl &url, const QString &path, qint64 offset,
               qint64 length, const UploadCallbacks &callbacks, Progress &progress) {
        m_length = length;
        auto *body = new PartBody(path, offset, length, callbacks.isCancelled, this);
        if (!body->openPart()) {
            // Queued so that this outcome arrives from the event loop, like that of a real reply,
            // and is dropped if the transfer is deleted first.
            QMetaObject::invokeMethod(
                this, [this] { settle(Outcome::Failed); }, Qt::QueuedConnection);
            return;
        }
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
        request.setHeader(QNetworkRequest::ContentLengthHeader, length);
        request.setTransferTimeout(kPartTimeoutMs);
        m_reply = network.put(request, body);
        m_reply->setParent(this);
        // The flag is set before the abort, because aborting can report finished right away and
        // finished() reads it.
        connect(body, &PartBody::stopped, this, [this] {
            m_stoppedByBody = true;
            abortRunningReply(m_reply);
        });
        connect(m_reply, &QNetworkReply::uploadProgress, this,
                [this, &progress, callbacks](qint64 sent, qint64) {
                    // The reply counts its own bytes from the start of the part, so only the
                    // growth is added: 300,000 followed by 500,000 adds 200,000. A count that
                    // falls back after a rewind is ignored until it passes the old one.
                    const qint64 delta = sent - m_sent;
                    if (delta <= 0) return;
                    m_sent = sent;
                    progress.sent += delta;
                    // Reports after each further MiB over all parts together, and whenever a part
                    // has been sent in full, so files below 1 MiB report too.
                    if (progress.sent - progress.reported >= kProgressStep || m_sent >= m_length) {
                        progress.reported = progress.sent;
                        if (callbacks.progress) callbacks.progress(progress.sent, progress.total, 0.0);
                    }
                });
        connect(m_reply, &QNetworkReply::finished, this, [this] { finished(); });
    }

    void abort() {
        if (outcome == Outcome::Running) abortRunningReply(m_reply);
    }

signals:
    void settled();

private:
    void finished() {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The stop is checked first: an aborted request may already hold a status, and a part cut
        // short must not pass as stored.
        if (m_stoppedByBody || !status.isValid()) {
            settle(Outcome::Failed);
        } else if (status.toInt() < 400) {
            // The header's value comes in quotes, and the finish request sends it without them.
            tag = QString::fromLatin1(m_reply->rawHeader("etag")).remove(QLatin1Char('"'));
            settle(Outcome::Stored);
        } else {
            settle(Outcome::Refused);
        }
    }

    // The first outcome stands, so settled is emitted once even if an abort makes the reply finish
    // afterwards.
    void settle(Outcome o) {
        if (outcome != Outcome::Running) return;
        outcome = o;
        emit settled();
    }

    QPointer<QNetworkReply> m_reply;
    qint64 m_length = 0;
    qint64 m_sent = 0;
    bool m_stoppedByBody = false;
};

// Opens once every part of a group has settled, or at once when one has failed. It opens
// from the event loop, never from inside a reply's own signal.
class GroupGate : public QObject {
    Q_OBJECT
public:
    // Listens from its construction, so it has to be made before the parts are started.
    explicit GroupGate(const std::vector<PartTransfer *> &parts) : m_parts(parts) {
        for (PartTransfer *p : m_parts) connect(p, &PartTransfer::settled, this, &GroupGate::check);
    }
    bool isOpen() const { return m_open; }

signals:
    void opened();

private:
    // Runs each time a part settles. With one part stored, one refused and one running the gate
    // stays shut; a failed part opens it whatever the others do. m_open keeps the signal to one
    // emission.
    void check() {
        if (m_open) return;
        bool allSettled = true;
        bool anyFailed = false;
        for (PartTransfer *p : m_parts) {
            allSettled = allSettled && p->outcome != PartTransfer::Outcome::Running;
            anyFailed = anyFailed || p->outcome == PartTransfer::Outcome::Failed;
        }
        if (!allSettled && !anyFailed) return;
        m_open = true;
        QMetaObject::invokeMethod(this, &GroupGate::opened, Qt::QueuedConnection);
    }

    std::vector<PartTransfer *> m_parts;
    bool m_open = false;
};

// Identifiers may come as text or as a number: 42 gives "42". Anything else throws, which
// uploadFileParts turns into a failed upload.
QString textOf(const Json &value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_number()) return QString::fromStdString(value.dump());
    throw std::runtime_error("expected a text");
}

}  // namespace upload_detail

using namespace upload_detail;

// Keeps only a pointer, so the client must outlive the uploader.
MultipartUploader createMultipartUploader(ApiClient &client) {
    MultipartUploader uploader;
    uploader.client = &client;
    return uploader;
}

// Looks at the extension alone and does not read the contents. The database's default type stands
// for an unknown extension and gives none; a temporary ".jpg" made from bytes is found as
// image/jpeg.
std::optional<QString> uploadMimeType(const QString &path) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) return std::nullopt;
    return type.name();
}

// The uploader is taken by reference and must stay alive until the task ends. It receives the file
// id and key from the start answer.
QCoro::Task<std::optional<QString>> uploadFileParts(MultipartUploader &uploader, QString path, int type,
                                                    QString accessToken, QString refreshToken,
                                                    UploadCallbacks callbacks) {
    bool errorCalled = false;
    // The flag matters when the error callback itself throws: the catch below leads to fail again,
    // and the callback must not run twice.
    const auto fail = [&]() -> std::optional<QString> {
        if (!errorCalled) {
            errorCalled = true;
            if (callbacks.error) callbacks.error();
        }
        return std::nullopt;
    };
    const auto cancelled = [&] { return callbacks.isCancelled && callbacks.isCancelled(); };

    try {
        const QFileInfo info(path);
        QFile probe(path);
        // Checks that the file can be read before the service is told about it, so an unreadable
        // file leaves no started upload there.
        if (!info.isFile() || !probe.open(QIODevice::ReadOnly)) co_return fail();
        probe.close();
        const qint64 size = info.size();
        const qint64 partSize = uploader.partSize;
        // Rounds up, so a shorter last part gets its own number: 12 bytes in parts of 5 give 16 /
        // 5 = 3. The part size must be above zero; an empty file gives no parts.
        const qint64 partCount = (size + partSize - 1) / partSize;
        const std::optional<QString> mime = uploadMimeType(path);

        ApiRequestOptions start;
        start.accessToken = accessToken;
        start.refreshToken = refreshToken;
        start.data = Json{{"type", type},
                          {"mime", jsonOrNull(mime)},
                          {"parts", partCount},
                          {"size", size}};
        const std::optional<Json> started =
            co_await uploader.client->apiRequest(uploader.startPath, std::move(start));
        if (!started) co_return fail();
        const Json &data = started->at("data");
        uploader.fileId = textOf(data.at("fileId"));
        uploader.fileKey = textOf(data.at("fileKey"));
        const Json &parts = data.at("parts");
        // The loops below index the addresses by part number up to partCount, so a differing count
        // has to stop here.
        if (!parts.is_array() || static_cast<qint64>(parts.size()) != partCount) {
            throw std::runtime_error("the start answer's parts do not match the file");
        }
        std::vector<QUrl> addresses;
        for (const Json &part : parts) {
            // Strict parsing rejects a malformed address instead of repairing it, since a signed
            // address must be used exactly as it was issued. All addresses are checked before the
            // first byte is sent.
            const QUrl url(textOf(part.at("signedUrl")), QUrl::StrictMode);
            // Only network storage: a signed address must never make us write somewhere local.
            if (!url.isValid() ||
                (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
                throw std::runtime_error("a part address is not an http(s) address");
            }
            addresses.push_back(url);
        }

        // One slot per part, filled by its index, so the order in which the parts finish does not
        // matter.
        std::vector<QString> tags(static_cast<std::size_t>(partCount));
        Progress progress;
        progress.total = size;
        QNetworkAccessManager network;
        // Groups run one after another: with 3 in flight and 7 parts they are 0 to 2, 3 to 5, and
        // 6 alone.
        for (qint64 first = 0; first < partCount; first += kUploadPartsInFlight) {
            if (progress.failed) break;
            if (cancelled()) co_return fail();
            const qint64 last = std::min(partCount, first + kUploadPartsInFlight);
            // Deleted when the group is done, before the network client they ran on; the coroutine
            // resumes from the event loop, so no reply is inside its own signal then.
            std::vector<std::unique_ptr<PartTransfer>> group;
            std::vector<PartTransfer *> members;
            for (qint64 i = first; i < last; ++i) {
                group.emplace_back(new PartTransfer);
                members.push_back(group.back().get());
            }
            GroupGate gate(members);
            for (qint64 i = first; i < last; ++i) {
                // With 12 bytes in parts of 5, part 2 starts at offset 10 and has length min(5, 2)
                // = 2.
                const qint64 offset = i * partSize;
                const qint64 length = std::min(partSize, size - offset);
                members[static_cast<std::size_t>(i - first)]->start(
                    network, addresses[static_cast<std::size_t>(i)], path, offset, length, callbacks,
                    progress);
            }
            // Checked first, because waiting for a signal that has already been sent would never
            // end.
            if (!gate.isOpen()) co_await qCoro(&gate, &GroupGate::opened);

            // A failed part opens the gate early, so some parts may still be running here; they
            // match none of the cases and are aborted below.
            bool anyFailed = false;
            for (qint64 i = first; i < last; ++i) {
                PartTransfer *part = members[static_cast<std::size_t>(i - first)];
                if (part->outcome == PartTransfer::Outcome::Stored) {
                    tags[static_cast<std::size_t>(i)] = part->tag;
                } else if (part->outcome == PartTransfer::Outcome::Refused) {
                    progress.failed = true;
                } else if (part->outcome == PartTransfer::Outcome::Failed) {
                    anyFailed = true;
                }
            }
            if (anyFailed) {
                for (PartTransfer *part : members) part->abort();
                co_return fail();
            }
        }
        // Catches a refusal in the last group, which the test at the head of the loop no longer
        // sees, and a cancel made since. The finish request is not sent then.
        if (progress.failed || cancelled()) co_return fail();

        Json tagList = Json::array();
        // Part numbers start at 1, so the tag in slot 0 goes out as part 1.
        for (std::size_t i = 0; i < tags.size(); ++i) {
            tagList.push_back(Json{{"ETag", tags[i].toStdString()}, {"PartNumber", i + 1}});
        }
        ApiRequestOptions finish;
        finish.accessToken = accessToken;
        finish.refreshToken = refreshToken;
        finish.data = Json{{"fileKey", uploader.fileKey.toStdString()},
                           {"fileId", uploader.fileId.toStdString()},
                           {"parts", std::move(tagList)}};
        const std::optional<Json> finished =
            co_await uploader.client->apiRequest(uploader.finishPath, std::move(finish));
        if (!finished) co_return fail();
        const auto found = finished->find("data");
        if (found == finished->end() || found->is_null()) co_return fail();
        // An answer without a location still counts as finished: done runs with none, and the
        // caller decides what that means.
        std::optional<QString> location;
        if (const auto it = found->find("location"); it != found->end() && !it->is_null()) {
            location = QString::fromStdString(it->get<std::string>());
        }
        if (callbacks.done) callbacks.done(location);
        co_return location;
    } catch (const std::exception &e) {
        qWarning().noquote() << "upload of" << path << "failed:" << e.what();
    }
    // Reached only after an exception, such as a missing field or a wrong type in an answer; every
    // path inside the try returns by itself.
    co_return fail();
}

}  // namespace kelvaro

#include "multipart_uploader.moc"
