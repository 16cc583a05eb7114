#pragma once
// The notes of a property file: the REST calls (FileNoteApi), the store side
// (FileNoteLocalSource) and the service that sends a change and stores the service's answer
// (FileNoteService). A request that gets no answer leaves the store as it was; the REST client
// has then told the user why.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/sync/import/json_readers.h"
#include "data/sync/local_store.h"
#include "network/api_hub.h"

namespace kelvaro::file_note {

using sync::Json;

// The six keys of a create or an edit.
struct FileNoteBody {
    std::int64_t propertyType = 0;
    QString propertyId;
    std::int64_t type = 1;
    QString message;
    QStringList mediaLinks;
    std::optional<QString> repliedTo;
};
Json fileNoteRequestBody(const FileNoteBody &body);

class FileNoteApi {
public:
    explicit FileNoteApi(ApiHub &hub) : hub_(&hub) {}
    // POST propertyNote.
    QCoro::Task<std::optional<Json>> create(FileNoteBody body, SessionTokens tokens);
    // PUT propertyNote/<id>; "replied_to" is always null.
    QCoro::Task<std::optional<Json>> edit(QString noteId, FileNoteBody body, SessionTokens tokens);
    // DELETE propertyNote/<id> with an empty map.
    QCoro::Task<std::optional<Json>> remove(QString noteId, SessionTokens tokens);

private:
    ApiHub *hub_;
};

class FileNoteLocalSource {
public:
    explicit FileNoteLocalSource(sync::LocalStore &local) : local_(&local) {}
    // The service's note record stored (found by "_id" or new); none, with one log line and
    // nothing written, for a record it cannot read.
    std::optional<db::FileNote> storeFileNoteFromJson(const Json &record) const;
    void removeStoredFileNotes(const QString &serverId) const;
    std::optional<db::FileNote> findFileNote(const QString &serverId) const;
    // The file's stored notes, newest first.
    std::vector<db::FileNote> loadNotesOfFile(const QString &fileServerId) const;

private:
    sync::LocalStore *local_;
};

class FileNoteService {
public:
    FileNoteService(sync::LocalStore &local, ApiHub &hub) : local_(&local), api_(hub), source_(local) {}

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
    sync::LocalStore *local_;
    FileNoteApi api_;
    FileNoteLocalSource source_;
};

}  // namespace kelvaro::file_note
