// The account pages offscreen: what the profile form shows to whom, the e-mail suffix and its
// restore on save, and screenshots of the profile page, the lock and the devices page.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "account_fixture.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/map/location_preview_map.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "features/device_list/device_list_page.h"
#include "features/lock/app_lock_dialog.h"
#include "features/profile/profile_page.h"
#include "run_task.h"
#include "scoped_setting.h"

using namespace kelvaro;
using namespace kelvaro::profile;
using namespace kelvaro::sync;
using namespace kelvaro::test;

namespace {

// Creates the folder beside the test program; mkpath also succeeds when it already exists. A
// failure is not reported here but shows up when the caller's save returns false.
QString screenshotPath(const QString &name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screens");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

// Opens the profile page with hooks that record instead of act: toasts, closes and map queries are
// kept in the members for the tests to read. Each test gets a new fixture, so the counts start at
// zero.
class PageTest : public AccountTest {
protected:
    ProfilePage *openProfile(QWidget *host) {
        auto service = std::make_unique<AccountService>(hub.apiClient(), local);
        ProfileEditorDeps deps = defaultProfileEditorDeps(hub, local);
        deps.toast = [this](const QString &text, bool) { toasts << text; };
        deps.mapDelay = std::chrono::milliseconds(0);
        auto editor = std::make_unique<ProfileEditorHolder>(*service, deps);
        // The editor is built on a reference to the service and takes ownership afterwards. Moving
        // the pointer first would leave nothing to dereference, while moving it now keeps the
        // object at the same address, so the reference stays good.
        editor->adoptService(std::move(service));
        ProfilePageHooks hooks;
        hooks.closePage = [this] { ++closes; };
        // The callback for the chosen point is dropped, so a test that needs a picked place sends
        // the event to the editor itself.
        hooks.openMap = [this](const QString &query, std::function<void(profile::MapPoint)>) { mapQueries << query; };
        auto *page = new ProfilePage(std::move(editor), hooks, host);
        // EXPECT and not ASSERT, because gtest's fatal checks need a function that returns void.
        // The page belongs to the host, which must outlive its use.
        EXPECT_TRUE(waitUntil([&] { return page->editor().state().status == ProfileEditorStatus::normal; }));
        return page;
    }

    // Replaces the text through key events, as a user would, so the page sees an edit and not a
    // text set by program. The Delete key clears the selected old text and does nothing in an
    // empty field.
    void typeInto(AppTextField *field, const QString &text) {
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(field->lineEdit(), text);
    }

    QStringList toasts;
    int closes = 0;
    QStringList mapQueries;
    // Map tiles from the stand-in's tile route.
    ScopedSetting tiles{"KELVARO_TILES_URL", serviceBaseUrl(scope).toUtf8()};
};

TEST(ProfileScroll, TappedFieldScrollsOnlyPastOneHundred) {
    struct Case {
        int scrolled, fieldTop, viewport;
        std::optional<int> target;
    };
    // 100 itself still counts as not scrolled, so the first two cases give no target. From 120 the
    // target 750 leaves the field 150 below the top of the view; the same distance from a field at
    // 100 would give -50, and the expected result is 0.
    const std::vector<Case> cases = {
        {80, 900, 500, std::nullopt}, {100, 900, 500, std::nullopt}, {120, 900, 500, 750}, {400, 100, 500, 0}};
    for (const Case &c : cases) EXPECT_EQ(profileScrollTarget(c.scrolled, c.fieldTop, c.viewport), c.target) << c.scrolled;
}

TEST_F(PageTest, IndependentProfileScreenshotAndEmailSuffix) {
    db::User me = independentAccount();
    me.fullName = QStringLiteral("سارا رضایی");
    me.businessName = QStringLiteral("املاک آفتاب");
    me.unionCode = QStringLiteral("12345");
    me.cityId.setTarget(storeCity(QStringLiteral("c-1"), QStringLiteral("تهران")));
    auto info = std::make_shared<db::PersonalInfo>();
    info->email = QStringLiteral("sara@example.com");
    info->mobile1 = QStringLiteral("09120000001");
    me.infoId.setTarget(info);
    me.email_verified = 2;
    me.locationId.setTarget(db::Location(35.75, 51.41));
    // The account is stored before the page opens, because the editor loads its first state from
    // the local store.
    storeAccount(me);

    QWidget host;
    host.resize(900, 1500);
    host.setLayoutDirection(Qt::RightToLeft);
    auto *page = openProfile(&host);
    // The host has no layout, so the page has to be given its size by hand.
    page->resize(host.size());
    host.show();
    QCoreApplication::processEvents();

    // isVisibleTo asks whether the widget would show if the page did, so the answer does not
    // depend on the offscreen host.
    EXPECT_TRUE(page->field(QStringLiteral("business_name"))->isVisibleTo(page));
    EXPECT_TRUE(page->cityBox()->isVisibleTo(page));
    EXPECT_TRUE(page->mapSection()->isVisibleTo(page));
    // The mobile number is shown but cannot be edited here.
    EXPECT_FALSE(page->field(QStringLiteral("mobile"))->lineEdit()->isEnabled());
    EXPECT_EQ(page->field(QStringLiteral("email"))->text(), QStringLiteral("sara@example.com"));
    EXPECT_NE(page->emailSuffix()->findChild<QWidget *>(QStringLiteral("emailVerified")), nullptr);
    ASSERT_NE(page->mapPreview(), nullptr);
    const MapTileLayer &tiles = page->mapPreview()->tileLayer();
    // An idle layer may just not have asked for anything yet, so the wait also needs at least one
    // loaded tile. Without it the screenshot could be taken over an empty map.
    EXPECT_TRUE(waitUntil([&] { return !tiles.loadedTiles().empty() && tiles.idle(); }));
    ASSERT_TRUE(page->grab().save(screenshotPath(QStringLiteral("profile_page.png"))));

    // A new e-mail offers the confirmation; typing back the old one restores its state.
    auto *email = page->field(QStringLiteral("email"));
    typeInto(email, QStringLiteral("new@example.com"));
    EXPECT_TRUE(page->emailEdited());
    EXPECT_NE(page->emailSuffix()->findChild<QWidget *>(QStringLiteral("emailConfirm")), nullptr);
    typeInto(email, QStringLiteral("sara@example.com"));
    // The edited state comes from comparing with the account's address and not from a key having
    // been pressed, so typing the old text back clears it.
    EXPECT_FALSE(page->emailEdited());
    EXPECT_NE(page->emailSuffix()->findChild<QWidget *>(QStringLiteral("emailVerified")), nullptr);

    // Saving an unconfirmed e-mail puts the confirmed one back before sending.
    typeInto(email, QStringLiteral("other@example.com"));
    page->submitProfileForm();
    // Read straight after the submit and before any waiting, which shows that the address is put
    // back before the request is answered.
    EXPECT_EQ(email->text(), QStringLiteral("sara@example.com"));
    ASSERT_TRUE(waitUntil([&] { return closes == 1; }));
    const auto stored = sync::currentUser(local, false);
    EXPECT_EQ(stored->infoId.target()->email, QStringLiteral("sara@example.com"));
    // The state remains 2, as set above: the abandoned address did not cost the confirmed one its
    // confirmation.
    EXPECT_EQ(stored->email_verified, 2);
}

TEST_F(PageTest, MemberSeesOnlyTheCommonRows) {
    db::User agency = independentAccount();
    agency.serverId = QStringLiteral("agency");
    // The agency has to be stored before the member, whose parent link below needs the id that
    // storing gives it. That lookup takes the first user in the box, so nobody else may be stored
    // ahead of it.
    storeAccount(agency, false);
    db::User member;
    member.serverId = QStringLiteral("m");
    member.accountKind = db::AccountKind::agent;
    member.fullName = QStringLiteral("علی");
    member.parentId.setTargetId(users().box<db::User>().getAll().front().id);
    storeAccount(member);
    QWidget host;
    host.resize(700, 1000);
    auto *page = openProfile(&host);
    host.show();
    QCoreApplication::processEvents();
    for (const char *hidden :
         {"business_name", "union_code", "site", "telegram", "instagram", "address", "details"}) {
        EXPECT_FALSE(page->field(QString::fromLatin1(hidden))->isVisibleTo(page)) << hidden;
    }
    for (const char *shown :
         {"name_family", "mobile", "mobile_1", "mobile_2", "phone_1", "phone_2", "email"}) {
        EXPECT_TRUE(page->field(QString::fromLatin1(shown))->isVisibleTo(page)) << shown;
    }
    EXPECT_FALSE(page->cityBox()->isVisibleTo(page));
    EXPECT_FALSE(page->mapSection()->isVisibleTo(page));
    // For a member the preview is not built at all, not just hidden, so code that uses mapPreview
    // must allow for null.
    EXPECT_EQ(page->mapPreview(), nullptr);
    // A member without a city can save, but the back action asks for one.
    page->backAction();
    EXPECT_EQ(closes, 0);
}

TEST_F(PageTest, MapPreviewShowsTheAccountsPlaceAndFollowsTheEditor) {
    db::User me = independentAccount();
    me.locationId.setTarget(db::Location(35.75, 51.41));
    storeAccount(me);
    QWidget host;
    host.resize(800, 1400);
    auto *page = openProfile(&host);
    page->resize(host.size());
    host.show();
    QCoreApplication::processEvents();

    LocationPreviewMap *preview = page->mapPreview();
    ASSERT_NE(preview, nullptr);
    // The preview and the editor's state share one controller, which is how a change in the editor
    // moves this map without a new widget.
    EXPECT_EQ(preview->sharedController(), page->editor().state().mapController);
    EXPECT_EQ(preview->camera().centre(), mapPointAt(35.75, 51.41));
    EXPECT_DOUBLE_EQ(preview->camera().zoom(), 14);
    ASSERT_EQ(preview->markers().size(), 1u);
    EXPECT_EQ(preview->markers()[0].point, mapPointAt(35.75, 51.41));
    EXPECT_EQ(preview->height(), 300);
    ASSERT_TRUE(waitUntil([&] { return !preview->tileLayer().loadedTiles().empty() && preview->tileLayer().idle(); }));
    // The tiles are taken at the level of the camera's zoom, 14, so a tile from another level
    // would mean that the layer loaded for a different view.
    for (const TileKey &k : preview->tileLayer().loadedTiles()) EXPECT_EQ(k.z, 14);
    ASSERT_TRUE(preview->grab().save(screenshotPath(QStringLiteral("profile_map_preview.png"))));

    // The map button opens the map page at the account's own point.
    page->openMapPicker();
    ASSERT_TRUE(waitUntil([&] { return !mapQueries.isEmpty(); }));
    const Json query = Json::parse(mapQueries[0].toStdString());
    EXPECT_EQ(query["selectable"], true);
    // The query puts longitude first, 51.41 then 35.75, while db::Location and
    // ProfileMapPointChosen in this test take latitude first. Mixing the two orders would move the
    // point.
    EXPECT_EQ(query["place"]["coordinates"], Json::array({51.41, 35.75}));

    // A place picked on the map page moves the camera and the marker of the same preview.
    page->editor().add(ProfileMapPointChosen{36.3, 59.6});
    QCoreApplication::processEvents();
    // The pointer must be the same as before: the new place updates the existing widget, and a
    // rebuilt one would leave the earlier pointer dangling.
    EXPECT_EQ(page->mapPreview(), preview);
    EXPECT_EQ(preview->camera().centre(), mapPointAt(36.3, 59.6));
    EXPECT_EQ(preview->markers()[0].point, mapPointAt(36.3, 59.6));
    // Later states do not open the map again.
    EXPECT_EQ(mapQueries.size(), 1);
}

TEST(LockScreenshot, LockDialogOverTheDesk) {
    QWidget window;
    window.resize(1000, 700);
    window.setLayoutDirection(Qt::RightToLeft);
    lock::LockSettings settings;
    settings.locked = true;
    settings.lockPassword = *lock::hashLockPasscode(QStringLiteral("1234"));
    // Switched on so that the picture also shows the lock with its biometric side.
    settings.canUnlockUsingFingerprint = true;
    auto *lockView = lock::lockWindowBeforeDesk(&window, [&] { return settings; });
    ASSERT_NE(lockView, nullptr);
    window.show();
    // One digit makes the picture show a filled box beside empty ones. The code stays incomplete,
    // so no check starts and the lock is still there for the grab.
    QTest::keyClicks(lockView->boxes()[0], QStringLiteral("1"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.grab().save(screenshotPath(QStringLiteral("app_lock.png"))));
}

TEST_F(PageTest, DevicesPageScreenshot) {
    db::User me = independentAccount();
    storeAccount(me);
    Json list = Json::array();
    // Raised before each use, so the devices are numbered 1 to 3, and their last_seen values lie
    // 86400 seconds, one day, apart.
    int n = 0;
    for (int platform : {64, 128, 256}) {
        // Named first: GCC 12 at -O3 warns falsely (-Wrestrict) on "x" + std::to_string(...).
        const std::string id = std::to_string(++n);
        list.push_back({{"_id", "d" + id},
                        {"app", "Kelvaro 7.2." + std::to_string(n)},
                        {"model", "Device " + std::to_string(n)},
                        {"ip", "10.0.0." + std::to_string(n)},
                        {"last_seen", 1767000000 + n * 86400},
                        {"platform", platform}});
    }
    // The service must hold the list before the page is created, since the page asks for it on its
    // own and the test sends no reload.
    serviceControl(scope, "POST", "/__state", {{"data", {{"devices", {{"mine", list}}}}}});
    QWidget host;
    host.resize(900, 600);
    host.setLayoutDirection(Qt::RightToLeft);
    auto *page = device_list::createDeviceListPage(hub.apiClient(), local, QStringLiteral("{}"), &host);
    page->resize(host.size());
    host.show();
    // The cards arrive with the service's answer, so the title check and the screenshot wait until
    // one card per device is there.
    ASSERT_TRUE(waitUntil([&] { return page->cards().size() == 3; }));
    EXPECT_EQ(page->title(), QStringLiteral("دستگاه های من"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(page->grab().save(screenshotPath(QStringLiteral("device_list.png"))));
}

}  // namespace

// With a picture, the badge opens the picture's menu in the wide sheet; its remove entry closes
// the sheet and then removes the picture.
TEST_F(PageTest, AvatarMenuInTheWideSheetRemovesThePicture) {
    db::User me = independentAccount();
    me.image = QStringLiteral("https://example.invalid/me.webp");
    storeAccount(me);
    QWidget host;
    host.resize(900, 900);
    auto *page = openProfile(&host);
    page->resize(host.size());
    host.show();
    QCoreApplication::processEvents();

    // The sheet goes away after closing, so it is held in a QPointer and can be tested for null
    // further down.
    QPointer<SheetRoute> sheet = page->openAvatarMenu();
    ASSERT_TRUE(sheet);
    // The click below needs the sheet fully open, with its rows at their final place.
    ASSERT_TRUE(waitUntil([&] { return sheet->progress() >= 1.0; }));
    QList<MenuRow *> rows = sheet->findChildren<MenuRow *>();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->entry().label, QStringLiteral("انتخاب تصویر"));
    EXPECT_EQ(rows[1]->entry().label, QStringLiteral("حذف تصویر"));
    // The host is 900 wide, so a limit of 500 shows that the sheet keeps its own width and does
    // not stretch across the page.
    EXPECT_LE(rows[1]->width(), 500);
    QTest::mouseClick(rows[1], Qt::LeftButton);
    // Null has to be tested first: the sheet may be deleted between two polls, and asking it for
    // its progress would then follow a null pointer.
    EXPECT_TRUE(waitUntil([&] { return sheet.isNull() || sheet->progress() <= 0.0; }));
    ASSERT_TRUE(waitUntil([&] {
        // This local name hides the fixture's own scope inside the lambda. The state's scope may
        // be empty, so it is checked before the account is read, and the wait goes on until the
        // image is gone.
        const auto &scope = page->editor().state().scope;
        return scope && !scope->account.image;
    }));
}
