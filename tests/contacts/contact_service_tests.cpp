// The contact book's service against the real store and the stand-in over loopback: the
// server record's upsert, the create, edit and delete requests as they arrive, the lists of
// one kind with their paging and search, and the file counts the screens ask for.

#include <gtest/gtest.h>

#include "contact_fixture.h"
#include "common/input_formatters.h"
#include "data/db/filter_item.h"
#include "data/sync/query/file_list_services.h"
#include "network/contact_api.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Tests use the service for what goes over the network and source() for the local store behind it.
// Comparing the two sides shows whether a request and the stored rows agree.
class ContactServiceTest : public ContactTest {
protected:
    sync::ContactService service{hub, local};
    // Calls through here work on the local store alone and send no request.
    const sync::ContactLocalSource &source() { return service.local(); }

    static QStringList names(const std::vector<db::Contact> &list) {
        QStringList out;
        for (const auto &c : list) out << c.fullName.value_or(QString());
        return out;
    }
    // Builds an enabled filter. A value that is not given stays unset, which is not the same as an
    // empty text.
    static db::FilterItem filter(const char *key, std::optional<QString> value1, std::optional<QString> value2 = {}) {
        db::FilterItem f;
        f.key = QString::fromLatin1(key);
        f.value.value1 = std::move(value1);
        f.value.value2 = std::move(value2);
        f.enabled = true;
        return f;
    }
};

TEST_F(ContactServiceTest, ServerRecordsFoldTheirKindsAndBadOnesStoreNothing) {
    auto stored = source().saveContactFromServer(
        Json{{"_id", "c1"}, {"name_family", "علی"}, {"mobile_1", "0912"}, {"type", {9, 1, nullptr, 17}}, {"x", 1}});
    ASSERT_TRUE(stored);
    // Kind 9 is folded into 1 and the null is dropped. The repeated 1 is kept, and the numbers are
    // stored as texts.
    EXPECT_EQ(stored->typeList, (QStringList{"1", "1", "17"}));
    EXPECT_EQ(stored->userId.targetId(), me.id);
    // A field missing from the record stays unset and does not become an empty text.
    EXPECT_FALSE(stored->job);

    // One flaw each: no id, an id that is a number, a kind given as text, a kind with a fraction,
    // and a name that is a number.
    const Json bad[] = {
        Json{{"name_family", "بی شناسه"}, {"type", {1}}},
        Json{{"_id", 7}, {"type", {1}}},
        Json{{"_id", "c2"}, {"type", {"1"}}},
        Json{{"_id", "c2"}, {"type", {1.5}}},
        Json{{"_id", "c2"}, {"name_family", 3}},
    };
    for (const Json &record : bad) {
        SCOPED_TRACE(record.dump());
        EXPECT_FALSE(source().saveContactFromServer(record));
    }
    // Only c1 is there, so the records for c2 failed as a whole and left no partly filled contact
    // behind.
    EXPECT_EQ(contactBox().count(), 1u);
}

// Files keep their own copy of the customer's name and mobile, so saving a contact has to carry
// the new values over to the files that name it as customer.
TEST_F(ContactServiceTest, UpsertRenamesTheCustomerOnItsFilesOnly) {
    const db::Contact c = storeContact("c1", "قدیم", {"1"}, "0911");
    const db::File asCustomer = storeFile({.customer = c.id});
    const db::File asGuard = storeFile({.guard = c.id});
    auto updated = source().saveContactFromServer(
        Json{{"_id", "c1"}, {"name_family", "جدید"}, {"mobile_1", "0999"}, {"type", {1, 17}}});
    ASSERT_TRUE(updated);
    // The record is matched by its server id, so the existing row is updated and keeps its local
    // id.
    EXPECT_EQ(updated->id, c.id);
    EXPECT_EQ(contactBox().count(), 1u);
    EXPECT_EQ(fileBox().get(asCustomer.id)->customerName, QStringLiteral("جدید"));
    EXPECT_EQ(fileBox().get(asCustomer.id)->customerMobile, QStringLiteral("0999"));
    // The same contact is a guard on this file, and a guard's name must not end up as the
    // customer's.
    EXPECT_FALSE(fileBox().get(asGuard.id)->customerName);
}

TEST_F(ContactServiceTest, CreateAndEditSendTheirBodiesAndStoreTheAnswer) {
    ContactFields fields;
    fields.fullName = QStringLiteral("سمیرا");
    fields.mobile = QStringLiteral("09120001122");
    // An empty text and an unset value are sent differently: mobile_2 arrives as "" and the
    // phones, never set here, as null.
    fields.mobile2 = QString();
    fields.address = QStringLiteral("ونک");
    fields.job = QString();
    auto created = runTask(service.saveContact(fields, std::nullopt));
    ASSERT_TRUE(created);
    // The fields name no kind; a contact made this way gets 18, which the request below also
    // carries.
    EXPECT_EQ(created->typeList, (QStringList{"18"}));
    const Json post = requestsTo("/v1/contact").back();
    EXPECT_EQ(post["method"], "POST");
    EXPECT_EQ(post["body"], (Json{{"name_family", "سمیرا"}, {"mobile_1", "09120001122"}, {"mobile_2", ""},
                                  {"phone_1", nullptr}, {"phone_2", nullptr}, {"address", "ونک"}, {"job", ""},
                                  {"type", 18}}));

    fields.fullName = QStringLiteral("سمیرا جلالی");
    fields.phone = QStringLiteral("021");
    // Edits go by the server's id, taken from the answer to the create.
    const QString id = created->serverId.value_or(QString());
    auto edited = runTask(service.saveContact(fields, id));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->id, created->id);
    EXPECT_EQ(edited->fullName, QStringLiteral("سمیرا جلالی"));
    const Json put = requestsTo("/v1/contact/" + id.toStdString()).back();
    EXPECT_EQ(put["method"], "PUT");
    // The seven fields are sent without the kind, so an edit cannot change what kinds a contact
    // has.
    EXPECT_EQ(put["body"].size(), 7u);
    EXPECT_FALSE(put["body"].contains("type"));
    EXPECT_EQ(put["body"]["phone_1"], "021");

    // A refused save leaves the store as it was.
    failContacts(QStringLiteral("خطای آزمایشی"));
    fields.fullName = QStringLiteral("نباید");
    EXPECT_FALSE(runTask(service.saveContact(fields, id)));
    // The refused name must not be found in the store: the local row changes after the service has
    // agreed, not before.
    EXPECT_EQ(contactBox().get(created->id)->fullName, QStringLiteral("سمیرا جلالی"));
    EXPECT_TRUE(shown.contains(QStringLiteral("خطای آزمایشی")));
}

// Deleting takes away one kind at a time. With 5 and 17, the first delete leaves 17 and the second
// removes the contact itself.
TEST_F(ContactServiceTest, DeleteTakesOneKindThenTheContactOverTwoSlashes) {
    seedContacts(Json::array({{{"_id", "c1"}, {"name_family", "ن"}, {"type", {5, 17}}}}));
    const db::Contact c = storeContact("c1", "ن", {"5", "17"});
    ASSERT_TRUE(runTask(service.deleteContact("c1", 5)));
    // Looks at the path as it arrived, because the double slash is part of what is checked.
    const Json del = requestsTo("/v1/contact//c1", "arrivedPath").back();
    EXPECT_EQ(del["method"], "DELETE");
    EXPECT_EQ(del["body"], (Json{{"type", 5}}));
    EXPECT_EQ(contactBox().get(c.id)->typeList, (QStringList{"17"}));
    ASSERT_TRUE(runTask(service.deleteContact("c1", 17)));
    EXPECT_FALSE(contactBox().get(c.id));

    // The service refuses an unknown contact: nothing changes here.
    const db::Contact other = storeContact("c9", "م", {"18"});
    // The contact exists in the local store but not in the service's list, so the request fails
    // and the row has to stay.
    EXPECT_FALSE(runTask(service.deleteContact("c9", 18)));
    EXPECT_TRUE(contactBox().get(other.id));
}

TEST_F(ContactServiceTest, LocalRemovalByKindOrWhole) {
    const db::Contact c = storeContact("c1", "ن", {"1", "1", "6"});
    // The cases run in order on the same contact, each starting from what the last one left. From
    // 1, 1, 6, taking 1 removes a single entry; taking 2 finds nothing; taking 6 leaves 1; taking
    // that last kind removes the contact.
    struct Case {
        std::optional<std::int64_t> kind;
        std::optional<QStringList> left;  // none: removed
    } cases[] = {{1, QStringList{"1", "6"}}, {2, QStringList{"1", "6"}}, {6, QStringList{"1"}}, {1, std::nullopt}};
    for (const Case &k : cases) {
        EXPECT_TRUE(source().removeContactReference("c1", k.kind));
        auto now = contactBox().get(c.id);
        // Checked with an assert, so the list below is compared only when both sides have one.
        ASSERT_EQ(now.has_value(), k.left.has_value());
        if (now) {
            EXPECT_EQ(now->typeList, *k.left);
        }
    }
    storeContact("c2", "د", {"18"});
    EXPECT_TRUE(source().removeContactReference("c2", std::nullopt));
    // Removing a contact that is not there counts as success, so a repeated removal does no harm.
    EXPECT_TRUE(source().removeContactReference("missing", 1));
    EXPECT_EQ(contactBox().count(), 0u);
}

TEST_F(ContactServiceTest, ARemovedContactLeavesItsFilesWithoutOneAndItsIdUnused) {
    const db::Contact c = storeContact("c1", "ن", {"1"});
    const db::File f = storeFile({.customer = c.id});
    ASSERT_TRUE(source().removeContactReference("c1", std::nullopt));
    const auto file = fileBox().get(f.id);
    ASSERT_TRUE(file);
    // The file survives its customer; following the relation simply finds nobody.
    EXPECT_FALSE(file->customerId.target());
    const db::Contact next = storeContact("c2", "ب", {"1"});
    // If the freed id were given out again, the new contact would silently become the customer of
    // the old file.
    EXPECT_GT(next.id, c.id);
    EXPECT_FALSE(fileBox().get(f.id)->customerId.target());
}

TEST_F(ContactServiceTest, ListsOfAKindPageBy50AndSearchNamesAndMobiles) {
    for (int i = 1; i <= 160; ++i)
        storeContact(QStringLiteral("s%1").arg(i), QStringLiteral("n%1").arg(i, 3, 10, QChar('0')),
                     {i % 2 ? "1" : "11"});
    // Pages count from 1 and hold 50, so page 3 covers rows 101 to 150 and page 4 the last ten.
    // The stored kinds alternate between 1 and 11, and asking for 1 finds both.
    const auto page3 = source().getContacts(3, 1, std::nullopt);
    ASSERT_EQ(page3.size(), 50u);
    EXPECT_EQ(page3.front().fullName, QStringLiteral("n101"));
    EXPECT_EQ(page3.back().fullName, QStringLiteral("n150"));
    EXPECT_EQ(source().getContacts(4, 1, std::nullopt).size(), 10u);
    // Without a page number the whole list comes back.
    EXPECT_EQ(source().getContacts(std::nullopt, 1, std::nullopt).size(), 160u);

    storeContact("k3", "فروشنده سه", {"3"}, "09121234567");
    storeContact("k5", "خریدار", {"13"}, "09350000000");
    storeContact("g", "نگهبان", {"17"}, "09121234567");
    // Same kind and mobile as k3 but owned by another account, so it must show up in neither the
    // search nor the counts.
    storeContact("elsewhere", "دیگری", {"3"}, "09121234567", me.id + 100);
    // Persian digits find the ASCII ones; the kind gathers its side's codes; others' stay out.
    EXPECT_EQ(names(source().getContacts(1, 1, QStringLiteral("۱۲۳۴"))), QStringList{"فروشنده سه"});
    // The contact is stored under 13 and is found under 5, as 11 was under 1.
    EXPECT_EQ(names(source().getContacts(1, 5, std::nullopt)), QStringList{"خریدار"});
    EXPECT_EQ(names(source().getContacts(1, 17, QStringLiteral("نگه"))), QStringList{"نگهبان"});
    EXPECT_TRUE(source().getContacts(1, 6, std::nullopt).empty());
    // The exact code only, no gathering, no paging.
    EXPECT_EQ(source().contactsOfKind(11).size(), 80u);
    EXPECT_EQ(names(source().contactsOfKind(3)), QStringList{"فروشنده سه"});
    // The 160 and the three added for this account; the one owned elsewhere is left out.
    EXPECT_EQ(source().countContactsOfAccount(), 163u);
    EXPECT_EQ(source().findContacts(10, 2).size(), 10u);
    EXPECT_EQ(source().findContacts().size(), 163u);
    EXPECT_FALSE(source().findContactById(0));
}

// The book, a kind's page and a kind's export list all run in Persian alphabetical order.
TEST_F(ContactServiceTest, ListsRunInPersianAlphabeticalOrder) {
    const QStringList persian = {"بهرام", "پریسا", "جواد", "چنگیز", "زهرا", "ژاله", "کاوه", "گلاره", "نرگس", "یاسمن"};
    // Stored from last to first, so the order of insertion is the exact opposite of the expected
    // one. The index is signed, which lets the loop end below 0.
    for (qsizetype i = persian.size() - 1; i >= 0; --i)
        storeContact(QStringLiteral("p%1").arg(i), persian[i], {"1"});
    EXPECT_EQ(names(source().getContacts(1, 1, std::nullopt)), persian);
    EXPECT_EQ(names(source().contactsOfKind(1)), persian);
    EXPECT_EQ(names(source().findContacts()), persian);
    // The size comes first and the page counts from 0: size 3 and page 1 give rows 3 to 5.
    // getContacts above counts its pages from 1.
    EXPECT_EQ(names(source().findContacts(3, 1)), persian.mid(3, 3));
}

TEST_F(ContactServiceTest, FileCountsOfAContactAndADistrict) {
    const db::Contact c = storeContact("c1", "ن", {"1", "17"});
    storeFile({.customer = c.id, .trade = 1});
    storeFile({.customer = c.id, .trade = 2});
    storeFile({.customer = c.id, .trade = 1, .binned = true});
    storeFile({.customer = c.id, .trade = 1, .draft = true});
    storeFile({.guard = c.id, .trade = 6});
    const auto &files = local.entityBox<sync::FileRepository>();
    const QString id = QString::number(c.id);
    // A trade of -1 counts files of any trade. The customer has two ordinary files, one binned and
    // one draft: trade 1 gives 1, any trade gives 2, and ignore_delete set to "true" adds the
    // binned one for 3. An empty ignore_delete changes nothing, and the draft is left out
    // throughout.
    struct Case {
        std::vector<db::FilterItem> filters;
        std::int64_t trade;
        std::uint64_t count;
    } cases[] = {
        {{filter("customer_id", id)}, 1, 1},
        {{filter("customer_id", id)}, -1, 2},
        {{filter("customer_id", id), filter("ignore_delete", QString())}, -1, 2},
        {{filter("customer_id", id), filter("ignore_delete", QStringLiteral("true"))}, -1, 3},
        {{filter("guard_id", id)}, -1, 1},
        {{filter("guard_id", id)}, 1, 0},
    };
    for (const Case &k : cases) EXPECT_EQ(sync::countFilesQuery(files, k.filters, k.trade, 0), k.count);

    db::File seen = storeFile({.customer = c.id, .trade = 5});
    // The account's server id in this list marks the file as not yet seen by it.
    seen.notSeen = QStringList{me.serverId.value_or(QString())};
    fileBox().put(seen);
    // The last argument narrows the count to unseen files, so one remains of the customer's three
    // ordinary ones.
    EXPECT_EQ(sync::countFilesQuery(files, {filter("customer_id", id)}, -1, 0, true), 1u);

    db::District d;
    d.serverId = QStringLiteral("d1");
    d.id = local.entityBox<sync::DistrictRepository>().box<db::District>().put(d);
    db::File inDistrict = storeFile({.binned = true});
    inDistrict.districts = QStringList{"d1"};
    fileBox().put(inDistrict);
    // The district's count includes a file from the recycle bin, unlike the plain counts above.
    EXPECT_EQ(sync::countDistrictFiles(files, d), 1u);
    // A district without a server id matches no files.
    EXPECT_EQ(sync::countDistrictFiles(files, db::District{}), 0u);
}

TEST(NumberRuns, KeepsSignedAsciiRunsOnly) {
    // A run may start with a sign and hold a point: (021) 88-77 gives 021, 88 and -77, joined to
    // 02188-77. Persian and Arabic-Indic digits start no run and vanish.
    const std::pair<const char *, const char *> cases[] = {
        {"12 34-5 ab", "1234-5"}, {"۰۹۱۲", ""}, {"٠٩١٢", ""}, {"(021) 88-77", "02188-77"},
        {"+98.5x", "+98.5"},      {".5", ".5"}, {"abc", ""},
    };
    for (const auto &[typed, kept] : cases)
        EXPECT_EQ(numberRunsText(QString::fromUtf8(typed)), QString::fromUtf8(kept)) << typed;
}

TEST(ContactBody, NoneTravelsAsNullAndTheKindOnlyOnCreate) {
    ContactFields f;
    f.fullName = QStringLiteral("a");
    const Json create = ContactApi::contactBody(f, 18);
    // Seven fields and the kind. Unset fields are present as null and not left out, so the size
    // does not depend on what was filled in.
    EXPECT_EQ(create.size(), 8u);
    EXPECT_EQ(create["type"], 18);
    EXPECT_TRUE(create["mobile_1"].is_null());
    EXPECT_EQ(ContactApi::contactBody(f, std::nullopt).size(), 7u);
}

}  // namespace
