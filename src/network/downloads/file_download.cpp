/*
 * Downloads files with HTTP ranges and keeps a JSON note beside each one to tell whether the bytes
 * on disk still belong to the remote file. Every download ends up in fetchIntoFile, which claims
 * the file, asks for the remote length with HEAD, settles how many bytes to keep and calls
 * fetchFrom for the body. fetchFrom reports done, restart or failed, and a restart empties a
 * partial file for one more try. The claims live in a static table without a lock, so downloads
 * must all run on one thread.
 */
#include "network/downloads/file_download.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <memory>

#include "common/app_folders.h"
#include "common/config.h"
#include "common/json_reader.h"
#include "common/reply_abort.h"

namespace kelvaro::downloads {

namespace {

// Largest piece read and written in one go, which bounds the buffer held for each write.
constexpr qint64 kPiece = 1024 * 1024;

// What the server told about the file at the time it was fetched.
struct SourceNote {
    QString url;
    qint64 length = -1;
    QString etag;
    QString lastModified;
    // Set once every byte of the file is on disk.
    bool whole = false;

    // Compares from the firmest evidence to the weakest, skipping what either side does not know.
    // An ETag on both sides settles it: equal tags match even if Last-Modified differs, and
    // different tags fail even if the lengths agree. With no validator in common, the same link
    // and no conflict in length are enough.
    bool sameSource(const SourceNote &other) const {
        if (url != other.url) return false;
        if (length >= 0 && other.length >= 0 && length != other.length) return false;
        if (!etag.isEmpty() && !other.etag.isEmpty()) return etag == other.etag;
        if (!lastModified.isEmpty() && !other.lastModified.isEmpty())
            return lastModified == other.lastModified;
        return true;
    }
};

QString notePath(const QString &path) {
    return path + QStringLiteral(".source");
}

// The link is the one required field; without it, or when the JSON does not parse, there is no
// note at all. Other fields that are missing or of the wrong type fall back to unknown, so a
// damaged note makes a file look less complete, never more.
std::optional<SourceNote> readNote(const QString &path) {
    QFile f(notePath(path));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    const auto o =
        tryParseJsonBounded(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!o || !o->is_object()) return std::nullopt;
    const auto text = [&](const char *key) {
        const auto it = o->find(key);
        return it != o->end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    const auto url = o->find("url");
    if (url == o->end() || !url->is_string()) return std::nullopt;
    SourceNote note;
    note.url = text("url");
    const auto length = o->find("length");
    note.length = length != o->end() && length->is_number() ? length->get<qint64>() : -1;
    note.etag = text("etag");
    note.lastModified = text("last_modified");
    const auto whole = o->find("whole");
    note.whole = whole != o->end() && whole->is_boolean() && whole->get<bool>();
    return note;
}

// The replace handler keeps dump() from throwing on invalid UTF-8. Callers go on when this fails:
// without a note a later run cannot match the partial bytes and fetches the file from the start.
bool writeNote(const QString &path, const SourceNote &note) {
    const nlohmann::ordered_json o{{"url", note.url.toStdString()},
                                   {"length", note.length},
                                   {"etag", note.etag.toStdString()},
                                   {"last_modified", note.lastModified.toStdString()},
                                   {"whole", note.whole}};
    QFile f(notePath(path));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(QByteArray::fromStdString(
               o.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace))) >= 0;
}

SourceNote noteOf(const QNetworkReply *reply, const QUrl &url, qint64 length) {
    SourceNote note;
    // Records the link that was asked for, not the address a redirect led to, so notes of the same
    // request compare equal.
    note.url = url.toString(QUrl::FullyEncoded);
    note.length = length;
    note.etag = QString::fromLatin1(reply->rawHeader("ETag"));
    note.lastModified = QString::fromLatin1(reply->rawHeader("Last-Modified"));
    return note;
}

// The file on disk is all of what its note says was fetched.
bool noteSaysWhole(const SourceNote &note, qint64 size) {
    // A known length decides by size alone: 150 bytes on disk against a noted 200 are partial,
    // whatever the flag says. The flag counts only when the server gave no length.
    if (note.length >= 0) return note.length == size;
    return note.whole;
}

// Rewrites the existing note with the flag set. Without a readable note nothing is written, and
// the next unforced download asks the server again.
void markWhole(const QString &path) {
    if (auto note = readNote(path)) {
        note->whole = true;
        writeNote(path, *note);
    }
}

qint64 contentLength(const QNetworkReply *reply) {
    const QVariant v = reply->header(QNetworkRequest::ContentLengthHeader);
    // -1 keeps a missing header apart from a real length of 0.
    return v.isValid() ? v.toLongLong() : -1;
}

struct ContentRange {
    qint64 start = -1;
    qint64 end = -1;
    qint64 total = -1;
};

// "bytes 100-199/200", "bytes 100-199/*" or "bytes */200".
std::optional<ContentRange> parseContentRange(const QByteArray &header) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*bytes\s+(?:(\d+)-(\d+)|\*)/(\d+|\*)\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(header));
    if (!m.hasMatch()) return std::nullopt;
    ContentRange r;
    if (m.capturedLength(1) > 0) {
        r.start = m.captured(1).toLongLong();
        r.end = m.captured(2).toLongLong();
    }
    if (m.captured(3) != QLatin1String("*")) r.total = m.captured(3).toLongLong();
    return r;
}

QNetworkRequest requestFor(const CacheDownload &d) {
    QNetworkRequest req(d.url);
    // Byte offsets must be those of the file itself, never of a compressed transfer.
    req.setRawHeader("Accept-Encoding", "identity");
    // Same-origin redirects hold the scheme, host and port fixed; the other policy follows
    // redirects elsewhere but not from https down to http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     d.sameOriginRedirectsOnly ? QNetworkRequest::SameOriginRedirectPolicy
                                               : QNetworkRequest::NoLessSafeRedirectPolicy);
    // An inactivity limit, restarted by every byte that arrives: a large pack on a slow line
    // takes as long as it takes, a stalled one ends.
    req.setTransferTimeout(static_cast<int>(config::requestTimeout().count()));
    return req;
}

QString statusError(int status) {
    return QStringLiteral("Unexpected status code ") + QString::number(status);
}

// restart means the server's answer does not fit the bytes on disk; fetchIntoFile then empties the
// file and asks again from 0.
enum class Outcome { done, restart, failed };

struct Attempt {
    Outcome outcome = Outcome::failed;
    QString error;
};

// One ranged GET from `offset`. The file is open for writing and holds `offset` bytes.
QCoro::Task<Attempt> fetchFrom(QNetworkAccessManager &nam, const CacheDownload &d, QFile &file, qint64 offset,
                               const std::optional<SourceNote> &known, qint64 headLength) {
    QNetworkRequest req = requestFor(d);
    // Sent for offset 0 as well, as "bytes=0-". A server may answer that with 206 or 200, and
    // decide() takes both.
    req.setRawHeader("Range", "bytes=" + QByteArray::number(offset) + "-");
    if (offset > 0 && known) {
        // A changed source answers 200 with the whole new file instead of a range of it.
        if (!known->etag.isEmpty()) {
            req.setRawHeader("If-Range", known->etag.toLatin1());
        } else if (!known->lastModified.isEmpty()) {
            req.setRawHeader("If-Range", known->lastModified.toLatin1());
        }
    }
    QNetworkReply *reply = nam.get(req);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(
        reply, [](QNetworkReply *r) { r->deleteLater(); });

    bool decided = false;
    bool accepted = false;
    bool restart = false;
    bool complete416 = false;
    QString error;
    qint64 expected = -1;
    qint64 written = offset;
    QElapsedTimer clock;
    clock.start();

    // Resuming the coroutine from inside one of the reply's own signals would end this frame
    // under the running handler, so aborts wait for the event loop.
    auto abortLater = [reply] {
        QMetaObject::invokeMethod(reply, [reply] { abortRunningReply(reply); }, Qt::QueuedConnection);
    };

    // Judges the status and headers once, before the first body byte is written, and sets accepted
    // only when the body belongs in the file. It has to come first because a 200 empties the file,
    // and the body of an error page must never reach it.
    auto decide = [&] {
        if (decided) return;
        decided = true;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 0) return;  // no answer at all; the reply's error tells why
        if (status == 206) {
            const auto range = parseContentRange(reply->rawHeader("Content-Range"));
            // Appending a range that begins elsewhere would shift every later byte, so a missing
            // or different start asks for a restart.
            if (!range || range->start != offset) {
                restart = true;
                abortLater();
                return;
            }
            // expected is the size of the whole file, not of this body. At offset 100, "bytes
            // 100-199/200" gives 200; with "*" as the total, a Content-Length of 100 gives 100 +
            // 100 = 200. With neither it stays -1 and the final length check is skipped.
            expected = range->total >= 0 ? range->total
                                         : (contentLength(reply) >= 0 ? offset + contentLength(reply) : -1);
        } else if (status == 200) {
            // The whole file: what was there before is not part of it.
            if (offset > 0) {
                file.resize(0);
                file.seek(0);
                written = 0;
            }
            expected = contentLength(reply);
        } else if (status == 416 && offset > 0) {
            const auto range = parseContentRange(reply->rawHeader("Content-Range"));
            if (range && range->total == offset) {
                complete416 = true;
            } else {
                restart = true;
            }
            abortLater();
            return;
        } else {
            error = statusError(status);
            abortLater();
            return;
        }
        accepted = true;
        // Replaces the note before the body arrives, with whole false, so an interrupted transfer
        // is later seen as partial and can be matched for resuming. The length from HEAD fills in
        // when this answer gives none.
        writeNote(file.fileName(), noteOf(reply, d.url, expected >= 0 ? expected : headLength));
    };

    // Context object of the handler below. It is declared after the locals the handler refers to,
    // so it is destroyed first and cuts the connection while they still exist.
    QObject guard;
    QObject::connect(reply, &QNetworkReply::readyRead, &guard, [&] {
        decide();
        if (!accepted) return;
        while (reply->bytesAvailable() > 0) {
            const QByteArray piece = reply->read(kPiece);
            if (piece.isEmpty()) break;
            if (file.write(piece) != piece.size()) {
                error = QStringLiteral("cannot write ") + file.fileName() + QStringLiteral(": ") +
                        file.errorString();
                // The queued abort runs later; until then this keeps further signals from writing
                // after the gap.
                accepted = false;
                abortLater();
                return;
            }
            written += piece.size();
            if (d.progress) {
                // Counting at least one millisecond avoids a division by zero on the first piece.
                const double seconds = std::max<double>(clock.elapsed(), 1.0) / 1000.0;
                d.progress(written, expected, static_cast<double>(written - offset) / seconds);
            }
        }
    });

    co_await reply;
    // An answer without a body may never signal readyRead, so the status may still be unjudged
    // here. If the handler already judged it, this call does nothing.
    decide();
    QObject::disconnect(reply, nullptr, &guard, nullptr);
    // Takes what was still buffered when the reply finished. The handler is disconnected by now,
    // so no byte is written twice.
    if (accepted && reply->bytesAvailable() > 0) {
        const QByteArray rest = reply->readAll();
        if (file.write(rest) != rest.size()) {
            error = QStringLiteral("cannot write ") + file.fileName();
            accepted = false;
        } else {
            written += rest.size();
            if (d.progress) d.progress(written, expected, 0.0);
        }
    }
    file.flush();

    // The order matters. A 416 and an aborted reply both carry an error of their own, so the
    // decisions made here must be looked at before reply->error(): otherwise a complete file or a
    // wanted restart would count as failed, and the text for a bad status or a failed write would
    // be lost behind the abort's message.
    if (complete416) co_return Attempt{Outcome::done, {}};
    if (restart) co_return Attempt{Outcome::restart, {}};
    if (!error.isEmpty()) co_return Attempt{Outcome::failed, error};
    if (reply->error() != QNetworkReply::NoError) co_return Attempt{Outcome::failed, reply->errorString()};
    if (!accepted) co_return Attempt{Outcome::failed, QStringLiteral("no answer from the server")};
    // A connection can end early without a reply error. With 150 bytes written of 200 this fails,
    // and the partial file stays on disk for the next attempt.
    if (expected >= 0 && written != expected) {
        co_return Attempt{Outcome::failed,
                          QStringLiteral("incomplete download: %1 of %2 bytes").arg(written).arg(expected)};
    }
    co_return Attempt{Outcome::done, {}};
}

// Files being written right now; a second download into the same file would interleave
// its bytes with the first one's.
struct FileClaim {
    // A manager deletes its replies without finishing them, so a download whose manager is gone
    // is never resumed and never lets go of its file: its claim no longer counts.
    QPointer<QNetworkAccessManager> manager;
    quint64 token = 0;
};

QHash<QString, FileClaim> &filesInFlight() {
    static QHash<QString, FileClaim> files;
    return files;
}

// Drops a claim whose manager has been destroyed, so the file is free again for the next download.
bool fileInFlight(const QString &path) {
    auto &files = filesInFlight();
    const auto it = files.constFind(path);
    if (it == files.constEnd()) return false;
    if (it->manager) return true;
    files.erase(it);
    return false;
}

constexpr std::chrono::milliseconds kInFlightPoll{25};

// Holds the claim on one file for the life of a fetchIntoFile call and gives it up on every way
// out, exceptions included. An object that never claimed has an empty path and releases nothing.
struct InFlight {
    QString path;
    quint64 token = 0;
    void claim(const QString &key, QNetworkAccessManager &nam) {
        static quint64 lastToken = 0;
        path = key;
        // Tells claims on the same file apart: if claim 1 was replaced by claim 2, the destructor
        // holding token 1 leaves the entry alone.
        token = ++lastToken;
        filesInFlight().insert(key, FileClaim{&nam, token});
    }
    ~InFlight() {
        if (path.isEmpty()) return;
        // Only its own claim: a stale one may have been taken over by a later download.
        auto &files = filesInFlight();
        const auto it = files.constFind(path);
        if (it != files.constEnd() && it->token == token) files.erase(it);
    }
};

}  // namespace

std::optional<QString> cacheFileNameFromUrl(const QUrl &url) {
    if (!url.isValid()) return std::nullopt;
    // Decoded first, so an encoded separator splits the name as well: a path ending in "a%5Cb.zip"
    // becomes "a/b.zip" and gives "b.zip". A path that ends in a slash leaves an empty name and
    // gives none.
    QString path = url.path(QUrl::FullyDecoded);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString name = path.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QChar(u'\0'))) {
        return std::nullopt;
    }
    return name;
}

void removeDownloadedFile(const QString &path) {
    QFile::remove(path);
    QFile::remove(notePath(path));
}

namespace {

// The download into one file. `trustedStart` >= 0: the caller vouches for that many bytes of
// the file even without a source note (a longer file is cut back to it).
QCoro::Task<DownloadResult> fetchIntoFile(QNetworkAccessManager &nam, CacheDownload d, QString path,
                                          qint64 trustedStart) {
    DownloadResult result;
    result.path = path;

    InFlight claim;
    const QString key = QFileInfo(result.path).absoluteFilePath();
    // One writer per file: a second download of it (a start-up begun again while the first one
    // still fetches) waits for the first, then finds the file whole or resumes it.
    while (fileInFlight(key)) {
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(kInFlightPoll);
        co_await pause;
    }
    // Nothing is awaited between the last look at the table and this line, so no other download on
    // the event loop can claim the file in between.
    claim.claim(key, nam);

    if (QFileInfo::exists(result.path) && !d.forced && trustedStart < 0) {
        // Only a file its note calls whole; a partial one goes on from where it ends.
        const auto note = readNote(result.path);
        // Answers from the disk alone, with no request sent.
        if (note && noteSaysWhole(*note, QFileInfo(result.path).size())) {
            result.ok = true;
            result.alreadyComplete = true;
            co_return result;
        }
    }

    // The remote length and validators decide whether the file on disk is part of it.
    qint64 remoteLength = -1;
    std::optional<SourceNote> remote;
    {
        QNetworkReply *head = nam.head(requestFor(d));
        co_await head;
        const int status = head->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // No HTTP answer at all ends the download before the file is opened, so a partial file is
        // left as it was.
        if (status == 0) {
            result.error = head->errorString();
            head->deleteLater();
            co_return result;
        }
        // Another status, such as from a server that refuses HEAD, is not fatal: the length stays
        // -1, there is no remote note, and the GET decides.
        if (status >= 200 && status < 300) {
            remoteLength = contentLength(head);
            remote = noteOf(head, d.url, remoteLength);
        }
        head->deleteLater();
    }

    QFile file(result.path);
    // ReadWrite creates a missing file but keeps the content of an existing one; WriteOnly alone
    // would truncate the bytes to be resumed.
    if (!file.open(QIODevice::ReadWrite)) {
        result.error =
            QStringLiteral("cannot open ") + result.path + QStringLiteral(": ") + file.errorString();
        co_return result;
    }
    std::optional<SourceNote> known = readNote(result.path);
    qint64 offset = file.size();
    if (trustedStart >= 0) {
        // With 500 bytes on disk and trustedStart 300 the last 200 are dropped; a shorter file
        // goes on from its own length.
        if (offset > trustedStart) {
            file.resize(trustedStart);
            offset = trustedStart;
        }
        // Stands in for the missing note, so the bytes the caller vouched for pass the source
        // check below. An existing note is not overridden: if it names another source, the file
        // still starts again.
        if (!known && remote) known = remote;
    }
    // Without a remote note there is nothing to compare, and having a note on disk is enough to
    // keep the bytes.
    const bool sameSource = known && (!remote || known->sameSource(*remote));
    // Bytes with no note, from another source, or more than the remote file holds (250 on disk,
    // 200 remote) cannot be its beginning. Dropping known as well keeps an old validator out of
    // If-Range.
    if (offset > 0 && (!sameSource || (remoteLength >= 0 && offset > remoteLength))) {
        file.resize(0);
        offset = 0;
        known.reset();
    }
    // Equal sizes prove completeness only because the source check has passed. An empty file needs
    // a matching note besides, since open() may have created it just now.
    if (remoteLength >= 0 && offset == remoteLength && (offset > 0 || sameSource)) {
        result.ok = true;
        result.alreadyComplete = true;
        markWhole(result.path);
        if (d.progress) d.progress(offset, remoteLength, 0.0);
        co_return result;
    }
    if (!known && remote) writeNote(result.path, *remote);

    // Two rounds allow one restart: the first may resume, the second begins at 0. A restart asked
    // for at offset 0 has nothing left to drop, so it ends the loop with the error below.
    for (int round = 0; round < 2; ++round) {
        // The file position must equal the offset asked for, as fetchFrom writes wherever the file
        // stands.
        file.seek(offset);
        const Attempt attempt = co_await fetchFrom(nam, d, file, offset, known, remoteLength);
        if (attempt.outcome == Outcome::done) {
            result.ok = true;
            // Closed before it is marked, so buffered bytes reach the file before its note calls
            // it whole.
            file.close();
            markWhole(result.path);
            co_return result;
        }
        if (attempt.outcome == Outcome::failed) {
            result.error = attempt.error;
            co_return result;
        }
        if (offset == 0) break;
        // The server's range did not continue this file: start it again.
        file.resize(0);
        offset = 0;
        known.reset();
    }
    result.error = QStringLiteral("the server's range does not match the file");
    co_return result;
}

// Takes its arguments by value because they must outlive the call that started it; the manager is
// only pointed to and has to stay alive by itself. A failed download and a thrown std::exception
// both end in onError.
QCoro::Task<> reportDownload(QNetworkAccessManager *nam, CacheDownload d,
                             std::function<void(const QString &)> onDone,
                             std::function<void(const QString &)> onError) {
    DownloadResult r;
    try {
        auto task = downloadFileToCache(*nam, std::move(d));
        r = co_await std::move(task);
    } catch (const std::exception &e) {
        r.ok = false;
        r.error = QString::fromUtf8(e.what());
    }
    // Nothing awaits this task: what a callback throws ends here rather than on the event loop.
    try {
        if (r.ok) {
            // If onDone throws, the handlers below only log it, so onError does not run for a
            // download that succeeded.
            if (onDone) onDone(QDir::cleanPath(r.path));
        } else if (onError) {
            onError(r.error);
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "download callback failed:" << e.what();
    } catch (...) {
        qWarning().noquote() << "download callback failed";
    }
}

}  // namespace

QCoro::Task<DownloadResult> downloadFileToCache(QNetworkAccessManager &nam, CacheDownload d) {
    DownloadResult result;
    const QString name = d.fileName;
    // The name must be a single path segment, so it cannot lead out of the folder: "../x" is
    // refused for its slash.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        result.error = QStringLiteral("bad file name for a download: ") + name;
        co_return result;
    }
    QString folder = d.folder.isEmpty() ? kelvaro::cacheFolder() : d.folder;
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("cannot make ") + folder;
        co_return result;
    }
    const QString path = folder + QLatin1Char('/') + name;
    // -1 vouches for nothing, so an existing file is kept only on the strength of its note.
    auto task = fetchIntoFile(nam, std::move(d), path, -1);
    co_return co_await std::move(task);
}

void downloadFileToCache(QNetworkAccessManager &nam, QString fileName, bool force,
                         std::function<void(const QString &path)> onDone, QUrl url, DownloadProgress onProgress,
                         QString folder, std::function<void(const QString &error)> onError) {
    CacheDownload d;
    d.fileName = std::move(fileName);
    d.forced = force;
    d.url = std::move(url);
    d.progress = std::move(onProgress);
    d.folder = std::move(folder);
    // Detached: it runs on by itself on the event loop.
    reportDownload(&nam, std::move(d), std::move(onDone), std::move(onError));
}

// Uses the same request settings as the downloads, so the size is asked for without compression
// and matches the bytes a download would store.
QCoro::Task<qint64> fetchRemoteSize(QNetworkAccessManager &nam, QUrl url) {
    CacheDownload d;
    d.url = url;
    QNetworkReply *head = nam.head(requestFor(d));
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(head,
                                                                   [](QNetworkReply *r) { r->deleteLater(); });
    co_await head;
    const int status = head->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status >= 300 || !head->hasRawHeader("Content-Length")) co_return -1;
    bool ok = false;
    // The whole text has to parse: "12x" or a negative number gives -1 just like a missing header.
    const qint64 size = head->rawHeader("Content-Length").trimmed().toLongLong(&ok);
    co_return ok && size >= 0 ? size : -1;
}

QCoro::Task<DownloadResult> downloadWithRange(QNetworkAccessManager &nam, RangedDownload job) {
    DownloadResult r;
    r.path = job.path;
    if (job.path.isEmpty() || !QDir().mkpath(QFileInfo(job.path).absolutePath())) {
        r.error = QStringLiteral("cannot make the folder of ") + job.path;
    } else {
        CacheDownload d;
        d.forced = true;
        d.url = job.url;
        d.progress = job.onProgress;
        try {
            // The path goes in directly, so the file name and folder of the request stay unset. A
            // negative start counts as 0, which drops whatever the file holds and fetches it from
            // the beginning.
            auto task = fetchIntoFile(nam, std::move(d), job.path, std::max<qint64>(job.start, 0));
            r = co_await std::move(task);
        } catch (const std::exception &e) {
            r.ok = false;
            r.error = QString::fromUtf8(e.what());
        }
    }
    // Runs outside the try block, so an exception from a callback reaches whoever awaits this task
    // instead of being taken for a failed download.
    if (r.ok) {
        if (job.onDone) job.onDone(QDir::cleanPath(r.path));
    } else if (job.onError) {
        job.onError(r.error);
    }
    co_return r;
}

}  // namespace kelvaro::downloads
