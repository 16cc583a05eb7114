// The binder screens as tables of their geometry and entries, and the page of the route
// `kelvaro` driven inside the kit's desktop shell over a real store and the stand-in service.

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/page_navigation.h"
#include "app/routes.h"
#include "common/widgets/desktop_page_panel.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/search_field.h"
#include "common/widgets/small_controls.h"
#include "features/kelvaro/kelvaro_page.h"
#include "features/shared/binders/binder_menu.h"
#include "features/shared/binders/binder_tiles.h"
#include "features/shared/binders/cabinet_wall.h"
#include "screen_fixture.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

using kelvaro_page::KelvaroPage;

TEST(BinderGeometry, CabinetWallColumnsCellsAndBackground) {
    struct Columns {
        double width;
        int size, columns;
    };
    for (const Columns &c :
         {Columns{1366, 0, 10}, Columns{1366, 2, 6}, Columns{800, 2, 5}, Columns{800, 1, 6},
          Columns{800, 0, 8}, Columns{1366, 7, 10}, Columns{90, 0, 1}}) {
        EXPECT_EQ(cabinetWallColumns(c.width, c.size), c.columns) << c.width << " " << c.size;
    }
    const WallGeometry g = cabinetWallGeometry(QSizeF(1366, 700), 0, 3);
    EXPECT_DOUBLE_EQ(g.cellWidth, 136.6);
    EXPECT_NEAR(g.cellHeight, 300.52, 1e-9);
    // Three binders on a tall window: a screenful of shelves and one row more.
    EXPECT_EQ(g.cells, 30);
    EXPECT_EQ(cabinetWallRows(10, 200, 300.52, 23), 30);
    EXPECT_EQ(cabinetWallRows(10, 200, 300.52, 30), 30);
    EXPECT_EQ(cabinetWallRows(10, 200, 300.52, 3), 10);

    struct Back {
        std::int64_t type;
        const char *picture;
    };
    for (const Back &b :
         {Back{1, "02"}, Back{2, "03"}, Back{13, "03"}, Back{3, "07"}, Back{10, "07"}, Back{12, "07"},
          Back{4, "05"}, Back{7, "05"}, Back{5, "06"}, Back{8, "06"}, Back{6, "04"}, Back{9, "04"},
          Back{0, "01"}, Back{11, "01"}, Back{-1, "01"}, Back{14, "01"}}) {
        EXPECT_EQ(cabinetWallBackground(b.type), QStringLiteral("shelves_back/img_back") + b.picture)
            << b.type;
    }
    // The colour wall: 10 columns from 1000 (5 rows of 48), else one per 100.
    EXPECT_EQ(colorWallColumns(1400), 10);
    EXPECT_DOUBLE_EQ(colorWallGeometry(QSizeF(1400, 600)).height(), 5 * 2.2 * 140);
    EXPECT_EQ(colorWallColumns(950), 9);
    EXPECT_EQ(colorWallColumns(1000), 10);
    EXPECT_DOUBLE_EQ(colorWallGeometry(QSizeF(1000, 600)).height(), 5 * 2.2 * 100);
    // The reorder confirmation: 40 from each side, never wider than 700.
    EXPECT_EQ(reorderConfirmRect(QSizeF(600, 500)), QRectF(40, 440, 520, 45));
    EXPECT_EQ(reorderConfirmRect(QSizeF(1000, 500)), QRectF(150, 440, 700, 45));
}

TEST(BinderGeometry, CellsRunRightToLeftAndAPointFindsItsCell) {
    WallGeometry g;
    g.columns = 4;
    g.cellWidth = 100;
    g.cellHeight = 220;
    g.cells = 8;
    EXPECT_EQ(g.cell(0), QRectF(300, 0, 100, 220));
    EXPECT_EQ(g.cell(5), QRectF(200, 220, 100, 220));
    EXPECT_EQ(g.cellAt(QPointF(350, 10)), 0);
    EXPECT_EQ(g.cellAt(QPointF(10, 300)), 7);
    EXPECT_EQ(g.cellAt(QPointF(10, 500)), -1);
}

TEST(BinderGeometry, TilePicturesAndTheChooserGrid) {
    struct Picture {
        std::int64_t colour;
        BinderTileKind kind;
        bool broken;
        const char *name;
    };
    for (const Picture &c : {Picture{7, BinderTileKind::wall, false, "kelvaro/img_kelvaro_07"},
                             Picture{23, BinderTileKind::wall, false, "kelvaro/img_kelvaro_23"},
                             Picture{60, BinderTileKind::wall, false, "kelvaro/img_kelvaro_01"},
                             Picture{0, BinderTileKind::wall, false, "kelvaro/img_kelvaro_01"},
                             Picture{0, BinderTileKind::choice, false, "kelvaro/img_kelvaro_broken"},
                             Picture{9, BinderTileKind::cabinet, true, "kelvaro/img_kelvaro_broken"},
                             Picture{-3000, BinderTileKind::wall, false, "kelvaro/img_kelvaro_add"},
                             Picture{-2000, BinderTileKind::cabinet, false, "kelvaro/img_contact_t"}}) {
        Kelvaro k;
        k.color = c.colour;
        k.broken = c.broken;
        EXPECT_EQ(binderTilePicture(k, c.kind), QString::fromLatin1(c.name)) << c.colour;
    }
    EXPECT_EQ(binderGridColumns(950), 9);
    EXPECT_EQ(binderGridColumns(1200), 10);
    EXPECT_EQ(binderGridCellCount(4, 800, 250, 7), 16);
    EXPECT_EQ(binderGridCellCount(4, 800, 250, 17), 20);
}

TEST(BinderMenu, PlacementBesideBelowOrAbove) {
    struct Case {
        QRectF tile;
        QSizeF screen;
        double height;
        QPointF place;
    };
    const std::vector<Case> cases{
        // Near the right edge of a 1000 wide screen: to the left.
        {QRectF(850, 300, 100, 240), QSizeF(1000, 800), 96, QPointF(645, 372)},
        // Room on the right: beside it, centred on the tile.
        {QRectF(100, 300, 100, 240), QSizeF(1000, 800), 96, QPointF(205, 372)},
        // Centred above the top: held at 5; past the bottom: held above it.
        {QRectF(100, 0, 100, 60), QSizeF(1000, 800), 288, QPointF(205, 5)},
        {QRectF(100, 700, 100, 100), QSizeF(1000, 800), 288, QPointF(205, 507)},
        // Neither side has 205 free: below the tile, or above it when the space below is short.
        {QRectF(150, 100, 100, 220), QSizeF(400, 800), 96, QPointF(150, 325)},
        {QRectF(150, 600, 100, 150), QSizeF(400, 800), 96, QPointF(150, 499)},
    };
    for (const Case &c : cases) EXPECT_EQ(binderMenuPlace(c.tile, c.screen, c.height), c.place) << c.tile.x();
}

TEST(BinderMenu, EntriesByRankAndBinder) {
    Kelvaro kind;
    kind.color = 4;
    Kelvaro addTile;
    addTile.color = addBinderTile;
    Kelvaro phone;
    phone.color = contactsTile;
    auto labels = [](const std::vector<BinderMenuEntry> &entries) {
        QStringList out;
        for (const auto &e : entries) out << e.label + QLatin1Char(':') + QString::number(e.action);
        return out;
    };
    // A kind binder (no filters, not stored) can be moved, recoloured, shared and taken out.
    EXPECT_EQ(labels(binderMenuEntries(kind, true, true)),
              (QStringList{"جابجایی:5", "تغییر رنگ:1", "دسترسی کاربران:3", "حذف از کمد:4"}));
    EXPECT_EQ(labels(binderMenuEntries(kind, true, false)),
              (QStringList{"جابجایی:5", "تغییر رنگ:1", "حذف از کمد:4"}));
    EXPECT_EQ(labels(binderMenuEntries(kind, false, true)), (QStringList{"جابجایی:5"}));
    EXPECT_EQ(labels(binderMenuEntries(addTile, true, true)),
              (QStringList{"افزودن کلوارو به کمد:1", "ایجاد کلوارو جدید:2"}));
    EXPECT_TRUE(binderMenuEntries(addTile, false, true).empty());
    EXPECT_TRUE(binderMenuEntries(phone, true, true).empty());
    EXPECT_FALSE(binderMenuOpens(phone, true));
    EXPECT_FALSE(binderMenuOpens(addTile, false));
    EXPECT_TRUE(binderMenuOpens(addTile, true));
    EXPECT_TRUE(binderMenuOpens(kind, false));
    // The card pops in from 0.8 and settles just under 1.
    EXPECT_DOUBLE_EQ(BinderTileMenu::popScale(0), 0.8);
    EXPECT_NEAR(BinderTileMenu::popScale(90), 1.05, 1e-9);
    EXPECT_NEAR(BinderTileMenu::popScale(250), 1.05 * 0.95, 1e-9);
    EXPECT_EQ(kelvaro_page::nextTileSize(0), 1);
    EXPECT_EQ(kelvaro_page::nextTileSize(2), 0);
}

// The page inside the kit's desktop shell, each desktop page with a router of its own.
class KelvaroPageTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kelvaro::test::useNavigation(&app::shellNavigation());
        app::setRoutePageBuilder(QStringLiteral("kelvaro"),
                                 [this](const app::RouteState &state) -> QWidget * {
                                     const auto *n = std::get_if<std::optional<qint64>>(&state.argument);
                                     return new KelvaroPage(services(), n && *n ? Id(**n) : 0);
                                 });
        shell = std::make_unique<DesktopShell>(
            panel,
            [](DesktopPagePanel &, const QString &id, const QString &location, QWidget *parent) -> QWidget * {
                return app::buildRoutes(location, id, parent);
            });
        shell->resize(1000, 700);
        shell->show();
    }
    void TearDown() override {
        shell.reset();
        app::setRoutePageBuilder(QStringLiteral("kelvaro"), {});
        kelvaro::test::useNavigation(nullptr);
        ScreenTest::TearDown();
    }

    // Opens the cabinet's page as a desktop page and waits for its binders.
    KelvaroPage *openCabinet(Id shelfId) {
        pageId = panel.addDesktopPage(QStringLiteral("/kelvaro"), {{"shelves_id", QString::number(shelfId)}},
                                      QStringLiteral("icon"), QStringLiteral("kelvaro"),
                                      QStringLiteral("کمد"), QStringLiteral("kelvaro"));
        KelvaroPage *page = nullptr;
        const bool ready = QTest::qWaitFor(
            [&] {
                page = shell->findChild<KelvaroPage *>();
                return page && page->holder()->state().status == BindersStatus::normal && page->isVisible();
            },
            10000);
        if (!ready) return nullptr;
        QObject::connect(page->holder(), &StateHolderBase::stateChanged, [this] { ++emitted; });
        return page;
    }
    BinderTileMenu *menuOf() { return shell->findChild<BinderTileMenu *>(); }
    // Opens the tile's menu by a right click and taps the entry with the action.
    bool chooseFromMenu(QWidget *tile, int action) {
        QTest::mouseClick(tile, Qt::RightButton);
        BinderTileMenu *menu = menuOf();
        if (!menu) return false;
        for (auto *row : menu->findChildren<Tappable *>(QStringLiteral("binderMenuEntry"))) {
            if (row->property("action").toInt() == action) {
                QTest::mouseClick(row, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }
    QString currentRouteOfPage() {
        auto *router = shell->findChild<app::Router *>(QString(), Qt::FindChildrenRecursively);
        for (auto *r : shell->findChildren<app::Router *>())
            if (r->tabId() == pageId) router = r;
        return router ? router->currentPath() : QString();
    }
    app::Router *pageRouter() {
        for (auto *r : shell->findChildren<app::Router *>())
            if (r->tabId() == pageId) return r;
        return nullptr;
    }

    DesktopPagePanel panel;
    std::unique_ptr<DesktopShell> shell;
    QString pageId;
};

TEST_F(KelvaroPageTest, OpensACabinetWithItsTilesAndMenus) {
    const Shelves s = cabinetWithThree();
    KelvaroPage *page = openCabinet(s.id);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), QStringLiteral("کمد اصلی"));
    // The header takes the cabinet's banner colour; the wall is as wide as the page.
    const QImage shot = page->grab().toImage();
    EXPECT_EQ(shot.pixelColor(3, 3), cabinetBannerColour(3));
    EXPECT_EQ(page->wall()->geometryNow().columns, cabinetWallColumns(page->width(), 0));
    ASSERT_EQ(page->wall()->tileCount(), 5);
    EXPECT_EQ(page->wall()->tileAt(0)->objectName(), QStringLiteral("wallBinderTile"));
    EXPECT_GE(page->wall()->geometryNow().cells, 5);

    // A right click and a long press both open the menu; back closes only the menu.
    QTest::mouseClick(page->wall()->tileAt(0), Qt::RightButton);
    ASSERT_NE(menuOf(), nullptr);
    EXPECT_EQ(menuOf()->entries().size(), 5u);  // no members: no access entry
    QTest::keyClick(menuOf(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menuOf() == nullptr; }, 5000));
    EXPECT_TRUE(panel.pageIds().contains(pageId));
    BinderTile *tile = page->wall()->tileAt(1);
    QTest::mousePress(tile, Qt::LeftButton);
    QTest::qWait(550);
    QTest::mouseRelease(tile, Qt::LeftButton);
    ASSERT_NE(menuOf(), nullptr);
    menuOf()->removeNow();
    QTest::qWait(10);
    // The phone-book tile has no menu.
    QTest::mouseClick(page->wall()->tileAt(3), Qt::RightButton);
    EXPECT_EQ(menuOf(), nullptr);
}

TEST_F(KelvaroPageTest, RenameRecolourReorderAndSize) {
    const Shelves s = cabinetWithThree();
    KelvaroPage *page = openCabinet(s.id);
    ASSERT_NE(page, nullptr);
    BindersHolder *h = page->holder();

    // Rename: the dialog opens with the name, its submit sends it as typed.
    ASSERT_TRUE(chooseFromMenu(page->wall()->tileAt(0), binder_action::rename));
    SearchDialog *dialog = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (dialog = shell->findChild<SearchDialog *>()) != nullptr; }, 5000));
    auto *line = qobject_cast<QLineEdit *>(searchFieldEditor(dialog));
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("فروش شمال"));
    const int before = emitted;
    QTest::mouseClick(searchFieldSubmit(dialog), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return emitted > before && h->state().binders[0].kelvaro.name; }, 10000));
    EXPECT_EQ(*h->state().binders[0].kelvaro.name, QStringLiteral("فروش شمال"));

    // Colour: the colour wall in place of the shelves; a colour returns to them.
    ASSERT_TRUE(chooseFromMenu(page->wall()->tileAt(1), binder_action::colour));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->showingColorWall(); }, 5000));
    EXPECT_EQ(page->title(), kelvaro_page::kColourModeTitle);
    page->colorWall()->choose(12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().status == BindersStatus::normal; }, 10000));
    EXPECT_FALSE(page->showingColorWall());
    EXPECT_EQ(h->state().binders[1].kelvaro.color, 12);
    EXPECT_EQ(page->title(), QStringLiteral("کمد اصلی"));

    // Back in the colour mode returns to the shelves; again, it may leave.
    ASSERT_TRUE(chooseFromMenu(page->wall()->tileAt(2), binder_action::colour));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().status == BindersStatus::color; }, 5000));
    EXPECT_FALSE(page->backAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().status == BindersStatus::normal; }, 5000));

    // Reorder: a drag from the third place to the first, then "تایید".
    ASSERT_TRUE(chooseFromMenu(page->wall()->tileAt(2), binder_action::move));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().status == BindersStatus::reorder; }, 5000));
    EXPECT_EQ(page->title(), kelvaro_page::kReorderModeTitle);
    ASSERT_TRUE(page->wall()->confirmButton()->isVisible());
    const QRectF third = page->wall()->geometryNow().cell(2);
    const QRectF first = page->wall()->geometryNow().cell(0);
    QWidget *content = page->wall()->scrollArea()->widget();
    QTest::mousePress(content, Qt::LeftButton, {}, third.center().toPoint());
    QMouseEvent move(QEvent::MouseMove, first.center(), content->mapToGlobal(first.center()), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(content, &move);
    QTest::mouseRelease(content, Qt::LeftButton, {}, first.center().toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ids(h->state()) == QStringList({"C", "A", "B"}); }, 5000));
    EXPECT_EQ(rowsOf(s), (Rows{{"C", 0}, {"A", 1}, {"B", 2}}));
    QTest::mouseClick(page->wall()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().status == BindersStatus::normal; }, 5000));
    EXPECT_FALSE(page->wall()->confirmButton()->isVisible());

    // Three presses of the size action return to the first size; the columns follow it.
    std::vector<int> columns;
    for (int i = 0; i < 3; ++i) {
        const int was = emitted;
        QTest::mouseClick(page->sizeButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return emitted > was; }, 5000));
        columns.push_back(page->wall()->geometryNow().columns);
    }
    EXPECT_EQ(h->state().tileSize, 0);
    EXPECT_EQ(columns, (std::vector<int>{8, 6, 10}));

    // Back from the shelves closes the desktop page.
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.pageIds().contains(pageId); }, 5000));
}

TEST_F(KelvaroPageTest, TilesOpenTheirPagesInThePaneAndTheAddTileTakesTheResult) {
    const Shelves s = cabinetWithThree();
    KelvaroPage *page = openCabinet(s.id);
    ASSERT_NE(page, nullptr);
    BindersHolder *h = page->holder();

    // A binder opens its file list in the same desktop page, which takes the binder's title.
    QTest::mouseClick(page->wall()->tileAt(0), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentRouteOfPage() == QStringLiteral("/file_list"); }, 5000));
    auto *argument = pageRouter()->currentPage()->findChild<QLabel *>(QStringLiteral("routeArgument"));
    ASSERT_NE(argument, nullptr);
    const Json args = Json::parse(argument->text().toStdString());
    EXPECT_EQ(args["kelvaro_id"], h->state().binders[0].kelvaro.id);
    EXPECT_EQ(args["filters"][0]["key"], "room");
    EXPECT_EQ(panel.tab(pageId)->iconName, QStringLiteral("1"));
    // Closing it reads the binder's counts again.
    EXPECT_EQ(panel.tab(pageId)->title, QStringLiteral("فروش آپارتمان"));
    const int before = emitted;
    ASSERT_TRUE(pageRouter()->pop());
    EXPECT_TRUE(QTest::qWaitFor([&] { return emitted > before; }, 5000));
    // Back on the shelves the page is the cabinet's again.
    EXPECT_EQ(panel.tab(pageId)->title, QStringLiteral("کمد اصلی"));

    // The add tile: "ایجاد کلوارو جدید" opens the editor, whose result lands before the pseudo-binders.
    ASSERT_TRUE(chooseFromMenu(page->wall()->tileAt(4), binder_action::create));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return currentRouteOfPage() == QStringLiteral("/main/kelvaro_create"); }, 5000));
    QWidget *editor = pageRouter()->currentPage();
    KelvaroListItem created{coloured("N", 30), &binders()};
    EXPECT_TRUE(deliverPageResult(editor, QVariant::fromValue(created)));
    // A result goes once only.
    EXPECT_FALSE(deliverPageResult(editor, QVariant::fromValue(created)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().binders.size() == 6u; }, 5000));
    EXPECT_EQ(colours(h->state()), (std::vector<std::int64_t>{1, 2, 3, 30, contactsTile, addBinderTile}));
    ASSERT_TRUE(pageRouter()->pop());

    // "افزودن کلوارو به کمد" opens the chooser and reads the cabinet again when it closes.
    ASSERT_TRUE(chooseFromMenu(page->wall()->tileAt(5), binder_action::addExisting));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return currentRouteOfPage() == QStringLiteral("/kelvaro_select"); }, 5000));
    const int beforeReload = emitted;
    ASSERT_TRUE(pageRouter()->pop());
    EXPECT_TRUE(QTest::qWaitFor([&] { return emitted > beforeReload; }, 5000));
    // The reload keeps the stored cabinet: the created binder was never placed in it.
    EXPECT_EQ(ids(h->state()), (QStringList{"A", "B", "C"}));
}

TEST_F(KelvaroPageTest, ABrokenBinderOffersOnlyItsDeletion) {
    const Shelves s = cabinetWithThree();
    // B's district filter names a district that is not stored.
    Kelvaro b = *findKelvaroByServerId(binders(), "B");
    KelvaroFilter f;
    f.key = QStringLiteral("district_ref");
    f.value1 = QStringLiteral("gone-district");
    b.filters.add(f);
    box<Kelvaro>().put(b);
    KelvaroPage *page = openCabinet(s.id);
    ASSERT_NE(page, nullptr);
    BinderTile *tile = page->wall()->tileAt(1);
    ASSERT_TRUE(tile->broken());
    EXPECT_EQ(tile->picture(), QStringLiteral("kelvaro/img_kelvaro_broken"));
    // A right click offers the deletion too, never the menu.
    QTest::mouseClick(tile, Qt::RightButton);
    EXPECT_EQ(menuOf(), nullptr);
    SheetRoute *sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = shell->findChild<SheetRoute *>()) != nullptr; }, 5000));
    const QList<QWidget *> buttons = appSheetButtons(sheet);
    ASSERT_FALSE(buttons.isEmpty());
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return ids(page->holder()->state()) == QStringList({"A", "C"});
        },
        10000));
    EXPECT_EQ(requestsArrivedAt("/v1/kelvaro//B").size(), 1u);
}

TEST_F(KelvaroPageTest, ACabinetWithoutBindersShowsEmptyShelves) {
    Shelves s = shelf(QStringLiteral("empty"));
    storeAccount(member("m1"));
    s.access = QStringList{"m1"};
    box<Shelves>().put(s);
    KelvaroPage *page = openCabinet(s.id);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->wall()->tileCount(), 0);
    EXPECT_GE(page->wall()->geometryNow().cells, page->wall()->geometryNow().columns);
}

}  // namespace
}  // namespace kelvaro::test
