// The form keys of a property file: every pair written as text and read back, the rows a write
// makes, the contacts of the customer and guard groups, and the toggles with their cache.

#include "file_record_fixture.h"

namespace kelvaro::test {
namespace {

struct KeyCase {
    const char *group;
    const char *key;
    const char *written;
    std::optional<const char *> read;  // none: the field stays unset
};

// Every pair of the table; reals come back through trimTrailingZeros.
const KeyCase kKeyCases[] = {
    {"code", "auto", "1201", "1201"},
    {"code", "auto", "12a", "0"},
    {"code", "manual", "A-12", "A-12"},
    {"info", "desc", "نورگیر", "نورگیر"},
    {"info", "address", "خیابان آزادی", "خیابان آزادی"},
    {"info", "room", "3", "3"},
    {"info", "room", "3.5", std::nullopt},
    {"info", "sahm", "6.50", "6.5"},
    {"info", "floor_one", "4", "4"},
    {"info", "floor_all", "9", "9"},
    {"info", "unit_one", "2", "2"},
    {"info", "unit_all", "18", "18"},
    {"info", "build_year", "1398", "1398"},
    {"info", "num_parking", "2", "2"},
    {"info", "floor_space", "120.0", "120"},
    {"info", "dahane", "4.25", "4.25"},
    {"info", "balcony", "6", "6"},
    {"info", "warehouse", "3.1", "3.1"},
    {"info", "number_of_owners", "3", "3"},
    {"info", "manufacturer_share", "55.5", "55.5"},
    {"info", "grant_amount", "900000000", "900000000"},
    {"info", "amount_of_interest", "250000000", "250000000"},
    {"info", "delivery", "24", "24"},
    {"info", "num_person", "5", "5"},
    {"info", "floor_space", "پنجاه", std::nullopt},
    {"meter", "area", "100.0", "100"},
    {"meter", "home", "95.5", "95.5"},
    {"meter", "crossing", "12", "12"},
    {"meter", "building", "80.75", "80.75"},
    {"meter", "corrective", "7", "7"},
    {"meter", "after_corrective", "0.25", "0.25"},
    {"price", "price_1", "40000000", "40000000"},
    {"price", "price_2", "4000000000", "4000000000"},
    {"price", "price_3", "1", "1"},
    {"price", "price_4", "2", "2"},
    {"price", "loan", "300000000", "300000000"},
    {"price", "price_1", "1,000", std::nullopt},
    {"tenant", "name", "رضا", "رضا"},
    {"tenant", "phone", "02188888888", "02188888888"},
    {"tenant", "rent", "5000000", "5000000"},
    {"tenant", "mortgage", "100000000", "100000000"},
    {"tenant", "due_date", "1700000000000", "1700000000000"},
    {"tenant", "due_date", "", std::nullopt},
    {"customer", "name_family", "مریم احمدی", "مریم احمدی"},
    {"customer", "mobile_1", "09120000001", "09120000001"},
    {"customer", "mobile_2", "09120000002", "09120000002"},
    {"customer", "phone_1", "02100000001", "02100000001"},
    {"customer", "phone_2", "02100000002", "02100000002"},
    {"guard", "name_family", "حسن", "حسن"},
    {"guard", "mobile_1", "09350000000", "09350000000"},
    {"guard", "phone_2", "02155555555", "02155555555"},
};

// Each row starts from a fresh file, because some pairs appear twice, the second time with text
// that does not parse. An optional field is then left unset, but code/auto falls back to 0: "12a"
// reads as "0", while "3.5" for a room reads as none.
TEST(FormKeys, EveryPairWrittenAsTextReadsBack) {
    for (const KeyCase &c : kKeyCases) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.key + " = " + c.written);
        FileItem item;
        setFileField(item, c.key, c.group, QString::fromUtf8(c.written));
        // The two readings differ in how they report a missing value: fileFieldValue gives none,
        // fileInfoText gives empty text.
        const auto read = fileFieldValue(item, c.key, c.group);
        if (c.read) {
            ASSERT_TRUE(read);
            EXPECT_EQ(*read, QString::fromUtf8(*c.read));
            EXPECT_EQ(fileInfoText(item, c.key, c.group), QString::fromUtf8(*c.read));
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(fileInfoText(item, c.key, c.group), "");
        }
    }
}

// Linked rows are made by the first write that needs them. The reads come first, so the targets
// checked right after them show that reading leaves the file as it was.
TEST(FormKeys, AWriteMakesTheMissingRowAndAReadNever) {
    FileItem item;
    EXPECT_FALSE(fileFieldValue(item, "floor_one", "info"));
    EXPECT_FALSE(fileFieldValue(item, "crossing", "meter"));
    EXPECT_FALSE(fileFieldValue(item, "rent", "tenant"));
    EXPECT_FALSE(item.file.infoId.target());
    EXPECT_FALSE(item.file.meterId.target());
    EXPECT_FALSE(item.file.tenantId.target());

    setFileField(item, "floor_one", "info", "3");
    setFileField(item, "balcony", "info", "4");
    setFileField(item, "crossing", "meter", "12");
    setFileField(item, "rent", "tenant", "9");
    ASSERT_TRUE(item.file.infoId.target());
    // An id of 0 marks a row that exists in memory only; it gets a real id when the file is saved.
    EXPECT_EQ(item.file.infoId.target()->id, 0);
    EXPECT_EQ(item.file.infoId.target()->floor, 3);
    EXPECT_EQ(item.file.infoId.target()->frontOfStore, std::nullopt);
    EXPECT_EQ(item.file.infoId.target()->balcony, 4.0);  // the same row took both
    EXPECT_EQ(item.file.meterId.target()->crossing, 12.0);
    EXPECT_EQ(item.file.tenantId.target()->rent, 9);
    // The fields of the file itself made no row.
    FileItem plain;
    // The group name does not tell where a field lives: area and room sit on the file itself,
    // while crossing and floor_one of the same two groups sit on linked rows.
    setFileField(plain, "area", "meter", "80");
    setFileField(plain, "room", "info", "2");
    EXPECT_FALSE(plain.file.meterId.target());
    EXPECT_FALSE(plain.file.infoId.target());
}

// The value 12 is valid both as text and as a number, so a refusal can only come from the pair.
// The list is ordered group first, the calls take the key first.
TEST(FormKeys, UnknownPairsWriteNothingAndReadNone) {
    FileItem item;
    for (const auto &[group, key] : std::vector<std::pair<QString, QString>>{
             {"code", "other"}, {"info", "city"}, {"district", "title"}, {"nope", "area"}, {"", ""}}) {
        setFileField(item, key, group, "12");
        EXPECT_FALSE(fileFieldValue(item, key, group)) << group.toStdString() << "/" << key.toStdString();
    }
    // A known group with an unknown key, such as info/city, must not leave an empty info row
    // behind.
    EXPECT_FALSE(item.file.infoId.target());
    EXPECT_EQ(item.file.autoCode, 0);
    EXPECT_FALSE(item.file.customerId.hasTarget());
}

// A failed parse does not keep the previous value: 1000 is replaced by none. "inf" counts as a
// failure too, and the auto code, which has no unset state, goes back to 0.
TEST(FormKeys, ANumberThatNoLongerParsesIsStoredAsNone) {
    FileItem item;
    setFileField(item, "price_1", "price", "1000");
    setFileField(item, "price_1", "price", "هزار");
    EXPECT_EQ(item.file.price1, std::nullopt);
    setFileField(item, "area", "meter", "inf");
    EXPECT_EQ(item.file.area, std::nullopt);
    setFileField(item, "auto", "code", "77");
    setFileField(item, "auto", "code", "");
    EXPECT_EQ(item.file.autoCode, 0);
}

TEST(FormKeys, ContactKeysWriteIntoTheLinkedContactOrANewOne) {
    FileItem item;
    EXPECT_FALSE(fileFieldValue(item, "name_family", "customer"));
    EXPECT_EQ(fileInfoText(item, "name_family", "customer"), "");

    setFileField(item, "name_family", "customer", "مریم");
    // The pointer is kept to check identity: the second key must land in this same contact, and
    // its change must show through the pointer.
    auto customer = item.file.customerId.target();
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->id, 0);
    setFileField(item, "mobile_1", "customer", "0912");
    EXPECT_EQ(item.file.customerId.target(), customer);  // the same contact
    EXPECT_EQ(customer->mobile, "0912");
    // A key that names no contact field changes nothing; the linked contact's empty field reads "".
    setFileField(item, "address", "customer", "تهران");
    EXPECT_EQ(customer->address, std::nullopt);
    // Two results to keep apart: an empty field of a linked contact reads as empty text, while a
    // key that is no contact field reads as none, as name_family did when no contact was linked.
    EXPECT_EQ(fileFieldValue(item, "phone_2", "customer"), "");
    EXPECT_FALSE(fileFieldValue(item, "address", "customer"));

    // A guard key with no guard yet links a new contact of its own.
    setFileField(item, "job", "guard", "x");
    // An unknown key in a contact group still has a side effect, unlike one in the info group: a
    // guard contact is linked although nothing in it is filled.
    ASSERT_TRUE(item.file.guardId.target());
    EXPECT_NE(item.file.guardId.target(), customer);
    EXPECT_EQ(item.file.guardId.target()->job, std::nullopt);

    Contact other;
    other.fullName = "علی";
    // Linking another contact replaces the customer as a whole, so the name read next is the new
    // contact's and not the one written before.
    setEditorLinkTarget(item, other);
    EXPECT_EQ(fileFieldText(item,
                            [] {
                                FormInput in;
                                in.key = "name_family";
                                in.parentKey = "customer";
                                return in;
                            }()),
              "علی");
}

FormToggle toggle(const QString &parent, std::int64_t key) {
    FormToggle t;
    t.parentKey = parent;
    t.key = key;
    return t;
}

// A toggle is held twice: as group.key text in the toggles list, and as a flag in switchedToggles,
// which the lookup consults before the list.
TEST(FormKeys, TogglesLiveInTheListAndTheLookupCachesWhatItRead) {
    FileItem item;
    const FormToggle tenant = toggle("condition", 701);
    EXPECT_EQ(fileToggleText(tenant), "condition.701");
    EXPECT_EQ(fileInfoText(item, "701", "condition"), "");
    // A file without a list caches false.
    EXPECT_FALSE(fileToggleLookup(item.file, "condition.701"));
    EXPECT_EQ(item.file.switchedToggles.at("condition.701"), false);

    // The lookup above has cached false for this toggle, so turning it on must also update the
    // cache; changing the list alone would leave the lookup answering false.
    toggleFileInfoField(item, tenant, true);
    toggleFileInfoField(item, toggle("roof", 3), true);
    EXPECT_EQ(item.file.toggles, (QStringList{"condition.701", "roof.3"}));
    EXPECT_EQ(item.file.switchedToggles.at("condition.701"), true);
    EXPECT_TRUE(fileToggleLookup(item.file, "condition.701"));
    EXPECT_EQ(fileInfoText(item, "701", "condition"), "true");
    EXPECT_EQ(fileRangeText(item, tenant), "true");

    toggleFileInfoField(item, tenant, false);
    EXPECT_EQ(item.file.toggles, QStringList{"roof.3"});
    // Turning off removes the cache entry instead of setting it to false, so the next lookup reads
    // the list again.
    EXPECT_EQ(item.file.switchedToggles.count("condition.701"), 0u);
    EXPECT_EQ(fileInfoText(item, "701", "condition"), "");
    EXPECT_FALSE(fileToggleLookup(item.file, "condition.701"));

    // The list alone (a stored file) is read once, then the cache answers.
    FileItem stored;
    stored.file.toggles = QStringList{"wc.1"};
    EXPECT_TRUE(fileToggleLookup(stored.file, "wc.1"));
    // Clearing the list directly goes past the cache, and the lookup still answers true. Code that
    // changes toggles after a lookup has to go through toggleFileInfoField to keep the two in
    // step.
    stored.file.toggles->clear();
    EXPECT_TRUE(fileToggleLookup(stored.file, "wc.1"));
}

// From wc.1, parking.2, wc.1 only the entry at the front is taken out, so a text stored twice is
// still in the list after one switch off.
TEST(FormKeys, OnlyTheFirstEqualTextGoesWhenAToggleIsTurnedOff) {
    FileItem item;
    item.file.toggles = QStringList{"wc.1", "parking.2", "wc.1"};
    toggleFileInfoField(item, toggle("wc", 1), false);
    EXPECT_EQ(item.file.toggles, (QStringList{"parking.2", "wc.1"}));
}

}  // namespace
}  // namespace kelvaro::test
