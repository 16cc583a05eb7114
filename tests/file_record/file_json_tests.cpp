// The record a property file is sent as, compared whole, for the edge cases of its rules; and the
// linked contacts, which the record's id matching must leave as they are.

#include "file_record_fixture.h"

namespace kelvaro::test {
namespace {

// Most checks compare the dumped text of the record, so key order, number form and the absence of
// a key count as much as the values.
class FileJsonTest : public FileRecordTest {};

// Toggles are stored as "group.number" and sent as one number array per group. Here condition.701,
// condition.12 and roof.3 become "condition":[701,12] followed by "roof":[3], with numbers and
// groups in the order they were met.
TEST_F(FileJsonTest, ToggleGroupsInOrderOfFirstAppearanceAndTheTenantWhileRented) {
    File f;
    f.tradeType = 2;
    f.propertyType = 50;
    f.toggles = QStringList{"condition.701", "condition.12", "roof.3"};
    Tenant t;
    t.name = "رضا";
    t.dueDate = 1700000000000;
    f.tenantId.setTarget(t);
    f.label = 3;
    EXPECT_EQ(
        recordOf(f),
        R"({"trade_ref":2,"type":50,"dates":{"register":0},"status":{"is_private":false},)"
        R"("condition":[701,12],"roof":[3],"tenant":{"name":"رضا","due_date":1700000000000},"label":3})");

    // Without "condition.701" the tenant row stays home.
    f.toggles = QStringList{"roof.3", "condition.12"};
    EXPECT_EQ(recordOf(f), R"({"trade_ref":2,"type":50,"dates":{"register":0},"status":{"is_private":false},)"
                           R"("roof":[3],"condition":[12],"label":3})");
}

TEST_F(FileJsonTest, EmptyRowsRoomZeroAndARequestsLocationAreNotSent) {
    File f;
    f.tradeType = 5;
    f.propertyType = 50;
    f.date = 1700000000000;
    f.isPrivate = true;
    // Both rows are linked but hold no values, and neither "meter" nor "info" may appear as an
    // empty object.
    f.meterId.setTarget(FileMeter{});
    f.infoId.setTarget(FileInfo{});
    // Zero is treated differently by field: room 0 is left out, while label 0 further down is
    // sent.
    f.room = 0;
    f.locationId.setTarget(Location(35.7, 51.4));
    f.label = 0;
    EXPECT_EQ(recordOf(f), R"({"trade_ref":5,"type":50,"dates":{"register":1700000000000},)"
                           R"("status":{"is_private":true},"label":0})");

    // The same as an archived offer (9): the location goes as "map".
    f.tradeType = 9;
    // The room belongs to the file itself, so 2 is enough to bring "info" into the record although
    // the linked info row is still empty.
    f.room = 2;
    EXPECT_EQ(recordOf(f),
              R"({"trade_ref":9,"type":50,"dates":{"register":1700000000000},)"
              R"("status":{"is_private":true},"info":{"room":2},"map":{"lat":35.7,"lng":51.4},"label":0})");
}

TEST_F(FileJsonTest, TheCoverIsTheFirstPictureWhenTheFileHasNone) {
    // Builds a file with the given cover and documents and returns the cover that is sent.
    // get<std::string> throws when the key is missing, so each call also checks that a cover is
    // there.
    const auto cover = [&](std::optional<QString> own, QStringList documents) {
        File f;
        f.tradeType = 1;
        f.cover = std::move(own);
        f.documents = std::move(documents);
        return fileToServerJson(files(), f)["cover"].get<std::string>();
    };
    // The video is passed over, and so is "b.JPG": its upper-case ending does not count as a
    // picture. That leaves "c.jpeg" as the first match, ahead of "d.png".
    EXPECT_EQ(cover(std::nullopt, {"a.mp4", "b.JPG", "c.jpeg", "d.png"}), "c.jpeg");
    // With documents but no picture among them the key is still sent, with empty text.
    EXPECT_EQ(cover(std::nullopt, {"a.mp4", "b.mov"}), "");
    EXPECT_EQ(cover(QString("x.png"), {"a.mp4", "c.jpg"}), "x.png");
    // An empty cover is no cover: the record names a picture the file has.
    EXPECT_EQ(cover(QString(""), {"a.mp4", "c.jpg"}), "c.jpg");

    File none;
    none.tradeType = 1;
    // An empty list is handled like no documents at all: both keys stay away, instead of an empty
    // cover and an empty array.
    none.documents = QStringList{};
    EXPECT_FALSE(fileToServerJson(files(), none).contains("cover"));
    EXPECT_FALSE(fileToServerJson(files(), none).contains("media_links"));
}

TEST_F(FileJsonTest, TheWholeRecordOfASaleWithContactsDistrictsAndVisitHours) {
    // Shares its mobile with the customer stored next. The id in the record is looked up by mobile
    // in the owner's contacts and gives "k-book", while the name stays that of the linked row
    // "k-old".
    storedContact("k-book", "09120000001", "مریم");
    Contact customer = storedContact("k-old", "09120000001", "مریم احمدی");
    Contact guard = storedContact("g-1", "09350000000", "حسن");
    storedDistrict("d-1", "ونک");
    City city;
    city.serverId = "c-1";
    city.title = "تهران";
    box<City>().put(city);

    FileItem item;
    // A reference into the item, so the form setter and the direct assignments below fill the same
    // file.
    File &f = item.file;
    f.tradeType = 1;
    f.propertyType = 50;
    f.date = 1700000000000;
    f.label = 2;
    // The texts cover the number forms: "12.50" is sent as 12.5, the area "120" as 120.0, and the
    // prices as whole numbers, of which 4800000000 does not fit in 32 bits.
    for (const auto &[group, key, text] :
         std::vector<std::tuple<QString, QString, QString>>{{"info", "room", "2"},
                                                            {"info", "build_year", "1398"},
                                                            {"info", "floor_space", "12.50"},
                                                            {"meter", "area", "120"},
                                                            {"price", "price_1", "40000000"},
                                                            {"price", "price_2", "4800000000"},
                                                            {"code", "manual", "A-12"},
                                                            {"info", "desc", "نورگیر"}})
        setFileField(item, key, group, text);
    f.customerId.setTargetId(customer.id);
    f.guardId.setTargetId(guard.id);
    // No row is stored for "d-gone", so it is dropped, and the record lists d-1 alone with the
    // title from its row.
    f.districts = QStringList{"d-1", "d-gone"};
    f.cityId.setTargetId(city.id);
    Visit v;
    v.free = false;
    v.morningFrom = "09:00";
    v.morningTo = "12:00";
    v.days = 254;
    f.visitId.setTarget(v);
    f.documents = QStringList{"https://cdn.example/p/1.jpg"};
    box<File>().put(f);
    // The record is made from a copy read back, so its contacts, city and visit hours come through
    // the stored links.
    const File stored = *box<File>().get(f.id);

    // Empty fields of a contact or of the visit hours are sent as null, unlike empty fields of the
    // file, which are left out. The file has no cover of its own, so its one picture is named.
    EXPECT_EQ(
        recordOf(stored),
        R"({"trade_ref":1,"type":50,"dates":{"register":1700000000000},"status":{"is_private":false},)"
        R"("info":{"room":2,"build_year":1398,"floor_space":12.5,"desc":"نورگیر"},"meter":{"area":120.0},)"
        R"("price":{"price_1":40000000,"price_2":4800000000},"code":{"manual":"A-12"},)"
        R"("customer_ref":{"name_family":"مریم احمدی","mobile_1":"09120000001","mobile_2":null,"phone_1":null,)"
        R"("phone_2":null,"type":1,"gender":1,"id":"k-book"},)"
        R"("guard":{"type":17,"name_family":"حسن","mobile_1":"09350000000","mobile_2":null,"phone_1":null,)"
        R"("phone_2":null,"address":null,"id":"g-1"},)"
        R"("district":[{"title":"ونک","id":"d-1"}],"media_links":["https://cdn.example/p/1.jpg"],)"
        R"("visit_hour":{"free":false,"morning_from":"09:00","morning_to":"12:00","evening_from":null,)"
        R"("evening_to":null,"days":254},"city_ref":"c-1","label":2,"cover":"https://cdn.example/p/1.jpg"})");
}

TEST_F(FileJsonTest, ACustomerNoStoredContactMatchesIsSentWithoutIdAndKeepsItsOwnWhenStored) {
    // A contact of another account: the owner's contact book has no such mobile.
    Contact customer = storedContact("k-7", "09129999999", "سارا", false);
    File f;
    f.tradeType = 1;
    f.draft = true;
    f.customerId.setTargetId(customer.id);
    box<File>().put(f);
    File loaded = *box<File>().get(f.id);

    // The id is matched for the record alone. If the matching cleared it on the linked contact
    // instead, the cascade below would write that loss to the store.
    const Json record = fileToServerJson(files(), loaded);
    // When no contact matches, the "id" key is missing altogether; it is not sent as null or empty
    // text.
    EXPECT_EQ(
        record["customer_ref"].dump(),
        R"({"name_family":"سارا","mobile_1":"09129999999","mobile_2":null,"phone_1":null,"phone_2":null,)"
        R"("type":1,"gender":1})");
    // The draft is stored again after the record was made: its contact keeps the id it has.
    putRecordCascade(files(), loaded);
    // Checked twice, in the stored row and in the contact that the loaded file holds, since either
    // could have lost the id.
    EXPECT_EQ(box<Contact>().get(customer.id)->serverId, QString("k-7"));
    EXPECT_EQ(loaded.customerId.target()->serverId, QString("k-7"));
}

}  // namespace
}  // namespace kelvaro::test
