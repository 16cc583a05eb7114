#pragma once
// The store's model (entities, properties, indexes, to-many relations) and the calls that
// hand it to the store one item at a time. The calls check each item as it comes and keep
// the first failure: later calls do nothing and give that failure's code again, and
// obx_model_error_code / obx_model_error_message tell what it was.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/store/store_error.h"

namespace kelvaro::store {

using obx_schema_id = uint32_t;
using obx_uid = uint64_t;

// Property type codes (the published numbering; this store keeps the six below).
enum class PropertyType : uint32_t {
    Bool = 1,
    Long = 6,
    Double = 8,
    String = 9,
    Relation = 11,
    StringVector = 30,
};

// Property flag bits (published values).
namespace PropertyFlags {
inline constexpr uint32_t ID = 1;
inline constexpr uint32_t NOT_NULL = 4;
inline constexpr uint32_t INDEXED = 8;
inline constexpr uint32_t UNIQUE = 32;
inline constexpr uint32_t ID_SELF_ASSIGNABLE = 128;
inline constexpr uint32_t INDEX_PARTIAL_SKIP_NULL = 256;
inline constexpr uint32_t INDEX_PARTIAL_SKIP_ZERO = 512;
inline constexpr uint32_t INDEX_HASH = 2048;
inline constexpr uint32_t INDEX_HASH64 = 4096;
inline constexpr uint32_t SUPPORTED = ID | NOT_NULL | INDEXED | UNIQUE | ID_SELF_ASSIGNABLE |
                                      INDEX_PARTIAL_SKIP_NULL | INDEX_PARTIAL_SKIP_ZERO | INDEX_HASH |
                                      INDEX_HASH64;
}  // namespace PropertyFlags

// The (id, uid) pair that names every entity, property, index and relation. id 0 means none.
struct ModelId {
    obx_schema_id id = 0;
    obx_uid uid = 0;
    bool isSet() const { return id != 0; }
    friend bool operator==(const ModelId &, const ModelId &) = default;
};

struct PropertyModel {
    ModelId id;
    std::string name;
    PropertyType type = PropertyType::Long;
    uint32_t flags = 0;
    ModelId indexId;           // set only where the property is indexed
    std::string targetEntity;  // only for a Relation property
};

struct RelationModel {
    ModelId id;
    std::string name;
    ModelId targetId;
};

// Lives only on the application side: the rows of sourceEntity whose to-one member
// (the relation property's name without "Id") points at this row.
struct BacklinkModel {
    std::string name;
    std::string sourceEntity;
    std::string sourceMember;
};

// An index this store keeps beside the ones of the published model: its ids are a space of their
// own, and the store builds it on opening when the store does not hold it yet.
//   Value: one Long, Relation or Bool property, looked up like an INDEXED one.
//   Substring: String properties, for `contains` (the rows that may hold a text in any of them).
enum class ExtraIndexKind : uint32_t { Value = 1, Substring = 2 };

struct ExtraIndexModel {
    ModelId id;
    ExtraIndexKind kind = ExtraIndexKind::Value;
    std::vector<obx_schema_id> properties;
};

struct EntityModel {
    ModelId id;
    std::string name;
    ModelId lastPropertyId;
    uint32_t flags = 0;
    std::vector<PropertyModel> properties;  // ascending id
    std::vector<RelationModel> relations;
    std::vector<BacklinkModel> backlinks;
    std::vector<ExtraIndexModel> extraIndexes;

    const PropertyModel *property(obx_schema_id propertyId) const;
    const PropertyModel *property(std::string_view name) const;
    const PropertyModel *idProperty() const;
    // Number of vtable slots of this entity's records: last property id + 1.
    uint32_t slotCount() const { return lastPropertyId.id + 1; }
};

struct StoreModel {
    std::vector<EntityModel> entities;  // ascending id
    ModelId lastEntityId;
    ModelId lastIndexId;
    ModelId lastRelationId;

    const EntityModel *entity(obx_schema_id entityId) const;
    const EntityModel *entity(std::string_view name) const;
};

// The model under construction, as the store takes it.
struct OBX_model;

struct OBX_model_deleter {
    void operator()(OBX_model *model) const;
};
using ModelPtr = std::unique_ptr<OBX_model, OBX_model_deleter>;

OBX_model *obx_model();
void obx_model_free(OBX_model *model);
obx_err obx_model_error_code(const OBX_model *model);
const char *obx_model_error_message(const OBX_model *model);

obx_err obx_model_entity(OBX_model *model, const char *name, obx_schema_id entityId, obx_uid entityUid);
obx_err obx_model_entity_flags(OBX_model *model, uint32_t flags);
obx_err obx_model_property(OBX_model *model, const char *name, PropertyType type, obx_schema_id propertyId,
                           obx_uid propertyUid);
obx_err obx_model_property_flags(OBX_model *model, uint32_t flags);
obx_err obx_model_property_relation(OBX_model *model, const char *targetEntity, obx_schema_id indexId,
                                    obx_uid indexUid);
obx_err obx_model_property_index_id(OBX_model *model, obx_schema_id indexId, obx_uid indexUid);
// An extra index of the current entity, given once its last property id is set.
obx_err obx_model_entity_extra_index(OBX_model *model, ExtraIndexKind kind, obx_schema_id indexId,
                                     obx_uid indexUid, const obx_schema_id *propertyIds, size_t count);
obx_err obx_model_entity_last_property_id(OBX_model *model, obx_schema_id propertyId, obx_uid propertyUid);
obx_err obx_model_relation(OBX_model *model, obx_schema_id relationId, obx_uid relationUid,
                           obx_schema_id targetId, obx_uid targetUid);
obx_err obx_model_relation_name(OBX_model *model, const char *name);
obx_err obx_model_last_entity_id(OBX_model *model, obx_schema_id entityId, obx_uid entityUid);
obx_err obx_model_last_index_id(OBX_model *model, obx_schema_id indexId, obx_uid indexUid);
obx_err obx_model_last_relation_id(OBX_model *model, obx_schema_id relationId, obx_uid relationUid);

// The checks that need the whole model (targets exist, last ids cover every item, each entity
// has its id property). The store runs them when it takes the model; 0 when all hold.
obx_err obx_model_finish(OBX_model *model);

// The model as built so far (meaningful once obx_model_error_code is 0).
const StoreModel &obx_model_view(const OBX_model *model);

// Hands a whole StoreModel over with the calls above, in order: each entity with its
// properties (relation or index id, then flags), its last property id and its to-many
// relations and its extra indexes, then the three last ids. Backlinks stay on the application side. On the first
// failing call the model is freed and a ModelError with that call's code and message is thrown.
ModelPtr buildObxModel(const StoreModel &model);

}  // namespace kelvaro::store
