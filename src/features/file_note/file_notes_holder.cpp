#include "features/file_note/file_notes_holder.h"

#include <QDebug>
#include <QPointer>
#include <algorithm>

#include "common/json_reader.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/toast.h"
#include "common/media_cache.h"
#include "data/sync/import/json_readers.h"
#include "data/sync/settings_service.h"
#include "data/sync/store_access.h"
#include "network/media_upload.h"

namespace kelvaro::file_note {

namespace {

constexpr std::int64_t kTextType = 1;
constexpr std::int64_t kVoiceType = 2;
constexpr std::int64_t kImageType = 3;
constexpr std::int64_t kVideoType = 4;
const QString kAudioMime = QStringLiteral("audio/mp4");
const QString kActivityNotify = QStringLiteral("activity_notify");

std::optional<ThreadRole> roleOf(const std::optional<db::User> &user) {
    return user && user->accountKind == db::AccountKind::user ? ThreadRole::admin : ThreadRole::agent;
}

QString profileImageOrDefault(const db::User &user) {
    return user.image && !user.image->isEmpty() ? *user.image : defaultProfilePictureUrl();
}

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
    const QString first = documents.value(0);
    switch (type) {
        case db::NoteMessageType::text:
            m.kind = ThreadMessageKind::text;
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

std::int64_t mediaTypeOf(ThreadMessageKind kind) {
    switch (kind) {
        case ThreadMessageKind::video:
            return kVideoType;
        case ThreadMessageKind::image:
            return kImageType;
        case ThreadMessageKind::audio:
            return kVoiceType;
        case ThreadMessageKind::text:
            break;
    }
    return kTextType;
}

}  // namespace

FileNotesStateHolder::FileNotesStateHolder(FileNotesServices services, QObject *parent)
    : StateHolder(FileNotesScreenState{}, parent),
      services_(std::move(services)),
      service_(std::make_shared<sync::FileNoteService>(*services_.local, *services_.hub)) {
    if (!services_.uploadVoice) services_.uploadVoice = signedInVoiceUpload(services_.hub, services_.local);
}

FileNotesStateHolder::~FileNotesStateHolder() {
    closeHolder();
}

void FileNotesStateHolder::closeHolder() {
    if (subscriptions_) subscriptions_->close();
    close();
}

std::optional<ThreadMessage> FileNotesStateHolder::quotedMessageOf(const QString &serverId) const {
    const auto note = service_->findFileNote(serverId);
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

std::optional<ThreadMessage> FileNotesStateHolder::liveMessageOf(const db::FileNote &note,
                                                                 const std::optional<QString> &quoteId) const {
    auto m = bareMessageOf(note);
    if (!m) return std::nullopt;
    const auto author = authorOf(note);
    m->author.name = author ? author->fullName.value_or(QString()) : QString();
    m->author.id = author ? author->serverId.value_or(QString()) : QString();
    m->author.picture = author ? profileImageOrDefault(*author) : defaultProfilePictureUrl();
    m->author.role = roleOf(author);
    if (m->kind == ThreadMessageKind::image || m->kind == ThreadMessageKind::video)
        m->metadata = captionMap(note.message.value_or(QString()));
    if (quoteId) {
        if (auto quote = quotedMessageOf(*quoteId)) m->repliedMessage = std::make_shared<const ThreadMessage>(*quote);
    }
    return m;
}

void FileNotesStateHolder::linkToFile(const db::FileNote &note) {
    auto &file = mutableState().file;
    if (!file) return;
    auto box = services_.local->store()->box<db::File>();
    auto stored = box.get(file->file.id);
    if (!stored) return;
    bool linked = false;
    for (const auto &n : stored->notes.items()) linked = linked || n->id == note.id;
    if (!linked) {
        stored->notes.add(note);
        box.put(*stored);
    }
}

void FileNotesStateHolder::emitTargets(bool clearEdit, bool clearReply) {
    FileNotesScreenState next = state();
    next.status = FileNotesStatus::normal;
    if (clearEdit) next.editTarget.reset();
    if (clearReply) next.replyTarget.reset();
    emitState(std::move(next));
}

void FileNotesStateHolder::handle(const FileNotesStarted &e) {
    std::int64_t fileId = 0;
    try {
        const QByteArray bytes = e.query.toUtf8();
        const Json args = parseJsonBounded(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        fileId = sync::jsonInt(args, "file_id").value_or(0);
    } catch (const std::exception &error) {
        qWarning().noquote() << "file notes: cannot read the arguments:" << error.what();
        return;
    }
    sync::LocalStore &local = *services_.local;
    sync::AccountScope scope = sync::currentAccount(local);
    const auto file = fileId > 0 ? local.store()->box<db::File>().get(db::Id(fileId)) : std::nullopt;
    const db::Settings settings = sync::getSettings(local.entityBox<sync::SettingsRepository>());
    if (!file) return;

    const auto me = sync::currentUser(local);
    ThreadAuthor current;
    current.name = me && me->fullName ? *me->fullName : kDeletedUserName;
    current.id = me ? me->serverId.value_or(QString()) : QString();
    current.picture = me ? me->image.value_or(QString()) : QString();
    current.role = roleOf(me);

    ThreadMessages &list = messages();
    list.clear();
    for (const db::FileNote &note : service_->loadNotesOfFile(file->serverId.value_or(QString()))) {
        auto m = bareMessageOf(note);
        if (!m) continue;
        const auto author = authorOf(note);
        m->author.name = author && author->fullName ? *author->fullName : (author ? QString() : kDeletedUserName);
        m->author.id = author ? author->serverId.value_or(QString()) : QString();
        m->author.picture = author ? profileImageOrDefault(*author) : defaultProfilePictureUrl();
        m->author.role = roleOf(author);
        if (auto quote = quotedMessageOf(note.repliedTo.value_or(QString())))
            m->repliedMessage = std::make_shared<const ThreadMessage>(*quote);
        if (m->kind != ThreadMessageKind::text) m->metadata = captionMap(note.message.value_or(QString()));
        list.push_back(std::move(*m));
    }

    subscriptions_ = std::make_unique<PageSubscriptions>(
        *services_.emitter, timedListenerId(QString::fromLatin1(listener_id::kFileNotePagePrefix)));
    QPointer<FileNotesStateHolder> self(this);
    subscriptions_->on(kActivityNotify, [self](const std::optional<Json> &payload) {
        if (self) self->onFileNotesActivity(payload);
    });

    FileNotesScreenState next = state();
    next.status = FileNotesStatus::normal;
    next.accountScope = scope;
    next.file = db::FileItem{*file};
    next.currentAuthor = current;
    next.scrollController = std::make_shared<ThreadScrollController>();
    next.inputController = std::make_shared<NoteInputController>();
    next.chatColorIndex = settings.chatColor;
    emitState(std::move(next));
}

void FileNotesStateHolder::onFileNotesActivity(const std::optional<Json> &payload) {
    if (isClosed() || !payload || !payload->is_object()) return;
    QString type;
    QString fileId;
    std::optional<QString> id;
    QStringList ids;
    try {
        type = sync::jsonRequiredString(*payload, "type");
        fileId = sync::jsonRequiredString(*payload, "fileId");
        id = sync::jsonString(*payload, "id");
        if (const Json *list = sync::jsonList(*payload, "ids"))
            for (const Json &item : *list) ids << sync::jsonElementString(item, "ids");
    } catch (const std::exception &error) {
        qWarning().noquote() << "file notes: live change not read:" << error.what();
        return;
    }
    if (type == QLatin1String("create") || type == QLatin1String("edit")) {
        if (!id) return;
        add(FileNoteChanged{*id, type == QLatin1String("create") ? FileNoteChangeType::create : FileNoteChangeType::edit,
                            fileId});
    } else if (type == QLatin1String("delete")) {
        for (const QString &each : ids) add(FileNoteChanged{each, FileNoteChangeType::remove, fileId});
    }
}

void FileNotesStateHolder::handle(const FileNoteChanged &e) {
    const auto &file = state().file;
    if (!file || file->file.serverId.value_or(QString()) != e.fileServerId) return;
    ThreadMessages &list = messages();
    if (e.type == FileNoteChangeType::remove) {
        removeThreadMessages(list, e.noteId);
    } else if (const auto note = service_->findFileNote(e.noteId)) {
        if (auto m = liveMessageOf(*note, note->repliedTo)) {
            // A note already in the thread (its own send answered first) is replaced, never
            // shown twice.
            const int at = threadPositionOf(list, m->id);
            removeThreadMessages(list, m->id);
            // A text keeps its place; a picture, video or voice note moves to the top.
            const int insertAt = m->kind == ThreadMessageKind::text && at >= 0 ? std::min<int>(at, int(list.size())) : 0;
            list.insert(list.begin() + insertAt, std::move(*m));
        }
    }
    emitTargets(true, true);
}

QCoro::Task<> FileNotesStateHolder::handle(const FileNoteTextSent &e) {
    const PendingSend sending(pending_);
    if (e.text.isEmpty()) {
        showToast(kEmptyNoteText);
        co_return;
    }
    const auto &s = state();
    if (!s.file) co_return;
    QPointer<FileNotesStateHolder> self(this);
    auto service = service_;
    const QString propertyId = s.file->file.serverId.value_or(QString());
    const std::int64_t propertyType = s.file->file.propertyType;
    const std::optional<ThreadMessage> edit = s.editTarget;
    const std::optional<ThreadMessage> reply = s.replyTarget;
    const std::shared_ptr<NoteInputController> input = s.inputController;
    std::optional<db::FileNote> saved;
    if (!edit) {
        auto pending = service->saveFileNote(propertyId, std::nullopt, propertyType,
                                             reply ? std::optional<QString>(reply->id) : std::nullopt, kTextType, {},
                                             e.text);
        saved = co_await std::move(pending);
        if (!self) co_return;
        if (saved) {
            linkToFile(*saved);
            if (auto m = liveMessageOf(*saved, reply ? std::optional<QString>(reply->id) : std::nullopt))
                putOnTop(messages(), std::move(*m));
        }
    } else if (edit->kind == ThreadMessageKind::text) {
        auto pending = service->saveFileNote(propertyId, edit->id, propertyType, std::nullopt, kTextType, {}, e.text);
        saved = co_await std::move(pending);
        if (!self) co_return;
        if (saved) {
            linkToFile(*saved);
            ThreadMessages &list = messages();
            const int at = threadPositionOf(list, edit->id);
            if (at >= 0) list[std::size_t(at)] = copyTextMessage(list[std::size_t(at)], saved->message.value_or(QString()));
        }
    } else {
        auto pending = service->saveFileNote(propertyId, edit->id, propertyType, std::nullopt, mediaTypeOf(edit->kind),
                                             {edit->address}, e.text);
        saved = co_await std::move(pending);
        if (!self) co_return;
        if (saved) {
            linkToFile(*saved);
            ThreadMessages &list = messages();
            const int at = threadPositionOf(list, edit->id);
            if (at >= 0) {
                QVariantMap meta = list[std::size_t(at)].metadata.value_or(QVariantMap());
                meta.insert(QStringLiteral("message"), e.text);
                list[std::size_t(at)].metadata = meta;
            }
        }
    }
    // A failed send keeps what was typed and what was being edited or answered, so the user can
    // try again; a saved one empties the input unless more was typed meanwhile.
    if (saved) {
        if (input && input->text == e.text) input->text.clear();
        emitTargets(true, true);
    } else {
        emitTargets(false, false);
    }
}

QCoro::Task<> FileNotesStateHolder::handle(const FileNoteMediaSent &e) {
    const PendingSend sending(pending_);
    const auto &s = state();
    if (!s.file) co_return;
    QPointer<FileNotesStateHolder> self(this);
    auto service = service_;
    const std::int64_t type = isImagePath(e.address) ? kImageType : kVideoType;
    const std::optional<QString> replyId =
        s.replyTarget ? std::optional<QString>(s.replyTarget->id) : std::nullopt;
    // Always a new note: a note being edited never becomes a media note.
    auto pending = service->saveFileNote(s.file->file.serverId.value_or(QString()), std::nullopt,
                                         s.file->file.propertyType, replyId, type, {e.address}, e.caption);
    const auto saved = co_await std::move(pending);
    if (!self || !saved) co_return;
    linkToFile(*saved);
    if (auto m = liveMessageOf(*saved, replyId)) putOnTop(messages(), std::move(*m));
    emitTargets(true, true);
}

QCoro::Task<> FileNotesStateHolder::handle(const VoiceNoteRecorded &e) {
    const PendingSend sending(pending_);
    if (!state().file) co_return;
    QPointer<FileNotesStateHolder> self(this);
    auto service = service_;
    auto upload = services_.uploadVoice;
    auto uploading = upload(e.path);
    const std::optional<QString> address = co_await std::move(uploading);
    if (!self) co_return;
    if (!address || address->isEmpty()) {
        showToast(kVoiceUploadFailed, true);
        co_return;
    }
    const auto &s = state();
    const std::optional<QString> replyId =
        s.replyTarget ? std::optional<QString>(s.replyTarget->id) : std::nullopt;
    // Always a new note: a note being edited never becomes a voice note.
    auto pending = service->saveFileNote(s.file->file.serverId.value_or(QString()), std::nullopt,
                                         s.file->file.propertyType, replyId, kVoiceType, {*address}, QString());
    const auto saved = co_await std::move(pending);
    if (!self || !saved) co_return;
    linkToFile(*saved);
    if (auto m = liveMessageOf(*saved, replyId)) {
        m->metadata.reset();
        putOnTop(messages(), std::move(*m));
    }
    emitTargets(true, true);
}

QCoro::Task<> FileNotesStateHolder::handle(const FileNoteDeleteRequested &e) {
    const PendingSend sending(pending_);
    QPointer<FileNotesStateHolder> self(this);
    auto service = service_;
    auto pending = service->deleteFileNote(e.serverId);
    const bool removed = co_await std::move(pending);
    if (!self || !removed) co_return;
    removeThreadMessages(messages(), e.serverId);
    emitTargets(false, false);
}

void FileNotesStateHolder::handle(const FileNoteEditStarted &e) {
    if (const auto &input = state().inputController)
        input->text = e.message.kind == ThreadMessageKind::text ? e.message.text : e.message.caption();
    FileNotesScreenState next = state();
    next.editTarget = e.message;
    next.replyTarget.reset();
    emitState(std::move(next));
}

void FileNotesStateHolder::handle(const FileNoteReplyStarted &e) {
    FileNotesScreenState next = state();
    next.replyTarget = e.message;
    next.editTarget.reset();
    emitState(std::move(next));
}

void FileNotesStateHolder::handle(const FileNoteComposeCancelled &) {
    FileNotesScreenState next = state();
    next.replyTarget.reset();
    next.editTarget.reset();
    emitState(std::move(next));
}

void FileNotesStateHolder::handle(const FileNoteMessageReplaced &e) {
    ThreadMessages &list = messages();
    if (e.position >= 0 && std::size_t(e.position) < list.size()) list[std::size_t(e.position)] = e.message;
    emitState(state());
}

void FileNotesStateHolder::handle(const ChatColorChosen &e) {
    sync::LocalStore &local = *services_.local;
    db::Settings settings = sync::getSettings(local.entityBox<sync::SettingsRepository>());
    settings.chatColor = e.index;
    sync::SettingsService(local, services_.settingsChanged).saveSettingsAndNotify(settings);
    FileNotesScreenState next = state();
    next.chatColorIndex = e.index;
    emitState(std::move(next));
}

void FileNotesStateHolder::handle(const ChatPaletteToggled &e) {
    FileNotesScreenState next = state();
    next.paletteShown = e.shown;
    emitState(std::move(next));
}

}  // namespace kelvaro::file_note
