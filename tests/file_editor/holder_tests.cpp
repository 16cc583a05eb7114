// The editor holder's loading, type choices, field arithmetic and selections over a real store.

#include "data/sync/file_record/file_values.h"
#include "data/sync/vocabulary_services.h"
#include "editor_fixture.h"
#include "features/file/editor_district_picker.h"
#include "run_task.h"

namespace kelvaro::test {
namespace {

using EditorHolderTest = FileEditorTest;

TEST_F(EditorHolderTest, PageKindsAndTheirStartCodes) {
    struct Case {
        int pageType;
        EditorPageKind kind;
        std::int64_t start, propertyAfterTrade;
        QString title;
    };
    // The start code stands for both the trade and the property type: -1 for files, -2 for
    // requests and 0 for an unknown page. Choosing a trade sets the property type back to the last
    // code of the row, which for the unknown page is -1 and not its start code 0.
    const std::vector<Case> cases{
        {0, EditorPageKind::fileCreate, -1, -1, "ثبت فایل ملــکی"},
        {1, EditorPageKind::requestCreate, -2, -2, "ثبت فایل متقاضــی"},
        {2, EditorPageKind::fileEdit, -1, -1, "ویرایش فایل ملــکی"},
        {3, EditorPageKind::requestEdit, -2, -2, "ویرایش فایل متقاضــی"},
        {7, EditorPageKind::unknown, 0, -1, "فایل"},
    };
    for (const Case &c : cases) {
        // Edit kinds without a file id: nothing to replay beyond the default file.
        auto h = editor(c.pageType);
        const FileEditorState &s = h->state();
        EXPECT_EQ(s.pageKind, c.kind) << c.pageType;
        EXPECT_EQ(editorPageTitle(s.pageKind), c.title);
        ASSERT_TRUE(s.fileItem);
        if (c.kind == EditorPageKind::fileEdit || c.kind == EditorPageKind::requestEdit) continue;
        EXPECT_EQ(s.status, FileEditorStatus::normal);
        EXPECT_EQ(s.tradeType, c.start) << c.pageType;
        EXPECT_EQ(s.propertyType, c.start);
        // The cards shown at the start are those which the store holds for the start codes, so the
        // same loader gives the expected number.
        EXPECT_EQ(s.formCards.size(), loadFormCards(local.entityBox<FormRepository>(), c.start, c.start).size());
        h->add(TradeTypeChosen{1});
        EXPECT_EQ(h->state().status, FileEditorStatus::select);
        EXPECT_EQ(h->state().tradeType, 1);
        EXPECT_EQ(h->state().propertyType, c.propertyAfterTrade) << c.pageType;
    }
}

TEST_F(EditorHolderTest, ANewFileIsDatedNowWithTheUserAsAgentOnlyInAnAgency) {
    auto own = editor(0);
    // The date is the fixed time that the fixture's clock returns.
    EXPECT_EQ(own->state().file()->date, 1767000000000);
    EXPECT_FALSE(own->state().file()->agentId.hasTarget());
    EXPECT_TRUE(own->state().descriptionController);
    EXPECT_TRUE(own->state().mapController);

    signInMember(7);
    auto member = editor(0);
    // The editor is made after the member signed in, so me is the member here and not the agency
    // that owns the file.
    EXPECT_EQ(member->state().file()->agentId.targetId(), me.id);
}

TEST_F(EditorHolderTest, AnArchivedFileOpensOnItsActiveTradeWithItsStoredSelections) {
    const Hashtag known = hashtag("h-1", "فوری");
    const District vanak = district("d-1", "ونک");
    File f;
    // Trade type 10 is stored for the archived file and the editor opens it as 2, which is also
    // the type its form cards are loaded for.
    f.tradeType = 10;
    f.propertyType = 50;
    f.userId.setTargetId(me.id);
    // No hashtag with the id h-missing is stored, so it is left out of the selection and only h-1
    // remains.
    f.hashtags = QStringList{"h-missing", "h-1"};
    f.districts = QStringList{"d-1"};
    f.documents = QStringList{"https://cdn/a.JPG", "https://cdn/b.mp4"};
    f.description = QStringLiteral("نورگیر");
    const Id id = box<File>().put(f);

    auto h = editor(2, id);
    const FileEditorState &s = h->state();
    EXPECT_EQ(s.pageKind, EditorPageKind::fileEdit);
    EXPECT_EQ(s.tradeType, 2);
    EXPECT_EQ(s.propertyType, 50);
    EXPECT_EQ(s.status, FileEditorStatus::select);
    ASSERT_EQ(s.selectedHashtags.size(), 1u);
    EXPECT_EQ(s.selectedHashtags[0].serverId, known.serverId);
    ASSERT_EQ(s.selectedDistricts.size(), 1u);
    EXPECT_EQ(s.selectedDistricts[0].title, vanak.title);
    ASSERT_EQ(s.media.size(), 2u);
    // Stored documents come back as media whose upload is already done. The ending decides whether
    // an item is an image, and its case does not matter: a.JPG is one, b.mp4 is not.
    EXPECT_EQ(s.media[0]->url, "https://cdn/a.JPG");
    EXPECT_TRUE(s.media[0]->isImage);
    EXPECT_EQ(s.media[0]->uploadStatus, mediaUploadDone);
    EXPECT_FALSE(s.media[1]->isImage);
    EXPECT_EQ(s.descriptionController->text, "نورگیر");
    // The stepper shows the first card, the property card, then the cards of the stored kinds.
    const auto cards = loadFormCards(local.entityBox<FormRepository>(), 2, 50);
    ASSERT_GE(s.formCards.size(), 2u);
    EXPECT_EQ(s.formCards.size(), 2 + cards.size());
}

TEST_F(EditorHolderTest, PricesFollowTheAreaForSalesOnly) {
    auto h = editor(0);
    h->add(TradeTypeChosen{1});
    h->add(PropertyTypeChosen{52});
    // The total follows from area and per-metre price: 120 * 50000000 = 6000000000. Typing the
    // total works the other way, 6000000000 / 120 = 50000000.
    type(*h, "meter", "area", "120");
    type(*h, "price", "price_1", "50000000");
    EXPECT_EQ(field(*h, "price", "price_2"), "6000000000");
    type(*h, "price", "price_2", "6000000000");
    EXPECT_EQ(field(*h, "price", "price_1"), "50000000");
    // A new area recomputes the total from the per-metre price.
    type(*h, "meter", "area", "100");
    // The area is now 100 and the per-metre price still 50000000, so the total becomes 5000000000.
    EXPECT_EQ(field(*h, "price", "price_2"), "5000000000");
    // Persian digits are kept as ASCII.
    type(*h, "meter", "area", "۲۰۰");
    EXPECT_EQ(field(*h, "meter", "area"), "200");
    EXPECT_EQ(field(*h, "price", "price_2"), "10000000000");

    // Without a per-metre price the total stays when the area changes.
    type(*h, "price", "price_1", "");
    type(*h, "meter", "area", "80");
    EXPECT_EQ(field(*h, "price", "price_2"), "10000000000");

    // Apartments take their area from "home".
    auto flat = editor(0);
    // Trade type 4 is computed like a sale too. Property type 50 reads its area from another
    // field, so the total is 90 * 1000 = 90000.
    flat->add(TradeTypeChosen{4});
    flat->add(PropertyTypeChosen{50});
    type(*flat, "meter", "home", "90");
    type(*flat, "price", "price_1", "1000");
    EXPECT_EQ(field(*flat, "price", "price_2"), "90000");

    auto rent = editor(0);
    rent->add(TradeTypeChosen{2});
    rent->add(PropertyTypeChosen{52});
    type(*rent, "meter", "area", "120");
    type(*rent, "price", "price_1", "50000000");
    // A rent file gets no total: price_2 is still missing, which field() shows as a dash.
    EXPECT_EQ(field(*rent, "price", "price_2"), "-");
}

TEST_F(EditorHolderTest, ToggleChipsChooseTypesOrSwitchFileOptions) {
    auto h = editor(0);
    FormToggle trade;
    trade.parentKey = QStringLiteral("trade");
    trade.key = 2;
    h->add(FormToggleChanged{true, trade});
    EXPECT_EQ(h->state().tradeType, 2);
    FormToggle property;
    property.parentKey = QStringLiteral("property");
    property.key = 51;
    // The chip is reported as switched off, yet it still chooses the type: for the trade and
    // property groups the key counts, not the on value.
    h->add(FormToggleChanged{false, property});
    EXPECT_EQ(h->state().propertyType, 51);
    const int before = emitted;
    FormToggle option;
    option.parentKey = QStringLiteral("condition");
    option.key = 12;
    // A chip of another group is stored in the file as group and key joined by a dot. No new state
    // is sent out for it, so a caller cannot rely on stateChanged to see it.
    h->add(FormToggleChanged{true, option});
    EXPECT_EQ(emitted, before);
    EXPECT_EQ(h->state().file()->toggles, QStringList{"condition.12"});
    h->add(FormToggleChanged{false, option});
    EXPECT_EQ(h->state().file()->toggles, QStringList{});
}

TEST_F(EditorHolderTest, DistrictAndHashtagSelections) {
    const District a = district("d-1", "ونک");
    const District b = district("d-2", "پونک");
    auto h = editor(0);
    ASSERT_EQ(h->state().allDistricts.size(), 2u);

    // This district is not put into the store; it stands for one that was just made in the picker,
    // so the editor cannot have loaded it.
    District created;
    created.id = 99;
    created.serverId = QStringLiteral("d-new");
    created.title = QStringLiteral("تازه");
    h->add(DistrictsChosen{std::vector<District>{created}});
    EXPECT_EQ(h->state().allDistricts.size(), 3u);
    EXPECT_EQ(h->state().selectedDistricts.size(), 1u);
    // Choosing the same new district again must not list it twice.
    h->add(DistrictsChosen{std::vector<District>{created}});
    EXPECT_EQ(h->state().allDistricts.size(), 3u);

    District other = created;
    other.id = 100;
    other.serverId = QStringLiteral("d-other");
    // A choice of two adds nothing to allDistricts, although d-other is not in that list. The
    // selection still takes both.
    h->add(DistrictsChosen{std::vector<District>{a, other}});
    EXPECT_EQ(h->state().allDistricts.size(), 3u);
    EXPECT_EQ(h->state().selectedDistricts.size(), 2u);

    // The file's own list is set by hand to show that a removal takes the district out of the file
    // as well as out of the selection.
    h->state().file()->districts = QStringList{"d-1", "d-other"};
    h->add(DistrictRemoved{a});
    EXPECT_EQ(h->state().status, FileEditorStatus::attrChanged);
    ASSERT_EQ(h->state().selectedDistricts.size(), 1u);
    EXPECT_EQ(h->state().selectedDistricts[0].serverId, "d-other");
    EXPECT_EQ(h->state().file()->districts, QStringList{"d-other"});
    // No list at all clears the selection and brings the status back to normal, unlike a removal,
    // which leaves attrChanged.
    h->add(DistrictsChosen{std::nullopt});
    EXPECT_TRUE(h->state().selectedDistricts.empty());
    EXPECT_EQ(h->state().status, FileEditorStatus::normal);

    const Hashtag t = hashtag("h-1", "فوری");
    h->add(HashtagsChosen{{t}});
    EXPECT_EQ(h->state().status, FileEditorStatus::attrChanged);
    h->add(HashtagRemoved{t});
    EXPECT_TRUE(h->state().selectedHashtags.empty());
    (void)b;
}

TEST_F(EditorHolderTest, CustomerFilesAreCountedOnlyWithTheRightWhenChosenButAlwaysWhenTyped) {
    signInMember(7);  // add, edit, delete: no sensitive information
    const Contact c = contact("k-1", "مریم احمدی", "09121112233");
    storedFile(1, 50, c.id);
    auto h = editor(0);
    // The customer is set on the file even without the right; only the hint about other files is
    // held back, with customerId staying 0.
    h->add(CustomerChosen{"k-1"});
    EXPECT_EQ(h->state().file()->customerId.targetId(), c.id);
    EXPECT_FALSE(h->state().customerHasFiles);
    EXPECT_EQ(h->state().customerId, 0);

    // The number is typed in Persian digits and still finds the contact, whose mobile is stored in
    // ASCII digits.
    type(*h, "customer", "mobile_1", "۰۹۱۲۱۱۱۲۲۳۳");
    EXPECT_TRUE(h->state().customerHasFiles);
    EXPECT_EQ(h->state().customerId, c.id);
    // A number that belongs to no contact takes the hint away again.
    type(*h, "customer", "mobile_1", "09120000000");
    EXPECT_FALSE(h->state().customerHasFiles);

    // With the right, choosing counts as well; an unknown contact changes nothing.
    signInMember(7 | 16);
    contact("k-2", "رضا", "09127778899");
    storedFile(1, 50, box<Contact>().findFirst(contactProps().serverId.equals("k-2"))->id);
    auto seeing = editor(0);
    seeing->add(CustomerChosen{"k-2"});
    EXPECT_TRUE(seeing->state().customerHasFiles);
    const int before = emitted;
    seeing->add(CustomerChosen{"k-none"});
    EXPECT_EQ(emitted, before);
}

TEST_F(EditorHolderTest, EditingAFileWhoseCustomerHasOtherFiles) {
    const Contact c = contact("k-1", "مریم احمدی", "09121112233");
    const Id edited = storedFile(1, 50, c.id);
    // The only file of the customer is the one being edited, and it must not count as another
    // file.
    auto alone = editor(2, edited);
    EXPECT_FALSE(alone->state().customerHasFiles);
    storedFile(2, 51, c.id);
    // A second file of the same customer turns the hint on, but only in an editor opened after it
    // was stored.
    auto h = editor(2, edited);
    EXPECT_TRUE(h->state().customerHasFiles);
    EXPECT_EQ(h->state().customerId, c.id);
}

TEST_F(EditorHolderTest, SmallChangesAndBusy) {
    auto h = editor(0);
    h->add(LabelChanged{4});
    EXPECT_EQ(h->state().file()->label, 4);
    h->add(SaveOptionsChanged{true, true, true, true});
    // The private flag is kept in the file, while the other options live in the editor's state.
    EXPECT_TRUE(h->state().file()->isPrivate);
    EXPECT_TRUE(h->state().postToChannel && h->state().archiveOnSave && h->state().sendSms);
    h->add(LocationChosen{MapPoint{std::nullopt, 35.7, 51.4}});
    // Choosing a place both fills the file's location and moves the map there, at zoom 14.
    EXPECT_EQ(h->state().file()->locationId.target()->lat, 35.7);
    ASSERT_TRUE(h->state().mapController->lastMove());
    EXPECT_EQ(h->state().mapController->lastMove()->zoom, 14);
    h->add(AgentChosen{std::nullopt});
    EXPECT_FALSE(h->state().file()->agentId.hasTarget());
    h->add(FileDateChanged{42});
    EXPECT_EQ(h->state().file()->date, 42);
    h->add(CoverChosen{"https://cdn/a.jpg"});
    EXPECT_EQ(h->state().file()->cover, "https://cdn/a.jpg");

    // Images first, each group in its order; picked media make the editor busy.
    h->add(MediaPicked{{"/tmp/v.mp4", "/tmp/a.png", "/tmp/w.MOV", "/tmp/b.webp"}});
    QStringList order;
    // The star marks an image, so one list of texts checks the order and the kind together. The
    // endings MOV and webp are recognised too.
    for (const MediaItemRef &m : h->state().media) order << m->localUrl.value_or("") + (m->isImage ? "*" : "");
    EXPECT_EQ(order, QStringList({"/tmp/a.png*", "/tmp/b.webp*", "/tmp/v.mp4", "/tmp/w.MOV"}));
    EXPECT_TRUE(h->state().busy);
    int before = emitted;
    // The editor is already busy, so the same value sends out no state. Only the change to false
    // does, and exactly once.
    h->add(BusyChanged{true});
    EXPECT_EQ(emitted, before);
    h->add(BusyChanged{false});
    EXPECT_EQ(emitted, before + 1);
    EXPECT_FALSE(h->state().busy);
}

TEST_F(EditorHolderTest, TheDistrictFieldPickerIsSingleSelectAndCreatesOnlyForManagers) {
    district("d-1", "ونک");
    auto h = editor(0);
    auto picker = editorDistrictPicker(h->state(), {});
    EXPECT_FALSE(picker->multiSelect);
    // The fixture signs in an independent account first, and that one may create districts.
    EXPECT_TRUE(picker->allowCreate);
    EXPECT_TRUE(picker->initial.empty());
    EXPECT_EQ(picker->all.size(), 1u);
    // A member with all of the low eight rights still cannot create a district, so the mask is not
    // what decides.
    signInMember(255);
    auto member = editor(0);
    EXPECT_FALSE(editorDistrictPicker(member->state(), {})->allowCreate);
    // A default state, which no holder has filled, gives a picker too, and it must not offer
    // creation.
    FileEditorState none;
    EXPECT_FALSE(editorDistrictPicker(none, {})->allowCreate);
}

}  // namespace
}  // namespace kelvaro::test

namespace kelvaro::test {
namespace {

TEST_F(EditorHolderTest, TheMediaSectionStoresUploadKeysAndRemovesItemsInPlace) {
    auto h = editor(0);
    h->add(MediaPicked{{"/tmp/a.png", "/tmp/b.png"}});
    const int before = emitted;
    // A copy taken before the upload address is known. It goes on describing the item by its local
    // address only, which the checks below depend on.
    MediaItem a = *h->state().media[0];
    EXPECT_TRUE(h->setMediaUrl(a, QStringLiteral("https://cdn/a.png")));
    // The address is stored quietly: listeners get no new state for it.
    EXPECT_EQ(emitted, before);
    EXPECT_EQ(h->state().media[0]->url, "https://cdn/a.png");
    // The uploaded item is now known by both addresses.
    EXPECT_FALSE(h->removeMedia(a));
    // With both addresses the copy matches the item again and the removal succeeds. The old copy,
    // with the local address alone, no longer did.
    a.url = QStringLiteral("https://cdn/a.png");
    EXPECT_TRUE(h->removeMedia(a));
    ASSERT_EQ(h->state().media.size(), 1u);
    EXPECT_EQ(h->state().media[0]->localUrl, "/tmp/b.png");
    h->add(EditorRefreshRequested{});
    // One state in all: neither setMediaUrl() nor removeMedia() sent one out, so a caller has to
    // ask for the refresh to make its changes visible.
    EXPECT_EQ(emitted, before + 1);
}

// A district or hashtag typed into a picker is made through the stand-in and kept by the holder
// for the pickers, without a new state; without a maker nothing is made.
TEST_F(EditorHolderTest, PickersMakeTheirEntriesThroughTheHolder) {
    auto h = editor(0);
    // No makers are set yet, so the call ends without a district instead of failing.
    EXPECT_FALSE(runTask(h->createDistrict(QStringLiteral("تجریش"))));
    h->setVocabularyMakers(
        [this](QString title) -> QCoro::Task<std::optional<District>> {
            // The service is a local of the coroutine and so lives until the request has ended.
            // The title is taken by value for the same reason: a reference could be gone when the
            // coroutine resumes.
            sync::DistrictService districts(hub, local);
            co_return co_await districts.saveDistrict(std::move(title));
        },
        [this](QString title) -> QCoro::Task<std::optional<Hashtag>> {
            sync::HashtagService hashtags(hub, local);
            co_return co_await hashtags.saveHashtag(std::move(title));
        });
    const int before = emitted;
    const auto place = runTask(h->createDistrict(QStringLiteral("تجریش")));
    const auto tag = runTask(h->createHashtag(QStringLiteral("فوری")));
    // Both results are optional, so they must be there before they are read below.
    ASSERT_TRUE(place && tag);
    EXPECT_EQ(place->title, QStringLiteral("تجریش"));
    EXPECT_EQ(tag->title, QStringLiteral("فوری"));
    // Keeping the new entries for the pickers must not look like a change of the form.
    EXPECT_EQ(emitted, before);
    ASSERT_EQ(h->state().createdDistricts.size(), 1u);
    // The kept entry carries the same id as the returned one, so a picker can match the two.
    EXPECT_EQ(std::int64_t(h->state().createdDistricts[0].id), place->id);
    ASSERT_EQ(h->state().createdHashtags.size(), 1u);
    EXPECT_EQ(std::int64_t(h->state().createdHashtags[0].id), tag->id);
}

// The city list and the assignment list of the form read the store through the holder.
TEST_F(EditorHolderTest, TheCityAndAssignmentListsComeFromTheHolder) {
    City tehran;
    tehran.serverId = QStringLiteral("c-1");
    tehran.title = QStringLiteral("تهران");
    box<City>().put(tehran);
    User agent;
    agent.serverId = QStringLiteral("m-1");
    agent.fullName = QStringLiteral("سارا");
    agent.accountKind = AccountKind::agent;
    agent.agencyUserType = AgencyUserType::agent;
    // The agent belongs to the signed-in account, which ties the two together for the assignment
    // list.
    agent.parentId.setTargetId(me.id);
    box<User>().put(agent);
    auto h = editor(0);
    // Checked before the lists are read, because they belong to the signed-in account and the test
    // should stop here without one.
    ASSERT_TRUE(h->state().accountScope);
    const std::optional<std::vector<City>> cities = h->storedCities();
    ASSERT_TRUE(cities);
    ASSERT_EQ(cities->size(), 1u);
    EXPECT_EQ(cities->front().serverId, QStringLiteral("c-1"));
    QStringList users;
    for (const User &u : h->assignableUsers()) users << u.serverId.value_or(QString());
    // Only the agent is looked for and not an exact list, since the holder may offer other users
    // as well.
    EXPECT_TRUE(users.contains(QStringLiteral("m-1")));
}

}  // namespace
}  // namespace kelvaro::test
