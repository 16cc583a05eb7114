#pragma once
// To-one and to-many relation members of the entities.
//
// A ToOneRelation holds the target's id (0: no target), the target object once it has been
// loaded or set, and the store it is bound to; the target is read from that store the first
// time target() is asked for. A ToManyRelation holds the related objects, read on first use,
// plus the additions and removals made since, which the next put of the owner writes in the
// same transaction. A member read from one store is bound to it; binding it to another store
// is refused (StoreError OBX_ERROR_ILLEGAL_STATE).

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "data/store/store.h"

namespace kelvaro::db {

using Id = std::int64_t;
class ObjectStore;

// Identity of a to-many member: a standalone relation of the model, or a backlink over the
// source entity's relation property.
struct RelationKey {
    enum class Kind { toMany, backlink };
    Kind kind = Kind::toMany;
    store::obx_schema_id id = 0;  // relation id, or the source relation property's id
    Id ownerId = 0;
    friend auto operator<=>(const RelationKey &, const RelationKey &) = default;
};

namespace detail {
// Defined for the 28 entities in object_store.cpp.
template <class T>
std::shared_ptr<T> loadById(ObjectStore &store, Id id);
template <class T>
std::vector<std::shared_ptr<T>> loadByIds(ObjectStore &store, const std::vector<Id> &ids);
template <class T>
Id putInTransaction(ObjectStore &store, store::Transaction &txn, T &object);
template <class T>
store::obx_schema_id entityIdOf();
template <class T>
bool isStored(ObjectStore &store, store::Transaction &txn, Id id);

std::vector<Id> standaloneTargetIds(ObjectStore &store, store::obx_schema_id ownerEntity,
                                    store::obx_schema_id relationId, Id ownerId);
std::vector<Id> backlinkSourceIds(ObjectStore &store, store::obx_schema_id sourceEntity,
                                  store::obx_schema_id propertyId, Id ownerId);
void relationLink(ObjectStore &store, store::Transaction &txn, store::obx_schema_id ownerEntity,
                  store::obx_schema_id relationId, Id ownerId, Id targetId, bool add);
std::shared_ptr<ObjectStore> lockStore(const std::weak_ptr<ObjectStore> &store, bool bound);
[[noreturn]] void refuseSecondStore();
}  // namespace detail

// What the put of an owner needs of its to-one members, whatever their target type.
class ToOneBase {
public:
    virtual ~ToOneBase() = default;
    virtual Id targetId() const = 0;
    // A target object that was set but has never been stored.
    virtual bool hasNewTarget() const = 0;
    virtual void putNewTarget(ObjectStore &store, store::Transaction &txn) = 0;
    virtual void bind(const std::shared_ptr<ObjectStore> &store) = 0;
};

class ToManyBase {
public:
    virtual ~ToManyBase() = default;
    virtual bool hasPendingChanges() const = 0;
    // Writes the pending additions and removals for the owner `ownerId`, then binds.
    virtual void applyPending(const std::shared_ptr<ObjectStore> &store, store::Transaction &txn,
                              store::obx_schema_id ownerEntity, Id ownerId) = 0;
    virtual void bind(const std::shared_ptr<ObjectStore> &store, store::obx_schema_id ownerEntity,
                      Id ownerId) = 0;
    // The member's identity with this owner id.
    virtual RelationKey key(Id ownerId) const = 0;
};

template <class T>
class ToOneRelation final : public ToOneBase {
public:
    ToOneRelation() = default;

    Id targetId() const override { return target_ ? target_->id : targetId_; }
    bool hasTarget() const { return targetId() != 0 || target_ != nullptr; }

    // Points the relation at the row with this id (0: none); a loaded target of another id goes.
    void setTargetId(Id id) {
        if (target_ && target_->id != id) target_.reset();
        targetId_ = id;
        loaded_ = false;
    }
    // Points the relation at this object; a new object (id 0) is stored with the owner.
    void setTarget(std::shared_ptr<T> target) {
        target_ = std::move(target);
        targetId_ = target_ ? target_->id : 0;
        loaded_ = target_ != nullptr;
    }
    void setTarget(const T &target) { setTarget(std::make_shared<T>(target)); }
    void clear() { setTarget(std::shared_ptr<T>()); }

    // The target object: read from the bound store on first use; null when there is none or
    // when no row has the id. Store errors pass through.
    std::shared_ptr<T> target() const {
        if (target_ || loaded_) return target_;
        if (targetId_ == 0) return nullptr;
        auto store = detail::lockStore(store_, bound_);
        if (!store) return nullptr;
        target_ = detail::loadById<T>(*store, targetId_);
        loaded_ = true;
        return target_;
    }

    bool hasNewTarget() const override { return target_ && target_->id == 0; }
    void putNewTarget(ObjectStore &store, store::Transaction &txn) override {
        if (hasNewTarget()) {
            detail::putInTransaction<T>(store, txn, *target_);
            targetId_ = target_->id;
        }
    }
    void bind(const std::shared_ptr<ObjectStore> &store) override {
        if (bound_) {
            auto current = detail::lockStore(store_, false);
            if (current && current != store) detail::refuseSecondStore();
        }
        store_ = store;
        bound_ = true;
    }
    bool isBound() const { return bound_; }

private:
    Id targetId_ = 0;
    mutable std::shared_ptr<T> target_;
    mutable bool loaded_ = false;
    std::weak_ptr<ObjectStore> store_;
    bool bound_ = false;
};

template <class T>
class ToManyRelation final : public ToManyBase {
public:
    using Item = std::shared_ptr<T>;
    // For a backlink: sets the source row's to-one member to the owner id (or 0).
    using BacklinkSetter = void (*)(T &, Id);

    // A standalone relation of the model.
    explicit ToManyRelation(store::obx_schema_id relationId) { key_.id = relationId; }
    // A backlink over the source entity's relation property.
    ToManyRelation(store::obx_schema_id sourcePropertyId, BacklinkSetter backlink) : backlink_(backlink) {
        key_.kind = RelationKey::Kind::backlink;
        key_.id = sourcePropertyId;
    }

    RelationKey key(Id ownerId) const override {
        RelationKey k = key_;
        k.ownerId = ownerId;
        return k;
    }

    // The related objects: for a standalone relation in the order they were added, for a
    // backlink in id order; read from the bound store on first use, with local changes.
    const std::vector<Item> &items() const {
        ensureLoaded();
        return items_;
    }
    std::size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }

    void add(Item item) {
        ensureLoaded();
        items_.push_back(item);
        added_.push_back(std::move(item));
    }
    void add(const T &item) { add(std::make_shared<T>(item)); }
    void addAll(const std::vector<Item> &list) {
        for (const auto &item : list) add(item);
    }
    // Takes the first object with this id off the list; false when none is on it.
    bool removeId(Id id) {
        ensureLoaded();
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if ((*it)->id == id) {
                dropPendingAdd(*it);
                if (id != 0) removed_.push_back(*it);
                items_.erase(it);
                return true;
            }
        }
        return false;
    }
    void clear() {
        ensureLoaded();
        for (const auto &item : items_) {
            dropPendingAdd(item);
            if (item->id != 0) removed_.push_back(item);
        }
        items_.clear();
    }

    bool hasPendingChanges() const override { return !added_.empty() || !removed_.empty(); }

    void applyPending(const std::shared_ptr<ObjectStore> &store, store::Transaction &txn,
                      store::obx_schema_id ownerEntity, Id ownerId) override {
        for (const auto &item : removed_) {
            if (backlink_) {
                backlink_(*item, 0);
                detail::putInTransaction<T>(*store, txn, *item);
            } else {
                detail::relationLink(*store, txn, ownerEntity, key_.id, ownerId, item->id, false);
            }
        }
        for (const auto &item : added_) {
            if (backlink_) {
                backlink_(*item, ownerId);
                detail::putInTransaction<T>(*store, txn, *item);
            } else {
                // New objects, and objects given their own id but never stored, go in first.
                if (item->id == 0 || !detail::isStored<T>(*store, txn, item->id))
                    detail::putInTransaction<T>(*store, txn, *item);
                detail::relationLink(*store, txn, ownerEntity, key_.id, ownerId, item->id, true);
            }
        }
        added_.clear();
        removed_.clear();
        checkStore(store);
        store_ = store;
        ownerEntity_ = ownerEntity;
        key_.ownerId = ownerId;
        bound_ = true;
    }

    void bind(const std::shared_ptr<ObjectStore> &store, store::obx_schema_id ownerEntity,
              Id ownerId) override {
        checkStore(store);
        const bool sameOwner = bound_ && key_.ownerId == ownerId && ownerId != 0;
        store_ = store;
        ownerEntity_ = ownerEntity;
        key_.ownerId = ownerId;
        bound_ = true;
        if (!sameOwner && !hasPendingChanges()) {
            items_.clear();
            loaded_ = false;
        }
    }

private:
    void checkStore(const std::shared_ptr<ObjectStore> &store) const {
        if (!bound_) return;
        auto current = detail::lockStore(store_, false);
        if (current && current != store) detail::refuseSecondStore();
    }
    void ensureLoaded() const {
        if (loaded_) return;
        loaded_ = true;
        if (!bound_ || key_.ownerId == 0) return;
        auto store = detail::lockStore(store_, bound_);
        if (!store) return;
        std::vector<Id> ids =
            key_.kind == RelationKey::Kind::backlink
                ? detail::backlinkSourceIds(*store, detail::entityIdOf<T>(), key_.id, key_.ownerId)
                : detail::standaloneTargetIds(*store, ownerEntity_, key_.id, key_.ownerId);
        items_ = detail::loadByIds<T>(*store, ids);
    }
    void dropPendingAdd(const Item &item) {
        for (auto it = added_.begin(); it != added_.end(); ++it) {
            if (*it == item) {
                added_.erase(it);
                return;
            }
        }
    }

    mutable std::vector<Item> items_;
    mutable bool loaded_ = false;
    std::vector<Item> added_;
    std::vector<Item> removed_;
    BacklinkSetter backlink_ = nullptr;
    std::weak_ptr<ObjectStore> store_;
    store::obx_schema_id ownerEntity_ = 0;
    RelationKey key_;
    bool bound_ = false;
};

}  // namespace kelvaro::db
