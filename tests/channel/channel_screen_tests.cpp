// The channel editor's and settings' holders and pages over the stand-in, and the identity
// sheet's three outcomes with the real account service.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "account_fixture.h"
#include "common/widgets/app_text.h"
#include "common/widgets/identity_sheet.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "features/channel/channel_pages.h"
#include "data/sync/account_service.h"
#include "network/media_upload.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::channel;
using namespace kelvaro::test;

namespace {

// The braces fill Channel by position, so the order of its fields matters here: the id is second,
// the link fifth, and permission and agents close the list. Tests below count on the id "ch-1",
// the title and the link "amlak".
Channel existing(qint64 permission = 0, QStringList agents = {}) {
    return Channel{"*", "ch-1", "کانال املاک", "", "amlak", "", permission, agents};
}

// Stores an account before each test and hands holders and pages pointers into itself. What they
// write to the channel slot or say in a toast can therefore be read straight from the fixture, and
// they must be gone before it is.
class ChannelScreens : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        me = storeAccount(independentAccount());
    }

    // Each call builds a new struct, yet all of them point at the same slot, toast list and
    // pending callback. Two screens opened one after the other in a test therefore share what the
    // first one changed.
    ChannelServices services() {
        ChannelServices s;
        s.hub = &hub;
        s.local = &local;
        s.myChannel = &mine;
        // The flag is dropped, so tests compare toast texts only.
        s.showToast = [this](const QString &text, bool) { toasts << text; };
        // The exchange hands the callback out and empties `pending` in one step, so it can be
        // taken once, and an empty `pending` proves that it was taken.
        s.takePendingResult = [this]() -> PageResultCallback { return std::exchange(pending, {}); };
        s.resultDelayMs = 20;
        return s;
    }
    std::size_t requestCount() { return serviceRequests(scope).size(); }
    // Needs at least one recorded request, as back() on an empty list is undefined.
    Json last() { return serviceRequests(scope).back(); }
    // The service holds the caller's channel as the cache does.
    void serveMine() {
        // Reads through `mine`, so a test must fill the slot before calling this and may only
        // empty it afterwards.
        serviceControl(scope, "POST", "/__state",
                       {{"data", {{"channel", {{"byOwner", {{"*", channelToJson(*mine)}}}}}}}});
    }

    db::User me;
    // Empty means that the account has no channel. Tests set it as the cached value and read it to
    // see what a holder stored or removed.
    std::optional<Channel> mine;
    QStringList toasts;
    PageResultCallback pending;
};

TEST_F(ChannelScreens, ANewChannelChecksItsLinkAndTitleBeforeSaving) {
    ChannelEditorStateHolder holder(services());
    holder.add(ChannelEditorStarted{});
    ASSERT_TRUE(waitUntil([&] { return holder.state().status == ChannelStatus::normal; }));
    EXPECT_FALSE(holder.state().channel);
    EXPECT_FALSE(holder.state().linkValid);
    EXPECT_EQ(holder.state().image->placeHolder, kChannelPlaceholder);
    // Counted once loading has settled, so the comparison further down covers only what saving and
    // link checking send.
    const std::size_t before = requestCount();
    // Link and title are both still empty here. The single toast about the link shows that the
    // link is checked first and that its failure ends the save.
    holder.add(ChannelSaveRequested{});
    EXPECT_EQ(toasts, QStringList{kLinkInvalid});
    // Three characters: invalid with no request.
    holder.state().linkText->text = "abc";
    holder.add(ChannelLinkChanged{"abc"});
    ASSERT_TRUE(waitUntil([&] { return !holder.state().linkValid; }));
    EXPECT_EQ(requestCount(), before);
    // No page is attached, so the test itself does both halves of typing: it sets the field's text
    // and then reports the change.
    holder.state().linkText->text = "abcd";
    holder.add(ChannelLinkChanged{"abcd"});
    // Four characters get past the local check that stopped three, so this time the service is
    // asked, and its answer turns the flag on.
    ASSERT_TRUE(waitUntil([&] { return holder.state().linkValid; }));
    EXPECT_EQ(last()["arrivedPath"], "/v1/channel/link_validator/abcd");
    // The valid link with no title.
    holder.add(ChannelSaveRequested{});
    EXPECT_EQ(toasts.back(), kTitleMissing);
    EXPECT_EQ(last()["arrivedPath"], "/v1/channel/link_validator/abcd");
    holder.state().titleText->text = "کانال من";
    holder.add(ChannelSaveRequested{});
    // A second press while the first runs sends nothing more.
    holder.add(ChannelSaveRequested{});
    ASSERT_TRUE(waitUntil([&] { return holder.state().status == ChannelStatus::close; }));
    int posts = 0;
    // Each request adds 1 when both comparisons hold and 0 otherwise, because += binds last. The
    // whole log is counted, so a second create would show wherever it stood.
    for (const Json &r : serviceRequests(scope)) posts += r["method"] == "POST" && r["path"] == "/v1/channel";
    EXPECT_EQ(posts, 1);
    // The slot was empty from the start, so only the finished save can have filled it.
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->link, "abcd");
}

TEST_F(ChannelScreens, AnAnswerForAnOlderLinkIsIgnored) {
    ChannelEditorStateHolder holder(services());
    holder.add(ChannelEditorStarted{});
    ASSERT_TRUE(waitUntil([&] { return holder.state().status == ChannelStatus::normal; }));
    serviceControl(scope, "POST", "/__control", Json{{"path", "/v1/channel/link_validator/good1"}, {"delayMs", 300}});
    holder.state().linkText->text = "good1";
    holder.add(ChannelLinkChanged{"good1"});
    // The field moved on to a text that is too short before the answer came.
    holder.state().linkText->text = "a/b";
    holder.add(ChannelLinkChanged{"a/b"});
    // 450 ms outlasts the 300 ms delay set above, so the answer for "good1" has had time to
    // arrive. A wait on a condition would not do, since the flag is meant to stay false
    // throughout.
    QTest::qWait(450);
    EXPECT_FALSE(holder.state().linkValid);
}

TEST_F(ChannelScreens, EditingStartsValidAndDeletionHandsTheOpenerTrueAfterClosing) {
    mine = existing();
    serveMine();
    ChannelEditorStateHolder holder(services());
    holder.add(ChannelEditorStarted{});
    ASSERT_TRUE(waitUntil([&] { return holder.state().status == ChannelStatus::normal; }));
    // The test sent no link change, so this validity comes from loading an existing channel, where
    // a new one starts as invalid.
    EXPECT_TRUE(holder.state().linkValid);
    EXPECT_EQ(holder.state().titleText->text, "کانال املاک");
    // An optional tells a callback that never ran from one that ran with false.
    std::optional<bool> heard;
    pending = [&](const QVariant &v) { heard = v.toBool(); };
    holder.add(ChannelDeleteRequested{});
    ASSERT_TRUE(waitUntil([&] { return holder.state().status == ChannelStatus::close; }));
    EXPECT_FALSE(mine);
    EXPECT_FALSE(pending);  // taken when the call was scheduled
    // A second wait is needed because the callback runs after resultDelayMs, once the close state
    // can already be seen.
    ASSERT_TRUE(waitUntil([&] { return heard.has_value(); }));
    EXPECT_TRUE(*heard);
}

TEST_F(ChannelScreens, SettingsMoveOnlyTheNearbyBitAndSendTheAgentsAsLoaded) {
    struct Case {
        qint64 start;
        bool on;
        qint64 sent;
    };
    // The nearby bit has the value 2. Switching it on makes 0 into 2 and leaves 2 alone; switching
    // it off makes 3 (binary 11) into 1 and leaves 5 (binary 101) alone, so the other bits
    // survive.
    for (const Case c : {Case{0, true, 2}, Case{3, false, 1}, Case{2, true, 2}, Case{5, false, 5}}) {
        SCOPED_TRACE(c.start);
        mine = existing(c.start, {"a-local", "a-unknown"});
        serveMine();
        // Every other run the page fetches it; else it reads the cached one, which stays whole.
        if (c.on) mine.reset();
        ChannelSettingsStateHolder holder(services());
        holder.add(ChannelSettingsStarted{});
        ASSERT_TRUE(waitUntil([&] { return holder.state().status == ChannelStatus::normal; }));
        ASSERT_TRUE(mine);
        EXPECT_EQ(mine->id, "ch-1");
        holder.add(NearbyVisibilityToggled{c.on});
        holder.add(ChannelSettingsSaveRequested{});
        ASSERT_TRUE(waitUntil([&] { return holder.state().status == ChannelStatus::close; })) << shown.join("|").toStdString() << holder.state().permission;
        // The test stores no record for either agent, and still both ids go back in the order they
        // were loaded.
        EXPECT_EQ(last()["body"], (Json{{"permission", c.sent}, {"agents", {"a-local", "a-unknown"}}}));
    }
    // Without a channel nothing is sent and the page says why.
    mine.reset();
    serviceControl(scope, "POST", "/__state", {{"data", {{"channel", {{"byOwner", Json::object()}}}}}});
    ChannelSettingsStateHolder holder(services());
    holder.add(ChannelSettingsStarted{});
    ASSERT_TRUE(waitUntil([&] { return holder.state().status == ChannelStatus::normal; }));
    const std::size_t before = requestCount();
    holder.add(ChannelSettingsSaveRequested{});
    // Gives a stray request time to turn up before the count is compared.
    QTest::qWait(50);
    EXPECT_EQ(requestCount(), before);
    // This message arrives in the base fixture's `shown`, not in `toasts`, which holds only what
    // went through the showToast callback.
    EXPECT_TRUE(shown.contains(sync::kChannelIncomplete));
}

TEST_F(ChannelScreens, PagesShowTheirTitlesButtonsAndWidth) {
    {
        ChannelEditorPage page(services(), ChannelPageHooks{});
        page.resize(1000, 700);
        page.show();
        // The buttons appear only once the channel has loaded, so their presence also marks the
        // end of loading.
        ASSERT_TRUE(waitUntil([&] { return !page.actionButtons().isEmpty(); }));
        EXPECT_EQ(page.pageTitle(), kNewChannelTitle);
        ASSERT_EQ(page.actionButtons().size(), 1);
        EXPECT_EQ(page.actionButtons()[0]->text(), "ثبت");
        // isVisibleTo asks whether the row would show if the page did, so the result does not hang
        // on the window itself being on screen.
        EXPECT_FALSE(page.validityRow()->isVisibleTo(&page));
        EXPECT_EQ(sideSpaceFor(1000), 150);
        // 1000 less 150 on both sides leaves 700 for the content.
        EXPECT_EQ(page.content()->width(), 700);
    }
    mine = existing(2);
    serveMine();
    ChannelEditorPage page(services(), ChannelPageHooks{});
    page.resize(800, 600);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.actionButtons().size() == 2; }));
    EXPECT_EQ(page.pageTitle(), kEditChannelTitle);
    EXPECT_EQ(page.actionButtons()[0]->text(), "ویرایش");
    EXPECT_EQ(page.actionButtons()[1]->text(), "حذف");
    EXPECT_TRUE(page.validityRow()->isVisibleTo(&page));
    EXPECT_EQ(page.validityText()->fullText(), kLinkValid);
    EXPECT_EQ(page.linkField()->text(), "amlak");

    ChannelSettingsPage settings(services());
    settings.resize(800, 600);
    settings.show();
    ASSERT_TRUE(waitUntil([&] { return settings.holder()->state().status == ChannelStatus::normal; }));
    // The channel was made with permission 2, which is the nearby bit, so the switch starts on.
    EXPECT_TRUE(settings.nearbySwitch()->value());
}

TEST_F(ChannelScreens, APictureChosenIsUploadedAndTheSaveCarriesItsAddress) {
    // Declared first and so destroyed last: the directory deletes the picture with it, and the
    // page must be able to read the file until then.
    QTemporaryDir dir;
    const QString picture = dir.filePath("pic.png");
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture));
    ChannelServices s = services();
    s.media = std::make_shared<MediaUploader>(hub, [] { return std::optional<SessionTokens>(SessionTokens{"a1", "r1"}); });
    ChannelPageHooks hooks;
    // Answers with the path at once, so the click on the camera needs no file dialog.
    hooks.pickImageFile = [picture] { return picture; };
    ChannelEditorPage page(std::move(s), hooks);
    page.resize(1000, 700);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return !page.actionButtons().isEmpty(); }));
    auto *camera = page.findChild<QWidget *>("channelCameraButton");
    ASSERT_TRUE(camera);
    // A new channel's empty picture says how to choose one, until one is chosen.
    ASSERT_TRUE(page.pictureHint());
    EXPECT_EQ(page.pictureHint()->fullText(), kChannelPictureHint);
    // The built body is shown by its layout's queued show.
    EXPECT_TRUE(waitUntil([&] { return page.pictureHint()->isVisible(); }));
    QTest::mouseClick(camera, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        // Checks the item, then the optional address, then its text, because the first two may
        // still be missing while the upload runs.
        const auto &item = page.holder()->state().image;
        return item && item->url && !item->url->isEmpty();
    })) << "the picture never uploaded";
    EXPECT_FALSE(page.pictureHint()->isVisible());
    bool started = false;
    for (const Json &r : serviceRequests(scope)) started |= r["path"] == "/v1/upload/start";
    EXPECT_TRUE(started);
    page.holder()->state().titleText->text = "کانال من";
    page.holder()->state().linkText->text = "with-picture";
    page.holder()->add(ChannelLinkChanged{"with-picture"});
    ASSERT_TRUE(waitUntil([&] { return page.holder()->state().linkValid; }));
    page.holder()->add(ChannelSaveRequested{});
    ASSERT_TRUE(waitUntil([&] { return mine.has_value(); }));
    // The saved channel must carry the very address that the upload left in the state, not the
    // local path.
    EXPECT_EQ(mine->image, *page.holder()->state().image->url);
}

TEST_F(ChannelScreens, IdentitySheetMismatchFailureAndMatch) {
    // The nested braces make an object that maps the mobile number to the one national code that
    // matches it.
    serviceControl(scope, "POST", "/__state", {{"data", {{"channel", {{"national", {{"09121234567", "0012345679"}}}}}}}});
    sync::AccountService accounts(hub.apiClient(), local);
    auto sheet = std::make_shared<IdentityVerificationSheet>();
    int done = 0;
    initVerifyIdentityDialog(*sheet, [&] { ++done; }, "09121234567");
    // Captures the account service by reference. It is declared before the sheet and the view, so
    // it outlives both.
    sheet->verify = [&](QString mobile, QString code) { return accounts.verifyNationalCode(mobile, code); };
    sheet->showToast = [this](const QString &text, bool) { toasts << text; };
    sheet->settleMs = 10;
    sheet->slideMs = 30;
    int closed = 0;
    IdentityVerificationView view(sheet, [&] { ++closed; });
    view.resize(550, 380);
    view.show();
    EXPECT_EQ(view.mobileBox()->text(), "09121234567");
    EXPECT_EQ(view.actionButton()->text(), kIdentityCheck);

    view.codeField()->setText("1111111111");
    view.press();
    EXPECT_EQ(view.actionButton()->text(), kIdentityWaiting);
    EXPECT_FALSE(view.actionButton()->isButtonEnabled());
    // The wait for an answer begins within the first press, so this second one finds the check
    // running and the request count below stays at 1.
    view.press();  // ignored while the check runs
    ASSERT_TRUE(waitUntil([&] { return !sheet->waiting; }));
    EXPECT_EQ(requestsTo("/v1/jibit/set_national_code").size(), 1u);
    EXPECT_EQ(toasts, QStringList{kIdentityMismatch});
    EXPECT_EQ(view.actionButton()->text(), kIdentityCheck);

    // An answer without a data field counts as a failed check, neither match nor mismatch. It
    // serves one call, so the later press reaches the normal check.
    serviceControl(scope, "POST", "/__control", Json{{"path", "/v1/jibit/set_national_code"}, {"body", {{"x", 1}}}});
    view.codeField()->setText("0012345679");
    view.press();
    ASSERT_TRUE(waitUntil([&] { return !sheet->waiting; }));
    // Longer than the 10 ms settle and 30 ms slide together, so a wrong move to the next page
    // would have finished by now.
    QTest::qWait(60);
    EXPECT_EQ(sheet->page, 0);
    // The one toast is still the mismatch from before: a failed check adds none here.
    EXPECT_EQ(toasts.size(), 1);

    // The code is still in the field, so pressing again is enough to retry after a failure.
    view.press();
    ASSERT_TRUE(waitUntil([&] { return sheet->page == 1; }));
    EXPECT_EQ(view.actionButton()->text(), kIdentityDone);
    EXPECT_TRUE(local.currentUser->identityVerified.value_or(false));
    // A match alone does not report completion. The next press, on the done button, both closes
    // the sheet and runs the callback.
    EXPECT_EQ(done, 0);
    view.press();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(done, 1);
}

}  // namespace
