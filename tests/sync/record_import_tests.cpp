// File notes, tasks, notes, cabinets and binders with their positions, contacts, districts and
// hashtags.

#include "sync_fixture.h"

namespace kelvaro::test {
namespace {

// Gives each test a store with an owner and an agent, and builds the small binder and cabinet
// records that several tests share.
class RecordImportTest : public SyncStoreTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since the accounts are written to the store it
        // prepares.
        SyncStoreTest::SetUp();
        ownerWithAgent();
    }
    // Without access the key is left out of the record, while an empty list writes an empty array,
    // so tests can tell the two inputs apart.
    Kelvaro binder(const QString &serverId, std::optional<QStringList> access = std::nullopt) {
        Json r = {{"_id", serverId.toStdString()}, {"trade_ref", 1}, {"property_ref", 1}, {"color", 2}};
        if (access) {
            r["access"] = Json::array();
            for (const QString &a : *access) r["access"].push_back(a.toStdString());
        }
        return importKelvaro(repo<KelvaroRepository>(), r);
    }
    // Binder server ids of the cabinet with their positions, in position order.
    std::vector<std::pair<QString, std::int64_t>> places(Id shelf) {
        // Reads the position rows, not the cabinet's own list of binders, so the two can be
        // checked separately.
        std::vector<std::pair<QString, std::int64_t>> out;
        for (const KelvaroPosition &p : queryPositions(repo<ShelvesRepository>(), shelf))
            out.emplace_back(p.kelvaroId.target()->serverId.value_or(QString()), p.position);
        return out;
    }
    // The server id is fixed, so a second import within a test is a re-import of the same cabinet.
    // The order of the names is the order the binders are placed in.
    static Json shelfRecord(std::vector<const char *> binders) {
        Json r = {{"_id", "s-1"}, {"name", "کابینت"}, {"type", 1}, {"color", 3}, {"kelvaro", Json::array()}};
        for (const char *b : binders) r["kelvaro"].push_back(b);
        return r;
    }
};

TEST_F(RecordImportTest, FileNotesTakeTheLaterDateAnUnknownTypeAndTheirLinksOnce) {
    auto &notes = repo<FileNoteRepository>();
    FileNote n = importFileNote(notes, fixtureRecord("file_note.json"));
    EXPECT_EQ(n.createdDate, 200);
    EXPECT_EQ(n.messageType, NoteMessageType::unknown);
    EXPECT_EQ(n.userId.targetId(), agent.id);  // owner_ref differs: an agent wrote it
    // The import hands back an object and the test stores it; the second import must then find
    // this row by its server id and reuse its id.
    notes.box<FileNote>().put(n);
    FileNote again = importFileNote(notes, fixtureRecord("file_note.json"));
    EXPECT_EQ(again.id, n.id);
    EXPECT_EQ(again.documents, QStringList{QStringLiteral("https://cdn.example/v.ogg")});
    // A record without links leaves the stored ones alone, and one that repeats them does not add
    // them again.
    Json noLinks = fixtureRecord("file_note.json");
    noLinks.erase("media_links");
    EXPECT_EQ(importFileNote(notes, noLinks).documents, again.documents);
    Json bad = fixtureRecord("file_note.json");
    bad.erase("owner_ref");
    // This entry point reports a record it cannot use through its result instead of letting the
    // error out.
    EXPECT_FALSE(storeFileNoteFromJson(notes, bad));
}

TEST_F(RecordImportTest, ATaskReImportedKeepsOnlyItsNewAssignees) {
    auto &tasks = repo<TaskRepository>();
    User other = account("u-agent-2", AccountKind::agent, owner.id);
    Task t = importTask(tasks, fixtureRecord("task.json"));
    EXPECT_TRUE(t.isDone);
    EXPECT_EQ(t.completedById.targetId(), owner.id);
    EXPECT_EQ(t.userId.targetId(), owner.id);
    ASSERT_EQ(t.assignedTo.size(), 1u);  // the unknown id is skipped
    tasks.box<Task>().put(t);

    Json changed = fixtureRecord("task.json");
    // The new list replaces the old one rather than adding to it, which is why a single assignee
    // is expected after the second put.
    changed["assignedTo"] = Json::array({"u-agent-2"});
    // Completion is read anew as well: without this key the stored task goes back to not done,
    // with no one named as completing it.
    changed.erase("doneBy");
    Task again = importTask(tasks, changed);
    tasks.box<Task>().put(again);
    // Read back from the store, so the check covers the relation as saved and not just the object
    // in memory.
    Task s = *findTaskByServerId(tasks, QStringLiteral("t-1"));
    ASSERT_EQ(s.assignedTo.size(), 1u);
    EXPECT_EQ(s.assignedTo.items()[0]->id, other.id);
    EXPECT_FALSE(s.isDone);
    EXPECT_EQ(s.completedById.targetId(), 0);

    Json noCreate = fixtureRecord("task.json");
    noCreate.erase("create");
    EXPECT_THROW(importTask(tasks, noCreate), JsonTypeError);
    // The two readers differ on purpose of input: the same record that importTask refuses is taken
    // here, with create as 0.
    EXPECT_EQ(newTaskFromRecord(tasks, noCreate).create, 0);
}

TEST_F(RecordImportTest, NotesBelongToTheCurrentUser) {
    Note n = importNote(repo<NoteRepository>(), fixtureRecord("note.json"));
    EXPECT_EQ(n.userId.targetId(), owner.id);
    EXPECT_EQ(n.alarmDate, 1700000500000);
    EXPECT_EQ(n.createDate, 1700000000000);
    Json noDate = fixtureRecord("note.json");
    // The alarm follows this key alone; without it the note is still imported and its alarm stays
    // unset.
    noDate.erase("date");
    EXPECT_FALSE(importNote(repo<NoteRepository>(), noDate).alarmDate);
}

TEST_F(RecordImportTest, ContactTypesFoldAndFilesTakeTheNewName) {
    auto &contacts = repo<ContactRepository>();
    Contact c = contactFromJson(contacts, fixtureRecord("contact.json"));
    // Two types that fold to the same value are both kept; the list is not reduced to distinct
    // entries.
    EXPECT_EQ(c.typeList, (QStringList{QStringLiteral("3"), QStringLiteral("3")}));
    EXPECT_EQ(c.userId.targetId(), owner.id);
    File f;
    f.serverId = QStringLiteral("f-1");
    // The link is what the rename goes by: the file has no customer name yet and gets one when its
    // contact is imported again.
    f.customerId.setTargetId(c.id);
    box<File>().put(f);
    Json renamed = fixtureRecord("contact.json");
    renamed["name_family"] = "رضا کریمی‌نژاد";
    Contact again = importContact(contacts, renamed);
    EXPECT_EQ(again.id, c.id);
    EXPECT_EQ(box<File>().get(f.id)->customerName, QStringLiteral("رضا کریمی‌نژاد"));
}

TEST_F(RecordImportTest, BindersTakeTheirFiltersAnewAndArePlacedOnce) {
    auto &binders = repo<KelvaroRepository>();
    Kelvaro b = importKelvaro(binders, fixtureRecord("binder.json"));
    ASSERT_EQ(b.filters.size(), 2u);
    EXPECT_EQ(b.orderField, QStringLiteral("_id"));
    EXPECT_EQ(b.orderType, QStringLiteral("desc"));
    auto filters = box<KelvaroFilter>().getAll();
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].value2, QStringLiteral("4"));
    // The missing value arrives as the text "null", not as an empty or unset one.
    EXPECT_EQ(filters[1].value2, QStringLiteral("null"));

    Json fewer = fixtureRecord("binder.json");
    fewer["filter"] = Json::array({{{"key", "label"}, {"value", {{"value_1", "3"}}}}});
    // An absent access key empties the list, in contrast to the links of a file note, which an
    // absent key leaves as they were.
    fewer.erase("access");
    Kelvaro again = importKelvaro(binders, fewer);
    EXPECT_EQ(again.id, b.id);
    EXPECT_EQ(box<KelvaroFilter>().count(), 1u);  // no row of the old conditions is left
    EXPECT_EQ(again.access, QStringList{});

    importShelves(repo<ShelvesRepository>(), shelfRecord({"b-1"}));
    const Id shelf = findShelvesByServerId(binders, QStringLiteral("s-1"))->id;
    // The cabinet already placed b-1 when it was imported, so naming the cabinet here must find
    // that position and not add a second.
    importKelvaro(binders, fewer, QStringLiteral("s-1"));
    EXPECT_EQ(queryPositions(binders, shelf).size(), 1u);
}

TEST_F(RecordImportTest, ACabinetReImportDropsLeftBindersAndRenumbersTheOthers) {
    // The binders are stored first so that the cabinet records have rows to refer to.
    for (const char *id : {"A", "B", "C", "D"}) binder(QString::fromLatin1(id));
    auto &shelves = repo<ShelvesRepository>();
    Shelves s = importShelves(shelves, shelfRecord({"A", "B", "C"}));
    using P = std::vector<std::pair<QString, std::int64_t>>;
    EXPECT_EQ(places(s.id), (P{{"A", 0}, {"B", 1}, {"C", 2}}));
    // A and B go, C moves from position 2 to 0 and D is added at 1, so positions stay without gaps
    // and follow the new list.
    importShelves(shelves, shelfRecord({"C", "D"}));
    EXPECT_EQ(places(s.id), (P{{"C", 0}, {"D", 1}}));
    Shelves again = *findShelvesByServerId(shelves, QStringLiteral("s-1"));
    // Membership is held twice, in the position rows and in the cabinet's own relation, and a
    // re-import must bring both in line, down to the empty list below.
    ASSERT_EQ(again.kelvaros.size(), 2u);
    EXPECT_EQ(again.kelvaros.items()[0]->serverId, QStringLiteral("C"));
    importShelves(shelves, shelfRecord({}));
    EXPECT_TRUE(places(s.id).empty());
    EXPECT_TRUE(findShelvesByServerId(shelves, QStringLiteral("s-1"))->kelvaros.empty());
}

TEST_F(RecordImportTest, ABulkCabinetPlacesEachBinderOnce) {
    std::map<QString, Kelvaro> map;
    for (const char *id : {"X", "Y"}) map.emplace(QString::fromLatin1(id), binder(QString::fromLatin1(id)));
    // The second X is ignored and Z, which the map does not hold, is skipped. Neither uses up a
    // position, so Y gets 1.
    newShelvesFromRecord(repo<ShelvesRepository>(), shelfRecord({"X", "Y", "X", "Z"}), map);
    const Id shelf = findShelvesByServerId(files(), QStringLiteral("s-1"))->id;
    using P = std::vector<std::pair<QString, std::int64_t>>;
    EXPECT_EQ(places(shelf), (P{{"X", 0}, {"Y", 1}}));
    // The next run's copy of the cabinet replaces it and its places.
    newShelvesFromRecord(repo<ShelvesRepository>(), shelfRecord({"Y"}), map);
    EXPECT_EQ(box<Shelves>().count(), 1u);
    EXPECT_EQ(places(shelf), (P{{"Y", 0}}));
}

TEST_F(RecordImportTest, AnAgentSeesOnlyTheBindersOpenToItAndAViceManagerSeesAll) {
    binder(QStringLiteral("open"), QStringList{QStringLiteral("u-agent")});
    binder(QStringLiteral("closed"), QStringList{});
    // Imported without an access key, which for an agent counts the same as the empty list: the
    // binder is hidden.
    binder(QStringLiteral("bare"));
    Shelves s = importShelves(repo<ShelvesRepository>(), shelfRecord({"open", "closed", "bare"}));
    local->currentUser = agent;
    auto seen = visibleKelvarosOfShelf(files(), s.id);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].serverId, QStringLiteral("open"));
    // The account kind is still agent, so it is the user type that opens all three binders.
    User vice = account("u-vice", AccountKind::agent, owner.id, AgencyUserType::viceManager);
    local->currentUser = vice;
    EXPECT_EQ(visibleKelvarosOfShelf(files(), s.id).size(), 3u);
    // With no current user and no user rows left there is nobody to judge access for, and the
    // answer is no binders rather than all.
    local->currentUser.reset();
    box<User>().removeAll();
    EXPECT_TRUE(visibleKelvarosOfShelf(files(), s.id).empty());
}

TEST_F(RecordImportTest, RenamingADistrictChangesWholeTitlesOnly) {
    Json d = {{"_id", "d-1"}, {"title", "ونک"}};
    districtFromJson(repo<DistrictRepository>(), d);
    File f;
    f.serverId = QStringLiteral("f-1");
    f.districts = QStringList{QStringLiteral("d-2"), QStringLiteral("d-1")};
    // Each title is followed by the separator, the last one included. The first title ends with
    // the word that is the whole second title, so a plain text replacement would change both; only
    // the entry that matches from separator to separator may change.
    f.districtNames = QStringLiteral("شمال ونک#,#,#,#ونک#,#,#,#");
    box<File>().put(f);
    d["title"] = "ونک جدید";
    District again = importDistrict(repo<DistrictRepository>(), d);
    EXPECT_EQ(again.title, QStringLiteral("ونک جدید"));
    EXPECT_EQ(box<File>().get(f.id)->districtNames, QStringLiteral("شمال ونک#,#,#,#ونک جدید#,#,#,#"));
    box<District>().put(again);
    // With the last argument true the district is taken out: its title goes together with its
    // separator, and its id leaves the id list.
    renameDistrictInFiles(files(), QStringLiteral("d-1"), QString(), true);
    File s = *box<File>().get(f.id);
    EXPECT_EQ(s.districtNames, QStringLiteral("شمال ونک#,#,#,#"));
    EXPECT_EQ(s.districts, QStringList{QStringLiteral("d-2")});

    Json h = {{"_id", "h-1"}, {"title", "فوری"}};
    labelFromJson(repo<HashtagRepository>(), h);
    h["title"] = 5;
    // The title of a stored hashtag is checked for its type too, so a number is refused on
    // re-import.
    EXPECT_THROW(importHashtag(repo<HashtagRepository>(), h), JsonTypeError);
    // For a hashtag the removal also deletes its own row, as the count below shows.
    renameHashtagInFiles(files(), QStringLiteral("h-1"), QString(), true);
    EXPECT_EQ(box<Hashtag>().count(), 0u);
}

// One title rule for a hashtag, whether it is new or already stored: a record the first
// import takes is taken again, and one it refuses is refused again.
TEST_F(RecordImportTest, AHashtagTitleIsReadTheSameWhetherStoredOrNew) {
    struct Case {
        const char *name;
        Json title;  // discarded: the key is left out
        bool taken;
    };
    const std::vector<Case> cases = {
        {"no title", Json::value_t::discarded, true},
        {"a null title", nullptr, true},
        {"a text", "فوری", true},
        {"a number", 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a stored hashtag, so its first round really meets a new one.
        box<Hashtag>().removeAll();
        Json h = {{"_id", "h-1"}};
        if (!c.title.is_discarded()) h["title"] = c.title;
        // For a title that is taken, the first round stores the row and the second one finds it,
        // covering both ways through the import with the same record.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "new" : "stored");
            if (c.taken) {
                EXPECT_NO_THROW(labelFromJson(repo<HashtagRepository>(), h));
            } else {
                EXPECT_THROW(labelFromJson(repo<HashtagRepository>(), h), JsonTypeError);
            }
        }
        // Two accepted rounds still leave one row, and a refused title leaves none behind.
        EXPECT_EQ(box<Hashtag>().count(), c.taken ? 1u : 0u);
    }
}

}  // namespace
}  // namespace kelvaro::test
