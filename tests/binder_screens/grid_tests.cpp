// The binder grid of a cabinet card: its tile arithmetic, the in-place colour grid of a cabinet
// tile, and the add-binders panel over a real store and the stand-in service.

#include <QLineEdit>
#include <QTest>

#include "common/widgets/multi_select_sheet.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"
#include "features/shared/binders/add_binders_panel.h"
#include "features/shared/binders/binder_tiles.h"
#include "features/shared/binders/cabinet_binder_grid.h"
#include "screen_fixture.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

// The free space decides which side limits the tile. In 312 x 430 the height does: four rows of
// 100 and three gaps of 10 fill it, and the width follows as 100 / 2.4. In 312 x 1030 the width
// does: three columns of 100 and two gaps of 6 fill it. The tall tiles expect 100 / 2.1 in the
// first case and a height of 220 in the second.
TEST(CabinetGridGeometry, TileSizeKeepsItsRatio) {
    struct Case {
        QSizeF space;
        bool tall;
        QSizeF tile;
    };
    for (const Case &c : {Case{QSizeF(312, 430), false, QSizeF(100 / 2.4, 100)},
                          Case{QSizeF(312, 1030), false, QSizeF(100, 240)},
                          Case{QSizeF(312, 430), true, QSizeF(100 / 2.1, 100)},
                          Case{QSizeF(312, 1030), true, QSizeF(100, 220)}}) {
        const QSizeF tile = cabinetGridTileSize(c.space, c.tall);
        EXPECT_NEAR(tile.width(), c.tile.width(), 1e-9)
            << c.space.width() << "x" << c.space.height() << c.tall;
        EXPECT_NEAR(tile.height(), c.tile.height(), 1e-9);
    }
    // Cells run from right to left: the first starts at 312 - 100 = 212 and its neighbour 106
    // further left. The fourth cell opens the second row, 240 plus a gap of 10 lower, and the
    // fifth stands beside it at 106.
    const WallGeometry g = cabinetGridGeometry(QSizeF(312, 1030), false, 5);
    EXPECT_EQ(g.cell(0), QRectF(212, 0, 100, 240));
    EXPECT_EQ(g.cell(3), QRectF(212, 250, 100, 240));
    EXPECT_EQ(g.cell(4), QRectF(106, 250, 100, 240));
}

// The tiles of a cabinet card on the desk are some 40 pixels wide: their captions keep a
// readable size instead of their width's share (4 to 5 pixels there), and big tiles keep theirs.
TEST(CabinetGridGeometry, BinderCaptionsStayReadableOnSmallTiles) {
    // The tile is about 41.7 wide, so the shares would be about 4.6, 5.0 and 8.8. The first two
    // need the lower limit of 8, the third passes by its own size. At width 200 the share of 0.12
    // gives 24 and the limit plays no part.
    const double small = cabinetGridTileSize(QSizeF(312, 430), false).width();
    for (const double factor : {0.11, 0.12, 0.21}) EXPECT_GE(binderTextSize(small, factor), 8.0) << factor;
    EXPECT_DOUBLE_EQ(binderTextSize(200, 0.12), 24.0);
}

// A plain window stands in for the desk. The grid, its menus, its panels and the toasts are looked
// up as descendants of this window.
class GridTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        window.resize(900, 700);
        window.show();
        kelvaro::test::useToastHost(&window);
    }
    void TearDown() override {
        kelvaro::test::useToastHost(nullptr);
        ScreenTest::TearDown();
    }
    // Builds the grid from the binders stored for the cabinet and hands it to the window, which
    // owns it from then on. It waits for five tiles, three binders plus the phone book and the add
    // tile, so it suits a cabinet with exactly three binders seen by a manager.
    CabinetBinderGrid *grid(const Shelves &s) {
        auto scope = currentAccount(local);
        std::vector<KelvaroListItem> items;
        for (auto &k : loadBindersOfShelf(local.entityBox<ShelvesRepository>(), s.id))
            items.push_back({k, &binders()});
        auto *g = new CabinetBinderGrid(services(), &scope, s, items, false, &window, &window);
        g->setGeometry(0, 0, 400, 700);
        g->show();
        // Connected after construction, so `emitted` does not count states published before this
        // line.
        QObject::connect(g->holder(), &StateHolderBase::stateChanged, [this] { ++emitted; });
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return g->tileCount() == 5; }, 5000));
        return g;
    }
    // Finds the entry of the open menu by its action number. Null means no menu is open or the
    // menu does not offer that action.
    Tappable *menuRow(int action) {
        auto *menu = window.findChild<BinderTileMenu *>();
        if (!menu) return nullptr;
        for (auto *row : menu->findChildren<Tappable *>(QStringLiteral("binderMenuEntry")))
            if (row->property("action").toInt() == action) return row;
        return nullptr;
    }
    QStringList toastTexts() const {
        QStringList out;
        for (auto *t : window.findChildren<ToastOverlay *>()) out << t->text();
        return out;
    }

    QWidget window;
};

TEST_F(GridTest, TheCabinetTileRecoloursInPlace) {
    const Shelves s = cabinetWithThree();
    CabinetBinderGrid *g = grid(s);
    EXPECT_EQ(g->tileAt(0)->objectName(), QStringLiteral("cabinetBinderTile"));
    QTest::mouseClick(g->tileAt(1), Qt::RightButton);
    Tappable *colour = menuRow(binder_action::colour);
    ASSERT_NE(colour, nullptr);
    QTest::mouseClick(colour, Qt::LeftButton);
    BinderTileMenu *palette = nullptr;
    // The action menu and the palette are the same class, so finding a BinderTileMenu is not
    // enough; the wait goes on until the one found is in colour mode.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            palette = window.findChild<BinderTileMenu *>();
            return palette && palette->colourMode();
        },
        5000));
    EXPECT_EQ(g->holder()->state().status, BindersStatus::color);
    const auto squares = palette->findChildren<Tappable *>(QStringLiteral("binderColourSquare"));
    ASSERT_EQ(squares.size(), 20);
    // The colours count from 1, so the fifth square carries colour 5.
    const int chosen = squares[4]->property("colour").toInt();
    EXPECT_EQ(chosen, 5);
    QTest::mouseClick(squares[4], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->holder()->state().status == BindersStatus::normal; }, 10000));
    EXPECT_EQ(g->holder()->state().binders[1].kelvaro.color, chosen);
    EXPECT_EQ(window.findChild<BinderTileMenu *>(), nullptr);
}

TEST_F(GridTest, TheAddPanelKeepsItsTicksWhenTheSaveFailsAndClosesWhenItWorks) {
    // The pre-sale kinds of flats and villas.
    FormCard card;
    card.tradeType = 4;
    card.propertyType = -1;
    for (std::int64_t key : {50, 51}) {
        FormToggle t;
        t.key = key;
        card.toggles.add(t);
    }
    box<FormCard>().put(card);
    const Shelves s = cabinetWithThree();
    CabinetBinderGrid *g = grid(s);
    // Tiles 0 to 2 are the binders and 3 is the phone book, which leaves 4 for the add tile.
    QTest::mouseClick(g->tileAt(4), Qt::RightButton);
    Tappable *add = menuRow(binder_action::addExisting);
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    AddBindersPanel *panel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            panel = window.findChild<AddBindersPanel *>();
            return panel && panel->loaded();
        },
        5000));
    auto &items = panel->items();
    // Untick A (on the cabinet) and tick a kind binder with no server id.
    int a = -1, kind = -1;
    // Looks up both rows by what they hold, not by a fixed place. For the kind binder the first
    // row without a server id is kept.
    for (int i = 0; i < int(items.size()); ++i) {
        if (items[std::size_t(i)].kelvaro.serverId == QStringLiteral("A")) a = i;
        if (kind < 0 && !items[std::size_t(i)].kelvaro.serverId) kind = i;
    }
    // Must hold before the casts below: -1 turned into size_t would be an enormous index.
    ASSERT_GE(a, 0);
    ASSERT_GE(kind, 0);
    EXPECT_TRUE(items[std::size_t(a)].kelvaro.onShelf && items[std::size_t(a)].kelvaro.selected);
    panel->setSelected(a, false);
    panel->setSelected(kind, true);
    // The search by title line.
    panel->searchField()->setText(QStringLiteral("پیش فروش"));
    // The search narrows the visible rows while `items` keeps its full length, so the indices
    // found above stay good. The ticks set before it must also outlast it.
    EXPECT_GT(panel->visibleRows(), 0);
    EXPECT_LT(panel->visibleRows(), int(items.size()));
    panel->searchField()->clear();

    // An answer without binders: nobody said anything, so the panel does; it stays open.
    serviceOverride(scope, "/v1/kelvaro/shelf/s1/kelvaro", 200, {{"data", {{"shelf_id", "s1"}}}});
    // Tells whether the panel still exists: it must be alive after the failed save and gone after
    // the successful one, when `panel` itself may no longer be used.
    QPointer<AddBindersPanel> guard(panel);
    bool ended = false;
    // Turns true for a failed save alone. A save reported as successful would leave it false and
    // let the wait below run out.
    QObject::connect(panel, &AddBindersPanel::saveEnded, [&](bool saved) { ended = !saved; });
    panel->save();
    // A second press while the first runs is ignored.
    panel->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 10000));
    EXPECT_TRUE(guard);
    EXPECT_TRUE(toastTexts().contains(kBinderErrorText));
    EXPECT_FALSE(guard->items()[std::size_t(a)].kelvaro.selected);
    EXPECT_TRUE(guard->items()[std::size_t(kind)].kelvaro.selected);
    EXPECT_EQ(requestsArrivedAt("/v1/kelvaro/shelf/s1/kelvaro").size(), 1u);

    // Saved: one removed id and one new element; the panel closes and the grid reads again.
    const int before = emitted;
    // The ticks are not set again, so this save sends what the failed one left in the panel. It is
    // expected to succeed although the prepared answer was not taken back.
    guard->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guard; }, 10000));
    const Json sent = requestsArrivedAt("/v1/kelvaro/shelf/s1/kelvaro");
    // The failed attempt is counted too, so the successful request is the second one, at index 1.
    // It names the removed binder by its server id, while the added one has none yet and is sent
    // as an element with a `kelvaro` entry.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["body"]["kelvaro_remove"], Json::array({"A"}));
    ASSERT_EQ(sent[1]["body"]["kelvaro_add"].size(), 1u);
    EXPECT_TRUE(sent[1]["body"]["kelvaro_add"][0].contains("kelvaro"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return emitted > before; }, 5000));
    EXPECT_FALSE(ids(g->holder()->state()).contains(QStringLiteral("A")));
}

TEST_F(GridTest, ReorderModeShowsTheConfirmation) {
    const Shelves s = cabinetWithThree();
    CabinetBinderGrid *g = grid(s);
    QTest::mouseClick(g->tileAt(0), Qt::RightButton);
    QTest::mouseClick(menuRow(binder_action::move), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->confirmButton()->isVisible(); }, 5000));
    // The button keeps 10 pixels from either side of the 400 wide grid, which leaves 380. It
    // starts at 595 and ends at 640, 60 above the bottom edge.
    EXPECT_EQ(g->confirmButton()->geometry(), QRect(10, 700 - 105, 380, 45));
    QTest::mouseClick(g->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return g->holder()->state().status == BindersStatus::normal; }, 5000));
}

}  // namespace
}  // namespace kelvaro::test

namespace kelvaro::test {
namespace {

TEST_F(GridTest, TheAccessSheetTicksTheBindersUsersAndSendsWhatChanged) {
    // The members and the binder's access list are stored before the grid is made, because the
    // state it has read by then decides whether the menu offers the access entry.
    storeAccount(member("m1"), false);
    storeAccount(member("m2"), false);
    const Shelves s = cabinetWithThree();
    Kelvaro a = *findKelvaroByServerId(binders(), "A");
    a.access = QStringList{"m1"};
    box<Kelvaro>().put(a);
    CabinetBinderGrid *g = grid(s);
    ASSERT_TRUE(g->holder()->state().agencyHasMembers);
    // With members the menu offers the users' access.
    QTest::mouseClick(g->tileAt(0), Qt::RightButton);
    Tappable *access = menuRow(binder_action::access);
    ASSERT_NE(access, nullptr);
    QTest::mouseClick(access, Qt::LeftButton);
    MultiSelectList *list = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (list = window.findChild<MultiSelectList *>()) != nullptr; }, 5000));
    ASSERT_EQ(list->options().size(), 2u);
    // The ticks come from the binder's access list: it holds m1 alone, so m2 starts unticked.
    EXPECT_TRUE(list->options()[0].selected);
    EXPECT_FALSE(list->options()[1].selected);
    list->setSelected(0, false);
    list->setSelected(1, true);
    list->confirm();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return g->holder()->state().binders[0].kelvaro.access == QStringList({"m2"}); }, 10000));
    // What goes out is the difference between the old and new ticks, not the whole list. From {m1}
    // to {m2} this gives one user to remove and one to add.
    const Json sent = requestsTo("/v1/kelvaro/A/access");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["body"]["agent_remove"], Json::array({"m1"}));
    EXPECT_EQ(sent[0]["body"]["agent_add"], Json::array({"m2"}));
}

}  // namespace
}  // namespace kelvaro::test
