// To-one and to-many members: targets stored with their owner, lazy reads bound to one store,
// insertion order, backlinks, and a refused put leaving no ids behind.

#include "data/db/query_properties.h"
#include "db_fixture.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::db;
using RelationTest = StoreTest;

TEST_F(RelationTest, NewToOneTargetsAreStoredWithTheirOwner) {
    File f;
    FileInfo info;
    info.floor = 3;
    // Neither target has an id yet. Putting the file stores both of them first-hand and writes
    // their new ids into the relations of f.
    f.infoId.setTarget(info);
    f.locationId.setTarget(Location(35.7, 51.4));
    box<File>().put(f);
    EXPECT_GT(f.infoId.targetId(), 0);
    auto back = box<File>().get(f.id);
    ASSERT_TRUE(back);
    // The read file carries only the target id; the row itself is fetched by this call.
    auto target = back->infoId.target();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->floor, 3);
    EXPECT_EQ(back->locationId.target()->lat, 35.7);
    EXPECT_EQ(back->agentId.targetId(), 0);
    // Target id 0 means no relation, and it gives a null pointer, not an error.
    EXPECT_EQ(back->agentId.target(), nullptr);
}

TEST_F(RelationTest, ToOneWithAMissingRowHasNoTarget) {
    FileNote n;
    // The store does not check that the user exists. The id is kept as written, and only looking
    // up the target shows that there is no such row.
    n.userId.setTargetId(4242);
    const Id id = box<FileNote>().put(n);
    auto back = box<FileNote>().get(id);
    EXPECT_EQ(back->userId.targetId(), 4242);
    EXPECT_EQ(back->userId.target(), nullptr);
}

TEST_F(RelationTest, ToManyKeepsInsertionOrderAndApplyRemovals) {
    std::vector<Kelvaro> binders(3);
    for (int i = 0; i < 3; ++i) binders[i].name = QString::number(i);
    // Fills in the ids of the vector's elements, which the relation and removeId below rely on.
    box<Kelvaro>().putMany(binders);
    Shelves shelf;
    // Added as 2, 0, 1, which differs from id order, so a list sorted by id would fail the
    // comparison below.
    shelf.kelvaros.add(binders[2]);
    shelf.kelvaros.add(binders[0]);
    shelf.kelvaros.add(binders[1]);
    Kelvaro fresh;
    fresh.name = "new";
    shelf.kelvaros.add(fresh);
    box<Shelves>().put(shelf);

    auto back = box<Shelves>().get(shelf.id);
    std::vector<QString> names;
    for (const auto &k : back->kelvaros.items()) names.push_back(*k->name);
    EXPECT_EQ(names, (std::vector<QString>{"2", "0", "1", "new"}));

    // Changes only the object in memory; the put that follows makes it lasting. Taking out the
    // second of four leaves "2", "1" and "new" in their old order.
    back->kelvaros.removeId(binders[0].id);
    box<Shelves>().put(*back);
    auto again = box<Shelves>().get(shelf.id);
    EXPECT_EQ(again->kelvaros.size(), 3u);
    EXPECT_EQ(*again->kelvaros.items()[0]->name, "2");
}

TEST_F(RelationTest, BacklinksFollowTheSourceRows) {
    Province p;
    p.title = "تهران";
    box<Province>().put(p);
    City a, b, other;
    a.provinceId.setTargetId(p.id);
    b.provinceId.setTargetId(p.id);
    box<City>().put(a);
    box<City>().put(b);
    box<City>().put(other);
    // The province was never put again. Its cities are found through the provinceId of the City
    // rows, and the one without a province is not counted.
    EXPECT_EQ(box<Province>().get(p.id)->cities.size(), 2u);

    b.provinceId.setTargetId(0);
    // b already has an id from the first put, so this updates its row and does not add another.
    box<City>().put(b);
    // Read anew to see the change.
    auto back = box<Province>().get(p.id);
    ASSERT_EQ(back->cities.size(), 1u);
    EXPECT_EQ(back->cities.items()[0]->id, a.id);

    Kelvaro k;
    box<Kelvaro>().put(k);
    KelvaroFilter f1, loose;
    f1.key = "np";
    f1.kelvaroId.setTargetId(k.id);
    box<KelvaroFilter>().put(f1);
    box<KelvaroFilter>().put(loose);
    auto kb = box<Kelvaro>().get(k.id);
    ASSERT_EQ(kb->filters.size(), 1u);
    EXPECT_EQ(kb->filters.items()[0]->key, QString("np"));

    // Adding to a backlink points the new row at the owner.
    KelvaroFilter added;
    added.key = "draft";
    kb->filters.add(added);
    // Putting the owner also stores the added filter, which makes two with f1. The loose one still
    // belongs to nobody.
    box<Kelvaro>().put(*kb);
    EXPECT_EQ(box<Kelvaro>().get(k.id)->filters.size(), 2u);
}

TEST_F(RelationTest, StandaloneRelationsOfFormsAndTasks) {
    FormCard card;
    FormInput in;
    in.id = 57;
    card.inputs.add(in);
    FormToggle t;
    t.key = 701;
    FormToggle attached;
    attached.key = 702;
    // Nested two levels deep: one put of the card has to store the toggle and also the toggle
    // attached to it.
    t.attachedToggles.add(attached);
    card.toggles.add(t);
    box<FormCard>().put(card);
    auto back = box<FormCard>().get(card.id);
    ASSERT_EQ(back->inputs.size(), 1u);
    EXPECT_EQ(back->inputs.items()[0]->id, 57);
    ASSERT_EQ(back->toggles.size(), 1u);
    EXPECT_EQ(back->toggles.items()[0]->attachedToggles.items().at(0)->key, 702);

    User a, b;
    box<User>().put(a);
    box<User>().put(b);
    Task task;
    task.assignedTo.add(b);
    task.assignedTo.add(a);
    box<Task>().put(task);
    auto tb = box<Task>().get(task.id);
    ASSERT_EQ(tb->assignedTo.size(), 2u);
    // b was stored after a but assigned first, so the order of assignment wins over the order of
    // ids.
    EXPECT_EQ(tb->assignedTo.items()[0]->id, b.id);
}

TEST_F(RelationTest, UnstoredMembersStartOverAfterEveryRead) {
    User u;
    u.selected = true;
    FormToggle t;
    t.selected = true;
    FormCard c;
    c.sheetTexts = QStringList{"x"};
    Kelvaro k;
    k.unseenCount = 3;
    k.selected = k.onShelf = k.broken = k.disabled = true;
    File f;
    f.matchCount = 2;
    f.switchedToggles[QStringLiteral("condition.701")] = true;
    // Each check puts the object and reads it back by the id that put returns. The value comes
    // from a newly built object, so members outside the record have their initial state again.
    EXPECT_FALSE(box<User>().get(box<User>().put(u))->selected);
    EXPECT_FALSE(box<FormToggle>().get(box<FormToggle>().put(t))->selected);
    EXPECT_TRUE(box<FormCard>().get(box<FormCard>().put(c))->sheetTexts.isEmpty());
    auto kb = box<Kelvaro>().get(box<Kelvaro>().put(k));
    EXPECT_FALSE(kb->unseenCount.has_value());
    EXPECT_FALSE(kb->selected || kb->onShelf || kb->broken || kb->disabled);
    auto fb = box<File>().get(box<File>().put(f));
    EXPECT_FALSE(fb->matchCount.has_value());
    EXPECT_TRUE(fb->switchedToggles.empty());
}

TEST_F(RelationTest, ARefusedPutLeavesNoIdsBehind) {
    File first;
    first.serverId = "same";
    box<File>().put(first);
    File second;
    second.serverId = "same";
    second.infoId.setTarget(FileInfo{});
    // The server id of a File must be unique. The refusal has to undo the FileInfo stored along
    // with it and reset both ids in the object, or second would look like a row that exists.
    EXPECT_THROW(box<File>().put(second), store::StoreError);
    EXPECT_EQ(second.id, 0);
    EXPECT_EQ(second.infoId.targetId(), 0);
    EXPECT_EQ(box<FileInfo>().count(), 0u);

    // Two User rows may share a server id.
    User a, b;
    a.serverId = b.serverId = "u";
    box<User>().put(a);
    EXPECT_NO_THROW(box<User>().put(b));
}

TEST_F(RelationTest, AnObjectStaysBoundToTheStoreThatReadIt) {
    File f;
    f.infoId.setTarget(FileInfo{});
    box<File>().put(f);
    auto back = box<File>().get(f.id);

    QTemporaryDir otherDir;
    auto other = ObjectStore::open(otherDir.path() + "/obx");
    // The file read from the first store holds relations bound to it, and its ids mean nothing in
    // another store, so the put is refused.
    EXPECT_THROW(other->box<File>().put(*back), store::StoreError);

    local.close();
    // The target was not looked up before closing, so this call needs the store. It throws and
    // does not return null, which would look like a relation without a row.
    EXPECT_THROW(back->infoId.target(), store::StoreError);
}

}  // namespace
}  // namespace kelvaro::test
