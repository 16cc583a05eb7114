// The district and hashtag services and list screens against the stand-in over loopback and a
// real store, and the file card's label chooser, match count and back guard.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "account_fixture.h"
#include "common/event_emitter.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/search_field.h"
#include "data/sync/import/record_import.h"
#include "data/sync/repositories.h"
#include "data/sync/socket/live_store_ops.h"
#include "data/sync/vocabulary_services.h"
#include "features/district/district_list_holder.h"
#include "features/district/district_list_page.h"
#include "features/file_list/file_card_actions.h"
#include "features/hashtag/hashtag_list_holder.h"
#include "features/hashtag/hashtag_list_page.h"
#include "features/shared/file_card.h"
#include "features/shared/file_card_menu.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Drives the district and hashtag code at three levels: the services that send requests, the local
// sources that change the store, and the holders and pages that react to events. A test usually
// seeds the server and the store with the same records, adds files that carry them, acts, and then
// reads the files again from the store. Requests finish later, so results of a holder's request
// are awaited with waitUntil, while searches and refusals are checked at once. Files hold the ids
// as a list and the titles as one joined text, and much of the checking is about keeping these two
// in step.
const QString kSep = QStringLiteral("#,#,#,#");

// Puts the separator after every title, the last included, so two titles A and B give
// `A#,#,#,#B#,#,#,#` and an empty list gives an empty text. The stored form has to match this
// exactly.
QString names(std::initializer_list<const char *> titles) {
    QString out;
    for (const char *t : titles) out += QString::fromUtf8(t) + kSep;
    return out;
}

// A record without a title appears as an empty string, so the result keeps the length and order of
// the list.
template <class Record>
QStringList titlesOf(const std::vector<Record> &list) {
    QStringList out;
    for (const Record &r : list) out << r.title.value_or(QString());
    return out;
}

class VocabularyListTest : public AccountTest {
protected:
    // The account is stored first because the files made later link to `me.id`.
    void SetUp() override {
        AccountTest::SetUp();
        me = storeAccount(independentAccount());
    }
    // Objects handed to deleteLater go when their DeferredDelete events are delivered. No event
    // loop runs after the test body, so they are delivered here, while the fixture's store still
    // exists.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The stand-in's records of the scope and the same rows in the store.
    void seed(const Json &districts, const Json &hashtags = Json::array(), const Json &files = Json::array()) {
        // The server gets districts, hashtags and files; the loops below write just the first two
        // into the store. Files reach the store through storeFile.
        serviceControl(scope, "POST", "/__state",
                       Json{{"data",
                             {{"initial", {{"records", {{"district", districts}, {"hashtag", hashtags},
                                                        {"property", files}}}}},
                              {"vocabulary", Json::object()}}}});
        for (const Json &d : districts) sync::districtFromJson(local.entityBox<sync::DistrictRepository>(), d);
        for (const Json &h : hashtags) sync::labelFromJson(local.entityBox<sync::HashtagRepository>(), h);
    }
    // One call is enough for several requests: four in a row are refused after it in
    // ARefusedRequestLeavesTheStore. The message is the one the user is expected to see.
    void failNext(const char *message) {
        serviceControl(scope, "POST", "/__state", Json{{"data", {{"vocabulary", {{"fail", message}}}}}});
    }
    // Stores a live file of the test account unless `binned` is set. Ids and titles are taken as
    // given, without checking them against each other or against the seeded records. The returned
    // copy does not follow later changes; use reread to see them.
    db::File storeFile(QStringList districts, QString districtNames, QStringList hashtags = {},
                       QString hashtagNames = {}, bool binned = false) {
        db::File f;
        // The counter gives the files of one test different server ids: f1, f2 and so on.
        f.serverId = QStringLiteral("f%1").arg(++serial);
        f.tradeType = 1;
        f.propertyType = 1;
        f.userId.setTargetId(me.id);
        f.districts = districts;
        f.districtNames = districtNames;
        f.hashtags = hashtags;
        f.hashtagNames = hashtagNames;
        f.recycleBin = binned;
        // The id has to be kept, because reread finds the row by it.
        f.id = local.entityBox<sync::FileRepository>().box<db::File>().put(f);
        return f;
    }
    // The file must still be in the store, since the result is dereferenced unchecked.
    db::File reread(const db::File &f) { return *local.entityBox<sync::FileRepository>().box<db::File>().get(f.id); }
    std::vector<db::File> allFiles() { return local.entityBox<sync::FileRepository>().box<db::File>().getAll(); }

    // Errors are recorded with a leading `!`, which lets one list hold both kinds of toast in
    // order. The callback captures the fixture, so a holder must not outlive it.
    std::unique_ptr<district::DistrictListHolder> districtHolder() {
        auto h = std::make_unique<district::DistrictListHolder>(
            local, std::make_shared<sync::DistrictService>(hub, local), emitter,
            [this](const QString &text, bool error) { toasts << (error ? QStringLiteral("!") : QString()) + text; });
        return h;
    }
    std::unique_ptr<hashtag::HashtagListHolder> hashtagHolder() {
        return std::make_unique<hashtag::HashtagListHolder>(
            local, std::make_shared<sync::HashtagService>(hub, local), emitter,
            [this](const QString &text, bool error) { toasts << (error ? QStringLiteral("!") : QString()) + text; });
    }
    // Counts the requests of this test's scope. An unchanged count before and after an event shows
    // that it was refused locally, without asking the server.
    std::size_t requestCount() { return serviceRequests(scope).size(); }

    db::User me;
    // Belongs to the fixture, so holders made in a test body are destroyed before the emitter they
    // listen to.
    EventEmitter emitter;
    QStringList toasts;
    int serial = 0;
};

// The smallest record the import needs here: a server id and a title.
Json rec(const char *id, const char *title) {
    return Json{{"_id", id}, {"title", title}};
}

}  // namespace

// Every request's method, path as it arrived and body; the store follows each answer.
TEST_F(VocabularyListTest, RequestsTakeTheirPathsAndTheStoreFollows) {
    seed(Json::array({rec("d1", "ونک"), rec("d2", "پونک")}), Json::array({rec("h1", "فوری")}));
    const db::File f = storeFile({"d1", "d2"}, names({"ونک", "پونک"}), {"h1"}, names({"فوری"}));
    sync::DistrictService districts(hub, local);
    sync::HashtagService hashtags(hub, local);

    // The server names this record `district-new-1`; the delete further down relies on that id.
    ASSERT_TRUE(runTask(districts.saveDistrict(QStringLiteral("تجریش"))));
    const auto renamed = runTask(districts.saveDistrict(QStringLiteral("ونک بالا"), QStringLiteral("d1")));
    ASSERT_TRUE(renamed);
    // Renaming a record also rewrites its title inside the files that carry it, and leaves the
    // neighbouring title alone.
    EXPECT_EQ(reread(f).districtNames, names({"ونک بالا", "پونک"}));
    EXPECT_TRUE(runTask(districts.deleteDistrict(QStringLiteral("district-new-1"))));
    EXPECT_FALSE(districts.getDistrict(QStringLiteral("district-new-1")));
    ASSERT_TRUE(runTask(hashtags.saveHashtag(QStringLiteral("نو"))));
    ASSERT_TRUE(runTask(hashtags.saveHashtag(QStringLiteral("فوری تر"), QStringLiteral("h1"))));
    EXPECT_EQ(reread(f).hashtagNames, names({"فوری تر"}));
    // The service alone: the label stays in the store until the screen takes it off the files.
    EXPECT_TRUE(runTask(hashtags.deleteHashtag(QStringLiteral("h1"))));
    EXPECT_TRUE(hashtags.getHashtag(QStringLiteral("h1")));
    // The first id is merged into the second: d2 disappears and d1 stays.
    EXPECT_TRUE(runTask(districts.mergeDistricts(QStringLiteral("d2"), QStringLiteral("d1"))));

    // The expected requests in the order of the calls above. The deletes arrive with a doubled
    // slash before the id and an empty object as body, and both are part of what is compared.
    struct Expected {
        const char *method;
        const char *path;
        Json body;
    } expected[] = {
        {"POST", "/v1/district", Json{{"title", "تجریش"}}},
        {"PUT", "/v1/district/d1", Json{{"title", "ونک بالا"}}},
        {"DELETE", "/v1/district//district-new-1", Json::object()},
        {"POST", "/v1/hashtag", Json{{"title", "نو"}}},
        {"PUT", "/v1/hashtag/h1", Json{{"title", "فوری تر"}}},
        {"DELETE", "/v1/hashtag//h1", Json::object()},
        {"PUT", "/v1/property/merge_district", Json{{"id_1", "d2"}, {"id_2", "d1"}}},
    };
    Json log = Json::array();
    // Other requests of the scope, if there are any, are left out so that the indexes line up with
    // the table.
    for (const Json &r : serviceRequests(scope)) {
        const std::string p = r.value("path", "");
        if (p.find("/v1/district") == 0 || p.find("/v1/hashtag") == 0 || p == "/v1/property/merge_district")
            log.push_back(r);
    }
    // Must hold before the loop, which indexes the table by the position in the log.
    ASSERT_EQ(log.size(), std::size(expected));
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i]["method"], expected[i].method) << i;
        // Compares the path as it came in, where a doubled slash is still visible, and falls back
        // to the plain path when no separate one was recorded.
        EXPECT_EQ(log[i].value("arrivedPath", log[i]["path"].get<std::string>()), expected[i].path) << i;
        EXPECT_EQ(log[i]["body"], expected[i].body) << i;
    }
    // The merge kept the position: d1 stood first and does still; d2 is gone from file and store.
    EXPECT_EQ(reread(f).districts, (QStringList{"d1"}));
    // The file already carried d1, so the merge drops the title of d2 and does not write d1's
    // title a second time.
    EXPECT_EQ(reread(f).districtNames, names({"ونک بالا"}));
    EXPECT_FALSE(districts.getDistrict(QStringLiteral("d2")));
}

// A refused request changes nothing in the store.
TEST_F(VocabularyListTest, ARefusedRequestLeavesTheStore) {
    seed(Json::array({rec("d1", "ونک"), rec("d2", "پونک")}), Json::array({rec("h1", "فوری")}));
    // Carries both kinds of record, so a store change made in spite of the refusal would show in
    // the file as well as in the lists.
    const db::File f = storeFile({"d1"}, names({"ونک"}), {"h1"}, names({"فوری"}));
    failNext("خطای آزمایشی");
    sync::DistrictService districts(hub, local);
    sync::HashtagService hashtags(hub, local);
    EXPECT_FALSE(runTask(districts.saveDistrict(QStringLiteral("نو"), QStringLiteral("d1"))));
    EXPECT_FALSE(runTask(districts.deleteDistrict(QStringLiteral("d2"))));
    EXPECT_FALSE(runTask(districts.mergeDistricts(QStringLiteral("d1"), QStringLiteral("d2"))));
    EXPECT_FALSE(runTask(hashtags.deleteHashtag(QStringLiteral("h1"))));
    // Two records are left, so neither the refused delete of d2 nor the refused merge took one
    // out.
    EXPECT_EQ(districts.loadDistricts().size(), 2u);
    EXPECT_EQ(reread(f).districts, (QStringList{"d1"}));
    EXPECT_EQ(reread(f).districtNames, names({"ونک"}));
    EXPECT_EQ(districts.getDistrict(QStringLiteral("d1"))->title, QStringLiteral("ونک"));
    // The user gets to see the text the server sent with the refusal.
    EXPECT_TRUE(shown.contains(QStringLiteral("خطای آزمایشی")));
}

// The relinking of a merge, file by file.
TEST_F(VocabularyListTest, MergeRelinksEachFile) {
    // The title of d2 ends with the whole title of d1. A replacement by plain text search would
    // damage it, so these names show that titles are handled as entries.
    seed(Json::array({rec("d1", "ونک"), rec("d2", "ملاونک"), rec("d3", "پونک")}));
    struct Case {
        QStringList districts;
        QString names;
        QStringList wantDistricts;
        QString wantNames;
    } cases[] = {
        // from in the middle: into takes its place
        {{"d3", "d1", "x"}, names({"پونک", "ونک", "X"}), {"d3", "d2", "x"}, names({"پونک", "ملاونک", "X"})},
        // a file that already carries into only loses from, id and title
        {{"d1", "d2"}, names({"ونک", "ملاونک"}), {"d2"}, names({"ملاونک"})},
        {{"d2", "d1"}, names({"ملاونک", "ونک"}), {"d2"}, names({"ملاونک"})},
        // a file of into alone is not touched
        {{"d2"}, names({"ملاونک"}), {"d2"}, names({"ملاونک"})},
    };
    std::vector<db::File> files;
    // The files are stored before the single relink call, so one merge has to deal with the
    // different situations together.
    for (const Case &c : cases) files.push_back(storeFile(c.districts, c.names));
    // Works on the store alone: it replaces d1 by d2 in the files and then removes the record of
    // d1, which is checked after the loop.
    sync::DistrictLocalSource(local).relinkDistrictInFiles(QStringLiteral("d1"), QStringLiteral("d2"));
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(reread(files[i]).districts, cases[i].wantDistricts) << i;
        EXPECT_EQ(reread(files[i]).districtNames, cases[i].wantNames) << i;
    }
    EXPECT_FALSE(sync::DistrictLocalSource(local).getDistrict(QStringLiteral("d1")));
    // A merge whose target is not stored changes nothing.
    const db::File g = storeFile({"d3"}, names({"پونک"}));
    // Without a stored target there is no title to write into the files. The call must therefore
    // leave the file as it is and also keep the record that was to be merged away.
    sync::DistrictLocalSource(local).relinkDistrictInFiles(QStringLiteral("d3"), QStringLiteral("nope"));
    EXPECT_EQ(reread(g).districts, (QStringList{"d3"}));
    EXPECT_TRUE(sync::DistrictLocalSource(local).getDistrict(QStringLiteral("d3")));
}

// Titles go as whole entries: "ونک" beside "ملاونک"; a label listed twice keeps its second id.
TEST_F(VocabularyListTest, WholeEntriesAreRenamedAndRemoved) {
    seed(Json::array({rec("d1", "ونک"), rec("d2", "ملاونک")}), Json::array({rec("h1", "ونک"), rec("h2", "ملاونک")}));
    // Three label ids stand beside two titles, so the id list and the title text do not have equal
    // lengths here.
    const db::File f = storeFile({"d2", "d1"}, names({"ملاونک", "ونک"}), {"h2", "h1", "h1"},
                                 names({"ملاونک", "ونک"}));
    // Saving a server record under a known id acts as a rename and reaches the files too.
    sync::DistrictLocalSource(local).saveDistrictFromServer(rec("d1", "ونک نو"));
    // The longer title ends with the old one; replacing text inside entries would have added the
    // new word to both.
    EXPECT_EQ(reread(f).districtNames, names({"ملاونک", "ونک نو"}));
    sync::HashtagLocalSource(local).removeHashtagFromFiles(QStringLiteral("h1"));
    // One occurrence of h1 goes, the first, so {h2, h1, h1} becomes {h2, h1}, while the title text
    // loses its entry for that label.
    EXPECT_EQ(reread(f).hashtags, (QStringList{"h2", "h1"}));
    EXPECT_EQ(reread(f).hashtagNames, names({"ملاونک"}));
    EXPECT_FALSE(sync::HashtagLocalSource(local).getHashtag(QStringLiteral("h1")));
}

// The owner's records only; a member sees its manager's.
TEST_F(VocabularyListTest, LookupsBelongToTheOwnerAccount) {
    seed(Json::array({rec("d1", "ونک")}), Json::array({rec("h1", "فوری")}));
    // Has no owner link, so it belongs to no account, least of all to the one under test.
    db::District foreign;
    foreign.serverId = QStringLiteral("dx");
    foreign.title = QStringLiteral("تجریش");
    local.entityBox<sync::DistrictRepository>().box<db::District>().put(foreign);
    sync::DistrictLocalSource districts(local);
    EXPECT_TRUE(districts.findDistrictByName(QStringLiteral("ونک")));
    EXPECT_FALSE(districts.findDistrictByName(QStringLiteral("تجریش")));
    // Just a part of a stored name: the lookup wants the whole title.
    EXPECT_FALSE(districts.findDistrictByName(QStringLiteral("ون")));
    // The list leaves out the record without an owner, although it is in the same box.
    EXPECT_EQ(districts.loadDistricts().size(), 1u);
    EXPECT_TRUE(districts.getDistrict(QStringLiteral("dx")));  // by server id, any owner
    EXPECT_FALSE(districts.getDistrict(QString()));

    db::User member;
    member.serverId = QStringLiteral("agent-1");
    member.accountKind = db::AccountKind::agent;
    // The link by which the member reaches the records of `me`; it has none of its own.
    member.parentId.setTargetId(me.id);
    // The old account is stored again as no longer current before the member is stored, so that
    // two accounts are not current together.
    db::User stored = me;
    stored.current = false;
    local.entityBox<sync::UserRepository>().box<db::User>().put(stored);
    storeAccount(member);
    // The district belongs to `me`, so a hit under the member's account must come through the
    // parent link.
    EXPECT_TRUE(districts.findDistrictByName(QStringLiteral("ونک")));
    EXPECT_TRUE(sync::HashtagLocalSource(local).findHashtagByName(QStringLiteral("فوری")));
}

// The district screen: search, add, rename, the refusals, the delete guard and the merge.
TEST_F(VocabularyListTest, DistrictHolderRunsTheListSteps) {
    seed(Json::array({rec("d1", "ونک"), rec("d2", "Punak 12"), rec("d3", "منطقه ۱۲"), rec("d4", "نارمک")}));
    // A live file carries d1, which must block its deletion below. The next file carries d4 but is
    // binned, which must not.
    storeFile({"d1"}, names({"ونک"}));
    storeFile({"d4"}, names({"نارمک"}), {}, {}, true);  // in the recycle bin only
    auto holder = districtHolder();
    // A reference to the holder's state, so the checks below see the state after each event
    // without asking for it again.
    const auto &s = holder->state();
    ASSERT_EQ(s.status, district::VocabularyListStatus::normal);
    ASSERT_EQ(s.searchText, QString());

    // The typed text is folded to ASCII digits and compared without regard to case, but the titles
    // are not folded. That is why the Persian digits find `Punak 12` and miss the district written
    // with the same Persian digits.
    struct Search {
        QString text;
        QStringList shown;
    } searches[] = {
        {QStringLiteral("۱۲"), {"Punak 12"}},  // Persian digits find ASCII ones, never Persian ones
        {QStringLiteral("PUNAK"), {"Punak 12"}},
        {QStringLiteral("ن"), {"ونک", "منطقه ۱۲", "نارمک"}},
        {QString(), {"ونک", "Punak 12", "منطقه ۱۲", "نارمک"}},
    };
    for (const Search &c : searches) {
        holder->add(district::SearchDistricts{c.text});
        EXPECT_EQ(titlesOf(s.shown), c.shown) << c.text.toStdString();
        // A search changes the shown list and leaves the full list alone.
        EXPECT_EQ(s.all.size(), 4u);
    }

    // Refusals: a taken name, the same name on a rename, a district live files carry. No request.
    const std::size_t before = requestCount();
    // No row index means a new district; with an index the name is meant for that row of the shown
    // list.
    holder->add(district::SubmitDistrictName{QStringLiteral("نارمک"), std::nullopt});
    holder->add(district::SubmitDistrictName{QStringLiteral("ونک"), 0});
    holder->add(district::DeleteDistrict{0});
    // The toasts stand in the order of the three events. Giving a row the name it already has is
    // refused like a name taken by another district.
    EXPECT_EQ(toasts, (QStringList{QStringLiteral("!") + district::kDistrictNameTaken,
                                   QStringLiteral("!") + district::kDistrictNameTaken,
                                   QStringLiteral("!") + district::kDistrictHasFiles}));
    EXPECT_EQ(requestCount(), before);
    EXPECT_EQ(s.all.size(), 4u);

    // A rename keeps the row and moves the district to the end of the full list.
    holder->add(district::EditDistrict{0});
    EXPECT_EQ(s.status, district::VocabularyListStatus::edit);
    holder->add(district::SubmitDistrictName{QStringLiteral("ونک بالا"), 0});
    // The status returns to normal once the answer has been applied, which is the sign to wait
    // for.
    ASSERT_TRUE(waitUntil([&] { return s.status == district::VocabularyListStatus::normal; }));
    // From here on the two lists differ in order: the renamed district is first in the shown list
    // and last in the full one.
    EXPECT_EQ(titlesOf(s.shown), (QStringList{"ونک بالا", "Punak 12", "منطقه ۱۲", "نارمک"}));
    EXPECT_EQ(titlesOf(s.all), (QStringList{"Punak 12", "منطقه ۱۲", "نارمک", "ونک بالا"}));
    holder->add(district::SubmitDistrictName{QStringLiteral("یوسف آباد"), std::nullopt});
    ASSERT_TRUE(waitUntil([&] { return s.all.size() == 5; }));
    EXPECT_EQ(s.shown.back().title, QStringLiteral("یوسف آباد"));

    // Only binned files carry "نارمک": it may go.
    holder->add(district::DeleteDistrict{3});
    ASSERT_TRUE(waitUntil([&] { return s.all.size() == 4; }));
    // The index of a delete counts in the shown list, where row 3 was d4. In the full list the
    // same index was the renamed d1.
    EXPECT_FALSE(sync::DistrictLocalSource(local).getDistrict(QStringLiteral("d4")));

    // A merge reloads, and the search still applies to the new list.
    holder->add(district::SearchDistricts{QStringLiteral("12")});
    holder->add(district::MergeDistricts{QStringLiteral("d2"), QStringLiteral("d1")});
    // The merged district was the one with the ASCII digits 12 in its title. The search `12` is
    // still in force, and the remaining title with Persian digits does not match it, so the shown
    // list becomes empty.
    ASSERT_TRUE(waitUntil([&] { return s.all.size() == 3; }));
    EXPECT_TRUE(s.shown.empty());
    EXPECT_EQ(s.searchText, QStringLiteral("12"));

    // A failed request leaves both lists as they were.
    const auto allBefore = titlesOf(s.all);
    failNext("خطای آزمایشی");
    holder->add(district::SearchDistricts{QString()});
    holder->add(district::SubmitDistrictName{QStringLiteral("الهیه"), std::nullopt});
    holder->add(district::MergeDistricts{QStringLiteral("d3"), QStringLiteral("d1")});
    // `shown` is the fixture's list of messages to the user, not the holder's shown list. Two
    // refused requests make two messages, so both answers have been handled by then.
    ASSERT_TRUE(waitUntil([&] { return shown.size() >= 2; }));
    EXPECT_EQ(titlesOf(s.all), allBefore);
    EXPECT_EQ(sync::DistrictLocalSource(local).loadDistricts().size(), 3u);
}

// The rows count through their holder: the files carrying each record, the recycle bin too.
TEST_F(VocabularyListTest, HoldersCountTheFilesOfTheirRows) {
    seed(Json::array({rec("d1", "ونک"), rec("d2", "پونک")}));
    storeFile({"d1"}, QStringLiteral("ونک#,#,#,#"), {"h1"}, QStringLiteral("فوری#,#,#,#"));
    storeFile({"d1"}, QStringLiteral("ونک#,#,#,#"), {}, {}, true);
    auto districts = districtHolder();
    const DistrictListCallbacks d = districts->rowCallbacks();
    ASSERT_TRUE(d.count);
    ASSERT_TRUE(waitUntil([&] { return districts->state().all.size() == 2; }));
    const auto &all = districts->state().all;
    // Finds the row by server id, so the test does not depend on the list's order. The id must be
    // present, as the result is dereferenced directly.
    const auto byServer = [&](const char *id) {
        return *std::find_if(all.begin(), all.end(), [&](const db::District &x) { return x.serverId == id; });
    };
    // Both files count, the binned one too, unlike in the delete guard, which looks at live files.
    EXPECT_EQ(d.count(byServer("d1")), 2u);
    EXPECT_EQ(d.count(byServer("d2")), 0u);
    db::Hashtag label;
    // The label gets nothing but a server id and was never stored, so the count must rest on the
    // ids held by the files.
    label.serverId = QStringLiteral("h1");
    const HashtagListCallbacks h = hashtagHolder()->rowCallbacks();
    ASSERT_TRUE(h.count);
    EXPECT_EQ(h.count(label), 1u);
}

// Equal states are not emitted: a second rename request of the same row opens no dialog.
TEST_F(VocabularyListTest, AnEqualStateIsNotEmitted) {
    seed(Json::array({rec("d1", "ونک"), rec("d2", "پونک")}));
    auto holder = districtHolder();
    // Attached after the holder has loaded, so the first load is not part of the count.
    QSignalSpy emitted(holder.get(), &StateHolderBase::stateChanged);
    holder->add(district::EditDistrict{1});
    holder->add(district::EditDistrict{1});
    // Two requests for row 1 give one signal, as the second leads to the same state.
    EXPECT_EQ(emitted.count(), 1);
    // A file count arriving for a row is kept in the state but must not emit; otherwise each
    // counted row would announce a new state while the status is still edit.
    holder->add(district::SetDistrictFileCount{7, holder->state().shown[0].id});
    holder->add(district::SearchDistricts{QString()});
    holder->add(district::ReloadDistricts{});
    // The count, an unchanged search and a reload of the same records add no signal to the first
    // one.
    EXPECT_EQ(emitted.count(), 1);
    EXPECT_EQ(holder->state().fileCounts.at(holder->state().shown[0].id), 7u);
    // Another row makes a different state, so this request does emit.
    holder->add(district::EditDistrict{0});
    EXPECT_EQ(emitted.count(), 2);

    // The page opens the name dialog for a state with status edit, with the row's title.
    QWidget host;
    host.resize(900, 700);
    host.show();
    // The page is a child of `host`, which deletes it at the end of the test.
    auto *page = new district::DistrictListPage(districtHolder(), &host);
    page->resize(900, 700);
    page->show();
    EXPECT_FALSE(page->lastDialog());
    page->holder()->add(district::EditDistrict{1});
    ASSERT_TRUE(page->lastDialog());
    // A QPointer becomes null when its dialog is destroyed, so the comparison below holds just
    // while the first dialog is still the page's last one.
    QPointer<SearchDialog> first = page->lastDialog();
    page->holder()->add(district::EditDistrict{1});
    EXPECT_EQ(page->lastDialog(), first);
    EXPECT_EQ(page->list()->tiles().size(), 2);
}

// A rename that ends without a saved name (refused as taken, or the dialog dismissed) leaves the
// row's pencil working; Enter in the name field submits.
TEST_F(VocabularyListTest, ARefusedOrDismissedRenameCanBeTriedAgain) {
    seed(Json::array({rec("d1", "ونک"), rec("d2", "پونک")}), Json::array({rec("h1", "فوری"), rec("h2", "نوساز")}));
    QWidget host;
    host.resize(900, 700);
    host.show();
    // A dialog may still be on its way out after it has been told to close, so gone and closing
    // both count as closed.
    const auto closed = [](SearchDialog *d) { return !d || d->isClosing(); };
    // Returns nothing because the ASSERT macros need a void function. A failing one leaves this
    // lambda and not the test.
    const auto enterName = [](SearchDialog *d, const QString &text) {
        auto *line = qobject_cast<QLineEdit *>(searchFieldEditor(d));
        ASSERT_TRUE(line);
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
    };

    auto *districts = new district::DistrictListPage(districtHolder(), &host);
    districts->resize(900, 700);
    districts->show();
    // Row 1 is d2; the name typed for it first is that of d1.
    districts->holder()->add(district::EditDistrict{1});
    QPointer<SearchDialog> first = districts->lastDialog();
    ASSERT_TRUE(first);
    enterName(first, QStringLiteral("ونک"));  // taken
    EXPECT_TRUE(closed(first));
    EXPECT_EQ(toasts.value(0), QStringLiteral("!") + district::kDistrictNameTaken);
    // The same event as before has to open a new dialog. As equal states are not emitted, this
    // works only if the end of the first dialog has taken the state out of editing.
    districts->holder()->add(district::EditDistrict{1});
    QPointer<SearchDialog> second = districts->lastDialog();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // Dismissing the dialog without a name must end the editing in the same way as a refusal.
    second->close();
    districts->holder()->add(district::EditDistrict{1});
    QPointer<SearchDialog> third = districts->lastDialog();
    ASSERT_TRUE(third);
    EXPECT_NE(third, second);
    enterName(third, QStringLiteral("پونک بالا"));
    // An accepted name goes to the server first, so the row changes a little later.
    ASSERT_TRUE(waitUntil([&] { return districts->holder()->state().shown[1].title == QStringLiteral("پونک بالا"); }));
    // Closes the district page before the label page repeats the steps in the same host.
    delete districts;

    auto *labels = new hashtag::HashtagListPage(hashtagHolder(), &host);
    labels->resize(900, 700);
    labels->show();
    labels->holder()->add(hashtag::EditHashtag{0});
    first = labels->lastDialog();
    ASSERT_TRUE(first);
    enterName(first, QStringLiteral("نوساز"));  // taken
    EXPECT_TRUE(closed(first));
    // The same rule for the label page: after a refused name, the row's request must open another
    // dialog.
    labels->holder()->add(hashtag::EditHashtag{0});
    second = labels->lastDialog();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    delete labels;
}

// Changes from another device, applied to the store by the live handler before the notification.
TEST_F(VocabularyListTest, LiveChangesUnderThePageKey) {
    seed(Json::array({rec("d1", "ونک"), rec("d2", "پونک")}), Json::array({rec("h1", "فوری")}));
    auto districts = districtHolder();
    auto hashtags = hashtagHolder();
    const auto &ds = districts->state();
    // A notification carries just a kind of change and an id. The holder takes the record from the
    // store, so the store has to be changed before this is called.
    auto notify = [&](const char *key, const char *type, const char *id) {
        emitter.emitEvent(QString::fromLatin1(key), Json{{"type", type}, {"id", id}});
    };
    // The cases build on each other: the district of the first is still in the store and in the
    // full list during the second.
    struct Case {
        const char *search;
        const char *id;
        const char *title;
        QStringList all;
        QStringList shown;
    } cases[] = {
        // Persian digits as typed: a title with ASCII digits stays out of the shown list.
        {"۱۲", "d5", "منطقه 12", {"ونک", "پونک", "منطقه 12"}, {}},
        // The search itself folds the digits: "منطقه 12" is shown by it, "منطقه ۱۲" by the change.
        {"۱۲", "d6", "منطقه ۱۲", {"ونک", "پونک", "منطقه 12", "منطقه ۱۲"}, {"منطقه 12", "منطقه ۱۲"}},
    };
    for (const Case &c : cases) {
        // Runs the search over the districts known so far, before the new one arrives.
        districts->add(district::SearchDistricts{QString::fromUtf8(c.search)});
        sync::DistrictLocalSource(local).saveDistrictFromServer(rec(c.id, c.title));
        notify(notify::kDistrict, "create", c.id);
        EXPECT_EQ(titlesOf(ds.all), c.all) << c.title;
        EXPECT_EQ(titlesOf(ds.shown), c.shown) << c.title;
    }
    // Clears the search, so the following checks see the shown list unfiltered.
    districts->add(district::SearchDistricts{QString()});
    // An edit keeps the place; a removal takes the district out of both lists.
    sync::DistrictLocalSource(local).saveDistrictFromServer(rec("d1", "ونک نو"));
    notify(notify::kDistrict, "edit", "d1");
    EXPECT_EQ(ds.all.front().title, QStringLiteral("ونک نو"));
    EXPECT_EQ(ds.shown.front().title, QStringLiteral("ونک نو"));
    // Stands for the store change of the live handler. The notification that follows just tells
    // the open list about it.
    sync::removeDistrictEverywhere(local, QStringLiteral("d2"));
    notify(notify::kDistrict, "remove", "d2");
    EXPECT_EQ(titlesOf(ds.all), (QStringList{"ونک نو", "منطقه 12", "منطقه ۱۲"}));
    // A merge reloads.
    sync::relinkDistrictInFiles(local, QStringLiteral("d5"), QStringLiteral("d1"));
    // Names the district that has disappeared, not the one it was merged into.
    notify(notify::kDistrict, "merge", "d5");
    EXPECT_EQ(titlesOf(ds.all), (QStringList{"ونک نو", "منطقه ۱۲"}));

    sync::removeHashtagFromFiles(local, QStringLiteral("h1"));
    notify(notify::kHashtag, "remove", "h1");
    EXPECT_TRUE(hashtags->state().all.empty());
    EXPECT_TRUE(hashtags->state().shown.empty());

    // Closed pages hear nothing more.
    districts->closePage();
    sync::DistrictLocalSource(local).saveDistrictFromServer(rec("d7", "جردن"));
    notify(notify::kDistrict, "create", "d7");
    // The store has the new district, but the closed holder keeps the two it knew.
    EXPECT_EQ(ds.all.size(), 2u);
}

// Deleting a label that three files carry takes it off them.
TEST_F(VocabularyListTest, HashtagHolderDeletesAndRenames) {
    seed(Json::array(), Json::array({rec("h1", "فوری"), rec("h2", "نوساز")}));
    std::vector<db::File> files;
    // Three live files carry the label. For a district this would block the deletion; a label is
    // taken off the files instead.
    for (int i = 0; i < 3; ++i) files.push_back(storeFile({}, {}, {"h2", "h1"}, names({"نوساز", "فوری"})));
    auto holder = hashtagHolder();
    const auto &s = holder->state();
    ASSERT_EQ(s.all.size(), 2u);
    const std::size_t before = requestCount();
    holder->add(hashtag::SubmitHashtagName{QStringLiteral("نوساز"), std::nullopt});
    EXPECT_EQ(toasts, (QStringList{QStringLiteral("!") + hashtag::kHashtagNameTaken}));
    // The taken name is refused without a request, as for districts.
    EXPECT_EQ(requestCount(), before);

    holder->add(hashtag::DeleteHashtag{0});
    // The list shrinks after the server has agreed; by then the files must have been changed too.
    ASSERT_TRUE(waitUntil([&] { return s.all.size() == 1; }));
    for (const db::File &f : files) {
        EXPECT_EQ(reread(f).hashtags, (QStringList{"h2"}));
        EXPECT_EQ(reread(f).hashtagNames, names({"نوساز"}));
    }
    EXPECT_FALSE(sync::HashtagLocalSource(local).getHashtag(QStringLiteral("h1")));

    // Index 0 now means the other label, as the first row has just gone.
    holder->add(hashtag::SubmitHashtagName{QStringLiteral("نوساز تر"), 0});
    ASSERT_TRUE(waitUntil([&] { return s.shown[0].title == QStringLiteral("نوساز تر"); }));
    EXPECT_EQ(reread(files[0]).hashtagNames, names({"نوساز تر"}));

    // A refused delete changes neither the lists nor the files.
    failNext("خطای آزمایشی");
    holder->add(hashtag::DeleteHashtag{0});
    // The list is expected to stay the same, so the message to the user is the sign that the
    // refusal has arrived.
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(s.all.size(), 1u);
    EXPECT_EQ(reread(files[0]).hashtags, (QStringList{"h2"}));
}

// The label chooser: labels A and B carried; B unticked and C ticked.
TEST(LabelChooser, ReportsWhatChanged) {
    auto tag = [](const char *id, const char *title) {
        db::Hashtag h;
        h.serverId = QString::fromLatin1(id);
        h.title = QString::fromUtf8(title);
        return h;
    };
    // The second argument names the labels the file carries; their options start as selected and
    // also remember that start.
    SelectOptions options = file_list::labelChooserOptions({tag("a", "A"), tag("b", "B"), tag("c", "C")}, {"a", "b"});
    ASSERT_EQ(options.size(), 3u);
    EXPECT_TRUE(options[0].selected && options[0].initiallySelected);
    EXPECT_TRUE(options[1].selected);
    EXPECT_FALSE(options[2].selected || options[2].initiallySelected);
    // Just the current tick is changed. The remembered start stays and is what the changes are
    // worked out from.
    options[1].selected = false;
    options[2].selected = true;
    // Compares the tick with the start for each option: c went from off to on, b from on to off,
    // and a is unchanged and appears in neither list.
    const file_list::LabelChanges changes = file_list::labelChangesOf(options);
    EXPECT_EQ(changes.added, (QStringList{"c"}));
    EXPECT_EQ(changes.removed, (QStringList{"b"}));
}

// The card counts its counterparts only for a live file, and not once it has gone.
TEST_F(VocabularyListTest, CardMatchCountAndBackGuard) {
    auto context = std::make_shared<file_views::FileCardContext>();
    context->local = &local;
    int counted = 0;
    context->callbacks.matchCounted = [&](db::Id, std::int64_t) { ++counted; };
    QWidget host;
    host.resize(600, 800);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    file_views::FileListState state;
    // Trade types 1 and 8 want a count, 9 and 13 do not.
    struct Case {
        std::int64_t trade;
        bool wanted;
    } cases[] = {{1, true}, {8, true}, {9, false}, {13, false}};
    for (const Case &c : cases) {
        db::FileItem item;
        item.file = storeFile({}, {});
        // Changes the item in hand and not the stored file, so the card has to judge by the item
        // it was given.
        item.file.tradeType = c.trade;
        // Lives for one round of the loop and is destroyed before the count's delay has passed.
        file_views::FileCard card(context, state, item, 0, file_views::FileCardLook{}, false, &host);
        EXPECT_EQ(card.needsMatchCount(), c.wanted) << c.trade;
        EXPECT_EQ(card.matchCountPending(), c.wanted) << c.trade;
    }
    // Every card above went within the delay: none counted.
    QTest::qWait(file_views::FileCard::kMatchCountDelayMs + 300);
    // Needs the wait above, which outlasts the delay: a pending count that survived its card would
    // have been called by now.
    EXPECT_EQ(counted, 0);

    // A card that stays is counted once.
    db::FileItem item;
    item.file = storeFile({}, {});
    auto *card = new file_views::FileCard(context, state, item, 0, file_views::FileCardLook{}, false, &host);
    card->setGeometry(0, 0, 400, 364);
    card->show();
    ASSERT_TRUE(waitUntil([&] { return counted == 1; }, std::chrono::seconds(5)));
    // Once counted, the card does not ask for another count.
    EXPECT_FALSE(card->needsMatchCount());

    // The back guard: an open pop-up is hidden and the page stays; then the back press goes on.
    EXPECT_TRUE(file_views::closeCardPopupOnBack(card));
    file_views::FileCardMenuOptions o;
    o.entries = {{QStringLiteral("برچسب"), QStringLiteral("hashtag"), AppIcon::poundBox}};
    o.cardRect = QRect(0, 0, 400, 364);
    // The menu may delete itself after it has been hidden, so it is held by a pointer that then
    // turns null.
    QPointer<file_views::FileCardPopupMenu> menu = file_views::FileCardPopupMenu::show(card, std::move(o));
    ASSERT_TRUE(menu);
    // False means the back press was used up by hiding the menu, and the page must stay.
    EXPECT_FALSE(file_views::closeCardPopupOnBack(card));
    EXPECT_TRUE(!menu || menu->isClosing());
    // The menu may still be closing at this point, yet it no longer holds back the next press.
    EXPECT_TRUE(file_views::closeCardPopupOnBack(card));
}

// A redraw of the rows keeps the scrolled place.
TEST_F(VocabularyListTest, RedrawKeepsTheScrolledPlace) {
    std::vector<db::District> districts;
    // The records are made in memory and given straight to the list, so no seeding is needed.
    // Forty rows in a height of 400 leave enough to scroll.
    for (int i = 0; i < 40; ++i) {
        db::District d;
        d.id = db::Id(i + 1);
        d.serverId = QStringLiteral("d%1").arg(i);
        d.title = QStringLiteral("محله %1").arg(i);
        districts.push_back(d);
    }
    QWidget host;
    auto *list = new DistrictList({}, &host);
    list->setGeometry(0, 0, 600, 400);
    host.resize(600, 400);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    list->setDistricts(districts);
    QScrollBar *bar = list->findChild<QScrollArea *>()->verticalScrollBar();
    // The range grows once the rows are laid out. Setting the value earlier would clamp it to a
    // smaller maximum.
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 300; }));
    bar->setValue(300);
    // One row fewer forces a real redraw, while 39 rows still leave 300 inside the range.
    districts.pop_back();
    list->setDistricts(districts);
    ASSERT_TRUE(waitUntil([&] { return bar->value() == 300; }));
}

namespace kelvaro::test {

// Scrolled to the end, the last row of a long list stays clear of the floating add button.
TEST_F(VocabularyListTest, TheAddButtonLeavesTheLastRowFree) {
    Json districts = Json::array(), hashtags = Json::array();
    // Thirty rows are more than fit into a height of 600, so both pages have to scroll.
    for (int i = 0; i < 30; ++i) {
        const std::string n = std::to_string(i);
        districts.push_back(Json{{"_id", std::string("d").append(n)}, {"title", std::string("محله ").append(n)}});
        hashtags.push_back(Json{{"_id", std::string("h").append(n)}, {"title", std::string("برچسب ").append(n)}});
    }
    seed(districts, hashtags);
    QWidget host;
    host.resize(800, 600);
    host.show();
    auto *districtPage = new district::DistrictListPage(districtHolder(), &host);
    auto *hashtagPage = new hashtag::HashtagListPage(hashtagHolder(), &host);
    struct Case {
        const char *name;
        QWidget *page;
        // A function and not a pointer, because rows appear after the page is shown. Index 29 is
        // the last of the thirty rows, and `value` gives null as long as it does not exist.
        std::function<QWidget *()> lastRow;
    };
    for (const Case &c : std::vector<Case>{
             {"districts", districtPage, [&]() -> QWidget * { return districtPage->list()->tiles().value(29); }},
             {"labels", hashtagPage, [&]() -> QWidget * { return hashtagPage->list()->rows().value(29); }}}) {
        SCOPED_TRACE(c.name);
        c.page->resize(800, 600);
        c.page->show();
        // Both pages are children of the same host, so the one being checked is brought to the
        // front.
        c.page->raise();
        ASSERT_TRUE(waitUntil([&] { return c.lastRow() != nullptr; }));
        QScrollBar *bar = c.page->findChild<QScrollArea *>()->verticalScrollBar();
        // Until the rows are laid out the maximum is 0, and scrolling to the end would not move
        // anything.
        ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
        bar->setValue(bar->maximum());
        // Lets pending layout and scroll events run, so the positions read below are the final
        // ones.
        QCoreApplication::processEvents();
        auto *add = c.page->findChild<QWidget *>(QStringLiteral("vocabularyAdd"));
        ASSERT_TRUE(add);
        // The row sits inside the scrolled content and the button on the page, so both are mapped
        // to the page before comparing. A row ending at 500 needs a button that starts at 500 or
        // lower down.
        const int rowBottom = c.lastRow()->mapTo(c.page, QPoint(0, c.lastRow()->height())).y();
        EXPECT_LE(rowBottom, add->mapTo(c.page, QPoint(0, 0)).y());
        // Leaves the host free for the other page.
        c.page->hide();
    }
}

}  // namespace kelvaro::test
