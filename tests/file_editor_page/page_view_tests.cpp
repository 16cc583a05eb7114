// The editor page: what it lists before and after the types are chosen, the bottom bar, the
// margins, the save options by kind and account, the map card's centre, the saved notice, the
// leave sheet and the add-media path through a picker that hands paths in. With
// KELVARO_SHOT_DIR set, grabs of the page go there.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include "common/pickers/vocabulary_panel.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/form_rows.h"
#include "common/widgets/text_fields.h"
#include "features/file/file_form_widgets.h"
#include "common/widgets/map/location_preview_map.h"
#include "common/widgets/option_chips.h"
#include "common/widgets/toast.h"
#include "editor_fixture.h"
#include "features/file/file_editor_page.h"

namespace kelvaro::test {
namespace {

// Takes the place of the file dialog: it hands back whatever paths holds at the time of the call
// and notes how often it was asked and for which extensions. A test can so tell "not asked" from
// "asked and given nothing".
class FixedPicker : public MediaFilePicker {
public:
    QStringList pickFiles(QWidget *, const QStringList &extensions) override {
        ++asked;
        asked_for = extensions;
        return paths;
    }
    QStringList paths;
    QStringList asked_for;
    int asked = 0;
};

class PageViews : public FileEditorTest {
protected:
    // The connection hook reads the fixture's online flag at each call, so a test may flip it
    // after the page is built. The page holds a lambda over this fixture and must not outlive it.
    // Showing the page matters, because isVisible() is false for any child of a hidden window.
    std::unique_ptr<FileEditorPage> page(int pageType, std::optional<Id> fileId = std::nullopt,
                                         QSize size = {800, 600}) {
        FileEditorPageHooks hooks;
        hooks.socketConnected = [this] { return online; };
        hooks.filePicker = picker;
        auto p = std::make_unique<FileEditorPage>(editor(pageType, fileId), std::move(hooks));
        p->resize(size);
        p->show();
        QApplication::processEvents();
        return p;
    }
    // Walks the sections in order and returns the first chip whose option value equals key,
    // skipping sections without chips. The result is null when no section shows such a chip yet,
    // as with a property type before its trade is chosen.
    static OptionChip *chip(FileEditorPage &p, std::int64_t key) {
        for (FormCardSection *s : p.sections())
            if (s->chipBlock())
                for (OptionChip *c : s->chipBlock()->chips())
                    if (c->option().value.toLongLong() == key) return c;
        return nullptr;
    }
    // The trade has to come first: the property chip is looked up after the holder has taken the
    // trade and the page has processed its events. The function returns void because the ASSERT
    // macros need that.
    static void choose(FileEditorPage &p, std::int64_t trade, std::int64_t property) {
        OptionChip *t = chip(p, trade);
        ASSERT_NE(t, nullptr);
        t->tap();
        // The tap is not taken as done when tap() returns. The wait runs the event loop until the
        // state carries the new trade, for at most 3 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.holder()->state().tradeType == trade; }, 3000));
        QApplication::processEvents();
        OptionChip *k = chip(p, property);
        ASSERT_NE(k, nullptr);
        k->tap();
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.holder()->state().propertyType == property; }, 3000));
        QApplication::processEvents();
    }
    static std::vector<ExtraItem> shownOrder(FileEditorPage &p) {
        std::vector<ExtraItem> out;
        const std::vector<ExtraItem> all = extraItemsFor(p.holder()->state().tradeType);
        const auto items = p.extraItems();
        for (std::size_t i = 0; i < items.size(); ++i) out.push_back(all[i]);
        return out;
    }
    // Without the variable this returns before the wait, so ordinary runs lose no time. With it,
    // the 300 ms run the event loop so that pending layout and painting are done before the grab.
    static void shoot(QWidget *w, const QString &name) {
        const QString dir = qEnvironmentVariable("KELVARO_SHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        QTest::qWait(300);
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // The page's hooks hold the same object, so paths set here after the page was built still
    // reach it, and its counters can be read back.
    std::shared_ptr<FixedPicker> picker = std::make_shared<FixedPicker>();
    bool online = true;
};

TEST_F(PageViews, BeforeTheTypesOnlyTheCardsShowAndBackLeavesAtOnce) {
    auto p = page(0);
    EXPECT_EQ(p->scaffold()->headerBar()->titleView()->fullText(), QStringLiteral("ثبت فایل ملــکی"));
    EXPECT_EQ(p->sections().size(), 1u);
    EXPECT_TRUE(p->extraItems().empty());
    EXPECT_FALSE(p->bottomBar()->isVisible());
    EXPECT_EQ(p->listBottomPadding(), 0);
    // True means the page may close without asking. The next test gets false from the same call
    // once there is something to lose, together with a leave sheet.
    EXPECT_TRUE(p->backAction());
    EXPECT_EQ(p->leaveSheet(), nullptr);
}

TEST_F(PageViews, AnOfferListsElevenItemsWithTheMapCentredOnTheDefault) {
    auto p = page(0);
    choose(*p, 1, 50);
    shoot(p.get(), QStringLiteral("offer-top"));
    // An ASSERT rather than an EXPECT, since the next line calls front(), which is undefined on an
    // empty list.
    ASSERT_EQ(p->extraItems().size(), 11u);
    EXPECT_EQ(p->extraItems().front(), p->hashtagPanel());
    EXPECT_FALSE(p->districtPanel()->isVisible());
    EXPECT_EQ(p->listBottomPadding(), 70);
    EXPECT_TRUE(p->bottomBar()->isVisible());
    ASSERT_NE(p->draftButton(), nullptr);
    EXPECT_EQ(p->saveButton()->text(), QStringLiteral("ثبت"));
    EXPECT_FALSE(p->mediaSlot()->isVisible()) << "no media yet";
    ASSERT_NE(p->mapCard(), nullptr);
    // The card needs a centre even when the file has no location. The missing marker below is what
    // tells this default from a chosen point.
    EXPECT_DOUBLE_EQ(p->mapCard()->point().lat, 35.7219);
    EXPECT_DOUBLE_EQ(p->mapCard()->point().lng, 51.3347);
    EXPECT_FALSE(p->mapCard()->showsMarker());
    EXPECT_EQ(p->dateRow()->label(), QStringLiteral("تاریخ ثبت"));
    // Compared with the placeholder text instead of a date, because the value follows the clock.
    // The visit row below still shows that placeholder.
    EXPECT_NE(p->dateRow()->value(), QStringLiteral("انتخاب کنید")) << "a new file is dated now";
    EXPECT_EQ(p->visitRow()->value(), QStringLiteral("انتخاب کنید"));
    EXPECT_FALSE(p->agentRow()->isVisible()) << "an account without members";
    // The form of a sale of an apartment is there, with its fields.
    EXPECT_NE(p->formField(QStringLiteral("customer"), QStringLiteral("mobile_1")), nullptr);
    EXPECT_NE(p->formField(QStringLiteral("price"), QStringLiteral("price_1")), nullptr);

    // A chosen location puts the marker on it.
    p->holder()->add(LocationChosen{MapPoint{std::nullopt, 35.8, 51.4}});
    QApplication::processEvents();
    EXPECT_TRUE(p->mapCard()->showsMarker());
    EXPECT_DOUBLE_EQ(p->mapCard()->point().lat, 35.8);

    // With the types and a location entered, back no longer leaves: it returns false and puts up
    // the sheet that was null on the untouched page.
    EXPECT_FALSE(p->backAction());
    ASSERT_NE(p->leaveSheet(), nullptr);
    shoot(p->window(), QStringLiteral("offer-leave"));
    const QList<QWidget *> buttons = appSheetButtons(p->leaveSheet());
    EXPECT_EQ(buttons.size(), 2);
}

TEST_F(PageViews, ARequestListsTenItemsWithTheDistrictsFirstAndNoMap) {
    auto p = page(1);
    choose(*p, 5, 50);
    ASSERT_EQ(p->extraItems().size(), 10u);
    EXPECT_EQ(p->extraItems().front(), p->districtPanel());
    // The panel exists on an offer too, but hidden there; a request shows it and hides the map
    // button and the map's host instead.
    EXPECT_TRUE(p->districtPanel()->isVisible());
    EXPECT_FALSE(p->mapButton()->isVisible());
    EXPECT_FALSE(p->mapCardHost()->isVisible());
    // The add-media button of a request stays usable while busy.
    p->holder()->add(BusyChanged{true});
    QApplication::processEvents();
    // The two buttons differ under the same busy state: saving is blocked while media may still be
    // added. On an offer the add-media button is disabled as well, as the media test shows.
    EXPECT_TRUE(p->addMediaButton()->isButtonEnabled());
    EXPECT_FALSE(p->saveButton()->isButtonEnabled());
    shoot(p.get(), QStringLiteral("request"));
}

TEST_F(PageViews, AWideWindowKeepsTheContentSevenHundredWide) {
    // The space beyond 700 is split between both sides: (1500 - 700) / 2 = 400. At exactly 700
    // nothing is left to split, so the list gets 0 while the bar keeps a margin of 5.
    EXPECT_EQ(editorListMargin(1500), 400);
    EXPECT_EQ(editorBarMargin(1500), 400);
    EXPECT_EQ(editorListMargin(700), 0);
    EXPECT_EQ(editorBarMargin(700), 5);
    auto p = page(0, std::nullopt, {1500, 800});
    choose(*p, 1, 50);
    // The 800 are the two side margins of 400. The bar is measured against its parent, not against
    // the window size asked for.
    EXPECT_EQ(p->bottomBar()->width(), p->bottomBar()->parentWidget()->width() - 800);
    // The section may be up to 20 pixels narrower than the 700 of the content, but never wider.
    EXPECT_GE(p->sections().front()->width(), 680);
    EXPECT_LE(p->sections().front()->width(), 700);
}

TEST_F(PageViews, AStoredFileOnAnEditPageHasNoDraftArchiveOrSmsChoice) {
    me.sms_active = true;
    // The flag is stored before any page is built, and me takes the stored account back so that
    // later code works on the same record.
    me = storeAccount(me);
    const Id id = storedFile(1, 50, std::nullopt, QStringLiteral("srv-1"));
    auto p = page(2, id);
    // No chip is tapped here: the types come from the stored file, and the page is checked once
    // they have arrived in the state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return typesChosen(p->holder()->state()); }, 3000));
    QApplication::processEvents();
    EXPECT_EQ(p->scaffold()->headerBar()->titleView()->fullText(), QStringLiteral("ویرایش فایل ملــکی"));
    EXPECT_EQ(p->draftButton(), nullptr);
    EXPECT_EQ(p->saveOptionRow(0), nullptr) << "no row at all for this account on an edit page";
    EXPECT_FALSE(p->saveOptionsCard()->isVisible());

    // The same account on a new file: archive and SMS.
    auto fresh = page(0);
    choose(*fresh, 1, 50);
    // A new file has two rows for this account, index 0 for the archive and index 1 for the SMS,
    // so index 2 gives null.
    ASSERT_NE(fresh->saveOptionRow(1), nullptr);
    EXPECT_EQ(fresh->saveOptionRow(2), nullptr);
    fresh->saveOptionRow(0)->checkBox()->setSelectedValue(true);
    EXPECT_TRUE(fresh->holder()->state().archiveOnSave);
    // Each box changes its own flag: the first leaves sendSms off, and the second below leaves the
    // archive choice on.
    EXPECT_FALSE(fresh->holder()->state().sendSms);
    fresh->saveOptionRow(1)->checkBox()->setSelectedValue(true);
    EXPECT_TRUE(fresh->holder()->state().sendSms);
    EXPECT_TRUE(fresh->holder()->state().archiveOnSave) << "the other choices are kept";
}

TEST_F(PageViews, ADraftOfARequestShowsTheDraftNotice) {
    auto p = page(1);
    choose(*p, 5, 50);
    p->draftButton()->onTap();
    // Saving finishes after the tap has returned, so the notice is awaited before its texts and
    // buttons are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->savedNotice() != nullptr; }, 3000));
    shoot(p->window(), QStringLiteral("request-draft-notice"));
    // Searches the whole widget tree of the notice, so the check does not depend on where in the
    // sheet the sentence stands.
    const QList<AppText *> texts = p->savedNotice()->findChildren<AppText *>();
    bool found = false;
    for (AppText *t : texts) found = found || t->fullText() == QStringLiteral("متقاضی با موفقیت پیش نویس شد.");
    EXPECT_TRUE(found);
    EXPECT_EQ(appSheetButtons(p->savedNotice()).size(), 3);
    EXPECT_TRUE(p->sections().size() == 1u) << "the form is reset for the next entry";
    EXPECT_FALSE(p->bottomBar()->isVisible());
}

TEST_F(PageViews, AddingMediaAsksThePickerOnlyWhileConnected) {
    auto p = page(0);
    choose(*p, 1, 50);
    online = false;
    p->addMedia();
    // While offline the page stops before the picker, so the counter stays at 0 and no dialog
    // would have opened.
    EXPECT_EQ(picker->asked, 0);
    online = true;
    // The empty path in the middle is dropped: three paths go in and the state below holds two
    // media.
    picker->paths = {QStringLiteral("/tmp/a.jpg"), QString(), QStringLiteral("/tmp/b.mp4")};
    p->addMediaButton()->onTap();
    EXPECT_EQ(picker->asked, 1);
    EXPECT_EQ(picker->asked_for, kMediaExtensions);
    ASSERT_EQ(p->holder()->state().media.size(), 2u);
    QApplication::processEvents();
    EXPECT_TRUE(p->mediaSlot()->isVisible());
    EXPECT_FALSE(p->addMediaButton()->isButtonEnabled()) << "an offer waits while busy";
    EXPECT_EQ(p->addMediaButton()->text(), QStringLiteral("لطفا منتظر بمانید ..."));
    // The photos and videos section goes into the slot.
    auto *section = new QWidget;
    // The section is created without a parent; the call moves it under the slot, and from then on
    // Qt deletes it along with the slot.
    p->setMediaSection(section);
    EXPECT_EQ(section->parentWidget(), p->mediaSlot());
}

TEST_F(PageViews, TypingIntoTheFormReachesTheFile) {
    auto p = page(0);
    choose(*p, 1, 50);
    FormInputField *perMetre = p->formField(QStringLiteral("price"), QStringLiteral("price_1"));
    FormInputField *total = p->formField(QStringLiteral("price"), QStringLiteral("price_2"));
    ASSERT_TRUE(perMetre && total);
    // An apartment's price goes by its "home" area, which this form does not ask for.
    type(*p->holder(), QStringLiteral("meter"), QStringLiteral("home"), QStringLiteral("120"));
    perMetre->lineEdit()->setFocus();
    QTest::keyClicks(perMetre->lineEdit(), QStringLiteral("50000000"));
    EXPECT_EQ(perMetre->text(), QStringLiteral("50,000,000"));
    // The total is worked out as 120 x 50,000,000 = 6,000,000,000, which is beyond 32 bits. It
    // arrives some time after the last key, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return total->text() == QStringLiteral("6,000,000,000"); }, 3000))
        << total->text().toStdString();
    // The field shows grouped digits, but the file holds the plain ones without separators.
    EXPECT_EQ(field(*p->holder(), QStringLiteral("price"), QStringLiteral("price_2")), QStringLiteral("6000000000"));
}

// Editing a stored file as a user would: keys into its fields, clicks on the label, the option
// chip and the save button; the service gets the changed record and the page closes.
TEST_F(PageViews, AStoredFileIsEditedWithKeysAndClicksAndSaved) {
    const Contact c = contact("k-1", "مریم احمدی", "09121112233");
    const Id id = storedFile(1, 50, c.id, QStringLiteral("p-9"));
    // Gives the test service a record under p-9, the server id of the stored file, which is also
    // the id in the path of the edit request checked below.
    serviceControl(scope, "POST", "/__state",
                   Json{{"data", {{"properties", {{"p-9", {{"_id", "p-9"}, {"code", {{"auto", 90}}}}}}}}}});
    auto p = page(2, id, {800, 600});
    ASSERT_TRUE(QTest::qWaitFor([&] { return typesChosen(p->holder()->state()); }, 3000));
    QApplication::processEvents();
    EXPECT_GE(p->list()->width(), p->width() - 1) << "the list spans the page";
    FormInputField *mobile = p->formField(QStringLiteral("customer"), QStringLiteral("mobile_1"));
    FormInputField *address = p->formField(QStringLiteral("info"), QStringLiteral("address"));
    ASSERT_TRUE(mobile && address);
    EXPECT_EQ(mobile->text(), QStringLiteral("09121112233"));
    // Scrolls the field into view before the click, as a user would have to; the chip and the
    // label row get the same step.
    p->list()->ensureWidgetVisible(address);
    QTest::mouseClick(address->lineEdit(), Qt::LeftButton);
    for (const QChar ch : QStringLiteral("خیابان ولیعصر"))
        QTest::sendKeyEvent(QTest::Click, address->lineEdit(), ch == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_A,
                            QString(ch), Qt::NoModifier);
    // The field passes its text on with a delay. Saving while a change is pending could send the
    // record without the typed address.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !address->hasPendingChange(); }, 2000));
    OptionChip *parking = chip(*p, 701);
    ASSERT_NE(parking, nullptr);
    p->list()->ensureWidgetVisible(parking);
    QTest::mouseClick(parking, Qt::LeftButton);
    EXPECT_TRUE(parking->selected());
    p->list()->ensureWidgetVisible(p->labelRow());
    QTest::mouseClick(p->labelRow()->dot(4), Qt::LeftButton);
    shoot(p->window(), QStringLiteral("edit-filled"));
    QTest::mouseClick(p->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->holder()->state().status == FileEditorStatus::close; }, 10000));
    // One click must lead to exactly one request; the three edits are then read from its body.
    const Json puts = requestsTo("/v1/property/edit/p-9", "arrivedPath");
    ASSERT_EQ(puts.size(), 1u);
    const Json body = puts[0]["body"];
    EXPECT_EQ(body["info"]["address"], "خیابان ولیعصر");
    EXPECT_EQ(body["label"], 4);
    EXPECT_EQ(body["condition"], Json::array({701}));
    // The change must also be in the local store, not just in what the service received.
    EXPECT_EQ(box<File>().get(id)->label, 4);
}

}  // namespace
}  // namespace kelvaro::test
