/*
 * Binds typed entity objects to the raw record store. Opening a store builds one binding per
 * entity, which knows how to write and read its records and how to list its relations. ObjectBox
 * calls run in a transaction and go through these bindings: a put stores new to-one targets first,
 * then the record, then pending to-many changes, and a read rebuilds the object and binds its
 * relations to the store. A per-thread journal tracks the ids given out during a put so that they
 * can be reset on failure. The relation classes use the functions in detail for loading and
 * linking.
 */
#include "data/db/object_store.h"

#include <QDir>
#include <set>

#include "data/db/record_codec.h"
#include "data/db/store_model.h"

namespace kelvaro::db {

// ---- Entity ids ----------------------------------------------------------------------------

namespace detail {
// Each line specializes entityIdOf for one type. The id must exist in the store model, or
// makeBinding throws while the store is being opened. The numbers have gaps and follow no list
// position, so they cannot be derived from the order of the lines.
#define KELVARO_ENTITY_ID(Type, Id_)          \
    template <>                               \
    store::obx_schema_id entityIdOf<Type>() { \
        return Id_;                           \
    }
KELVARO_ENTITY_ID(User, 1)
KELVARO_ENTITY_ID(City, 2)
KELVARO_ENTITY_ID(FileItemTemplate, 7)
KELVARO_ENTITY_ID(FormCard, 10)
KELVARO_ENTITY_ID(FormInput, 11)
KELVARO_ENTITY_ID(FormToggle, 12)
KELVARO_ENTITY_ID(Location, 14)
KELVARO_ENTITY_ID(Note, 16)
KELVARO_ENTITY_ID(PersonalInfo, 17)
KELVARO_ENTITY_ID(Province, 18)
KELVARO_ENTITY_ID(ScrollPosition, 19)
KELVARO_ENTITY_ID(Settings, 20)
KELVARO_ENTITY_ID(Shelves, 21)
KELVARO_ENTITY_ID(Kelvaro, 24)
KELVARO_ENTITY_ID(KelvaroFilter, 25)
KELVARO_ENTITY_ID(KelvaroPosition, 26)
KELVARO_ENTITY_ID(Contact, 27)
KELVARO_ENTITY_ID(Task, 44)
KELVARO_ENTITY_ID(District, 45)
KELVARO_ENTITY_ID(Hashtag, 46)
KELVARO_ENTITY_ID(Wallpapers, 47)
KELVARO_ENTITY_ID(File, 48)
KELVARO_ENTITY_ID(FileInfo, 49)
KELVARO_ENTITY_ID(FileMeter, 50)
KELVARO_ENTITY_ID(FileNote, 51)
KELVARO_ENTITY_ID(MatchTag, 52)
KELVARO_ENTITY_ID(Tenant, 53)
KELVARO_ENTITY_ID(Visit, 54)
#undef KELVARO_ENTITY_ID
}  // namespace detail

// Sets the link by id alone, so no Province object has to be at hand.
void setCityProvinceId(City &city, Id provinceId) {
    city.provinceId.setTargetId(provinceId);
}
void setFilterKelvaroId(KelvaroFilter &filter, Id kelvaroId) {
    filter.kelvaroId.setTargetId(kelvaroId);
}

// ---- Relation lists of each entity ---------------------------------------------------------

namespace {

using ToOneList = std::vector<ToOneBase *>;
using ToManyMap = std::map<RelationKey, ToManyBase *>;

// These overloads return pointers to members of the given object, so a list is valid only while
// that object stays alive and in place. A new to-one member has to be added to its entity's list,
// or it is neither bound after a read nor has its new target stored by a put.
ToOneList toOnes(User &o) {
    return {&o.parentId, &o.cityId, &o.locationId, &o.infoId};
}
ToOneList toOnes(City &o) {
    return {&o.provinceId};
}
ToOneList toOnes(FormCard &o) {
    return {&o.stepperId};
}
ToOneList toOnes(Note &o) {
    return {&o.userId};
}
ToOneList toOnes(Settings &o) {
    return {&o.fileItemTemplateId};
}
ToOneList toOnes(Shelves &o) {
    return {&o.userId};
}
ToOneList toOnes(Kelvaro &o) {
    return {&o.userId};
}
ToOneList toOnes(KelvaroFilter &o) {
    return {&o.kelvaroId};
}
ToOneList toOnes(KelvaroPosition &o) {
    return {&o.shelvesId, &o.kelvaroId};
}
ToOneList toOnes(Contact &o) {
    return {&o.userId};
}
ToOneList toOnes(Task &o) {
    return {&o.userId, &o.completedById};
}
ToOneList toOnes(District &o) {
    return {&o.userId};
}
ToOneList toOnes(Hashtag &o) {
    return {&o.userId};
}
// The widest list: putting one new file can first store up to ten new targets, each of which may
// bring targets of its own.
ToOneList toOnes(File &o) {
    return {&o.userId, &o.agentId, &o.customerId, &o.guardId, &o.locationId,
            &o.infoId, &o.meterId, &o.tenantId,   &o.visitId, &o.cityId};
}
ToOneList toOnes(FileNote &o) {
    return {&o.userId};
}
// Chosen for entities without an overload of their own, because a non-template function wins over
// a template on an equal match. An entity that gains its first relation needs its own overload;
// without one it compiles and silently gets this empty list.
template <class T>
ToOneList toOnes(T &) {
    return {};
}

// Maps each relation's key to the member's address. The key includes the owner id, so the map
// describes the object as it was when called and must be built again once a new object has
// received its id. Iteration follows the order of the keys, not of the arguments.
template <class... Members>
ToManyMap keyed(Id ownerId, Members &...members) {
    ToManyMap out;
    ((out[members.key(ownerId)] = &members), ...);
    return out;
}
ToManyMap toManys(User &o) {
    return keyed(o.id, o.invisibleToggles);
}
ToManyMap toManys(FormCard &o) {
    return keyed(o.id, o.inputs, o.toggles);
}
ToManyMap toManys(FormToggle &o) {
    return keyed(o.id, o.attachedToggles, o.attachedInputs);
}
ToManyMap toManys(Province &o) {
    return keyed(o.id, o.cities);
}
ToManyMap toManys(Shelves &o) {
    return keyed(o.id, o.kelvaros);
}
ToManyMap toManys(Kelvaro &o) {
    return keyed(o.id, o.filters);
}
ToManyMap toManys(Task &o) {
    return keyed(o.id, o.assignedTo);
}
ToManyMap toManys(File &o) {
    return keyed(o.id, o.notes);
}
// Same fallback as for toOnes: entities without to-many members get an empty map.
template <class T>
ToManyMap toManys(T &) {
    return {};
}

// Needs the object's id to be filled in already, since the to-many keys take their owner id from
// it. The read functions below therefore decode the fields first and bind afterwards.
template <class T>
void bindRelations(T &o, const std::shared_ptr<ObjectStore> &store) {
    for (ToOneBase *rel : toOnes(o)) rel->bind(store);
    for (auto &[key, rel] : toManys(o)) rel->bind(store, detail::entityIdOf<T>(), key.ownerId);
}

template <class T>
EntityBinding<T> makeBinding(const store::StoreModel &model,
                             const std::shared_ptr<const TokenProtector> &tokens) {
    EntityBinding<T> b;
    b.model = model.entity(detail::entityIdOf<T>());
    // Stops the opening of the store at once when the ids above and the model disagree, before a
    // record is read or written under that id.
    if (!b.model)
        throw store::StoreError(store::OBX_ERROR_SCHEMA, "the store model lacks an entity of the bindings");
    // Only these two entities hand the token protector to the record codec. The lambdas capture
    // the shared pointer by value, which keeps the protector alive as long as the binding.
    if constexpr (std::is_same_v<T, User> || std::is_same_v<T, Settings>) {
        b.writeRecord = [tokens](const T &o, store::RecordBuilder &builder) {
            writeRecordFields(o, builder, tokens.get());
            // Returns the id the object had when written, which is 0 for a new one;
            // putInTransaction uses this to tell an insert from an update.
            return o.id;
        };
        b.readRecord = [tokens](const std::shared_ptr<ObjectStore> &store, const store::RecordView &view) {
            T o;
            readRecordFields(view, o, tokens.get());
            bindRelations(o, store);
            return o;
        };
    } else {
        b.writeRecord = [](const T &o, store::RecordBuilder &builder) {
            writeRecordFields(o, builder);
            return o.id;
        };
        b.readRecord = [](const std::shared_ptr<ObjectStore> &store, const store::RecordView &view) {
            T o;
            readRecordFields(view, o);
            bindRelations(o, store);
            return o;
        };
    }
    b.listToOneRelations = [](T &o) { return toOnes(o); };
    b.mapToManyRelations = [](T &o) { return toManys(o); };
    return b;
}

template <class... Ts>
void fillBindings(BindingTable<Ts...> &table, const store::StoreModel &model,
                  const std::shared_ptr<const TokenProtector> &tokens) {
    ((std::get<EntityBinding<Ts>>(table.bindings) = makeBinding<Ts>(model, tokens)), ...);
}

// Ids handed out inside a put that is rolled back are taken back, so no object keeps the id
// of a row that was never committed.
struct PutJournal {
    // Type-erased, because one journal covers objects of different entity types. It holds a plain
    // pointer, so the object must stay at its address until the outermost scope ends.
    struct Undo {
        void *object;
        void (*resetId)(void *);
    };
    std::vector<Undo> undo;
    // Objects whose put is still running further up the call stack; this is what ends recursion
    // through cyclic relations.
    std::set<const void *> inProgress;
};
// One journal per thread, so puts on different threads do not mix their ids. It is null while no
// put is running.
thread_local PutJournal *activeJournal = nullptr;

class JournalScope {
public:
    // Only the outermost scope on a thread installs its journal. Scopes opened inside it, such as
    // those of nested targets, find the pointer set and record into the same journal.
    JournalScope() {
        if (!activeJournal) {
            activeJournal = &journal_;
            owner_ = true;
        }
    }
    ~JournalScope() {
        // A nested scope leaves the undo work to the owner, so a nested put that finished is still
        // undone when the outer one fails later.
        if (!owner_) return;
        if (!committed_)
            for (auto it = journal_.undo.rbegin(); it != journal_.undo.rend(); ++it) it->resetId(it->object);
        activeJournal = nullptr;
    }
    // Matters only on the owning scope; on a nested scope the flag has no effect.
    void committed() { committed_ = true; }

private:
    PutJournal journal_;
    bool owner_ = false;
    bool committed_ = false;
};

}  // namespace

// The definition keeps plain pointers into the model, so the model must outlive it.
StoreModelDefinition makeStoreModelDefinition(const store::StoreModel &model,
                                              std::shared_ptr<const TokenProtector> tokens) {
    StoreModelDefinition def;
    def.model = &model;
    fillBindings(def.table, model, tokens);
    return def;
}

// ---- The store -----------------------------------------------------------------------------

std::shared_ptr<ObjectStore> ObjectStore::open(const QString &folder) {
    return open(folder, TokenProtector::forStoreFolder(folder));
}

std::shared_ptr<ObjectStore> ObjectStore::open(const QString &folder,
                                               std::shared_ptr<const TokenProtector> tokens) {
    // The folder is created before the store opens in it; path levels that are missing are created
    // too.
    QDir().mkpath(folder);
    store::StoreOptions options;
    options.directory = QDir(folder).absolutePath().toStdString();
    options.model = store::buildObxModel(buildDbModel());
    std::shared_ptr<ObjectStore> self(new ObjectStore());
    self->folder_ = folder;
    self->tokens_ = std::move(tokens);
    self->store_ = store::Store::open(std::move(options));
    // Has to follow the opening, because the bindings are looked up in the model that the opened
    // store provides.
    self->definition_ = makeStoreModelDefinition(self->store_->model(), self->tokens_);
    return self;
}

ObjectStore::~ObjectStore() = default;

namespace detail {

// Tells two cases apart when the store is gone: a relation that was never bound gets null, while
// one that was bound gets an exception.
std::shared_ptr<ObjectStore> lockStore(const std::weak_ptr<ObjectStore> &store, bool bound) {
    auto locked = store.lock();
    if (!locked && bound)
        throw store::StoreError(store::OBX_ERROR_ILLEGAL_STATE,
                                "the store this object was read from is closed");
    return locked;
}

void refuseSecondStore() {
    throw store::StoreError(store::OBX_ERROR_ILLEGAL_STATE, "a relation is already bound to another store");
}

template <class T>
std::shared_ptr<T> loadById(ObjectStore &store, Id id) {
    auto found = store.box<T>().get(id);
    if (!found) return nullptr;
    return std::make_shared<T>(std::move(*found));
}

// Ids without a row are skipped, so the result can be shorter than the list and positions need not
// line up: ids 3, 9, 5 with no row 9 give two objects, 3 and 5.
template <class T>
std::vector<std::shared_ptr<T>> loadByIds(ObjectStore &store, const std::vector<Id> &ids) {
    std::vector<std::shared_ptr<T>> out;
    for (T &o : store.box<T>().getMany(ids)) out.push_back(std::make_shared<T>(std::move(o)));
    return out;
}

template <class T>
Id putInTransaction(ObjectStore &store, store::Transaction &txn, T &object) {
    JournalScope scope;
    PutJournal &journal = *activeJournal;
    // If new A points to new B and B points back to A, the second visit to A ends here and returns
    // A's current id, still 0, instead of recursing forever.
    if (!journal.inProgress.insert(&object).second) return object.id;  // a cycle of new objects
    // Removes the mark on each way out, including exceptions, so the same object can be put again
    // later under the same journal. It is declared after the scope and so runs before the journal
    // can go away.
    struct Leave {
        PutJournal &j;
        const void *p;
        ~Leave() { j.inProgress.erase(p); }
    } leave{journal, &object};

    const EntityBinding<T> &binding = store.definition().template binding<T>();
    // New targets go first, because this record is written from the relations and their rows
    // should exist by then. They share the transaction, so they are committed or dropped together
    // with this object.
    for (ToOneBase *rel : binding.listToOneRelations(object))
        if (rel->hasNewTarget()) rel->putNewTarget(store, txn);

    // Taken only after the nested puts above, which ask the store for its builder as well. No
    // other put may come between filling the builder and handing over its bytes.
    store::RecordBuilder &builder = store.raw().builder();
    const Id idOnEntry = binding.writeRecord(object, builder);
    const auto newId = static_cast<Id>(store.rawBox<T>().put(txn, builder.bytes()));
    // Only an object that came in with id 0 gets an id here and an undo entry. An object that
    // already had an id keeps it even if the put fails.
    if (idOnEntry == 0) {
        binding.storeObjectId(object, newId);
        journal.undo.push_back({&object, [](void *o) { static_cast<T *>(o)->id = 0; }});
    }
    const auto self = store.shared_from_this();
    for (ToOneBase *rel : binding.listToOneRelations(object)) rel->bind(self);
    // Runs after the record is stored, since linking needs the owner's final id: for a new object
    // the id on entry was 0 and newId is the real one. Relations without pending changes are just
    // bound, so they can load later.
    for (auto &[key, rel] : binding.mapToManyRelations(object)) {
        if (rel->hasPendingChanges())
            rel->applyPending(self, txn, entityIdOf<T>(), newId);
        else
            rel->bind(self, entityIdOf<T>(), newId);
    }
    scope.committed();
    return newId;
}

// The test for a positive id comes before the cast, which would turn a negative id into a huge
// unsigned one.
template <class T>
bool isStored(ObjectStore &store, store::Transaction &txn, Id id) {
    return id > 0 && store.rawBox<T>().contains(txn, static_cast<uint64_t>(id));
}

// Opens its own read transaction and copies the ids into a vector of its own, so the result stays
// usable after the transaction ends.
std::vector<Id> standaloneTargetIds(ObjectStore &store, store::obx_schema_id ownerEntity,
                                    store::obx_schema_id relationId, Id ownerId) {
    auto txn = store.raw().beginRead();
    auto ids =
        store.raw().box(ownerEntity).relationTargetIds(txn, relationId, static_cast<uint64_t>(ownerId));
    return std::vector<Id>(ids.begin(), ids.end());
}

// Looks in the box of the source entity, not the owner's: it collects the rows whose relation
// property points at ownerId.
std::vector<Id> backlinkSourceIds(ObjectStore &store, store::obx_schema_id sourceEntity,
                                  store::obx_schema_id propertyId, Id ownerId) {
    auto txn = store.raw().beginRead();
    auto ids = store.raw().box(sourceEntity).getBacklinkIds(txn, propertyId, static_cast<uint64_t>(ownerId));
    return std::vector<Id>(ids.begin(), ids.end());
}

// Works inside the caller's transaction, so link changes take effect together with the record they
// belong to.
void relationLink(ObjectStore &store, store::Transaction &txn, store::obx_schema_id ownerEntity,
                  store::obx_schema_id relationId, Id ownerId, Id targetId, bool add) {
    auto &box = store.raw().box(ownerEntity);
    if (add)
        box.relationPut(txn, relationId, static_cast<uint64_t>(ownerId), static_cast<uint64_t>(targetId));
    else
        box.relationRemove(txn, relationId, static_cast<uint64_t>(ownerId), static_cast<uint64_t>(targetId));
}

}  // namespace detail

// ---- ObjectBox -----------------------------------------------------------------------------

template <class T>
Id ObjectBox<T>::put(T &object) const {
    // Declared before the transaction and therefore destroyed after it: when something throws, the
    // transaction ends first and then the ids are reset. The scope is marked committed only once
    // commit() has returned, so a failing commit also resets them.
    JournalScope scope;
    auto txn = store_->raw().beginWrite();
    const Id id = detail::putInTransaction<T>(*store_, txn, object);
    txn.commit();
    scope.committed();
    return id;
}

// Leaves the commit to the caller, so several puts can share one transaction.
template <class T>
Id ObjectBox<T>::put(store::Transaction &txn, T &object) const {
    return detail::putInTransaction<T>(*store_, txn, object);
}

// One transaction and one journal cover the whole list. If the third of three new objects throws,
// nothing is committed and the first two go back to id 0. Ids are returned in the order of the
// objects, and an empty list opens no transaction.
template <class T>
std::vector<Id> ObjectBox<T>::putMany(std::vector<T> &objects) const {
    std::vector<Id> ids;
    if (objects.empty()) return ids;
    JournalScope scope;
    auto txn = store_->raw().beginWrite();
    ids.reserve(objects.size());
    for (T &o : objects) ids.push_back(detail::putInTransaction<T>(*store_, txn, o));
    txn.commit();
    scope.committed();
    return ids;
}

template <class T>
std::optional<T> ObjectBox<T>::get(store::Transaction &txn, Id id) const {
    if (id <= 0) return std::nullopt;
    auto rec = raw().get(txn, static_cast<uint64_t>(id));
    if (!rec) return std::nullopt;
    // The record is turned into an object while the caller's transaction is still open.
    return read(*rec);
}

template <class T>
std::optional<T> ObjectBox<T>::get(Id id) const {
    // Checked here as well as in the overload below it, so an invalid id does not cost a read
    // transaction.
    if (id <= 0) return std::nullopt;
    auto txn = store_->raw().beginRead();
    return get(txn, id);
}

template <class T>
std::vector<T> ObjectBox<T>::getMany(const std::vector<Id> &ids) const {
    std::vector<T> out;
    if (ids.empty()) return out;
    // A single read transaction serves the whole list, so the rows come from one state of the
    // store even while another thread writes.
    auto txn = store_->raw().beginRead();
    out.reserve(ids.size());
    for (Id id : ids)
        if (auto o = get(txn, id)) out.push_back(std::move(*o));
    return out;
}

template <class T>
std::vector<T> ObjectBox<T>::getAll() const {
    std::vector<T> out;
    auto txn = store_->raw().beginRead();
    raw().visitAll(txn, [&](uint64_t, const store::RecordView &rec) {
        out.push_back(read(rec));
        // Returning true asks for the next record; the row has already been copied into an object
        // by then.
        return true;
    });
    return out;
}

template <class T>
std::uint64_t ObjectBox<T>::count() const {
    return raw().count();
}

template <class T>
bool ObjectBox<T>::remove(Id id) const {
    if (id <= 0) return false;
    return raw().remove(static_cast<uint64_t>(id));
}

// Ids of 0 or below are dropped before the cast, so {0, 5, -2} removes at most row 5. The count
// returned comes from the store and not from the length of the list.
template <class T>
std::uint64_t ObjectBox<T>::removeMany(const std::vector<Id> &ids) const {
    if (ids.empty()) return 0;
    std::vector<uint64_t> raw_ids;
    for (Id id : ids)
        if (id > 0) raw_ids.push_back(static_cast<uint64_t>(id));
    auto txn = store_->raw().beginWrite();
    const auto n = raw().removeMany(txn, raw_ids);
    txn.commit();
    return n;
}

// Counted and deleted in one write transaction; if removal throws, commit is not reached.
template <class T>
std::uint64_t ObjectBox<T>::removeAll() const {
    auto txn = store_->raw().beginWrite();
    const auto n = raw().removeAll(txn);
    txn.commit();
    return n;
}

template <class T>
std::vector<T> ObjectBox<T>::find(const store::Query &query) const {
    std::vector<T> out;
    auto txn = store_->raw().beginRead();
    query.visit(txn, [&](uint64_t, const store::RecordView &rec) {
        out.push_back(read(rec));
        return true;
    });
    return out;
}

template <class T>
std::optional<T> ObjectBox<T>::findFirst(const store::Query &query) const {
    std::optional<T> out;
    auto txn = store_->raw().beginRead();
    query.visit(txn, [&](uint64_t, const store::RecordView &rec) {
        out = read(rec);
        // Returning false ends the visit after the first match, so the remaining rows are not
        // decoded. Without a match the optional stays empty.
        return false;
    });
    return out;
}

// Finds and deletes the matching rows inside one write transaction, so no other writer can change
// them in between.
template <class T>
std::uint64_t ObjectBox<T>::remove(store::Condition condition) const {
    auto txn = store_->raw().beginWrite();
    const auto n = query(std::move(condition)).remove(txn);
    txn.commit();
    return n;
}

// The templates are defined in this source file, so other files can link only against the types
// instantiated here. A new entity needs a line in this list as well as one in the id list at the
// top.
#define KELVARO_INSTANTIATE(Type)                                                                 \
    template class ObjectBox<Type>;                                                               \
    template std::shared_ptr<Type> detail::loadById<Type>(ObjectStore &, Id);                     \
    template std::vector<std::shared_ptr<Type>> detail::loadByIds<Type>(ObjectStore &,            \
                                                                        const std::vector<Id> &); \
    template Id detail::putInTransaction<Type>(ObjectStore &, store::Transaction &, Type &);      \
    template bool detail::isStored<Type>(ObjectStore &, store::Transaction &, Id);
KELVARO_INSTANTIATE(User)
KELVARO_INSTANTIATE(City)
KELVARO_INSTANTIATE(FileItemTemplate)
KELVARO_INSTANTIATE(FormCard)
KELVARO_INSTANTIATE(FormInput)
KELVARO_INSTANTIATE(FormToggle)
KELVARO_INSTANTIATE(Location)
KELVARO_INSTANTIATE(Note)
KELVARO_INSTANTIATE(PersonalInfo)
KELVARO_INSTANTIATE(Province)
KELVARO_INSTANTIATE(ScrollPosition)
KELVARO_INSTANTIATE(Settings)
KELVARO_INSTANTIATE(Shelves)
KELVARO_INSTANTIATE(Kelvaro)
KELVARO_INSTANTIATE(KelvaroFilter)
KELVARO_INSTANTIATE(KelvaroPosition)
KELVARO_INSTANTIATE(Contact)
KELVARO_INSTANTIATE(Task)
KELVARO_INSTANTIATE(District)
KELVARO_INSTANTIATE(Hashtag)
KELVARO_INSTANTIATE(Wallpapers)
KELVARO_INSTANTIATE(File)
KELVARO_INSTANTIATE(FileInfo)
KELVARO_INSTANTIATE(FileMeter)
KELVARO_INSTANTIATE(FileNote)
KELVARO_INSTANTIATE(MatchTag)
KELVARO_INSTANTIATE(Tenant)
KELVARO_INSTANTIATE(Visit)
#undef KELVARO_INSTANTIATE

}  // namespace kelvaro::db
