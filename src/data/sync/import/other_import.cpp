// File notes, tasks, notes, cabinets with their binder positions, binders with their filters,
// contacts, districts and hashtags.

#include <algorithm>

#include <QDebug>

#include "data/db/query_properties.h"
#include "data/db/store_model.h"
#include "data/sync/import/import_internal.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

namespace {

// toStdString encodes as UTF-8, the form in which the server ids are handed to the query
// conditions here.
std::string utf8(const QString &text) {
    return text.toStdString();
}

struct PositionProps {
    store::IntegerProperty position;
    store::RelationProperty shelvesId, kelvaroId;
};
// The model lookup runs once, on the first call, and the static keeps the properties for all later
// queries. Static initialisation makes a first call from several threads wait for one result.
const PositionProps &positionProps() {
    static const PositionProps p = [] {
        const auto &e = db::modelEntity("KelvaroPosition");
        return PositionProps{{e, "position"}, {e, "shelvesId"}, {e, "kelvaroId"}};
    }();
    return p;
}

const store::RelationProperty &filterKelvaroId() {
    static const store::RelationProperty p(db::modelEntity("KelvaroFilter"), "kelvaroId");
    return p;
}

// One element that is not a text throws, so a caller gets the whole list or nothing; null elements
// are refused as well.
QStringList textList(const Json &list, std::string_view key) {
    QStringList out;
    for (const Json &e : list) out.push_back(jsonElementString(e, key));
    return out;
}

// Without an owner account the relation is set to 0, which also replaces the target a stored row
// had.
void setOwner(const StoreRepository &repo, db::ToOneRelation<db::User> &rel) {
    const Id owner = ownerIdOf(repo);
    rel.setTargetId(owner);
}

// The file notes, tasks … of the record's kind: the stored row, or a new one.
template <class T>
T storedOrNew(std::optional<T> stored) {
    return stored ? std::move(*stored) : T{};
}

// Fills the note without saving it. Message, file reference and reply reference are overwritten
// even when the record lacks them, so a stored text can become none. The date and the documents
// are different: they change only when the record brings a value.
db::FileNote fillFileNote(const StoreRepository &repo, db::FileNote note, const Json &record) {
    note.serverId = jsonRequiredString(record, "_id");
    const QString ownerRef = jsonRequiredString(record, "owner_ref");
    const QString userRef = jsonRequiredString(record, "user_ref");
    // A note written by someone other than the owner has its author looked up among agents; equal
    // references mean the owner wrote it, looked up as a user. An author not stored here leaves
    // the relation at 0.
    const auto kind = ownerRef != userRef ? db::AccountKind::agent : db::AccountKind::user;
    const auto author = repo.findUserByServerId(userRef, kind);
    note.userId.setTargetId(author ? author->id : 0);
    note.message = jsonString(record, "message");
    note.fileServerId = jsonString(record, "file_ref");
    note.repliedTo = jsonString(record, "replied_to");
    if (auto v = jsonInt(record, "created_at")) note.createdDate = *v;
    // Read after "created_at" so that "create" wins when a record carries both. With neither, the
    // date already in the note stays.
    if (auto v = jsonInt(record, "create")) note.createdDate = *v;
    note.messageType = db::noteMessageTypeFromCode(jsonInt(record, "type").value_or(db::kUnknownCode));
    if (const Json *links = jsonList(record, "media_links")) note.documents = textList(*links, "media_links");
    return note;
}

// Shared by the single import and the bulk load. They differ in "create": the bulk load takes a
// missing or null one as 0, while the single import throws. In both, "assignedTo" must be a list.
db::Task fillTask(const StoreRepository &repo, db::Task task, const Json &record, bool bulk) {
    task.serverId = jsonRequiredString(record, "_id");
    setOwner(repo, task.userId);
    task.title = jsonString(record, "title");
    task.body = jsonString(record, "body");
    task.color = jsonString(record, "color");
    task.description = jsonString(record, "description");
    task.create = bulk ? jsonInt(record, "create").value_or(0) : jsonGetInt(record, "create");
    task.endDate = jsonInt(record, "endDate");
    const auto doneBy = jsonString(record, "doneBy");
    // Whether a task is done follows from "doneBy" being present and not null. It stays done even
    // when that id matches no stored account, in which case the relation below is left cleared.
    task.isDone = doneBy.has_value();
    // Cleared first so that a task reopened by the service, or finished by an unknown account,
    // does not keep the person stored earlier.
    task.completedById.clear();
    if (doneBy) {
        // The owner is compared first because the other lookup searches only for accounts of the
        // agent kind.
        const auto owner = repo.ownerAccountOf();
        if (owner && owner->serverId == *doneBy)
            task.completedById.setTargetId(owner->id);
        else if (auto agent = repo.findUserByServerId(*doneBy, db::AccountKind::agent))
            task.completedById.setTargetId(agent->id);
    }
    const Json &assigned = jsonGetList(record, "assignedTo");
    std::vector<std::shared_ptr<db::User>> users;
    for (const Json &e : assigned) {
        const QString id = jsonElementString(e, "assignedTo");
        // Ids of agents not stored here are skipped, so the task can end up with fewer people than
        // the record names.
        if (auto u = repo.findUserByServerId(id, db::AccountKind::agent))
            users.push_back(std::make_shared<db::User>(std::move(*u)));
    }
    // The record's list replaces the stored one; without the clear, agents taken off the task
    // would remain on it.
    task.assignedTo.clear();
    task.assignedTo.addAll(users);
    return task;
}

// Skipping empty parts drops the piece after the closing separator that renamed leaves behind.
QStringList titles(const db::OptText &names) {
    if (!names) return {};
    return names->split(QString::fromLatin1(kNameSeparator), Qt::SkipEmptyParts);
}

// Titles are matched as whole entries of the list: a title that is part of a longer one stays.
QString renamed(const db::OptText &names, const QString &oldTitle, const QString &newTitle, bool remove) {
    const QString sep = QString::fromLatin1(kNameSeparator);
    QString out;
    for (const QString &t : titles(names)) {
        if (t == oldTitle) {
            if (!remove) out += newTitle + sep;
        } else {
            out += t + sep;
        }
    }
    return out;
}

// The stored row supplies the old title, so this has to run before the row is saved with its new
// one; afterwards old and new would be equal and no entry would change. A row that is not stored,
// or has no server id, leaves the files alone.
template <class Vocabulary>
void renameInFiles(const StoreRepository &repo, const std::optional<Vocabulary> &row, const QString &newTitle,
                   bool remove, bool district) {
    if (!row || !row->serverId) return;
    const QString serverId = *row->serverId;
    const QString oldTitle = row->title.value_or(QString());
    const auto &fp = db::fileProps();
    // Files are found by the server id in their id list, not by title, so two entries with the
    // same title but different ids do not pull in each other's files.
    auto files =
        repo.box<db::File>().find((district ? fp.districts : fp.hashtags).containsElement(utf8(serverId)));
    for (db::File &f : files) {
        db::OptText &names = district ? f.districtNames : f.hashtagNames;
        db::OptTexts &ids = district ? f.districts : f.hashtags;
        names = renamed(names, oldTitle, newTitle, remove);
        // Names and ids are parallel records of the same entries, so a removal takes the id out
        // along with the title. A rename leaves the ids as they are.
        if (remove && ids) ids->removeOne(serverId);
    }
    saveAllEntities(files, repo);
}

}  // namespace

// The variant for a caller that already has a write open: the old title is passed in, so it does
// not matter whether the row itself was already rewritten in this transaction. It only renames and
// never takes an entry out.
void renameInFiles(db::ObjectStore &store, store::Transaction &txn, const QString &serverId,
                   const QString &oldTitle, const QString &newTitle, bool district) {
    const auto &fp = db::fileProps();
    auto box = store.box<db::File>();
    const auto ids = box.query((district ? fp.districts : fp.hashtags).containsElement(utf8(serverId))).findIds(txn);
    for (std::uint64_t id : ids) {
        // Each file is read again through the transaction, so changes made to it earlier in the
        // same write are kept when it is put back.
        auto f = box.get(txn, static_cast<Id>(id));
        if (!f) continue;
        db::OptText &names = district ? f->districtNames : f->hashtagNames;
        names = renamed(names, oldTitle, newTitle, false);
        box.put(txn, *f);
    }
}

Id ownerIdOf(const StoreRepository &repo) {
    const auto owner = repo.ownerAccountOf();
    return owner ? owner->id : 0;
}

// The query runs inside the transaction and therefore also finds rows put earlier in the same
// write. putNewShelf relies on this when one load names a cabinet twice.
std::optional<Id> serverIdRowIn(db::ObjectStore &store, store::Transaction &txn,
                                const store::TextProperty &prop, const QString &serverId) {
    auto id = store.raw().box(prop.entityId()).query(prop.equals(utf8(serverId))).findFirstId(txn);
    if (!id) return std::nullopt;
    return static_cast<Id>(*id);
}

// ---- File notes, tasks, notes --------------------------------------------------------------

db::FileNote importFileNote(const StoreRepository &notes, const Json &record) {
    const QString serverId = jsonRequiredString(record, "_id");
    return fillFileNote(notes, storedOrNew(findFileNoteByServerId(notes, serverId)), record);
}

db::FileNote upsertFileNoteFromRecord(const StoreRepository &notes, const Json &record) {
    return importFileNote(notes, record);
}

// The put stands inside the try after the whole record was read, so a bad field stops it before
// anything is written. Only JsonTypeError is turned into none; an error from the store goes on to
// the caller.
std::optional<db::FileNote> storeFileNoteFromJson(const StoreRepository &notes, const Json &record) {
    try {
        db::FileNote note = importFileNote(notes, record);
        notes.box<db::FileNote>().put(note);
        return note;
    } catch (const JsonTypeError &error) {
        // Refused whole: nothing of the record is stored.
        qWarning().noquote() << "file note refused:" << error.what();
        return std::nullopt;
    }
}

db::Task importTask(const StoreRepository &tasks, const Json &record) {
    const QString serverId = jsonRequiredString(record, "_id");
    return fillTask(tasks, storedOrNew(findTaskByServerId(tasks, serverId)), record, false);
}

// Starts from an empty task without looking for a stored row, so it is the caller's concern
// whether the server id exists already.
db::Task newTaskFromRecord(const StoreRepository &tasks, const Json &record) {
    return fillTask(tasks, db::Task{}, record, true);
}

db::Note importNote(const StoreRepository &notes, const Json &record) {
    const QString serverId = jsonRequiredString(record, "_id");
    db::Note note = storedOrNew(findNoteByServerId(notes, serverId));
    note.serverId = serverId;
    // The note belongs to the cached current user, unlike tasks and cabinets, which setOwner gives
    // to the owner account. Without a current user the target is 0.
    const auto me = notes.cachedCurrentUser();
    note.userId.setTargetId(me ? me->id : 0);
    note.userServerId = jsonString(record, "user_ref");
    note.title = jsonString(record, "title");
    note.body = jsonString(record, "body");
    note.color = jsonString(record, "color");
    const Json *date = jsonMapOrNull(record, "date");
    // A missing or null "date" clears an alarm stored before, so an alarm dropped by the service
    // also goes here.
    note.alarmDate = date ? jsonInt(*date, "alarm") : std::nullopt;
    note.createDate = jsonInt(record, "updated_at");
    return note;
}

// ---- Positions -----------------------------------------------------------------------------

std::vector<db::KelvaroPosition> queryPositions(const StoreRepository &repo, Id shelfId) {
    const auto &p = positionProps();
    auto box = repo.box<db::KelvaroPosition>();
    return box.find(box.query(p.shelvesId.equals(shelfId)).orderBy(p.position));
}

std::vector<Id> queryPositionIds(const StoreRepository &repo, Id shelfId) {
    const auto &p = positionProps();
    auto box = repo.box<db::KelvaroPosition>();
    std::vector<Id> out;
    for (std::uint64_t id : box.query(p.shelvesId.equals(shelfId)).orderBy(p.position).findIds())
        out.push_back(static_cast<Id>(id));
    return out;
}

// Sorted from the highest position down, so the first row is the last place. An empty cabinet
// gives -1, which makes the caller's "last + 1" start at 0.
std::int64_t lastPositionOnShelf(const StoreRepository &repo, Id shelfId) {
    const auto &p = positionProps();
    auto box = repo.box<db::KelvaroPosition>();
    auto last = box.findFirst(box.query(p.shelvesId.equals(shelfId)).orderBy(p.position, true));
    return last ? last->position : -1;
}

// The result -1 means the binder has no row in the cabinet, but a stored row may itself hold a
// negative position, so -1 alone does not prove that the row is absent.
std::int64_t positionOfBinderOnShelf(const StoreRepository &repo, Id shelfId, Id binderId) {
    const auto &p = positionProps();
    auto row = repo.box<db::KelvaroPosition>().findFirst(p.shelvesId.equals(shelfId) &&
                                                         p.kelvaroId.equals(binderId));
    return row ? row->position : -1;
}

std::uint64_t removeShelfPositions(const StoreRepository &repo, Id shelfId) {
    return repo.box<db::KelvaroPosition>().remove(positionProps().shelvesId.equals(shelfId));
}

// Goes through the position rows in ascending order, so the binders come out as they stand in the
// cabinet. No current user gives an empty result. A binder with two rows in the cabinet would
// appear twice, because the rows are what is counted.
std::vector<db::Kelvaro> visibleKelvarosOfShelf(const StoreRepository &repo, Id shelfId) {
    std::vector<db::Kelvaro> out;
    const auto me = repo.cachedCurrentUser();
    if (!me) return out;
    // A standalone user and a vice manager see every binder. Others see those whose access list
    // contains their server id, and a binder without a list stays hidden from them.
    const bool seesAll = repo.isStandaloneUser(me) || me->agencyUserType == db::AgencyUserType::viceManager;
    const QString mine = me->serverId.value_or(QString());
    for (const db::KelvaroPosition &row : queryPositions(repo, shelfId)) {
        const auto binder = row.kelvaroId.target();
        // A row can point to a binder that is no longer found; it is passed over.
        if (!binder) continue;
        if (seesAll || (binder->access && binder->access->contains(mine))) out.push_back(*binder);
    }
    return out;
}

// ---- Cabinets ------------------------------------------------------------------------------

db::Shelves importShelves(const StoreRepository &repo, const Json &record) {
    const QString serverId = jsonRequiredString(record, "_id");
    db::Shelves shelf = storedOrNew(findShelvesByServerId(repo, serverId));
    shelf.serverId = serverId;
    setOwner(repo, shelf.userId);
    shelf.type = jsonInt(record, "type");
    shelf.bannerColor = jsonInt(record, "color");
    shelf.title = jsonString(record, "name");
    // Starting from an empty list makes a record without "access" clear the stored one.
    shelf.access = QStringList();
    if (const Json *access = jsonList(record, "access")) *shelf.access += textList(*access, "access");
    const Json *list = jsonList(record, "kelvaro");
    std::vector<db::Kelvaro> wanted;
    if (list)
        for (const Json &e : *list)
            if (auto b = findKelvaroByServerId(repo, jsonElementString(e, "kelvaro")))
                wanted.push_back(std::move(*b));

    auto shelves = repo.box<db::Shelves>();
    auto positions = repo.box<db::KelvaroPosition>();
    const auto &pp = positionProps();
    // Saved before the positions are touched because a new cabinet has no id until then, and the
    // queries and rows below need it. All fields of the record have been read by now, so a bad one
    // throws before this first write.
    shelves.put(shelf);

    // An absent, null or empty list all empty the cabinet. A list that names only unknown binders
    // goes on below instead, where the stored ones leave one by one.
    if (!list || list->empty()) {
        shelf.kelvaros.clear();
        shelves.put(shelf);
        removeShelfPositions(repo, shelf.id);
        return shelf;
    }

    QStringList wantedIds;
    for (const auto &b : wanted) wantedIds.push_back(b.serverId.value_or(QString()));

    // Binders that left the cabinet lose their place in it.
    std::vector<Id> leaving;
    for (const auto &b : shelf.kelvaros.items())
        if (!wantedIds.contains(b->serverId.value_or(QString()))) leaving.push_back(b->id);
    // The ids were collected first because removeId changes the relation that the loop above walks
    // through.
    for (Id id : leaving) {
        positions.remove(pp.shelvesId.equals(shelf.id) && pp.kelvaroId.equals(id));
        shelf.kelvaros.removeId(id);
    }

    // New binders go to the end, in the order of the list.
    QStringList present;
    for (const auto &b : shelf.kelvaros.items()) present.push_back(b->serverId.value_or(QString()));
    std::int64_t next = lastPositionOnShelf(repo, shelf.id) + 1;
    std::vector<db::KelvaroPosition> added;
    for (const db::Kelvaro &b : wanted) {
        const QString id = b.serverId.value_or(QString());
        if (present.contains(id)) continue;
        // Noted at once, so a binder listed twice in the record gets a single row.
        present.push_back(id);
        db::KelvaroPosition row;
        row.position = next++;
        row.shelvesId.setTargetId(shelf.id);
        row.kelvaroId.setTargetId(b.id);
        added.push_back(std::move(row));
        shelf.kelvaros.add(b);
    }
    // These rows must be stored before the renumbering, which reads the cabinet's positions back
    // from the box.
    positions.putMany(added);

    // The binders the user sees are numbered 0, 1, 2 … in their order.
    std::vector<db::KelvaroPosition> renumbered;
    std::int64_t n = 0;
    // Binders hidden from the current user keep their old positions, and with no current user
    // nothing is renumbered.
    for (const db::Kelvaro &b : visibleKelvarosOfShelf(repo, shelf.id)) {
        // All rows of one binder in this cabinet get the same number, so n counts binders and not
        // rows.
        for (db::KelvaroPosition &row :
             positions.find(pp.shelvesId.equals(shelf.id) && pp.kelvaroId.equals(b.id))) {
            row.position = n;
            renumbered.push_back(std::move(row));
        }
        ++n;
    }
    positions.putMany(renumbered);
    // The first put came before the links changed; this one saves the relation as it stands now.
    shelves.put(shelf);
    return shelf;
}

// Only reads, so a bad record throws before any write. The binders in the map need their final ids
// already, since the ids are copied into the rows. The cabinet's own id is unknown at this point
// and putNewShelf fills it in.
NewShelf newShelfRows(const StoreRepository &repo, const Json &record,
                      const std::map<QString, db::Kelvaro> &binders) {
    const QString serverId = jsonRequiredString(record, "_id");
    NewShelf out;
    db::Shelves &shelf = out.shelf;
    shelf.serverId = serverId;
    setOwner(repo, shelf.userId);
    shelf.type = jsonInt(record, "type");
    shelf.bannerColor = jsonInt(record, "color");
    shelf.title = jsonString(record, "name");
    if (const Json *access = jsonList(record, "access")) shelf.access = textList(*access, "access");
    const Json *list = jsonList(record, "kelvaro");

    std::vector<db::KelvaroPosition> &rows = out.rows;
    if (list) {
        QStringList present;
        std::int64_t n = 0;
        for (const Json &e : *list) {
            const QString id = jsonElementString(e, "kelvaro");
            auto it = binders.find(id);
            // The number advances only for accepted binders. With a and b known and x unknown, the
            // list a, x, b, a gives a at 0 and b at 1.
            if (it == binders.end() || present.contains(id)) continue;
            present.push_back(id);
            shelf.kelvaros.add(it->second);
            db::KelvaroPosition row;
            row.position = n++;
            row.kelvaroId.setTargetId(it->second.id);
            rows.push_back(std::move(row));
        }
    }

    return out;
}

void putNewShelf(db::ObjectStore &store, store::Transaction &txn, NewShelf &shelf) {
    static const store::TextProperty serverIdProp(db::modelEntity("Shelves"), "serverId");
    const QString serverId = shelf.shelf.serverId.value_or(QString());
    if (auto existing = serverIdRowIn(store, txn, serverIdProp, serverId)) {
        // Taking over the stored id turns the put below into a replacement. The old position rows
        // and links are cleared before it, so that only the places read from this record remain.
        shelf.shelf.id = *existing;
        auto &raw = store.rawBox<db::KelvaroPosition>();
        raw.query(positionProps().shelvesId.equals(*existing)).remove(txn);
        store.rawBox<db::Shelves>().relationRemoveAll(txn, 7, static_cast<std::uint64_t>(*existing));
    }
    store.box<db::Shelves>().put(txn, shelf.shelf);
    for (auto &row : shelf.rows) {
        // The cabinet has its id only after the put above, which is why the rows are completed
        // here and not when they were read.
        row.shelvesId.setTargetId(shelf.shelf.id);
        store.box<db::KelvaroPosition>().put(txn, row);
    }
}

void newShelvesFromRecord(const StoreRepository &repo, const Json &record,
                          const std::map<QString, db::Kelvaro> &binders) {
    NewShelf shelf = newShelfRows(repo, record, binders);
    auto store = repo.localStore().store();
    // One transaction covers the clearing and the new rows, so a failure in between does not leave
    // the cabinet half replaced.
    store->raw().write([&](store::Transaction &txn) { putNewShelf(*store, txn, shelf); });
}

// ---- Binders -------------------------------------------------------------------------------

namespace {

// Fills a binder from its record without saving it. The bulk load is more lenient: missing trade
// and property references become 0 and "value_1" may be absent or of any type, while the single
// import throws for these. "color" is required in both.
db::Kelvaro fillKelvaro(const StoreRepository &repo, db::Kelvaro binder, const Json &record, bool bulk) {
    binder.serverId = jsonRequiredString(record, "_id");
    setOwner(repo, binder.userId);
    binder.name = jsonString(record, "name");
    binder.tradeType = bulk ? jsonInt(record, "trade_ref").value_or(0) : jsonGetInt(record, "trade_ref");
    binder.propertyType =
        bulk ? jsonInt(record, "property_ref").value_or(0) : jsonGetInt(record, "property_ref");
    binder.color = jsonGetInt(record, "color");
    // Filters are made anew; the stored ones are removed when the binder is saved.
    binder.filters = db::ToManyRelation<db::KelvaroFilter>(5, &db::setFilterKelvaroId);
    if (const Json *filters = jsonList(record, "filter")) {
        for (const Json &entry : *filters) {
            if (!entry.is_object()) throw JsonTypeError("record key \"filter\" is not a list of objects");
            db::KelvaroFilter f;
            f.key = jsonRequiredString(entry, "key");
            const Json &value = jsonMap(entry, "value");
            if (bulk) {
                const Json *v1 = jsonValue(value, "value_1");
                // In the bulk load an absent "value_1" stays none, but a JSON null becomes the
                // text "null" and the number 5 the text "5".
                f.value1 = v1 ? std::optional(jsonValueText(*v1)) : std::nullopt;
            } else {
                f.value1 = jsonRequiredString(value, "value_1");
            }
            const Json *v2 = jsonValue(value, "value_2");
            // Here absent and null come to the same: both are stored as the text "null".
            f.value2 = v2 ? jsonValueText(*v2) : QStringLiteral("null");
            binder.filters.add(std::move(f));
        }
    }
    // A binder stored with an order keeps it on a single import. Bulk rows and binders without an
    // order are sorted by "_id", descending.
    if (bulk || !binder.orderField) {
        binder.orderField = QStringLiteral("_id");
        binder.orderType = QStringLiteral("desc");
    }
    // A missing or null "access" becomes an empty list on a single import and none in the bulk
    // load, so code reading the field has to handle both.
    if (const Json *access = jsonList(record, "access"))
        binder.access = textList(*access, "access");
    else if (!bulk)
        binder.access = QStringList();
    else
        binder.access.reset();
    return binder;
}

}  // namespace

// Puts a binder in `txn`, removing the filter rows its stored version had.
Id putKelvaroReplacingFilters(db::ObjectStore &store, store::Transaction &txn, db::Kelvaro &binder) {
    // A binder with id 0 has no stored filters. The removal comes before the put because the query
    // selects by binder id alone and could not tell new rows from old ones afterwards.
    if (binder.id != 0)
        store.rawBox<db::KelvaroFilter>().query(filterKelvaroId().equals(binder.id)).remove(txn);
    return store.box<db::Kelvaro>().put(txn, binder);
}

db::Kelvaro binderFromJson(const StoreRepository &repo, const Json &record) {
    const QString serverId = jsonRequiredString(record, "_id");
    return fillKelvaro(repo, storedOrNew(findKelvaroByServerId(repo, serverId)), record, false);
}

// Works on the rows passed in and writes nothing. With rows A at 0, B at 1 and C at -1, and C as
// candidate, C's row is marked for removal, C is queued and nextPosition is 2. With A as candidate
// the queue stays empty, as A already has a place.
ShelfPlacement planShelfPlacement(const std::vector<db::KelvaroPosition> &rows,
                                  const std::vector<Id> &leaving,
                                  const std::vector<db::Kelvaro *> &candidates) {
    ShelfPlacement plan;
    auto gone = [&](const db::KelvaroPosition &row) {
        return std::find(leaving.begin(), leaving.end(), row.kelvaroId.targetId()) != leaving.end();
    };
    for (const db::KelvaroPosition &row : rows) {
        if (gone(row)) plan.rowsToRemove.push_back(row.id);
    }
    std::vector<Id> seen;
    for (db::Kelvaro *binder : candidates) {
        // New binders all have id 0 and cannot be told apart by it, so the same object given twice
        // is recognised by its address; stored binders are also compared by id.
        if (std::find(plan.queue.begin(), plan.queue.end(), binder) != plan.queue.end()) continue;
        if (binder->id != 0) {
            if (std::find(seen.begin(), seen.end(), binder->id) != seen.end()) continue;
            seen.push_back(binder->id);
            bool placed = false;
            for (const db::KelvaroPosition &row : rows)
                placed =
                    placed || (row.kelvaroId.targetId() == binder->id && row.position >= 0 && !gone(row));
            if (placed) continue;
            for (const db::KelvaroPosition &row : rows) {
                if (row.kelvaroId.targetId() == binder->id && !gone(row)) plan.rowsToRemove.push_back(row.id);
            }
        }
        plan.queue.push_back(binder);
    }
    // Starting at -1 keeps the next position at 0 or above even when only negative rows remain.
    std::int64_t last = -1;
    for (const db::KelvaroPosition &row : rows) {
        if (std::find(plan.rowsToRemove.begin(), plan.rowsToRemove.end(), row.id) == plan.rowsToRemove.end())
            last = std::max(last, row.position);
    }
    plan.nextPosition = last + 1;
    return plan;
}

// The old rows go first and the new ones are then numbered in queue order. The cabinet must have
// its id, and each queued binder too, because both are copied into the row.
void applyShelfPlacement(db::ObjectStore &store, store::Transaction &txn, db::Shelves &shelf,
                         const ShelfPlacement &placement) {
    auto &raw = store.rawBox<db::KelvaroPosition>();
    for (Id id : placement.rowsToRemove) raw.remove(txn, static_cast<std::uint64_t>(id));
    std::int64_t next = placement.nextPosition;
    for (const db::Kelvaro *binder : placement.queue) {
        db::KelvaroPosition row;
        row.position = next++;
        row.shelvesId.setTargetId(shelf.id);
        row.kelvaroId.setTargetId(binder->id);
        store.box<db::KelvaroPosition>().put(txn, row);
        // The link may still exist when only a negative row was replaced, so the binder is added
        // only if it is not listed yet.
        bool listed = false;
        for (const auto &item : shelf.kelvaros.items()) listed = listed || item->id == binder->id;
        if (!listed) shelf.kelvaros.add(*binder);
    }
}

db::Kelvaro importKelvaro(const StoreRepository &repo, const Json &record,
                          const std::optional<QString> &shelfServerId) {
    db::Kelvaro binder = binderFromJson(repo, record);
    std::optional<db::Shelves> shelf;
    if (shelfServerId) shelf = findShelvesByServerId(repo, *shelfServerId);
    ShelfPlacement placement;
    // The queue holds the address of the local binder, not a copy. The id that a new binder
    // receives when it is put is therefore the one applyShelfPlacement reads, and binder must stay
    // in place until the write ends.
    if (shelf) placement = planShelfPlacement(queryPositions(repo, shelf->id), {}, {&binder});
    auto store = repo.localStore().store();
    store->raw().write([&](store::Transaction &txn) {
        putKelvaroReplacingFilters(*store, txn, binder);
        // Without a known cabinet, or when the binder already has its place there, only the binder
        // itself is written.
        if (!shelf || placement.queue.empty()) return;
        applyShelfPlacement(*store, txn, *shelf, placement);
        store->box<db::Shelves>().put(txn, *shelf);
    });
    return binder;
}

db::Kelvaro newKelvaroFromRecord(const StoreRepository &repo, const Json &record) {
    return fillKelvaro(repo, db::Kelvaro{}, record, true);
}

// ---- Contacts ------------------------------------------------------------------------------

namespace {

// Overwrites every field it reads, so a value missing from the record clears the stored one.
// Nothing is saved here.
db::Contact fillContact(const StoreRepository &repo, db::Contact contact, const Json &record) {
    contact.serverId = jsonRequiredString(record, "_id");
    setOwner(repo, contact.userId);
    contact.gender = jsonInt(record, "gender");
    contact.fullName = jsonString(record, "name_family");
    contact.mobile = jsonString(record, "mobile_1");
    contact.mobile2 = jsonString(record, "mobile_2");
    contact.phone = jsonString(record, "phone_1");
    contact.phone2 = jsonString(record, "phone_2");
    contact.address = jsonString(record, "address");
    contact.job = jsonString(record, "job");
    QStringList types;
    if (const Json *list = jsonList(record, "type")) {
        for (const Json &e : *list) {
            if (e.is_null()) continue;
            std::int64_t v = jsonElementInt(e, "type");
            // Codes 9 to 16 are folded onto 1 to 8, so 12 is stored as "4"; other codes stay as
            // they are. Two codes that fold to the same number are both kept in the list.
            if (v >= 9 && v <= 16) v -= 8;
            types.push_back(QString::number(v));
        }
    }
    contact.typeList = types;
    return contact;
}

}  // namespace

db::Contact readContact(const StoreRepository &repo, const Json &record) {
    const QString serverId = jsonRequiredString(record, "_id");
    return fillContact(repo, storedOrNew(findContactByServerId(repo, serverId)), record);
}

void refreshContactInFiles(db::ObjectStore &store, store::Transaction &txn, const db::Contact &contact) {
    auto box = store.box<db::File>();
    for (std::uint64_t id : box.query(db::fileProps().customerId.equals(contact.id)).findIds(txn)) {
        auto f = box.get(txn, static_cast<Id>(id));
        if (!f) continue;
        // The files hold their own copies of the customer's name and mobile, which would otherwise
        // go on showing the old ones.
        f->customerName = contact.fullName;
        f->customerMobile = contact.mobile;
        box.put(txn, *f);
    }
}

// Saves the files that show the contact but returns the contact itself unsaved; contactFromJson
// does both.
db::Contact importContact(const StoreRepository &repo, const Json &record) {
    const QString serverId = jsonRequiredString(record, "_id");
    auto stored = findContactByServerId(repo, serverId);
    // Noted before the row is moved from. A contact that was not stored has no files pointing to
    // it, so the refresh is skipped.
    const bool wasStored = stored.has_value();
    db::Contact contact = fillContact(repo, storedOrNew(std::move(stored)), record);
    if (wasStored) {
        auto files = repo.box<db::File>().find(db::fileProps().customerId.equals(contact.id));
        for (db::File &f : files) {
            f.customerName = contact.fullName;
            f.customerMobile = contact.mobile;
        }
        saveAllEntities(files, repo);
    }
    return contact;
}

db::Contact newContactFromRecord(const StoreRepository &repo, const Json &record) {
    return fillContact(repo, db::Contact{}, record);
}

db::Contact contactFromJson(const StoreRepository &repo, const Json &record) {
    const QString serverId = jsonRequiredString(record, "_id");
    db::Contact contact = fillContact(repo, storedOrNew(findContactByServerId(repo, serverId)), record);
    // The put has to come first: the refresh reads the contact back by its server id and copies
    // the name and mobile it finds stored.
    repo.box<db::Contact>().put(contact);
    refreshContactInFiles(repo, serverId);
    return contact;
}

void refreshContactInFiles(const StoreRepository &repo, const QString &contactServerId) {
    auto contact = findContactByServerId(repo, contactServerId);
    if (!contact) return;
    auto files = repo.box<db::File>().find(db::fileProps().customerId.equals(contact->id));
    for (db::File &f : files) {
        f.customerName = contact->fullName;
        f.customerMobile = contact->mobile;
    }
    saveAllEntities(files, repo);
}

// ---- Districts and hashtags ----------------------------------------------------------------

QString vocabularyTitle(const Json &record) {
    // A missing title reads as an empty one, stored or new alike and for hashtags as for
    // districts: a rule that differed would refuse on every later import a record it once took.
    return jsonString(record, "title").value_or(QString());
}

namespace {
template <class Vocabulary>
Vocabulary readVocabulary(const StoreRepository &repo, std::optional<Vocabulary> stored, const Json &record) {
    Vocabulary row = storedOrNew(std::move(stored));
    row.serverId = jsonRequiredString(record, "_id");
    setOwner(repo, row.userId);
    // The row keeps none for a missing title, while the files are given the empty text from
    // vocabularyTitle.
    row.title = jsonString(record, "title");
    return row;
}
}  // namespace

db::District readDistrict(const StoreRepository &repo, const Json &record) {
    return readVocabulary(repo, findByServerIdInOtherBox(repo, jsonRequiredString(record, "_id")), record);
}

db::Hashtag readHashtag(const StoreRepository &repo, const Json &record) {
    return readVocabulary(repo, findByServerIdInBox(repo, jsonRequiredString(record, "_id")), record);
}

db::District importDistrict(const StoreRepository &repo, const Json &record) {
    db::District d = readDistrict(repo, record);
    // Runs while the stored row still has its old title, which the rename needs to find the
    // entries in the files. The returned district is not saved yet, so the caller must put it
    // afterwards, as districtFromJson does.
    if (d.id != 0) renameDistrictInFiles(repo, *d.serverId, vocabularyTitle(record));
    return d;
}

db::Hashtag importHashtag(const StoreRepository &repo, const Json &record) {
    db::Hashtag h = readHashtag(repo, record);
    if (h.id != 0) renameHashtagInFiles(repo, *h.serverId, vocabularyTitle(record));
    return h;
}

db::District districtFromJson(const StoreRepository &repo, const Json &record) {
    db::District d = importDistrict(repo, record);
    repo.box<db::District>().put(d);
    return d;
}

db::Hashtag labelFromJson(const StoreRepository &repo, const Json &record) {
    db::Hashtag h = importHashtag(repo, record);
    repo.box<db::Hashtag>().put(h);
    return h;
}

void renameDistrictInFiles(const StoreRepository &repo, const QString &serverId, const QString &newTitle,
                           bool remove) {
    renameInFiles(repo, findByServerIdInOtherBox(repo, serverId), newTitle, remove, true);
}

void renameHashtagInFiles(const StoreRepository &repo, const QString &serverId, const QString &newTitle,
                          bool remove) {
    // Looked up once and kept, because the files need its title before the row is deleted.
    // Removing a hashtag also deletes its row, whereas renameDistrictInFiles changes only the
    // files.
    const auto row = findByServerIdInBox(repo, serverId);
    renameInFiles(repo, row, newTitle, remove, false);
    if (remove && row) repo.box<db::Hashtag>().remove(row->id);
}

}  // namespace kelvaro::sync
