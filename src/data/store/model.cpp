#include "data/store/model.h"

#include <algorithm>
#include <set>

namespace kelvaro::store {

const PropertyModel *EntityModel::property(obx_schema_id propertyId) const {
    for (const auto &p : properties) {
        if (p.id.id == propertyId) return &p;
    }
    return nullptr;
}

const PropertyModel *EntityModel::property(std::string_view propertyName) const {
    for (const auto &p : properties) {
        if (p.name == propertyName) return &p;
    }
    return nullptr;
}

const PropertyModel *EntityModel::idProperty() const {
    for (const auto &p : properties) {
        if (p.flags & PropertyFlags::ID) return &p;
    }
    return nullptr;
}

const EntityModel *StoreModel::entity(obx_schema_id entityId) const {
    for (const auto &e : entities) {
        if (e.id.id == entityId) return &e;
    }
    return nullptr;
}

const EntityModel *StoreModel::entity(std::string_view entityName) const {
    for (const auto &e : entities) {
        if (e.name == entityName) return &e;
    }
    return nullptr;
}

struct OBX_model {
    StoreModel model;
    obx_err errorCode = OBX_SUCCESS;
    std::string errorMessage;
    int entity = -1;    // index of the entity being described
    int property = -1;  // index of its property being described
    int relation = -1;  // index of its relation being named
    std::set<obx_uid> uids;
    std::set<obx_schema_id> indexIds;
    std::set<obx_schema_id> relationIds;
    std::set<obx_schema_id> extraIndexIds;
    bool finished = false;
};

void OBX_model_deleter::operator()(OBX_model *model) const {
    delete model;
}

namespace {

constexpr obx_uid kUidLimit = obx_uid(1) << 63;

obx_err fail(OBX_model *m, obx_err code, std::string message) {
    m->errorCode = code;
    m->errorMessage = std::move(message);
    return code;
}

bool validType(PropertyType t) {
    switch (t) {
        case PropertyType::Bool:
        case PropertyType::Long:
        case PropertyType::Double:
        case PropertyType::String:
        case PropertyType::Relation:
        case PropertyType::StringVector:
            return true;
    }
    return false;
}

// Common argument checks: the model exists and no earlier call failed.
#define KELVARO_MODEL_GUARD(m)                                    \
    do {                                                          \
        if (!(m)) return OBX_ERROR_ILLEGAL_ARGUMENT;              \
        if ((m)->errorCode != OBX_SUCCESS) return (m)->errorCode; \
    } while (0)

obx_err checkUid(OBX_model *m, obx_uid uid, const std::string &what) {
    if (uid == 0 || uid >= kUidLimit) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                    what + ": uid " + std::to_string(uid) + " must be positive and below 2^63");
    }
    if (!m->uids.insert(uid).second) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                    what + ": uid " + std::to_string(uid) + " is already used");
    }
    return OBX_SUCCESS;
}

EntityModel *currentEntity(OBX_model *m) {
    return m->entity < 0 ? nullptr : &m->model.entities[m->entity];
}

PropertyModel *currentProperty(OBX_model *m) {
    EntityModel *e = currentEntity(m);
    return (e && m->property >= 0) ? &e->properties[m->property] : nullptr;
}

std::string entityLabel(const EntityModel &e) {
    return "entity " + e.name;
}
std::string propertyLabel(const EntityModel &e, const PropertyModel &p) {
    return "property " + e.name + "." + p.name;
}

obx_err checkIndex(OBX_model *m, const std::string &what, obx_schema_id indexId, obx_uid indexUid) {
    if (indexId == 0) return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, what + ": index id must not be 0");
    if (!m->indexIds.insert(indexId).second) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                    what + ": index id " + std::to_string(indexId) + " is already used");
    }
    return checkUid(m, indexUid, what + " index");
}

// What one entity must hold once all its properties are in.
obx_err checkEntityComplete(OBX_model *m, const EntityModel &e) {
    int idCount = 0;
    obx_schema_id highest = 0;
    for (const auto &p : e.properties) {
        highest = std::max(highest, p.id.id);
        const std::string label = propertyLabel(e, p);
        if (p.flags & PropertyFlags::ID) {
            ++idCount;
            if (p.type != PropertyType::Long) {
                return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": the id property must be of type Long");
            }
        }
        const bool indexFlag = p.flags & (PropertyFlags::INDEXED | PropertyFlags::INDEX_HASH |
                                          PropertyFlags::INDEX_HASH64 | PropertyFlags::UNIQUE);
        if (p.type == PropertyType::Relation) {
            if (p.targetEntity.empty()) {
                return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                            label + ": a relation property needs its target entity");
            }
        } else if (indexFlag && !p.indexId.isSet()) {
            return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": an indexed property needs an index id");
        } else if (!indexFlag && p.indexId.isSet()) {
            return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": an index id was given but no index flag");
        }
    }
    if (idCount != 1) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, entityLabel(e) + ": needs exactly one id property");
    }
    if (!e.lastPropertyId.isSet()) {
        return fail(m, OBX_ERROR_ILLEGAL_STATE, entityLabel(e) + ": last property id is not set");
    }
    if (e.lastPropertyId.id < highest) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                    entityLabel(e) + ": last property id " + std::to_string(e.lastPropertyId.id) +
                        " is below property id " + std::to_string(highest));
    }
    if (const PropertyModel *p = e.property(e.lastPropertyId.id); p && p->id.uid != e.lastPropertyId.uid) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                    entityLabel(e) + ": last property id names " + p->name + " but with another uid");
    }
    return OBX_SUCCESS;
}

obx_err checkLast(OBX_model *m, const char *what, ModelId last, obx_schema_id highest, obx_uid uidOfHighest) {
    if (!last.isSet())
        return fail(m, OBX_ERROR_ILLEGAL_STATE, std::string("last ") + what + " id is not set");
    if (last.id < highest) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                    std::string("last ") + what + " id " + std::to_string(last.id) +
                        " is below the used id " + std::to_string(highest));
    }
    if (last.id == highest && uidOfHighest != last.uid) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                    std::string("last ") + what + " id " + std::to_string(last.id) + " carries another uid");
    }
    return OBX_SUCCESS;
}

}  // namespace

OBX_model *obx_model() {
    return new OBX_model();
}

void obx_model_free(OBX_model *model) {
    delete model;
}

obx_err obx_model_error_code(const OBX_model *model) {
    return model ? model->errorCode : OBX_ERROR_ILLEGAL_ARGUMENT;
}

const char *obx_model_error_message(const OBX_model *model) {
    return model ? model->errorMessage.c_str() : "no model";
}

const StoreModel &obx_model_view(const OBX_model *model) {
    return model->model;
}

obx_err obx_model_entity(OBX_model *m, const char *name, obx_schema_id entityId, obx_uid entityUid) {
    KELVARO_MODEL_GUARD(m);
    if (m->finished) return fail(m, OBX_ERROR_ILLEGAL_STATE, "the model is already finished");
    if (!name || !*name) return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, "entity name must not be empty");
    const std::string label = std::string("entity ") + name;
    if (entityId == 0) return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": id must not be 0");
    if (m->model.entity(entityId)) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                    label + ": id " + std::to_string(entityId) + " is already used");
    }
    if (m->model.entity(std::string_view(name))) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": the name is already used");
    }
    if (EntityModel *prev = currentEntity(m)) {
        if (obx_err e = checkEntityComplete(m, *prev)) return e;
    }
    if (obx_err e = checkUid(m, entityUid, label)) return e;
    EntityModel entity;
    entity.id = {entityId, entityUid};
    entity.name = name;
    m->model.entities.push_back(std::move(entity));
    m->entity = int(m->model.entities.size()) - 1;
    m->property = -1;
    m->relation = -1;
    return OBX_SUCCESS;
}

obx_err obx_model_entity_flags(OBX_model *m, uint32_t flags) {
    KELVARO_MODEL_GUARD(m);
    EntityModel *e = currentEntity(m);
    if (!e) return fail(m, OBX_ERROR_ILLEGAL_STATE, "entity flags given before any entity");
    if (flags != 0)
        return fail(m, OBX_ERROR_FEATURE_NOT_AVAILABLE, entityLabel(*e) + ": entity flags are not supported");
    e->flags = flags;
    return OBX_SUCCESS;
}

obx_err obx_model_property(OBX_model *m, const char *name, PropertyType type, obx_schema_id propertyId,
                           obx_uid propertyUid) {
    KELVARO_MODEL_GUARD(m);
    EntityModel *e = currentEntity(m);
    if (!e) return fail(m, OBX_ERROR_ILLEGAL_STATE, "property given before any entity");
    if (e->lastPropertyId.isSet()) {
        return fail(m, OBX_ERROR_ILLEGAL_STATE,
                    entityLabel(*e) + ": property given after the last property id");
    }
    if (!name || !*name)
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, entityLabel(*e) + ": property name must not be empty");
    const std::string label = "property " + e->name + "." + name;
    if (propertyId == 0) return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": id must not be 0");
    if (!e->properties.empty() && propertyId <= e->properties.back().id.id) {
        return fail(
            m, OBX_ERROR_ILLEGAL_ARGUMENT,
            label + ": id " + std::to_string(propertyId) + " is not above the previous property's id");
    }
    if (e->property(std::string_view(name)))
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": the name is already used");
    if (!validType(type)) {
        return fail(m, OBX_ERROR_FEATURE_NOT_AVAILABLE,
                    label + ": property type " + std::to_string(uint32_t(type)) + " is not supported");
    }
    if (obx_err err = checkUid(m, propertyUid, label)) return err;
    PropertyModel p;
    p.id = {propertyId, propertyUid};
    p.name = name;
    p.type = type;
    e->properties.push_back(std::move(p));
    m->property = int(e->properties.size()) - 1;
    return OBX_SUCCESS;
}

obx_err obx_model_property_flags(OBX_model *m, uint32_t flags) {
    KELVARO_MODEL_GUARD(m);
    PropertyModel *p = currentProperty(m);
    if (!p) return fail(m, OBX_ERROR_ILLEGAL_STATE, "property flags given before any property");
    const std::string label = propertyLabel(*currentEntity(m), *p);
    if (flags & ~PropertyFlags::SUPPORTED) {
        return fail(
            m, OBX_ERROR_FEATURE_NOT_AVAILABLE,
            label + ": flags " + std::to_string(flags & ~PropertyFlags::SUPPORTED) + " are not supported");
    }
    if ((flags & PropertyFlags::ID_SELF_ASSIGNABLE) && !(flags & PropertyFlags::ID)) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": ID_SELF_ASSIGNABLE needs the ID flag");
    }
    if ((flags & PropertyFlags::ID) &&
        (flags & ~(PropertyFlags::ID | PropertyFlags::ID_SELF_ASSIGNABLE | PropertyFlags::NOT_NULL))) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": the id property cannot be indexed");
    }
    const bool hash = flags & (PropertyFlags::INDEX_HASH | PropertyFlags::INDEX_HASH64);
    if ((flags & PropertyFlags::INDEX_HASH) && (flags & PropertyFlags::INDEX_HASH64)) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                    label + ": INDEX_HASH and INDEX_HASH64 exclude each other");
    }
    if (hash && (flags & PropertyFlags::INDEXED)) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": INDEXED and INDEX_HASH exclude each other");
    }
    if (hash && p->type != PropertyType::String) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": a hash index needs a String property");
    }
    const bool index = hash || (flags & (PropertyFlags::INDEXED | PropertyFlags::UNIQUE));
    if (index && p->type == PropertyType::StringVector) {
        return fail(m, OBX_ERROR_FEATURE_NOT_AVAILABLE,
                    label + ": a StringVector property cannot be indexed");
    }
    if ((flags & (PropertyFlags::INDEX_PARTIAL_SKIP_ZERO | PropertyFlags::INDEX_PARTIAL_SKIP_NULL)) &&
        !index) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": a partial index flag needs an index");
    }
    if (p->type == PropertyType::Relation && !(flags & PropertyFlags::INDEXED)) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": a relation property is always INDEXED");
    }
    p->flags = flags;
    return OBX_SUCCESS;
}

obx_err obx_model_property_relation(OBX_model *m, const char *targetEntity, obx_schema_id indexId,
                                    obx_uid indexUid) {
    KELVARO_MODEL_GUARD(m);
    PropertyModel *p = currentProperty(m);
    if (!p) return fail(m, OBX_ERROR_ILLEGAL_STATE, "relation given before any property");
    const std::string label = propertyLabel(*currentEntity(m), *p);
    if (p->type != PropertyType::Relation) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                    label + ": only a Relation property can have a target entity");
    }
    if (!targetEntity || !*targetEntity) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": target entity name must not be empty");
    }
    if (p->indexId.isSet()) return fail(m, OBX_ERROR_ILLEGAL_STATE, label + ": the index id is already set");
    if (obx_err e = checkIndex(m, label, indexId, indexUid)) return e;
    p->targetEntity = targetEntity;
    p->indexId = {indexId, indexUid};
    return OBX_SUCCESS;
}

obx_err obx_model_property_index_id(OBX_model *m, obx_schema_id indexId, obx_uid indexUid) {
    KELVARO_MODEL_GUARD(m);
    PropertyModel *p = currentProperty(m);
    if (!p) return fail(m, OBX_ERROR_ILLEGAL_STATE, "index id given before any property");
    const std::string label = propertyLabel(*currentEntity(m), *p);
    if (p->indexId.isSet()) return fail(m, OBX_ERROR_ILLEGAL_STATE, label + ": the index id is already set");
    if (obx_err e = checkIndex(m, label, indexId, indexUid)) return e;
    p->indexId = {indexId, indexUid};
    return OBX_SUCCESS;
}

obx_err obx_model_entity_last_property_id(OBX_model *m, obx_schema_id propertyId, obx_uid propertyUid) {
    KELVARO_MODEL_GUARD(m);
    EntityModel *e = currentEntity(m);
    if (!e) return fail(m, OBX_ERROR_ILLEGAL_STATE, "last property id given before any entity");
    if (propertyId == 0)
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, entityLabel(*e) + ": last property id must not be 0");
    if (propertyUid == 0 || propertyUid >= kUidLimit) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                    entityLabel(*e) + ": last property uid must be positive and below 2^63");
    }
    // A retired last property keeps its own uid, which no live item may share.
    if (!e->property(propertyId) && !m->uids.insert(propertyUid).second) {
        return fail(
            m, OBX_ERROR_ILLEGAL_ARGUMENT,
            entityLabel(*e) + ": last property uid " + std::to_string(propertyUid) + " is already used");
    }
    e->lastPropertyId = {propertyId, propertyUid};
    m->property = -1;
    return checkEntityComplete(m, *e);
}

obx_err obx_model_entity_extra_index(OBX_model *m, ExtraIndexKind kind, obx_schema_id indexId,
                                     obx_uid indexUid, const obx_schema_id *propertyIds, size_t count) {
    KELVARO_MODEL_GUARD(m);
    EntityModel *e = currentEntity(m);
    if (!e) return fail(m, OBX_ERROR_ILLEGAL_STATE, "extra index given before any entity");
    const std::string label = entityLabel(*e) + " extra index " + std::to_string(indexId);
    if (!e->lastPropertyId.isSet())
        return fail(m, OBX_ERROR_ILLEGAL_STATE, label + ": given before the last property id");
    if (indexId == 0) return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": id must not be 0");
    if (kind != ExtraIndexKind::Value && kind != ExtraIndexKind::Substring)
        return fail(m, OBX_ERROR_FEATURE_NOT_AVAILABLE, label + ": unknown kind");
    if (!propertyIds || count == 0)
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": needs at least one property");
    if (count > 255) return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": at most 255 properties");
    if (kind == ExtraIndexKind::Value && count != 1)
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": a value index has exactly one property");
    ExtraIndexModel ix;
    ix.kind = kind;
    for (size_t i = 0; i < count; ++i) {
        const PropertyModel *p = e->property(propertyIds[i]);
        if (!p) {
            return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                        label + ": no property " + std::to_string(propertyIds[i]));
        }
        if (std::find(ix.properties.begin(), ix.properties.end(), propertyIds[i]) != ix.properties.end())
            return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": " + p->name + " is named twice");
        if (kind == ExtraIndexKind::Substring && p->type != PropertyType::String)
            return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": " + p->name + " is not a String property");
        if (kind == ExtraIndexKind::Value) {
            if (p->type != PropertyType::Long && p->type != PropertyType::Relation &&
                p->type != PropertyType::Bool)
                return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                            label + ": " + p->name + " is not a Long, Relation or Bool property");
            if ((p->flags & PropertyFlags::ID) || p->indexId.isSet())
                return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": " + p->name + " has an index already");
            for (const auto &other : e->extraIndexes) {
                if (other.kind == ExtraIndexKind::Value && other.properties.front() == p->id.id)
                    return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                                label + ": " + p->name + " has an index already");
            }
        }
        ix.properties.push_back(propertyIds[i]);
    }
    if (!m->extraIndexIds.insert(indexId).second) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                    label + ": the extra index id is already used");
    }
    if (obx_err err = checkUid(m, indexUid, label)) return err;
    ix.id = {indexId, indexUid};
    e->extraIndexes.push_back(std::move(ix));
    return OBX_SUCCESS;
}

obx_err obx_model_relation(OBX_model *m, obx_schema_id relationId, obx_uid relationUid,
                           obx_schema_id targetId, obx_uid targetUid) {
    KELVARO_MODEL_GUARD(m);
    EntityModel *e = currentEntity(m);
    if (!e) return fail(m, OBX_ERROR_ILLEGAL_STATE, "relation given before any entity");
    const std::string label = entityLabel(*e) + " relation " + std::to_string(relationId);
    if (relationId == 0) return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": id must not be 0");
    if (targetId == 0 || targetUid == 0)
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": target entity id must be set");
    if (!m->relationIds.insert(relationId).second) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, label + ": the relation id is already used");
    }
    if (obx_err err = checkUid(m, relationUid, label)) return err;
    RelationModel r;
    r.id = {relationId, relationUid};
    r.targetId = {targetId, targetUid};
    e->relations.push_back(std::move(r));
    m->relation = int(e->relations.size()) - 1;
    return OBX_SUCCESS;
}

obx_err obx_model_relation_name(OBX_model *m, const char *name) {
    KELVARO_MODEL_GUARD(m);
    EntityModel *e = currentEntity(m);
    if (!e || m->relation < 0)
        return fail(m, OBX_ERROR_ILLEGAL_STATE, "relation name given before any relation");
    if (!name || !*name)
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, entityLabel(*e) + ": relation name must not be empty");
    for (const auto &r : e->relations) {
        if (r.name == name)
            return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                        entityLabel(*e) + ": relation name " + name + " is already used");
    }
    e->relations[m->relation].name = name;
    return OBX_SUCCESS;
}

namespace {
obx_err setLast(OBX_model *m, ModelId StoreModel::*field, const char *what, obx_schema_id id, obx_uid uid) {
    KELVARO_MODEL_GUARD(m);
    if (id == 0)
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT, std::string("last ") + what + " id must not be 0");
    if (uid == 0 || uid >= kUidLimit) {
        return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                    std::string("last ") + what + " uid must be positive and below 2^63");
    }
    m->model.*field = {id, uid};
    return OBX_SUCCESS;
}
}  // namespace

obx_err obx_model_last_entity_id(OBX_model *m, obx_schema_id id, obx_uid uid) {
    return setLast(m, &StoreModel::lastEntityId, "entity", id, uid);
}
obx_err obx_model_last_index_id(OBX_model *m, obx_schema_id id, obx_uid uid) {
    return setLast(m, &StoreModel::lastIndexId, "index", id, uid);
}
obx_err obx_model_last_relation_id(OBX_model *m, obx_schema_id id, obx_uid uid) {
    return setLast(m, &StoreModel::lastRelationId, "relation", id, uid);
}

obx_err obx_model_finish(OBX_model *m) {
    KELVARO_MODEL_GUARD(m);
    if (m->finished) return OBX_SUCCESS;
    if (m->model.entities.empty()) return fail(m, OBX_ERROR_ILLEGAL_STATE, "the model has no entity");
    if (obx_err e = checkEntityComplete(m, m->model.entities.back())) return e;
    obx_schema_id maxEntity = 0, maxIndex = 0, maxRelation = 0;
    obx_uid maxEntityUid = 0, maxIndexUid = 0, maxRelationUid = 0;
    for (const auto &e : m->model.entities) {
        if (e.id.id > maxEntity) maxEntity = e.id.id, maxEntityUid = e.id.uid;
        for (const auto &p : e.properties) {
            if (p.indexId.id > maxIndex) maxIndex = p.indexId.id, maxIndexUid = p.indexId.uid;
            if (p.type == PropertyType::Relation && !m->model.entity(std::string_view(p.targetEntity))) {
                return fail(
                    m, OBX_ERROR_ILLEGAL_ARGUMENT,
                    propertyLabel(e, p) + ": target entity " + p.targetEntity + " is not in the model");
            }
        }
        for (const auto &r : e.relations) {
            if (r.id.id > maxRelation) maxRelation = r.id.id, maxRelationUid = r.id.uid;
            if (r.name.empty())
                return fail(m, OBX_ERROR_ILLEGAL_STATE, entityLabel(e) + ": a relation has no name");
            const EntityModel *t = m->model.entity(r.targetId.id);
            if (!t || t->id.uid != r.targetId.uid) {
                return fail(m, OBX_ERROR_ILLEGAL_ARGUMENT,
                            entityLabel(e) + " relation " + r.name + ": target entity " +
                                std::to_string(r.targetId.id) + " is not in the model with that uid");
            }
        }
    }
    if (obx_err e = checkLast(m, "entity", m->model.lastEntityId, maxEntity, maxEntityUid)) return e;
    if (maxIndex || m->model.lastIndexId.isSet()) {
        if (obx_err e = checkLast(m, "index", m->model.lastIndexId, maxIndex, maxIndexUid)) return e;
    }
    if (maxRelation || m->model.lastRelationId.isSet()) {
        if (obx_err e = checkLast(m, "relation", m->model.lastRelationId, maxRelation, maxRelationUid))
            return e;
    }
    std::sort(m->model.entities.begin(), m->model.entities.end(),
              [](const EntityModel &a, const EntityModel &b) { return a.id.id < b.id.id; });
    m->finished = true;
    m->entity = m->property = m->relation = -1;
    return OBX_SUCCESS;
}

ModelPtr buildObxModel(const StoreModel &source) {
    ModelPtr model(obx_model());
    auto check = [&](obx_err err) {
        if (err != OBX_SUCCESS) {
            const obx_err code = obx_model_error_code(model.get());
            const std::string message = obx_model_error_message(model.get());
            model.reset();
            throw ModelError(code ? code : err, message);
        }
    };
    for (const auto &e : source.entities) {
        check(obx_model_entity(model.get(), e.name.c_str(), e.id.id, e.id.uid));
        for (const auto &p : e.properties) {
            check(obx_model_property(model.get(), p.name.c_str(), p.type, p.id.id, p.id.uid));
            if (p.type == PropertyType::Relation) {
                check(obx_model_property_relation(model.get(), p.targetEntity.c_str(), p.indexId.id,
                                                  p.indexId.uid));
            } else if (p.indexId.isSet()) {
                check(obx_model_property_index_id(model.get(), p.indexId.id, p.indexId.uid));
            }
            if (p.flags != 0) check(obx_model_property_flags(model.get(), p.flags));
        }
        check(obx_model_entity_last_property_id(model.get(), e.lastPropertyId.id, e.lastPropertyId.uid));
        for (const auto &r : e.relations) {
            check(obx_model_relation(model.get(), r.id.id, r.id.uid, r.targetId.id, r.targetId.uid));
            check(obx_model_relation_name(model.get(), r.name.c_str()));
        }
        for (const auto &x : e.extraIndexes) {
            check(obx_model_entity_extra_index(model.get(), x.kind, x.id.id, x.id.uid, x.properties.data(),
                                               x.properties.size()));
        }
    }
    check(obx_model_last_entity_id(model.get(), source.lastEntityId.id, source.lastEntityId.uid));
    check(obx_model_last_relation_id(model.get(), source.lastRelationId.id, source.lastRelationId.uid));
    check(obx_model_last_index_id(model.get(), source.lastIndexId.id, source.lastIndexId.uid));
    check(obx_model_finish(model.get()));
    // Backlinks are the application's own; keep them with the store's copy so callers can read them.
    for (const auto &e : source.entities) {
        for (auto &target : model->model.entities) {
            if (target.id.id == e.id.id) target.backlinks = e.backlinks;
        }
    }
    return model;
}

}  // namespace kelvaro::store
