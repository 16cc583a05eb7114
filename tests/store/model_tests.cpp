// The model of the 28 entities and the checks the model calls make.

#include <gtest/gtest.h>

#include <functional>

#include "data/db/store_model.h"
#include "data/store/store.h"
#include "store_test_util.h"

using namespace kelvaro::store;
using kelvaro::db::buildDbModel;
using kelvaro::db::modelEntity;

namespace {

// Passes the model through the model calls and reads it back from the handle, so the later checks
// bear on what the calls recorded and not on the struct that went in. Totals cover the whole
// model; the named entities after them pin single ids, uids and flags.
TEST(StoreModel, HandsOverTheWholeModel) {
    const StoreModel model = buildDbModel();
    ASSERT_EQ(model.entities.size(), 28u);
    // The last ids are high-water marks, not counts: 28 entities stand at or below last entity id
    // 54, so 26 of the ids from 1 to 54 belong to no entity in the model.
    EXPECT_EQ(model.lastEntityId, (ModelId{54, 865789163551733833ull}));
    EXPECT_EQ(model.lastIndexId, (ModelId{99, 838972645245846708ull}));
    EXPECT_EQ(model.lastRelationId, (ModelId{13, 223099355053914355ull}));

    ModelPtr obx = buildObxModel(model);
    ASSERT_TRUE(obx);
    EXPECT_EQ(obx_model_error_code(obx.get()), 0);
    const StoreModel &taken = obx_model_view(obx.get());

    // Each entity, property, index and relation adds one to items and puts its uid into the set. A
    // set drops repeats, so two items sharing a uid would leave uids.size() one below items.
    size_t indexes = 0, relationProps = 0;
    std::set<obx_uid> uids;
    size_t items = 0;
    for (const auto &e : taken.entities) {
        uids.insert(e.id.uid), ++items;
        for (const auto &p : e.properties) {
            uids.insert(p.id.uid), ++items;
            // The comma operators keep all three steps under the if. An indexed property counts
            // twice in items, once for itself and once for its index, which has a uid of its own.
            if (p.indexId.isSet()) ++indexes, uids.insert(p.indexId.uid), ++items;
            if (p.type == PropertyType::Relation) {
                ++relationProps;
                EXPECT_EQ(p.flags, 520u) << e.name << "." << p.name;
            }
        }
        for (const auto &r : e.relations) uids.insert(r.id.uid), ++items;
    }
    EXPECT_EQ(indexes, 44u);
    EXPECT_EQ(relationProps, 29u);
    EXPECT_EQ(uids.size(), items) << "every uid is unique over the model";
    // The cast is needed, since an int cannot hold 1 << 63. obx_model_entity enforces the same
    // bound in the cases further down.
    for (obx_uid uid : uids) EXPECT_LT(uid, obx_uid(1) << 63);

    const EntityModel &filter = *taken.entity("KelvaroFilter");
    // Property id 6 stays recorded as the last one although the last property present has id 5.
    // The slot count 7 is 6 + 1, so it matches the last id and not the properties present.
    EXPECT_EQ(filter.lastPropertyId, (ModelId{6, 1196127599815031694ull}));
    EXPECT_EQ(filter.properties.back().id.id, 5u);
    EXPECT_EQ(filter.slotCount(), 7u);

    const EntityModel &user = *taken.entity("User");
    for (obx_schema_id gap : {10u, 14u, 28u}) EXPECT_EQ(user.property(gap), nullptr);
    EXPECT_EQ(user.property("id")->id.uid, 4430403736364361552ull);
    EXPECT_EQ(user.property("serverId")->flags, 2048u);
    EXPECT_EQ(user.property("current")->indexId, (ModelId{36, 4035967185401866540ull}));
    const EntityModel &settings = *taken.entity("Settings");
    for (obx_schema_id gap : {6u, 7u}) EXPECT_EQ(settings.property(gap), nullptr);
    const EntityModel &task = *taken.entity("Task");
    for (obx_schema_id gap : {6u, 10u}) EXPECT_EQ(task.property(gap), nullptr);

    const EntityModel &file = *taken.entity("File");
    EXPECT_EQ(file.property("serverId")->id.uid, 3620130733810986559ull);
    EXPECT_EQ(file.property("serverId")->indexId, (ModelId{87, 1818743361397546130ull}));
    EXPECT_EQ(file.property("serverId")->flags, 2080u);
    ASSERT_EQ(file.relations.size(), 1u);
    EXPECT_EQ(file.relations[0].name, "notes");
    EXPECT_EQ(file.relations[0].targetId, taken.entity("FileNote")->id);
    for (const char *name : {"FormInput", "Settings", "Wallpapers"}) {
        EXPECT_EQ(taken.entity(name)->idProperty()->flags, 129u) << name;
    }
    EXPECT_EQ(taken.entity("Province")->backlinks.size(), 1u);
    EXPECT_EQ(taken.entity("Province")->backlinks[0].sourceMember, "province");
    EXPECT_EQ(modelEntity("Kelvaro").backlinks[0].sourceEntity, "KelvaroFilter");
}

// One faulty sequence of calls. It gets an empty model and returns the result of its last call;
// message is a fragment that may stand anywhere in the model's error text.
struct BadModelCase {
    const char *name;
    std::function<obx_err(OBX_model *)> calls;
    obx_err code;
    const char *message;
};

// Adds an entity with one id property, id 1 and uid + 1, and sets no last property id, so that a
// case can add more properties. With uid 100 it uses up 100 and 101, so further properties need
// other uids. Cases may ignore the error it returns, because a failed model gives the same one
// again from the later calls.
obx_err goodEntity(OBX_model *m, const char *name, obx_schema_id id, obx_uid uid) {
    if (obx_err e = obx_model_entity(m, name, id, uid)) return e;
    if (obx_err e = obx_model_property(m, "id", PropertyType::Long, 1, uid + 1)) return e;
    if (obx_err e = obx_model_property_flags(m, PropertyFlags::ID)) return e;
    return OBX_SUCCESS;
}

// Since a failure sticks, the result of a case's last call tells that the sequence was refused by
// then, not which call refused it. The message fragment ties the error to the intended fault.
TEST(StoreModel, RefusesBadModelsWithCodeAndMessage) {
    const std::vector<BadModelCase> cases = {
        {"entity id 0", [](OBX_model *m) { return obx_model_entity(m, "A", 0, 100); },
         OBX_ERROR_ILLEGAL_ARGUMENT, "id must not be 0"},
        {"uid 0", [](OBX_model *m) { return obx_model_entity(m, "A", 1, 0); }, OBX_ERROR_ILLEGAL_ARGUMENT,
         "must be positive"},
        {"uid 2^63", [](OBX_model *m) { return obx_model_entity(m, "A", 1, obx_uid(1) << 63); },
         OBX_ERROR_ILLEGAL_ARGUMENT, "below 2^63"},
        {"empty entity name", [](OBX_model *m) { return obx_model_entity(m, "", 1, 100); },
         OBX_ERROR_ILLEGAL_ARGUMENT, "name must not be empty"},
        {"property before entity",
         [](OBX_model *m) { return obx_model_property(m, "id", PropertyType::Long, 1, 100); },
         OBX_ERROR_ILLEGAL_STATE, "before any entity"},
        {"duplicate entity id",
         [](OBX_model *m) {
             goodEntity(m, "A", 1, 100);
             // Matches the id property goodEntity made, id 1 with uid 101, so that the repeated
             // entity id 1 is the one fault; uid 200 is new.
             obx_model_entity_last_property_id(m, 1, 101);
             return obx_model_entity(m, "B", 1, 200);
         },
         OBX_ERROR_ILLEGAL_ARGUMENT, "is already used"},
        {"duplicate uid",
         [](OBX_model *m) {
             goodEntity(m, "A", 1, 100);
             // Property id 2 is free, but uid 100 is the entity's own: entities and properties
             // draw their uids from one shared space.
             return obx_model_property(m, "x", PropertyType::Long, 2, 100);
         },
         OBX_ERROR_ILLEGAL_ARGUMENT, "uid 100 is already used"},
        {"property ids not ascending",
         [](OBX_model *m) {
             goodEntity(m, "A", 1, 100);
             // Going from id 1 to 3 leaves a gap, which is no fault; it is the step back to 2 that
             // breaks the ascending order.
             obx_model_property(m, "x", PropertyType::Long, 3, 103);
             return obx_model_property(m, "y", PropertyType::Long, 2, 104);
         },
         OBX_ERROR_ILLEGAL_ARGUMENT, "not above the previous"},
        {"unknown type",
         [](OBX_model *m) {
             goodEntity(m, "A", 1, 100);
             return obx_model_property(m, "x", PropertyType(7), 2, 103);
         },
         OBX_ERROR_FEATURE_NOT_AVAILABLE, "type 7 is not supported"},
        {"hash index on Long",
         [](OBX_model *m) {
             goodEntity(m, "A", 1, 100);
             obx_model_property(m, "x", PropertyType::Long, 2, 103);
             obx_model_property_index_id(m, 1, 104);
             return obx_model_property_flags(m, PropertyFlags::INDEX_HASH);
         },
         OBX_ERROR_ILLEGAL_ARGUMENT, "hash index needs a String"},
        {"self-assignable without ID",
         [](OBX_model *m) {
             goodEntity(m, "A", 1, 100);
             obx_model_property(m, "x", PropertyType::Long, 2, 103);
             // The flags go to the property added last, x, so the ID flag on goodEntity's property
             // does not count for it.
             return obx_model_property_flags(m, PropertyFlags::ID_SELF_ASSIGNABLE);
         },
         OBX_ERROR_ILLEGAL_ARGUMENT, "needs the ID flag"},
        {"relation target on a Long",
         [](OBX_model *m) {
             goodEntity(m, "A", 1, 100);
             obx_model_property(m, "x", PropertyType::Long, 2, 103);
             return obx_model_property_relation(m, "A", 1, 104);
         },
         OBX_ERROR_ILLEGAL_ARGUMENT, "only a Relation property"},
        {"index flag without index id",
         [](OBX_model *m) {
             goodEntity(m, "A", 1, 100);
             obx_model_property(m, "x", PropertyType::Long, 2, 103);
             obx_model_property_flags(m, PropertyFlags::INDEXED);
             // Ends the entity's list of properties; by this point at the latest an INDEXED
             // property must have its index id.
             return obx_model_entity_last_property_id(m, 2, 103);
         },
         OBX_ERROR_ILLEGAL_ARGUMENT, "needs an index id"},
        {"last property id below a property",
         [](OBX_model *m) {
             goodEntity(m, "A", 1, 100);
             obx_model_property(m, "x", PropertyType::Long, 5, 103);
             return obx_model_entity_last_property_id(m, 4, 104);
         },
         OBX_ERROR_ILLEGAL_ARGUMENT, "is below property id 5"},
        {"last property uid of another property",
         [](OBX_model *m) {
             goodEntity(m, "A", 1, 100);
             obx_model_property(m, "x", PropertyType::Long, 2, 103);
             // Id 2 is x, whose uid is 103. A last id equal to that of a present property must
             // carry its uid; a uid of its own goes with a last id above them all, as in
             // KelvaroFilter.
             return obx_model_entity_last_property_id(m, 2, 999);
         },
         OBX_ERROR_ILLEGAL_ARGUMENT, "with another uid"},
        {"no id property",
         [](OBX_model *m) {
             obx_model_entity(m, "A", 1, 100);
             obx_model_property(m, "x", PropertyType::Long, 1, 103);
             return obx_model_entity_last_property_id(m, 1, 103);
         },
         OBX_ERROR_ILLEGAL_ARGUMENT, "exactly one id property"},
        {"duplicate index id",
         [](OBX_model *m) {
             goodEntity(m, "A", 1, 100);
             obx_model_property(m, "x", PropertyType::Relation, 2, 103);
             obx_model_property_relation(m, "A", 7, 104);
             obx_model_property(m, "y", PropertyType::Relation, 3, 105);
             // Index id 7 comes again with a new uid, 106, so it is the id alone that clashes.
             return obx_model_property_relation(m, "A", 7, 106);
         },
         OBX_ERROR_ILLEGAL_ARGUMENT, "index id 7 is already used"},
        {"relation to an unknown entity",
         [](OBX_model *m) {
             goodEntity(m, "A", 1, 100);
             obx_model_property(m, "x", PropertyType::Relation, 2, 103);
             obx_model_property_relation(m, "Nowhere", 7, 104);
             obx_model_property_flags(m, 520);
             obx_model_entity_last_property_id(m, 2, 103);
             // The last entity and last index ids match what was used, which leaves the unknown
             // target as the one fault for obx_model_finish.
             obx_model_last_entity_id(m, 1, 100);
             obx_model_last_index_id(m, 7, 104);
             return obx_model_finish(m);
         },
         OBX_ERROR_ILLEGAL_ARGUMENT, "Nowhere is not in the model"},
        {"last entity id below an entity",
         [](OBX_model *m) {
             goodEntity(m, "A", 5, 100);
             obx_model_entity_last_property_id(m, 1, 101);
             obx_model_last_entity_id(m, 4, 300);
             return obx_model_finish(m);
         },
         OBX_ERROR_ILLEGAL_ARGUMENT, "last entity id 4 is below the used id 5"},
        {"to-many relation without a name",
         [](OBX_model *m) {
             goodEntity(m, "A", 1, 100);
             obx_model_entity_last_property_id(m, 1, 101);
             // Relation 1 with uid 500 points back to A, id 1 and uid 100. The arguments hold
             // together; what is lacking is a name for the relation, hence a state error and not
             // an argument error.
             obx_model_relation(m, 1, 500, 1, 100);
             obx_model_last_entity_id(m, 1, 100);
             obx_model_last_relation_id(m, 1, 500);
             return obx_model_finish(m);
         },
         OBX_ERROR_ILLEGAL_STATE, "a relation has no name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ModelPtr m(obx_model());
        const obx_err got = c.calls(m.get());
        EXPECT_EQ(got, c.code);
        EXPECT_EQ(obx_model_error_code(m.get()), c.code);
        EXPECT_NE(std::string(obx_model_error_message(m.get())).find(c.message), std::string::npos)
            << obx_model_error_message(m.get());
        // The first failure sticks: later calls give it again and change nothing.
        EXPECT_EQ(obx_model_entity(m.get(), "Later", 99, 9999), c.code);
        EXPECT_EQ(obx_model_view(m.get()).entity("Later"), nullptr);
    }
}

TEST(StoreModel, BuildObxModelRaisesTheFirstFailure) {
    StoreModel model = buildDbModel();
    // Entity 0 comes first and takes the uid, so the clash shows at its second holder, and the
    // message has to name that one as entity and property.
    model.entities[3].properties[1].id.uid = model.entities[0].id.uid;  // a uid used twice
    try {
        buildObxModel(model);
        FAIL() << "the model was taken";
    } catch (const ModelError &e) {
        EXPECT_EQ(e.code(), OBX_ERROR_ILLEGAL_ARGUMENT);
        EXPECT_NE(std::string(e.what()).find("FormCard.title"), std::string::npos) << e.what();
    }
}

TEST(StoreModel, StoreOfAnotherModelIsNotOpened) {
    const std::string folder = kelvaro::test::freshStoreFolder();
    { auto store = kelvaro::test::openModelStore(folder); }
    StoreModel other = buildDbModel();
    // The new uid is unused and below 2^63, so buildObxModel accepts it and the refusal comes from
    // Store::open, which compares the model with the one the folder was made with.
    other.entities[0].properties[3].id.uid = 777777777;  // User.mobile under a new uid
    StoreOptions options;
    options.directory = folder;
    options.model = buildObxModel(other);
    try {
        Store::open(std::move(options));
        FAIL() << "opened";
    } catch (const StoreError &e) {
        EXPECT_EQ(e.code(), OBX_ERROR_SCHEMA);
        EXPECT_NE(std::string(e.what()).find("P 1.4"), std::string::npos) << e.what();
    }
    // The same model opens again.
    EXPECT_NO_THROW(kelvaro::test::openModelStore(folder));
}

}  // namespace
