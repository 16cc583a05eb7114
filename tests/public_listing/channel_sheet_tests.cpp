// The channel post sheet and the public link dialog on screen (offscreen), against a real store
// and the stand-in service over loopback: the pages walked by the mouse, the request bodies,
// the stored listing status, when the done callbacks run, and copy, share and preview reaching
// their recorders.

#include "listing_sheet_fixture.h"
#include "../helpers/url_recorder.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Each case stores a file, opens a view on it through the fixture and drives it with clicks, while
// city and district are set through the editor's own functions. Page moves and service answers
// arrive through the event loop, so a case waits for them before it reads the result. Results are
// compared in the widgets, in the request bodies the service received and in the status kept in
// the store. The fixture's counters and recorders show which callbacks, toasts and messages came
// out of it.
class ChannelSheetTest : public ListingSheetTest {};

TEST_F(ChannelSheetTest, ThePostWalksItsPagesSendsWhatWasChosenAndFinishesOnLeavingTheDonePage) {
    const db::FileItem item = storeFile(QStringLiteral("f-1"));
    ListingEditorView *v = openPost(item);
    ASSERT_TRUE(v);
    // Short times keep the case quick. The notice is looked at right after the click with no wait
    // in between, so it must last longer than the click itself, and it must be gone well inside
    // the 3000 ms wait.
    v->editor().noticeMs = 50;
    v->editor().pageMoveMs = 1;
    v->editor().settleMs = 1;
    EXPECT_EQ(v->titleView()->fullText(), QStringLiteral("محله فایل"));
    // The managing account has no city here: the first page asks for one.
    EXPECT_EQ(v->cityButton()->text(), QStringLiteral("انتخاب شهر"));
    click(v->mainButton());
    EXPECT_TRUE(v->noticeView()->isVisible());
    EXPECT_EQ(v->noticeView()->fullText(), kChooseDistrictNotice);
    EXPECT_EQ(v->shownPage(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !v->noticeView()->isVisible(); }, 3000));

    // City before district: choosing a city clears the district, so the other order would leave
    // the first page without one and the next click would only show the notice.
    chooseListingCity(v->editor(), *sync::storedCities(local).begin());
    chooseListingDistrict(v->editor(), sync::publicDistrictFromJson(district("pd-1", "ونک")));
    EXPECT_EQ(v->cityButton()->text(), QStringLiteral("شهر : تهران"));
    EXPECT_EQ(v->districtButton()->text(), QStringLiteral("محله : ونک"));
    click(v->mainButton());
    // An assertion rather than an expectation, because the same main button does something else on
    // each page and later clicks on the wrong page would give misleading failures.
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(v, 1); }, 3000));
    EXPECT_EQ(v->titleView()->fullText(), QStringLiteral("نمایش تصاویر در کانال"));
    // Tap order is the order sent; a second tap takes a photo out again.
    ASSERT_EQ(v->documentCells().size(), 2);
    // Cell 0 is a.jpg and cell 1 is b.jpg. The four taps give [b], then [b, a], then [b], then [b,
    // a] again, so a photo put back goes to the end of the list and not to its old place.
    click(v->documentCells()[1]);
    click(v->documentCells()[0]);
    click(v->documentCells()[0]);
    click(v->documentCells()[0]);
    EXPECT_EQ(v->editor().media, (std::vector<QString>{"http://127.0.0.1:1/b.jpg", "http://127.0.0.1:1/a.jpg"}));

    click(v->mainButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(v, 2); }, 3000));
    EXPECT_FALSE(v->chooseAreaButton()->isVisible());
    // No stored point and no stored location: the preview waits over Tehran.
    EXPECT_EQ(v->preview()->point(), (MapPoint{std::nullopt, 35.7219, 51.3347}));
    // Turning the switch on sets the flag and brings out the area button, but chooses no point
    // yet; the preview's Tehran position is not stored in the editor.
    click(v->mapSwitchRow());
    EXPECT_TRUE(v->editor().showOnMap);
    EXPECT_TRUE(v->chooseAreaButton()->isVisible());
    // The map's result comes as a QVariant. One that holds a string instead of a MapPoint must
    // leave the point unset, or a wrong place could be posted.
    v->applyMapResult(QVariant(QStringLiteral("no point")));
    EXPECT_FALSE(v->editor().point);
    // A real MapPoint moves the preview, and the same 35.75 and 51.4 must turn up as public_map in
    // the request below.
    v->applyMapResult(QVariant::fromValue(MapPoint{std::nullopt, 35.75, 51.4}));
    EXPECT_EQ(v->preview()->point(), (MapPoint{std::nullopt, 35.75, 51.4}));

    click(v->mainButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(v, 3); }, 3000));
    EXPECT_EQ(v->mainButton()->text(), QStringLiteral("لینک عمومی"));
    // Both the field and the editor are checked, because the text sent is taken from the editor
    // and a field filled alone would post no description.
    click(v->copyTextButton());
    EXPECT_EQ(v->descriptionField()->text(), QStringLiteral("نورگیر و دنج"));
    EXPECT_EQ(v->editor().description, QStringLiteral("نورگیر و دنج"));

    // On page 3 the main button posts instead of just turning the page. Page 4 comes only after
    // the service has answered, hence the longer wait.
    click(v->mainButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(v, 4); }, 5000));
    // The whole list is compared, so this also proves that exactly one post was sent. The photos
    // stand in tap order, b before a.
    EXPECT_EQ(bodiesOf("/v1/channel/property_add"),
              (std::vector<Json>{{{"channel_id", "ch-1"},
                                  {"property_id", "f-1"},
                                  {"public_media", {"http://127.0.0.1:1/b.jpg", "http://127.0.0.1:1/a.jpg"}},
                                  {"public_description", "نورگیر و دنج"},
                                  {"public_district", "pd-1"},
                                  {"public_map", {{"lat", 35.75}, {"lng", 51.4}}}}}));
    EXPECT_EQ(storedStatus(item.file.id), db::AdStatus::published);
    EXPECT_EQ(v->doneText()->fullText(), kChannelPostDone);
    EXPECT_EQ(v->mainButton()->text(), QStringLiteral("خُب!"));
    // The file is already published here, yet the callback has not run: it belongs to leaving the
    // done page, not to the post's success.
    EXPECT_EQ(done, 0);
    // Taken before the click, since the sheet may be gone afterwards. A QPointer turns null when
    // its object is destroyed, which is what the last wait looks for.
    QPointer<SearchDialog> dialog = sheet->dialog;
    click(v->mainButton());
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog; }, 3000));
}

TEST_F(ChannelSheetTest, AFailedPostStaysOnItsPageAndLeavingAtTheStartCallsNothing) {
    const db::FileItem item = storeFile(QStringLiteral("f-2"));
    ListingEditorView *v = openPost(item);
    ASSERT_TRUE(v);
    v->editor().pageMoveMs = 1;
    chooseListingCity(v->editor(), *sync::storedCities(local).begin());
    chooseListingDistrict(v->editor(), sync::publicDistrictFromJson(district("pd-1", "ونک")));
    // Starts on page 0, and each click moves one page on. Photos, map and description are left
    // empty, as only the first page needs a choice.
    for (int page = 1; page <= 3; ++page) {
        click(v->mainButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(v, page); }, 3000));
    }
    // The HTTP status is 200 and the failure stands in the body's statusCode, so the body has to
    // be read to notice it. Set after the walk, just before the click that posts.
    serviceOverride(scope, "/v1/channel/property_add", 200, Json{{"statusCode", 500}, {"message", "خطا"}});
    click(v->mainButton());
    // The request is waited for first, because a busy flag that is off does not by itself show
    // that a post was sent and answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo("/v1/channel/property_add").size() == 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v->editor().busy; }, 5000));
    EXPECT_EQ(v->shownPage(), 3);
    EXPECT_TRUE(v->mainButton()->isButtonEnabled());
    EXPECT_FALSE(v->busyRing()->isVisible());
    EXPECT_EQ(storedStatus(item.file.id), db::AdStatus::unpublished);
    EXPECT_EQ(shown, QStringList{QStringLiteral("خطا")});

    // Back to the first page, then back once more: the sheet ends with no callback.
    QPointer<SearchDialog> dialog = sheet->dialog;
    // From page 3 the back button passes pages 2, 1 and 0, one click each. Each page is awaited so
    // that no click lands in the middle of a move.
    for (int page = 2; page >= 0; --page) {
        click(v->backButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return v->shownPage() == page; }, 3000));
    }
    click(v->backButton());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog; }, 3000));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(storedStatus(item.file.id), db::AdStatus::unpublished);
}

TEST_F(ChannelSheetTest, PostingAFileChecksTheChannelTheServerIdAndTheIdentityFirst) {
    // An empty server id makes this file a draft: it exists in the store but has nothing the
    // channel could refer to.
    const db::FileItem draft = storeFile(QString());
    const db::FileItem item = storeFile(QStringLiteral("f-1"));
    int finished = 0;
    auto finish = [&finished] { ++finished; };

    std::optional<Channel> none;
    postFileToChannel(host.get(), item, accountScope(), {&hub, &local, &none, {}}, finish);
    EXPECT_EQ(toasts(), QStringList{sync::kChannelIncomplete});
    // Only the last toast is compared, since the one from the missing channel is still in the
    // list.
    postFileToChannel(host.get(), draft, accountScope(), services(), finish);
    EXPECT_EQ(toasts().last(), kDraftFileToast);
    EXPECT_TRUE(host->findChildren<SearchDialog *>().isEmpty());

    // An unverified account passes the check first; verified, the same action opens the sheet.
    db::User unverified = account;
    unverified.identityVerified = false;
    storeAccount(unverified);
    int checks = 0;
    dialogs.identityCheck = [&](QWidget *, const db::User &, std::function<void()> onVerified) {
        ++checks;
        ASSERT_TRUE(users().markIdentityVerified());
        onVerified();
    };
    postFileToChannel(host.get(), item, accountScope(), services(), finish);
    EXPECT_EQ(checks, 1);
    ASSERT_TRUE(editorView());
    EXPECT_EQ(editorView()->editor().fileId, QStringLiteral("f-1"));
    // Opening the sheet posts nothing, and finish has not run in any of the three calls: neither a
    // refusal nor an opened sheet counts as finished.
    EXPECT_TRUE(requestsTo("/v1/channel/property_add").empty());
    EXPECT_EQ(finished, 0);
}

TEST_F(ChannelSheetTest, ThePublicLinkDialogShowsPostsAndWithdrawsTheLink) {
    UrlRecorder urls;
    const db::FileItem item = storeFile(QStringLiteral("f-1"));
    const QString site = QStringLiteral("https://kelvaro.ir/");

    std::optional<Channel> none;
    EXPECT_FALSE(openPublicLinkPanel(host.get(), item, accountScope(), {&hub, &local, &none, {}}, site));
    EXPECT_EQ(toasts(), QStringList{sync::kChannelIncomplete});

    // Not yet on the channel: the picture and the details button only.
    ASSERT_TRUE(openPublicLinkPanel(host.get(), item, accountScope(), services(), site));
    // value(0) gives a null pointer when no such view is open, so the next line reports it instead
    // of the case reading past an empty list.
    auto *link = open<PublicLinkSheetView>().value(0);
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->linkBox()->isVisible());
    // The model has the address from the start; before the post just the box that shows it is
    // hidden.
    EXPECT_EQ(link->sheet().panel->link, QStringLiteral("https://kelvaro.ir/amlak/2051"));

    // Posting from the details button shows the link when the post sheet is left.
    click(link->detailsButton());
    ListingEditorView *v = editorView();
    ASSERT_TRUE(v);
    // Loading fills the editor's district from the service's answer, so the choices below wait
    // until it is over and cannot be overwritten.
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->editor().loaded; }, 5000));
    v->editor().pageMoveMs = 1;
    v->editor().settleMs = 1;
    chooseListingCity(v->editor(), *sync::storedCities(local).begin());
    chooseListingDistrict(v->editor(), sync::publicDistrictFromJson(district("pd-1", "ونک")));
    for (int page = 1; page <= 4; ++page) {
        click(v->mainButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(v, page); }, 5000));
    }
    // The post has succeeded by now, but the dialog underneath changes only when the post sheet is
    // left. Here that happens with the back button, which on the done page finishes just as the
    // main button does.
    EXPECT_FALSE(link->linkBox()->isVisible());
    click(v->backButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return link->linkBox()->isVisible(); }, 3000));
    // The label's text goes through leftToRightShown, while share, preview and copy below must
    // hand out the bare address.
    EXPECT_EQ(link->linkText()->fullText(), leftToRightShown(QStringLiteral("https://kelvaro.ir/amlak/2051")));
    EXPECT_EQ(link->linkText()->layoutDirection(), Qt::LeftToRight);

    click(link->shareButton());
    EXPECT_EQ(shares.shared, QStringList{QStringLiteral("https://kelvaro.ir/amlak/2051")});
    click(link->previewButton());
    EXPECT_EQ(urls.opened, QList<QUrl>{QUrl(QStringLiteral("https://kelvaro.ir/amlak/2051"))});
    click(link->copyButton());
    EXPECT_TRUE(QTest::qWaitFor([&] { return toasts().contains(kLinkCopiedMessage); }, 3000));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://kelvaro.ir/amlak/2051"));

    // Removal asks first; cancelling keeps the link, confirming withdraws it.
    auto sheetButtons = [&] {
        const auto routes = host->findChildren<SheetRoute *>();
        return routes.isEmpty() ? QList<QWidget *>{} : appSheetButtons(routes.last());
    };
    click(link->removeButton());
    ASSERT_EQ(sheetButtons().size(), 2);
    click(sheetButtons()[1]);
    EXPECT_TRUE(link->linkBox()->isVisible());
    EXPECT_TRUE(requestsTo("/v1/channel/property_remove").empty());
    // The cancelled question may still be waiting for its deferred delete. Sending those events
    // now removes it, so that the next lookup finds the new question's buttons and not the old
    // ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    click(link->removeButton());
    ASSERT_EQ(sheetButtons().size(), 2);
    click(sheetButtons()[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link->linkBox()->isVisible(); }, 5000));
    EXPECT_EQ(bodiesOf("/v1/channel/property_remove"),
              (std::vector<Json>{{{"channel_id", "ch-1"}, {"property_id", "f-1"}}}));
    EXPECT_EQ(storedStatus(item.file.id), db::AdStatus::unpublished);
}

TEST_F(ChannelSheetTest, AWithdrawalWithoutAnAnswerAndAFileGoneLeaveThingsAsTheyWere) {
    const QString site = QStringLiteral("https://kelvaro.ir/");
    // Stored as published from the start, so the link box is visible without a post.
    const db::FileItem item = storeFile(QStringLiteral("f-2"), db::AdStatus::published);
    ASSERT_TRUE(openPublicLinkPanel(host.get(), item, accountScope(), services(), site));
    auto *link = open<PublicLinkSheetView>().value(0);
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->linkBox()->isVisible());
    serviceOverride(scope, "/v1/channel/property_remove", 200, Json{{"statusCode", 500}, {"message", "خطا"}});
    click(link->removeButton());
    const auto routes = host->findChildren<SheetRoute *>();
    ASSERT_FALSE(routes.isEmpty());
    click(appSheetButtons(routes.last()).value(0));
    // The failure leaves the view as it was, so the shown message is the one sign that the answer
    // has arrived; checking earlier would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
    EXPECT_TRUE(link->linkBox()->isVisible());
    EXPECT_EQ(storedStatus(item.file.id), db::AdStatus::published);

    // A file no longer stored shows unpublished with the details button off.
    db::FileItem gone = item;
    // An id with no record behind it, while the rest of the item looks like a normal file. The
    // panel has to go by the store and not by the item it was handed.
    gone.file.id = item.file.id + 1000;
    ASSERT_TRUE(openPublicLinkPanel(host.get(), gone, accountScope(), services(), site));
    PublicLinkSheetView *absent = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The first dialog is still open, so the new view is picked by its file id. This is
            // the store's id, unlike the editor's fileId, which holds the server id.
            for (PublicLinkSheetView *view : open<PublicLinkSheetView>()) {
                if (view->sheet().fileId == gone.file.id && view->isVisible()) absent = view;
            }
            return absent != nullptr;
        },
        3000));
    EXPECT_FALSE(absent->linkBox()->isVisible());
    EXPECT_FALSE(absent->detailsButton()->isButtonEnabled());
}

}  // namespace
