/*
 * Runs the sends, edits, deletes and compose targets of a message thread on state that its holder
 * owns. Each asynchronous step checks the channel, awaits the call, makes sure the owner still
 * lives, asks fields_() anew and then changes the state and publishes it. Pointers from fields_()
 * must not be kept across an await. The messages and editTarget pointers are used unchecked and
 * must be set; replyTarget and input may be null.
 */
#include "features/shared/thread/thread_core.h"

#include <QFile>
#include <QFileInfo>

#include "common/media_cache.h"
#include "common/widgets/toast.h"
#include "network/channel_api.h"

namespace kelvaro::thread {

namespace {

// Matches by id, so a target chosen anew while a call was out does not match the old id and stays.
// An empty target matches nothing.
bool names(const std::optional<ThreadMessage> &target, const QString &id) {
    return target && target->id == id;
}

// The recorder's files are ".m4a"; nothing else the path might name is removed.
void dropRecording(const QString &path) {
    // Only the last suffix counts, in either case: rec.M4A is removed, rec.m4a.txt stays.
    if (QFileInfo(path).suffix().compare(QLatin1String("m4a"), Qt::CaseInsensitive) == 0) QFile::remove(path);
}

}  // namespace

std::int64_t threadTypeCode(ThreadMessageKind kind) {
    switch (kind) {
        case ThreadMessageKind::text:
            break;
        case ThreadMessageKind::audio:
            return 2;
        case ThreadMessageKind::image:
            return 3;
        case ThreadMessageKind::video:
            return 4;
    }
    // Text, and any value outside the cases above, gets code 1.
    return 1;
}

// By default the answer replaces the shown message whole. The shown message and the sent text are
// there for channels that override this.
ThreadMessage ThreadChannel::edited(const ThreadMessage &, const ThreadMessage &answer,
                                    const QString &) const {
    return answer;
}

ThreadCore::ThreadCore(QObject *owner, std::function<ThreadFields()> fields, std::function<void()> publish,
                       std::shared_ptr<ThreadChannel> channel, VoiceUpload uploadVoice)
    : owner_(owner),
      fields_(std::move(fields)),
      publish_(std::move(publish)),
      channel_(std::move(channel)),
      uploadVoice_(std::move(uploadVoice)) {}

std::optional<QString> ThreadCore::replyId() {
    const ThreadFields f = fields_();
    // Two ways to have no reply: a null pointer means the thread takes none, an empty optional
    // that none is chosen.
    if (!f.replyTarget || !*f.replyTarget) return std::nullopt;
    return (*f.replyTarget)->id;
}

QCoro::Task<> ThreadCore::sendText(QString text) {
    const PendingSend sending(pending_);
    // The text is checked first, so a refused one is reported to the user even while the thread is
    // closed.
    if (!channel_->acceptsText(text) || !channel_->isOpen()) co_return;
    QPointer<QObject> alive(owner_);
    // The local copy keeps the channel alive over the await, when the owner and this core with it
    // may go away.
    auto channel = channel_;
    // Copied, because the user may pick another target before the answer comes; the answer must
    // land on the message that was sent for editing.
    const std::optional<ThreadMessage> edit = *fields_().editTarget;
    ThreadPost post;
    post.text = text;
    if (edit) {
        // A caption edit keeps the media it describes.
        post.type = threadTypeCode(edit->kind);
        if (edit->kind != ThreadMessageKind::text) post.links = QStringList{edit->address};
    } else {
        // Only a new message carries a reply. For an edit the id stays empty, so the cleanup below
        // leaves the reply target alone.
        post.replyId = replyId();
    }
    // Copied before post is moved into the call, since the id is needed again after the answer.
    const std::optional<QString> reply = post.replyId;
    auto call = channel->send(edit ? std::optional<QString>(edit->id) : std::nullopt, std::move(post));
    const std::optional<ThreadMessage> answer = co_await std::move(call);
    // Members such as fields_ and publish_ may be gone with the owner, so nothing of this object
    // is touched before this check.
    if (!alive) co_return;
    const ThreadFields f = fields_();
    if (answer) {
        std::vector<ThreadMessage> &list = *f.messages;
        // -1 also stands for a new message, so it takes the same path as an edit whose message is
        // no longer listed.
        const int at = edit ? threadPositionOf(list, edit->id) : -1;
        // An edit keeps its place; one of a message no longer shown goes on top, as a new one.
        if (at >= 0)
            list[std::size_t(at)] = channel->edited(list[std::size_t(at)], *answer, text);
        else
            putOnTop(list, *answer);
        // More typed, or another target chosen, while this one was on its way: those stay.
        if (f.input && f.input->text == text) f.input->text.clear();
        if (edit && names(*f.editTarget, edit->id)) f.editTarget->reset();
        if (reply && f.replyTarget && names(*f.replyTarget, *reply)) f.replyTarget->reset();
    }
    // Published after a refusal too, with the text and targets unchanged.
    publish_();
}

QCoro::Task<> ThreadCore::sendMedia(QString address, QString caption) {
    // Whatever isImagePath does not accept goes out as a video.
    const auto kind = isImagePath(address) ? ThreadMessageKind::image : ThreadMessageKind::video;
    // An empty address gives an empty list, on which sendNew stops before any call.
    const QStringList links = address.isEmpty() ? QStringList() : QStringList{address};
    return sendNew(ThreadPost{threadTypeCode(kind), std::move(caption), links, {}});
}

QCoro::Task<> ThreadCore::sendVoice(QString path) {
    const PendingSend sending(pending_);
    if (!channel_->isOpen()) co_return;
    QPointer<QObject> alive(owner_);
    auto channel = channel_;
    auto upload = uploadVoice_;
    auto uploading = upload(path);
    const std::optional<QString> address = co_await std::move(uploading);
    // The recording is not needed once its upload has ended, whichever way.
    dropRecording(path);
    // The recording is dropped above this check, as a free function needs no owner and the file
    // must go even if the thread was closed meanwhile.
    if (!alive) co_return;
    // No address and an empty one both count as a failed upload.
    if (!address || address->isEmpty()) {
        if (const QString why = channel->voiceUploadFailedText(); !why.isEmpty()) showToast(why, true);
        co_return;
    }
    auto sendingVoice =
        sendNew(ThreadPost{threadTypeCode(ThreadMessageKind::audio), QString(), {*address}, {}});
    co_await std::move(sendingVoice);
}

QCoro::Task<> ThreadCore::sendNew(ThreadPost post) {
    const PendingSend sending(pending_);
    // Asked again for a voice: the thread may have closed while the recording was uploading.
    if (post.links.isEmpty() || !channel_->isOpen()) co_return;
    QPointer<QObject> alive(owner_);
    auto channel = channel_;
    // Read at the moment of sending, so a voice answers the target that stands when its upload
    // ends, not the one at recording time.
    post.replyId = replyId();
    const std::optional<QString> reply = post.replyId;
    auto call = channel->send(std::nullopt, std::move(post));
    std::optional<ThreadMessage> answer = co_await std::move(call);
    // Without an answer the state is left as it was and nothing is published.
    if (!alive || !answer) co_return;
    const ThreadFields f = fields_();
    putOnTop(*f.messages, std::move(*answer));
    if (reply && f.replyTarget && names(*f.replyTarget, *reply)) f.replyTarget->reset();
    if (channel->newMessageEndsEdit()) f.editTarget->reset();
    publish_();
}

QCoro::Task<> ThreadCore::remove(QString id) {
    const PendingSend sending(pending_);
    // Without an id there is nothing to address: no request goes to the bare collection path.
    if (!isOnePathSegment(id)) co_return;
    QPointer<QObject> alive(owner_);
    auto channel = channel_;
    auto removing = channel->remove(id);
    const bool removed = co_await std::move(removing);
    if (!alive || !removed) co_return;
    const ThreadFields f = fields_();
    removeThreadMessages(*f.messages, id);
    // A deleted message can no longer be edited or answered.
    if (names(*f.editTarget, id)) f.editTarget->reset();
    if (f.replyTarget && names(*f.replyTarget, id)) f.replyTarget->reset();
    publish_();
}

void ThreadCore::startEdit(const ThreadMessage &message) {
    if (!isOnePathSegment(message.id) || !channel_->canEdit(message)) return;
    const ThreadFields f = fields_();
    // For media the composer gets the caption, which sendText sends back as text along with the
    // media address.
    if (f.input) f.input->text = message.kind == ThreadMessageKind::text ? message.text : message.caption();
    *f.editTarget = message;
    // Edit and reply exclude each other: starting one ends the other.
    if (f.replyTarget) f.replyTarget->reset();
    publish_();
}

void ThreadCore::startReply(const ThreadMessage &message) {
    const ThreadFields f = fields_();
    // In a thread without replies the event is dropped, and an edit under way goes on.
    if (!f.replyTarget) return;
    *f.replyTarget = message;
    f.editTarget->reset();
    publish_();
}

void ThreadCore::cancelCompose() {
    const ThreadFields f = fields_();
    f.editTarget->reset();
    if (f.replyTarget) f.replyTarget->reset();
    publish_();
}

void ThreadCore::replace(int position, const ThreadMessage &message) {
    std::vector<ThreadMessage> &list = *fields_().messages;
    // With three messages, positions 0 to 2 are replaced; -1 or 3 is ignored and nothing is
    // published.
    if (position < 0 || std::size_t(position) >= list.size()) return;
    list[std::size_t(position)] = message;
    publish_();
}

}  // namespace kelvaro::thread
