// The profile and registration form against the stand-in service: the checks, the version-2
// account update, the e-mail confirmation and the picture.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTest>

#include "account_fixture.h"
#include "features/profile/profile_editor_holder.h"
#include "features/profile/profile_page.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::profile;
using namespace kelvaro::sync;
using namespace kelvaro::test;

namespace {

// Drives the profile editor by events and checks its state, the toasts, the requests the service
// recorded and the account in the local store. The editor tests first store an account, then call
// makeEditor, which waits until the load is done, and only then add events. Answers arrive
// asynchronously, so the tests wait for a state, a toast or a request before they compare. An
// override answers a single request, so a repeat of the same event meets the service's normal
// answer. The last test leaves the editor out and checks where the map starts.
QByteArray jpegBytes() {
    QImage image(64, 64, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(QColor(0x21, 0x96, 0xF3));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name to take it from.
    image.save(&buffer, "JPG");
    return bytes;
}

class ProfileTest : public AccountTest {
protected:
    void SetUp() override {
        // The base comes first: the dependencies below are built from its hub and its local store.
        AccountTest::SetUp();
        deps = defaultProfileEditorDeps(hub, local);
        // Toasts are collected as texts instead of shown; the flag that comes with them is
        // ignored.
        deps.toast = [this](const QString &text, bool) { toasts << text; };
        deps.mapDelay = std::chrono::milliseconds(0);
        // A folder of the test's own, so the picture tests can check that no temporary file stays
        // behind.
        deps.tempFolder = dir.path() + QStringLiteral("/temp");
    }

    // Builds an editor and returns it once its load has ended in the normal state. The service
    // stays in the fixture, because the editor gets it from outside and does not own it.
    std::unique_ptr<ProfileEditorHolder> makeEditor() {
        service = std::make_unique<AccountService>(hub.apiClient(), local);
        auto editor = std::make_unique<ProfileEditorHolder>(*service, deps);
        editor->add(ProfileLoadRequested{});
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method must
        // return the editor.
        EXPECT_TRUE(waitUntil([&] { return editor->state().status == ProfileEditorStatus::normal; }));
        return editor;
    }

    // Gives write access to the account inside the editor's state, so a test can change a field as
    // an unsaved edit, without an event. It goes through the scope, so it may be called only after
    // the load has filled it.
    db::User &account(ProfileEditorHolder &editor) {
        return const_cast<ProfileEditorState &>(editor.state()).scope->account;
    }

    ProfileEditorDeps deps;
    std::unique_ptr<AccountService> service;
    QStringList toasts;
};

// Walks a new account through registration: refused without a name, refused without a city, then
// saved. The single editor keeps its edits from one step to the next.
TEST_F(ProfileTest, RegistrationOnFirstLoginOfAnIndependentAccount) {
    storeAccount(independentAccount());
    ASSERT_TRUE(local.currentUser);
    EXPECT_TRUE(sync::needsRegistration(*local.currentUser));
    const db::City tehran = storeCity(QStringLiteral("c-21"), QStringLiteral("تهران"));

    auto editor = makeEditor();
    EXPECT_TRUE(isIndependentAccount(account(*editor)));

    struct Step {
        std::optional<QString> name;
        bool withCity;
        QString toast;
    };
    // The name is checked before the city: the first two steps lack both, yet only the name toast
    // appears. A name of blanks counts as missing. The third step has a name, so the city is what
    // is left to ask for.
    for (const Step &step :
         {Step{std::nullopt, false, kNameMissingToast}, Step{QStringLiteral("   "), false, kNameMissingToast},
          Step{QStringLiteral("سارا رضایی"), false, kCityMissingToast}}) {
        SCOPED_TRACE(step.name.value_or(QStringLiteral("<none>")).toStdString());
        // Cleared for each step, or the wait below would end at once on the toast of the step
        // before.
        toasts.clear();
        account(*editor).fullName = step.name;
        editor->add(ProfileSaveRequested{});
        ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
        EXPECT_EQ(toasts, QStringList{step.toast});
        EXPECT_NE(editor->state().status, ProfileEditorStatus::close);
    }
    // The checks run before the request, so no refused save reached the service.
    EXPECT_TRUE(requestsTo("/v2/account").empty());

    // The name of the last step is still in the account, so the city is the only thing missing.
    editor->add(ProfileCityChosen{tehran});
    toasts.clear();
    editor->add(ProfileSaveRequested{});
    ASSERT_TRUE(waitUntil([&] { return editor->state().status == ProfileEditorStatus::close; }));
    EXPECT_TRUE(toasts.isEmpty());
    ASSERT_EQ(requestsTo("/v2/account").size(), 1u);

    // The stored account is complete now, tokens untouched.
    const auto stored = sync::currentUser(local, false);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fullName, QStringLiteral("سارا رضایی"));
    ASSERT_TRUE(stored->cityId.target());
    EXPECT_EQ(stored->cityId.target()->serverId, QStringLiteral("c-21"));
    // The save must not overwrite the sign-in data of the stored account.
    EXPECT_EQ(stored->accessToken, QStringLiteral("a1"));
    EXPECT_FALSE(sync::needsRegistration(*stored));
}

// The city is demanded of independent accounts only; a member under an agency saves without one.
TEST_F(ProfileTest, AgencyMemberWithoutCityMaySave) {
    db::User agency = independentAccount();
    agency.serverId = QStringLiteral("agency");
    storeAccount(agency, false);
    db::User member;
    member.serverId = QStringLiteral("member");
    member.accountKind = db::AccountKind::agent;
    member.fullName = QStringLiteral("علی");
    // The agency is the only user stored so far, so the first record is the agency. The relation
    // needs its local id, not its server id.
    const auto parents = users().box<db::User>().getAll();
    member.parentId.setTargetId(parents.front().id);
    storeAccount(member);
    EXPECT_FALSE(sync::needsRegistration(*local.currentUser));

    auto editor = makeEditor();
    EXPECT_FALSE(isIndependentAccount(account(*editor)));
    editor->add(ProfileSaveRequested{});
    ASSERT_TRUE(waitUntil([&] { return editor->state().status == ProfileEditorStatus::close; }));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(ProfileTest, ExactVersionTwoBody) {
    db::User me = independentAccount();
    me.fullName = QStringLiteral("سارا رضایی");
    me.businessName = QStringLiteral("املاک آفتاب");
    // Entered in Persian digits; the body below must carry 12345 in Latin ones.
    me.unionCode = QStringLiteral("۱۲۳۴۵");
    me.description = QStringLiteral("فروش و اجاره");
    me.cityId.setTarget(storeCity(QStringLiteral("c-7"), QStringLiteral("کرج")));
    auto info = std::make_shared<db::PersonalInfo>();
    // The e-mail and the WhatsApp number are filled in although the expected body has no key for
    // them: the save must leave them out.
    info->email = QStringLiteral("sara@example.com");
    info->site = QStringLiteral("https://aftab.example");
    info->mobile1 = QStringLiteral("09120000001");
    info->phone1 = QStringLiteral("02144445555");
    info->telegram = QStringLiteral("aftab_tg");
    info->whatsapp = QStringLiteral("0912");
    me.infoId.setTarget(info);
    storeAccount(me);

    auto editor = makeEditor();
    // The account has no stored point, so the map in the body can only come from this event.
    editor->add(ProfileMapPointChosen{35.75, 51.41});
    editor->add(ProfileSaveRequested{});
    ASSERT_TRUE(waitUntil([&] { return editor->state().status == ProfileEditorStatus::close; }));

    const Json sent = requestsTo("/v2/account");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "PUT");
    EXPECT_EQ(sent[0]["headers"]["authorization"], "Bearer a1");
    // The raw text is compared, which also pins the order of the keys and the form of the numbers.
    // Details without a value, such as phone_2, are sent as null and not dropped.
    const std::string expected =
        R"({"name_family":"سارا رضایی","city_id":"c-7","business_name":"املاک آفتاب","union_code":"12345",)"
        R"("map":{"lat":35.75,"lng":51.41},"info":{"site":"https://aftab.example","address":null,)"
        R"("phone_1":"02144445555","phone_2":null,"mobile_1":"09120000001","mobile_2":null,)"
        R"("telegram":"aftab_tg","instagram":null},"desc":"فروش و اجاره"})";
    EXPECT_EQ(sent[0]["raw"].get<std::string>(), expected);

    // Without details or a point every value of those groups is null.
    db::User bare;
    // The body is built directly from an empty account, with no editor and no request.
    const Json body = sync::profileBody(bare);
    EXPECT_EQ(
        body.dump(),
        R"({"name_family":null,"city_id":null,"business_name":null,"union_code":null,"map":{"lat":null,"lng":null},)"
        R"("info":{"site":null,"address":null,"phone_1":null,"phone_2":null,"mobile_1":null,"mobile_2":null,)"
        R"("telegram":null,"instagram":null},"desc":null})");
}

TEST_F(ProfileTest, FailedSaveKeepsThePageOpen) {
    db::User me = independentAccount();
    me.fullName = QStringLiteral("سارا");
    // Name and city are both set, so the save passes the checks and really reaches the service.
    me.cityId.setTarget(storeCity(QStringLiteral("c-1"), QStringLiteral("قم")));
    storeAccount(me);
    auto editor = makeEditor();
    // The HTTP status is 200 and the failure stands only in the body's statusCode, so the status
    // line alone must not count as success.
    serviceOverride(scope, "/v2/account", 200, Json{{"statusCode", 500}, {"message", "خطای سرور"}});
    editor->add(ProfileSaveRequested{});
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
    // Leaves time for a late change, so a page that closed just after the message would be
    // noticed.
    QTest::qWait(20);
    EXPECT_EQ(editor->state().status, ProfileEditorStatus::normal);
    EXPECT_EQ(shown.last(), "خطای سرور");
}

TEST_F(ProfileTest, EmailConfirmationChangesStateOnlyAfterTheServiceAnswers) {
    db::User me = independentAccount();
    me.fullName = QStringLiteral("سارا");
    auto info = std::make_shared<db::PersonalInfo>();
    info->email = QStringLiteral("old@example.com");
    me.infoId.setTarget(info);
    // Starts at 2 because the accepted request below sets 1, which makes a change visible.
    me.email_verified = 2;
    storeAccount(me);
    auto editor = makeEditor();

    // Refused: no toast, the e-mail state stays.
    serviceOverride(scope, "/v1/account/verify_email", 200,
                    Json{{"statusCode", 400}, {"message", "نامعتبر"}});
    editor->add(EmailVerificationRequested{QStringLiteral("new@example.com")});
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
    QTest::qWait(20);
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(account(*editor).email_verified, 2);
    // The counter rises only for accepted requests, so the refused one must leave it at 0.
    EXPECT_EQ(editor->state().emailRequestsConfirmed, 0);

    // Accepted: the state follows the service, the unsaved name edit survives, then the toast.
    account(*editor).fullName = QStringLiteral("سارا تازه");
    editor->add(EmailVerificationRequested{QStringLiteral("new@example.com")});
    // Waiting for the counter and not for a toast shows that the state has taken in the answer.
    ASSERT_TRUE(waitUntil([&] { return editor->state().emailRequestsConfirmed == 1; }));
    EXPECT_EQ(toasts, QStringList{kEmailSentToast});
    EXPECT_EQ(account(*editor).email_verified, 1);
    EXPECT_EQ(account(*editor).infoId.target()->email, QStringLiteral("new@example.com"));
    EXPECT_EQ(account(*editor).fullName, QStringLiteral("سارا تازه"));
    const Json sent = requestsTo("/v1/account/verify_email");
    // The refused request and the accepted one.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["body"], (Json{{"email", "new@example.com"}}));
    EXPECT_EQ(sent[1]["method"], "PUT");
    // The confirmation is also written to the local store, but without the name that was edited in
    // the form only.
    const auto stored = sync::currentUser(local, false);
    EXPECT_EQ(stored->email_verified, 1);
    EXPECT_EQ(stored->infoId.target()->email, QStringLiteral("new@example.com"));
    EXPECT_EQ(stored->fullName, QStringLiteral("سارا"));  // not saved yet
}

// Follows a picture from the upload through the account update to its removal, once refused and
// once accepted.
TEST_F(ProfileTest, PictureUploadAndRemoval) {
    db::User me = independentAccount();
    me.fullName = QStringLiteral("سارا");
    storeAccount(me);
    auto editor = makeEditor();
    std::vector<ProfileEditorStatus> seen;
    QObject::connect(editor.get(), &StateHolderBase::stateChanged,
                     [&] { seen.push_back(editor->state().status); });
    const QByteArray picture = jpegBytes();

    editor->add(ProfileImagePicked{picture});
    // Checked without waiting: the state changes while the event is being added, before the
    // service can answer.
    EXPECT_EQ(editor->state().status, ProfileEditorStatus::imageUploading);
    ASSERT_TRUE(waitUntil([&] { return editor->state().status == ProfileEditorStatus::imageUploaded; }));
    EXPECT_EQ(editor->state().pickedImage, picture);
    EXPECT_GT(editor->state().uploaded(), 0);
    // A copy of the image value, so it can still be compared after the removals.
    const auto image = account(*editor).image;
    ASSERT_TRUE(image && !image->isEmpty());
    EXPECT_EQ(sync::currentUser(local, false)->image, image);
    // After the upload a second request ties the picture to the account, and it must carry the
    // same value the account now holds.
    const Json set = requestsTo("/v1/account/profile");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0]["body"]["image"].get<std::string>(), image->toStdString());
    const Json start = requestsTo("/v1/upload/start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["body"]["type"], 1);
    // The temporary file of the upload is gone once the picture is set.
    EXPECT_TRUE(QDir(deps.tempFolder).entryList(QDir::Files).isEmpty());

    // Removal without an answer changes nothing; with one the image goes, the picked bytes stay.
    serviceOverride(scope, "/v1/account/profile", 200, Json{{"statusCode", 500}, {"message", "x"}});
    editor->add(ProfileImageRemoveRequested{});
    // The first request to this path set the picture, the second is the refused removal.
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/v1/account/profile").size() == 2; }));
    QTest::qWait(20);
    EXPECT_EQ(account(*editor).image, image);
    // The status is imageUploaded before and after the removal, so waiting for it would end at
    // once. An emptied list makes the next state change visible instead.
    seen.clear();
    editor->add(ProfileImageRemoveRequested{});
    ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(editor->state().status, ProfileEditorStatus::imageUploaded);
    EXPECT_FALSE(account(*editor).image.has_value());
    EXPECT_EQ(editor->state().pickedImage, picture);
}

TEST_F(ProfileTest, FailedPictureUploadReturnsToNormalWithAToast) {
    db::User me = independentAccount();
    storeAccount(me);
    auto editor = makeEditor();
    // Fails the first step of the upload, then the last one, where the file is already sent but
    // the account cannot be updated. Both must end alike.
    for (const char *failing : {"/v1/upload/start", "/v1/account/profile"}) {
        SCOPED_TRACE(failing);
        toasts.clear();
        serviceOverride(scope, failing, 200, Json{{"statusCode", 500}, {"message", "x"}});
        editor->add(ProfileImagePicked{jpegBytes()});
        // The status left normal while the event was added, so this wait cannot end on the old
        // state.
        ASSERT_TRUE(waitUntil([&] { return editor->state().status == ProfileEditorStatus::normal; }));
        EXPECT_EQ(toasts, QStringList{kUploadFailedToast});
        EXPECT_FALSE(editor->state().pickedImage.has_value());
        EXPECT_FALSE(account(*editor).image.has_value());
        // The temporary file has to go on the failing paths as well.
        EXPECT_TRUE(QDir(deps.tempFolder).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(ProfileTest, LoadMovesTheMapOnlyToAStoredPoint) {
    db::User me = independentAccount();
    storeAccount(me);
    auto editor = makeEditor();
    // The map moves after a delay, here set to 0, so a wrong move would show within this wait.
    QTest::qWait(20);
    EXPECT_FALSE(editor->state().mapController->lastMove());

    db::User withPoint = *local.currentUser;
    withPoint.locationId.setTarget(db::Location(36.3, 59.6));
    // Saved with its relations, because the point is a record of its own that the account only
    // refers to.
    sync::saveEntityWithRelations(users(), withPoint);
    auto second = makeEditor();
    // Waited for separately: makeEditor waits for the status only, and the map may move later.
    ASSERT_TRUE(waitUntil([&] { return second->state().mapController->lastMove().has_value(); }));
    EXPECT_DOUBLE_EQ(second->state().mapController->lastMove()->centre.lat, 36.3);
    EXPECT_DOUBLE_EQ(second->state().mapController->camera().centre().lng, 59.6);
    EXPECT_DOUBLE_EQ(second->state().mapController->camera().zoom(), 14);
}

}  // namespace

namespace {

// The start point comes from the account's own point, else from a search for the city's title,
// else from the default.
TEST_F(ProfileTest, MapStartPointFromThePointTheCityOrTheDefault) {
    qputenv("KELVARO_GEOCODER_URL", (serviceBaseUrl(scope) + "geocoder").toUtf8());
    const Json mashhad = {
        {"lat", "36.29"}, {"lon", "59.61"}, {"display_name", "مشهد"}, {"address", Json::object()}};
    const Json broken = {{"lat", "x"}, {"lon", "y"}, {"display_name", "?"}, {"address", Json::object()}};
    serviceControl(
        scope, "POST", "/__state",
        {{"data", {{"places", {{"مشهد", Json::array({mashhad})}, {"خراب", Json::array({broken})}}}}}});
    struct Case {
        const char *name;
        std::optional<db::Location> point;
        QString city;
        double lat, lng;
    };
    // The first case has both a point and a findable city and expects 30.1, 50.2, so the own point
    // wins over 36.29, 59.61. A result whose numbers cannot be read falls back to the default just
    // as no result does.
    const std::vector<Case> cases = {
        {"own point", db::Location(30.1, 50.2), QStringLiteral("مشهد"), 30.1, 50.2},
        {"city found", std::nullopt, QStringLiteral("مشهد"), 36.29, 59.61},
        {"unreadable numbers", std::nullopt, QStringLiteral("خراب"), kDefaultMapLat, kDefaultMapLng},
        {"no result", std::nullopt, QStringLiteral("ناکجا"), kDefaultMapLat, kDefaultMapLng},
        {"no city", std::nullopt, QString(), kDefaultMapLat, kDefaultMapLng},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::User account;
        if (c.point) account.locationId.setTarget(*c.point);
        // An empty title leaves the relation unset, which makes the case without a city.
        if (!c.city.isEmpty()) {
            // The city is never stored; its title is all the search needs.
            db::City city;
            city.title = c.city;
            account.cityId.setTarget(city);
        }
        const profile::MapPoint start = runTask(profileMapStartPoint(account));
        EXPECT_DOUBLE_EQ(start.lat, c.lat);
        EXPECT_DOUBLE_EQ(start.lng, c.lng);
    }
    // A geocoder that cannot be reached gives the default point too.
    qputenv("KELVARO_GEOCODER_URL", "http://127.0.0.1:1/");
    // The same city that was found above, so only the failed connection can lead to the default
    // here.
    db::User account;
    db::City city;
    city.title = QStringLiteral("مشهد");
    account.cityId.setTarget(city);
    EXPECT_DOUBLE_EQ(runTask(profileMapStartPoint(account)).lat, kDefaultMapLat);
    qunsetenv("KELVARO_GEOCODER_URL");
}

}  // namespace
