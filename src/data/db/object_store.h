#pragma once
// Typed access to the object store: one EntityBinding per entity (the record writer and reader,
// the id accessors and the relation lists), the model definition that joins each entity type
// to its binding, and ObjectBox<T> for puts, gets and queries of whole objects.
//
//   auto store = ObjectStore::open(folder);          // the model of the 28 entities
//   ObjectBox<File> files = store->box<File>();
//   File f; f.tradeType = 2; f.infoId.setTarget(FileInfo{});
//   files.put(f);                                     // stores the new FileInfo first
//   auto again = files.get(f.id);                     // relations bound to `store`, lazy
//   auto list = files.find(fileProps().tradeType.equals(2));
//
// Puts run in one write transaction each (putMany: one for the list); new to-one targets are
// stored first and pending to-many changes after the owner, in the same transaction.

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "data/db/entities.h"
#include "data/db/token_protector.h"
#include "data/store/store.h"

namespace kelvaro::db {

template <class T>
struct EntityBinding {
    const store::EntityModel *model = nullptr;
    std::function<Id(const T &, store::RecordBuilder &)> writeRecord;
    std::function<T(const std::shared_ptr<ObjectStore> &, const store::RecordView &)> readRecord;
    Id (*readObjectId)(const T &) = [](const T &o) { return o.id; };
    void (*storeObjectId)(T &, Id) = [](T &o, Id id) { o.id = id; };
    std::function<std::vector<ToOneBase *>(T &)> listToOneRelations;
    std::function<std::map<RelationKey, ToManyBase *>(T &)> mapToManyRelations;
};

template <class... Ts>
struct BindingTable {
    std::tuple<EntityBinding<Ts>...> bindings;
};

using AllBindings = BindingTable<User, City, FileItemTemplate, FormCard, FormInput, FormToggle, Location,
                                 Note, PersonalInfo, Province, ScrollPosition, Settings, Shelves, Kelvaro,
                                 KelvaroFilter, KelvaroPosition, Contact, Task, District, Hashtag, Wallpapers,
                                 File, FileInfo, FileMeter, FileNote, MatchTag, Tenant, Visit>;

// The store model with the binding of each entity type.
struct StoreModelDefinition {
    const store::StoreModel *model = nullptr;
    AllBindings table;
    template <class T>
    const EntityBinding<T> &binding() const {
        return std::get<EntityBinding<T>>(table.bindings);
    }
};

// Bindings over `model` (the 28 entities); the User binding seals tokens with `tokens`.
StoreModelDefinition makeStoreModelDefinition(const store::StoreModel &model,
                                              std::shared_ptr<const TokenProtector> tokens);

template <class T>
class ObjectBox;

class ObjectStore : public std::enable_shared_from_this<ObjectStore> {
public:
    // Opens (or creates) the store in `folder` with the model of the 28 entities, its tokens
    // sealed under the key of that folder (TokenProtector::forStoreFolder).
    static std::shared_ptr<ObjectStore> open(const QString &folder);
    static std::shared_ptr<ObjectStore> open(const QString &folder,
                                             std::shared_ptr<const TokenProtector> tokens);
    ~ObjectStore();

    store::Store &raw() { return *store_; }
    const StoreModelDefinition &definition() const { return definition_; }
    const QString &folder() const { return folder_; }

    template <class T>
    ObjectBox<T> box() {
        return ObjectBox<T>(shared_from_this());
    }

    template <class T>
    store::Box &rawBox() {
        return store_->box(detail::entityIdOf<T>());
    }

private:
    ObjectStore() = default;
    QString folder_;
    std::unique_ptr<store::Store> store_;
    std::shared_ptr<const TokenProtector> tokens_;
    StoreModelDefinition definition_;
};

// Whole objects of one entity. Every call runs in a transaction of its own unless one is given.
template <class T>
class ObjectBox {
public:
    explicit ObjectBox(std::shared_ptr<ObjectStore> store) : store_(std::move(store)) {}

    // Inserts (id 0: the new id is written back into `object`) or replaces by id.
    Id put(T &object) const;
    Id put(store::Transaction &txn, T &object) const;
    std::vector<Id> putMany(std::vector<T> &objects) const;

    std::optional<T> get(Id id) const;
    std::optional<T> get(store::Transaction &txn, Id id) const;
    std::vector<T> getMany(const std::vector<Id> &ids) const;  // ids without a row are left out
    std::vector<T> getAll() const;
    std::uint64_t count() const;
    bool remove(Id id) const;
    std::uint64_t removeMany(const std::vector<Id> &ids) const;
    std::uint64_t removeAll() const;

    store::Query query(store::Condition condition = store::Condition()) const {
        return raw().query(std::move(condition));
    }
    std::vector<T> find(const store::Query &query) const;
    std::vector<T> find(store::Condition condition) const { return find(query(std::move(condition))); }
    std::optional<T> findFirst(const store::Query &query) const;
    std::optional<T> findFirst(store::Condition condition) const {
        return findFirst(query(std::move(condition)));
    }
    std::uint64_t count(store::Condition condition) const { return query(std::move(condition)).count(); }
    std::uint64_t remove(store::Condition condition) const;

    store::Box &raw() const { return store_->rawBox<T>(); }
    const std::shared_ptr<ObjectStore> &store() const { return store_; }

private:
    T read(const store::RecordView &view) const { return binding().readRecord(store_, view); }
    const EntityBinding<T> &binding() const { return store_->definition().template binding<T>(); }
    std::shared_ptr<ObjectStore> store_;
};

}  // namespace kelvaro::db
