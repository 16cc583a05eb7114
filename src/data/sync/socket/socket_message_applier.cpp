/*
 * Turns a live-update message into store writes and, where the handler posts one, a notification.
 * applyMessage hands the content and its data part to apply, which picks a handler by kind; the
 * handler branches on the content's "type", checks the fields it needs, writes through the import
 * functions or the live store operations, and posts last. A throw therefore skips the
 * notification: the file and kelvaro handlers let it out to the caller, the others turn it into
 * false through guarded. A type that a handler does not know changes nothing in the store. Account
 * messages may also end in a sign-out or a login prompt through the service.
 */
#include "data/sync/socket/socket_message_applier.h"

#include <QDebug>
#include <exception>

#include "data/db/agency_rights.h"
#include "data/sync/import/filter_json.h"
#include "data/sync/import/record_import.h"
#include "data/sync/query/file_query.h"
#include "data/sync/socket/live_json.h"
#include "data/sync/socket/live_store_ops.h"
#include "data/sync/socket/realtime_socket_service.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

using namespace live;

namespace {

bool isOneOf(const QString &type, std::initializer_list<const char *> names) {
    for (const char *n : names) {
        if (type == QLatin1String(n)) return true;
    }
    return false;
}

Json jsonText(const QString &text) {
    return Json(text.toStdString());
}

// The value as the message carries it, null when absent.
Json rawAt(const Json &object, const char *key) {
    return valueAt(object, key);
}

QStringList textListOrEmpty(const Json &object, const char *key) {
    return optTextList(object, key).value_or(QStringList());
}

// The strict filter reader of route arguments: "key" and "value" required.
db::FilterItem readFilterItem(const Json &entry) {
    return filterItemFromJson(entry);
}

}  // namespace

SocketMessageApplier::SocketMessageApplier(LocalStore &local, EventEmitter &emitter,
                                           RealtimeSocketService &service)
    : m_local(local), m_emitter(emitter), m_service(service) {}

// The content is taken by value because this is a coroutine: the parameter then lives in the frame
// for as long as the coroutine does.
QCoro::Task<bool> SocketMessageApplier::applyMessage(SocketEventKind kind, Json content) {
    // Nothing here waits: the store calls are synchronous, so a message is applied in one go.
    const bool applied = apply(kind, content, liveMessageData(content));
    co_return applied;
}

void SocketMessageApplier::saveSyncTimestamp(qint64 timestamp) {
    if (!m_local.isOpen()) return;
    updateCurrentUserField(m_local.entityBox<UserRepository>(), timestamp);
}

// True means the message was dealt with, which includes types that need no write; false means it
// was refused, failed or has no handler here. There is no default, so a compiler that checks
// switches can point out a kind left without a case.
bool SocketMessageApplier::apply(SocketEventKind kind, const Json &content, const Json &data) {
    switch (kind) {
        case SocketEventKind::kelvaro:
            return applyKelvaroEvent(content, data);
        case SocketEventKind::shelves:
            return applyShelfEvent(content, data);
        case SocketEventKind::file:
            return applyFileEvent(content, data);
        case SocketEventKind::district:
            return applyDistrictEvent(content, data);
        case SocketEventKind::hashtag:
            return applyHashtagEvent(content, data);
        case SocketEventKind::account:
        case SocketEventKind::upload:
            return applyAccountEvent(content, data);
        case SocketEventKind::note:
            return applyNoteEvent(content, data);
        case SocketEventKind::fileNote:
            return applyFileNoteEvent(content, data);
        case SocketEventKind::payment:
            return applyPaymentEvent(content, data);
        case SocketEventKind::media:
            return applyMediaEvent(content, data);
        case SocketEventKind::contact:
            return applyContactEvent(content, data);
        case SocketEventKind::task:
            return applyTaskEvent(content, data);
        // Chat and channel messages count as applied although they touch neither the store nor the
        // interface.
        case SocketEventKind::chat:
        case SocketEventKind::channel:
            return true;
        case SocketEventKind::offline:
        case SocketEventKind::online:
        case SocketEventKind::refresh:
        case SocketEventKind::tokenExpired:
        case SocketEventKind::kickUser:
            return false;
    }
    return false;
}

void SocketMessageApplier::post(const char *key, Json value) {
    m_emitter.emitEvent(QString::fromLatin1(key), std::move(value));
}

// Only exceptions derived from std::exception become false. Nothing is rolled back here, so a
// handler has to finish its reads and checks before its first write; what it already wrote stays
// written.
template <class Fn>
bool SocketMessageApplier::guarded(const char *what, Fn &&fn) {
    try {
        return fn();
    } catch (const std::exception &e) {
        qWarning().noquote() << "live:" << what << "message not applied:" << e.what();
        return false;
    }
}

// ---- Tasks, notes, file notes ----

bool SocketMessageApplier::applyTaskEvent(const Json &content, const Json &data) {
    return guarded("task", [&] {
        // Both are read before the branch, so a message without them fails before anything is
        // stored, even for a type that would store nothing.
        const QString type = text(content, "type");
        const QString id = text(data, "_id");
        // The three types share one path because the whole record is imported each time; a
        // finished task is simply its latest record.
        if (isOneOf(type, {"create", "edit", "done"})) {
            auto &tasks = m_local.entityBox<TaskRepository>();
            db::Task task = importTask(tasks, data);
            tasks.box<db::Task>().put(task);
        } else if (type == QLatin1String("remove")) {
            removeTaskByServerId(m_local, id);
        }
        post(notify::kTask, Json{{"type", jsonText(type)}, {"id", jsonText(id)}});
        return true;
    });
}

bool SocketMessageApplier::applyNoteEvent(const Json &content, const Json &data) {
    return guarded("note", [&] {
        const QString type = text(content, "type");
        const QString id = text(data, "_id");
        if (isOneOf(type, {"create", "edit"})) {
            // A note without its "date" object is not a note.
            object(data, "date");
            auto &notes = m_local.entityBox<NoteRepository>();
            db::Note note = importNote(notes, data);
            notes.box<db::Note>().put(note);
        } else if (type == QLatin1String("remove")) {
            removeNoteByServerId(m_local, id);
        }
        post(notify::kNote, Json{{"type", jsonText(type)}, {"id", jsonText(id)}});
        return true;
    });
}

bool SocketMessageApplier::applyFileNoteEvent(const Json &content, const Json &data) {
    return guarded("file_note", [&] {
        const QString type = text(content, "type");
        Json ids = Json::array();
        QString fileId;
        if (isOneOf(type, {"create", "edit"})) {
            // Read before the note is stored: a file_ref of the wrong kind stops the message with
            // nothing written.
            const auto fileRef = optText(data, "file_ref");
            auto &notes = m_local.entityBox<FileNoteRepository>();
            if (auto note = storeFileNoteFromJson(notes, data)) {
                fileId = fileRef.value_or(QString());
                if (auto file = lookupFileByServerId(m_local, fileId)) {
                    // A repeated or edited note may already be linked, so row ids are compared
                    // first: with notes 4 and 7 on the file, an incoming 7 leaves the file alone,
                    // while 9 is added and the file saved.
                    bool linked = false;
                    for (const auto &n : file->notes.items()) linked = linked || n->id == note->id;
                    if (!linked) {
                        file->notes.add(*note);
                        m_local.store()->box<db::File>().put(*file);
                    }
                }
            }
        } else if (type == QLatin1String("delete")) {
            // The removed notes come as a list, so they are taken from the content itself and not
            // from the data argument.
            const Json &items = valueAt(content, "data");
            if (items.is_array() && !items.empty()) {
                QStringList removed;
                for (const Json &item : items) {
                    if (!item.is_object()) throw LiveInputError("a removed note is not an object");
                    removed.push_back(text(item, "_id"));
                    // The notification has room for one file: the last entry's file_ref is the one
                    // that stays.
                    fileId = optText(item, "file_ref").value_or(QString());
                }
                // Called after the whole list has been read, so one bad entry means that no note
                // is removed.
                removeStoredFileNotes(m_local, removed);
                for (const QString &r : removed) ids.push_back(jsonText(r));
            }
        }
        // For a deletion the server ids are in "ids"; for other types that list is empty and "id"
        // carries the note's.
        post(notify::kActivity, Json{{"type", jsonText(type)},
                                     {"id", rawAt(data, "_id")},
                                     {"ids", ids},
                                     {"fileId", jsonText(fileId)}});
        return true;
    });
}

// ---- Property files and media ----

namespace {

// Imports a service record of a property file as the editor does after a save; a record whose
// "seen" is false counts as not seen by the current user.
db::File savePropertyFileLocally(LocalStore &local, const Json &record) {
    const auto seen = optBool(record, "seen");
    auto &files = local.entityBox<FileRepository>();
    // The contacts, districts, hashtags and tags of the record are written with the file, in one
    // write: a record refused half way leaves the store as it was.
    FileSideRows side;
    db::File file = importFile(files, record, side);
    // An optional compared with false matches only a value that is present and false; a record
    // without "seen" adds no mark.
    if (seen == false) {
        auto me = files.cachedCurrentUser();
        const QString meId = me ? me->serverId.value_or(QString()) : QString();
        // With nobody signed in, or a user without a server id, there is nothing to mark the file
        // with and it is saved as imported.
        if (!meId.isEmpty()) {
            if (!file.notSeen) file.notSeen = QStringList();
            if (!file.notSeen->contains(meId)) file.notSeen->push_back(meId);
        }
    }
    saveImportedFile(files, file, side);
    return file;
}

}  // namespace

bool SocketMessageApplier::applyFileEvent(const Json &content, const Json &data) {
    // Not caught here: a failure ends the message without its time stamp.
    const QString type = text(content, "type");
    // Set only for create, edit, copy and send; the other types post null.
    Json id = nullptr;
    if (isOneOf(type, {"create", "edit", "copy", "send"})) {
        Json file = object(data, "file");
        const std::int64_t trade = optInt(file, "trade_ref").value_or(0);
        bool isPrivate = false;
        if (const Json *status = optObject(file, "status"))
            isPrivate = optBool(*status, "is_private").value_or(false);
        const QString fileId = text(file, "_id");
        const auto registeredBy = optText(data, "register_id");
        // Read for its check alone: the value may be replaced by false below, which would hide one
        // of the wrong kind.
        optBool(file, "seen");
        // Decides whether the record's own "seen" is kept. A send never keeps it, even for a
        // private file. An edit, a copy, a trade above 8 or a private file keeps it. What remains,
        // a create, keeps it only when register_id is the current user's server id. So a create
        // with trade 3, not private and registered by someone else becomes unseen, while with
        // trade 9 the record's own value stands.
        bool ownSeenStands = false;
        if (type == QLatin1String("send")) {
            ownSeenStands = false;
        } else if (isOneOf(type, {"edit", "copy"}) || trade > 8 || isPrivate) {
            ownSeenStands = true;
        } else {
            const auto me = m_local.entityBox<UserRepository>().cachedCurrentUser();
            ownSeenStands = registeredBy && me && me->serverId && *registeredBy == *me->serverId;
        }
        if (!ownSeenStands) file["seen"] = false;
        savePropertyFileLocally(m_local, file);
        id = jsonText(fileId);
    } else if (type == QLatin1String("change")) {
        QString oldId;
        if (const Json *old = optObject(data, "old")) oldId = optText(*old, "file_id").value_or(QString());
        const Json &file = object(data, "file");
        const QString newId = text(file, "_id");
        // With one id for both records the order has to be remove, then save: saving first would
        // let the removal take the new file too.
        if (oldId == newId) {
            // Read through once without writing (the bulk reader writes nothing), so a record
            // that cannot be read fails before the stored file goes.
            FileLookupMaps dryRun;
            newFileFromRecord(m_local.entityBox<FileRepository>(), file, std::nullopt, dryRun);
            removeStoredFile(m_local, oldId);
            savePropertyFileLocally(m_local, file);
        } else {
            // The new file first, so a record that cannot be read does not cost the old one.
            savePropertyFileLocally(m_local, file);
            removeStoredFile(m_local, oldId);
        }
    } else if (type == QLatin1String("action")) {
        const QString key = text(data, "key");
        const Json &items = list(data, "action");
        applyFileBatchResult(m_local.entityBox<FileRepository>(), key, items);
    } else if (type == QLatin1String("clean")) {
        const std::int64_t tradeType = integer(data, "trade_id");
        const std::int64_t propertyType = integer(data, "property_id");
        // Each entry is converted before the trash is touched, so an unreadable filter removes
        // nothing; no list means no filters.
        std::vector<db::FilterItem> filters;
        if (const Json *list = optList(data, "filter")) {
            for (const Json &entry : *list) filters.push_back(readFilterItem(entry));
        }
        emptyTrashLocally(m_local.entityBox<FileRepository>(), tradeType, propertyType, filters);
    } else if (type == QLatin1String("hashtag")) {
        const QString fileId = text(data, "file_id");
        // Absent lists count as empty, so a message that only adds or only removes is complete.
        const QStringList added = textListOrEmpty(data, "success_add");
        const QStringList removed = textListOrEmpty(data, "success_remove");
        applyFileHashtagChanges(m_local, added, fileId, removed);
    } else if (type == QLatin1String("seen")) {
        std::vector<std::int64_t> codes;
        for (const Json &code : list(data, "code")) {
            // Tested explicitly because the JSON library would convert other numbers on reading:
            // 7.9 would arrive as code 7.
            if (!code.is_number_integer())
                throw LiveInputError("\"code\" holds a value that is not an integer");
            codes.push_back(code.get<std::int64_t>());
        }
        markFilesSeen(m_local, codes);
    } else if (type == QLatin1String("tag")) {
        const QString fileId = text(data, "id");
        const QString tagFor = text(data, "tag_for");
        const std::int64_t status = integer(data, "status");
        setVisitResultByServerId(m_local, fileId, tagFor, status);
    }
    post(notify::kProperty, Json{{"type", jsonText(type)},
                                 {"key", rawAt(data, "key")},
                                 {"action", rawAt(data, "action")},
                                 {"id", id}});
    return true;
}

bool SocketMessageApplier::applyMediaEvent(const Json &content, const Json &data) {
    return guarded("media", [&] {
        // Another type, or a removal without a link, counts as applied and changes nothing; no
        // branch of this handler posts a notification.
        if (text(content, "type") != QLatin1String("remove") || !has(data, "media_link")) return true;
        const QString link = text(data, "media_link");
        // Up to three holders of the link are read before the first removal, so a malformed one
        // leaves the others untouched. They do not exclude each other: a message naming a property
        // and an activity has the link removed from both.
        std::optional<QString> fileId, accountId, noteId;
        if (const Json *p = optObject(data, "property")) fileId = text(*p, "file_id");
        if (const Json *a = optObject(data, "account")) accountId = text(*a, "user_id");
        if (const Json *n = optObject(data, "activity")) noteId = text(*n, "activity_id");
        if (fileId) removeLinkFromFile(m_local, *fileId, link);
        if (accountId) clearAccountImage(m_local, *accountId, link);
        if (noteId) removeLinkFromFileNote(m_local, *noteId, link);
        return true;
    });
}

// ---- Cabinets and binders ----

bool SocketMessageApplier::applyShelfEvent(const Json &content, const Json &data) {
    return guarded("shelves", [&] {
        const QString type = text(content, "type");
        // The record's own id, null when absent; the branches that name the cabinet by shelf_id
        // replace it.
        Json id = rawAt(data, "_id");
        if (isOneOf(type, {"create", "edit", "access"})) {
            importShelves(m_local.entityBox<ShelvesRepository>(), data);
        } else if (type == QLatin1String("remove")) {
            deleteStoredShelf(m_local, text(data, "_id"));
        } else if (type == QLatin1String("shelf_kelvaro")) {
            const QString shelfId = text(data, "shelf_id");
            QStringList added;
            for (const Json &entry : list(data, "kelvaro_add")) {
                if (!entry.is_object()) throw LiveInputError("a \"kelvaro_add\" entry is not an object");
                // An entry without a kelvaro_id is passed over, whereas one that is not an object
                // refuses the message.
                if (auto k = optText(entry, "kelvaro_id")) added.push_back(*k);
            }
            const Json &records = list(data, "kelvaros");
            // A shape check only; the records are read inside mergeServerBinders before it writes.
            for (const Json &r : records) {
                if (!r.is_object()) throw LiveInputError("a \"kelvaros\" entry is not an object");
            }
            const QStringList removed = textListOrEmpty(data, "kelvaro_remove");
            // The result is not used: the notification goes out even when the cabinet is not
            // stored and nothing was merged.
            mergeServerBinders(m_local, added, records, removed, shelfId);
            id = jsonText(shelfId);
        } else if (type == QLatin1String("kelvaro_remove")) {
            const QString kelvaroId = text(data, "kelvaro_id");
            const QString shelfId = text(data, "shelf_id");
            detachKelvaroFromShelf(m_local, kelvaroId, shelfId);
            id = jsonText(shelfId);
        } else if (type == QLatin1String("agent_access")) {
            const QStringList added = textListOrEmpty(data, "success_add");
            const QString agent = text(data, "agent_id");
            const QStringList removed = textListOrEmpty(data, "success_remove");
            grantShelfAccess(m_local, added, agent, removed);
        }
        post(notify::kShelf, Json{{"type", jsonText(type)}, {"id", id}});
        return true;
    });
}

bool SocketMessageApplier::applyKelvaroEvent(const Json &content, const Json &data) {
    // Not caught here: a failure ends the message without its time stamp.
    const QString type = text(content, "type");
    auto &binders = m_local.entityBox<KelvaroRepository>();
    if (type == QLatin1String("create")) {
        // A create wraps the record in "result" beside shelf_id, while an access message further
        // down is the record itself.
        const Json &result = object(data, "result");
        const auto shelfId = optText(data, "shelf_id");
        importKelvaro(binders, result, shelfId);
    } else if (type == QLatin1String("delete")) {
        deleteStoredKelvaro(m_local, text(data, "_id"));
    } else if (type == QLatin1String("edit")) {
        // Either may be absent and is then passed on as none, so a rename needs no color and a
        // recolouring no name.
        const auto color = optInt(data, "color");
        const auto name = optText(data, "name");
        updateStoredKelvaro(m_local, color, name, text(data, "_id"));
    } else if (type == QLatin1String("agent_access")) {
        const QStringList added = textListOrEmpty(data, "success_add");
        const QString agent = text(data, "agent_id");
        const QStringList removed = textListOrEmpty(data, "success_remove");
        grantKelvaroAccess(m_local, added, agent, removed);
    } else if (type == QLatin1String("access")) {
        const auto shelfId = optText(data, "shelf_id");
        importKelvaro(binders, data, shelfId);
    }
    // The id is the data's own "_id", null where a message does not carry one there.
    post(notify::kKelvaro, Json{{"type", jsonText(type)}, {"id", rawAt(data, "_id")}});
    return true;
}

// ---- Contacts, hashtags, districts ----

bool SocketMessageApplier::applyContactEvent(const Json &content, const Json &data) {
    return guarded("contact", [&] {
        const QString type = text(content, "type");
        if (!isOneOf(type, {"create", "edit", "delete"})) return true;
        const QString id = text(data, "_id");
        const bool dead = optBool(data, "die").value_or(false);
        const Json *kinds = optList(data, "type");
        // The record decides, not the message type: a contact marked "die" or left without any
        // kind is removed. An edit whose "type" list arrives empty therefore deletes the stored
        // contact. No notification follows in either case.
        if (dead || kinds == nullptr || kinds->empty()) {
            removeContactLocally(m_local, id);
        } else {
            contactFromJson(m_local.entityBox<ContactRepository>(), data);
        }
        return true;
    });
}

bool SocketMessageApplier::applyHashtagEvent(const Json &content, const Json &data) {
    return guarded("hashtag", [&] {
        const QString type = text(content, "type");
        if (isOneOf(type, {"create", "edit"})) {
            labelFromJson(m_local.entityBox<HashtagRepository>(), data);
        } else if (type == QLatin1String("remove")) {
            removeHashtagFromFiles(m_local, text(data, "_id"));
        }
        post(notify::kHashtag, Json{{"type", jsonText(type)}, {"id", rawAt(data, "_id")}});
        return true;
    });
}

bool SocketMessageApplier::applyDistrictEvent(const Json &content, const Json &data) {
    return guarded("district", [&] {
        const QString type = text(content, "type");
        // For a removal this becomes district_id and for a merge id_1, the district that
        // disappears in favour of id_2, so listeners learn which one is gone.
        Json id = rawAt(data, "_id");
        if (isOneOf(type, {"create", "edit"})) {
            districtFromJson(m_local.entityBox<DistrictRepository>(), data);
        } else if (type == QLatin1String("remove")) {
            const QString districtId = text(data, "district_id");
            removeDistrictEverywhere(m_local, districtId);
            id = jsonText(districtId);
        } else if (type == QLatin1String("merge")) {
            const QString from = text(data, "id_1");
            const QString into = text(data, "id_2");
            relinkDistrictInFiles(m_local, from, into);
            id = jsonText(from);
        }
        post(notify::kDistrict, Json{{"type", jsonText(type)}, {"id", id}});
        return true;
    });
}

// ---- Accounts, agents, payments ----

namespace {

// The agent record of an agent_create / agent_edit / agent_replace append, with the
// surrounding keys copied in.
Json agentRecordOf(const Json &data, bool userRefRequired) {
    Json rec = object(data, "agent_ref");
    // With the flag, a missing user_ref refuses the record. Without it, only a value that is not a
    // string is copied in; a string is ignored, and whatever agent_ref already held under that key
    // stays.
    if (userRefRequired) {
        rec["user_ref"] = object(data, "user_ref");
    } else if (has(data, "user_ref") && !valueAt(data, "user_ref").is_string()) {
        rec["user_ref"] = valueAt(data, "user_ref");
    }
    if (has(data, "device")) rec["device"] = valueAt(data, "device");
    // These four are written in every case: one missing from the data becomes null and replaces a
    // value agent_ref had under the same key, unlike "device" above.
    for (const char *key : {"reset", "access", "type", "status"}) rec[key] = valueAt(data, key);
    return rec;
}

}  // namespace

bool SocketMessageApplier::applyAccountEvent(const Json &content, const Json &data) {
    return guarded("account", [&] {
        const QString type = text(content, "type");
        auto &users = m_local.entityBox<UserRepository>();
        // A copy taken before any write, so the tests below compare with the user as it was when
        // the message arrived, even after loadCurrentUser.
        const std::optional<db::User> me = users.cachedCurrentUser();
        const QString meId = me ? me->serverId.value_or(QString()) : QString();
        std::optional<db::User> meOwner;
        if (me && me->parentId.targetId() != 0) {
            if (auto parent = me->parentId.target()) meOwner = *parent;
        }
        // Taken from the link's id and not from meOwner, because the owner's row may be missing:
        // the user is then still a member, but concernsMe can match no message to it.
        const bool meHasOwner = me && me->parentId.targetId() != 0;
        // Tells whether user_id and agent_id point at the current user. An owner u1 matches
        // user_id u1. A member a5 of u1 needs both, user_id u1 and agent_id a5; user_id u1 alone
        // does not concern it.
        auto concernsMe = [&](const Json &d) {
            const auto userId = optText(d, "user_id");
            const auto agentId = optText(d, "agent_id");
            if (!me || !userId) return false;
            if (!meHasOwner && meId == *userId) return true;
            return agentId && meId == *agentId && meOwner && meOwner->serverId == *userId;
        };
        // Only noted in the branches and acted on at the end, once the store writes are done.
        bool signOut = false;
        // Remains an empty text for the types that set none, such as kick, setting and
        // agent_status.
        Json id = "";

        if (isOneOf(type, {"kick", "login"})) {
            if (!me) return false;
            // The code must equal this platform's own, so a message for another platform leaves
            // the session alone although the user matches.
            const std::int64_t platform = integer(data, "platform");
            // Both reads are checks: concernsMe takes user_id as optional, while here a message
            // without it is refused.
            text(data, "user_id");
            optText(data, "agent_id");
            if (concernsMe(data) && platform == platformCode()) signOut = true;
        } else if (isOneOf(type, {"agent_create", "agent_edit"})) {
            const Json rec = agentRecordOf(data, false);
            const QString agentId = text(rec, "_id");
            // With a user signed in the access value is required, otherwise optional; either way
            // it is checked before the agent is stored.
            const auto access = me ? std::optional(integer(data, "access")) : optInt(data, "access");
            userFromJson(users, rec);
            id = jsonText(agentId);
            if (me && access && db::hasRight(db::AgencyAccessRight::lockDevice, access) && !meHasOwner &&
                meId == agentId)
                signOut = true;
        } else if (type == QLatin1String("agent_replace")) {
            const Json &remove = object(data, "remove");
            // The whole message is read before the first write, the appended record included, so a
            // malformed append does not cost the removed agent its row.
            const AgentUpdate removeUpdate = readAgentUpdate(remove);
            const QString removeId = text(remove, "_id");
            std::optional<Json> appended;
            if (const Json *append = optObject(data, "append")) appended = agentRecordOf(*append, true);
            // An agent that is not stored ends the work: the appended one is then not stored
            // either.
            if (auto removed = users.findUserByServerId(removeUpdate.serverId, db::AccountKind::agent)) {
                std::optional<db::User> replacement;
                if (appended) replacement = userFromJson(users, *appended);
                replaceAgentEverywhere(m_local, *removed, replacement);
                // The current user is loaded again because the rows behind it may just have
                // changed.
                loadCurrentUser(m_local);
            }
            id = jsonText(removeId);
            // The removed agent is named by the server id inside its record.
            if (meHasOwner && meId == removeUpdate.serverId) signOut = true;
        } else if (type == QLatin1String("agent_remove")) {
            const Json &remove = object(data, "remove");
            // Here agent_ref is plain text, not the nested record of agent_replace; it finds the
            // agent, while the notification carries the entry's own "_id".
            const QString agentRef = text(remove, "agent_ref");
            const QString removeId = text(remove, "_id");
            removeStoredAgent(m_local, agentRef);
            id = jsonText(removeId);
            if (meHasOwner && meId == agentRef) signOut = true;
        } else if (type == QLatin1String("agent_status")) {
            // With nobody signed in the status is ignored, but the notification still goes out.
            if (me) {
                const Json &rec = object(data, "agent_ref");
                const QString agentRef = text(rec, "agent_ref");
                const std::int64_t status = integer(object(rec, "status"), "type");
                setStoredAgentStatus(m_local, agentRef, status);
                // Status 2 is the one value that also ends the session, and only when the agent
                // named is the current user.
                if (agentRef == meId && status == 2) signOut = true;
            }
        } else if (type == QLatin1String("edit")) {
            updateAccountsFromMap(m_local, data);
            id = rawAt(data, "_id");
        } else if (type == QLatin1String("account")) {
            const QString accountId = text(data, "_id");
            setAccountsImage(m_local, accountId, optText(data, "profile_image"));
            id = jsonText(accountId);
        } else if (type == QLatin1String("setting")) {
            if (!me) return false;
            text(data, "user_id");
            optText(data, "agent_id");
            if (concernsMe(data)) {
                text(object(data, "setting"), "form");
                // A row read by id is changed, not the copy in me; if it is gone, nothing is
                // written.
                if (auto row = users.box<db::User>().get(me->id)) {
                    applyHiddenFormToggles(users, *row, data);
                    loadCurrentUser(m_local);
                }
            }
        } else if (type == QLatin1String("login_popup")) {
            m_service.promptLogin();
        }
        // After the writes and before the notification, so listeners hear of the change when the
        // sign-out callback has already been called.
        if (signOut) m_service.signOut();
        post(notify::kAccount, Json{{"type", jsonText(type)}, {"id", id}});
        return true;
    });
}

bool SocketMessageApplier::applyPaymentEvent(const Json &content, const Json &data) {
    return guarded("payment", [&] {
        const QString type = text(content, "type");
        auto &users = m_local.entityBox<UserRepository>();
        if (isOneOf(type, {"transaction", "wallet"})) {
            importAccountRecord(users, data);
            loadCurrentUser(m_local);
        } else if (type == QLatin1String("charge")) {
            // All agents and the account are read before the first update: with three entries of
            // which the third is malformed, none of the three is changed.
            std::vector<AgentUpdate> agents;
            for (const Json &agent : list(data, "agents")) {
                if (!agent.is_object()) throw LiveInputError("an \"agents\" entry is not an object");
                agents.push_back(readAgentUpdate(agent));
            }
            const Json *account = optObject(data, "account");
            for (const AgentUpdate &a : agents) updateStoredAgent(m_local, a);
            // Without an account record the agents alone are updated and the current user is not
            // loaded again.
            if (account) {
                importAccountRecord(users, *account);
                loadCurrentUser(m_local);
            }
        }
        post(notify::kPayment, Json{{"type", jsonText(type)}});
        return true;
    });
}

}  // namespace kelvaro::sync
