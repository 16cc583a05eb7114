#pragma once
// The store writes of the live-update handlers that are not record imports: removals by
// server id, the link and access-list edits, the district and hashtag relabelling of files,
// and the agent and account updates. Each reads what it needs first and then writes in one
// transaction, so a failure leaves the store as it was. Rows that are not stored are skipped.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/db/json_maps.h"
#include "data/sync/local_store.h"
#include "data/sync/socket/live_json.h"

namespace kelvaro::sync {

// ---- Tasks, notes and file notes ----

bool removeTaskByServerId(LocalStore &local, const QString &serverId);
bool removeNoteByServerId(LocalStore &local, const QString &serverId);
// Removes every file note with that server id (any number of server ids, in one write).
void removeStoredFileNotes(LocalStore &local, const QStringList &serverIds);

// ---- Property files and media ----

std::optional<db::File> lookupFileByServerId(LocalStore &local, const QString &serverId);
// The same file as a list item, not selected.
std::optional<db::FileItem> findFileById(LocalStore &local, const QString &serverId);
// Removes the file with its info, meter, tenant and visit rows and its notes.
void removeStoredFile(LocalStore &local, const QString &serverId);
// Takes the first occurrence of the hashtags' titles and ids off the file and appends the
// added ones; saves the file. Nothing when the file is not stored.
void applyFileHashtagChanges(LocalStore &local, const QStringList &added, const QString &fileServerId,
                             const QStringList &removed);
// The current user's server id leaves notSeen of each visible file with one of the codes.
void markFilesSeen(LocalStore &local, const std::vector<std::int64_t> &codes);
// Records (or, for -1, removes) the visit result of the file with the other file.
void setVisitResultByServerId(LocalStore &local, const QString &fileServerId, const QString &tagFor,
                              std::int64_t status);
// Each removes the first occurrence of the link; true when something changed.
bool removeLinkFromFile(LocalStore &local, const QString &fileServerId, const QString &link);
bool clearAccountImage(LocalStore &local, const QString &accountServerId, const QString &link);
bool removeLinkFromFileNote(LocalStore &local, const QString &fileNoteServerId, const QString &link);

// ---- Cabinets and binders ----

std::optional<db::Shelves> findShelfByServerId(LocalStore &local, const QString &serverId);
bool deleteStoredShelf(LocalStore &local, const QString &shelfServerId);
// The service's answer to a change of a cabinet's binders, merged into the store: every binder
// record is read first (a malformed one throws JsonTypeError and nothing is written); the
// removed binders leave the cabinet with their rows on it; the added known binders, then the
// records' binders, are placed once each after the cabinet's last position, unless already
// placed at 0 or above (a negative row is replaced). One write. False, with nothing written,
// when the cabinet is not stored; ids of binders not stored are ignored.
bool mergeServerBinders(LocalStore &local, const QStringList &added, const live::Json &records,
                        const QStringList &removed, const QString &shelfServerId);
bool detachKelvaroFromShelf(LocalStore &local, const QString &kelvaroServerId, const QString &shelfServerId);
// The agent's server id is added to (at most once) and removed from (every occurrence) the
// access lists of the named cabinets or binders: access is a set.
void grantShelfAccess(LocalStore &local, const QStringList &added, const QString &agentId,
                      const QStringList &removed);
void grantKelvaroAccess(LocalStore &local, const QStringList &added, const QString &agentId,
                        const QStringList &removed);
std::optional<db::Kelvaro> updateStoredKelvaro(LocalStore &local, std::optional<std::int64_t> color,
                                               std::optional<QString> name, const QString &serverId);
bool deleteStoredKelvaro(LocalStore &local, const QString &serverId);

// ---- Hashtags, districts and contacts ----

void removeHashtagFromFiles(LocalStore &local, const QString &hashtagServerId);
// The district leaves every file naming it, then every district row with that id goes.
void removeDistrictEverywhere(LocalStore &local, const QString &districtServerId);
// The files of `from` carry `into` in its place (same position in `districts`, the title
// entry renamed); a file that already carries `into` only loses `from`. Then `from` goes. Nothing
// when either district is not stored.
void relinkDistrictInFiles(LocalStore &local, const QString &fromServerId, const QString &intoServerId);
void removeContactLocally(LocalStore &local, const QString &contactServerId);

// ---- Accounts and agents ----

// An agent record's changes, read before anything is written.
struct AgentUpdate {
    QString serverId;
    std::optional<std::int64_t> access;
    std::optional<std::int64_t> type;
    std::int64_t status = 0;
};
// Reads "agent_ref" → "_id", "access", "type" and "status" → "type".
AgentUpdate readAgentUpdate(const live::Json &record);
// Applies it to the owner's stored agent; none when that agent is not stored.
std::optional<db::User> updateStoredAgent(LocalStore &local, const AgentUpdate &update);
bool removeStoredAgent(LocalStore &local, const QString &serverId);
bool setStoredAgentStatus(LocalStore &local, const QString &serverId, std::int64_t status);
// Moves the removed agent's files and access-list places to the new agent, then removes the
// removed agent's row. `replacement` is none when nothing is appended.
void replaceAgentEverywhere(LocalStore &local, const db::User &removed,
                            const std::optional<db::User> &replacement);
// The profile fields of every stored account with the record's "_id".
void updateAccountsFromMap(LocalStore &local, const live::Json &record);
// Every stored account with the server id gets the image; saved together.
void setAccountsImage(LocalStore &local, const QString &serverId, const std::optional<QString> &image);

}  // namespace kelvaro::sync
