// The public listing, private link and channel post calls against the stand-in service over
// loopback, with the request bodies compared whole, the stored AdStatus after a post, and the
// sheet models that drive them (editor steps, notice, private link and public link panel).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "account_fixture.h"
#include "data/db/enums.h"
#include "data/sync/account_scope.h"
#include "data/sync/channel_service.h"
#include "data/sync/public_listing.h"
#include "data/sync/record_helpers.h"
#include "features/shared/listing/listing_sheets.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Runs the listing and channel services, and the sheet models built on them, as tasks driven to
// their end with runTask, so no sheet has to be on screen. A case puts a state or a single
// prepared answer into the service, runs a call or steps a model, and then compares the requests
// that arrived with what the model and the store hold. The models report through callbacks that
// the fixture or the case counts. The channel service reads the fixture's channel through a
// pointer, so a case can take the channel away halfway.
Json district(const std::string &id, const std::string &title) {
    return Json{{"_id", id},         {"city_ref", "c-1"},          {"title", title},
                {"status", 1},       {"created_at", 1704067200000}, {"updated_at", 1704067200000}};
}

// Shared ground for the cases: both services work on the same hub and store, and the counters
// start at zero for each case because GoogleTest builds a new fixture every time.
class ListingTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        storeAccount(independentAccount());
        listing = std::make_shared<sync::PublicListingService>(hub, local);
        // The service gets the address of myChannel, not a value, so a later myChannel.reset() is
        // what it sees on its next call.
        channel = std::make_shared<sync::ChannelService>(hub, local, &myChannel);
        // The service knows the caller's channel and the files the cases post.
        seed({{"channel", {{"byOwner", {{"*", {{"_id", "ch-1"}}}}}}},
              {"property_ids", {"f-1", "f-2", "f-3", "f-4", "f-5", "f-6", "f-7", "f-8", "f-9"}}});
    }

    // The id given by put goes into the returned copy. Putting that copy again therefore
    // overwrites the same record, which cases use to set a file back to unpublished.
    db::File storeFile(const QString &serverId, std::int64_t autoCode = 2051) {
        db::File f;
        f.serverId = serverId;
        f.tradeType = 1;
        f.propertyType = 50;
        f.autoCode = autoCode;
        f.adStatus = db::AdStatus::unpublished;
        f.id = local.entityBox<sync::FileRepository>().box<db::File>().put(f);
        return f;
    }

    // Gives nullopt both for a missing record and for a record without a status, so a comparison
    // with a definite status fails in either case.
    std::optional<db::AdStatus> storedAdStatus(db::Id id) {
        auto f = sync::readRecordById<db::File>(local.entityBox<sync::FileRepository>(), id);
        return f ? f->adStatus : std::nullopt;
    }

    void seed(const Json &data) { serviceControl(scope, "POST", "/__state", {{"data", data}}); }

    // The bodies of the requests with this method whose folded path is the given one.
    std::vector<Json> bodiesOf(const std::string &method, const std::string &path) {
        std::vector<Json> out;
        for (const Json &r : requestsTo(path)) {
            if (r["method"] == method) out.push_back(r["body"]);
        }
        return out;
    }

    // The editor starts unloaded on step 0 with both services set; its kind decides which one a
    // save goes through. The notice time is short because the task of a refused step runs until
    // the notice is gone. The callbacks point into the fixture, so an editor must not outlive its
    // case.
    std::shared_ptr<ListingEditor> editorFor(const QString &fileId, ListingEditorKind kind) {
        auto e = std::make_shared<ListingEditor>();
        e->kind = kind;
        e->fileId = fileId;
        e->listing = listing;
        e->channel = channel;
        e->noticeMs = 30;
        e->settleMs = 1;
        e->update = [this] { ++redraws; };
        e->close = [this] { ++closes; };
        e->onFinished = [this] { ++finishes; };
        e->onLeftAtStart = [this] { ++leftAtStart; };
        return e;
    }

    // Declared before the service that keeps its address: members are destroyed in reverse order,
    // so the channel is still there when the fixture lets go of the service. "ch-1" is the id sent
    // in requests, and "amlak" ends up in the public address.
    std::optional<Channel> myChannel = Channel{{}, "ch-1", {}, {}, "amlak", {}, 0, {}};
    std::shared_ptr<sync::PublicListingService> listing;
    std::shared_ptr<sync::ChannelService> channel;
    int redraws = 0, closes = 0, finishes = 0, leftAtStart = 0;
};

}  // namespace

TEST_F(ListingTest, PublicInfoIsReadWrittenAndItsLinkMadeAndRemoved) {
    seed({{"public_info",
           {{"f-1",
             {{"public_description", "نورگیر"},
              {"public_map", {{"lat", 35.7}, {"lng", 51.4}}},
              {"public_district", district("pd-1", "ونک")},
              {"public_media", {"a.jpg", "b.jpg"}}}}}}});

    const auto info = runTask(listing->getPublicInfo(QStringLiteral("f-1")));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->public_description, QStringLiteral("نورگیر"));
    ASSERT_TRUE(info->public_district);
    EXPECT_EQ(info->public_district->_id, QStringLiteral("pd-1"));
    EXPECT_EQ(sync::listingPointOf(*info), (sync::ListingPoint{35.7, 51.4}));

    // Never listed: data null reads as an empty listing, not as a failure.
    const auto empty = runTask(listing->getPublicInfo(QStringLiteral("f-2")));
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, sync::PublicInfo{});

    // The body is built apart from the call that sends it, so the comparison below covers both the
    // key names and that the call passes the body on unchanged.
    const Json body = sync::publicListingBody({QStringLiteral("a.jpg")}, QStringLiteral("دنج"),
                                              QStringLiteral("pd-1"), sync::ListingPoint{35.5, 51.25});
    EXPECT_TRUE(runTask(listing->updatePublicInfo(QStringLiteral("f-1"), body)));
    EXPECT_EQ(bodiesOf("PUT", "/v1/property/public_info/f-1"),
              std::vector<Json>{Json::parse(R"({"public_media":["a.jpg"],"public_description":"دنج",
                  "public_district":"pd-1","public_map":{"lat":35.5,"lng":51.25}})")});

    // The result is just the link's code, not a full address; the private link sheet puts the site
    // address in front of it.
    const auto code = runTask(listing->generatePublicLink(QStringLiteral("f-1")));
    ASSERT_TRUE(code);
    EXPECT_FALSE(code->isEmpty());
    EXPECT_EQ(bodiesOf("PUT", "/v1/property/private/generate_link/f-1"), std::vector<Json>{Json::object()});
    EXPECT_TRUE(runTask(listing->removePublicLink(QStringLiteral("f-1"))));
    EXPECT_EQ(bodiesOf("DELETE", "/v1/property/private/remove_link/f-1"), std::vector<Json>{Json::object()});
    // No message may have come up on the way, the null listing included. The joined messages are
    // printed if one did.
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(ListingTest, AnIdIsOneSegmentAndAMissingIdSendsNothing) {
    // A slash or dots in an identifier stay inside the one last segment.
    EXPECT_TRUE(runTask(listing->removePublicLink(QStringLiteral("../x/y"))));
    const Json log = serviceRequests(scope);
    ASSERT_FALSE(log.empty());
    // For the id "../x/y" each slash becomes %2F while the dots stay, so nothing in it can climb
    // to another path. The raw arrivedPath is compared because a folded path would hide the
    // difference.
    EXPECT_EQ(log.back()["arrivedPath"], "/v1/property/private/remove_link/..%2Fx%2Fy");

    // The eight calls below must add nothing to this count: a missing id is refused before any
    // request is made.
    const std::size_t before = serviceRequests(scope).size();
    EXPECT_FALSE(runTask(listing->getPublicInfo(QString())));
    EXPECT_FALSE(runTask(listing->updatePublicInfo(QString(), Json::object())));
    EXPECT_FALSE(runTask(listing->generatePublicLink(QString())));
    EXPECT_FALSE(runTask(listing->removePublicLink(QString())));
    EXPECT_FALSE(runTask(channel->addFileToChannelAndMark(QStringLiteral("ch-1"), QString(), {}, {}, {}, {})));
    EXPECT_FALSE(runTask(channel->addFileToChannelAndMark(QString(), QStringLiteral("f-1"), {}, {}, {}, {})));
    EXPECT_FALSE(runTask(channel->removeFileFromChannelAndMark(QString(), QStringLiteral("f-1"))));
    EXPECT_FALSE(runTask(channel->removeFileFromChannelAndMark(QStringLiteral("ch-1"), QString())));
    EXPECT_EQ(serviceRequests(scope).size(), before);
    // One message for each refused call, in call order: four listing calls without a file, a post
    // without a file, a post and a removal without a channel, and a removal without a file.
    EXPECT_EQ(shown, QStringList({sync::kFileNotOnServer, sync::kFileNotOnServer, sync::kFileNotOnServer,
                                  sync::kFileNotOnServer, sync::kFileNotOnServer, sync::kNoOwnChannel,
                                  sync::kNoOwnChannel, sync::kFileNotOnServer}));
}

TEST_F(ListingTest, BadAnswersChangeNothing) {
    // A link answer without data, without link, or with a link of the wrong kind.
    for (const Json &answer : {Json{{"timestamp", 1}}, Json{{"data", Json::object()}},
                               Json{{"data", {{"link", 5}}}}, Json{{"data", {{"link", ""}}}}}) {
        // A prepared answer serves one request, so it is set again in each round. The dump names
        // the answer that was wrongly accepted.
        serviceOverride(scope, "/v1/property/private/generate_link/f-1", 200, answer);
        EXPECT_FALSE(runTask(listing->generatePublicLink(QStringLiteral("f-1")))) << answer.dump();
    }
    // A listing whose district lacks a required key fails the read.
    Json broken = district("pd-1", "ونک");
    // One missing key is enough: the read gives nothing at all rather than a listing without its
    // district.
    broken.erase("updated_at");
    serviceOverride(scope, "/v1/property/public_info/f-1", 200, Json{{"data", {{"public_district", broken}}}});
    EXPECT_FALSE(runTask(listing->getPublicInfo(QStringLiteral("f-1"))));
    // A service failure: shown by the REST client, and the call gives nothing.
    serviceOverride(scope, "/v1/property/public_info/f-1", 200, Json{{"statusCode", 500}, {"message", "خطا"}});
    EXPECT_FALSE(runTask(listing->updatePublicInfo(QStringLiteral("f-1"), Json::object())));
    EXPECT_TRUE(shown.contains(QStringLiteral("خطا")));
}

TEST_F(ListingTest, PostingToTheChannelMarksTheStoredFilePublished) {
    db::File file = storeFile(QStringLiteral("f-9"));
    // Each row is one post and the exact body it must give. An empty value leaves its key out
    // altogether, so the first row, with nothing chosen, sends the two ids alone.
    const struct {
        QString description;
        std::vector<QString> media;
        QString districtId;
        std::optional<sync::ListingPoint> point;
        const char *body;
    } cases[] = {
        {QString(), {}, QString(), std::nullopt, R"({"channel_id":"ch-1","property_id":"f-9"})"},
        // An empty description and no media send only the ids, the district and the map.
        {QString(), {}, "pd-2", sync::ListingPoint{35.0, 51.0},
         R"({"channel_id":"ch-1","property_id":"f-9","public_district":"pd-2","public_map":{"lat":35.0,"lng":51.0}})"},
        {"سند تک برگ", {"m1.jpg", "m2.jpg"}, "pd-2", std::nullopt,
         R"({"channel_id":"ch-1","property_id":"f-9","public_media":["m1.jpg","m2.jpg"],
             "public_description":"سند تک برگ","public_district":"pd-2"})"},
    };
    for (const auto &c : cases) {
        // Without this reset the status from the round before would still be published, and the
        // check at the end of the loop would pass even if the post marked nothing.
        local.entityBox<sync::FileRepository>().box<db::File>().put(file);  // back to unpublished
        ASSERT_TRUE(runTask(channel->addFileToChannelAndMark(QStringLiteral("ch-1"), QStringLiteral("f-9"),
                                                             c.description, c.districtId, c.point, c.media)));
        const auto bodies = bodiesOf("PUT", "/v1/channel/property_add");
        ASSERT_FALSE(bodies.empty());
        // Requests pile up over the rounds, so only the latest body belongs to this row.
        EXPECT_EQ(bodies.back(), Json::parse(c.body));
        EXPECT_EQ(storedAdStatus(file.id), db::AdStatus::published);
    }

    // A failed post marks nothing.
    local.entityBox<sync::FileRepository>().box<db::File>().put(file);
    serviceOverride(scope, "/v1/channel/property_add", 200, Json{{"statusCode", 400}, {"message", "نامعتبر"}});
    EXPECT_FALSE(runTask(channel->addFileToChannelAndMark(QStringLiteral("ch-1"), QStringLiteral("f-9"), {}, {},
                                                          {}, {})));
    EXPECT_EQ(storedAdStatus(file.id), db::AdStatus::unpublished);
}

TEST_F(ListingTest, TheEditorLoadsTheListingAndWalksItsSteps) {
    // The stored map has a latitude but no longitude, and there are no photos and no description,
    // to see how the load fills the gaps.
    seed({{"public_info",
           {{"f-1", {{"public_map", {{"lat", 35.7}}}, {"public_district", district("pd-1", "ونک")}}}}}});
    auto editor = editorFor(QStringLiteral("f-1"), ListingEditorKind::publicAd);
    runTask(loadListingEditor(editor));
    EXPECT_TRUE(editor->loaded);
    ASSERT_TRUE(editor->district);
    // The missing longitude reads as 0.0 and the point still counts as present, which is why the
    // map switch comes up on.
    EXPECT_EQ(editor->point, (sync::ListingPoint{35.7, 0.0}));
    EXPECT_TRUE(editor->showOnMap);
    EXPECT_TRUE(editor->media.empty());
    EXPECT_TRUE(editor->description.isEmpty());

    // The managing account's city comes first; another city clears the district, and without
    // one step 0 shows the notice and stays.
    presetListingCity(*editor, sync::currentAccount(local, false));
    EXPECT_FALSE(editor->city);
    db::City tehran = storeCity(QStringLiteral("c-1"), QStringLiteral("تهران"));
    db::User me = sync::currentAccount(local, false).account;
    // The link is set on a copy of the account and put back into the store; currentAccount is then
    // read anew, since the scope used above was made without the city.
    me.cityId.setTargetId(tehran.id);
    local.entityBox<sync::UserRepository>().box<db::User>().put(me);
    presetListingCity(*editor, sync::currentAccount(local, false));
    ASSERT_TRUE(editor->city);
    EXPECT_EQ(editor->city->title, QStringLiteral("تهران"));
    // After this choice the loaded district is gone, although the city is the one just preset. A
    // district must be chosen anew after the city.
    chooseListingCity(*editor, tehran);
    EXPECT_FALSE(editor->district);
    EXPECT_EQ(listingCityId(*editor), QStringLiteral("c-1"));
    // The task is kept instead of being run to its end at once. It has already shown the notice
    // when it is handed back, so the checks below see the state halfway, while the notice is up.
    auto notice = listingForward(editor);
    EXPECT_TRUE(editor->noticeShown);
    EXPECT_EQ(editor->notice, kChooseDistrictNotice);
    EXPECT_EQ(editor->step, 0);
    // Running the kept task to its end waits out the 30 ms notice, after which both the flag and
    // the text are cleared. The task is moved in, so it is not to be used again.
    runTask(std::move(notice));
    EXPECT_FALSE(editor->noticeShown);
    EXPECT_TRUE(editor->notice.isEmpty());

    chooseListingDistrict(*editor, sync::publicDistrictFromJson(district("pd-3", "پونک")));
    // With a district chosen, each forward moves a single step and saves nothing; the save belongs
    // to the forward from step 3.
    for (int expected : {1, 2, 3}) {
        runTask(listingForward(editor));
        EXPECT_EQ(editor->step, expected);
    }
    // Back to 2 and forward to 3 again, to show that a step back loses nothing and sends nothing:
    // the body list further down still holds a single save.
    listingBack(*editor);
    EXPECT_EQ(editor->step, 2);
    runTask(listingForward(editor));
    // The show-on-map flag off leaves the point out.
    editor->showOnMap = false;
    editor->description = QStringLiteral("دو خوابه");
    // This forward starts from step 3, so it saves, and the last step is reached because the
    // service accepted it.
    runTask(listingForward(editor));
    EXPECT_EQ(editor->step, kListingLastStep);
    EXPECT_FALSE(editor->busy);
    EXPECT_EQ(bodiesOf("PUT", "/v1/property/public_info/f-1"),
              (std::vector<Json>{Json{{"public_description", "دو خوابه"}, {"public_district", "pd-3"}}}));
    // On the last step forward has nowhere to go: it closes the sheet and reports it finished,
    // once each.
    runTask(listingForward(editor));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(finishes, 1);
}

TEST_F(ListingTest, EmptyValuesSaveAnEmptyBodyAndAFailedSaveStaysOnStepThree) {
    auto editor = editorFor(QStringLiteral("f-1"), ListingEditorKind::publicAd);
    // The step is set by hand and saveListing called directly, which skips the first step's demand
    // for a district and lets every value stay empty.
    editor->step = 3;
    editor->showOnMap = true;  // on, but no point chosen
    // The prepared answer is used up by the first save, so the second one reaches the service's
    // normal answer and succeeds with the same editor.
    serviceOverride(scope, "/v1/property/public_info/f-1", 200, Json{{"statusCode", 500}, {"message", "خطا"}});
    runTask(saveListing(editor));
    EXPECT_EQ(editor->step, 3);
    EXPECT_FALSE(editor->busy);
    runTask(saveListing(editor));
    EXPECT_EQ(editor->step, kListingLastStep);
    // Two empty bodies, one for each try: the switch alone adds no public_map, and the failed try
    // did send its request.
    EXPECT_EQ(bodiesOf("PUT", "/v1/property/public_info/f-1"), (std::vector<Json>{Json::object(), Json::object()}));

    // Back on the first step closes and leaves; on the last it finishes.
    auto first = editorFor(QStringLiteral("f-1"), ListingEditorKind::publicAd);
    // Both editors here share the fixture's counters. This one, on step 0, gives the first close
    // and the one leftAtStart; the saved editor then gives the second close and the one finish, so
    // a mix-up of the two callbacks would show.
    listingBack(*first);
    EXPECT_EQ(leftAtStart, 1);
    listingBack(*editor);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(closes, 2);
}

TEST_F(ListingTest, TheChannelPostEditorPostsAndMarks) {
    const db::File file = storeFile(QStringLiteral("f-5"));
    // The kind is what sends this save to the channel instead of to the public listing, and what
    // makes the stored file change its status.
    auto editor = editorFor(QStringLiteral("f-5"), ListingEditorKind::channelPost);
    editor->step = 3;
    editor->district = sync::publicDistrictFromJson(district("pd-1", "ونک"));
    editor->showOnMap = true;
    editor->point = sync::ListingPoint{35.25, 51.5};
    runTask(saveListing(editor));
    EXPECT_EQ(editor->step, kListingLastStep);
    EXPECT_EQ(bodiesOf("PUT", "/v1/channel/property_add"),
              std::vector<Json>{Json::parse(R"({"channel_id":"ch-1","property_id":"f-5","public_district":"pd-1",
                  "public_map":{"lat":35.25,"lng":51.5}})")});
    EXPECT_EQ(storedAdStatus(file.id), db::AdStatus::published);

    // Without a channel nothing is sent and the editor stays on step 3, usable.
    myChannel.reset();
    auto again = editorFor(QStringLiteral("f-5"), ListingEditorKind::channelPost);
    again->step = 3;
    runTask(saveListing(again));
    EXPECT_EQ(again->step, 3);
    EXPECT_FALSE(again->busy);
    // Still the one request from the first post. Busy must be off again as well, or the refused
    // editor could not be used for another try.
    EXPECT_EQ(bodiesOf("PUT", "/v1/channel/property_add").size(), 1u);
    EXPECT_TRUE(shown.contains(sync::kNoOwnChannel));
}

TEST_F(ListingTest, ThePrivateLinkSheetAsksForTheLinkOrOpensTheEditor) {
    // Only "listed" has a public listing with a district, while both ids have a link code waiting.
    // What differs below thus comes from the listing and not from the link.
    seed({{"public_info", {{"listed", {{"public_district", district("pd-1", "ونک")}}}}},
          {"private_links", {{"listed", "Ab12"}, {"fresh", "Cd34"}}}});
    int editorOpens = 0, sheetCloses = 0;
    // The editor's two callbacks are kept here so that the case decides when the editor ends. They
    // and the counters are captured by reference and are declared before the sheets that use them.
    std::function<void()> finishEditor, leaveEditor;
    auto sheetFor = [&](const QString &fileId) {
        auto s = std::make_shared<PrivateLinkSheetModel>();
        s->fileId = fileId;
        s->siteAddress = QStringLiteral("https://kelvaro.ir/");
        s->listing = listing;
        s->close = [&] { ++sheetCloses; };
        s->openAdEditor = [&](std::function<void()> done, std::function<void()> left) {
            ++editorOpens;
            finishEditor = std::move(done);
            leaveEditor = std::move(left);
        };
        return s;
    };

    auto listed = sheetFor(QStringLiteral("listed"));
    // The district is already there, so the link is asked for straight away: the site address,
    // then "p/", then the code Ab12.
    runTask(openPublicListing(listed));
    EXPECT_EQ(listed->link, QStringLiteral("https://kelvaro.ir/p/Ab12"));
    EXPECT_EQ(editorOpens, 0);

    auto fresh = sheetFor(QStringLiteral("fresh"));
    // No listing is stored for this id, so the editor opens first and the link stays empty until
    // it is done.
    runTask(openPublicListing(fresh));
    EXPECT_EQ(editorOpens, 1);
    EXPECT_TRUE(fresh->link.isEmpty());
    // The callback starts the link request itself and gives no task back to run, so the link has
    // to be waited for through the event loop.
    finishEditor();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fresh->link.isEmpty(); }, 5000));
    EXPECT_EQ(fresh->link, QStringLiteral("https://kelvaro.ir/p/Cd34"));
    // Leaving the editor at its start closes the sheet behind it too. The case calls both
    // callbacks on one sheet just to see each effect.
    leaveEditor();
    EXPECT_EQ(sheetCloses, 1);

    runTask(removePublicLinkAndClose(fresh));
    EXPECT_EQ(sheetCloses, 2);
    // A sheet gone before the answer is not closed again.
    fresh->mounted = false;
    runTask(removePublicLinkAndClose(fresh));
    EXPECT_EQ(sheetCloses, 2);
}

TEST_F(ListingTest, ThePublicLinkPanelReadsTheStoredFile) {
    // The code 3107 differs from the default 2051, so the address below can only have come from
    // this record.
    db::File file = storeFile(QStringLiteral("f-3"), 3107);
    file.adStatus = db::AdStatus::published;
    local.entityBox<sync::FileRepository>().box<db::File>().put(file);
    const QString site = QStringLiteral("https://kelvaro.ir/");
    const auto &files = local.entityBox<sync::FileRepository>();

    PublicLinkPanelModel panel;
    loadPublicLinkPanel(panel, files, file.id, myChannel, site);
    EXPECT_TRUE(panel.published);
    // Put together from the site address with its own slash, the channel's "amlak" and the file's
    // code 3107; no request is needed for it.
    EXPECT_EQ(panel.link, QStringLiteral("https://kelvaro.ir/amlak/3107"));

    // Withdrawn from the channel: the panel and the stored file show it unpublished.
    auto shownPanel = std::make_shared<PublicLinkPanelModel>(panel);
    runTask(withdrawFileFromChannel(shownPanel, *channel));
    EXPECT_FALSE(shownPanel->published);
    EXPECT_EQ(storedAdStatus(file.id), db::AdStatus::unpublished);
    EXPECT_EQ(bodiesOf("PUT", "/v1/channel/property_remove"),
              std::vector<Json>{Json::parse(R"({"channel_id":"ch-1","property_id":"f-3"})")});

    // A failed withdrawal keeps the flag; without a channel nothing is sent.
    shownPanel->published = true;
    serviceOverride(scope, "/v1/channel/property_remove", 200, Json{{"statusCode", 500}, {"message", "خطا"}});
    runTask(withdrawFileFromChannel(shownPanel, *channel));
    EXPECT_TRUE(shownPanel->published);
    myChannel.reset();
    runTask(withdrawFileFromChannel(shownPanel, *channel));
    EXPECT_TRUE(shownPanel->published);
    // One request from the successful withdrawal and one from the failed one; the call without a
    // channel added none.
    EXPECT_EQ(requestsTo("/v1/channel/property_remove").size(), 2u);
    EXPECT_TRUE(shown.contains(sync::kNoOwnChannel));

    // The same channel id, but with nothing where the fixture has "amlak". No address can be made
    // without it, so the link is empty rather than cut short.
    loadPublicLinkPanel(panel, files, file.id, Channel{{}, "ch-1", {}, {}, {}, {}, 0, {}}, site);
    EXPECT_TRUE(panel.link.isEmpty());
    // No record has this id. The same panel is loaded again, so an item left over from the earlier
    // loads would show up here.
    loadPublicLinkPanel(panel, files, file.id + 1000, myChannel, site);
    EXPECT_FALSE(panel.item);
    EXPECT_FALSE(panel.published);
}
