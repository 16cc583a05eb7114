/*
 * Converts stored file notes into thread messages and carries out sending, editing and deleting
 * for a file's note thread. The three message builders share bareMessageOf for the content by kind
 * and then add author, caption and quote, each with its own fallbacks. Sending goes through the
 * service, links the stored note to its file and returns the message to show; a note of unknown
 * kind yields no message.
 */
#include "features/file_note/file_note_thread.h"

#include <QVariantMap>

#include "common/media_cache.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/toast.h"

namespace kelvaro::file_note {

namespace {

const QString kAudioMime = QStringLiteral("audio/mp4");

// A missing image and an empty one are treated alike, and both give the default picture.
QString profileImageOrDefault(const db::User &user) {
    return user.image && !user.image->isEmpty() ? *user.image : defaultProfilePictureUrl();
}

// Gives none when the note's user relation leads to no stored user; the callers then choose their
// own substitute name and picture.
std::optional<db::User> authorOf(const db::FileNote &note) {
    auto target = note.userId.target();
    if (!target) return std::nullopt;
    return *target;
}

QVariantMap captionMap(const QString &text) {
    return QVariantMap{{QStringLiteral("message"), text}};
}

// The message of a note by its kind, its author and quote still to be set.
std::optional<ThreadMessage> bareMessageOf(const db::FileNote &note) {
    const auto type = note.messageType.value_or(db::NoteMessageType::unknown);
    ThreadMessage m;
    m.createdAt = note.createdDate;
    m.id = note.serverId.value_or(QString());
    const QStringList documents = note.documents.value_or(QStringList());
    // An empty document list gives an empty string here instead of an access out of range, so such
    // a media note still becomes a message, with an empty address.
    const QString first = documents.value(0);
    switch (type) {
        case db::NoteMessageType::text:
            m.kind = ThreadMessageKind::text;
            // Text notes are complete at this point and return early; the media kinds break out of
            // the switch to share the name, address and size set below it.
            m.text = note.message.value_or(QString());
            return m;
        case db::NoteMessageType::voice:
            m.kind = ThreadMessageKind::audio;
            m.durationMs = -1;
            m.mimeType = kAudioMime;
            break;
        case db::NoteMessageType::image:
            m.kind = ThreadMessageKind::image;
            break;
        case db::NoteMessageType::video:
            m.kind = ThreadMessageKind::video;
            break;
        case db::NoteMessageType::unknown:
            return std::nullopt;
    }
    m.name = fileBaseName(first);
    m.address = first;
    m.size = 1;
    return m;
}

}  // namespace

// A missing user counts as agent; the result always holds a role, although its type is optional.
std::optional<ThreadRole> noteRoleOf(const std::optional<db::User> &user) {
    return user && user->accountKind == db::AccountKind::user ? ThreadRole::admin : ThreadRole::agent;
}

std::optional<ThreadMessage> loadedNoteMessage(const sync::FileNoteService &service, const db::FileNote &note) {
    auto m = bareMessageOf(note);
    if (!m) return std::nullopt;
    const auto author = authorOf(note);
    // Three cases: a known name is used, a user without a name gives an empty one, and a missing
    // user gives kDeletedUserName.
    m->author.name = author && author->fullName ? *author->fullName : (author ? QString() : kDeletedUserName);
    m->author.id = author ? author->serverId.value_or(QString()) : QString();
    m->author.picture = author ? profileImageOrDefault(*author) : defaultProfilePictureUrl();
    m->author.role = noteRoleOf(author);
    if (auto quote = quotedNoteMessage(service, note.repliedTo.value_or(QString())))
        m->repliedMessage = std::make_shared<const ThreadMessage>(*quote);
    if (m->kind != ThreadMessageKind::text) m->metadata = captionMap(note.message.value_or(QString()));
    return m;
}

// Builds the quoted message without following that note's own reply, so quotes are one level deep
// and notes that reply to each other cannot recurse. Unlike the other builders, it uses
// kDeletedUserName for an unnamed author too, leaves the picture empty when the author is missing
// and sets no role.
std::optional<ThreadMessage> quotedNoteMessage(const sync::FileNoteService &service, const QString &serverId) {
    const auto note = service.findFileNote(serverId);
    if (!note) return std::nullopt;
    auto m = bareMessageOf(*note);
    if (!m) return std::nullopt;
    const auto author = authorOf(*note);
    m->author.name = author && author->fullName ? *author->fullName : kDeletedUserName;
    m->author.id = author ? author->serverId.value_or(QString()) : QString();
    m->author.picture = author ? profileImageOrDefault(*author) : QString();
    const QString message = note->message.value_or(QString());
    switch (m->kind) {
        case ThreadMessageKind::text:
            break;
        case ThreadMessageKind::audio:
            // A media quote needs words to show: a voice note with the message "call back" quotes
            // that, one with an empty message quotes kVoiceNoteQuote.
            m->metadata = captionMap(message.isEmpty() ? kVoiceNoteQuote : message);
            m->mimeType.reset();
            break;
        case ThreadMessageKind::image:
            m->metadata = captionMap(message.isEmpty() ? kImageQuote : message);
            break;
        case ThreadMessageKind::video:
            m->metadata = captionMap(message.isEmpty() ? kVideoQuote : message);
            break;
    }
    return m;
}

// The quote comes from quoteId rather than from the note, so the caller decides which reply is
// shown. A missing author gets an empty name here, and an audio message gets no caption.
std::optional<ThreadMessage> liveNoteMessage(const sync::FileNoteService &service, const db::FileNote &note,
                                             const std::optional<QString> &quoteId) {
    auto m = bareMessageOf(note);
    if (!m) return std::nullopt;
    const auto author = authorOf(note);
    m->author.name = author ? author->fullName.value_or(QString()) : QString();
    m->author.id = author ? author->serverId.value_or(QString()) : QString();
    m->author.picture = author ? profileImageOrDefault(*author) : defaultProfilePictureUrl();
    m->author.role = noteRoleOf(author);
    if (m->kind == ThreadMessageKind::image || m->kind == ThreadMessageKind::video)
        m->metadata = captionMap(note.message.value_or(QString()));
    if (quoteId) {
        if (auto quote = quotedNoteMessage(service, *quoteId))
            m->repliedMessage = std::make_shared<const ThreadMessage>(*quote);
    }
    return m;
}

bool FileNoteThread::acceptsText(const QString &text) const {
    if (!text.isEmpty()) return true;
    showToast(kEmptyNoteText);
    return false;
}

// Reads the file again from the store, so the check runs on its current notes and not on the copy
// in file_. The note must already be stored, since it is compared by its local id; an edited note
// that is already linked causes no second link and no write.
void FileNoteThread::linkToFile(const db::FileNote &note) const {
    if (!file_) return;
    auto box = local_->store()->box<db::File>();
    auto stored = box.get(file_->id);
    if (!stored) return;
    bool linked = false;
    for (const auto &n : stored->notes.items()) linked = linked || n->id == note.id;
    if (!linked) {
        stored->notes.add(note);
        box.put(*stored);
    }
}

QCoro::Task<std::optional<ThreadMessage>> FileNoteThread::send(std::optional<QString> editId,
                                                               thread::ThreadPost post) {
    if (!file_) co_return std::nullopt;
    // The coroutine keeps its own copy of the service handle for use after the wait.
    auto service = service_;
    const bool edit = editId.has_value();
    auto pending =
        service->saveFileNote(file_->serverId.value_or(QString()), std::move(editId), file_->propertyType,
                              post.replyId, post.type, std::move(post.links), std::move(post.text));
    const std::optional<db::FileNote> saved = co_await std::move(pending);
    if (!saved) co_return std::nullopt;
    linkToFile(*saved);
    // An edit sends no reply target, so its quote is taken from the stored record; a new note uses
    // the one from the post.
    co_return liveNoteMessage(*service, *saved, edit ? saved->repliedTo : post.replyId);
}

QCoro::Task<bool> FileNoteThread::remove(QString id) {
    auto service = service_;
    auto pending = service->deleteFileNote(std::move(id));
    const bool removed = co_await std::move(pending);
    co_return removed;
}

// A text message takes the text of the service's answer. A media message keeps everything shown,
// including its other metadata, and only the "message" caption is replaced by the typed text.
ThreadMessage FileNoteThread::edited(const ThreadMessage &shown, const ThreadMessage &answer,
                                     const QString &text) const {
    if (shown.kind == ThreadMessageKind::text) return copyTextMessage(shown, answer.text);
    ThreadMessage next = shown;
    QVariantMap meta = next.metadata.value_or(QVariantMap());
    meta.insert(QStringLiteral("message"), text);
    next.metadata = meta;
    return next;
}

}  // namespace kelvaro::file_note
