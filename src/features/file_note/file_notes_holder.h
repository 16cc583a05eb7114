#pragma once
// FileNotesStateHolder: the notes thread of one property file (route file_note). It loads the
// file and its stored notes, keeps the chat colour in the settings and follows
// "activity_notify" under "file_note_page_<µs>" until it closes; its sends, edits, replies and
// deletes are the shared thread core's, over FileNoteService.
//
//   FileNotesStateHolder holder(services);
//   holder.add(FileNotesStarted{R"({"file_id":12})"});

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

#include "common/event_emitter.h"
#include "common/screen_lifecycle.h"
#include "common/state_holder.h"
#include "data/sync/file_note_service.h"
#include "features/file_note/file_note_thread.h"
#include "features/file_note/file_notes_state.h"
#include "features/shared/file_card_looks.h"
#include "features/shared/file_list_state.h"
#include "features/shared/thread/thread_core.h"
#include "features/shared/thread_upload.h"

namespace kelvaro::file_note {

struct FileNotesServices {
    sync::LocalStore *local = nullptr;
    ApiHub *hub = nullptr;
    EventEmitter *emitter = nullptr;
    // Uploads a recording (upload kind 3) and gives its address; the media uploader when unset.
    VoiceUpload uploadVoice;
    // Called with the settings row once the chat colour is stored.
    std::function<void(const db::Settings &)> settingsChanged;
};

class FileNotesStateHolder
    : public StateHolder<FileNotesStateHolder, FileNotesScreenState, FileNotesStarted, FileNoteChanged,
                         FileNoteTextSent, FileNoteMediaSent, VoiceNoteRecorded, FileNoteDeleteRequested,
                         FileNoteEditStarted, FileNoteReplyStarted, FileNoteComposeCancelled,
                         FileNoteMessageReplaced, ChatColorChosen, ChatPaletteToggled>,
      public thread::ThreadEventHandlers<FileNotesStateHolder> {
    Q_OBJECT
public:
    explicit FileNotesStateHolder(FileNotesServices services, QObject *parent = nullptr);
    ~FileNotesStateHolder() override;

    void handle(const FileNotesStarted &e);
    void handle(const FileNoteChanged &e);
    // Texts, media, voices, edits, replies and link previews: the thread core's.
    using ThreadEventHandlers::handle;
    QCoro::Task<> handle(const FileNoteDeleteRequested &e);
    void handle(const ChatColorChosen &e);
    void handle(const ChatPaletteToggled &e);

    // Drops the live listener, then stops publishing.
    void closeHolder();
    // The listener key of the open thread; empty before the start.
    QString listenerKey() const { return subscriptions_ ? subscriptions_->listenerId() : QString(); }
    sync::FileNoteService &service() const { return *service_; }
    // Sends still waiting for the service or the upload.
    int pendingSends() const { return core_->pending(); }
    thread::ThreadCore &threadCore() { return *core_; }

    // The quote shown inside a replying message; none when the note is not stored.
    std::optional<ThreadMessage> quotedMessageOf(const QString &serverId) const;

    // A file a note names by its code, as the bubble shows it; none when the store has none.
    struct ReferenceCard {
        file_views::FileListState state;
        file_views::FileCardLook look;
    };
    // The card of a known code comes right after its lookup: the file found is kept for it, so
    // each reference is looked up once per bubble.
    bool referenceKnown(const QString &code);
    std::optional<ReferenceCard> referenceCard(const QString &code);

private:
    void onFileNotesActivity(const std::optional<Json> &payload);
    ThreadMessages &messages() { return *mutableState().messages; }
    void emitTargets(bool clearEdit, bool clearReply);

    FileNotesServices services_;
    std::shared_ptr<sync::FileNoteService> service_;
    std::shared_ptr<FileNoteThread> thread_;
    std::unique_ptr<thread::ThreadCore> core_;
    std::unique_ptr<PageSubscriptions> subscriptions_;
    std::optional<db::File> lastReference_;
};

}  // namespace kelvaro::file_note
