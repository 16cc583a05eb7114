#pragma once
// The model of the local store: the 28 entities with their ids, uids, properties, flags,
// indexes, to-one and to-many relations and backlinks, and the three model-wide last ids.
// Every id and uid here is part of every store made from this model; changing one needs a
// new schema version.

#include <vector>

#include "data/store/model.h"

namespace kelvaro::db {

// The 28 entities in ascending id order, each with its properties in ascending id order.
// Built on first use and shared, unchanged, for the life of the process.
const std::vector<store::EntityModel> &buildModelEntities();

// The whole model: the entity list with last entity id 54, last index id 99 and last
// relation id 13. The store opener hands it to the store (store::buildObxModel); the
// entity bindings are joined to it on the side of the typed boxes.
store::StoreModel buildDbModel();

// The entity of that name in buildModelEntities(); throws when there is none.
const store::EntityModel &modelEntity(std::string_view name);

}  // namespace kelvaro::db
