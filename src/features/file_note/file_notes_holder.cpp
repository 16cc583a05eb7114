/*
 * Turns page events and live activity into states of one file's notes thread. The start event
 * opens the file, fills the message list, subscribes to activity and publishes the first loaded
 * state. Incoming activity is not applied directly: it is read into FileNoteChanged events, which
 * the holder queues to itself through add(). States hold the message list by pointer, so handlers
 * change it in place and then emit a state to make the change seen. Deletes and sends go to the
 * thread core, which reaches the same list and the edit and reply targets through a callback.
 */
#include "features/file_note/file_notes_holder.h"

#include <QDebug>
#include <QPointer>
#include <algorithm>

#include "data/sync/import/json_readers.h"
#include "data/sync/settings_service.h"
#include "data/sync/store_access.h"
#include "features/shared/routes/thread_routes.h"

namespace kelvaro::file_note {

namespace {

const QString kActivityNotify = QStringLiteral("activity_notify");

}  // namespace

FileNotesStateHolder::FileNotesStateHolder(FileNotesServices services, QObject *parent)
    : StateHolder(FileNotesScreenState{}, parent),
      services_(std::move(services)),
      service_(std::make_shared<sync::FileNoteService>(*services_.local, *services_.hub)),
      thread_(std::make_shared<FileNoteThread>(*services_.local, service_)) {
    // Reads services_, not the constructor's argument, which has been moved from by now. It must
    // run before the core is built, because the core is handed uploadVoice there.
    if (!services_.uploadVoice) services_.uploadVoice = signedInVoiceUpload(services_.hub, services_.local);
    core_ = std::make_unique<thread::ThreadCore>(
        this,
        [this] {
            // Fetched on each call instead of held by the core, since the start event puts a new
            // inputController in the state.
            FileNotesScreenState &s = mutableState();
            return thread::ThreadFields{s.messages.get(), &s.editTarget, &s.replyTarget,
                                        s.inputController.get()};
        },
        [this] { emitState(state()); }, thread_, services_.uploadVoice);
}

FileNotesStateHolder::~FileNotesStateHolder() {
    closeHolder();
}

void FileNotesStateHolder::closeHolder() {
    // Null when no start event got as far as subscribing. The destructor calls this method too, so
    // after an explicit close it runs a second time.
    if (subscriptions_) subscriptions_->close();
    close();
}

bool FileNotesStateHolder::referenceKnown(const QString &code) {
    // A miss clears the kept file as well, so a card can't be built from an earlier reference.
    lastReference_ = sync::findRecordByIdText(services_.local->entityBox<sync::FileRepository>(), code);
    return lastReference_.has_value();
}

std::optional<FileNotesStateHolder::ReferenceCard> FileNotesStateHolder::referenceCard(const QString &code) {
    std::optional<db::File> file;
    // The kept file is used only when its code, written in decimal, equals the text exactly: 12
    // serves "12", but "012" goes back to the store.
    if (lastReference_ && QString::number(lastReference_->autoCode) == code) file = lastReference_;
    else file = sync::findRecordByIdText(services_.local->entityBox<sync::FileRepository>(), code);
    if (!file) return std::nullopt;
    ReferenceCard card;
    card.state.status = file_views::FileListStatus::chatMode;
    card.state.account = sync::currentAccount(*services_.local);
    card.state.files = {db::FileItem{*file}};
    card.look = file_views::currentCardLook(*services_.local);
    return card;
}

std::optional<ThreadMessage> FileNotesStateHolder::quotedMessageOf(const QString &serverId) const {
    return quotedNoteMessage(*service_, serverId);
}

// Emits even with both flags false, and a false flag leaves its target as it was.
void FileNotesStateHolder::emitTargets(bool clearEdit, bool clearReply) {
    FileNotesScreenState next = state();
    next.status = FileNotesStatus::normal;
    if (clearEdit) next.editTarget.reset();
    if (clearReply) next.replyTarget.reset();
    emitState(std::move(next));
}

// An unreadable query or a file not in the store ends here with no state emitted and the thread
// unopened, so it takes no sends.
void FileNotesStateHolder::handle(const FileNotesStarted &e) {
    const std::optional<routes::FileNotesArgs> args = routes::readFileNotesRoute(e.query);
    if (!args) return;
    sync::LocalStore &local = *services_.local;
    sync::AccountScope scope = sync::currentAccount(local);
    const auto file = args->fileId && *args->fileId > 0 ? local.store()->box<db::File>().get(*args->fileId)
                                                        : std::nullopt;
    const db::Settings settings = sync::getSettings(local.entityBox<sync::SettingsRepository>());
    if (!file) return;
    thread_->open(*file);

    const auto me = sync::currentUser(local);
    ThreadAuthor current;
    current.name = me && me->fullName ? *me->fullName : kDeletedUserName;
    current.id = me ? me->serverId.value_or(QString()) : QString();
    current.picture = me ? me->image.value_or(QString()) : QString();
    current.role = noteRoleOf(me);

    ThreadMessages &list = messages();
    list.clear();
    for (const db::FileNote &note : service_->loadNotesOfFile(file->serverId.value_or(QString()))) {
        auto m = loadedNoteMessage(*service_, note);
        if (!m) continue;
        // Keeps the service's order. Live notes new to the thread go in at index 0, so the two
        // agree only while the service lists the newest note first.
        list.push_back(std::move(*m));
    }

    subscriptions_ = std::make_unique<PageSubscriptions>(
        *services_.emitter, timedListenerId(QString::fromLatin1(listener_id::kFileNotePagePrefix)));
    // The listener holds a guarded pointer, so a call after the holder is destroyed does nothing.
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
    // All fields are read before any event is added, so a reader that throws drops the whole
    // payload and never half of it.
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
        // One event per id: ids ["a","b"] queue two removals. Types other than create, edit and
        // delete are ignored.
        for (const QString &each : ids) add(FileNoteChanged{each, FileNoteChangeType::remove, fileId});
    }
}

void FileNotesStateHolder::handle(const FileNoteChanged &e) {
    const auto &file = state().file;
    // Activity arrives for other files too; only changes of the open one pass.
    if (!file || file->file.serverId.value_or(QString()) != e.fileServerId) return;
    ThreadMessages &list = messages();
    if (e.type == FileNoteChangeType::remove) {
        removeThreadMessages(list, e.noteId);
    } else if (const auto note = service_->findFileNote(e.noteId)) {
        if (auto m = liveNoteMessage(*service_, *note, note->repliedTo)) {
            // A note already in the thread (its own send answered first) is replaced, never
            // shown twice.
            const int at = threadPositionOf(list, m->id);
            // The position is read before this removal. In a, b, c an edited text b is found at 1,
            // removed, and put back at 1; a text not yet shown has position -1 and goes to 0. The
            // min keeps the index valid if the removal shortened the list below it.
            removeThreadMessages(list, m->id);
            // A text keeps its place; a picture, video or voice note moves to the top.
            const int insertAt = m->kind == ThreadMessageKind::text && at >= 0 ? std::min<int>(at, int(list.size())) : 0;
            list.insert(list.begin() + insertAt, std::move(*m));
        }
    }
    // Also publishes the list changed above. It runs even when the note was not found, so a change
    // to this file's notes ends a running edit or reply.
    emitTargets(true, true);
}

QCoro::Task<> FileNotesStateHolder::handle(const FileNoteDeleteRequested &e) {
    return core_->remove(e.serverId);
}

void FileNotesStateHolder::handle(const ChatColorChosen &e) {
    sync::LocalStore &local = *services_.local;
    // Read afresh rather than kept from the start, so saving the colour does not write back older
    // values of the other settings.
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
