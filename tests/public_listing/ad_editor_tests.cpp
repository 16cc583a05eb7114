// The public-ad editor and the private link dialog on screen (offscreen) against a real store and
// the stand-in service over loopback: the save body for combinations of the chosen values, the
// two callbacks, the failures the sheet survives, and the private link's ways in and out.

#include <QPlainTextEdit>

#include "listing_sheet_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Works through the listing editor and the private link dialog as a user would, by clicks and
// typing, and checks what reaches the service and what stays on screen. A test seeds the service
// first, because the dialogs read their data as they open. The editor runs over pages 0 to 3, for
// place, media, map and text; the save leads to page 4, whose button finishes. The link tests
// build on the editor's fixture, since the link dialog opens the same editor over itself.
const QString kSite = QStringLiteral("https://kelvaro.ir/");
// These two pictures are cells 0 and 1 of the media page. They point to a loopback port where no
// server is expected, so the tests do not depend on a download.
const char *kDocA = "http://127.0.0.1:1/a.jpg";
const char *kDocB = "http://127.0.0.1:1/b.jpg";

class AdEditorTest : public ListingSheetTest {
protected:
    void SetUp() override {
        ListingSheetTest::SetUp();
        // The managing account lives in Tehran: page 0 opens with the city chosen.
        db::User me = account;
        // Takes the first city already in the store, so the base set-up must have run before.
        me.cityId.setTarget(*sync::storedCities(local).begin());
        account = storeAccount(me);
    }
    // The listings the service holds, by file id (all at once: a seed replaces the map).
    void seedListings(const Json &byFile) {
        serviceControl(scope, "POST", "/__state", {{"data", {{"public_info", byFile}}}});
    }
    // The next request to the path gets HTTP 200 with a failure in its body; the one after it is
    // answered normally. So it has to be armed right before the request that shall fail, as
    // reading and saving share one path.
    void failNext(const std::string &path) {
        serviceOverride(scope, QString::fromStdString(path), 200, Json{{"statusCode", 500}, {"message", "خطا"}});
    }
    // Opens the editor and returns its view, or null if none appeared. Pass false for waitLoaded
    // when the read is made to fail, because loaded then never turns true and the wait would run
    // its full five seconds.
    ListingEditorView *openAd(const db::FileItem &item, bool waitLoaded = true) {
        ad = makeAdEditorSheet(accountScope(), item, [this] { ++done; }, [this] { ++cancelled; });
        openAdEditor(ad, host.get(), services());
        ListingEditorView *v = editorView();
        EXPECT_TRUE(v);
        // Methods with a result cannot use ASSERT, so the null is passed on and the caller checks
        // it.
        if (v) {
            // Short times keep the tests quick. The notice gets 50 ms, long enough to be seen and
            // short enough to wait for its end.
            v->editor().pageMoveMs = 1;
            v->editor().settleMs = 1;
            v->editor().noticeMs = 50;
            if (waitLoaded) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return v->editor().loaded; }, 5000));
            }
        }
        return v;
    }
    // The field emptied from the keyboard and the text put in as a paste does.
    static void typeInto(AppTextField *field, const QString &text) {
        QPlainTextEdit *edit = field->textEdit();
        ASSERT_TRUE(edit);
        edit->setFocus();
        // Selecting all and pressing Backspace empties the field through the same key handling a
        // user triggers. An empty text stops there, which is how a test clears a stored
        // description.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!text.isEmpty()) edit->insertPlainText(text);
    }
    std::vector<Json> savedBodies(const std::string &fileId) {
        std::vector<Json> out;
        for (const Json &r : requestsTo("/v1/property/public_info/" + fileId, "arrivedPath")) {
            // Opening the editor reads from this same path, so only the PUT requests are saves.
            if (r["method"] == "PUT") out.push_back(r["body"]);
        }
        return out;
    }

    // Keeps the sheet alive while its dialog is open; the tests reach the dialog through it.
    std::shared_ptr<AdEditorSheet> ad;
    int cancelled = 0;
};

// Runs the whole editor once for each case and compares the one body sent. A key is present only
// when its value is set: an emptied text or a map switched off is left out, not sent as null.
TEST_F(AdEditorTest, TheSaveSendsOnlyWhatIsSetInItsOrderThenShowsTheDonePage) {
    const Json pd1 = district("pd-1", "ونک");
    struct Case {
        const char *name;
        Json stored;  // the listing the service holds before
        // What the user does on pages 1, 2 and 3; the place on page 0 comes from the stored
        // listing.
        std::function<void(ListingEditorView *)> onMedia, onMap, onText;
        Json body;
    };
    auto none = [](ListingEditorView *) {};
    // Returns an action for later, because the cells do not exist until the editor is open.
    auto tap = [](int cell) {
        return [cell](ListingEditorView *v) { click(v->documentCells().value(cell)); };
    };
    auto type = [](const char *text) {
        return [text](ListingEditorView *v) {
            typeInto(v->descriptionField(), QString::fromUtf8(text));
        };
    };
    // A switch turned on without a point sends no map. A stored latitude of 35.7 with a null
    // longitude goes out as 35.7 and 0.0. Media follow the order in which they were chosen, so a
    // stored picture comes before one tapped later.
    const std::vector<Case> cases = {
        {"district alone", {{"public_district", pd1}}, none, none, none, {{"public_district", "pd-1"}}},
        {"everything, media in tap order",
         {{"public_district", pd1}},
         [&](ListingEditorView *v) {
             // The second cell first: the body must list B before A, not follow the order on the
             // page.
             tap(1)(v);
             tap(0)(v);
         },
         [](ListingEditorView *v) {
             click(v->mapSwitchRow());
             // Hands over a result as the map page would, so that page need not be opened.
             v->applyMapResult(QVariant::fromValue(MapPoint{std::nullopt, 35.75, 51.4}));
         },
         type("نزدیک پارک"),
         {{"public_media", {kDocB, kDocA}},
          {"public_description", "نزدیک پارک"},
          {"public_district", "pd-1"},
          {"public_map", {{"lat", 35.75}, {"lng", 51.4}}}}},
        {"switch on without a point",
         {{"public_district", pd1}},
         none,
         [](ListingEditorView *v) { click(v->mapSwitchRow()); },
         none,
         {{"public_district", "pd-1"}}},
        {"a stored point kept, its missing lng as 0",
         {{"public_district", pd1}, {"public_map", {{"lat", 35.7}, {"lng", nullptr}}}},
         none, none, none,
         {{"public_district", "pd-1"}, {"public_map", {{"lat", 35.7}, {"lng", 0.0}}}}},
        {"a stored point switched off",
         {{"public_district", pd1}, {"public_map", {{"lat", 35.7}, {"lng", 51.3}}}},
         none,
         [](ListingEditorView *v) { click(v->mapSwitchRow()); },
         none,
         {{"public_district", "pd-1"}}},
        {"stored media and text emptied",
         {{"public_district", pd1}, {"public_media", {kDocA}}, {"public_description", "قبلی"}},
         tap(0), none, type(""),
         {{"public_district", "pd-1"}}},
        {"stored media and text kept, the file's text copied",
         {{"public_district", pd1}, {"public_media", {kDocA}}, {"public_description", "قبلی"}},
         tap(1), none,
         [](ListingEditorView *v) { click(v->copyTextButton()); },
         {{"public_media", {kDocA, kDocB}}, {"public_description", "نورگیر و دنج"}, {"public_district", "pd-1"}}},
    };
    Json stored = Json::object();
    // Case i is stored under ad-(i+1), the same id the loop below makes from the number of items
    // so far. All go in one seed, because a later seed would replace the earlier ones.
    for (std::size_t i = 0; i < cases.size(); ++i) stored["ad-" + std::to_string(i + 1)] = cases[i].stored;
    seedListings(stored);
    std::vector<db::FileItem> items;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "ad-" + std::to_string(items.size() + 1);
        const db::FileItem item = storeFile(QString::fromStdString(id));
        items.push_back(item);
        done = 0;
        ListingEditorView *v = openAd(item);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->cityButton()->text(), QStringLiteral("شهر : تهران"));
        EXPECT_EQ(v->districtButton()->text(), QStringLiteral("محله : ونک"));
        forwardTo(v, 1);
        c.onMedia(v);
        forwardTo(v, 2);
        c.onMap(v);
        forwardTo(v, 3);
        EXPECT_EQ(v->mainButton()->text(), QStringLiteral("ویرایش اطلاعات"));
        c.onText(v);
        click(v->mainButton());
        // Waits until page 4 has come to rest, since clicks during the move might not count.
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(v, 4); }, 5000));
        // Comparing the whole list also shows that one click saved just once.
        EXPECT_EQ(savedBodies(id), std::vector<Json>{c.body});
        EXPECT_EQ(v->doneText()->fullText(), kPublicAdDone);
        EXPECT_EQ(v->mainButton()->text(), QStringLiteral("خُب!"));
        EXPECT_EQ(v->titleView()->fullText(), QString());
        QPointer<SearchDialog> dialog = ad->dialog;
        // The save alone does not call back; only the button of the done page does.
        EXPECT_EQ(done, 0);
        click(v->mainButton());
        EXPECT_EQ(done, 1);
        EXPECT_EQ(cancelled, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog; }, 3000));
        // Deletes the closed widgets now, so the next round finds its own editor and not the old
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The service keeps what was sent, the district as its record.
    ListingEditorView *v = openAd(items.at(1));
    // Item 1 is ad-2, the case that set everything, so the reopened editor must show all of its
    // values.
    ASSERT_TRUE(v);
    EXPECT_EQ(v->editor().media, (std::vector<QString>{kDocB, kDocA}));
    EXPECT_EQ(v->editor().description, QStringLiteral("نزدیک پارک"));
    EXPECT_EQ(v->editor().district, sync::publicDistrictFromJson(pd1));
    EXPECT_TRUE(v->editor().showOnMap);
    EXPECT_EQ(v->preview()->point(), (MapPoint{std::nullopt, 35.75, 51.4}));
}

// A file without pictures says so on the media page; a file with pictures shows only them.
TEST_F(AdEditorTest, TheMediaPageOfAFileWithoutPicturesSaysSo) {
    seedListings(Json{{"ad-1", Json::object()}, {"ad-2", Json::object()}});
    ListingEditorView *pictured = openAd(storeFile(QStringLiteral("ad-2")));
    ASSERT_TRUE(pictured);
    EXPECT_FALSE(pictured->findChild<AppText *>(QStringLiteral("listingMediaEmpty")));
    QPointer<SearchDialog> dialog = ad->dialog;
    ASSERT_TRUE(dialog);
    // The first editor must be gone before the second opens, or a search for the view could find
    // the wrong one.
    dialog->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog; }, 3000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    db::FileItem bare = storeFile(QStringLiteral("ad-1"));
    // The picture list is emptied both in the item handed over and in the stored record, so the
    // two agree.
    bare.file.documents = QStringList();
    local.entityBox<sync::FileRepository>().box<db::File>().put(bare.file);
    ListingEditorView *v = openAd(bare);
    ASSERT_TRUE(v);
    auto *empty = v->findChild<AppText *>(QStringLiteral("listingMediaEmpty"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->fullText(), kListingNoPicturesText);
}

// One editor goes through a missing district, a changed city and a failed save, and must stay
// usable after each.
TEST_F(AdEditorTest, BadInputAndFailuresKeepTheSheetUsable) {
    const db::FileItem item = storeFile(QStringLiteral("f-1"));
    ListingEditorView *v = openAd(item);
    ASSERT_TRUE(v);
    // Nothing stored: the city of the managing account, no district, nothing chosen.
    EXPECT_FALSE(v->editor().district);
    EXPECT_FALSE(v->editor().showOnMap);
    EXPECT_TRUE(v->editor().media.empty());
    // Without a district page 0 cannot be left: the button shows the notice instead of moving on.
    click(v->mainButton());
    EXPECT_TRUE(v->noticeView()->isVisible());
    EXPECT_EQ(v->noticeView()->fullText(), kChooseDistrictNotice);
    EXPECT_EQ(v->shownPage(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !v->noticeView()->isVisible(); }, 3000));

    // A district, then another city: the district goes and the notice comes back.
    chooseListingDistrict(v->editor(), sync::publicDistrictFromJson(district("pd-1", "ونک")));
    // A district belongs to its city, so choosing another city must drop it, and page 0 is blocked
    // again.
    chooseListingCity(v->editor(), storeCity(QStringLiteral("c-2"), QStringLiteral("کرج")));
    EXPECT_EQ(v->districtButton()->text(), QStringLiteral("انتخاب محله"));
    click(v->mainButton());
    EXPECT_EQ(v->noticeView()->fullText(), kChooseDistrictNotice);
    EXPECT_EQ(v->shownPage(), 0);

    chooseListingDistrict(v->editor(), sync::publicDistrictFromJson(district("pd-1", "ونک")));
    forwardTo(v, 3);
    typeInto(v->descriptionField(), QStringLiteral("بازدید با هماهنگی"));
    EXPECT_EQ(v->editor().description, QStringLiteral("بازدید با هماهنگی"));
    // Armed only now, after the read on opening, so the failure meets the save.
    failNext("/v1/property/public_info/f-1");
    click(v->mainButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.contains(QStringLiteral("خطا")); }, 5000));
    // The message may come before the editor is free again, so its busy flag is waited for as
    // well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v->editor().busy; }, 5000));
    EXPECT_EQ(v->shownPage(), 3);
    EXPECT_TRUE(v->mainButton()->isButtonEnabled());
    EXPECT_FALSE(v->busyRing()->isVisible());
    // The typed text survives the failure and can be sent again as it is.
    EXPECT_EQ(v->descriptionField()->text(), QStringLiteral("بازدید با هماهنگی"));

    // The same button again, the service answering now.
    click(v->mainButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(v, 4); }, 5000));
    // The refused save was recorded too, so the second body is the one that counts.
    EXPECT_EQ(savedBodies("f-1").size(), 2u);
    // Nothing was chosen for media or map, so neither key appears.
    EXPECT_EQ(savedBodies("f-1").back(),
              (Json{{"public_description", "بازدید با هماهنگی"}, {"public_district", "pd-1"}}));
    // Back on the done page finishes as its button does.
    click(v->backButton());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cancelled, 0);
}

// Back on page 0 calls the cancel callback; a tap outside closes the sheet without calling either.
// Both hold even when the listing could not be read.
TEST_F(AdEditorTest, LeavingTheSheetCallsCancelByBackAndNothingByATapOutside) {
    struct Case {
        const char *name;
        bool readFails;
        bool outside;
        int cancels;
    };
    const Case cases[] = {
        {"back on page 0", false, false, 1},
        {"tap outside", false, true, 0},
        {"back while the read failed", true, false, 1},
        {"tap outside while the read failed", true, true, 0},
    };
    const db::FileItem item = storeFile(QStringLiteral("f-2"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Armed before the sheet opens, because opening starts the read.
        if (c.readFails) failNext("/v1/property/public_info/f-2");
        cancelled = 0;
        ListingEditorView *v = openAd(item, !c.readFails);
        ASSERT_TRUE(v);
        if (c.readFails) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
            // Cleared so that the next failing case waits for its own message.
            shown.clear();
            // The loading ring under the header, no pages.
            EXPECT_TRUE(v->loadingRing()->isVisible());
            EXPECT_FALSE(v->mainButton()->isVisible());
        }
        QPointer<SearchDialog> dialog = ad->dialog;
        ASSERT_TRUE(dialog);
        if (c.outside) {
            // A point near the dialog's corner lies beside the panel, so the click counts as
            // outside.
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
        } else {
            click(v->backButton());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog; }, 3000));
        EXPECT_EQ(cancelled, c.cancels);
        EXPECT_EQ(done, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Adds the link dialog to the editor's fixture. The dialog opens with the bare site address as its
// link; the link for the file replaces it once the service has given one.
class PrivateLinkTest : public AdEditorTest {
protected:
    PrivateLinkSheetView *openLink(const db::FileItem &item) {
        dialog = openPrivateLinkDialog(host.get(), item, accountScope(), services(), kSite);
        EXPECT_TRUE(dialog);
        // A closed view may still wait for its deletion, so the newest is taken.
        auto views = open<PrivateLinkSheetView>();
        return views.isEmpty() ? nullptr : views.last();
    }
    // The editor opened over the link dialog, read and ready.
    ListingEditorView *editorOver() {
        // Looks for the view again on each try, because the editor may open only after the link
        // dialog has read the listing. It gives back null if none came, or a view that is not
        // loaded if the time ran out.
        ListingEditorView *v = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                v = editorView();
                return v && v->editor().loaded;
            },
            5000);
        if (v) {
            v->editor().pageMoveMs = 1;
            v->editor().settleMs = 1;
        }
        return v;
    }
    // Turns null by itself once the dialog is deleted, which the tests use to see that it has
    // gone.
    QPointer<SearchDialog> dialog;
};

TEST_F(PrivateLinkTest, AListedFileShowsItsLinkAtOnceAndItsButtonsActOnIt) {
    // The listing already has a district, so the dialog can ask for the link straight away.
    serviceControl(scope, "POST", "/__state",
                   {{"data",
                     {{"public_info", {{"f-1", {{"public_district", district("pd-1", "ونک")}}}}},
                      {"private_links", {{"f-1", "Ab12"}}}}}});
    const db::FileItem item = storeFile(QStringLiteral("f-1"));
    PrivateLinkSheetView *sheet = openLink(item);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(dialog->options().title, QStringLiteral("لینک اختصاصی"));
    // The link starts as the site address, so any other value means the answer has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->sheet().model->link != kSite; }, 5000));
    EXPECT_EQ(sheet->sheet().model->link, QStringLiteral("https://kelvaro.ir/p/Ab12"));
    // The code Ab12 is put behind the site address and p/. The shown text passes through
    // leftToRightShown so the address reads left to right in a right-to-left page.
    EXPECT_EQ(sheet->linkText()->fullText(), leftToRightShown(QStringLiteral("https://kelvaro.ir/p/Ab12")));
    EXPECT_EQ(sheet->linkText()->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(host->findChildren<ListingEditorView *>().isEmpty());

    // Sharing hands the link to the share sheet with no toast; copying shows one.
    click(sheet->shareButton());
    EXPECT_EQ(shares.shared, QStringList{QStringLiteral("https://kelvaro.ir/p/Ab12")});
    EXPECT_TRUE(toasts().isEmpty());
    click(sheet->copyButton());
    EXPECT_TRUE(QTest::qWaitFor([&] { return toasts().contains(kLinkCopiedMessage); }, 3000));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://kelvaro.ir/p/Ab12"));

    // The details button opens the editor alone: finishing it asks for no link.
    click(sheet->detailsButton());
    ListingEditorView *v = editorOver();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->editor().kind, ListingEditorKind::publicAd);
    forwardTo(v, 3);
    click(v->mainButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(v, 4); }, 5000));
    click(v->mainButton());
    EXPECT_TRUE(dialog);
    // The one request is from the opening of the dialog; finishing the editor has added none.
    EXPECT_EQ(requestsTo("/v1/property/private/generate_link/f-1", "arrivedPath").size(), 1u);

    // Removal asks first: cancelling sends nothing. A removal without an answer keeps the dialog;
    // with one it closes at once.
    auto sheetButtons = [&] {
        // Looked up anew on each call, because every click on remove opens another sheet. Button 0
        // confirms and button 1 cancels.
        const auto routes = host->findChildren<SheetRoute *>();
        return routes.isEmpty() ? QList<QWidget *>{} : appSheetButtons(routes.last());
    };
    click(sheet->removeButton());
    ASSERT_EQ(sheetButtons().size(), 2);
    click(sheetButtons()[1]);
    EXPECT_TRUE(requestsTo("/v1/property/private/remove_link/f-1", "arrivedPath").empty());
    EXPECT_TRUE(dialog && !dialog->isClosing());
    // Deletes the sheet just closed, so that the last one found next time is the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    serviceOverride(scope, "/v1/property/private/remove_link/f-1", 200, Json{{"statusCode", 500}, {"message", "خطا"}});
    click(sheet->removeButton());
    ASSERT_EQ(sheetButtons().size(), 2);
    click(sheetButtons()[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
    EXPECT_TRUE(dialog && !dialog->isClosing());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    click(sheet->removeButton());
    ASSERT_EQ(sheetButtons().size(), 2);
    click(sheetButtons()[0]);
    // The dialog may be closing or already deleted by the time it is looked at, and either will
    // do.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog || dialog->isClosing(); }, 5000));
    // The refused removal and the accepted one; the cancelled one never went out.
    EXPECT_EQ(requestsTo("/v1/property/private/remove_link/f-1", "arrivedPath").size(), 2u);
}

// A link needs a district first, so the editor opens over the link dialog by itself. How the
// editor is left decides what happens to the dialog below: finishing brings the link, back closes
// both, and a tap outside leaves the dialog with the bare site address.
TEST_F(PrivateLinkTest, WithoutADistrictTheEditorComesFirst) {
    // Links exist for all three files but no listing does, so a missing link can only mean that it
    // was not asked for.
    serviceControl(scope, "POST", "/__state",
                   {{"data", {{"private_links", {{"pl-1", "Cd34"}, {"pl-2", "Ef56"}, {"pl-3", "Gh78"}}}}}});
    struct Case {
        const char *name;
        const char *fileId;
        // 0: finished, 1: back on page 0, 2: tap outside
        int leave;
        QString link;
        bool linkDialogStays;
    };
    const Case cases[] = {
        {"finished", "pl-1", 0, QStringLiteral("https://kelvaro.ir/p/Cd34"), true},
        {"back on page 0", "pl-2", 1, kSite, false},
        {"tap outside", "pl-3", 2, kSite, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrivateLinkSheetView *sheet = openLink(storeFile(QString::fromLatin1(c.fileId)));
        ASSERT_TRUE(sheet);
        ListingEditorView *v = editorOver();
        ASSERT_TRUE(v);
        EXPECT_EQ(sheet->linkText()->fullText(), leftToRightShown(kSite));
        QPointer<SearchDialog> editorDialog;
        // Climbs from the editor's view to the dialog around it. The member named dialog is the
        // link dialog underneath, and the two must be told apart.
        for (QWidget *w = v->parentWidget(); w && !editorDialog; w = w->parentWidget()) {
            editorDialog = qobject_cast<SearchDialog *>(w);
        }
        ASSERT_TRUE(editorDialog);
        if (c.leave == 0) {
            chooseListingDistrict(v->editor(), sync::publicDistrictFromJson(district("pd-1", "ونک")));
            forwardTo(v, 3);
            click(v->mainButton());
            ASSERT_TRUE(QTest::qWaitFor([&] { return settled(v, 4); }, 5000));
            click(v->mainButton());
        } else if (c.leave == 1) {
            click(v->backButton());
        } else {
            QTest::mouseClick(editorDialog, Qt::LeftButton, {}, QPoint(3, 3));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editorDialog; }, 3000));
        if (c.linkDialogStays) {
            // After a finished editor the link is still being fetched, so it is waited for; after
            // a tap outside it already equals the site address.
            ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->sheet().model->link == c.link; }, 5000));
            EXPECT_EQ(sheet->linkText()->fullText(), leftToRightShown(c.link));
            EXPECT_TRUE(dialog && !dialog->isClosing());
            // Where the link dialog stays it has to be closed here, or it would remain open in the
            // next round.
            dialog->close();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog; }, 3000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only a finished editor asks for the link.
        EXPECT_EQ(requestsTo(std::string("/v1/property/private/generate_link/") + c.fileId).size(),
                  c.leave == 0 ? 1u : 0u);
    }
}

// A file that was never sent has no id to put into a path, so no request may go out, neither for
// its listing nor for its link.
TEST_F(PrivateLinkTest, AFileWithoutAServerIdReachesNoPathAndKeepsTheSiteAddress) {
    const db::FileItem draft = storeFile(QString());
    PrivateLinkSheetView *sheet = openLink(draft);
    ASSERT_TRUE(sheet);
    // editorOver would wait its full time here, because this editor never gets loaded.
    ListingEditorView *v = editorView();
    ASSERT_TRUE(v);
    // Its read was refused: the editor stays on its ring.
    EXPECT_FALSE(v->editor().loaded);
    EXPECT_TRUE(v->loadingRing()->isVisible());
    EXPECT_EQ(sheet->sheet().model->link, kSite);
    // Back closes the link dialog too, even though the editor never showed a page.
    click(v->backButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog; }, 3000));
    // Goes through all recorded requests, because a path with an empty id would not match a search
    // for one exact path.
    for (const Json &r : serviceRequests(scope)) {
        const std::string path = r["arrivedPath"].get<std::string>();
        EXPECT_EQ(path.find("/v1/property/"), std::string::npos) << path;
    }
    EXPECT_TRUE(shown.contains(sync::kFileNotOnServer));
}

TEST_F(PrivateLinkTest, ALongLinkTakesTwoLinesAndEndsInAnEllipsis) {
    // 120 letters without a blank: the link can break only inside the code, and it is too long for
    // two lines.
    const QString code(120, QLatin1Char('x'));
    serviceControl(scope, "POST", "/__state",
                   {{"data",
                     {{"public_info", {{"f-1", {{"public_district", district("pd-1", "ونک")}}}}},
                      {"private_links", {{"f-1", code.toStdString()}}}}}});
    PrivateLinkSheetView *sheet = openLink(storeFile(QStringLiteral("f-1")));
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->sheet().model->link.endsWith(code); }, 5000));
    QFont f = sheet->linkText()->font();
    // Works out the lines again from the label's own text, font and width, so the check fits
    // whatever font the machine has.
    const QStringList lines = elidedLines(sheet->linkText()->fullText(), f, sheet->linkText()->width(), 2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().contains(QChar(0x2026))) << lines.last().toStdString();
    // Two lines must fit and a third must not. The bound of three font heights leaves room for the
    // spacing between lines.
    EXPECT_LE(sheet->linkText()->height(), 3 * QFontMetrics(f).height());
}

}  // namespace
