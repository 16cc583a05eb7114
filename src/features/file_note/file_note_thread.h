#pragma once
// The notes thread's side of the shared thread core: the notes of one property file as thread
// messages, and their sends, edits and deletes through FileNoteService (each saved note also
// linked to the file).

#include <memory>
#include <optional>

#include "data/sync/file_note_service.h"
#include "features/shared/thread/thread_core.h"

namespace kelvaro::file_note {

inline const QString kEmptyNoteText = QStringLiteral("متن یادداشت نمی تواند خالی باشد.");
inline const QString kDeletedUserName = QStringLiteral("کاربر حذف شده");
inline const QString kVoiceUploadFailed = QStringLiteral("ارسال یادداشت صوتی انجام نشد. دوباره تلاش کنید.");
inline const QString kVoiceNoteQuote = QStringLiteral("یادداشت صوتی");
inline const QString kImageQuote = QStringLiteral("تصویر");
inline const QString kVideoQuote = QStringLiteral("ویدئو");

std::optional<ThreadRole> noteRoleOf(const std::optional<db::User> &user);
// A stored note as loaded with the thread; none for a kind that is not shown.
std::optional<ThreadMessage> loadedNoteMessage(const sync::FileNoteService &service, const db::FileNote &note);
// The quote shown inside a replying message; none when the note is not stored.
std::optional<ThreadMessage> quotedNoteMessage(const sync::FileNoteService &service, const QString &serverId);
// A note made or received while the page is open, quoting `quoteId` when given.
std::optional<ThreadMessage> liveNoteMessage(const sync::FileNoteService &service, const db::FileNote &note,
                                             const std::optional<QString> &quoteId);

class FileNoteThread : public thread::ThreadChannel {
public:
    FileNoteThread(sync::LocalStore &local, std::shared_ptr<sync::FileNoteService> service)
        : local_(&local), service_(std::move(service)) {}

    // The file whose notes go out; until then the thread takes no sends.
    void open(const db::File &file) { file_ = file; }

    bool isOpen() const override { return file_.has_value(); }
    bool acceptsText(const QString &text) const override;
    bool canEdit(const ThreadMessage &) const override { return true; }
    QCoro::Task<std::optional<ThreadMessage>> send(std::optional<QString> editId,
                                                   thread::ThreadPost post) override;
    QCoro::Task<bool> remove(QString id) override;
    // A text keeps its author and quote and takes the stored text; a caption changes in place.
    ThreadMessage edited(const ThreadMessage &shown, const ThreadMessage &answer,
                         const QString &text) const override;
    QString voiceUploadFailedText() const override { return kVoiceUploadFailed; }
    bool newMessageEndsEdit() const override { return true; }

    // Adds the note to the file's notes, once.
    void linkToFile(const db::FileNote &note) const;

private:
    sync::LocalStore *local_;
    std::shared_ptr<sync::FileNoteService> service_;
    std::optional<db::File> file_;
};

}  // namespace kelvaro::file_note
