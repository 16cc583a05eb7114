// Property-file records: the update form with its side writes, re-imports, the bulk form of a
// page, the removal of an owner's files and the look-up by code.

#include "sync_fixture.h"

namespace kelvaro::test {
namespace {

// Every case starts with an owner, an agent and the city c-1, so that a record can refer to rows
// that already exist.
class FileImportTest : public SyncStoreTest {
protected:
    void SetUp() override {
        // The base comes first: the owner, the agent and the city below are put into the store it
        // prepares.
        SyncStoreTest::SetUp();
        ownerWithAgent();
        City c;
        c.serverId = QStringLiteral("c-1");
        box<City>().put(c);
        // The id is read after the put, because that is what assigns it.
        city = c.id;
    }
    // Gives the file as the store holds it. It throws when there is none, since an ASSERT cannot
    // be used in a function that returns a value, and the exception ends the case just as well.
    File stored(const QString &serverId) {
        auto f = findFileByServerId(files(), serverId);
        if (!f) throw std::runtime_error("file not stored");
        return *f;
    }
    Id city = 0;
};

TEST_F(FileImportTest, AFullRecordFillsTheFileItsPartsAndItsSideRows) {
    File f = importFile(files(), fixtureRecord("file_offer.json"));
    EXPECT_EQ(f.id, 0);  // not put
    // Import and save are two steps: the first fills a File from the record, the second writes it.
    // Cases that need no look at the unsaved file call importFileAndSave.
    saveImportedFile(files(), f);
    File s = stored(QStringLiteral("f-100"));

    EXPECT_EQ(s.propertyType, 1);
    EXPECT_EQ(s.tradeType, 2);
    EXPECT_EQ(s.label, 1);
    EXPECT_EQ(s.viewCount, 7);
    EXPECT_EQ(s.createDate, 1700000000000);
    EXPECT_EQ(s.notSeen, QStringList{QStringLiteral("u-owner")});
    // The row links by local id where a record names server identifiers, so these links are
    // compared with the ids of the fixture's rows.
    EXPECT_EQ(s.userId.targetId(), owner.id);
    EXPECT_EQ(s.agentId.targetId(), agent.id);
    EXPECT_EQ(s.cityId.targetId(), city);
    EXPECT_TRUE(s.isPrivate);
    EXPECT_FALSE(s.recycleBin);
    EXPECT_EQ(s.adStatus, AdStatus::published);
    // The owner's pin from "status", then the record's "pins".
    EXPECT_EQ(s.pin, (QStringList{QStringLiteral("u-owner"), QStringLiteral("u-other")}));
    EXPECT_EQ(s.date, 1700000001000);
    EXPECT_EQ(s.editDate, 1700000002000);
    EXPECT_EQ(s.autoCode, 1201);
    EXPECT_EQ(s.manualCode, QStringLiteral("A-12"));
    EXPECT_EQ(s.description, QStringLiteral("نورگیر"));
    EXPECT_EQ(s.room, 2);
    EXPECT_EQ(s.area, 120.0);
    EXPECT_EQ(s.home, 95.5);
    EXPECT_EQ(s.loan, 3);
    EXPECT_EQ(s.totalPrice, 8000000);  // 100000000 × 0.03 + 5000000
    EXPECT_EQ(s.toggles,
              (QStringList{QStringLiteral("parking.2"), QStringLiteral("wc.1"), QStringLiteral("wc.3")}));
    EXPECT_EQ(s.documents->size(), 2);

    // The customer came as an object: stored, and its name and mobile copied.
    auto customer = findContactByServerId(files(), QStringLiteral("k-1"));
    ASSERT_TRUE(customer);
    EXPECT_EQ(s.customerId.targetId(), customer->id);
    // Guard and customer are the same contact here, so both links must lead to one row.
    EXPECT_EQ(s.guardId.targetId(), customer->id);
    EXPECT_EQ(s.customerName, QStringLiteral("مریم احمدی"));
    EXPECT_EQ(s.customerMobile, QStringLiteral("09120000001"));
    // The district object was stored; the unknown identifier was skipped.
    EXPECT_EQ(s.districts, QStringList{QStringLiteral("d-1")});
    // The text has four places, each closed by "#" and joined by commas. One name fills the first,
    // and the three empty places are still written.
    EXPECT_EQ(s.districtNames, QStringLiteral("ونک#,#,#,#"));
    EXPECT_EQ(s.hashtagNames, QStringLiteral("فوری#,#,#,#"));
    EXPECT_EQ(box<District>().count(), 1u);

    // Asserted, because the next lines follow the link and would read through an empty target.
    ASSERT_TRUE(s.infoId.target());
    EXPECT_EQ(s.infoId.target()->floor, 3);
    EXPECT_EQ(s.infoId.target()->buildYear, 1398);
    EXPECT_EQ(s.infoId.target()->percentageFromArea, 6.5);
    EXPECT_EQ(s.meterId.target()->crossing, 12.0);
    EXPECT_EQ(s.tenantId.target()->rent, 20000000);
    EXPECT_EQ(s.visitId.target()->days, 5);
    EXPECT_EQ(s.visitId.target()->free, true);
    EXPECT_EQ(s.locationId.target()->lat, 35.75);

    // An offer's tag: the file is the property side.
    auto tags = box<MatchTag>().getAll();
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].propertyFileId, QStringLiteral("f-100"));
    EXPECT_EQ(tags[0].requestFileId, QStringLiteral("f-900"));
    EXPECT_EQ(tags[0].result, VisitResult::visited);
}

// The prices are the same in all three cases, so only the trade decides: 1 gives no total, while 2
// and 14 give 3 percent of price_1, 3000000, plus price_2, 5000000.
TEST_F(FileImportTest, DefaultsOfARecordWithoutLabelAndViewAndTheTotalPriceRule) {
    struct Case {
        int trade;
        std::optional<std::int64_t> total;
    };
    for (Case c : {Case{1, std::nullopt}, Case{2, 8000000}, Case{14, 8000000}}) {
        Json r = {{"_id", "f-" + std::to_string(c.trade)},
                  {"type", 1},
                  {"trade_ref", c.trade},
                  {"price", {{"price_1", 100000000}, {"price_2", 5000000}}}};
        // Nothing is saved: the defaults and the total are already set on the File that importFile
        // returns.
        File f = importFile(files(), r);
        EXPECT_EQ(f.label, 3);
        EXPECT_EQ(f.viewCount, 0);
        EXPECT_EQ(f.totalPrice, c.total) << c.trade;
    }
}

// A record stands for the whole file, with few exceptions: a key it no longer has clears the
// field, and a part it no longer has is unlinked and removed.
TEST_F(FileImportTest, ReImportWithFewerKeysLeavesNoOldValueOrPartBehind) {
    importFileAndSave(files(), fixtureRecord("file_offer.json"));
    const File before = stored(QStringLiteral("f-100"));
    // The part ids are noted before the second import. Afterwards the links are 0, and the old
    // rows could not be looked up to show that they are gone.
    const Id oldInfo = before.infoId.targetId(), oldMeter = before.meterId.targetId(),
             oldTenant = before.tenantId.targetId(), oldVisit = before.visitId.targetId();

    File again = importFileAndSave(files(), fixtureRecord("file_offer_changed.json"));
    EXPECT_EQ(again.id, before.id);
    File s = stored(QStringLiteral("f-100"));
    EXPECT_EQ(s.tradeType, 1);
    EXPECT_EQ(s.description, QStringLiteral("بازسازی شده"));
    EXPECT_FALSE(s.price1);
    EXPECT_FALSE(s.price2);
    EXPECT_FALSE(s.totalPrice);
    EXPECT_FALSE(s.room);
    // Toggles become an empty list, unlike districts and hashtags below, which have no value at
    // all.
    EXPECT_EQ(s.toggles, QStringList{});
    EXPECT_FALSE(s.districts);
    EXPECT_FALSE(s.hashtags);
    EXPECT_FALSE(s.pin);
    EXPECT_FALSE(s.documents);
    EXPECT_FALSE(s.isPrivate);
    EXPECT_FALSE(s.adStatus);
    EXPECT_EQ(s.date, 0);
    EXPECT_EQ(s.customerId.targetId(), 0);
    EXPECT_EQ(s.agentId.targetId(), 0);
    EXPECT_EQ(s.infoId.targetId(), 0);
    // Clearing the link is not enough: the part's row must go too, or each re-import could leave
    // rows that no file points to.
    EXPECT_FALSE(box<FileInfo>().get(oldInfo));
    EXPECT_FALSE(box<FileMeter>().get(oldMeter));
    EXPECT_FALSE(box<Tenant>().get(oldTenant));
    EXPECT_FALSE(box<Visit>().get(oldVisit));
    // The location and the unseen marks stay; the empty tag list removed the file's tags.
    EXPECT_EQ(s.locationId.targetId(), before.locationId.targetId());
    EXPECT_EQ(s.notSeen, before.notSeen);
    EXPECT_EQ(box<MatchTag>().count(), 0u);
    EXPECT_EQ(box<File>().count(), 1u);
}

// With trade 6 the file is the request, the reverse of the offer with trade 2: its own identifier
// f-r goes into requestFileId and the tag's file_ref into propertyFileId.
TEST_F(FileImportTest, AMissingTagListKeepsTheTagsAndARequestFileTakesTheRequestSide) {
    Json request = {{"_id", "f-r"},
                    {"type", 1},
                    {"trade_ref", 6},
                    {"tag_file", Json::array({{{"file_ref", "f-X"}, {"status", 9}}})}};
    importFileAndSave(files(), request);
    auto tags = box<MatchTag>().getAll();
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].propertyFileId, QStringLiteral("f-X"));
    EXPECT_EQ(tags[0].requestFileId, QStringLiteral("f-r"));
    // A status of 9 is stored as unknown and does not make the import fail.
    EXPECT_EQ(tags[0].result, VisitResult::unknown);
    // The same tag again updates its row; no list leaves it alone.
    importFileAndSave(files(), request);
    // Three imports leave one row: the first adds it, the second updates it, and the third has no
    // list and leaves it alone. An empty list would instead remove the tags.
    request.erase("tag_file");
    importFileAndSave(files(), request);
    EXPECT_EQ(box<MatchTag>().count(), 1u);
}

// A re-import replaces the parts of the stored file, so an error in the record must not leave that
// work half done.
TEST_F(FileImportTest, AFailedReImportLeavesTheStoredFileAndItsPartsWhole) {
    importFileAndSave(files(), fixtureRecord("file_offer.json"));
    const File before = stored(QStringLiteral("f-100"));
    Json broken = fixtureRecord("file_offer.json");
    broken["price"]["price_1"] = "many";  // a price must be an integer
    EXPECT_THROW(importFileAndSave(files(), broken), JsonTypeError);
    const File after = stored(QStringLiteral("f-100"));
    EXPECT_EQ(after.price1, before.price1);
    // The links must be the old ones and their rows must still exist. If the old parts were
    // removed before the price was read, the file would keep links that lead nowhere.
    ASSERT_EQ(after.infoId.targetId(), before.infoId.targetId());
    EXPECT_TRUE(after.infoId.target());
    EXPECT_TRUE(after.meterId.target());
    EXPECT_TRUE(after.tenantId.target());
    EXPECT_TRUE(after.visitId.target());
}

TEST_F(FileImportTest, MalformedRecordsFailWithATypeError) {
    const Json base = {{"_id", "f-1"}, {"type", 1}, {"trade_ref", 1}};
    // Each entry spoils one key of the base record. The checks reach inside lists and nested maps:
    // a number among the pins or a text as the meter's area refuses the whole record.
    const std::vector<std::pair<const char *, Json>> bad = {{"_id", 5},
                                                            {"type", "1"},
                                                            {"info", Json::array()},
                                                            {"meter", {{"area", "big"}}},
                                                            {"pins", Json::array({1})},
                                                            {"wc", Json::array({"a"})},
                                                            {"media_links", Json::array({true})}};
    for (const auto &[key, value] : bad) {
        // A fresh copy each time, so that the bad values do not add up and each failure belongs to
        // its own key.
        Json r = base;
        r[key] = value;
        EXPECT_THROW(importFile(files(), r), JsonTypeError) << key;
    }
    Json missing = base;
    missing.erase("trade_ref");
    EXPECT_THROW(importFile(files(), missing), JsonTypeError);
}

TEST_F(FileImportTest, RemovalInBatchesOf250TakesTheDependentRows) {
    std::vector<File> list;
    for (int i = 0; i < 600; ++i) {
        File f;
        f.serverId = QStringLiteral("f-%1").arg(i);
        f.userId.setTargetId(owner.id);
        // Each file brings its own information, visit and location; these are the dependent rows
        // whose boxes must be empty at the end.
        f.infoId.setTarget(FileInfo{});
        f.visitId.setTarget(Visit{});
        f.locationId.setTarget(Location{});
        list.push_back(std::move(f));
    }
    saveAllEntities(list, files());
    MatchTag tag;
    // A tag names its files by server identifier and not by a link. Here one side is among the
    // removed files and the other names no stored file, and the tag must still go.
    tag.propertyFileId = QStringLiteral("f-3");
    tag.requestFileId = QStringLiteral("f-elsewhere");
    box<MatchTag>().put(tag);
    // This file has no owner and must survive; it is the single row counted after the removal.
    File other;
    other.serverId = QStringLiteral("f-other");
    box<File>().put(other);

    // The 600 files go in three calls of 250, 250 and 100. The result tells whether to call again:
    // true after the two full batches, false after the short one.
    EXPECT_TRUE(removeUserFilesBatch(files(), owner.id));
    EXPECT_TRUE(removeUserFilesBatch(files(), owner.id));
    EXPECT_FALSE(removeUserFilesBatch(files(), owner.id));
    EXPECT_EQ(box<File>().count(), 1u);
    EXPECT_EQ(box<FileInfo>().count(), 0u);
    EXPECT_EQ(box<Visit>().count(), 0u);
    EXPECT_EQ(box<Location>().count(), 0u);
    EXPECT_EQ(box<MatchTag>().count(), 0u);
}

// Three viewers ask for the same code. The look-up goes by local->currentUser at the time of the
// call, so setting that field is enough to change the viewer.
TEST_F(FileImportTest, APrivateFileByCodeIsHiddenFromOtherAgentsButNotFromAManager) {
    File f;
    f.serverId = QStringLiteral("f-p");
    f.userId.setTargetId(owner.id);
    f.autoCode = 77;
    f.isPrivate = true;
    f.agentId.setTargetId(agent.id);
    box<File>().put(f);
    EXPECT_TRUE(findUserFileByKey(files(), 77));  // the owner manages
    User other = account("u-agent-2", AccountKind::agent, owner.id, AgencyUserType::agent);
    local->currentUser = other;
    // An agent of the same owner who is not linked to the file gets an empty result, just as for a
    // code that does not exist.
    EXPECT_FALSE(findUserFileByKey(files(), 77));
    local->currentUser = agent;
    // The agent the file is linked to through agentId may see it, although it is private.
    EXPECT_TRUE(findUserFileByKey(files(), 77));
}

TEST_F(FileImportTest, APageNamingOneFileTwiceOrAStoredFileStoresOneRowWithTheLaterValues) {
    InitialSyncLocalSource source(*local);
    Json page = {{"data", Json::array()}};
    Json first = {{"_id", "f-d"}, {"type", 1}, {"trade_ref", 1}, {"info", {{"floor_one", 1}}}};
    Json second = first;
    // The later record differs in its floor and adds a meter, so the stored row shows which of the
    // two won.
    second["info"]["floor_one"] = 5;
    second["meter"] = {{"crossing", 2}};
    page["data"].push_back(first);
    page["data"].push_back(second);
    // The result counts the records of the page, so it is 2 although both end in one row.
    EXPECT_EQ(source.importFilesPage(page, {}, {}, {}, {}), 2);
    ASSERT_EQ(box<File>().count(), 1u);
    File s = stored(QStringLiteral("f-d"));
    EXPECT_EQ(s.infoId.target()->floor, 5);
    // Neither record names a user; the file is placed under the owner.
    EXPECT_EQ(s.userId.targetId(), owner.id);
    // The information part of the first record must not stay behind as a row without a file.
    EXPECT_EQ(box<FileInfo>().count(), 1u);

    // The next run's page finds the stored row and replaces its parts.
    Json again = {{"data", Json::array({first})}};
    EXPECT_EQ(source.importFilesPage(again, {}, {}, {}, {}), 1);
    ASSERT_EQ(box<File>().count(), 1u);
    // The floor goes back from 5 to 1: what counts is the latest page, not the larger or the
    // fuller record.
    EXPECT_EQ(stored(QStringLiteral("f-d")).infoId.target()->floor, 1);
    EXPECT_EQ(box<FileInfo>().count(), 1u);
    // This record has no meter, so the one stored from the page before is removed.
    EXPECT_EQ(box<FileMeter>().count(), 0u);
}

TEST_F(FileImportTest, TheBulkFormResolvesReferencesThroughTheMaps) {
    District d;
    d.serverId = QStringLiteral("d-1");
    d.title = QStringLiteral("ونک");
    box<District>().put(d);
    Contact k;
    k.serverId = QStringLiteral("k-1");
    k.fullName = QStringLiteral("مریم");
    box<Contact>().put(k);
    // Agents, districts and contacts are filled in advance. Cities is left empty, to show that the
    // import adds to it.
    FileLookupMaps maps;
    maps.agents.emplace(QStringLiteral("u-agent"), agent.id);
    maps.districts.emplace(QStringLiteral("d-1"), d);
    maps.contacts.emplace(QStringLiteral("k-1"), k);
    Json r = {{"_id", "f-b"},
              {"type", 1},
              {"trade_ref", 1},
              {"seen", false},
              {"city_ref", "c-1"},
              {"agent_ref", "u-agent"},
              {"customer_ref", "k-1"},
              {"district", Json::array({"d-1", "d-2"})},
              {"hashtag", Json::array({"h-1"})},
              {"tag_file", Json::array({{{"file_ref", "f-9"}}})}};
    // The file and its tags are handed back unsaved, so the caller can write the rows of many
    // records together.
    auto [file, tags] = newFileFromRecord(files(), r, owner, maps);
    EXPECT_EQ(file.notSeen, QStringList{});
    EXPECT_EQ(file.userId.targetId(), owner.id);
    EXPECT_EQ(file.agentId.targetId(), agent.id);
    EXPECT_EQ(file.cityId.targetId(), city);
    // The map had no cities before the call: c-1 was found in the store and added, where a later
    // record can find it.
    EXPECT_EQ(maps.cities.count(QStringLiteral("c-1")), 1u);
    EXPECT_EQ(file.customerId.targetId(), k.id);
    EXPECT_EQ(file.customerName, QStringLiteral("مریم"));
    // d-2 is not in the map and is skipped; the rest of the list is kept.
    EXPECT_EQ(file.districts, QStringList{QStringLiteral("d-1")});
    // The only hashtag is unknown, which gives an empty list and not a missing value.
    EXPECT_EQ(file.hashtags, QStringList{});
    EXPECT_EQ(tags.size(), 1u);
    // The one tag exists only in the returned list; no row was put for it.
    EXPECT_EQ(box<MatchTag>().count(), 0u);
}

}  // namespace
}  // namespace kelvaro::test
