/*
 * Applies one JSON sync reply to the local store, one kind of record after another.
 * applySyncPayload reads the data and the timestamp, imports the account, then hands each list to
 * a function of its own. Apart from the unseen list, each of these functions ends by deleting the
 * rows whose records are marked as removed. The timestamp is passed on last, after all the lists.
 */
#include <map>
#include <vector>

#include "data/sync/initial_sync/initial_sync_service.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

namespace {

bool isRemoval(const Json &record) {
    return jsonBool(record, "die").value_or(false);
}

// The records of a list that write, one per server id, each where its id first appears and
// holding its last copy: rows are looked up before any is saved, so a second copy of a new
// record would otherwise become a second row (refused by the unique server id).
std::vector<const Json *> latestWrites(const Json &list) {
    // The pointers lead into `list`, which must outlive the result and stay unchanged while it is
    // used.
    std::vector<const Json *> out;
    std::map<QString, std::size_t> at;
    for (const Json &record : list) {
        if (isRemoval(record)) continue;
        const QString serverId = jsonRequiredString(record, "_id");
        // out.size() is the slot a new id gets. For the ids A, B, A the map holds A at 0 and B at
        // 1; the third emplace adds nothing and gives back slot 0, so the result is the second A,
        // then B.
        const auto [it, added] = at.emplace(serverId, out.size());
        if (added)
            out.push_back(&record);
        else
            out[it->second] = &record;
    }
    return out;
}

// Notes the row id of a removed record, for the deletion at the end of the caller. When `find`
// gives no row nothing is noted, so removing a record that was never stored has no effect.
template <class Find>
void gatherRemoval(std::vector<Id> &gone, const Json &record, Find find) {
    const QString serverId = jsonRequiredString(record, "_id");
    if (const auto row = find(serverId)) gone.push_back(row->id);
}

// Agents are marked in their own way: a status of type 5 means removal, not "die", and the server
// id stands inside "agent_ref". The lookup for a removal is narrowed by account kind and owner.
void applyAgents(LocalStore &local, const Json &list) {
    auto &users = local.entityBox<UserRepository>();
    const std::optional<db::User> owner = users.ownerAccountOf();
    const Id ownerId = owner ? owner->id : 0;
    std::vector<Id> gone;
    for (const Json &item : list) {
        const Json *status = jsonMapOrNull(item, "status");
        const bool removed = status && jsonInt(*status, "type") == 5;
        const Json &ref = jsonMap(item, "agent_ref");
        if (removed) {
            const QString serverId = jsonRequiredString(ref, "_id");
            if (auto agent = users.findUserByServerId(serverId, db::AccountKind::agent, ownerId))
                gone.push_back(agent->id);
            continue;
        }
        // The list is const, so the inner record is copied before the outer fields are laid over
        // it. With "access" 2 and a null "status" outside, the copy takes access 2 and keeps its
        // own status.
        Json record = ref;
        for (const char *key : {"access", "type", "status"}) {
            if (const Json *value = jsonValue(item, key); value && !value->is_null()) record[key] = *value;
        }
        userFromJson(users, record);
    }
    removeEntitiesByIds<db::User>(users, gone);
}

// Rows to remove are looked up first, then the writes are saved in one call, and the deletion
// comes last. A row that was already stored and is both written and removed in one list therefore
// ends up deleted.
void applyContacts(LocalStore &local, const Json &list) {
    auto &repo = local.entityBox<ContactRepository>();
    std::vector<db::Contact> written;
    std::vector<Id> gone;
    for (const Json &record : list) {
        if (isRemoval(record))
            gatherRemoval(gone, record, [&](const QString &id) { return findContactByServerId(repo, id); });
    }
    for (const Json *record : latestWrites(list)) written.push_back(importContact(repo, *record));
    saveAllEntities(written, repo);
    removeEntitiesByIds<db::Contact>(repo, gone);
}

void applyDistricts(LocalStore &local, const Json &list) {
    auto &repo = local.entityBox<DistrictRepository>();
    std::vector<db::District> written;
    std::vector<Id> gone;
    for (const Json &record : list) {
        if (isRemoval(record)) {
            const QString serverId = jsonRequiredString(record, "_id");
            // gatherRemoval is not used because the files that name the district must change too.
            // An unknown district skips both steps.
            if (const auto row = findByServerIdInOtherBox(repo, serverId)) {
                // The files drop the district before its row goes.
                renameDistrictInFiles(repo, serverId, QString(), true);
                gone.push_back(row->id);
            }
        }
    }
    for (const Json *record : latestWrites(list)) written.push_back(importDistrict(repo, *record));
    saveAllEntities(written, repo);
    removeEntitiesByIds<db::District>(repo, gone);
}

// Works like applyDistricts: the files lose a removed tag before its row goes.
void applyHashtags(LocalStore &local, const Json &list) {
    auto &repo = local.entityBox<HashtagRepository>();
    std::vector<db::Hashtag> written;
    std::vector<Id> gone;
    for (const Json &record : list) {
        if (isRemoval(record)) {
            const QString serverId = jsonRequiredString(record, "_id");
            if (const auto row = findByServerIdInBox(repo, serverId)) {
                renameHashtagInFiles(repo, serverId, QString(), true);
                gone.push_back(row->id);
            }
        }
    }
    for (const Json *record : latestWrites(list)) written.push_back(importHashtag(repo, *record));
    saveAllEntities(written, repo);
    removeEntitiesByIds<db::Hashtag>(repo, gone);
}

// No written rows are collected: importKelvaro gets the repository and handles each record in list
// order. The removed rows wait until the loop is over.
void applyBinders(LocalStore &local, const Json &list) {
    auto &repo = local.entityBox<KelvaroRepository>();
    std::vector<Id> gone;
    for (const Json &record : list) {
        if (isRemoval(record)) {
            gatherRemoval(gone, record, [&](const QString &id) { return findKelvaroByServerId(repo, id); });
        } else {
            importKelvaro(repo, record);
        }
    }
    removeEntitiesByIds<db::Kelvaro>(repo, gone);
}

// Takes users off the notSeen lists of files. Files are found by "code", not by server id, and an
// item whose file is not found is skipped.
void applyUnseen(LocalStore &local, const Json &list) {
    auto &repo = local.entityBox<FileRepository>();
    // One working copy per file, so two items for one file both take effect.
    std::map<Id, db::File> changed;
    for (const Json &item : list) {
        const std::int64_t code = jsonInt(item, "code").value_or(0);
        const std::optional<QString> userRef = jsonString(item, "user_ref");
        std::optional<db::File> found = findUserFileByKey(repo, code);
        if (!found) continue;
        // A file met before is taken from `changed`, since the fresh read still holds the old
        // list. With notSeen u1, u2, u3 and items for u1 and u2, the second item starts from u2,
        // u3 and leaves u3.
        auto it = changed.find(found->id);
        db::File &file =
            it != changed.end() ? it->second : changed.emplace(found->id, std::move(*found)).first->second;
        if (file.notSeen && userRef) {
            const qsizetype at = file.notSeen->indexOf(*userRef);
            if (at >= 0) file.notSeen->removeAt(at);
        }
    }
    if (changed.empty()) return;
    std::vector<db::File> files;
    files.reserve(changed.size());
    for (auto &[id, file] : changed) files.push_back(std::move(file));
    saveAllEntities(files, repo);
}

// Same flow as applyBinders, with shelves.
void applyShelves(LocalStore &local, const Json &list) {
    auto &repo = local.entityBox<ShelvesRepository>();
    std::vector<Id> gone;
    for (const Json &record : list) {
        if (isRemoval(record)) {
            gatherRemoval(gone, record, [&](const QString &id) { return findShelvesByServerId(repo, id); });
        } else {
            importShelves(repo, record);
        }
    }
    removeEntitiesByIds<db::Shelves>(repo, gone);
}

// Same steps as applyContacts; a repeated note id is written once, from its last copy.
void applyNotes(LocalStore &local, const Json &list) {
    auto &repo = local.entityBox<NoteRepository>();
    std::vector<db::Note> written;
    std::vector<Id> gone;
    for (const Json &record : list) {
        if (isRemoval(record))
            gatherRemoval(gone, record, [&](const QString &id) { return findNoteByServerId(repo, id); });
    }
    for (const Json *record : latestWrites(list)) written.push_back(importNote(repo, *record));
    saveAllEntities(written, repo);
    removeEntitiesByIds<db::Note>(repo, gone);
}

void applyTasks(LocalStore &local, const Json &list) {
    auto &repo = local.entityBox<TaskRepository>();
    std::vector<db::Task> written;
    std::vector<Id> gone;
    for (const Json &record : list) {
        if (isRemoval(record))
            gatherRemoval(gone, record, [&](const QString &id) { return findTaskByServerId(repo, id); });
    }
    for (const Json *record : latestWrites(list)) written.push_back(importTask(repo, *record));
    saveAllEntities(written, repo);
    removeEntitiesByIds<db::Task>(repo, gone);
}

// latestWrites is not needed: each file is saved inside the loop, so a second copy comes after the
// first is stored.
void applyFiles(LocalStore &local, const Json &list) {
    auto &repo = local.entityBox<FileRepository>();
    std::vector<Id> gone;
    for (const Json &record : list) {
        if (isRemoval(record)) {
            gatherRemoval(gone, record, [&](const QString &id) { return findFileByServerId(repo, id); });
        } else {
            // Each file with its parts, contacts, districts and tags in one write; the parts it
            // replaced go in the same write.
            importFileAndSave(repo, record);
        }
    }
    removeEntitiesByIds<db::File>(repo, gone);
}

void applyActivity(LocalStore &local, const Json &list) {
    auto &repo = local.entityBox<FileNoteRepository>();
    std::vector<db::FileNote> notes;
    std::vector<QString> fileRefs;
    std::vector<Id> gone;
    for (const Json &record : list) {
        if (isRemoval(record))
            gatherRemoval(gone, record, [&](const QString &id) { return findFileNoteByServerId(repo, id); });
    }
    for (const Json *record : latestWrites(list)) {
        notes.push_back(importFileNote(repo, *record));
        fileRefs.push_back(jsonRequiredString(*record, "file_ref"));
    }
    if (!notes.empty()) {
        saveAllEntities(notes, repo);
        std::map<QString, std::optional<db::File>> files;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            // One copy of each file gathers all its notes. For notes of f1, f1 and f9, with f9 not
            // stored, f1 is read once and gets both notes, f9 is remembered as empty, and only f1
            // is saved.
            auto it = files.find(fileRefs[i]);
            if (it == files.end())
                it = files.emplace(fileRefs[i], findFileByServerId(repo, fileRefs[i])).first;
            // A note whose file is missing stays stored without a file.
            if (it->second) it->second->notes.add(notes[i]);
        }
        std::vector<db::File> touched;
        for (auto &[ref, file] : files) {
            if (file) touched.push_back(std::move(*file));
        }
        saveAllEntities(touched, repo);
    }
    removeEntitiesByIds<db::FileNote>(repo, gone);
}

}  // namespace

void applySyncPayload(LocalStore &local, const Json &reply) {
    // Both are read first, so a payload without them changes nothing.
    const Json &data = jsonMap(reply, "data");
    const std::int64_t timestamp = jsonGetInt(reply, "timestamp");

    if (const Json *account = jsonMapOrNull(data, "account")) {
        importAccountRecord(local.entityBox<UserRepository>(), *account);
    }
    applyAgents(local, jsonGetList(data, "agent"));
    applyContacts(local, jsonGetList(data, "contact"));
    applyDistricts(local, jsonGetList(data, "district"));
    applyHashtags(local, jsonGetList(data, "hashtag"));
    applyBinders(local, jsonGetList(data, "kelvaro"));
    applyUnseen(local, jsonGetList(data, "unseen"));
    applyShelves(local, jsonGetList(data, "shelf"));
    applyNotes(local, jsonGetList(data, "note"));
    applyTasks(local, jsonGetList(data, "task"));
    applyFiles(local, jsonGetList(data, "properties"));
    // Comes after the files, so a note for a file that is new in this reply can find its row.
    applyActivity(local, jsonGetList(data, "activity"));

    // Must stay last: an exception in a step above skips this line, so a reply applied only in
    // part does not move the timestamp.
    updateCurrentUserField(local.entityBox<UserRepository>(), timestamp, true);
}

}  // namespace kelvaro::sync
