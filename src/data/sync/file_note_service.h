#pragma once
// The notes of a property file: the store side (FileNoteLocalSource) and the service that sends
// a change through FileNoteApi and stores the service's answer (FileNoteService). A request that
// gets no answer leaves the store as it was; the REST client has then told the user why.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/sync/import/json_readers.h"
#include "data/sync/local_store.h"
#include "network/api_hub.h"
#include "network/file_note_api.h"

namespace kelvaro::sync {

class FileNoteLocalSource {
public:
    explicit FileNoteLocalSource(LocalStore &local) : local_(&local) {}
    // The service's note record stored (found by "_id" or new); none, with one log line and
    // nothing written, for a record it cannot read.
    std::optional<db::FileNote> storeFileNoteFromJson(const Json &record) const;
    void removeStoredFileNotes(const QString &serverId) const;
    std::optional<db::FileNote> findFileNote(const QString &serverId) const;
    // The file's stored notes, newest first.
    std::vector<db::FileNote> loadNotesOfFile(const QString &fileServerId) const;

private:
    LocalStore *local_;
};

class FileNoteService {
public:
    FileNoteService(LocalStore &local, ApiHub &hub) : local_(&local), api_(hub), source_(local) {}

    std::optional<db::FileNote> findFileNote(const QString &serverId) const { return source_.findFileNote(serverId); }
    std::vector<db::FileNote> loadNotesOfFile(const QString &fileServerId) const {
        return source_.loadNotesOfFile(fileServerId);
    }
    // Creates (no edit target) or edits a note, then stores the answer's data.
    QCoro::Task<std::optional<db::FileNote>> saveFileNote(QString propertyId, std::optional<QString> editTargetId,
                                                          std::int64_t propertyType,
                                                          std::optional<QString> repliedTo, std::int64_t noteType,
                                                          QStringList mediaLinks = {}, QString message = {});
    // On an answer the stored notes with the id go and true comes back.
    QCoro::Task<bool> deleteFileNote(QString serverId);
    const FileNoteLocalSource &localSource() const { return source_; }

private:
    LocalStore *local_;
    FileNoteApi api_;
    FileNoteLocalSource source_;
};

}  // namespace kelvaro::sync
