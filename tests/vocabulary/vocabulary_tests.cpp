// The district and hashtag pickers, their editor panels and services against the stand-in over
// loopback, the management rows over a seeded store, and the colleague row.

#include <gtest/gtest.h>

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "account_fixture.h"
#include "common/pickers/vocabulary_panel.h"
#include "common/pickers/vocabulary_picker.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/text_fields.h"
#include "data/sync/import/record_import.h"
#include "data/sync/repositories.h"
#include "data/sync/vocabulary_services.h"
#include "features/district/district_list_holder.h"
#include "features/district/district_tile.h"
#include "features/friend/colleague_row.h"
#include "features/hashtag/hashtag_list_holder.h"
#include "features/hashtag/hashtag_row.h"
#include "run_task.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Keeps the title optional so that a case can tell an untitled entry (nullopt) from one whose
// title is an empty string. The picker's filter treats the two differently.
PickerItem item(std::int64_t id, std::optional<QString> title) {
    return PickerItem{id, std::move(title)};
}

// Gives each test a stored account and a shown right-to-left host window. Widgets that the tests
// create with plain new are parented to that host, so they are freed with it and need no delete of
// their own.
class VocabularyTest : public AccountTest {
protected:
    // The base set-up runs first because the account is stored through it, and storeAccount comes
    // before any storeDistrict or storeFile since both read the current user's id. The window must
    // be exposed before clicks and visibility checks mean anything; a failed ASSERT here keeps the
    // test body from running.
    void SetUp() override {
        AccountTest::SetUp();
        setNightMode(false);
        storeAccount(independentAccount());
        host = std::make_unique<QWidget>();
        host->setLayoutDirection(Qt::RightToLeft);
        host->resize(900, 700);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    // Destroying the host takes its child widgets along. Objects released with deleteLater wait
    // for an event loop that no longer runs here, so their deferred deletions are delivered by
    // hand.
    void TearDown() override {
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Writes straight to the local box, so no request reaches the service and the request counts
    // in the tests stay unaffected. The returned copy carries the row id that put assigned. With
    // no current user the owner id is 0.
    db::District storeDistrict(const QString &serverId, std::optional<QString> title) {
        db::District d;
        d.serverId = serverId;
        d.title = std::move(title);
        d.userId.setTargetId(local.currentUser ? local.currentUser->id : 0);  // the account's own
        d.id = local.entityBox<sync::DistrictRepository>().box<db::District>().put(d);
        return d;
    }
    // Stores the name lists exactly as given. Each title, the last one included, is followed by
    // "#,#,#,#", and callers list the titles in the same order as the ids. The server ids run f1,
    // f2 and so on within one test.
    db::File storeFile(QStringList districts, QString names, QStringList hashtags = {},
                       QString tagNames = {}) {
        db::File f;
        f.serverId = QStringLiteral("f%1").arg(++serial);
        f.tradeType = 1;
        f.propertyType = 50;
        f.userId.setTargetId(local.currentUser ? local.currentUser->id : 0);
        f.districts = districts;
        f.districtNames = names;
        f.hashtags = hashtags;
        f.hashtagNames = tagNames;
        f.id = local.entityBox<sync::FileRepository>().box<db::File>().put(f);
        return f;
    }
    // A db::File is a plain copy that does not follow later writes, so changes made by an import
    // are visible only after fetching the row again. The file must exist, because the result is
    // dereferenced unchecked.
    db::File reread(const db::File &f) {
        return *local.entityBox<sync::FileRepository>().box<db::File>().get(f.id);
    }
    // Clicks a sheet's button by position; in these tests 0 carries the action out and 1 declines
    // it. A failing ASSERT leaves only this helper, so the calling test goes on with its next
    // line. The size check keeps the index in range.
    static void tapButton(SheetRoute *route, int index) {
        ASSERT_TRUE(route);
        const auto buttons = appSheetButtons(route);
        ASSERT_GT(buttons.size(), index);
        QTest::mouseClick(buttons[index], Qt::LeftButton);
    }

    std::unique_ptr<QWidget> host;
    int serial = 0;
};

}  // namespace

// Persian digits, capitals, untitled entries and the create mode of each picker.
TEST(PickerSearch, Rules) {
    // Entry 1 is written with ASCII digits and entry 6 with Persian ones, so the digit cases show
    // which side of the comparison is converted. Entries 3 and 4 differ only in having no title
    // against an empty one.
    const PickerItems all{item(1, QStringLiteral("منطقه 22")), item(2, QStringLiteral("Vanak")),
                          item(3, std::nullopt), item(4, QStringLiteral("")), item(5, QStringLiteral("ونک")),
                          item(6, QStringLiteral("منطقه ۱۱"))};
    // The ids in shown are compared in order, so a filter that found the right entries but
    // reordered them would fail too.
    struct Case {
        VocabularyKind kind;
        bool createMode;
        QString text;
        std::vector<std::int64_t> shown;
    } cases[] = {
        {VocabularyKind::district, false, QStringLiteral("۲۲"), {1}},
        {VocabularyKind::district, false, QStringLiteral("٢٢"), {1}},
        {VocabularyKind::district, false, QStringLiteral("VAN"), {2}},
        {VocabularyKind::district, false, QStringLiteral("۱۱"), {}},  // "منطقه ۱۱" holds Persian digits
        {VocabularyKind::district, false, QStringLiteral("11"), {}},
        {VocabularyKind::district, false, QString(), {1, 2, 4, 5, 6}},    // untitled gone, empty title kept
        {VocabularyKind::district, true, QStringLiteral("ونک"), {5}},  // districts filter in create mode
        {VocabularyKind::hashtag, false, QStringLiteral("ونک"), {5}},
        {VocabularyKind::hashtag, true, QStringLiteral("ونک"), {1, 2, 3, 4, 5, 6}},  // list left as it was
    };
    for (const Case &c : cases) {
        VocabularyPicker p;
        p.kind = c.kind;
        p.all = all;
        // The reset comes before createMode is set, so it cannot undo the mode. It also matters
        // for the last case, where the filter leaves the list alone: the six expected ids,
        // untitled entry 3 among them, are what stood there before filtering.
        resetPicker(p);
        p.createMode = c.createMode;
        // Only the typed text has its digits converted. "۲۲" and "٢٢" both become "22" and find
        // "منطقه 22", while "۱۱" becomes "11" and misses "منطقه ۱۱", whose title is compared as
        // stored.
        filterPickerItems(p, c.text);
        std::vector<std::int64_t> ids;
        for (const auto &i : p.visible) ids.push_back(i.id);
        EXPECT_EQ(ids, c.shown) << c.text.toStdString() << " create " << c.createMode;
    }
}

// Follows one creation all the way: add button, the picker's create coroutine, the service's POST,
// the stored record, and at last onCreated with an item made from that record.
TEST_F(VocabularyTest, CreationOverLoopbackStoresTheRecordAndClosesFirst) {
    sync::DistrictService districts(hub, local);
    auto picker = std::make_shared<VocabularyPicker>();
    picker->all = sync::districtItems({storeDistrict("d1", QStringLiteral("ونک"))});
    picker->multiSelect = true;
    // The title is taken by value because the coroutine may suspend while the request is under
    // way, and a reference could be left dangling. A save without a record becomes nullopt, which
    // is how the picker learns that nothing was created.
    picker->create = [&](QString title) -> QCoro::Task<std::optional<PickerItem>> {
        auto made = co_await districts.saveDistrict(std::move(title));
        if (!made) co_return std::nullopt;
        co_return sync::districtItem(*made);
    };
    std::vector<PickerItem> created;
    bool closedFirst = false;
    QPointer<SearchDialog> dialog = showDistrictPicker(picker, host.get());
    // The handler is attached after opening because it looks at the dialog. That works since the
    // picker is shared with the dialog. A null QPointer means the dialog is already deleted, which
    // counts as closed.
    picker->onCreated = [&](const PickerItem &i) {
        closedFirst = !dialog || dialog->isClosing();
        created.push_back(i);
    };
    VocabularyPickerView *view = vocabularyPickerOf(dialog);
    ASSERT_TRUE(view);
    EXPECT_EQ(dialog->options().title, QStringLiteral("انتخاب محله"));
    EXPECT_FALSE(dialog->searchInput());
    EXPECT_EQ(view->height(), 500);

    // The Persian digit is deliberate. The picker still holds "شهرک ۲" after the switch to create
    // mode, while the posted and stored title is "شهرک 2", so the conversion belongs to the saving
    // and not to the typing.
    view->searchInput()->lineEdit()->setText(QStringLiteral("شهرک ۲"));
    QTest::mouseClick(view->addButton(), Qt::LeftButton);  // create mode, text kept
    EXPECT_TRUE(picker->createMode);
    EXPECT_EQ(view->searchInput()->lineEdit()->placeholderText(), QStringLiteral("نام محله"));
    EXPECT_EQ(picker->text, QStringLiteral("شهرک ۲"));
    // The same button has two roles: the first click only switched the mode, and this second one
    // sends the title.
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !created.empty(); }));
    EXPECT_TRUE(closedFirst);
    const Json posts = requestsTo("/v1/district");
    // Exactly one request proves that the first click sent nothing. It is an ASSERT because
    // posts[0] is read next.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["method"], "POST");
    EXPECT_EQ(posts[0]["body"], (Json{{"title", "شهرک 2"}}));
    // The id looked up here comes from the service's answer, so finding the record shows that the
    // reply was stored and not just the typed title.
    const auto stored = districts.getDistrict(QStringLiteral("district-new-1"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, QStringLiteral("شهرک 2"));
    // Picker items are identified by the local row id, not by the server id.
    EXPECT_EQ(created[0].id, std::int64_t(stored->id));

    // A hashtag alike, through its own path.
    sync::HashtagService hashtags(hub, local);
    const auto tag = runTask(hashtags.saveHashtag(QStringLiteral("فوری")));
    ASSERT_TRUE(tag);
    EXPECT_EQ(requestsTo("/v1/hashtag")[0]["body"], (Json{{"title", "فوری"}}));
    EXPECT_EQ(hashtags.getHashtags().size(), 1u);
}

TEST_F(VocabularyTest, AFailedCreationShowsTheMessageAndKeepsTheText) {
    // Makes the service refuse vocabulary creations with this message, which the user must then
    // see word for word.
    serviceControl(scope, "POST", "/__state", {{"data", {{"vocabulary", {{"fail", "عنوان تکراری است"}}}}}});
    sync::HashtagService hashtags(hub, local);
    auto picker = std::make_shared<VocabularyPicker>();
    picker->create = [&](QString title) -> QCoro::Task<std::optional<PickerItem>> {
        auto made = co_await hashtags.saveHashtag(std::move(title));
        if (!made) co_return std::nullopt;
        co_return sync::hashtagItem(*made);
    };
    bool createdCalled = false;
    picker->onCreated = [&](const PickerItem &) { createdCalled = true; };
    QPointer<SearchDialog> dialog = showHashtagPicker(picker, host.get());
    VocabularyPickerView *view = vocabularyPickerOf(dialog);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->submitButton());  // always multi-select
    view->searchInput()->lineEdit()->setText(QStringLiteral("نو"));
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    // Waits for both conditions, so that the checks below see the settled state and not a moment
    // when the message is out but the save is still marked as running.
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty() && !picker->saving; }));
    EXPECT_EQ(shown.front(), QStringLiteral("عنوان تکراری است"));
    EXPECT_FALSE(createdCalled);
    EXPECT_TRUE(picker->createMode);  // the hashtag picker keeps its name entry
    // The dialog stays open with the title in place, so the user can correct it and try again.
    // Nothing may have reached the local store either.
    EXPECT_EQ(view->searchInput()->lineEdit()->text(), QStringLiteral("نو"));
    EXPECT_TRUE(dialog && !dialog->isClosing());
    EXPECT_TRUE(hashtags.getHashtags().empty());
}

// The district and hashtag pickers open ready for typing: the keys go to their search field,
// never to a field left behind the dialog.
TEST_F(VocabularyTest, PickersOpenWithTheFocusInTheirSearchField) {
    auto *behind = new QLineEdit(host.get());
    behind->show();
    // Qt reports a focus widget only for the active window, so without this the focus checks could
    // not succeed.
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    for (const bool district : {true, false}) {
        SCOPED_TRACE(district);
        // Puts the focus back behind the dialog in each round, so the second picker cannot pass on
        // focus left over from the first.
        behind->setFocus();
        auto picker = std::make_shared<VocabularyPicker>();
        QPointer<SearchDialog> dialog =
            district ? showDistrictPicker(picker, host.get()) : showHashtagPicker(picker, host.get());
        VocabularyPickerView *view = vocabularyPickerOf(dialog);
        ASSERT_TRUE(view);
        // The opening animation has to finish first; the focus is then judged on a dialog that is
        // fully open.
        ASSERT_TRUE(waitUntil([&] { return dialog->progress() >= 1.0; }));
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == view->searchInput()->lineEdit(); }));
        dialog->close();
        // Waits until the dialog is really deleted, so that it cannot hold or hand back the focus
        // during the next round.
        ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    }
}

// A rename rewrites whole entries of the files' name lists, never a title inside a longer one.
TEST_F(VocabularyTest, ARenameRewritesWholeEntriesAndABadRecordChangesNothing) {
    storeDistrict("d1", QStringLiteral("ونک"));
    // "ونک" stands here twice: inside "ونک بالا" and as an entry of its own. Plain text
    // replacement would give "ونک نو بالا" for the first entry; the expected result changes the
    // second one only.
    const db::File f = storeFile({"d2", "d1"}, QStringLiteral("ونک بالا#,#,#,#ونک#,#,#,#"), {"h1"},
                                 QStringLiteral("فوری#,#,#,#"));
    db::Hashtag h;
    h.serverId = QStringLiteral("h1");
    h.title = QStringLiteral("فوری");
    local.entityBox<sync::HashtagRepository>().box<db::Hashtag>().put(h);
    // Another file carries "ونک" only inside a longer title.
    const db::File other = storeFile({"d2"}, QStringLiteral("ونک بالا#,#,#,#"));

    // The id d1 is already stored, so this import is a rename. It has to update the district and
    // the copies of its title kept in the files' name lists.
    sync::districtFromJson(local.entityBox<sync::DistrictRepository>(),
                           Json{{"_id", "d1"}, {"title", "ونک نو"}});
    EXPECT_EQ(reread(f).districtNames, QStringLiteral("ونک بالا#,#,#,#ونک نو#,#,#,#"));
    EXPECT_EQ(reread(other).districtNames, QStringLiteral("ونک بالا#,#,#,#"));
    sync::labelFromJson(local.entityBox<sync::HashtagRepository>(),
                        Json{{"_id", "h1"}, {"title", "فوری تر"}});
    EXPECT_EQ(reread(f).hashtagNames, QStringLiteral("فوری تر#,#,#,#"));

    // A number in place of the title makes the import throw. Both the files' names and the
    // district's own title must still be those of the previous import, so a bad record may not
    // leave half of its changes behind.
    EXPECT_ANY_THROW(sync::districtFromJson(local.entityBox<sync::DistrictRepository>(),
                                            Json{{"_id", "d1"}, {"title", 5}}));
    EXPECT_EQ(reread(f).districtNames, QStringLiteral("ونک بالا#,#,#,#ونک نو#,#,#,#"));
    sync::DistrictService districts(hub, local);
    EXPECT_EQ(districts.getDistrict(QStringLiteral("d1"))->title, QStringLiteral("ونک نو"));
}

// Covers the multi-select panel through choosing, removing a chip and clearing, then the
// single-select field, with callbacks that only record what they are given.
TEST_F(VocabularyTest, PanelsWithARecordingHost) {
    const PickerItems all{item(1, QStringLiteral("ونک")), item(2, QStringLiteral("تجریش")),
                          item(3, QStringLiteral("پونک"))};
    std::vector<PickerItems> chosen;
    std::vector<PickerItem> removed;
    VocabularyPanelOptions o;
    o.kind = VocabularyKind::district;
    o.allItems = [&] { return all; };
    o.onChosen = [&](const PickerItems &l) { chosen.push_back(l); };
    o.onRemoved = [&](const PickerItem &i) { removed.push_back(i); };
    auto *panel = new VocabularyPanel(o, host.get());
    panel->resize(600, 250);
    panel->show();
    // The panel decides its own height: the 250 asked for above does not hold while there are no
    // chips. It becomes 250 once items are chosen, as checked after the submit.
    EXPECT_EQ(panel->height(), 130);
    EXPECT_EQ(panel->title(), QStringLiteral("محلات درخواستی"));

    QPointer<SearchDialog> dialog = panel->openPicker();
    VocabularyPickerView *view = vocabularyPickerOf(dialog);
    ASSERT_TRUE(view);
    // Row 3 is ticked before row 1 on purpose, so that ticking order and list order differ and the
    // result can show which of them is kept.
    QTest::mouseClick(view->rowOf(3), Qt::LeftButton);
    QTest::mouseClick(view->rowOf(1), Qt::LeftButton);
    EXPECT_TRUE(view->checkBoxOf(3)->value());
    QTest::mouseClick(view->submitButton(), Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], (PickerItems{all[2], all[0]}));  // in ticking order
    EXPECT_EQ(panel->chips().size(), 2);
    EXPECT_EQ(panel->height(), 250);

    // The first chip is item 3, the first one ticked. Removing it is reported through onRemoved
    // alone: chosen holds one entry before this and just two after the next submit.
    QTest::mouseClick(panel->chips()[0]->findChild<QWidget *>(QStringLiteral("removeChip")), Qt::LeftButton);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], all[2]);
    EXPECT_EQ(panel->chosen(), PickerItems{all[0]});

    // "ثبت" with nothing ticked clears the choice: the host hears the empty list.
    dialog = panel->openPicker();
    view = vocabularyPickerOf(dialog);
    ASSERT_TRUE(view);
    // Item 1 is still chosen, so it comes up ticked in the reopened picker and this click unticks
    // it, leaving nothing selected.
    QTest::mouseClick(view->rowOf(1), Qt::LeftButton);
    view->submit();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_TRUE(chosen[1].empty());
    EXPECT_TRUE(panel->chosen().empty());

    // The single-select field: no check boxes, no "ثبت", a row closes and chooses.
    std::vector<PickerItem> picked;
    DistrictFieldOptions field;
    field.allItems = [&] { return all; };
    field.onChosen = [&](const PickerItem &i) { picked.push_back(i); };
    auto *input = new DistrictField(field, host.get());
    // Until something is chosen the field shows its label "محله"; afterwards it shows the chosen
    // title.
    EXPECT_EQ(input->shownText(), QStringLiteral("محله"));
    dialog = input->openPicker();
    view = vocabularyPickerOf(dialog);
    ASSERT_TRUE(view);
    // Missing controls are reported as null pointers, so these checks tell that the widgets do not
    // exist, not merely that they are hidden.
    EXPECT_FALSE(view->submitButton());
    EXPECT_FALSE(view->checkBoxOf(2));
    EXPECT_FALSE(view->addButton());  // allow-create off
    QTest::mouseClick(view->rowOf(2), Qt::LeftButton);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], all[1]);
    EXPECT_EQ(input->shownText(), QStringLiteral("تجریش"));
    EXPECT_TRUE(!dialog || dialog->isClosing());
}

TEST_F(VocabularyTest, DistrictTilesCountOneOpenAtATimeAndCancelSendsNothing) {
    const db::District vanak = storeDistrict("d1", QStringLiteral("ونک"));
    const db::District empty = storeDistrict("d2", QStringLiteral("پونک"));
    storeFile({"d1"}, QStringLiteral("ونک#,#,#,#"));
    storeFile({"d1"}, QStringLiteral("ونک#,#,#,#"));
    std::vector<std::pair<std::uint64_t, db::Id>> counted;
    std::vector<int> deletes;
    std::vector<std::pair<QString, QString>> merges;
    DistrictListCallbacks callbacks;
    callbacks.onCounted = [&](std::uint64_t n, db::Id id) { counted.emplace_back(n, id); };
    callbacks.onDelete = [&](int i) { deletes.push_back(i); };
    callbacks.onMerge = [&](const QString &a, const QString &b) { merges.emplace_back(a, b); };
    // The counts come from the local store, where the two files above name d1 and none names d2.
    // The tiles should therefore end up with 2 and 0.
    callbacks.count = [&](const db::District &d) { return district::loadDistrictFileCount(local, d); };
    auto *list = new DistrictList(callbacks, host.get());
    list->resize(700, 400);
    list->show();
    list->setDistricts({vanak, empty});
    const auto tiles = list->tiles();
    ASSERT_EQ(tiles.size(), 2);
    // Counts arrive after setDistricts has returned, one report for each tile, so the badges are
    // read only when both are in.
    ASSERT_TRUE(waitUntil([&] { return counted.size() == 2; }));
    EXPECT_EQ(tiles[0]->count(), 2u);
    EXPECT_TRUE(tiles[0]->badge()->isVisible());
    EXPECT_EQ(tiles[0]->badge()->count(), 2u);
    EXPECT_FALSE(tiles[1]->badge()->isVisible());
    // A count of zero hides the badge and also closes the gap beside it, so the title gets the
    // room.
    EXPECT_EQ(tiles[1]->badgeGap()->width(), 0);

    QTest::mouseClick(tiles[0]->menuButton(), Qt::LeftButton);
    EXPECT_TRUE(tiles[0]->expanded());
    QTest::mouseClick(tiles[1]->menuButton(), Qt::LeftButton);
    EXPECT_TRUE(tiles[1]->expanded());
    EXPECT_FALSE(tiles[0]->expanded());

    tiles[1]->confirmDelete();
    EXPECT_FALSE(tiles[1]->expanded());
    tapButton(tiles[1]->lastSheet(), 1);  // "منصـــرف شدم"
    // A missing event cannot be waited for, so this leaves a wrongly sent delete some time to
    // arrive before the list is checked.
    QTest::qWait(50);
    EXPECT_TRUE(deletes.empty());

    // The drop-down offers the tile's own district, which sends no merge; another one does.
    tiles[0]->confirmMerge();
    tapButton(tiles[0]->lastSheet(), 0);
    ASSERT_TRUE(waitUntil([&] { return tiles[0]->lastDropdown() != nullptr; }));
    auto *rows = tiles[0]->lastDropdown()->content();
    ASSERT_TRUE(rows);
    const auto entries = rows->findChildren<MenuRow *>();
    ASSERT_EQ(entries.size(), 2);
    QTest::mouseClick(entries[0], Qt::LeftButton);
    EXPECT_TRUE(merges.empty());
    tiles[0]->confirmMerge();
    tapButton(tiles[0]->lastSheet(), 0);
    // The drop-down from the first attempt may still be around while it closes. Waiting for one
    // that is not closing makes the click land on the new rows.
    ASSERT_TRUE(
        waitUntil([&] { return tiles[0]->lastDropdown() && !tiles[0]->lastDropdown()->isClosing(); }));
    QTest::mouseClick(tiles[0]->lastDropdown()->content()->findChildren<MenuRow *>()[1], Qt::LeftButton);
    ASSERT_EQ(merges.size(), 1u);
    // The pair is the tile's own district first and the one picked from the drop-down second.
    EXPECT_EQ(merges[0], (std::pair<QString, QString>{"d1", "d2"}));
}

TEST_F(VocabularyTest, HashtagRowsAndTheColleagueRow) {
    db::Hashtag h;
    h.serverId = QStringLiteral("h1");
    h.title = QStringLiteral("فوری");
    h.id = local.entityBox<sync::HashtagRepository>().box<db::Hashtag>().put(h);
    db::Hashtag g;
    g.serverId = QStringLiteral("h2");
    g.title = QStringLiteral("نوساز");
    g.id = local.entityBox<sync::HashtagRepository>().box<db::Hashtag>().put(g);
    // Only h1 is used by a file, so the first row gets a badge with 1 and the second row none.
    storeFile({}, {}, {"h1"}, QStringLiteral("فوری#,#,#,#"));
    std::vector<std::pair<std::uint64_t, db::Id>> counted;
    std::vector<int> edits, deletes;
    HashtagListCallbacks callbacks;
    callbacks.onCounted = [&](std::uint64_t n, db::Id id) { counted.emplace_back(n, id); };
    callbacks.onEdit = [&](int i) { edits.push_back(i); };
    callbacks.onDelete = [&](int i) { deletes.push_back(i); };
    callbacks.count = [&](const db::Hashtag &h) { return hashtag::countHashtagFiles(local, h); };
    auto *list = new HashtagRowList(callbacks, host.get());
    list->resize(700, 300);
    list->show();
    list->setHashtags({h, g});
    const auto rows = list->rows();
    ASSERT_EQ(rows.size(), 2);
    ASSERT_TRUE(waitUntil([&] { return counted.size() == 2; }));
    EXPECT_EQ(counted[0], (std::pair<std::uint64_t, db::Id>{1, h.id}));
    EXPECT_TRUE(rows[0]->badge()->isVisible());
    EXPECT_FALSE(rows[1]->badge()->isVisible());
    rows[0]->toggle();
    // Opening the second row closes the first, so at most one of the two is open at a time.
    rows[1]->toggle();
    EXPECT_FALSE(rows[0]->expanded());
    QTest::mouseClick(rows[1]->actionButton(0), Qt::LeftButton);
    EXPECT_FALSE(rows[1]->expanded());
    // Edit and delete report the row's position in the list, not a database id: 1 for the second
    // row here, 0 for the first one below.
    EXPECT_EQ(edits, std::vector<int>{1});
    rows[0]->confirmDelete();
    tapButton(rows[0]->lastSheet(), 0);
    ASSERT_TRUE(waitUntil([&] { return !deletes.empty(); }));
    EXPECT_EQ(deletes, std::vector<int>{0});

    db::User colleague;
    colleague.serverId = QStringLiteral("c1");
    colleague.fullName = QStringLiteral("سارا احمدی");
    colleague.mobile = QStringLiteral("09120000101");
    std::vector<QString> removed;
    // The row gets a pointer and writes its tick straight into colleague.selected, which is why
    // the test reads the selection from the user object and not from the widget.
    auto *row = new ColleagueRow(
        &colleague, [&](const db::User &u) { removed.push_back(*u.serverId); }, host.get());
    row->resize(600, 75);
    row->show();
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_TRUE(colleague.selected);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(300, 30));
    EXPECT_FALSE(colleague.selected);
    QTest::mouseClick(row, Qt::RightButton);  // the delete question
    ASSERT_TRUE(row->lastSheet());
    tapButton(row->lastSheet(), 1);
    QTest::qWait(50);
    EXPECT_TRUE(removed.empty());
    row->confirmDelete();
    tapButton(row->lastSheet(), 0);
    ASSERT_TRUE(waitUntil([&] { return !removed.empty(); }));
    EXPECT_EQ(removed[0], QStringLiteral("c1"));
    // Neither the right click nor the two delete questions may toggle the selection, which the
    // second left click had turned off.
    EXPECT_FALSE(colleague.selected);
}

// Drives the two panels, the lists and a colleague row in one window as a user would and keeps
// screenshots of each step (under Xvfb: the real window system).
TEST_F(VocabularyTest, Screenshots) {
    // QPixmap::save does not create directories, so the target folder has to exist before the
    // first shot.
    QDir().mkpath(QStringLiteral(KELVARO_VOCABULARY_SHOTS));
    const auto shot = [&](const char *name) {
        // Gives running animations and repaints time to settle, so that the picture shows the
        // finished state.
        QTest::qWait(400);
        host->window()->grab().save(
            QStringLiteral(KELVARO_VOCABULARY_SHOTS "/%1.png").arg(QLatin1String(name)));
    };
    host->resize(1100, 760);
    std::vector<db::District> districts;
    // The number in each id is the list size before the insert, giving demo-0 to demo-4. "سعادت
    // آباد" is third and so becomes demo-2, the id that the second file below refers to.
    for (const char *t : {"ونک", "تجریش", "سعادت آباد", "پونک", "نارمک"})
        districts.push_back(
            storeDistrict(QStringLiteral("demo-%1").arg(districts.size()), QString::fromUtf8(t)));
    storeFile({"demo-0"}, QStringLiteral("ونک#,#,#,#"));
    storeFile({"demo-0", "demo-2"}, QStringLiteral("ونک#,#,#,#سعادت آباد#,#,#,#"));
    sync::DistrictService districtService(hub, local);
    sync::HashtagService hashtagService(hub, local);
    // The hashtags go through the service and so send requests, unlike the districts above. The
    // request count at the end therefore looks at the district path only.
    for (const char *t : {"فوری", "سرمایه گذاری", "نوساز"})
        runTask(hashtagService.saveHashtag(QString::fromUtf8(t)));

    auto *layout = new QHBoxLayout(host.get());
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    VocabularyPanelOptions d;
    d.kind = VocabularyKind::district;
    // The items are loaded anew at each call, so an entry created in one picker can be offered
    // when the panel is opened again.
    d.allItems = [&] { return sync::districtItems(districtService.loadDistricts()); };
    d.create = [&](QString title) -> QCoro::Task<std::optional<PickerItem>> {
        auto made = co_await districtService.saveDistrict(std::move(title));
        if (!made) co_return std::nullopt;
        co_return sync::districtItem(*made);
    };
    auto *districtPanel = new VocabularyPanel(d, host.get());
    left->addWidget(districtPanel);
    VocabularyPanelOptions h;
    h.kind = VocabularyKind::hashtag;
    h.allItems = [&] { return sync::hashtagItems(hashtagService.getHashtags()); };
    h.create = [&](QString title) -> QCoro::Task<std::optional<PickerItem>> {
        auto made = co_await hashtagService.saveHashtag(std::move(title));
        if (!made) co_return std::nullopt;
        co_return sync::hashtagItem(*made);
    };
    auto *hashtagPanel = new VocabularyPanel(h, host.get());
    left->addWidget(hashtagPanel);
    db::User colleague;
    colleague.serverId = QStringLiteral("c1");
    colleague.fullName = QStringLiteral("سارا احمدی");
    colleague.mobile = QStringLiteral("09120000101");
    left->addWidget(new ColleagueRow(&colleague, {}, host.get()));
    left->addStretch(1);
    auto *districtList = new DistrictList({}, host.get());
    right->addWidget(districtList, 1);
    auto *hashtagList = new HashtagRowList({}, host.get());
    right->addWidget(hashtagList, 1);
    districtList->setDistricts(districtService.loadDistricts());
    hashtagList->setHashtags(hashtagService.getHashtags());
    host->show();
    shot("01-host");

    for (VocabularyPanel *panel : {districtPanel, hashtagPanel}) {
        const bool district = panel == districtPanel;
        QTest::mouseClick(panel->chooseButton(), Qt::LeftButton);
        SearchDialog *dialog = nullptr;
        // The panel is opened by a click, so no dialog pointer comes back and it must be searched
        // for. Dialogs that are closing or hold no vocabulary picker are skipped, and the opening
        // animation must be over.
        ASSERT_TRUE(waitUntil([&] {
            const auto all = host->findChildren<SearchDialog *>();
            for (SearchDialog *s : all)
                if (!s->isClosing() && vocabularyPickerOf(s)) dialog = s;
            return dialog && dialog->progress() >= 1.0;
        }));
        VocabularyPickerView *view = vocabularyPickerOf(dialog);
        view->searchInput()->lineEdit()->insert(district ? QStringLiteral("ون") : QStringLiteral("نو"));
        shot(district ? "02-district-search" : "05-hashtag-search");
        // Switching to create mode keeps the typed text, so the search term is cleared first;
        // otherwise it would become part of the new title.
        view->searchInput()->lineEdit()->clear();
        QTest::mouseClick(view->addButton(), Qt::LeftButton);
        view->searchInput()->lineEdit()->insert(district ? QStringLiteral("شهرک غرب")
                                                         : QStringLiteral("ویژه"));
        shot(district ? "03-district-create" : "06-hashtag-create");
        QTest::mouseClick(view->addButton(), Qt::LeftButton);
        // The created entry is chosen at once without a submit, which is why one chip is expected
        // already.
        ASSERT_TRUE(waitUntil([&] { return panel->chosen().size() == 1; }));
        // Open again: tick a second one and submit.
        QTest::mouseClick(panel->chooseButton(), Qt::LeftButton);
        // The old pointer refers to the dialog that has closed and may be deleted. Without the
        // reset, the wait could read it before the new dialog is found.
        dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (SearchDialog *s : host->findChildren<SearchDialog *>())
                if (!s->isClosing() && vocabularyPickerOf(s)) dialog = s;
            return dialog && dialog->progress() >= 1.0;
        }));
        view = vocabularyPickerOf(dialog);
        // The first visible row must be one that is not chosen yet. A click on the entry just
        // created would untick it, and the panel would never reach two chosen items.
        QTest::mouseClick(view->rowOf(view->picker().visible.front().id), Qt::LeftButton);
        shot(district ? "04-district-ticked" : "07-hashtag-ticked");
        QTest::mouseClick(view->submitButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return panel->chosen().size() == 2; }));
    }
    // The lists hold what they were last given, so they are filled again to show the entries
    // created through the pickers.
    districtList->setDistricts(districtService.loadDistricts());
    hashtagList->setHashtags(hashtagService.getHashtags());
    QTest::mouseClick(host->findChild<ColleagueRow *>(), Qt::LeftButton);
    QTest::qWait(300);
    districtList->tiles()[0]->toggle(true);
    shot("08-chips-and-lists");
    // The demo districts were written to the store directly, so the single request is the one
    // creation made in the picker. Searching, ticking and submitting send nothing to this path.
    EXPECT_EQ(requestsTo("/v1/district").size(), 1u);
}
