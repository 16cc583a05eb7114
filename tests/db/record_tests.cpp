// Records as the bindings write and read them: every entity round-trips with every property
// set, the File record's layout, absent fields, enumeration codes and strict UTF-8.

#include <cstring>
#include <set>
#include <tuple>

#include "common/enums.h"
#include "data/db/record_codec.h"
#include "data/db/store_model.h"
#include "db_fixture.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::db;

// Text outside ASCII, digits included, so each letter takes more than one byte in UTF-8. A codec
// that mixed up character counts and byte counts would not return it intact.
const QString kPersian = QStringLiteral("خانه ویلایی ۱۲");

// Every property set, relation targets pointing at ids that need not exist.
void fill(User &o) {
    o.serverId = "u1";
    o.parentId.setTargetId(3);
    o.mobile = "0912";
    o.fullName = kPersian;
    o.businessName = "b";
    o.unionCode = "uc";
    o.image = "i.png";
    o.access = 5;
    o.cityId.setTargetId(4);
    o.locationId.setTargetId(5);
    o.infoId.setTargetId(6);
    // A negative amount shows that the sign survives the trip.
    o.balance = -7;
    o.current = true;
    o.loggedIn = true;
    o.description = "";
    o.syncData = false;
    o.updatedDate = 99;
    o.identityVerified = true;
    o.agencyUserType = AgencyUserType::secretary;
    o.accountKind = AccountKind::agent;
    o.accessToken = "a";
    o.refreshToken = "r";
    // Zero differs from the 1 a new User starts with, so reading 0 back proves the value came from
    // the record and not from the constructor.
    o.status = 0;
    o.sms_active = true;
    o.email_verified = 2;
}
// A nullable property that a fill overload leaves unset gets no field in the record, and the
// RoundTrip test then fails on its slot. When an entity gains a nullable property, set it in its
// overload; zero, false and empty text count as set.
void fill(City &o) {
    o.serverId = "c";
    o.title = kPersian;
    o.provinceId.setTargetId(2);
}
// Four assignments are enough here: a new FileItemTemplate already writes fields 1 to 18, as the
// layout test below shows. The value chosen for marquee is the opposite of its constructor
// default.
void fill(FileItemTemplate &o) {
    o.shade50 = "";
    o.isRow = true;
    o.marquee = false;
    o.cornerRadius = 0;
}
void fill(FormCard &o) {
    o.title = "t";
    o.stepperId.setTargetId(57);
    o.tradeType = 1;
    o.propertyType = 2;
    o.singleSelect = true;
}
void fill(FormInput &o) {
    o.key = "k";
    o.parentKey = "pk";
    o.title = "t";
    o.requestTitle = "rt";
    o.inputType = 1;
    o.filterType = 2;
    o.maxLength = 3;
    o.stepper = true;
    o.currency = true;
    o.singleLine = false;
    o.filter = true;
}
void fill(FormToggle &o) {
    // The key is a number while the parent key is text. The File overload below names the same
    // pair as the single text "condition.701".
    o.key = 701;
    o.parentKey = "condition";
    o.title = "t";
    o.requestTitle = "rt";
}
void fill(Location &o) {
    o.lat = 35.7;
    o.lng = 51.4;
}
void fill(Note &o) {
    o.serverId = "n";
    o.title = "t";
    o.body = kPersian;
    o.color = "#fff";
    o.userId.setTargetId(1);
    // Zero is a set value, not an absent one. The builder has to write the field even so, because
    // the slot check asks only whether a field is there.
    o.alarmDate = 0;
    o.createDate = 12;
    o.userServerId = "u1";
}
void fill(PersonalInfo &o) {
    // Assigns a whole new object, id included, so this overload suits only objects that have not
    // been stored yet.
    o = PersonalInfo("e", "s", "a", "m1", "m2", "p1", "p2", "tg", "ig", "wa");
}
void fill(Province &o) {
    o.title = kPersian;
    o.serverId = "p";
}
void fill(ScrollPosition &o) {
    o.entityId = 4;
    o.position = 12.5;
    o.listKind = ScrollListKind::chat;
}
void fill(Settings &o) {
    o.locked = true;
    o.canUnlockUsingFingerprint = true;
    // Stored sealed rather than as this text, which is why the RoundTrip test has a separate
    // branch for Settings.
    o.lockPassword = "digest";
    o.lockFailures = 4;
    o.autoLockTime = "30";
    o.openStartingDoor = false;
    o.largeFileItems = true;
    o.wallpaper = 3;
    o.fileItemTemplateId.setTargetId(2);
    // A new Settings has no list type and writes nothing in its slot, so it has to be set here for
    // the slot check to pass.
    o.binderListType = BinderListType::xLarge;
    o.voiceCommand = true;
    o.oldFiles = false;
    o.wallpaperColor = 0;
    o.numOfWallpapers = 0;
    o.chatColor = 5;
    o.fileColor = false;
}
void fill(Shelves &o) {
    o.serverId = "s";
    o.title = "t";
    o.type = 0;
    o.bannerColor = 3;
    o.userId.setTargetId(1);
    o.access = QStringList{"u1", "u2"};
    o.position = 4;
}
void fill(Kelvaro &o) {
    o.name = kPersian;
    o.serverId = "k";
    o.tradeType = 1;
    o.propertyType = 2;
    o.color = -2000;
    o.count = 9;
    o.userId.setTargetId(1);
    // An empty list still takes up its slot. Only a list that was never set leaves the slot empty.
    o.access = QStringList{};
    o.orderField = "_id";
    o.orderType = "desc";
}
void fill(KelvaroFilter &o) {
    o.key = "price.price_1";
    o.value1 = "1";
    o.value2 = "";
    o.kelvaroId.setTargetId(3);
}
void fill(KelvaroPosition &o) {
    o.position = 2;
    o.shelvesId.setTargetId(1);
    o.kelvaroId.setTargetId(2);
}
void fill(Contact &o) {
    o.serverId = "ct";
    o.userId.setTargetId(1);
    o.typeList = QStringList{"1", "5"};
    o.fullName = kPersian;
    o.mobile = "0912";
    o.phone = "021";
    o.mobile2 = "0935";
    o.phone2 = "026";
    o.job = "j";
    o.address = "a";
    o.gender = 0;
}
void fill(Task &o) {
    o.serverId = "t";
    o.userId.setTargetId(1);
    o.title = "t";
    o.body = "b";
    o.color = "c";
    o.create = 5;
    o.endDate = 0;
    o.description = "d";
    o.completedById.setTargetId(2);
    o.isDone = true;
}
void fill(District &o) {
    o.userId.setTargetId(1);
    o.serverId = "d";
    o.title = kPersian;
}
void fill(Hashtag &o) {
    o.userId.setTargetId(1);
    o.serverId = "h";
    o.title = kPersian;
}
void fill(Wallpapers &o) {
    o.name = "w";
    o.type = 0;
    // Zero on purpose: a new Wallpapers has a width of 500, so a reader that fell back to the
    // constructor's value would be noticed.
    o.width = 0;
    o.height = 1;
    o.active = true;
}
// The ten relation targets have different ids, 1 to 10, and neighbouring numbers differ as well,
// so two swapped slots would show up as a wrong value in FileFieldsComeBackAsWritten where it
// compares them.
void fill(File &o) {
    o.userId.setTargetId(1);
    o.agentId.setTargetId(2);
    o.serverId = "f";
    o.tradeType = 2;
    o.propertyType = 3;
    o.date = 10;
    o.editDate = 11;
    o.createDate = 12;
    o.viewCount = 13;
    o.isPrivate = true;
    o.draft = true;
    o.recycleBin = true;
    o.label = 3;
    o.pin = QStringList{"u1"};
    // Set but empty, next to pin with one entry, so both shapes of a list pass through the same
    // record.
    o.notSeen = QStringList{};
    o.documents = QStringList{"a.jpg"};
    o.customerId.setTargetId(3);
    o.guardId.setTargetId(4);
    o.locationId.setTargetId(5);
    o.hashtags = QStringList{"h"};
    o.districts = QStringList{"d"};
    o.districtNames = "x#,#,#,#";
    o.hashtagNames = "y#,#,#,#";
    o.autoCode = 1001;
    o.manualCode = "M1";
    o.description = kPersian;
    o.address = "ad";
    o.cover = "c.png";
    o.area = 120.5;
    o.home = 0.0;
    o.price1 = 1;
    o.price2 = 2;
    o.price3 = 3;
    o.price4 = 4;
    o.loan = 5;
    o.room = 0;
    o.customerName = "cn";
    o.customerMobile = "cm";
    o.infoId.setTargetId(6);
    o.meterId.setTargetId(7);
    o.tenantId.setTargetId(8);
    o.visitId.setTargetId(9);
    o.cityId.setTargetId(10);
    o.toggles = QStringList{"condition.701"};
    o.adStatus = AdStatus::edited;
    o.totalPrice = 77;
}
void fill(FileInfo &o) {
    o.percentageFromArea = 1.5;
    o.floor = 1;
    o.totalFloors = 2;
    o.unit = 3;
    o.totalUnits = 4;
    o.buildYear = 1400;
    o.floorSpace = 5.5;
    o.frontOfStore = 6.5;
    o.balcony = 7.5;
    o.warehouse = 8.5;
    o.numberOfOwners = 9;
    o.manufacturerShare = 10.5;
    o.grantAmount = 11;
    o.amountOfInterest = 12;
    o.deliveryPeriod = 13;
    o.numberOfPersons = 14;
    o.numberOfParking = 15;
}
void fill(FileMeter &o) {
    o.crossing = 1;
    o.building = 2;
    o.corrective = 3;
    o.afterCorrective = 4;
}
void fill(FileNote &o) {
    o.serverId = "fn";
    o.fileServerId = "f";
    o.message = kPersian;
    o.userId.setTargetId(1);
    o.documents = QStringList{"v.ogg"};
    o.createdDate = 5;
    o.messageType = NoteMessageType::voice;
    o.repliedTo = "x";
}
void fill(MatchTag &o) {
    o.propertyFileId = "a";
    o.requestFileId = "b";
    o.propertyType = 1;
    o.result = VisitResult::partPaid;
}
void fill(Tenant &o) {
    o.name = "n";
    o.phone = "p";
    o.rent = 1;
    o.mortgage = 2;
    o.dueDate = 3;
}
void fill(Visit &o) {
    // False is not the same as unset here: a Visit that never had this set reads back without a
    // value.
    o.free = false;
    o.morningFrom = "8";
    o.morningTo = "12";
    o.eveningFrom = "16";
    o.eveningTo = "20";
    o.days = 62;
}

// One fixture class per entity type. The test body is a template whose base class depends on the
// type, which is why inherited members are reached through this-> and need the template keyword.
template <class T>
class RoundTrip : public StoreTest {};

using Entities = ::testing::Types<City, FileItemTemplate, FormCard, FormInput, FormToggle, Location, Note,
                                  PersonalInfo, Province, ScrollPosition, Settings, Shelves, Kelvaro,
                                  KelvaroFilter, KelvaroPosition, Contact, Task, District, Hashtag,
                                  Wallpapers, File, FileInfo, FileMeter, FileNote, MatchTag, Tenant, Visit>;
// To cover another entity, add it to the list above and give it a fill overload; without the
// overload the test does not compile. User is not in the list and has its own test below.
TYPED_TEST_SUITE(RoundTrip, Entities);

// Written with every property set, read back and written again, a record is the same bytes,
// and it holds a field in every slot its entity has a property for.
TYPED_TEST(RoundTrip, EveryPropertySurvivesAndFillsItsSlot) {
    TypeParam o;
    fill(o);
    // The fields are encoded here for the first time. The bytes fetched next are the reference
    // that the second encoding is held against.
    const Id id = this->template box<TypeParam>().put(o);
    ASSERT_GT(id, 0);
    const auto first = this->template rawRecord<TypeParam>(id);
    auto back = this->template box<TypeParam>().get(id);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->id, id);
    // The second encoding starts from the object that was read, not from the one that was filled.
    // A property lost or changed while reading therefore shows up as a byte difference, without
    // comparing members one by one.
    store::RecordBuilder b;
    std::vector<uint8_t> expected = first;
    if constexpr (std::is_same_v<TypeParam, Settings>) {
        // The passcode digest is sealed afresh at every write: both records are compared opened.
        const auto tokens = TokenProtector::forStoreFolder(this->storeFolder());
        // Reading the stored bytes with the protector of the same store folder gives the digest
        // back in the clear. Both sides are then written with a null protector, which leaves the
        // digest unsealed, so equal contents give equal bytes.
        Settings opened;
        readRecordFields(store::RecordView(std::span<const uint8_t>(first.data(), first.size())), opened,
                         tokens.get());
        EXPECT_EQ(opened.lockPassword, o.lockPassword);
        store::RecordBuilder plain;
        writeRecordFields(opened, plain, nullptr);
        const auto plainBytes = plain.bytes();
        expected.assign(plainBytes.begin(), plainBytes.end());
        writeRecordFields(*back, b, nullptr);
    } else {
        writeRecordFields(*back, b);
    }
    const auto again = b.bytes();
    // Comparing bytes works only because the builder is deterministic: the same values written in
    // the same order must give the same layout.
    EXPECT_EQ(expected, std::vector<uint8_t>(again.begin(), again.end()));

    const store::EntityModel &entity =
        modelEntity(this->store()->definition().template binding<TypeParam>().model->name);
    store::RecordView view(std::span<const uint8_t>(first.data(), first.size()));
    // The slot count is known in three places: the record itself, the entity model and the
    // compile-time constant. They must agree, so a property added to one of them alone fails here.
    EXPECT_EQ(view.slotCount(), entity.slotCount());
    EXPECT_EQ(view.slotCount(), kSlotCount<TypeParam>);
    // Checks both directions. An id the model knows must have a field, and an id the model has no
    // property for must have none, so a value written under a wrong id is caught twice.
    for (uint32_t pid = 1; pid <= entity.lastPropertyId.id; ++pid)
        EXPECT_EQ(view.has(pid), entity.property(pid) != nullptr) << entity.name << " property " << pid;
}

using RecordTest = StoreTest;

TEST_F(RecordTest, UserRoundTripsEveryProperty) {
    User o;
    fill(o);
    const Id id = box<User>().put(o);
    auto back = box<User>().get(id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->serverId, o.serverId);
    EXPECT_EQ(back->parentId.targetId(), 3);
    EXPECT_EQ(back->fullName, kPersian);
    EXPECT_EQ(back->access, 5);
    EXPECT_EQ(back->cityId.targetId(), 4);
    EXPECT_EQ(back->locationId.targetId(), 5);
    EXPECT_EQ(back->infoId.targetId(), 6);
    EXPECT_EQ(back->balance, -7);
    EXPECT_TRUE(back->current);
    EXPECT_TRUE(back->loggedIn);
    // An unset optional would not equal an empty QString, so this also shows that the empty text
    // was not turned into an absent one.
    EXPECT_EQ(back->description, QString());
    EXPECT_EQ(back->syncData, false);
    EXPECT_EQ(back->updatedDate, 99);
    EXPECT_EQ(back->identityVerified, true);
    EXPECT_EQ(back->agencyUserType, AgencyUserType::secretary);
    EXPECT_EQ(back->accountKind, AccountKind::agent);
    EXPECT_EQ(back->accessToken, QString("a"));
    EXPECT_EQ(back->refreshToken, QString("r"));
    EXPECT_EQ(back->status, 0);
    EXPECT_EQ(back->sms_active, true);
    EXPECT_EQ(back->email_verified, 2);
    const auto raw = rawRecord<User>(id);
    store::RecordView view(std::span<const uint8_t>(raw.data(), raw.size()));
    // The table has one slot more than the highest property id: 29 ids give 30 slots.
    EXPECT_EQ(view.slotCount(), 30u);
    // Ids 10, 14 and 28 belong to no property and 30 is the extra slot at the end. All of them
    // must stay empty, since a field there would mean that something was written under the wrong
    // id.
    for (uint32_t gap : {10u, 14u, 28u, 30u}) EXPECT_FALSE(view.has(gap));
}

TEST_F(RecordTest, FileFieldsComeBackAsWritten) {
    File o;
    fill(o);
    const Id id = box<File>().put(o);
    auto f = box<File>().get(id);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->agentId.targetId(), 2);
    EXPECT_EQ(f->createDate, 12);
    // The list was set to empty, so it must come back as a present, empty list and not as an unset
    // one.
    EXPECT_EQ(f->notSeen, QStringList{});
    EXPECT_EQ(f->documents, QStringList{"a.jpg"});
    EXPECT_EQ(f->description, kPersian);
    EXPECT_EQ(f->area, 120.5);
    EXPECT_EQ(f->home, 0.0);
    EXPECT_EQ(f->room, 0);
    EXPECT_EQ(f->cityId.targetId(), 10);
    EXPECT_EQ(f->adStatus, AdStatus::edited);
    EXPECT_EQ(f->totalPrice, 77);
}

// The vtable of a record: (last property id + 1) entries after its two header fields.
struct VTable {
    // Size of the vtable in bytes, counting its own two 16-bit header fields.
    uint16_t bytes = 0;
    std::vector<uint16_t> entries;
};
// Finds the vtable as FlatBuffers lays it out. The first four bytes give the position of the
// table, and the table begins with the signed distance back to its vtable. With a table at 120 and
// a distance of 100, the vtable starts at 20. No bounds are checked, so the input must be a
// complete record.
VTable vtableOf(const std::vector<uint8_t> &rec) {
    auto u32 = [&](size_t at) {
        // Copied with memcpy because the position need not be aligned for a direct 32-bit read.
        uint32_t v;
        std::memcpy(&v, rec.data() + at, 4);
        return v;
    };
    auto u16 = [&](size_t at) {
        uint16_t v;
        std::memcpy(&v, rec.data() + at, 2);
        return v;
    };
    const size_t table = u32(0);
    int32_t back;
    std::memcpy(&back, rec.data() + table, 4);
    // A negative distance puts the vtable after the table. It wraps when converted to size_t, and
    // the subtraction still gives the right position.
    const size_t vt = table - back;
    VTable out;
    out.bytes = u16(vt);
    // Skips the two header fields, then reads one 16-bit entry per slot. A vtable of 100 bytes
    // gives (100 - 4) / 2 = 48 entries; an entry of 0 means the field is absent.
    for (size_t at = vt + 4; at < vt + out.bytes; at += 2) out.entries.push_back(u16(at));
    return out;
}

// The property ids a record of a newly constructed object carries a field for.
template <class T>
std::set<uint32_t> writtenFields() {
    // Nothing is assigned after construction, so what gets written depends only on the constructor
    // and on which properties are nullable.
    T o;
    store::RecordBuilder b;
    // The writers for User and Settings are called with a protector argument. Null will do, since
    // the result holds only which fields exist, not their contents.
    if constexpr (std::is_same_v<T, User> || std::is_same_v<T, Settings>)
        writeRecordFields(o, b, nullptr);
    else
        writeRecordFields(o, b);
    const auto bytes = b.bytes();
    store::RecordView view(std::span<const uint8_t>(bytes.data(), bytes.size()));
    std::set<uint32_t> out;
    // Property id n sits in slot n - 1, so the loop runs up to and including slotCount().
    for (uint32_t pid = 1; pid <= view.slotCount(); ++pid)
        if (view.has(pid)) out.insert(pid);
    return out;
}

// Non-nullable properties are always written, nullable ones only when set: a new object's
// record holds exactly its non-nullable fields (and those its constructor sets).
TEST(RecordLayoutTest, NewObjectsWriteExactlyTheirNonNullableFields) {
    using S = std::set<uint32_t>;
    // Ids 22 and 23 hold the two enumerations of User and are left out because a new user has
    // neither. A nullable property such as syncData is written all the same, because its
    // constructor gives it a value.
    EXPECT_EQ(writtenFields<User>(), (S{1, 3, 11, 12, 13, 15, 16, 17, 19, 20, 26, 27, 29}));
    EXPECT_EQ(writtenFields<City>(), (S{1, 4}));
    EXPECT_EQ(writtenFields<FileItemTemplate>(),
              (S{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(writtenFields<FormCard>(), (S{1, 3, 6}));
    EXPECT_EQ(writtenFields<FormInput>(), (S{1, 9, 10, 11, 12}));
    EXPECT_EQ(writtenFields<FormToggle>(), (S{1}));
    EXPECT_EQ(writtenFields<Location>(), (S{1}));
    EXPECT_EQ(writtenFields<Note>(), (S{1, 6}));
    EXPECT_EQ(writtenFields<PersonalInfo>(), (S{1}));
    EXPECT_EQ(writtenFields<Province>(), (S{1}));
    EXPECT_EQ(writtenFields<ScrollPosition>(), (S{1, 3}));
    // Id 12, the binder list type, is not in the set because a new Settings has none.
    EXPECT_EQ(writtenFields<Settings>(), (S{1, 2, 3, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(writtenFields<Shelves>(), (S{1, 6, 8}));
    EXPECT_EQ(writtenFields<Kelvaro>(), (S{1, 4, 5, 6, 7, 8}));
    EXPECT_EQ(writtenFields<KelvaroFilter>(), (S{1, 5}));
    EXPECT_EQ(writtenFields<KelvaroPosition>(), (S{1, 2, 3, 4}));
    EXPECT_EQ(writtenFields<Contact>(), (S{1, 3}));
    EXPECT_EQ(writtenFields<Task>(), (S{1, 3, 8, 12, 13}));
    EXPECT_EQ(writtenFields<District>(), (S{1, 2}));
    EXPECT_EQ(writtenFields<Hashtag>(), (S{1, 2}));
    EXPECT_EQ(writtenFields<Wallpapers>(), (S{1, 3, 4, 5, 6}));
    // Relations count as non-nullable: 2, 3, 18 to 20 and 40 to 44 are written even when they
    // point at nothing, and then hold 0.
    EXPECT_EQ(writtenFields<File>(),
              (S{1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 18, 19, 20, 25, 40, 41, 42, 43, 44}));
    EXPECT_EQ(writtenFields<FileInfo>(), (S{1}));
    EXPECT_EQ(writtenFields<FileMeter>(), (S{1}));
    EXPECT_EQ(writtenFields<FileNote>(), (S{1, 5, 7}));
    EXPECT_EQ(writtenFields<MatchTag>(), (S{1}));
    EXPECT_EQ(writtenFields<Tenant>(), (S{1}));
    EXPECT_EQ(writtenFields<Visit>(), (S{1}));
}

TEST_F(RecordTest, NewFileRecordHasFullVTableAndEveryRelationSlot) {
    File f;
    const Id id = box<File>().put(f);
    // Besides returning the new id, put stores it in the object passed in.
    EXPECT_EQ(f.id, id);
    const auto raw = rawRecord<File>(id);
    const VTable vt = vtableOf(raw);
    // Four header bytes and 48 entries of two bytes make 100.
    EXPECT_EQ(vt.bytes, 4 + 2 * 48);
    ASSERT_EQ(vt.entries.size(), 48u);
    // The last entry belongs to the extra slot after the highest id, 47, so it has no field.
    EXPECT_EQ(vt.entries.back(), 0);
    store::RecordView view(std::span<const uint8_t>(raw.data(), raw.size()));
    for (uint32_t rel : {2u, 3u, 18u, 19u, 20u, 40u, 41u, 42u, 43u, 44u}) {
        // Presence comes first: 0 must be a stored value here, not what a reader might return for
        // an empty slot.
        ASSERT_TRUE(view.has(rel)) << rel;
        EXPECT_EQ(view.getLong(rel), 0);
    }
    for (uint32_t flag : {11u, 12u, 13u}) EXPECT_EQ(view.getBool(flag), false) << flag;
    EXPECT_EQ(view.getLong(7), 0);   // date, non-nullable
    EXPECT_FALSE(view.has(9));       // createDate, nullable and absent
    EXPECT_FALSE(view.has(46));      // no ad status
    EXPECT_FALSE(view.has(15));      // no pin list
    EXPECT_EQ(view.getLong(1), id);  // the assigned id is in slot 0
}

TEST_F(RecordTest, EmptyTextsAndListsAreKeptApartFromAbsentOnes) {
    Visit v;
    v.morningFrom = "";
    const Id vid = box<Visit>().put(v);
    auto back = box<Visit>().get(vid);
    // The property is an optional text. It equals an empty QString only when it holds a value, so
    // an absent text would fail here.
    EXPECT_EQ(back->morningFrom, QString(""));
    EXPECT_FALSE(back->morningTo.has_value());
    EXPECT_FALSE(back->free.has_value());

    File f;
    f.pin = QStringList{};
    const Id fid = box<File>().put(f);
    auto fb = box<File>().get(fid);
    // Must hold before the list is dereferenced on the next line.
    ASSERT_TRUE(fb->pin.has_value());
    EXPECT_TRUE(fb->pin->isEmpty());
    EXPECT_FALSE(fb->notSeen.has_value());
}

TEST_F(RecordTest, HashtagAndDistrictWriteTheSameBytes) {
    Hashtag h;
    District d;
    // The id is part of the record, so both objects need the same one for their bytes to match.
    h.id = d.id = 4;
    h.userId.setTargetId(2);
    d.userId.setTargetId(2);
    h.title = d.title = kPersian;
    h.serverId = d.serverId = "s";
    store::RecordBuilder a, b;
    // Written straight into builders, without a store. Equal bytes mean that the two entities use
    // the same ids, kinds and order for their fields, so a change to the layout of one has to be
    // made to the other.
    writeRecordFields(h, a);
    writeRecordFields(d, b);
    const auto x = a.bytes(), y = b.bytes();
    EXPECT_EQ(std::vector<uint8_t>(x.begin(), x.end()), std::vector<uint8_t>(y.begin(), y.end()));
}

// Records holding only their id: every non-nullable field reads as the zero of its kind,
// never as the constructor's default; nullable ones read as absent.
TEST_F(RecordTest, AbsentNonNullableFieldsReadAsZero) {
    // Builds a record with a table of the given size and a single field, the id, set to 0. Every
    // other slot is empty, which no writer in these tests produces for an entity with further
    // non-nullable properties.
    auto idOnly = [](uint32_t slotCount) {
        store::RecordBuilder b;
        b.startTable(slotCount);
        b.addLong(1, 0);
        b.finish();
        return b;
    };
    {
        auto b = idOnly(kSlotCount<Settings>);
        auto s = box<Settings>().get(putRaw<Settings>(b));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->lockFailures, 0);
        // A row from before the wrong-try count was kept reads as no wrong tries.
        auto older = idOnly(19);
        const auto bytes = older.bytes();
        Settings o;
        // Set to 7 first, to show that the reader overwrites the member with zero and does not
        // just leave it alone when the field is absent.
        o.lockFailures = 7;
        readRecordFields(store::RecordView(std::span<const uint8_t>(bytes.data(), bytes.size())), o, nullptr);
        EXPECT_EQ(o.lockFailures, 0);
        EXPECT_EQ(s->numOfWallpapers, 0);
        EXPECT_EQ(s->wallpaper, 0);
        EXPECT_EQ(s->wallpaperColor, 0);
        EXPECT_FALSE(s->openStartingDoor);
        EXPECT_FALSE(s->oldFiles);
        EXPECT_FALSE(s->fileColor);
        EXPECT_FALSE(s->binderListType.has_value());
        EXPECT_FALSE(s->lockPassword.has_value());
    }
    {
        auto b = idOnly(7);
        auto w = box<Wallpapers>().get(putRaw<Wallpapers>(b));
        EXPECT_EQ(w->type, 0);
        EXPECT_EQ(w->width, 0);
        EXPECT_EQ(w->height, 0);
        EXPECT_FALSE(w->name.has_value());
        // The constructor's width is 500 while the record above read as 0, so the two defaults
        // really are different.
        EXPECT_EQ(Wallpapers{}.width, 500);
    }
    {
        auto b = idOnly(19);
        auto t = box<FileItemTemplate>().get(putRaw<FileItemTemplate>(b));
        // For a non-nullable text, the zero of its kind is the empty string.
        EXPECT_EQ(t->shade50, QString());
        EXPECT_FALSE(t->marquee);
        EXPECT_EQ(t->titleTextSize, 0);
        EXPECT_TRUE(FileItemTemplate{}.marquee);
    }
    {
        auto b = idOnly(30);
        auto u = box<User>().get(putRaw<User>(b));
        EXPECT_EQ(u->status, 0);
        // A new User has syncData set to false, yet an absent field reads as no value. The reader
        // has to clear what the constructor put there.
        EXPECT_FALSE(u->syncData.has_value());
        EXPECT_FALSE(u->sms_active.has_value());
        EXPECT_EQ(User{}.status, 1);
        EXPECT_EQ(User{}.syncData, false);
    }
    {
        auto b = idOnly(4);
        auto l = box<Location>().get(putRaw<Location>(b));
        EXPECT_FALSE(l->lat.has_value());
        EXPECT_FALSE(l->lng.has_value());
    }
    {
        // A record made before later properties existed: its vtable is shorter. The store
        // takes only full records, so the reader is handed the bytes directly.
        auto b = idOnly(5);
        const auto bytes = b.bytes();
        File f;
        readRecordFields(store::RecordView(std::span<const uint8_t>(bytes.data(), bytes.size())), f);
        // With five slots, most ids of File lie beyond the end of the vtable. The reader must
        // treat them like empty slots: zero for the non-nullable ones, no value for the nullable
        // ones.
        EXPECT_EQ(f.autoCode, 0);
        EXPECT_EQ(f.userId.targetId(), 0);
        EXPECT_FALSE(f.totalPrice.has_value());
        EXPECT_FALSE(f.adStatus.has_value());
    }
}

// Stored codes of the enumerations, one record per case.
TEST_F(RecordTest, EnumerationCodesReadBackThroughTheirTables) {
    // Writes the code as a plain number, going around the enumeration, so that values no member
    // stands for can be stored too. Without a code the slot stays empty.
    auto withCode = [](uint32_t slotCount, uint32_t pid, std::optional<int64_t> code) {
        store::RecordBuilder b;
        b.startTable(slotCount);
        b.addLong(1, 0);
        if (code) b.addLong(pid, *code);
        b.finish();
        return b;
    };
    struct AdCase {
        std::optional<int64_t> code;
        std::optional<AdStatus> expected;
    };
    // Three outcomes are kept apart: a known code gives its member, a code outside the table (7 or
    // -1) gives unknown, and an absent field gives no value at all.
    for (const AdCase &c :
         {AdCase{0, AdStatus::unpublished}, AdCase{1, AdStatus::published}, AdCase{2, AdStatus::edited},
          AdCase{3, AdStatus::suspended}, AdCase{7, AdStatus::unknown}, AdCase{-1, AdStatus::unknown},
          AdCase{std::nullopt, std::nullopt}}) {
        auto b = withCode(48, 46, c.code);
        EXPECT_EQ(box<File>().get(putRaw<File>(b))->adStatus, c.expected);
    }
    {
        // Code 0 is not a first member in every enumeration: here it reads as unknown, while for
        // AdStatus it is unpublished and for ScrollListKind it is kelvaro.
        auto b = withCode(6, 5, 0);
        EXPECT_EQ(box<MatchTag>().get(putRaw<MatchTag>(b))->result, VisitResult::unknown);
        auto b2 = withCode(6, 5, 2);
        EXPECT_EQ(box<MatchTag>().get(putRaw<MatchTag>(b2))->result, VisitResult::visited);
    }
    {
        auto b = withCode(10, 8, 5);
        EXPECT_EQ(box<FileNote>().get(putRaw<FileNote>(b))->messageType, NoteMessageType::unknown);
        auto b2 = withCode(10, 8, 4);
        EXPECT_EQ(box<FileNote>().get(putRaw<FileNote>(b2))->messageType, NoteMessageType::video);
    }
    {
        auto b = withCode(kSlotCount<Settings>, 12, 5);
        EXPECT_EQ(box<Settings>().get(putRaw<Settings>(b))->binderListType, BinderListType::unknown);
        auto b2 = withCode(5, 4, 5);
        EXPECT_EQ(box<ScrollPosition>().get(putRaw<ScrollPosition>(b2))->listKind, ScrollListKind::unknown);
        auto b3 = withCode(5, 4, 0);
        EXPECT_EQ(box<ScrollPosition>().get(putRaw<ScrollPosition>(b3))->listKind, ScrollListKind::kelvaro);
    }
    // These codes are not consecutive. 150 lies between two known ones and must become unknown,
    // not the nearest member.
    for (auto [code, kind] : {std::pair<int64_t, AccountKind>{150, AccountKind::unknown},
                              {200, AccountKind::agent},
                              {100, AccountKind::user}}) {
        auto b = withCode(30, 23, code);
        EXPECT_EQ(box<User>().get(putRaw<User>(b))->accountKind, kind);
    }
    auto b = withCode(30, 22, 2);
    EXPECT_EQ(box<User>().get(putRaw<User>(b))->agencyUserType, AgencyUserType::viceManager);

    // Writing `unknown` and reading it again keeps it `unknown`; settings without a list type
    // write nothing in its slot.
    Settings s;
    // Unknown is a value of its own when written: it needs a code in the slot, or it would come
    // back as absent.
    s.binderListType = BinderListType::unknown;
    const Id sid = box<Settings>().put(s);
    EXPECT_EQ(box<Settings>().get(sid)->binderListType, BinderListType::unknown);
    Settings none;
    const Id nid = box<Settings>().put(none);
    auto raw = rawRecord<Settings>(nid);
    store::RecordView view(std::span<const uint8_t>(raw.data(), raw.size()));
    EXPECT_FALSE(view.has(12));
}

TEST(EnumTextTest, StoredEnumerationsPrintAsNameAndMember) {
    EXPECT_EQ(enumText(AdStatus::suspended), QString("AdStatus.suspended"));
    EXPECT_EQ(enumText(AccountKind::user), QString("AccountKind.user"));
    EXPECT_EQ(enumText(AgencyUserType::viceManager), QString("AgencyUserType.viceManager"));
    EXPECT_EQ(enumText(BinderListType::xLarge), QString("BinderListType.xLarge"));
    // The way back takes the bare member name, without the type name and dot that enumText puts in
    // front.
    EXPECT_EQ(enumFromName<VisitResult>("partPaid"), VisitResult::partPaid);
}

TEST_F(RecordTest, MalformedUtf8FailsTheRead) {
    store::RecordBuilder b;
    // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte. The text is created before
    // startTable because FlatBuffers does not allow a string to be built while a table is open.
    auto bad = b.createString(std::string_view("\xC3\x28", 2));
    b.startTable(5);
    b.addLong(1, 0);
    b.addRef(3, bad);
    b.finish();
    // The store accepts the record as it is; the text is checked only when it is decoded.
    const Id id = putRaw<City>(b);
    EXPECT_THROW(box<City>().get(id), store::StoreError);
    // One bad row makes the whole list read fail; it is not skipped and no replacement character
    // is put in.
    EXPECT_THROW(box<City>().getAll(), store::StoreError);
}

TEST_F(RecordTest, SelfAssignedIdIsKept) {
    FormInput in;
    in.id = 57;
    // An id set beforehand is taken over even though no such row exists yet, so put inserts here
    // and does not demand an existing row.
    EXPECT_EQ(box<FormInput>().put(in), 57);
    EXPECT_EQ(box<FormInput>().get(57)->id, 57);
    FormInput fresh;
    // An object whose id was never set gets one from the store, and it must not collide with the
    // 57 already in use.
    EXPECT_NE(box<FormInput>().put(fresh), 57);
}

}  // namespace
}  // namespace kelvaro::test
