// Every family of live-update events end to end: the stand-in pushes a packed message to the
// joined client, the record lands in the real store and the notification key fires.

#include <algorithm>

#include "console_capture.h"
#include "data/db/query_properties.h"
#include "data/db/store_model.h"
#include "data/sync/store_access.h"
#include "live_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// The owner is stored before start() because the events look up the current user, for example to
// link new tasks and notes to it.
class LiveEvents : public LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        addOwner();
        start();
    }

    // Stores a minimal file that belongs to the owner. The code matters to events that name files
    // by autoCode instead of server id, such as "seen".
    db::File addFile(const QString &serverId, std::int64_t code = 0) {
        db::File f;
        f.serverId = serverId;
        f.tradeType = 1;
        f.propertyType = 1;
        f.autoCode = code;
        f.userId.setTargetId(ownerId);
        box<db::File>().put(f);
        return f;
    }
    // Returns a copy of the first row with this server id, or an empty optional. It is a snapshot,
    // so it has to be fetched again after each flush() to see what an event changed.
    template <class T>
    std::optional<T> byServerId(const QString &serverId) {
        for (T &row : all<T>()) {
            if (row.serverId == serverId) return row;
        }
        return std::nullopt;
    }
    // Leaving access out stores no list at all, which is different from an empty list. Some tests
    // depend on that difference after a revoke.
    db::Id addShelf(const QString &serverId, std::optional<QStringList> access = std::nullopt) {
        db::Shelves s;
        s.serverId = serverId;
        s.userId.setTargetId(ownerId);
        s.access = access;
        return box<db::Shelves>().put(s);
    }
    db::Id addKelvaro(const QString &serverId, std::optional<QStringList> access = std::nullopt) {
        db::Kelvaro k;
        k.serverId = serverId;
        k.name = serverId;
        k.userId.setTargetId(ownerId);
        k.access = access;
        return box<db::Kelvaro>().put(k);
    }
    // A binder's place on a cabinet is kept twice: in the cabinet's relation and in a
    // KelvaroPosition row. Both are written here so that the removal tests can check both. The two
    // ids must exist, because the lookups are dereferenced without a check.
    void place(db::Id shelf, db::Id kelvaro, std::int64_t position) {
        auto s = *box<db::Shelves>().get(shelf);
        s.kelvaros.add(*box<db::Kelvaro>().get(kelvaro));
        box<db::Shelves>().put(s);
        db::KelvaroPosition p;
        p.position = position;
        p.shelvesId.setTargetId(shelf);
        p.kelvaroId.setTargetId(kelvaro);
        box<db::KelvaroPosition>().put(p);
    }
    std::vector<db::KelvaroPosition> positionsOf(db::Id kelvaro) {
        std::vector<db::KelvaroPosition> out;
        for (auto &p : all<db::KelvaroPosition>()) {
            if (p.kelvaroId.targetId() == kelvaro) out.push_back(p);
        }
        return out;
    }
};

// Keeps the order of the relation, so comparisons cover order as well as content. A user without a
// server id appears as an empty string.
QStringList serverIdsOf(const db::ToManyRelation<db::User> &users) {
    QStringList out;
    for (const auto &u : users.items()) out.push_back(u->serverId.value_or(QString()));
    return out;
}

}  // namespace

// ---- Tasks, notes, file notes ----

TEST_F(LiveEvents, TasksAreStoredWithTheirAssigneesReplacedAndRemoved) {
    addAgent(QStringLiteral("a1"));
    addAgent(QStringLiteral("a2"));
    // "ghost" matches no stored user. The task is still stored, with the two known assignees
    // linked in the order sent.
    push("task", "create",
         Json{{"_id", "t1"},
              {"title", "تماس با مالک"},
              {"create", 100},
              {"assignedTo", {"a1", "a2", "ghost"}}});
    flush();
    auto task = byServerId<db::Task>(QStringLiteral("t1"));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->title, QStringLiteral("تماس با مالک"));
    EXPECT_EQ(serverIdsOf(task->assignedTo), (QStringList{"a1", "a2"}));
    EXPECT_EQ(task->userId.targetId(), ownerId);
    ASSERT_EQ(heard(notify::kTask).size(), 1u);
    // Comparing the dumped text checks the key order too: "type" comes before "id", as the
    // notification was built.
    EXPECT_EQ(heard(notify::kTask)[0].dump(), R"({"type":"create","id":"t1"})");

    // A live edit replaces the assignee list, as the bulk import does.
    push("task", "done", Json{{"_id", "t1"}, {"create", 100}, {"doneBy", "owner-1"}, {"assignedTo", {"a2"}}});
    flush();
    task = byServerId<db::Task>(QStringLiteral("t1"));
    EXPECT_EQ(serverIdsOf(task->assignedTo), (QStringList{"a2"}));
    EXPECT_TRUE(task->isDone);
    EXPECT_EQ(task->completedById.targetId(), ownerId);
    // The second message used the same _id, so it has to update the stored row and not add
    // another.
    EXPECT_EQ(all<db::Task>().size(), 1u);

    push("task", "remove", Json{{"_id", "t1"}});
    // Removing a task that is not stored changes nothing, yet it is still announced. With the
    // create, the done and the first removal that makes 4 notifications, this one at index 3.
    push("task", "remove", Json{{"_id", "never-stored"}});
    flush();
    EXPECT_TRUE(all<db::Task>().empty());
    ASSERT_EQ(heard(notify::kTask).size(), 4u);
    EXPECT_EQ(heard(notify::kTask)[3].dump(), R"({"type":"remove","id":"never-stored"})");
}

TEST_F(LiveEvents, NotesNeedTheirDateAndLinkTheCurrentUser) {
    push("note", "create",
         Json{{"_id", "n1"}, {"title", "یادداشت"}, {"user_ref", "owner-1"}, {"date", {{"alarm", 500}}}});
    // This note has no date, so it is neither stored nor announced. That leaves one row and one
    // notification after both messages.
    push("note", "create", Json{{"_id", "n2"}, {"title", "بدون تاریخ"}});
    flush();
    ASSERT_EQ(all<db::Note>().size(), 1u);
    const auto note = all<db::Note>()[0];
    EXPECT_EQ(note.serverId, QStringLiteral("n1"));
    EXPECT_EQ(note.alarmDate, 500);
    EXPECT_EQ(note.userId.targetId(), ownerId);
    EXPECT_EQ(heard(notify::kNote).size(), 1u);
    push("note", "remove", Json{{"_id", "n1"}});
    flush();
    EXPECT_TRUE(all<db::Note>().empty());
    EXPECT_EQ(heard(notify::kNote).back().dump(), R"({"type":"remove","id":"n1"})");
}

TEST_F(LiveEvents, FileNotesAreLinkedToTheirFileAndRemovedInAList) {
    addFile(QStringLiteral("f1"));
    push("file_note", "create",
         Json{{"_id", "fn1"},
              {"owner_ref", "owner-1"},
              {"user_ref", "owner-1"},
              {"message", "سلام"},
              {"file_ref", "f1"}});
    // The file is not in the store. The note is kept anyway, without a link, and its notification
    // still carries the file id it was sent with.
    push("file_note", "create",
         Json{{"_id", "fn2"}, {"owner_ref", "owner-1"}, {"user_ref", "owner-1"}, {"file_ref", "not-stored"}});
    flush();
    ASSERT_EQ(all<db::FileNote>().size(), 2u);
    auto file = byServerId<db::File>(QStringLiteral("f1"));
    // Only fn1 is reachable through the file, although two notes are stored.
    ASSERT_EQ(file->notes.size(), 1u);
    EXPECT_EQ(file->notes.items()[0]->serverId, QStringLiteral("fn1"));
    ASSERT_EQ(heard(notify::kActivity).size(), 2u);
    EXPECT_EQ(heard(notify::kActivity)[1].dump(),
              R"({"type":"create","id":"fn2","ids":[],"fileId":"not-stored"})");

    // A deletion sends a list of records, so the notification has a null id, the removed ids in
    // "ids" and an empty fileId.
    pushMessage("file_note",
                Json{{"content",
                      {{"type", "delete"},
                       {"data", Json::array({{{"_id", "fn1"}, {"file_ref", "f1"}}, {{"_id", "fn2"}}})}}},
                     {"timestamp", 1}});
    flush();
    EXPECT_TRUE(all<db::FileNote>().empty());
    EXPECT_EQ(heard(notify::kActivity)[2].dump(),
              R"({"type":"delete","id":null,"ids":["fn1","fn2"],"fileId":""})");
}

// ---- Property files and media ----

TEST_F(LiveEvents, ASentFileIsStoredAsNotSeenAndAColleaguesCreateToo) {
    // The record says "seen": true, but a sent file must still be marked unseen for the owner. The
    // incoming flag does not decide this.
    const Json file{{"_id", "f9"}, {"type", 1}, {"trade_ref", 2}, {"user_ref", "owner-1"}, {"seen", true}};
    push("file", "send", Json{{"file", file}});
    Json request = file;
    request["_id"] = "f10";
    // Trade 10 makes the second record one that does not count as unseen, even though a colleague
    // registered it. Compare trade 12 in the table of the next test.
    request["trade_ref"] = 10;
    push("file", "create", Json{{"file", request}, {"register_id", "colleague"}});
    flush();
    auto sent = byServerId<db::File>(QStringLiteral("f9"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->notSeen, (QStringList{"owner-1"}));
    auto kept = byServerId<db::File>(QStringLiteral("f10"));
    ASSERT_TRUE(kept);
    // A file that counts as seen may have no list or an empty one; both are accepted.
    EXPECT_TRUE(!kept->notSeen || kept->notSeen->isEmpty());
    ASSERT_EQ(heard(notify::kProperty).size(), 2u);
    EXPECT_EQ(heard(notify::kProperty)[0].dump(), R"({"type":"send","key":null,"action":null,"id":"f9"})");
}

// A sent file is unseen for the owner in the row that tries it, even when private and registered
// by the owner. A created file is unseen when a colleague registered it, it is not private and its
// trade is an offer: colleague-offer with trade 2 is unseen, while trade 12 or the private flag
// makes it seen. The edited file stays seen.
TEST_F(LiveEvents, WhetherAFileCountsAsSeenFollowsWhoMadeItAndHow) {
    struct Case {
        const char *id;
        const char *type;
        int trade;
        bool isPrivate;
        const char *registeredBy;
        bool unseen;
    };
    const Case cases[] = {
        {"own-offer", "create", 2, false, "owner-1", false},
        {"colleague-offer", "create", 2, false, "colleague", true},
        {"colleague-private", "create", 2, true, "colleague", false},
        {"colleague-request", "create", 12, false, "colleague", false},
        {"edited", "edit", 2, false, "colleague", false},
        {"sent-private", "send", 12, true, "owner-1", true},
    };
    for (const Case &c : cases) {
        Json file{
            {"_id", c.id}, {"type", 1}, {"trade_ref", c.trade}, {"user_ref", "owner-1"}, {"seen", true}};
        if (c.isPrivate) file["status"] = {{"is_private", true}};
        push("file", c.type, Json{{"file", file}, {"register_id", c.registeredBy}});
    }
    flush();
    for (const Case &c : cases) {
        // Adds the case id to a failure message, since the checks below are the same lines for
        // each row.
        SCOPED_TRACE(c.id);
        auto f = byServerId<db::File>(QString::fromLatin1(c.id));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->notSeen.value_or(QStringList()).contains(QStringLiteral("owner-1")), c.unseen);
    }
}

TEST_F(LiveEvents, AChangeWhoseNewRecordCannotBeReadKeepsTheOldFile) {
    addFile(QStringLiteral("old"));
    // "type" must be a number, so the new record is refused. It has to be read before the old file
    // is deleted, otherwise the user would lose the old file and get nothing in its place.
    push("file", "change", Json{{"old", {{"file_id", "old"}}}, {"file", {{"_id", "new"}, {"type", "one"}}}});
    flush();
    EXPECT_TRUE(byServerId<db::File>(QStringLiteral("old")));
    EXPECT_FALSE(byServerId<db::File>(QStringLiteral("new")));
    EXPECT_TRUE(heard(notify::kProperty).empty());
}

// A file record carries its customer, guard, districts, hashtags and match tags; all of it is
// written with the file in one write, so a record refused at its last key writes none of them.
TEST_F(LiveEvents, ARefusedFileRecordLeavesItsContactsDistrictsAndTagsAsTheyWere) {
    // The customer exists before the event and is renamed by it. put() fills in the id, which is
    // used below to link f0 and later to check that f1 points to this same row.
    db::Contact customer;
    customer.serverId = QStringLiteral("c1");
    customer.fullName = QStringLiteral("قدیم");
    box<db::Contact>().put(customer);
    db::District district;
    district.serverId = QStringLiteral("d1");
    district.title = QStringLiteral("ونک");
    box<db::District>().put(district);
    // f0 holds its own copies of the customer's and the district's names. It shows whether a
    // rename brought in by another file's record reaches files already stored.
    db::File shown = addFile(QStringLiteral("f0"));
    shown.customerId.setTargetId(customer.id);
    shown.customerName = customer.fullName;
    shown.districts = QStringList{QStringLiteral("d1")};
    // Names are joined into one text with "#,#,#,#" after each name, the last one included.
    shown.districtNames = QStringLiteral("ونک#,#,#,#");
    box<db::File>().put(shown);
    // The tag names f1 before that file exists. The record below has an empty tag_file list, so
    // this tag must survive the refused attempt and disappear with the accepted one.
    db::MatchTag tag;
    tag.propertyType = 1;
    tag.propertyFileId = QStringLiteral("f1");
    tag.requestFileId = QStringLiteral("r1");
    box<db::MatchTag>().put(tag);

    // Row ids are part of the snapshot, so deleting a row and writing an equal one would also show
    // as a change. A kind without rows gets no key, so a newly created hashtag would alter the
    // text too.
    const auto snapshot = [this] {
        Json out = Json::object();
        for (const auto &c : all<db::Contact>())
            out["contact"].push_back({c.id, c.serverId.value_or(QString()).toStdString(),
                                      c.fullName.value_or(QString()).toStdString()});
        for (const auto &d : all<db::District>())
            out["district"].push_back({d.id, d.title.value_or(QString()).toStdString()});
        for (const auto &h : all<db::Hashtag>()) out["hashtag"].push_back(h.id);
        for (const auto &t : all<db::MatchTag>()) out["tag"].push_back({t.id, t.requestFileId.value_or(QString()).toStdString()});
        for (const auto &f : all<db::File>())
            out["file"].push_back({f.id, f.customerName.value_or(QString()).toStdString(),
                                   f.districtNames.value_or(QString()).toStdString()});
        return out.dump();
    };
    const std::string before = snapshot();

    Json record{{"_id", "f1"},
                {"type", 1},
                {"trade_ref", 1},
                {"user_ref", "owner-1"},
                {"customer_ref", {{"_id", "c1"}, {"name_family", "جدید"}}},
                {"guard", {{"_id", "c2"}, {"name_family", "نگهبان"}}},
                {"district", {{{"_id", "d1"}, {"title", "ونک بالا"}}, {{"_id", "d2"}, {"title", "تجریش"}}}},
                {"hashtag", {{{"_id", "h1"}, {"title", "فوری"}}}},
                {"tag_file", Json::array()},
                {"pins", {1}}};  // a pin must be a text: refused after everything else was read
    push("file", "create", Json{{"file", record}, {"register_id", "owner-1"}});
    flush();
    // By the time the pins are refused, the renamed customer, the new guard, the second district
    // and the hashtag have all been read. Equal text means that none of them was written.
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(byServerId<db::File>(QStringLiteral("f1")));
    EXPECT_TRUE(heard(notify::kProperty).empty());

    // The same record without the bad key: all of it lands.
    record.erase("pins");
    push("file", "create", Json{{"file", record}, {"register_id", "owner-1"}});
    flush();
    const auto f1 = byServerId<db::File>(QStringLiteral("f1"));
    ASSERT_TRUE(f1);
    // The customer was matched by server id and updated in place, so the link leads to the
    // original row, not to a second contact.
    EXPECT_EQ(f1->customerId.targetId(), customer.id);
    EXPECT_EQ(f1->customerName, QStringLiteral("جدید"));
    ASSERT_TRUE(f1->guardId.target());
    EXPECT_EQ(f1->guardId.target()->serverId, QStringLiteral("c2"));
    EXPECT_EQ(f1->districtNames, QStringLiteral("ونک بالا#,#,#,#تجریش#,#,#,#"));
    // The two contacts are the existing customer c1 and the new guard c2. Likewise d1 was renamed
    // and d2 added, which makes two districts.
    EXPECT_EQ(all<db::Contact>().size(), 2u);
    EXPECT_EQ(all<db::District>().size(), 2u);
    EXPECT_EQ(all<db::Hashtag>().size(), 1u);
    EXPECT_TRUE(all<db::MatchTag>().empty());
    const auto f0 = byServerId<db::File>(QStringLiteral("f0"));
    // f0 was not in the message, but its copied names follow the renamed customer and district.
    EXPECT_EQ(f0->customerName, QStringLiteral("جدید"));
    EXPECT_EQ(f0->districtNames, QStringLiteral("ونک بالا#,#,#,#"));
}

// Old and new are the same file here, so deleting the old one first would destroy the record being
// replaced. The autoCode of 7 shows that the stored row was left as it was.
TEST_F(LiveEvents, AChangeOfTheSameFileThatCannotBeReadKeepsTheStoredFile) {
    addFile(QStringLiteral("same"), 7);
    push("file", "change", Json{{"old", {{"file_id", "same"}}}, {"file", {{"_id", "same"}, {"type", "one"}}}});
    flush();
    const auto kept = byServerId<db::File>(QStringLiteral("same"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->autoCode, 7);
    EXPECT_TRUE(heard(notify::kProperty).empty());
}

TEST_F(LiveEvents, AChangeReplacesTheOldFileWithItsNotes) {
    addFile(QStringLiteral("old"));
    // The file is read back from the store so that the note is added to the stored row and put()
    // updates that row.
    auto old = *byServerId<db::File>(QStringLiteral("old"));
    db::FileNote note;
    note.serverId = QStringLiteral("n-old");
    old.notes.add(note);
    box<db::File>().put(old);
    push("file", "change",
         Json{{"old", {{"file_id", "old"}}}, {"file", {{"_id", "new"}, {"type", 1}, {"trade_ref", 1}}}});
    flush();
    EXPECT_FALSE(byServerId<db::File>(QStringLiteral("old")));
    EXPECT_TRUE(byServerId<db::File>(QStringLiteral("new")));
    // The old file's notes belong to it and go with it, so no orphaned note may remain after the
    // change.
    EXPECT_TRUE(all<db::FileNote>().empty());
    EXPECT_EQ(heard(notify::kProperty)[0].dump(), R"({"type":"change","key":null,"action":null,"id":null})");
}

TEST_F(LiveEvents, HashtagSeenAndTagEventsEditTheStoredFile) {
    for (const char *id : {"h1", "h2"}) {
        db::Hashtag h;
        h.serverId = QString::fromLatin1(id);
        h.title = QStringLiteral("برچسب-") + QString::fromLatin1(id);
        box<db::Hashtag>().put(h);
    }
    db::File f = addFile(QStringLiteral("f1"), 42);
    f = *byServerId<db::File>(QStringLiteral("f1"));
    f.hashtags = QStringList{"h1"};
    f.hashtagNames = QStringLiteral("برچسب-h1#,#,#,#");
    f.notSeen = QStringList{"owner-1", "someone"};
    box<db::File>().put(f);

    // h1 is taken off and h2 put on. "ghost" matches no stored hashtag and is ignored, so the list
    // ends as h2 and the joined names are rebuilt to match.
    push("file", "hashtag",
         Json{{"file_id", "f1"}, {"success_add", {"h2", "ghost"}}, {"success_remove", {"h1"}}});
    // Files are named by autoCode here: 42 is f1 and 43 matches nothing. The owner leaves the
    // notSeen list, while "someone" stays because other users' marks are not touched.
    push("file", "seen", Json{{"code", {42, 43}}});
    // "id" becomes the tag's property side and "tag_for" its request side. Status 2 is stored as
    // visited.
    push("file", "tag", Json{{"id", "f1"}, {"tag_for", "r7"}, {"status", 2}});
    flush();
    f = *byServerId<db::File>(QStringLiteral("f1"));
    EXPECT_EQ(f.hashtags, (QStringList{"h2"}));
    EXPECT_EQ(f.hashtagNames, QStringLiteral("برچسب-h2#,#,#,#"));
    EXPECT_EQ(f.notSeen, (QStringList{"someone"}));
    ASSERT_EQ(all<db::MatchTag>().size(), 1u);
    const auto tag = all<db::MatchTag>()[0];
    EXPECT_EQ(tag.propertyFileId, QStringLiteral("f1"));
    EXPECT_EQ(tag.requestFileId, QStringLiteral("r7"));
    EXPECT_EQ(tag.result, db::VisitResult::visited);
    EXPECT_EQ(heard(notify::kProperty).size(), 3u);

    // A status of -1 removes the tag for this pair instead of storing a result.
    push("file", "tag", Json{{"id", "f1"}, {"tag_for", "r7"}, {"status", -1}});
    flush();
    EXPECT_TRUE(all<db::MatchTag>().empty());
}

TEST_F(LiveEvents, AMediaRemovalTakesTheLinkOffTheFileTheAccountAndTheNote) {
    db::File f = addFile(QStringLiteral("f1"));
    f = *byServerId<db::File>(QStringLiteral("f1"));
    // The link is listed twice to show that one removal takes off one occurrence, which leaves
    // a.jpg and a single gone.jpg.
    f.documents = QStringList{"a.jpg", "gone.jpg", "gone.jpg"};
    box<db::File>().put(f);
    auto me = *box<db::User>().get(ownerId);
    me.image = QStringLiteral("gone.jpg");
    box<db::User>().put(me);
    // The row was changed directly in the store, so the cached user has to be loaded again.
    // Without this the cache would not hold the image, and the check of the cached user below
    // would prove nothing.
    sync::loadCurrentUser(local);
    db::FileNote note;
    note.serverId = QStringLiteral("fn1");
    note.documents = QStringList{"gone.jpg"};
    box<db::FileNote>().put(note);

    push("media", "remove",
         Json{{"media_link", "gone.jpg"},
              {"property", {{"file_id", "f1"}}},
              {"account", {{"user_id", "owner-1"}}},
              {"activity", {{"activity_id", "fn1"}}}});
    flush();
    EXPECT_EQ(byServerId<db::File>(QStringLiteral("f1"))->documents, (QStringList{"a.jpg", "gone.jpg"}));
    EXPECT_EQ(box<db::User>().get(ownerId)->image, QString());
    EXPECT_EQ(local.currentUser->image, QString());
    EXPECT_EQ(all<db::FileNote>()[0].documents, QStringList());
    // Media removal updates the records but fires no notification key.
    EXPECT_EQ(heardCount(), 0);
}

// ---- Cabinets and binders ----

TEST_F(LiveEvents, GrantingTwiceAndRevokingOnceLeavesNoAccess) {
    addShelf(QStringLiteral("s1"));
    addKelvaro(QStringLiteral("k1"), QStringList{"other"});
    // Each grant is sent twice. A second grant must not add the agent again, otherwise the single
    // revoke below would leave one entry behind and the agent would keep access.
    for (int i = 0; i < 2; ++i) {
        push("shelves", "agent_access", Json{{"agent_id", "a1"}, {"success_add", {"s1"}}});
        push("kelvaro", "agent_access", Json{{"agent_id", "a1"}, {"success_add", {"k1"}}});
    }
    flush();
    EXPECT_EQ(byServerId<db::Shelves>(QStringLiteral("s1"))->access, (QStringList{"a1"}));
    EXPECT_EQ(byServerId<db::Kelvaro>(QStringLiteral("k1"))->access, (QStringList{"other", "a1"}));
    push("shelves", "agent_access", Json{{"agent_id", "a1"}, {"success_remove", {"s1"}}});
    push("kelvaro", "agent_access", Json{{"agent_id", "a1"}, {"success_remove", {"k1"}}});
    flush();
    // After the last agent is revoked the list is present but empty. Comparing with QStringList()
    // would fail if the list were absent.
    EXPECT_EQ(byServerId<db::Shelves>(QStringLiteral("s1"))->access, QStringList());
    EXPECT_EQ(byServerId<db::Kelvaro>(QStringLiteral("k1"))->access, (QStringList{"other"}));
    // Two grants and one revoke make 3. The repeated grant is announced although it changed
    // nothing.
    EXPECT_EQ(heard(notify::kShelf).size(), 3u);
    EXPECT_EQ(heard(notify::kKelvaro).size(), 3u);
}

TEST_F(LiveEvents, BindersAreCreatedOnTheirCabinetEditedDetachedAndDeleted) {
    const db::Id s1 = addShelf(QStringLiteral("s1"));
    const db::Id s2 = addShelf(QStringLiteral("s2"));
    push("kelvaro", "create",
         Json{{"result",
               {{"_id", "k1"}, {"name", "آپارتمان"}, {"trade_ref", 1}, {"property_ref", 1}, {"color", 3}}},
              {"shelf_id", "s1"}});
    flush();
    auto k = byServerId<db::Kelvaro>(QStringLiteral("k1"));
    ASSERT_TRUE(k);
    ASSERT_EQ(positionsOf(k->id).size(), 1u);
    // The binder is put on a second cabinet by hand, so that removing it from s1 can be told apart
    // from deleting it.
    place(s2, k->id, 0);

    // The edit sends just a name. Keys left out keep their stored values, so the colour stays 3.
    push("kelvaro", "edit", Json{{"_id", "k1"}, {"name", "ویلا"}});
    flush();
    EXPECT_EQ(byServerId<db::Kelvaro>(QStringLiteral("k1"))->name, QStringLiteral("ویلا"));
    EXPECT_EQ(byServerId<db::Kelvaro>(QStringLiteral("k1"))->color, 3);

    push("shelves", "kelvaro_remove", Json{{"kelvaro_id", "k1"}, {"shelf_id", "s1"}});
    flush();
    // Detaching drops the binder from s1's relation and deletes its position there. The position
    // on s2 is the one that remains.
    EXPECT_EQ(box<db::Shelves>().get(s1)->kelvaros.size(), 0u);
    ASSERT_EQ(positionsOf(k->id).size(), 1u);
    EXPECT_EQ(positionsOf(k->id)[0].shelvesId.targetId(), s2);
    EXPECT_EQ(heard(notify::kShelf).back().dump(), R"({"type":"kelvaro_remove","id":"s1"})");

    // Deleting the binder itself has to clear what is left: its row, its position on s2 and its
    // entry in s2's relation.
    push("kelvaro", "delete", Json{{"_id", "k1"}});
    flush();
    EXPECT_TRUE(all<db::Kelvaro>().empty());
    EXPECT_TRUE(all<db::KelvaroPosition>().empty());
    EXPECT_EQ(box<db::Shelves>().get(s2)->kelvaros.size(), 0u);
    EXPECT_EQ(heard(notify::kKelvaro).back().dump(), R"({"type":"delete","id":"k1"})");
}

TEST_F(LiveEvents, ACabinetChangeWithABrokenBinderRecordWritesNothing) {
    push("shelves", "create", Json{{"_id", "s1"}});
    flush();
    const Json good = {{"_id", "k2"}, {"trade_ref", 1}, {"property_ref", 1}, {"color", 1}};
    // trade_ref is a text where a number is needed. The valid record stands first in the list, so
    // the test fails if records are written one at a time as they are read.
    const Json bad = {{"_id", "k3"}, {"trade_ref", "1"}, {"property_ref", 1}, {"color", 1}};
    push("shelves", "shelf_kelvaro",
         Json{{"shelf_id", "s1"}, {"kelvaro_add", Json::array()}, {"kelvaros", Json::array({good, bad})}});
    flush();
    EXPECT_TRUE(all<db::Kelvaro>().empty());
    EXPECT_TRUE(all<db::KelvaroPosition>().empty());
    EXPECT_EQ(byServerId<db::Shelves>(QStringLiteral("s1"))->kelvaros.size(), 0u);
}

TEST_F(LiveEvents, CabinetsAreImportedMergedAndRemovedWithTheirPositions) {
    push("shelves", "create", Json{{"_id", "s1"}, {"name", "کمد اول"}, {"access", {"a1"}}});
    flush();
    auto s = byServerId<db::Shelves>(QStringLiteral("s1"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->title, QStringLiteral("کمد اول"));
    addKelvaro(QStringLiteral("k1"));
    // The message links the stored binder k1 and brings a new one, k2. The empty object names no
    // binder and is skipped, so the cabinet ends with two binders at positions 0 and 1.
    push("shelves", "shelf_kelvaro",
         Json{{"shelf_id", "s1"},
              {"kelvaro_add", Json::array({{{"kelvaro_id", "k1"}}, Json::object()})},
              {"kelvaros",
               Json::array({{{"_id", "k2"}, {"trade_ref", 1}, {"property_ref", 1}, {"color", 1}}})}});
    // The cabinet is unknown, so there is nothing to update, but the notification still goes out
    // with the id that was sent.
    push("shelves", "shelf_kelvaro",
         Json{{"shelf_id", "not-stored"}, {"kelvaro_add", Json::array()}, {"kelvaros", Json::array()}});
    flush();
    s = byServerId<db::Shelves>(QStringLiteral("s1"));
    ASSERT_EQ(s->kelvaros.size(), 2u);
    std::vector<std::int64_t> positions;
    for (auto &p : all<db::KelvaroPosition>()) positions.push_back(p.position);
    // Sorting makes the check independent of the order in which the rows are read.
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(positions, (std::vector<std::int64_t>{0, 1}));
    EXPECT_EQ(heard(notify::kShelf).back().dump(), R"({"type":"shelf_kelvaro","id":"not-stored"})");

    push("shelves", "remove", Json{{"_id", "s1"}});
    flush();
    EXPECT_TRUE(all<db::Shelves>().empty());
    EXPECT_TRUE(all<db::KelvaroPosition>().empty());
    // A removed cabinet takes its positions along but not its binders, which exist in their own
    // right.
    EXPECT_EQ(all<db::Kelvaro>().size(), 2u);
}

// ---- Contacts, hashtags, districts ----

TEST_F(LiveEvents, ContactsAreSavedOrRemovedByTheirKinds) {
    push("contact", "create",
         Json{{"_id", "c1"}, {"name_family", "رضا"}, {"mobile_1", "09120000000"}, {"type", {1}}});
    push("contact", "create", Json{{"_id", "c2"}, {"name_family", "مینا"}, {"type", {2}}});
    flush();
    EXPECT_EQ(all<db::Contact>().size(), 2u);
    // The list of kinds decides, not the event's type. An edit that leaves c1 without kinds
    // removes it, while a "delete" that still lists kind 2 saves c2 under its new name.
    push("contact", "edit", Json{{"_id", "c1"}, {"type", Json::array()}});
    push("contact", "delete", Json{{"_id", "c2"}, {"name_family", "مینا رضایی"}, {"type", {2}}});
    flush();
    ASSERT_EQ(all<db::Contact>().size(), 1u);
    EXPECT_EQ(all<db::Contact>()[0].fullName, QStringLiteral("مینا رضایی"));
    // Contact changes fire no notification key.
    EXPECT_EQ(heardCount(), 0);
}

TEST_F(LiveEvents, RemovingAHashtagOrADistrictTakesItOffEveryFile) {
    db::Hashtag h;
    h.serverId = QStringLiteral("h1");
    h.title = QStringLiteral("فوری");
    box<db::Hashtag>().put(h);
    for (const char *id : {"d1", "d2", "d3"}) {
        db::District d;
        d.serverId = QString::fromLatin1(id);
        d.title = QStringLiteral("منطقه ") + QString::fromLatin1(id);
        box<db::District>().put(d);
    }
    for (const char *id : {"f1", "f2"}) {
        db::File f = addFile(QString::fromLatin1(id));
        f = *byServerId<db::File>(QString::fromLatin1(id));
        f.hashtags = QStringList{"h1"};
        f.hashtagNames = QStringLiteral("فوری#,#,#,#");
        f.districts = QStringList{"d1", "d2"};
        f.districtNames = QStringLiteral("منطقه d1#,#,#,#منطقه d2#,#,#,#");
        box<db::File>().put(f);
    }
    push("hashtag", "remove", Json{{"_id", "h1"}});
    push("district", "remove", Json{{"district_id", "d1"}});
    // Merging moves files from id_1 to id_2 and deletes id_1. The files start with d1 and d2; the
    // removal above leaves d2, and the merge turns it into d3.
    push("district", "merge", Json{{"id_1", "d2"}, {"id_2", "d3"}});
    flush();
    for (const char *id : {"f1", "f2"}) {
        auto f = *byServerId<db::File>(QString::fromLatin1(id));
        // An absent list and an empty one are both accepted after the last hashtag is gone.
        EXPECT_EQ(f.hashtags.value_or(QStringList()), QStringList());
        EXPECT_EQ(f.hashtagNames, QString());
        EXPECT_EQ(f.districts, (QStringList{"d3"}));
        EXPECT_EQ(f.districtNames, QStringLiteral("منطقه d3#,#,#,#"));
    }
    EXPECT_TRUE(all<db::Hashtag>().empty());
    // d1 was removed and d2 merged away, so d3 is the one left.
    ASSERT_EQ(all<db::District>().size(), 1u);
    EXPECT_EQ(heard(notify::kHashtag)[0].dump(), R"({"type":"remove","id":"h1"})");
    EXPECT_EQ(heard(notify::kDistrict)[0].dump(), R"({"type":"remove","id":"d1"})");
    EXPECT_EQ(heard(notify::kDistrict)[1].dump(), R"({"type":"merge","id":"d2"})");

    push("hashtag", "create", Json{{"_id", "h2"}, {"title", "جدید"}});
    push("district", "create", Json{{"_id", "d4"}, {"title", "ونک"}});
    flush();
    EXPECT_EQ(byServerId<db::Hashtag>(QStringLiteral("h2"))->title, QStringLiteral("جدید"));
    EXPECT_EQ(byServerId<db::District>(QStringLiteral("d4"))->title, QStringLiteral("ونک"));
}

// ---- Accounts, agents, payments ----

TEST_F(LiveEvents, AReplacedAgentHandsOverItsFilesAndAccessThenGoes) {
    const db::User gone = addAgent(QStringLiteral("a-old"));
    // The local id is read back from the store, because the file's agent link uses it and not the
    // server id.
    const auto goneId = byServerId<db::User>(QStringLiteral("a-old"))->id;
    db::File f = addFile(QStringLiteral("f1"));
    f = *byServerId<db::File>(QStringLiteral("f1"));
    f.agentId.setTargetId(goneId);
    box<db::File>().put(f);
    // The old agent stands second in this list. The new agent takes over that same place, so the
    // result is x, a-new and not a list rebuilt from scratch.
    addShelf(QStringLiteral("s1"), QStringList{"x", "a-old"});
    addKelvaro(QStringLiteral("k1"), QStringList{"a-old"});

    push("account", "agent_replace",
         Json{{"remove", {{"agent_ref", {{"_id", "a-old"}}}, {"type", 0}, {"_id", "rel-1"}}},
              {"append",
               {{"agent_ref", {{"_id", "a-new"}, {"mobile", "0912"}, {"name_family", "جانشین"}}},
                {"user_ref", {{"_id", "owner-1"}}},
                {"access", 960},
                {"type", 0},
                {"status", {{"type", 1}}}}}});
    flush();
    EXPECT_FALSE(byServerId<db::User>(QStringLiteral("a-old")));
    auto fresh = byServerId<db::User>(QStringLiteral("a-new"));
    ASSERT_TRUE(fresh);
    // The link must point to the new agent's row, which the "append" part of the same message
    // created.
    EXPECT_EQ(byServerId<db::File>(QStringLiteral("f1"))->agentId.targetId(), fresh->id);
    EXPECT_EQ(byServerId<db::Shelves>(QStringLiteral("s1"))->access, (QStringList{"x", "a-new"}));
    EXPECT_EQ(byServerId<db::Kelvaro>(QStringLiteral("k1"))->access, (QStringList{"a-new"}));
    ASSERT_EQ(heard(notify::kAccount).size(), 1u);
    // The id announced is the _id of the "remove" record, rel-1, not the id of either agent.
    EXPECT_EQ(heard(notify::kAccount)[0].dump(), R"({"type":"agent_replace","id":"rel-1"})");
    // The replaced agent is another member, so this session goes on.
    EXPECT_EQ(signOuts, 0);
}

TEST_F(LiveEvents, AReplacementWithoutANewAgentOnlyRemovesAndAnUnknownAgentChangesNothing) {
    addAgent(QStringLiteral("a-old"));
    const auto goneId = byServerId<db::User>(QStringLiteral("a-old"))->id;
    db::File f = addFile(QStringLiteral("f1"));
    f = *byServerId<db::File>(QStringLiteral("f1"));
    f.agentId.setTargetId(goneId);
    box<db::File>().put(f);
    addShelf(QStringLiteral("s1"), QStringList{"a-old"});
    // The agent is unknown, so nothing is removed, but the message still counts as one of the two
    // notifications below.
    push("account", "agent_replace", Json{{"remove", {{"agent_ref", {{"_id", "ghost"}}}, {"_id", "r1"}}}});
    flush();
    EXPECT_TRUE(byServerId<db::User>(QStringLiteral("a-old")));
    push("account", "agent_replace", Json{{"remove", {{"agent_ref", {{"_id", "a-old"}}}, {"_id", "r2"}}}});
    flush();
    EXPECT_FALSE(byServerId<db::User>(QStringLiteral("a-old")));
    // Without an "append" part there is nobody to hand the access to, so the list keeps the old
    // agent's id.
    EXPECT_EQ(byServerId<db::Shelves>(QStringLiteral("s1"))->access, (QStringList{"a-old"}));
    EXPECT_EQ(heard(notify::kAccount).size(), 2u);
}

TEST_F(LiveEvents, AgentsAreCreatedTheirStatusSetAndRemoved) {
    push("account", "agent_create",
         Json{{"agent_ref", {{"_id", "a1"}, {"mobile", "0912"}, {"name_family", "همکار"}}},
              {"user_ref", {{"_id", "owner-1"}}},
              {"access", 960},
              {"type", 1},
              {"status", {{"type", 1}}}});
    flush();
    auto agent = byServerId<db::User>(QStringLiteral("a1"));
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->accountKind, db::AccountKind::agent);
    // The status message nests agent_ref twice: the outer key holds the record and the inner one
    // the agent's id.
    push("account", "agent_status", Json{{"agent_ref", {{"agent_ref", "a1"}, {"status", {{"type", 2}}}}}});
    flush();
    EXPECT_EQ(byServerId<db::User>(QStringLiteral("a1"))->status, 2);
    push("account", "agent_remove", Json{{"remove", {{"agent_ref", "a1"}, {"_id", "rel"}}}});
    flush();
    EXPECT_FALSE(byServerId<db::User>(QStringLiteral("a1")));
    EXPECT_EQ(heard(notify::kAccount).size(), 3u);
    EXPECT_EQ(signOuts, 0);
}

TEST_F(LiveEvents, AKickOrLoginSignsOutOnlyThisDesktopAccount) {
    struct Case {
        const char *type;
        Json data;
        int signOuts;
    };
    // A kick or login signs out when the platform is 64 and the user is this account; another
    // platform or another user does not. For agent_edit the rights decide: 1024 | 960 signs out
    // and plain 960 does not.
    const Case cases[] = {
        {"kick", {{"platform", 64}, {"user_id", "owner-1"}}, 1},
        {"kick", {{"platform", 32}, {"user_id", "owner-1"}}, 0},
        {"login", {{"platform", 64}, {"user_id", "someone-else"}}, 0},
        {"login", {{"platform", 64}, {"user_id", "owner-1"}}, 1},
        // Rights that hold the member to one device, sent for this account.
        {"agent_edit", {{"agent_ref", {{"_id", "owner-1"}, {"mobile", "0912"}}}, {"access", 1024 | 960}}, 1},
        {"agent_edit", {{"agent_ref", {{"_id", "owner-1"}, {"mobile", "0912"}}}, {"access", 960}}, 0},
    };
    int expected = 0;
    for (const Case &c : cases) push("account", c.type, c.data);
    flush();
    for (const Case &c : cases) expected += c.signOuts;
    // The cases are sent together, so just the total is checked: 1 + 0 + 0 + 1 + 1 + 0 = 3. The
    // client also has to go on handling messages after the first sign-out request.
    EXPECT_EQ(signOuts, expected);
    // All six messages are announced, including those that sign nobody out.
    EXPECT_EQ(heard(notify::kAccount).size(), 6u);
    push("account", "login_popup", Json::object());
    flush();
    EXPECT_EQ(loginPrompts, 1);
}

TEST_F(LiveEvents, AnUploadIsAppliedAsAnAccountMessageAndAWalletReimportsTheAccount) {
    // The upload's type, "account", is what gets applied and announced, so the notification
    // arrives under the account key and not under one for uploads.
    push("upload", "account", Json{{"_id", "owner-1"}, {"profile_image", "up.jpg"}});
    flush();
    EXPECT_EQ(box<db::User>().get(ownerId)->image, QStringLiteral("up.jpg"));
    push("payment", "wallet", Json{{"_id", "owner-1"}, {"mobile", "0912"}, {"wallet", 700}});
    flush();
    // The wallet amount is checked in the cached user, which has to be refreshed along with the
    // stored row.
    EXPECT_EQ(local.currentUser->balance, 700);
    EXPECT_EQ(heard(notify::kAccount)[0].dump(), R"({"type":"account","id":"owner-1"})");
    // A payment notification carries a type and no id, even though the message named the account.
    EXPECT_EQ(heard(notify::kPayment)[0].dump(), R"({"type":"wallet"})");
}

TEST_F(LiveEvents, AnAccountEditRewritesTheProfileAndTheCache) {
    push("account", "edit",
         Json{{"_id", "owner-1"},
              {"mobile", "09121112233"},
              {"name_family", "نام تازه"},
              {"wallet", 5000},
              {"map", {{"lat", 35.7}, {"lng", 51}}},
              {"info", {{"email", "a@b.c"}}}});
    // This second message brings just the image. The name and balance from the first must still be
    // there when the row is read afterwards.
    push("account", "account", Json{{"_id", "owner-1"}, {"profile_image", "me.jpg"}});
    flush();
    auto me = *box<db::User>().get(ownerId);
    EXPECT_EQ(me.fullName, QStringLiteral("نام تازه"));
    EXPECT_EQ(me.balance, 5000);
    EXPECT_EQ(me.image, QStringLiteral("me.jpg"));
    ASSERT_TRUE(me.locationId.target());
    // The longitude was sent as the whole number 51, so an integer has to be accepted where a
    // decimal is stored.
    EXPECT_DOUBLE_EQ(*me.locationId.target()->lng, 51.0);
    ASSERT_TRUE(me.infoId.target());
    EXPECT_EQ(me.infoId.target()->email, QStringLiteral("a@b.c"));
    EXPECT_EQ(local.currentUser->fullName, QStringLiteral("نام تازه"));
    EXPECT_EQ(heard(notify::kAccount)[0].dump(), R"({"type":"edit","id":"owner-1"})");
}

TEST_F(LiveEvents, HiddenFormTogglesFollowASettingForThisAccountOnly) {
    for (const auto &[key, parent] : {std::pair{3, "condition"}, std::pair{4, "wall"}}) {
        db::FormToggle t;
        t.key = key;
        t.parentKey = QString::fromLatin1(parent);
        box<db::FormToggle>().put(t);
    }
    // The form setting is JSON text inside a JSON string, so it is parsed a second time. Key 9
    // matches no stored toggle and is skipped.
    const std::string form = R"([{"key":3,"parent_key":"condition"},{"key":9,"parent_key":"none"}])";
    push("account", "setting", Json{{"user_id", "owner-1"}, {"setting", {{"form", form}}}});
    flush();
    // Reads the user again on each call, so the same lambda shows the state after either message.
    auto hidden = [&] {
        QStringList out;
        const auto me = box<db::User>().get(ownerId);
        if (!me) return out;
        for (const auto &t : me->invisibleToggles.items()) out.push_back(t->parentKey.value_or(QString()));
        return out;
    };
    EXPECT_EQ(hidden(), (QStringList{"condition"}));
    const std::string other = R"([{"key":4,"parent_key":"wall"}])";
    // The setting is for another account, so this user's hidden toggles stay as they were. The
    // message is still announced, which makes 2 notifications.
    push("account", "setting", Json{{"user_id", "another-agency"}, {"setting", {{"form", other}}}});
    flush();
    EXPECT_EQ(hidden(), (QStringList{"condition"}));
    EXPECT_EQ(heard(notify::kAccount).size(), 2u);
}

TEST_F(LiveEvents, AChargeUpdatesEveryAgentBeforeItIsAnnounced) {
    addAgent(QStringLiteral("a1"));
    addAgent(QStringLiteral("a2"));
    // Each agent carries different fields: a1 has no type and a2 has no status. Both are updated
    // from what they have, and one notification covers the whole list.
    push("payment", "charge",
         Json{{"agents",
               Json::array({{{"agent_ref", {{"_id", "a1"}}}, {"access", 7}, {"status", {{"type", 3}}}},
                            {{"agent_ref", {{"_id", "a2"}}}, {"access", 8}, {"type", 2}}})}});
    flush();
    EXPECT_EQ(byServerId<db::User>(QStringLiteral("a1"))->access, 7);
    EXPECT_EQ(byServerId<db::User>(QStringLiteral("a1"))->status, 3);
    EXPECT_EQ(byServerId<db::User>(QStringLiteral("a2"))->agencyUserType, db::AgencyUserType::viceManager);
    ASSERT_EQ(heard(notify::kPayment).size(), 1u);
    EXPECT_EQ(heard(notify::kPayment)[0].dump(), R"({"type":"charge"})");
}

// ---- Outside input of the wrong shape ----

TEST_F(LiveEvents, AWrongTypedFieldChangesNothingAndSavesNoTimeStamp) {
    addAgent(QStringLiteral("a1"));
    addShelf(QStringLiteral("s1"), QStringList{"x"});
    addKelvaro(QStringLiteral("k1"));
    db::File f = addFile(QStringLiteral("f1"), 7);
    db::District d;
    d.serverId = QStringLiteral("d1");
    d.title = QStringLiteral("منطقه");
    box<db::District>().put(d);
    // Each row has one field of the wrong type or without a usable value, often after valid ones.
    // In the second agent_access row, for example, adding to s1 is valid but the 5 in
    // success_remove is not, so the access list must stay at x.
    struct Case {
        const char *event;
        const char *type;
        Json data;
    };
    const Case cases[] = {
        {"task", "create", {{"_id", "t1"}, {"create", "100"}, {"assignedTo", Json::array()}}},
        {"task", "remove", {{"_id", 5}}},
        {"note", "create", {{"_id", "n1"}, {"date", "tomorrow"}}},
        {"kelvaro", "edit", {{"_id", "k1"}, {"name", 12}}},
        {"kelvaro", "agent_access", {{"agent_id", "a1"}, {"success_add", "k1"}}},
        {"shelves", "agent_access", {{"agent_id", "a1"}, {"success_add", {"s1"}}, {"success_remove", {5}}}},
        {"shelves", "remove", {{"_id", Json::array({"s1"})}}},
        {"file", "hashtag", {{"file_id", "f1"}, {"success_add", {"h"}}, {"success_remove", "h"}}},
        {"file", "seen", {{"code", {7, "8"}}}},
        {"file", "tag", {{"id", "f1"}, {"tag_for", "r"}, {"status", "2"}}},
        {"district", "merge", {{"id_1", "d1"}}},
        {"district", "remove", {{"district_id", 1}}},
        {"hashtag", "remove", {{"_id", nullptr}}},
        {"media", "remove", {{"media_link", "x"}, {"property", {{"file_id", "f1"}}}, {"account", "owner-1"}}},
        {"account",
         "edit",
         {{"_id", "owner-1"}, {"mobile", "0912"}, {"name_family", "نو"}, {"map", {{"lat", "x"}}}}},
        {"account", "agent_status", {{"agent_ref", {{"agent_ref", "a1"}, {"status", {{"type", "2"}}}}}}},
        {"account", "agent_replace", {{"remove", {{"agent_ref", "a1"}, {"_id", "r"}}}}},
        {"payment",
         "charge",
         {{"agents", Json::array({{{"agent_ref", {{"_id", "a1"}}}, {"access", 1}}, 5})}}},
        {"contact", "create", {{"_id", 9}, {"type", {1}}}},
    };
    const auto usersBefore = all<db::User>().size();
    const auto agentBefore = *byServerId<db::User>(QStringLiteral("a1"));
    // Every synchronisation point written while the cases run.
    std::vector<qint64> points;
    // The synchronisation point is sampled at each write to the user table. Checking just the
    // final value could miss a 50 that was saved and then overwritten.
    const auto watch = local.store()->raw().observe(db::modelEntity("User").id.id,
                                                    [&] { points.push_back(storedSyncPoint()); });
    for (const Case &c : cases) push(c.event, c.type, c.data, 50);
    flush();
    // The observer writes into the local list, so it is detached before the list is examined and
    // before the test ends.
    local.store()->raw().unobserve(watch);
    // The messages are stamped 50. Other points may have been recorded, but saving 50 would mark a
    // refused change as received.
    EXPECT_EQ(std::count(points.begin(), points.end(), 50), 0);
    EXPECT_EQ(heardCount(), 0);
    EXPECT_TRUE(all<db::Task>().empty());
    EXPECT_TRUE(all<db::Note>().empty());
    EXPECT_TRUE(all<db::Contact>().empty());
    EXPECT_TRUE(all<db::MatchTag>().empty());
    EXPECT_EQ(all<db::User>().size(), usersBefore);
    EXPECT_EQ(byServerId<db::User>(QStringLiteral("a1"))->status, agentBefore.status);
    EXPECT_EQ(box<db::User>().get(ownerId)->fullName, QStringLiteral("مالک"));
    EXPECT_EQ(byServerId<db::Shelves>(QStringLiteral("s1"))->access, (QStringList{"x"}));
    // addKelvaro() uses the server id as the name, so "k1" is the untouched value. The access
    // list, which was not given, must still be absent.
    EXPECT_EQ(byServerId<db::Kelvaro>(QStringLiteral("k1"))->name, QStringLiteral("k1"));
    EXPECT_FALSE(byServerId<db::Kelvaro>(QStringLiteral("k1"))->access);
    EXPECT_EQ(all<db::District>().size(), 1u);
    EXPECT_TRUE(byServerId<db::File>(QStringLiteral("f1")));
}

TEST_F(LiveEvents, AMessageNestedPastTheBoundIsDroppedWithALineAndTheLinkKeepsWorking) {
    // The capture starts before the messages are sent, so that the lines written while they are
    // handled are included.
    ConsoleCapture console;
    // The brackets are balanced, so the text is well formed and depth is the only reason to refuse
    // it. At 60000 levels, a reader that recurses once per level could exhaust the stack.
    const std::string nest = std::string(60000, '[') + std::string(60000, ']');
    // Packed, as every live-update message comes, with the nesting inside the record.
    pushMessage("task", Json(R"({"content":{"type":"create","data":{"_id":"t-deep","create":100,"x":)" +
                             nest + R"(}},"timestamp":60})"));
    // And straight in the packet's argument list, where nothing is packed.
    const Json answer = serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__socket/emit"),
                                       Json{{"event", "task"}, {"rawArg", nest}});
    // The service reports one socket reached, so the oversized packet really went out to this
    // client.
    ASSERT_EQ(answer.value("count", 0), 1);
    // An ordinary message follows on the same connection. Its task being stored shows that the
    // client still reads packets after dropping the two before it.
    push("task", "create", Json{{"_id", "t-next"}, {"create", 100}, {"assignedTo", Json::array()}});
    flush();

    EXPECT_TRUE(service().isJoined());
    ASSERT_EQ(all<db::Task>().size(), 1u);
    EXPECT_EQ(all<db::Task>()[0].serverId, QStringLiteral("t-next"));
    // The first nested message was stamped 60. A dropped message must not move the synchronisation
    // point, otherwise its change would count as received.
    EXPECT_NE(storedSyncPoint(), 60);
    EXPECT_EQ(heard(notify::kTask).size(), 1u);
    // The message's own text is held to a shallower bound than the packet around it.
    EXPECT_EQ(console.lines().filter(QStringLiteral("nests deeper than 64 levels")).size(), 1);
    EXPECT_EQ(console.lines().filter(QStringLiteral("nests deeper than 512 levels")).size(), 1);
}
