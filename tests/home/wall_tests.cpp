/*
 * Tests the desk's wall in two parts: the plain functions behind it, for sizes, taps, menus and
 * badges, and then the HomeWall widget over an active holder. A widget test stores cabinets and
 * sets announcements first, lets activeHolder() load them, and then calls wall(). Later changes go
 * through the holder, whose next state updates the slots. The wall is given a pointer to the
 * holder, so each test makes the holder first and the wall is destroyed before it.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QNetworkAccessManager>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "common/widgets/app_sheet.h"
#include "common/widgets/lottie_view.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "features/main/home_badges.h"
#include "features/main/home_wall.h"
#include "home_fixture.h"
#include "network/downloads/image_cache.h"

namespace kelvaro::test {
namespace {

TEST(HomeWallArithmetic, RowCentresWhenItFitsElseStartsAtTheEdge) {
    // The slot height is 800 - 85 = 715 and the width 0.388 × 715 = 277.42. Two slots take 554.84
    // of the 1280, which leaves (1280 - 554.84) / 2 = 362.58 on each side.
    const HomeWallGeometry two = homeWallGeometry(QSizeF(1280, 800), 2);
    // Slots stand 85 below the top and end on the wall's bottom edge.
    EXPECT_DOUBLE_EQ(two.e, 800 - 85);
    EXPECT_DOUBLE_EQ(two.w, 0.388 * 715);
    EXPECT_TRUE(two.fits);
    EXPECT_DOUBLE_EQ(two.wallWidth, 1280);
    EXPECT_DOUBLE_EQ(two.leading, (1280 - 2 * two.w) / 2);
    // Nine slots need 9 × 277.42 = 2496.78, more than 1280, so the row starts at the edge and the
    // wall grows to that width.
    const HomeWallGeometry many = homeWallGeometry(QSizeF(1280, 800), 9);
    EXPECT_FALSE(many.fits);
    EXPECT_DOUBLE_EQ(many.leading, 0);
    EXPECT_DOUBLE_EQ(many.wallWidth, 9 * many.w);
    // Three rows make square cells of 715 / 3 = 238.33. The width holds 5.37 of them, rounded up
    // to 6 columns so that no strip is left bare.
    const WallpaperGrid grid = wallpaperGrid(715, 1280);
    EXPECT_EQ(grid.rows, 3);
    EXPECT_EQ(grid.columns, int(std::ceil(1280 / (715 / 3.0))));
}

TEST(HomeWallArithmetic, AnnouncementTaps) {
    const QString site = QStringLiteral("https://site.test/");
    const auto tap = [&](std::optional<QString> url, std::int64_t type) {
        sync::Announcement a;
        a.url = url;
        a.type = type;
        return announcementTap(a, site);
    };
    // For type 1 the address decides: a .zip is an update, another page is a link, and with no
    // address the site's own page is opened.
    EXPECT_EQ(tap("https://x.ir/app.zip", 1).action, AnnouncementAction::update);
    EXPECT_EQ(tap("https://x.ir/page", 1).action, AnnouncementAction::openLink);
    EXPECT_EQ(tap(std::nullopt, 1).link, site);
    EXPECT_EQ(tap(std::nullopt, 1).action, AnnouncementAction::openLink);
    EXPECT_EQ(tap("https://x.ir/", 4).action, AnnouncementAction::openLink);
    EXPECT_EQ(tap("https://x.ir/", 3).action, AnnouncementAction::conversations);
    // An unknown type opens nothing. The widget tests use type 9 for this, so a tap there has no
    // other effect than being reported.
    EXPECT_EQ(tap("https://x.ir/", 9).action, AnnouncementAction::none);
    // A web address needs both a web scheme and a host, so a bare file name and an empty text fail
    // too.
    for (const char *bad : {"file:///etc/passwd", "ftp://x.ir/a.png", "javascript:alert(1)", "x.png", ""})
        EXPECT_FALSE(isWebAddress(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(isWebAddress("http://127.0.0.1:3000/b.png"));
}

TEST(HomeWallArithmetic, MenuEntriesByRank) {
    const auto indexes = [](bool manager, bool members) {
        std::vector<int> out;
        // An entry without an index would show as -1 and fail the comparison.
        for (const MenuEntry &e : cabinetMenuEntries(manager, members)) out.push_back(e.index.value_or(-1));
        return out;
    };
    // Members make no difference to someone who is not a manager. For a manager they add entry 2,
    // and the other entries keep their indexes when it is left out, so an action number means the
    // same thing in each menu.
    EXPECT_EQ(indexes(false, true), (std::vector{4, 5}));
    EXPECT_EQ(indexes(true, false), (std::vector{0, 1, 3, 4, 5}));
    EXPECT_EQ(indexes(true, true), (std::vector{0, 1, 2, 3, 4, 5}));
    std::vector<AppIcon> icons;
    for (const MenuEntry &e : cabinetMenuEntries(true, true)) icons.push_back(e.icon);
    EXPECT_EQ(icons, (std::vector{AppIcon::viewWeek, AppIcon::pencil, AppIcon::security, AppIcon::deleteEmpty,
                                  AppIcon::wallpaper, AppIcon::arrowLeftRight}));
}

TEST(HomeBadges, CountsChipAndOldFilesList) {
    // Unknown and zero both give no badge at all, rather than a "0".
    EXPECT_FALSE(countBadgeText(std::nullopt));
    EXPECT_FALSE(countBadgeText(0));
    EXPECT_EQ(countBadgeText(12), QStringLiteral("12"));
    // 99 is the last count shown exactly; from 100 on the text stays "99+".
    EXPECT_EQ(oldFilesCountText(99), QStringLiteral("99"));
    EXPECT_EQ(oldFilesCountText(100), QStringLiteral("99+"));
    EXPECT_EQ((std::vector{oldFilesChipX(0), oldFilesChipX(1), oldFilesChipX(2), oldFilesChipX(3)}),
              (std::vector{-150, -40, -70, 0}));
    sync::AccountScope independent;
    independent.account.accountKind = db::AccountKind::user;
    // The upper end of the range is the given time less 2629743000 ms, here 7370257000.
    const routes::FileListArgs args = oldFilesArgs(independent, 10000000000LL, QStringLiteral("/a"));
    ASSERT_EQ(args.filters.size(), 3u);
    EXPECT_EQ(args.filters[0].key, QStringLiteral("trade_ref"));
    EXPECT_EQ(args.filters[1].value.value1, QStringLiteral("0"));
    EXPECT_EQ(args.filters[2].value.value2, QString::number(10000000000LL - 2629743000LL));
    EXPECT_EQ(args.lottieAnimation, QStringLiteral("/a/image/placeholder/kelvaro_empty.webp"));
    sync::AccountScope member;
    member.account.id = 7;
    member.account.accountKind = db::AccountKind::agent;
    // An agency member's list is narrowed by the account's own id, while the independent account
    // above gets "0" in the same place.
    EXPECT_EQ(oldFilesArgs(member, 0, {}).filters[1].value.value1, QStringLiteral("7"));
}

class WallTest : public HomeTest {
protected:
    std::unique_ptr<HomeWall> wall(HomeHolder &h) {
        binders::BindersServices b;
        b.local = &local;
        b.hub = &hub;
        b.emitter = &emitter;
        // The hooks are passed here, so a test that changes them must do so before it calls
        // wall().
        auto w = std::make_unique<HomeWall>(&h, b, hooks);
        w->resize(1280, 800);
        w->show();
        // Lets the show and layout events run, so that the tests can read sizes and positions
        // straight away.
        QCoreApplication::processEvents();
        return w;
    }
    // The cache folder and the network manager are declared before the loader that uses them, and
    // the loader before the hooks: members are made in this order and destroyed in reverse.
    QTemporaryDir wallCache;
    QNetworkAccessManager wallNetwork;
    downloads::CachedImageLoader wallFiles{wallNetwork, wallCache.path()};
    // The wall's pictures come through the media cache, as in the application.
    WallHooks hooks{{}, wallFiles.loader()};
};

// A new desk (each start, each return to it) makes a new wall: through the media cache its
// announcement's banner and animation are not fetched again.
TEST_F(WallTest, ANewWallTakesTheAnnouncementFilesFromTheMediaCache) {
    cabinet("s1", "یک");
    const Json web{{"_id", "W"},     {"url", "https://w.ir/"},        {"type", 9},
                   {"unseen", true}, {"image", "{base}banner/1.svg"}, {"lottie", "{base}lottie/1.json"}};
    deskState({{"announcements", Json::array({web})}});
    QTemporaryDir cacheDir;
    QNetworkAccessManager nam;
    downloads::CachedImageLoader files(nam, cacheDir.path());
    hooks.loadFile = files.loader();
    auto h = activeHolder();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The wall dies at the end of each round, so the second one starts with new widgets and
        // only the loader and its folder carry over.
        auto w = wall(*h);
        auto *animation = w->slotAt(0)->findChild<LottieView *>(QStringLiteral("announcementAnimation"));
        ASSERT_TRUE(animation);
        ASSERT_TRUE(QTest::qWaitFor([&] { return animation->isLoaded(); }, 10000));
    }
    // Two walls, one request for each file: the second round was served from the cache.
    EXPECT_EQ(requestsTo("/banner/1.svg").size(), 1u);
    EXPECT_EQ(requestsTo("/lottie/1.json").size(), 1u);
}

TEST_F(WallTest, CardsShowSixteenBindersAndOneMenuAtATime) {
    Shelves s1 = cabinet("s1", "یک", 0);
    cabinet("s2", "دو", 1);
    // Twenty binders are more than a card shows; the preview stops at 16.
    for (int i = 0; i < 20; ++i) place(s1, coloured(QStringLiteral("k%1").arg(i), 1 + i), i);
    auto h = activeHolder();
    auto w = wall(*h);
    ASSERT_EQ(w->slotCount(), 2);
    CabinetSlotView *first = w->cabinetAt(0);
    CabinetSlotView *second = w->cabinetAt(1);
    ASSERT_TRUE(first && second);
    // Whole cards: none reaches past the wall's bottom edge.
    for (int i = 0; i < 2; ++i)
        EXPECT_LE(w->slotAt(i)->mapTo(w.get(), QPoint(0, w->slotAt(i)->height())).y(), w->height()) << i;
    EXPECT_FALSE(first->plainCard());
    EXPECT_EQ(first->previewCount(), 16);
    EXPECT_EQ(first->menuEntries().size(), 5u);  // no agency members: no access entry
    first->openMenu();
    EXPECT_TRUE(first->menuOpen());
    second->openMenu();
    EXPECT_FALSE(first->menuOpen());
    EXPECT_TRUE(second->menuOpen());
    // A state that changes nothing shown keeps the views and the open menu.
    ASSERT_TRUE(send(*h, HomeStatusCleared{}));
    // Compares the widget itself and not its content: had the slots been made again, the open menu
    // would have been lost with the old view.
    EXPECT_EQ(w->cabinetAt(1), second);
    EXPECT_TRUE(second->menuOpen());
}

TEST_F(WallTest, DeleteSheetConfirmsTheCabinetItWasOpenedFor) {
    cabinet("s1", "یک", 0);
    cabinet("s2", "دو", 1);
    auto h = activeHolder();
    auto w = wall(*h);
    // Entry 3 is the delete entry, run here for s2, which stands at index 1.
    w->cabinetAt(1)->runAction(3);
    auto *sheet = w->window()->findChild<SheetRoute *>();
    ASSERT_TRUE(sheet);
    const QList<QWidget *> buttons = appSheetButtons(sheet);
    ASSERT_GE(buttons.size(), 1);
    // A reload puts another cabinet first while the sheet is open.
    cabinet("s0", "صفر", -1);
    // The order is now s0, s1, s2, so index 1 has become s1. A sheet that kept the index and not
    // the cabinet would delete the wrong one.
    ASSERT_TRUE(send(*h, HomeReloadRequested{}));
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    // The reload had made three slots, so two of them means that the deletion has reached the
    // state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().shelfSlots.size() == 2; }, 10000));
    EXPECT_EQ(slotNames(h->state()), (QStringList{"s0", "s1"}));
}

TEST_F(WallTest, ReorderSavesPositionsOnlyInTheStore) {
    // All three start at position 0, so the new order can come only from the positions that the
    // save writes.
    const Shelves a = cabinet("sa", "الف", 0);
    const Shelves b = cabinet("sb", "ب", 0);
    const Shelves c = cabinet("sc", "پ", 0);
    auto h = activeHolder();
    auto w = wall(*h);
    SearchDialog *dialog = w->openReorderDialog();
    ASSERT_TRUE(dialog);
    auto *list = dialog->findChild<QListWidget *>("cabinetOrderList");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 3);
    // c to the top.
    QListWidgetItem *moved = list->takeItem(2);
    // takeItem() gives the item to the caller and insertItem() gives it back to the list, so
    // nothing has to be deleted here.
    list->insertItem(0, moved);
    auto *save = dialog->findChild<QWidget *>("cabinetOrderSave");
    ASSERT_TRUE(save);
    // Marks where the save begins, so that requests from the loading of the desk are left out of
    // the check below.
    const std::size_t before = serviceRequests(scope).size();
    QTest::mouseClick(save, Qt::LeftButton);
    // Waiting for the holder's order means that the store has been written and read again before
    // the positions are checked.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return slotNames(h->state()) == QStringList{"sc", "sa", "sb"};
        },
        10000));
    // A cabinet's position is its row in the dialog: sc is 0, sa is 1 and sb is 2.
    EXPECT_EQ(box<Shelves>().get(c.id)->position, 0);
    EXPECT_EQ(box<Shelves>().get(a.id)->position, 1);
    EXPECT_EQ(box<Shelves>().get(b.id)->position, 2);
    // Nothing but the reload's announcements went to the service.
    for (std::size_t i = before; i < serviceRequests(scope).size(); ++i)
        EXPECT_EQ(serviceRequests(scope)[i]["path"], "/v1/announcement/latest");
}

TEST_F(WallTest, AnnouncementPlaysItsWebAnimationAndReportsTheTap) {
    cabinet("s1", "یک");
    const Json web{{"_id", "W"},     {"url", "https://w.ir/"},        {"type", 9},
                   {"unseen", true}, {"image", "{base}banner/1.svg"}, {"lottie", "{base}lottie/1.json"}};
    const Json local{{"_id", "F"},
                     {"url", "https://f.ir/"},
                     {"type", 9},
                     {"unseen", false},
                     {"lottie", "file:///etc/passwd"}};
    // The service sends F first, but the desk puts the unseen W before it, and both before the
    // cabinet.
    deskState({{"announcements", Json::array({local, web})}});
    auto h = activeHolder();
    auto w = wall(*h);
    ASSERT_EQ(slotNames(h->state()), (QStringList{"@W", "@F", "s1"}));
    auto *animation = w->slotAt(0)->findChild<LottieView *>(QStringLiteral("announcementAnimation"));
    ASSERT_TRUE(animation);
    ASSERT_TRUE(QTest::qWaitFor([&] { return animation->isLoaded(); }, 10000));
    // More than one frame shows that an animation was read and not a still picture.
    EXPECT_GT(animation->frameCount(), 1u);
    // Over the lower five sixths, like the banner.
    EXPECT_EQ(animation->y(), int(w->slotAt(0)->height() / 6.0));
    // A local path is never read.
    EXPECT_FALSE(w->slotAt(1)->findChild<LottieView *>(QStringLiteral("announcementAnimation")));

    // A day/night switch makes the slots again; the banner and the animation are not fetched again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo("/banner/1.svg").size() == 1; }, 10000));
    // Two switches end in the mode the test began with, and the slots have been made anew on the
    // way.
    setNightMode(true);
    setNightMode(false);
    auto *again = w->slotAt(0)->findChild<LottieView *>(QStringLiteral("announcementAnimation"));
    // The old pointer may be dangling by now, so it is only compared and never followed.
    ASSERT_TRUE(again && again != animation);
    // Checked without waiting: the new view has its animation as soon as it is made.
    EXPECT_TRUE(again->isLoaded());
    // Gives a late request time to arrive, or the counts below could pass too early.
    QTest::qWait(50);
    EXPECT_EQ(requestsTo("/banner/1.svg").size(), 1u);
    EXPECT_EQ(requestsTo("/lottie/1.json").size(), 1u);

    w->handleNotificationTap(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requestsTo("/v1/announcement/seen/W").empty(); }, 10000));
    // Once it is reported as seen, W leaves the desk, while F, which was already seen when it
    // came, stays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->state().shelfSlots.size() == 2; }, 10000));
    EXPECT_EQ(slotNames(h->state()), (QStringList{"@F", "s1"}));
}

TEST_F(WallTest, AWideRowScrollsByTheWheelAndItsCardsStayWhole) {
    for (int i = 0; i < 9; ++i) cabinet(QStringLiteral("s%1").arg(i), QStringLiteral("کمد %1").arg(i), i);
    auto h = activeHolder();
    auto w = wall(*h);
    ASSERT_EQ(w->slotCount(), 9);
    ASSERT_FALSE(w->geometryNow().fits);
    QWidget *viewport = w->scrollArea()->viewport();
    for (int i = 0; i < 9; ++i) EXPECT_LE(w->slotAt(i)->geometry().bottom(), viewport->height()) << i;
    // One notch of an ordinary wheel, 120 units downwards; the wall turns this vertical movement
    // into a horizontal one.
    QWheelEvent wheel(QPointF(100, 100), viewport->mapToGlobal(QPointF(100, 100)), {}, QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the viewport, which is the widget under the pointer in a scroll area.
    QCoreApplication::sendEvent(viewport, &wheel);
    EXPECT_GT(w->scrollArea()->horizontalScrollBar()->value(), 0);
}

TEST_F(WallTest, PlainCardsWhenLargeItemsAreOn) {
    Settings row = getSettings(local.entityBox<SettingsRepository>());
    row.largeFileItems = true;
    storeEntity(local.entityBox<SettingsRepository>(), row);
    // The stored row has to be read into the current settings before the wall is built, since the
    // wall chooses its kind of card from them.
    reloadSettings(local.entityBox<SettingsRepository>());
    cabinet("s1", "یک");
    auto h = activeHolder();
    auto w = wall(*h);
    EXPECT_FALSE(w->decorated());
    ASSERT_TRUE(w->cabinetAt(0));
    EXPECT_TRUE(w->cabinetAt(0)->plainCard());
}

}  // namespace
}  // namespace kelvaro::test
