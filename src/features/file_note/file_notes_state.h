#pragma once
// The notes page's state and events. The thread list is one list shared by every state of a
// holder: handlers change it in place and then emit a copy.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/widgets/chat/thread_message.h"
#include "data/db/json_maps.h"
#include "data/sync/account_scope.h"
#include "features/shared/thread/thread_events.h"
#include "features/shared/thread_messages.h"

namespace kelvaro::file_note {

enum class FileNotesStatus { open, normal };
enum class FileNoteChangeType { create, edit, remove };

// The text of the input bar.
using NoteInputController = ThreadInputController;

using ThreadMessages = std::vector<ThreadMessage>;

struct FileNotesScreenState {
    FileNotesStatus status = FileNotesStatus::open;
    std::optional<sync::AccountScope> accountScope;
    std::optional<db::FileItem> file;
    std::shared_ptr<ThreadMessages> messages = std::make_shared<ThreadMessages>();
    std::optional<ThreadAuthor> currentAuthor;
    std::optional<ThreadMessage> editTarget;
    std::optional<ThreadMessage> replyTarget;
    std::shared_ptr<ThreadScrollController> scrollController;
    std::shared_ptr<NoteInputController> inputController;
    std::int64_t chatColorIndex = 1;
    bool paletteShown = false;
};

struct FileNotesStarted {
    QString query;
};
struct FileNoteChanged {
    QString noteId;
    FileNoteChangeType type = FileNoteChangeType::create;
    QString fileServerId;
};
using FileNoteTextSent = thread::TextSent;
using FileNoteMediaSent = thread::MediaSent;
using VoiceNoteRecorded = thread::VoiceRecorded;
struct FileNoteDeleteRequested {
    QString serverId;
};
using FileNoteEditStarted = thread::EditStarted;
using FileNoteReplyStarted = thread::ReplyStarted;
using FileNoteComposeCancelled = thread::ComposeCancelled;
using FileNoteMessageReplaced = thread::MessageReplaced;
struct ChatColorChosen {
    std::int64_t index = 1;
};
struct ChatPaletteToggled {
    bool shown = false;
};

}  // namespace kelvaro::file_note
