// The local half of the initial synchronisation: clearing the owner's rows before a download,
// and the page importers. Every page is written in one write transaction; a server id
// that is already stored, or that a page names twice, updates its one row.

#include <unordered_map>

#include "data/db/query_properties.h"
#include "data/db/store_model.h"
#include "data/sync/import/import_internal.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

namespace {

// Handles made once (thread-safe: the synchronisation worker runs these on its own thread).
const store::TextProperty &serverIdOf(const char *entity) {
    static const std::map<std::string, store::TextProperty> handles = [] {
        std::map<std::string, store::TextProperty> m;
        for (const char *name : {"Note", "Task", "Contact", "District", "Hashtag", "Kelvaro", "File"})
            m.emplace(name, store::TextProperty(db::modelEntity(name), "serverId"));
        return m;
    }();
    return handles.at(entity);
}

const store::RelationProperty &positionKelvaroId() {
    static const store::RelationProperty p(db::modelEntity("KelvaroPosition"), "kelvaroId");
    return p;
}
const store::RelationProperty &filterKelvaroId() {
    static const store::RelationProperty p(db::modelEntity("KelvaroFilter"), "kelvaroId");
    return p;
}

// Keeps one row per server id: a later record takes the place (and the stored id) of the first.
template <class T>
class PageRows {
public:
    void add(T row) {
        const QString id = row.serverId.value_or(QString());
        auto it = index_.find(id);
        if (it == index_.end()) {
            index_.emplace(id, rows.size());
            rows.push_back(std::move(row));
            return;
        }
        T &earlier = rows[it->second];
        if (row.id == 0) row.id = earlier.id;
        earlier = std::move(row);
    }
    std::size_t position(const QString &serverId) const { return index_.at(serverId); }
    // Room for a page at once: the rows are large and would move at every growth.
    void reserve(std::size_t n) {
        rows.reserve(n);
        index_.reserve(n);
    }
    std::vector<T> rows;

private:
    std::unordered_map<QString, std::size_t> index_;
};

// Puts the rows in one write transaction; a row without an id takes the id of the stored row
// of its server id. `before(txn, row)` runs for a row that replaces a stored one.
template <class T, class Before>
void savePage(LocalStore &local, const char *entity, std::vector<T> &rows, Before before) {
    if (rows.empty()) return;
    auto store = local.store();
    const auto &prop = serverIdOf(entity);
    store->raw().write([&](store::Transaction &txn) {
        for (T &row : rows) {
            if (row.id == 0 && row.serverId)
                if (auto existing = serverIdRowIn(*store, txn, prop, *row.serverId)) row.id = *existing;
            if (row.id != 0) before(txn, row);
            store->box<T>().put(txn, row);
        }
    });
}
template <class T>
void savePage(LocalStore &local, const char *entity, std::vector<T> &rows) {
    savePage(local, entity, rows, [](store::Transaction &, T &) {});
}

template <class T>
std::map<QString, T> byServerId(const std::vector<T> &rows) {
    std::map<QString, T> out;
    for (const T &row : rows) out.emplace(row.serverId.value_or(QString()), row);
    return out;
}

std::vector<Id> idsOf(const std::vector<std::uint64_t> &raw) {
    return std::vector<Id>(raw.begin(), raw.end());
}

}  // namespace

std::optional<db::User> InitialSyncLocalSource::owner() const {
    return local_->entityBox<UserRepository>().ownerAccountOf();
}

Id InitialSyncLocalSource::ownerId() const {
    const auto o = owner();
    return o ? o->id : 0;
}

// ---- Clearing ------------------------------------------------------------------------------

std::uint64_t InitialSyncLocalSource::removeAgentsOfOwner(Id id) {
    const auto &p = db::userProps();
    return local_->store()->box<db::User>().remove(p.parentId.equals(id) && p.loggedIn.equals(false));
}

std::uint64_t InitialSyncLocalSource::removeContactsOfOwner(Id id) {
    return local_->store()->box<db::Contact>().remove(db::contactProps().userId.equals(id));
}

std::uint64_t InitialSyncLocalSource::removeDistrictsOfOwner(Id id) {
    return local_->store()->box<db::District>().remove(db::districtProps().userId.equals(id));
}

std::uint64_t InitialSyncLocalSource::removeHashtagsOfOwner(Id id) {
    return local_->store()->box<db::Hashtag>().remove(db::hashtagProps().userId.equals(id));
}

std::uint64_t InitialSyncLocalSource::removeBindersOfOwner(Id id) {
    auto store = local_->store();
    const auto binders =
        idsOf(store->box<db::Kelvaro>().query(db::kelvaroProps().userId.equals(id)).findIds());
    if (binders.empty()) return 0;
    return store->raw().write([&](store::Transaction &txn) {
        std::vector<std::uint64_t> positions, filters;
        for (Id b : binders) {
            for (auto pid :
                 store->rawBox<db::KelvaroPosition>().query(positionKelvaroId().equals(b)).findIds(txn))
                positions.push_back(pid);
            // The binders' own conditions go with them.
            for (auto fid :
                 store->rawBox<db::KelvaroFilter>().query(filterKelvaroId().equals(b)).findIds(txn))
                filters.push_back(fid);
        }
        std::vector<std::uint64_t> raw(binders.begin(), binders.end());
        const auto n = store->rawBox<db::Kelvaro>().removeMany(txn, raw);
        store->rawBox<db::KelvaroPosition>().removeMany(txn, positions);
        store->rawBox<db::KelvaroFilter>().removeMany(txn, filters);
        return n;
    });
}

std::uint64_t InitialSyncLocalSource::removeShelvesOfOwner(Id id) {
    auto store = local_->store();
    const auto shelves =
        idsOf(store->box<db::Shelves>().query(db::shelvesProps().userId.equals(id)).findIds());
    if (shelves.empty()) return 0;
    std::vector<Id> positions;
    for (Id s : shelves)
        for (Id p : queryPositionIds(local_->entityBox<ShelvesRepository>(), s)) positions.push_back(p);
    const auto n = store->box<db::Shelves>().removeMany(shelves);
    store->box<db::KelvaroPosition>().removeMany(positions);
    return n;
}

std::uint64_t InitialSyncLocalSource::removeTasksOfOwner(Id id) {
    return local_->store()->box<db::Task>().remove(db::taskProps().userId.equals(id));
}

std::uint64_t InitialSyncLocalSource::removeNotesOfUser(Id id) {
    return local_->store()->box<db::Note>().remove(db::noteProps().userId.equals(id));
}

void InitialSyncLocalSource::clearOwnerData() {
    const Id owner = ownerId();
    removeAgentsOfOwner(owner);
    removeContactsOfOwner(owner);
    removeDistrictsOfOwner(owner);
    removeHashtagsOfOwner(owner);
    removeBindersOfOwner(owner);
    removeShelvesOfOwner(owner);
    removeTasksOfOwner(owner);
    const auto me = local_->entityBox<UserRepository>().cachedCurrentUser();
    removeNotesOfUser(me ? me->id : 0);
    auto &files = local_->entityBox<FileRepository>();
    while (removeUserFilesBatch(files, owner)) {
    }
}

// ---- Page importers ------------------------------------------------------------------------

std::map<QString, Id> InitialSyncLocalSource::importAgentsPage(const Json &page) {
    auto &users = local_->entityBox<UserRepository>();
    std::map<QString, Id> out;
    const auto me = users.cachedCurrentUser();
    PageRows<db::User> rows;
    // The map lists the server ids in the page's order; the agents' local ids come after the write.
    std::vector<std::pair<QString, std::optional<Id>>> order;
    for (const Json &record : jsonGetList(page, "data")) {
        const Json *ref = jsonMapOrNull(record, "agent_ref");
        if (!ref) continue;
        if (me && me->parentId.targetId() != 0 && jsonString(*ref, "_id") == me->serverId) {
            order.emplace_back(me->serverId.value_or(QString()), me->id);
            continue;
        }
        Json agent = *ref;
        for (const char *key : {"access", "type", "status"})
            if (const Json *v = jsonValue(record, key)) agent[key] = *v;
        db::User u = memberFromRecord(users, agent);
        order.emplace_back(u.serverId.value_or(QString()), std::nullopt);
        rows.add(std::move(u));
    }
    if (!rows.rows.empty()) {
        auto store = local_->store();
        store->raw().write([&](store::Transaction &txn) {
            for (db::User &u : rows.rows) putUserWithRelations(*store, txn, u);
        });
        loadCurrentUser(*local_);
    }
    for (const auto &[serverId, id] : order)
        out.emplace(serverId, id ? *id : rows.rows[rows.position(serverId)].id);
    return out;
}

int InitialSyncLocalSource::importNotesPage(const Json &page) {
    auto &notes = local_->entityBox<NoteRepository>();
    const Json &data = jsonGetList(page, "data");
    PageRows<db::Note> rows;
    for (const Json &record : data) rows.add(importNote(notes, record));
    savePage(*local_, "Note", rows.rows);
    return static_cast<int>(data.size());
}

int InitialSyncLocalSource::importTasksPage(const Json &page) {
    auto &tasks = local_->entityBox<TaskRepository>();
    const Json &data = jsonGetList(page, "data");
    PageRows<db::Task> rows;
    for (const Json &record : data) rows.add(newTaskFromRecord(tasks, record));
    auto store = local_->store();
    savePage(*local_, "Task", rows.rows, [&](store::Transaction &txn, db::Task &t) {
        // The assignees are those of the record alone.
        store->rawBox<db::Task>().relationRemoveAll(txn, 12, static_cast<std::uint64_t>(t.id));
    });
    return static_cast<int>(data.size());
}

std::map<QString, db::Contact> InitialSyncLocalSource::importContactsPage(const Json &page) {
    auto &contacts = local_->entityBox<ContactRepository>();
    PageRows<db::Contact> rows;
    for (const Json &record : jsonGetList(page, "data")) rows.add(newContactFromRecord(contacts, record));
    savePage(*local_, "Contact", rows.rows);
    return byServerId(rows.rows);
}

namespace {
template <class T>
T newVocabulary(const StoreRepository &repo, const Json &record) {
    T row;
    row.serverId = jsonRequiredString(record, "_id");
    row.userId.setTargetId(ownerIdOf(repo));
    row.title = jsonString(record, "title");
    return row;
}
}  // namespace

std::map<QString, db::District> InitialSyncLocalSource::importDistrictsPage(const Json &page) {
    auto &repo = local_->entityBox<DistrictRepository>();
    PageRows<db::District> rows;
    for (const Json &record : jsonGetList(page, "data")) rows.add(newVocabulary<db::District>(repo, record));
    savePage(*local_, "District", rows.rows);
    return byServerId(rows.rows);
}

std::map<QString, db::Hashtag> InitialSyncLocalSource::importHashtagsPage(const Json &page) {
    auto &repo = local_->entityBox<HashtagRepository>();
    PageRows<db::Hashtag> rows;
    for (const Json &record : jsonGetList(page, "data")) rows.add(newVocabulary<db::Hashtag>(repo, record));
    savePage(*local_, "Hashtag", rows.rows);
    return byServerId(rows.rows);
}

std::map<QString, db::Kelvaro> InitialSyncLocalSource::importBindersPage(const Json &page) {
    auto &repo = local_->entityBox<KelvaroRepository>();
    PageRows<db::Kelvaro> rows;
    for (const Json &record : jsonGetList(page, "data")) rows.add(newKelvaroFromRecord(repo, record));
    auto store = local_->store();
    const auto &prop = serverIdOf("Kelvaro");
    if (!rows.rows.empty()) {
        store->raw().write([&](store::Transaction &txn) {
            for (db::Kelvaro &b : rows.rows) {
                if (b.id == 0 && b.serverId)
                    if (auto existing = serverIdRowIn(*store, txn, prop, *b.serverId)) b.id = *existing;
                putKelvaroReplacingFilters(*store, txn, b);
            }
        });
    }
    return byServerId(rows.rows);
}

int InitialSyncLocalSource::importShelvesPage(const Json &page,
                                              const std::map<QString, db::Kelvaro> &binders) {
    auto &repo = local_->entityBox<ShelvesRepository>();
    const Json &data = jsonGetList(page, "data");
    std::vector<NewShelf> shelves;
    shelves.reserve(data.size());
    for (const Json &record : data) shelves.push_back(newShelfRows(repo, record, binders));
    if (!shelves.empty()) {
        auto store = local_->store();
        store->raw().write([&](store::Transaction &txn) {
            for (NewShelf &shelf : shelves) putNewShelf(*store, txn, shelf);
        });
    }
    return static_cast<int>(data.size());
}

int InitialSyncLocalSource::importFilesPage(const Json &page, const std::map<QString, Id> &agents,
                                            const std::map<QString, db::District> &districts,
                                            const std::map<QString, db::Hashtag> &hashtags,
                                            const std::map<QString, db::Contact> &contacts) {
    const Json &data = jsonGetList(page, "data");
    FileLookupMaps maps;
    maps.agentsIn = &agents;
    maps.districtsIn = &districts;
    maps.hashtagsIn = &hashtags;
    maps.contactsIn = &contacts;
    importFileRecords(*local_, data, maps, owner());
    return static_cast<int>(data.size());
}

int InitialSyncLocalSource::importFilesNotSeenPage(const Json &page) {
    auto &files = local_->entityBox<FileRepository>();
    const Json &data = jsonGetList(page, "data");
    std::map<Id, db::File> changed;
    for (const Json &record : data) {
        if (jsonBool(record, "die").value_or(false)) continue;
        auto found = findUserFileByKey(files, jsonInt(record, "code").value_or(0));
        if (!found) continue;
        // A file named twice in the page gathers both marks.
        auto it = changed.find(found->id);
        if (it == changed.end()) it = changed.emplace(found->id, std::move(*found)).first;
        db::File &f = it->second;
        if (!f.notSeen) f.notSeen = QStringList();
        f.notSeen->push_back(jsonString(record, "user_ref").value_or(QString()));
    }
    if (!changed.empty()) {
        std::vector<db::File> list;
        for (auto &[id, f] : changed) list.push_back(std::move(f));
        saveAllEntities(list, files);
    }
    return static_cast<int>(data.size());
}

int InitialSyncLocalSource::importFileActivityPage(const Json &page) {
    auto &files = local_->entityBox<FileRepository>();
    auto &notes = local_->entityBox<FileNoteRepository>();
    const Json &data = jsonGetList(page, "data");
    std::map<QString, db::File> cache;
    std::vector<QString> order;
    std::map<QString, std::shared_ptr<db::FileNote>> pageNotes;
    for (const Json &record : data) {
        const auto fileRef = jsonString(record, "file_ref");
        if (!fileRef) continue;
        auto it = cache.find(*fileRef);
        if (it == cache.end()) {
            auto found = findFileByServerId(files, *fileRef);
            if (!found) continue;
            it = cache.emplace(*fileRef, std::move(*found)).first;
            order.push_back(*fileRef);
        }
        db::FileNote note = upsertFileNoteFromRecord(notes, record);
        const QString sid = note.serverId.value_or(QString());
        auto known = pageNotes.find(sid);
        if (known != pageNotes.end()) {
            // The same note again: its one row takes the later values.
            if (note.id == 0) note.id = known->second->id;
            *known->second = std::move(note);
            bool listed = false;
            for (const auto &n : it->second.notes.items()) listed = listed || n == known->second;
            if (!listed) it->second.notes.add(known->second);
            continue;
        }
        auto ptr = std::make_shared<db::FileNote>(std::move(note));
        pageNotes.emplace(sid, ptr);
        it->second.notes.add(ptr);
    }
    if (cache.empty()) return static_cast<int>(data.size());
    auto store = local_->store();
    store->raw().write([&](store::Transaction &txn) {
        // Notes first: a stored note that changed is written with its new values.
        for (auto &[sid, ptr] : pageNotes) store->box<db::FileNote>().put(txn, *ptr);
        for (const QString &sid : order) store->box<db::File>().put(txn, cache.at(sid));
    });
    return static_cast<int>(data.size());
}

}  // namespace kelvaro::sync
