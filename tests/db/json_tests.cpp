// Server and flat JSON of property files, notes and filter conditions, compared as whole texts.

#include "data/db/json_maps.h"
#include "data/sync/server_json.h"
#include "data/sync/store_access.h"
#include "db_fixture.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::db;
using namespace kelvaro::sync;

// Fills records, turns them into JSON and compares the dump with a literal, so key order, absent
// keys and number format all matter. SetUp saves an owner and signs it in, and contact() files its
// contacts under that owner, the scope in which mobiles are matched to contacts. Server JSON goes
// through serverJson(), while the flat maps and filter items are dumped directly.
class JsonTest : public StoreTest {
protected:
    void SetUp() override {
        // Has to run first, since it opens the store that box() uses.
        StoreTest::SetUp();
        owner.serverId = "owner";
        owner.accountKind = AccountKind::user;
        box<User>().put(owner);
        // Assigned after the put, so the cached copy carries the stored id that owner-scoped
        // lookups need.
        local.currentUser = owner;
    }
    Contact contact(const QString &serverId, std::optional<QString> mobile,
                    std::optional<QString> name = {}) {
        Contact c;
        c.serverId = serverId;
        c.mobile = std::move(mobile);
        c.fullName = std::move(name);
        c.userId.setTargetId(owner.id);
        box<Contact>().put(c);
        return c;
    }
    std::string serverJson(File &f) { return fileToServerJson(local.entityBox<FileRepository>(), f).dump(); }
    User owner;
};

TEST_F(JsonTest, BareOfferSendsOnlyTheFixedKeys) {
    File f;
    f.tradeType = 1;
    // Keys without data are left out, but these five are sent even when their values are zero or
    // false.
    EXPECT_EQ(serverJson(f),
              R"({"trade_ref":1,"type":0,"dates":{"register":0},"status":{"is_private":false},"label":0})");
}

TEST_F(JsonTest, FullOfferRecord) {
    // Shares the mobile "0912" with the customer saved below. In the expected customer_ref the
    // name comes from the linked contact, but the id is "srv-c", taken from this one through the
    // shared number.
    contact("srv-c", QString("0912"));
    // Has no mobile, just like the guard. The guard still keeps its own id "g1", so two missing
    // numbers do not count as a match.
    contact("x-other", std::nullopt);
    Contact customer = contact("old", QString("0912"), QString("علی"));
    Contact guard = contact("g1", std::nullopt, QString("نگهبان"));
    District d;
    d.serverId = "d1";
    d.title = "ونک";
    box<District>().put(d);
    Hashtag h;
    h.serverId = "h1";
    h.title = "فوری";
    box<Hashtag>().put(h);
    User agent;
    agent.serverId = "agt";
    box<User>().put(agent);
    City city;
    city.serverId = "c9";
    box<City>().put(city);

    File f;
    f.tradeType = 1;
    f.propertyType = 2;
    f.date = 1700000000000;
    // Entries split at the dot and gather by group: the two condition entries become [701,705].
    // "bad" has no dot and is dropped, while "kitchen.x" has no number after it and gives 0.
    f.toggles = QStringList{"condition.701", "parking.5", "condition.705", "bad", "kitchen.x"};
    FileInfo info;
    info.floor = 3;
    info.buildYear = 1400;
    info.floorSpace = 85.5;
    f.infoId.setTarget(info);
    f.room = 2;
    f.address = "خیابان آزادی";
    f.description = "نورگیر";
    f.area = 120.0;
    Tenant tenant;
    tenant.name = "رضا";
    tenant.rent = 5000000;
    f.tenantId.setTarget(tenant);
    f.price1 = 1000;
    f.loan = 50;
    f.manualCode = "A-12";
    f.customerId.setTargetId(customer.id);
    f.guardId.setTargetId(guard.id);
    f.locationId.setTarget(Location(35.7, 51.4));
    // "dx" names no stored district and is left out, while "d1" is sent with its title.
    f.districts = QStringList{"d1", "dx"};
    f.hashtags = QStringList{"h1"};
    // All three go to media_links. As no cover is set, one is picked from this list: "b.jpeg", not
    // the video or "a.JPG" before it.
    f.documents = QStringList{"v.mp4", "a.JPG", "b.jpeg"};
    Visit visit;
    visit.free = true;
    visit.days = 62;
    f.visitId.setTarget(visit);
    f.agentId.setTargetId(agent.id);
    f.cityId.setTargetId(city.id);
    f.label = 3;
    box<File>().put(f);
    auto stored = box<File>().get(f.id);

    EXPECT_EQ(
        serverJson(*stored),
        R"({"trade_ref":1,"type":2,"dates":{"register":1700000000000},"status":{"is_private":false},)"
        R"("condition":[701,705],"parking":[5],"kitchen":[0],)"
        R"("info":{"room":2,"floor_one":3,"build_year":1400,"floor_space":85.5,"address":"خیابان آزادی","desc":"نورگیر"},)"
        R"("meter":{"area":120.0},"tenant":{"name":"رضا","rent":5000000},"price":{"price_1":1000,"loan":50},)"
        R"("code":{"manual":"A-12"},)"
        R"("customer_ref":{"name_family":"علی","mobile_1":"0912","mobile_2":null,"phone_1":null,"phone_2":null,"type":1,"gender":1,"id":"srv-c"},)"
        R"("guard":{"type":17,"name_family":"نگهبان","mobile_1":null,"mobile_2":null,"phone_1":null,"phone_2":null,"address":null,"id":"g1"},)"
        R"("map":{"lat":35.7,"lng":51.4},"district":[{"title":"ونک","id":"d1"}],"hashtag":[{"title":"فوری","id":"h1"}],)"
        R"("media_links":["v.mp4","a.JPG","b.jpeg"],)"
        R"("visit_hour":{"free":true,"morning_from":null,"morning_to":null,"evening_from":null,"evening_to":null,"days":62},)"
        R"("agent_ref":"agt","city_ref":"c9","label":3,"cover":"b.jpeg"})");
    // The refreshed ids stay in memory only.
    EXPECT_EQ(box<Contact>().get(customer.id)->serverId, QString("old"));
}

TEST_F(JsonTest, RequestWithoutMapTenantOrMatches) {
    // An empty server id names no contact of the service: no "id" is sent.
    Contact customer = contact("", QString("0999"), QString("ب"));
    // Unlike the guard of the full record, this one has a mobile. Once that number matches no
    // contact of the owner, no id is sent, although "g2" is set.
    Contact guard = contact("g2", QString("0777"));
    guard.userId.setTargetId(0);  // its mobile matches no contact of the owner
    box<Contact>().put(guard);
    File f;
    // With this trade type no map is sent even though a location is set. The type inside
    // customer_ref follows it as well: 5 here, 1 in the full record.
    f.tradeType = 5;
    f.locationId.setTarget(Location(1.0, 2.0));
    // A tenant or meter record with nothing in it adds no keys; "meter" appears only because home
    // is set on the file.
    f.tenantId.setTarget(Tenant{});
    f.home = 80.25;
    f.meterId.setTarget(FileMeter{});
    // A room count of 0 is not sent, and with no other details the whole info object is missing.
    f.room = 0;
    // No district matches, yet the key stays, with an empty array, because the file does list one.
    f.districts = QStringList{"none"};
    f.customerId.setTargetId(customer.id);
    f.guardId.setTargetId(guard.id);
    // A cover that is set is sent as it is, even though it is not among the documents.
    f.cover = "c.png";
    f.documents = QStringList{"x.PNG"};
    box<File>().put(f);
    EXPECT_EQ(
        serverJson(f),
        R"({"trade_ref":5,"type":0,"dates":{"register":0},"status":{"is_private":false},)"
        R"("meter":{"home":80.25},)"
        R"("customer_ref":{"name_family":"ب","mobile_1":"0999","mobile_2":null,"phone_1":null,"phone_2":null,"type":5,"gender":1},)"
        R"("guard":{"type":17,"name_family":null,"mobile_1":"0777","mobile_2":null,"phone_1":null,"phone_2":null,"address":null},)"
        R"("district":[],"media_links":["x.PNG"],"label":0,"cover":"c.png"})");
}

TEST_F(JsonTest, FlatMapsOfFileAndNotes) {
    File f;
    f.tradeType = 5;
    f.propertyType = 1;
    f.date = 10;
    f.editDate = 11;
    f.viewCount = 2;
    f.label = 3;
    f.autoCode = 77;
    f.serverId = "f1";
    // A list that is set but empty is written as []. The bare file at the end leaves it unset and
    // gets no "pin" key.
    f.pin = QStringList{};
    f.userId.setTargetId(owner.id);
    f.infoId.setTarget(FileInfo{});
    // Neither createDate nor totalPrice appears in the expected map.
    f.createDate = 5;
    f.totalPrice = 9;
    FileNote first;
    first.serverId = "n1";
    first.message = "سلام";
    first.fileServerId = "f1";
    first.createdDate = 5;
    first.userId.setTargetId(owner.id);
    FileNote second;
    second.serverId = "n2";
    second.createdDate = 6;
    second.messageType = NoteMessageType::image;
    second.documents = QStringList{"a.png"};
    second.repliedTo = "n1";
    f.notes.add(first);
    f.notes.add(second);
    box<File>().put(f);

    FileItem item{*box<File>().get(f.id)};
    // Set on the item after the file was read back, so match_count comes from memory; the bare
    // item has no such key.
    item.file.matchCount = 4;
    const auto notes = item.file.notes.items();
    // The literal below takes ids from notes[0] and notes[1], so the test must stop here if there
    // are fewer.
    ASSERT_EQ(notes.size(), 2u);
    // Ids are known only after saving and are filled in by position. %2, the owner's id, stands in
    // two places, and one arg call replaces both. The second note has no user, so it has no
    // user_id.
    const QString expected =
        QStringLiteral(
            R"({"id":%1,"trade_type":5,"property_type":1,"date":10,"edit_date":11,"view_count":2,"is_private":false,)"
            R"("draft":false,"recycle_bin":false,"label":3,"auto_code":77,"user_id":%2,"server_id":"f1","pin":[],)"
            R"("notes":[{"id":%3,"created_date":5,"message_type":1,"server_id":"n1","message":"سلام","file_id":"f1","user_id":%2},)"
            R"({"id":%4,"created_date":6,"message_type":3,"server_id":"n2","documents":["a.png"],"replied_to":"n1"}],)"
            R"("info_id":%5,"ad_status":0,"match_count":4})")
            .arg(f.id)
            .arg(owner.id)
            .arg(notes[0]->id)
            .arg(notes[1]->id)
            .arg(f.infoId.targetId());
    EXPECT_EQ(fileToLocalMap(item).dump(), expected.toStdString());

    // Never saved, so its id is 0. Unset optional fields are left out, while plain numbers and
    // flags are written at their defaults.
    File bare;
    EXPECT_EQ(
        fileToLocalMap(FileItem{bare}).dump(),
        R"({"id":0,"trade_type":0,"property_type":0,"date":0,"edit_date":0,"view_count":0,"is_private":false,)"
        R"("draft":false,"recycle_bin":false,"label":0,"auto_code":0,"ad_status":0})");
}

TEST(FilterJsonTest, FilterItemsAndValues) {
    FilterItem price;
    price.key = "price.price_1";
    price.value.value1 = "10";
    price.title = "قیمت";
    EXPECT_EQ(toggleOptionToJson(price).dump(),
              R"({"key":"price.price_1","value":{"value_1":"10"},"enabled":true,"title":"قیمت"})");
    FilterItem draft;
    draft.key = "draft";
    draft.enabled = false;
    // Written because it is set, even to false; the price item leaves it unset and has no
    // is_default key.
    draft.isDefault = false;
    EXPECT_EQ(toggleOptionToJson(draft).dump(),
              R"({"key":"draft","value":{},"enabled":false,"is_default":false})");
    EXPECT_EQ(filterValuesToJson(FilterValues{std::nullopt, QString("2")}).dump(), R"({"value_2":"2"})");
}

}  // namespace
}  // namespace kelvaro::test
