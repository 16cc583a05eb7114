// The colleagues page in the application's router, driven as a user drives it: the list
// scrolled through its pages, cards tapped, and a point chosen on a map page that stands in for
// the real one. With KELVARO_COLLEAGUES_SHOTS set it saves screenshots there (the whole screen
// on a display, else the window).

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "cached_pictures.h"
#include "../helpers/url_recorder.h"
#include "app/page_navigation.h"
#include "app/routes.h"
#include "colleagues_fixture.h"
#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/small_controls.h"
#include "features/colleagues/colleagues_page.h"
#include "scoped_setting.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::colleagues;
using namespace kelvaro::test;

namespace {

void shoot(QWidget &window, const QString &name) {
    const QString folder = qEnvironmentVariable("KELVARO_COLLEAGUES_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/colleagues-") + name + QStringLiteral(".png");
    QTest::qWait(300);
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The whole screen, as the display shows it.
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    } else {
        window.grab().save(file);
    }
}

// Stands in for the map page: shows the query it was opened with; its button hands back a point.
class TestMapPage : public QWidget {
public:
    TestMapPage(QString query, MapPoint point) : query(std::move(query)) {
        auto *column = new QVBoxLayout(this);
        choose = new QPushButton(QStringLiteral("انتخاب نقطه"), this);
        column->addWidget(choose);
        connect(choose, &QPushButton::clicked, this, [this, point] {
            deliverPageResult(this, QVariant::fromValue(point));
            closeHostingPage(this);
        });
    }
    QString query;
    QPushButton *choose;
};

QString textOf(QWidget *card, const char *key) {
    for (AppText *t : card->findChildren<AppText *>())
        if (t->options().key == QLatin1String(key)) return t->fullText();
    return QStringLiteral("<none>");
}

class ColleaguesWindowTest : public ColleaguesTest {
protected:
    void wheel(QWidget *viewport, int steps) {
        for (int i = 0; i < steps; ++i) {
            const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
            QWheelEvent e(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &e);
            QTest::qWait(15);
        }
    }
    const CachedPictures pictures;
};

TEST_F(ColleaguesWindowTest, ScrollTapAndChooseAPointInTheWindow) {
    ScopedSetting site("KELVARO_SITE_ADDRESS", "https://kelvaro.example/");
    UrlRecorder recorder;
    store(account("me", db::AccountKind::user, std::pair{0.0, 0.0}));
    seedColleagues(25, 10,
                   Json::array({{{"_id", "col-00"},
                                 {"business_name", "املاک بی نشان"},
                                 {"lat", 0.00005},
                                 {"lng", 0.0},
                                 {"noDistance", true}}}));

    kelvaro::test::useNavigation(&app::shellNavigation());
    const MapPoint north{std::nullopt, 0.5, 0.25};
    QPointer<TestMapPage> mapPage;
    app::setRoutePageBuilder(QStringLiteral("colleagues"), [&](const app::RouteState &) -> QWidget * {
        return createColleaguesPage(hub, local);
    });
    app::setRoutePageBuilder(QStringLiteral("map"), [&](const app::RouteState &state) -> QWidget * {
        mapPage = new TestMapPage(std::get<QString>(state.argument), north);
        return mapPage;
    });
    app::Router router(app::RouterKind::single, QStringLiteral("/"), QString());
    router.setWindowTitle(QStringLiteral("کلوارو"));
    router.resize(1000, 700);
    router.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&router));
    ASSERT_TRUE(router.push(QStringLiteral("/colleagues")));
    auto *page = qobject_cast<ColleaguesPage *>(router.currentPage());
    ASSERT_TRUE(page);
    NearbyColleaguesHolder &holder = page->holder();
    ASSERT_TRUE(waitUntil([&] { return holder.state().status == NearbyColleaguesStatus::normal; }));
    QTest::qWait(400);  // the route's transition

    // Wide: 700-wide cards centred with 150 free on each side, built only as far as they show.
    ASSERT_EQ(holder.state().colleagues.size(), 10u);
    QList<NearbyColleagueCard *> cards = page->cards();
    ASSERT_FALSE(cards.isEmpty());
    EXPECT_LT(cards.size(), 10);
    EXPECT_EQ(page->list()->viewport()->width(), 1000);
    EXPECT_EQ(cards[0]->geometry().width(), 700);
    EXPECT_EQ(cards[0]->x(), 150);
    EXPECT_EQ(textOf(cards[0], "business"), QStringLiteral("املاک بی نشان"));
    EXPECT_EQ(textOf(cards[0], "distance"), QString());
    EXPECT_EQ(textOf(cards[1], "distance"), QStringLiteral(" (100 متر)"));
    EXPECT_EQ(textOf(cards[3], "name"), QStringLiteral("همکار 3"));
    EXPECT_EQ(cards[3]->findChildren<IconView *>().size(), 1);
    EXPECT_TRUE(cards[1]->findChildren<IconView *>().isEmpty());
    // The map button 15 from the left and bottom edges of the body.
    QWidget *button = page->mapButton();
    EXPECT_EQ(button->x(), 15);
    EXPECT_EQ(button->parentWidget()->height() - button->geometry().bottom() - 1, 15);
    shoot(router, QStringLiteral("1-wide"));

    // Taps: a card with a channel opens its public address, one without does nothing.
    QTest::mouseClick(cards[3], Qt::LeftButton);
    QTest::mouseClick(cards[1], Qt::LeftButton);
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0], QUrl(QStringLiteral("https://kelvaro.example/agency-col-03")));

    // Scrolling through: pages 2 and 3 come, page 4 is empty and ends the paging.
    QWidget *viewport = page->list()->viewport();
    for (int i = 0; i < 200 && !(holder.state().page == 4 && !holder.state().hasMore); ++i)
        wheel(viewport, 3);
    ASSERT_EQ(holder.state().page, 4);
    EXPECT_FALSE(holder.state().hasMore);
    EXPECT_EQ(holder.state().colleagues.size(), 26u);
    wheel(viewport, 10);
    QTest::qWait(200);
    EXPECT_EQ(asked(), (std::vector<std::string>{"0.0 0.0 1", "0.0 0.0 2", "0.0 0.0 3", "0.0 0.0 4"}));
    EXPECT_EQ(page->cards().size(), 26 - 0);
    EXPECT_EQ(page->list()->verticalScrollBar()->value(), page->list()->verticalScrollBar()->maximum());
    shoot(router, QStringLiteral("2-end"));

    // The map: opened on the current point; the point it hands back reloads from page 1 there.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !mapPage.isNull() && router.currentPage() == mapPage; }));
    EXPECT_EQ(mapPage->query, QStringLiteral(R"({"selectable":true,"place":{"coordinates":[0.0,0.0]}})"));
    QTest::qWait(400);
    QTest::mouseClick(mapPage->choose, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router.depth() == 2 && holder.state().searchPoint == north; }));
    EXPECT_EQ(router.currentPage(), page);
    EXPECT_EQ(holder.state().page, 1);
    EXPECT_TRUE(holder.state().hasMore);
    EXPECT_EQ(page->list()->verticalScrollBar()->value(), 0);
    cards = page->cards();
    ASSERT_FALSE(cards.isEmpty());
    EXPECT_EQ(cards[0]->colleague()._id, QStringLiteral("col-25"));
    EXPECT_EQ(asked().back(), "0.5 0.25 1");

    // Leaving the map without a point changes nothing.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !mapPage.isNull() && router.currentPage() == mapPage; }));
    EXPECT_EQ(mapPage->query, QStringLiteral(R"({"selectable":true,"place":{"coordinates":[0.25,0.5]}})"));
    QTest::qWait(400);
    ASSERT_TRUE(router.pop());
    ASSERT_TRUE(waitUntil([&] { return router.currentPage() == page; }));
    QTest::qWait(200);
    EXPECT_EQ(asked().size(), 5u);
    EXPECT_EQ(holder.state().searchPoint, north);

    // Narrow: 10 free on each side.
    router.resize(650, 600);
    QTest::qWait(100);
    cards = page->cards();
    ASSERT_FALSE(cards.isEmpty());
    EXPECT_EQ(cards[0]->x(), 10);
    EXPECT_EQ(cards[0]->width(), 630);
    shoot(router, QStringLiteral("3-narrow"));

    app::setRoutePageBuilder(QStringLiteral("colleagues"), {});
    app::setRoutePageBuilder(QStringLiteral("map"), {});
    kelvaro::test::useNavigation(nullptr);
}

// The stand-in's own colleagues around the demo account's work point: pictures from the
// network, long addresses cut after two lines, channels marked.
TEST_F(ColleaguesWindowTest, AShortFirstPageReadsOnUntilTheViewIsFull) {
    store(account("me", db::AccountKind::user, std::pair{0.0, 0.0}));
    seedColleagues(20, 3);
    app::setRoutePageBuilder(QStringLiteral("colleagues"), [&](const app::RouteState &) -> QWidget * {
        return createColleaguesPage(hub, local);
    });
    app::Router router(app::RouterKind::single, QStringLiteral("/"), QString());
    router.resize(1000, 700);
    router.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&router));
    ASSERT_TRUE(router.push(QStringLiteral("/colleagues")));
    auto *page = qobject_cast<ColleaguesPage *>(router.currentPage());
    ASSERT_TRUE(page);
    NearbyColleaguesHolder &holder = page->holder();
    // Three cards do not fill the view: pages follow without a scroll, until less than 300 of
    // the list is left below the view no more (nine cards of 120 in a 700-high view).
    EXPECT_TRUE(waitUntil([&] { return holder.state().colleagues.size() >= 9u; }));
    QTest::qWait(300);
    EXPECT_EQ(holder.state().colleagues.size(), 9u);
    EXPECT_GT(page->list()->verticalScrollBar()->maximum(), 0);
    app::setRoutePageBuilder(QStringLiteral("colleagues"), {});
}

TEST_F(ColleaguesWindowTest, DemoColleaguesShowPicturesAndCutLongAddresses) {
    store(account("me", db::AccountKind::user, std::pair{35.7575, 51.41}));
    auto *page = createColleaguesPage(hub, local);
    page->resize(1280, 800);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    NearbyColleaguesHolder &holder = page->holder();
    // A loaded machine can take a while to fetch ten pictures; the waits only bound a hang.
    constexpr std::chrono::seconds patience{30};
    ASSERT_TRUE(waitUntil([&] { return holder.state().status == NearbyColleaguesStatus::normal; }, patience));
    ASSERT_EQ(holder.state().colleagues.size(), 10u);
    const QList<NearbyColleagueCard *> cards = page->cards();
    ASSERT_GE(cards.size(), 5);
    ASSERT_TRUE(waitUntil([&] {
        for (NearbyColleagueCard *card : cards) {
            auto *picture = card->findChild<ProfilePicture *>();
            if (!picture || picture->shown() == ProfilePicture::Shown::loading) return false;
        }
        return true;
    }, patience));
    int pictures = 0;
    for (NearbyColleagueCard *card : cards) {
        SCOPED_TRACE(card->colleague()._id.toStdString());
        const auto shown = card->findChild<ProfilePicture *>()->shown();
        if (card->colleague().profile_image) {
            EXPECT_EQ(shown, ProfilePicture::Shown::networkPicture);
            ++pictures;
        }
        for (AppText *t : card->findChildren<AppText *>()) {
            const int line = QFontMetrics(t->font()).lineSpacing();
            EXPECT_LE(t->height(), 2 * line + 2) << t->fullText().toStdString();
            EXPECT_LE(t->geometry().bottom(), card->height());
        }
    }
    EXPECT_GT(pictures, 0);
    shoot(*page, QStringLiteral("4-demo"));
    delete page;
}

}  // namespace
