// Saving from the editor to the stand-in service and as local drafts: the checks before
// sending, the request bodies whole, what is stored and how the form resets.

#include "editor_fixture.h"
#include "data/sync/file_record/file_values.h"
#include "network/api_paths.h"

namespace kelvaro::test {
namespace {

class EditorSaveTest : public FileEditorTest {
protected:
    // A sale of land of 120 m² for mrs Ahmadi, with one district and a description.
    std::unique_ptr<FileEditorStateHolder> filledSale() {
        // Stored only when there is none, because some tests call this in a loop and saleBody
        // expects a single district. It goes in before the editor opens, since the choice below is
        // taken from that editor's allDistricts.
        if (!box<District>().count()) district("d-1", "ونک");
        auto h = editor(0);
        h->add(TradeTypeChosen{1});
        h->add(PropertyTypeChosen{52});
        type(*h, "customer", "name_family", "مریم احمدی");
        // Typed with Persian digits on purpose: customerOf expects 09121112233, so the digits must
        // be ASCII by the time the body is built.
        type(*h, "customer", "mobile_1", "۰۹۱۲۱۱۱۲۲۳۳");
        type(*h, "meter", "area", "120");
        // Only price_1 is typed. The form works out price_2 from the area: 50000000 × 120 =
        // 6000000000, the value in saleBody.
        type(*h, "price", "price_1", "50000000");
        h->add(DistrictsChosen{h->state().allDistricts});
        // Set on the controller and not sent as an event, so a save has to read the controller's
        // text to fill info.desc.
        h->state().descriptionController->text = QStringLiteral("نورگیر");
        return h;
    }
    static Json customerOf(const char *name, const char *mobile, std::int64_t trade) {
        // Phones left blank are sent as explicit nulls, not dropped. The type repeats the file's
        // trade with the archive amount included, so it is 10 for an archived trade 2.
        return Json{{"name_family", name}, {"mobile_1", mobile}, {"mobile_2", nullptr}, {"phone_1", nullptr},
                    {"phone_2", nullptr},  {"type", trade},      {"gender", 1}};
    }
    // With media: their links before the label and the cover after it, as the record orders them.
    Json saleBody(std::int64_t trade, const QStringList &media = {}) {
        Json body = Json{{"trade_ref", trade},
                    {"type", 52},
                    {"dates", {{"register", 1767000000000}}},
                    {"status", {{"is_private", false}}},
                    {"info", {{"desc", "نورگیر"}}},
                    {"meter", {{"area", 120}}},
                    {"price", {{"price_1", 50000000}, {"price_2", 6000000000}}},
                    {"customer_ref", customerOf("مریم احمدی", "09121112233", trade)},
                    {"district", Json::array({{{"title", "ونک"}, {"id", "d-1"}}})}};
        // Without media both media_links and cover are absent, not empty or null. With media the
        // first link is also the cover.
        Json links = Json::array();
        for (const QString &m : media) links.push_back(m.toStdString());
        if (!media.isEmpty()) body["media_links"] = links;
        body["label"] = 0;
        if (!media.isEmpty()) body["cover"] = media.front().toStdString();
        return body;
    }
    void answerOnce(const std::string &path, Json override) {
        // The parameter is a copy, so adding the path leaves the caller's Json unchanged;
        // NoAnswerOrNoRecordKeepsTheForm still prints its answer after this call.
        override["path"] = path;
        serviceControl(scope, "POST", "/__control", override);
    }
};

TEST_F(EditorSaveTest, ANewFileIsSentStoredAndTheFormStartsAgain) {
    auto h = filledSale();
    // The last flag asks for the SMS and shows up in the body as send_sms. When it is off the key
    // is missing altogether, as the other expected bodies show.
    h->add(SaveOptionsChanged{false, false, false, true});
    h->add(SaveRequested{});
    EXPECT_TRUE(h->state().busy);
    ASSERT_TRUE(settle(*h));

    Json want = saleBody(1);
    want["send_sms"] = true;
    // Comparing with an array of one checks the number of requests along with the content.
    EXPECT_EQ(bodiesTo("/v1/property"), Json::array({want}));

    const FileEditorState &s = h->state();
    EXPECT_EQ(s.status, FileEditorStatus::inserted);
    ASSERT_TRUE(s.lastSavedFileId && s.lastSavedCode);
    EXPECT_EQ(*s.lastSavedCode, 1001);
    EXPECT_EQ(savedNoticeText(s), "فایل با کد 1001 با موفقیت ثبت شد.");
    const auto stored = box<File>().get(*s.lastSavedFileId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->serverId, "property-new-1");
    EXPECT_FALSE(stored->draft);
    // A blank form of the same kind, the options off.
    EXPECT_EQ(s.tradeType, -1);
    EXPECT_EQ(s.propertyType, -1);
    EXPECT_FALSE(s.file()->customerId.hasTarget());
    // The blank form still carries a date, equal to dates.register in the body just sent. After a
    // draft save it is 0 instead.
    EXPECT_EQ(s.file()->date, 1767000000000);
    EXPECT_TRUE(s.selectedDistricts.empty());
    EXPECT_TRUE(s.descriptionController->text.isEmpty());
    EXPECT_FALSE(s.sendSms || s.busy || s.customerHasFiles);
    // The reset empties the selection but keeps the list of districts to choose from, so the next
    // file can use it.
    EXPECT_EQ(s.allDistricts.size(), 1u);

    h->add(SavedNoticeDismissed{});
    EXPECT_EQ(h->state().status, FileEditorStatus::normal);
    EXPECT_FALSE(h->state().lastSavedCode);
}

TEST_F(EditorSaveTest, NameAndMobileAreAskedForAndNothingIsSent) {
    auto h = editor(0);
    h->add(TradeTypeChosen{1});
    h->add(SaveRequested{});
    // Spaces alone count as no name, so the first two saves give the same message. Each save
    // reports one problem, and the mobile is asked for only once the name is there.
    type(*h, "customer", "name_family", "  ");
    h->add(SaveRequested{});
    type(*h, "customer", "name_family", "مریم");
    h->add(SaveRequested{});
    EXPECT_EQ(toasts, QStringList({"لطفا ابتدا نام را وارد نمایید.", "لطفا ابتدا نام را وارد نمایید.",
                                   "لطفا ابتدا تلفن همراه را وارد نمایید."}));
    EXPECT_FALSE(h->state().busy);
    // There is no event to wait for when nothing should be sent, so the pause gives a mistaken
    // request time to arrive before the count.
    QTest::qWait(50);
    EXPECT_EQ(requestsTo("/v1/property").size(), 0u);
}

TEST_F(EditorSaveTest, ArchivingAddsEightOnceAndUploadingMediaStayOut) {
    // A stored draft with one uploaded photo, opened again, with one more photo still uploading.
    auto first = filledSale();
    first->add(DraftSaveRequested{});
    File draft = *box<File>().get(*first->state().lastSavedFileId);
    // Putting the link straight into the stored row makes the photo count as uploaded, and the
    // editor opened below lists it as media.
    draft.documents = QStringList{"https://cdn/p1.jpg"};
    box<File>().put(draft);
    waiting = false;

    auto h = editor(0, draft.id);
    ASSERT_EQ(h->state().media.size(), 1u);
    // The trade changes from the draft's 1 to 2, so archiving gives 2 + 8 = 10. The customer,
    // area, price, district and description are not typed again: they must come back from the
    // stored draft.
    h->add(TradeTypeChosen{2});
    h->add(PropertyTypeChosen{52});
    h->add(SaveOptionsChanged{false, true, false, false});
    h->add(MediaPicked{{"/tmp/still-uploading.png"}});
    // Busy is cleared by hand because a save that finds the form busy sends nothing, and the
    // picked photo is still uploading here.
    h->add(BusyChanged{false});
    h->add(SaveRequested{});
    ASSERT_TRUE(settle(*h));
    const Json want = saleBody(10, {"https://cdn/p1.jpg"});
    EXPECT_EQ(bodiesTo("/v1/property"), Json::array({want}));
}

TEST_F(EditorSaveTest, EditingAStoredFileSendsPutToItsEncodedIdAndCloses) {
    const Contact c = contact("k-1", "مریم احمدی", "09121112233");
    // The slash in the server id is what makes the encoding matter: left as it is, it would split
    // the id into two path segments.
    const Id id = storedFile(10, 52, c.id, QStringLiteral("p/1"));
    serviceControl(scope, "POST", "/__state",
                   Json{{"data", {{"properties", {{"p/1", {{"_id", "p/1"}, {"code", {{"auto", 77}}}}}}}}}});
    auto h = editor(2, id);
    // The stored 10 is shown as its plain trade, 10 - 8 = 2, and the body has to turn it back into
    // 10.
    EXPECT_EQ(h->state().tradeType, 2);
    h->add(SaveOptionsChanged{false, false, false, false});
    h->add(SaveRequested{});
    ASSERT_TRUE(settle(*h));
    const Json puts = requestsTo("/v1/property/edit/p%2F1", "arrivedPath");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0]["method"], "PUT");
    // Already archived: 10 whatever the option says.
    const Json want{{"trade_ref", 10},
                    {"type", 52},
                    {"dates", {{"register", 0}}},
                    {"status", {{"is_private", false}}},
                    {"customer_ref", Json{{"name_family", "مریم احمدی"},
                                          {"mobile_1", "09121112233"},
                                          {"mobile_2", nullptr},
                                          {"phone_1", nullptr},
                                          {"phone_2", nullptr},
                                          {"type", 10},
                                          {"gender", 1},
                                          {"id", "k-1"}}},
                    {"label", 0}};
    EXPECT_EQ(puts[0]["body"], want);
    EXPECT_EQ(h->state().status, FileEditorStatus::close);
    EXPECT_EQ(box<File>().get(id)->autoCode, 77);
}

TEST_F(EditorSaveTest, NoAnswerOrNoRecordKeepsTheForm) {
    // An error status, a success without data, and a success whose record has no _id. The last two
    // arrive with status 200, so the status alone must not count as saved.
    for (const Json &answer : {Json{{"status", 500}, {"body", {{"statusCode", 500}, {"message", "خطا"}}}},
                               Json{{"status", 200}, {"body", {{"data", nullptr}, {"statusCode", 200}}}},
                               Json{{"status", 200}, {"body", {{"data", {{"title", "no id"}}}, {"statusCode", 200}}}}}) {
        auto h = filledSale();
        const FileItemRef before = h->state().fileItem;
        answerOnce("/v1/property", answer);
        h->add(SaveRequested{});
        ASSERT_TRUE(settle(*h));
        EXPECT_EQ(h->state().status, FileEditorStatus::normal) << answer.dump();
        EXPECT_EQ(h->state().fileItem, before);
        EXPECT_EQ(field(*h, "customer", "name_family"), "مریم احمدی");
        EXPECT_EQ(h->state().tradeType, 1);
        EXPECT_FALSE(h->state().lastSavedCode);
    }
    // Counted after all three rounds: a failed save may leave no row behind, not even a draft.
    EXPECT_EQ(box<File>().count(), 0u);
}

TEST_F(EditorSaveTest, ASecondSaveWhileTheFirstWaitsSendsNothing) {
    auto h = filledSale();
    // The delay keeps the first save open while the next two events arrive. The draft request is
    // dropped, not queued: no draft exists even after settle.
    answerOnce("/v1/property", Json{{"delayMs", 300}});
    h->add(SaveRequested{});
    h->add(SaveRequested{});
    h->add(DraftSaveRequested{});
    ASSERT_TRUE(settle(*h));
    EXPECT_EQ(requestsTo("/v1/property").size(), 1u);
    EXPECT_EQ(h->state().status, FileEditorStatus::inserted);
    EXPECT_EQ(box<File>().count(fileProps().draft.equals(true)), 0u);
}

TEST_F(EditorSaveTest, TenDraftsAtMostButAStoredDraftIsAlwaysSavedAgain) {
    // Nine rows make the draft saved below exactly the tenth, which is still allowed. They carry
    // the account's id so that they count towards its limit.
    for (int i = 0; i < 9; ++i) {
        File d;
        d.draft = true;
        d.userId.setTargetId(me.id);
        box<File>().put(d);
    }
    auto h = filledSale();
    h->add(DraftSaveRequested{});
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(countDrafts(files()), 10u);
    const FileEditorState &s = h->state();
    EXPECT_EQ(s.status, FileEditorStatus::inserted);
    EXPECT_EQ(s.lastSavedCode, -1);
    EXPECT_EQ(savedNoticeText(s), "فایل با موفقیت پیش نویس شد.");
    // A draft's new form has only defaults.
    EXPECT_EQ(s.file()->date, 0);
    const auto draft = box<File>().get(*s.lastSavedFileId);
    ASSERT_TRUE(draft);
    EXPECT_TRUE(draft->draft);
    EXPECT_EQ(draft->userId.targetId(), me.id);
    EXPECT_EQ(draft->tradeType, 1);
    EXPECT_EQ(draft->description, "نورگیر");

    // The form was reset, so this would be an eleventh row. A blank form is no obstacle in itself,
    // as AMemberDraftBelongsToTheAgencyWithTheMemberAsAgent saves one; only the limit stops it.
    h->add(DraftSaveRequested{});
    EXPECT_EQ(toasts, QStringList{"امکان ثبت بیش از 10 پیش نویس وجود ندارد!"});

    // The stored draft opened again: saved over itself and handed to the waiting opener.
    auto again = editor(0, *s.lastSavedFileId);
    type(*again, "price", "price_1", "70000000");
    // Ten drafts are stored, yet this save passes because it reuses its own row: no new toast, the
    // same id, and the count stays at 10.
    again->add(DraftSaveRequested{});
    EXPECT_EQ(toasts.size(), 1);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].file.id, draft->id);
    EXPECT_EQ(again->state().status, FileEditorStatus::normal);
    EXPECT_EQ(box<File>().get(draft->id)->price1, 70000000);
    EXPECT_EQ(countDrafts(files()), 10u);

    // Nobody waiting: the form resets as for a new draft.
    waiting = false;
    again->add(DraftSaveRequested{});
    EXPECT_EQ(again->state().status, FileEditorStatus::inserted);
}

TEST_F(EditorSaveTest, AMemberDraftBelongsToTheAgencyWithTheMemberAsAgent) {
    signInMember(7);
    auto h = editor(1);
    h->add(DraftSaveRequested{});
    const auto draft = box<File>().get(*h->state().lastSavedFileId);
    // The agency's owner holds the draft and the member is kept in agentId. It must still be found
    // when the member's own drafts are counted.
    EXPECT_EQ(draft->userId.targetId(), owner.id);
    EXPECT_EQ(draft->agentId.targetId(), me.id);
    EXPECT_EQ(savedNoticeText(h->state()), "متقاضی با موفقیت پیش نویس شد.");
    EXPECT_EQ(countDrafts(files()), 1u);
}

TEST_F(EditorSaveTest, ADraftSentToTheServiceBecomesTheStoredFile) {
    auto h = filledSale();
    h->add(DraftSaveRequested{});
    const Id draftId = *h->state().lastSavedFileId;
    waiting = false;
    auto again = editor(0, draftId);
    again->add(TradeTypeChosen{1});
    again->add(PropertyTypeChosen{52});
    again->add(SaveRequested{});
    ASSERT_TRUE(settle(*again));
    // The draft's row is reused: same local id, draft flag off, server id filled in. A new row
    // would leave the old draft behind as a duplicate.
    EXPECT_EQ(again->state().lastSavedFileId, draftId);
    const auto stored = box<File>().get(draftId);
    EXPECT_FALSE(stored->draft);
    EXPECT_EQ(stored->serverId, "property-new-1");
    EXPECT_EQ(box<File>().count(), 1u);
    // The contact the draft stored is now known to the record only by its mobile.
    const Json bodies = bodiesTo("/v1/property");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["customer_ref"]["mobile_1"], "09121112233");
}

TEST_F(EditorSaveTest, EveryNewFileIsSentInTheAccountsCityAndWithItsAgent) {
    struct Case {
        const char *name;
        bool member;
    };
    for (const Case &c : {Case{"independent", false}, Case{"member", true}}) {
        SCOPED_TRACE(c.name);
        if (c.member) signInMember(7);
        const City city = storeCity(c.member ? "c-member" : "c-me", "تهران");
        // The account needs its city before filledSale opens the editor, because nothing in the
        // test chooses one in the form.
        me.cityId.setTargetId(city.id);
        me = storeAccount(me);
        // Requests pile up over both rounds, so each one counts from where it began: 0 for the
        // first, 2 for the second.
        const std::size_t before = bodiesTo("/v1/property").size();
        auto h = filledSale();
        // The city field names it.
        EXPECT_EQ(fileCityName(*h->state().fileItem), "تهران");
        h->add(SaveRequested{});
        ASSERT_TRUE(settle(*h));
        // The form starts again for the next file, in the same city.
        EXPECT_EQ(fileCityName(*h->state().fileItem), "تهران");
        h->add(TradeTypeChosen{1});
        h->add(PropertyTypeChosen{52});
        type(*h, "customer", "name_family", "علی");
        type(*h, "customer", "mobile_1", "09121112244");
        h->add(SaveRequested{});
        ASSERT_TRUE(settle(*h));
        const Json bodies = bodiesTo("/v1/property");
        ASSERT_EQ(bodies.size(), before + 2);
        for (std::size_t i = before; i < bodies.size(); ++i) {
            // A missing city_ref reads as null through the default, so it fails the comparison
            // instead of throwing.
            EXPECT_EQ(bodies[i].value("city_ref", Json()), city.serverId->toStdString());
            if (c.member)
                EXPECT_EQ(bodies[i].value("agent_ref", Json()), "member");
            else
                EXPECT_FALSE(bodies[i].contains("agent_ref"));
        }
    }
}

TEST_F(EditorSaveTest, AFileWhoseAnswerNamesAnOwnerNotStoredIsListedForTheSaver) {
    struct Case {
        const char *name;
        bool member;
    };
    for (const Case &c : {Case{"independent", false}, Case{"member", true}}) {
        SCOPED_TRACE(c.name);
        if (c.member) signInMember(7);
        // The answer will name an owner the box does not know. The file must then go to ownerId(),
        // or a list filtered by owner would miss it.
        serviceControl(scope, "POST", "/__state", Json{{"data", {{"property_owner", "u-not-stored"}}}});
        auto h = filledSale();
        h->add(SaveRequested{});
        ASSERT_TRUE(settle(*h));
        ASSERT_EQ(h->state().status, FileEditorStatus::inserted);
        const auto stored = box<File>().get(*h->state().lastSavedFileId);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->userId.targetId(), ownerId());
        // The owner's lists find it.
        const auto &p = fileProps();
        EXPECT_EQ(box<File>().count(p.userId.equals(ownerId()) && p.serverId.equals(stored->serverId->toStdString())), 1u);
    }
}

}  // namespace
}  // namespace kelvaro::test
