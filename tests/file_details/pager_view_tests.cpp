// The file pager offscreen (its width fraction, scales, arrow keys in the right-to-left sense,
// the lock and the whole-page reports, a resize) and the file view's arithmetic as tables: the
// row plan, the two-column grid, the rent conversion and its narrow-layout guard.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "features/file_details/file_pager.h"
#include "features/shared/file_view.h"
#include "platform/shell_links.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::file_details;
using namespace kelvaro::file_views;

// Runs the event loop until done() holds or three seconds pass. The condition is asked once more
// at the end, so the result is the state after the wait: a timeout gives false, which the callers
// turn into a failure with ASSERT_TRUE.
bool settle(const std::function<bool()> &done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(FilePagerMaths, FractionScaleAndKeys) {
    // Both fractions describe a page 390 pixels wide: 390 / 780 = 0.5, and 390 / 300 = 1.3, where
    // the page is wider than the viewport.
    EXPECT_DOUBLE_EQ(pagerViewportFraction(780), 0.5);
    EXPECT_DOUBLE_EQ(pagerViewportFraction(300), 1.3);
    // In these values the scale falls by 0.04 for each page of distance from the position: one
    // page away gives 0.96, and page 0 seen from position 2.5 gives 1 - 0.04 * 2.5 = 0.9.
    EXPECT_DOUBLE_EQ(pagerPageScale(2, 2), 1);
    EXPECT_DOUBLE_EQ(pagerPageScale(3, 2), 0.96);
    EXPECT_NEAR(pagerPageScale(0, 2.5), 0.9, 1e-12);
    struct Case {
        int key;
        double current;
        std::optional<int> target;
    };
    // Five pages, numbered 0 to 4. Left goes to the higher number and Right to the lower one; past
    // either end, or for Up, there is no target. From 1.6 Left leads to 2, the next whole page,
    // not to 3.
    const std::vector<Case> cases = {
        {Qt::Key_Left, 0, 1},   {Qt::Key_Left, 1.6, 2},       {Qt::Key_Left, 4, std::nullopt},
        {Qt::Key_Right, 3, 2},  {Qt::Key_Right, 0, std::nullopt}, {Qt::Key_Up, 2, std::nullopt},
    };
    for (const Case &c : cases) EXPECT_EQ(pagerKeyTarget(c.key, c.current, 5), c.target) << c.key << " " << c.current;
}

TEST(FilePagerWidget, ArrowKeysStepAndReportOnlyWholePages) {
    int made = 0;
    FilePager pager(5, 2, [&](int i) {
        ++made;
        return new QLabel(QString::number(i));
    });
    pager.resize(780, 500);
    pager.show();
    // Both spies are attached after show(), so they count nothing that the pager emitted while it
    // was built, sized and shown.
    QSignalSpy settled(&pager, &FilePager::pageSettled);
    QSignalSpy moved(&pager, &FilePager::positionChanged);

    QTest::keyClick(&pager, Qt::Key_Left);
    // The page is asked for together with the end of the animation, because animating() alone is
    // also false for a pager that has not started to move.
    ASSERT_TRUE(settle([&] { return !pager.animating() && pager.currentPage() == 3; }));
    // Positions in between came by, yet only the whole page was reported.
    EXPECT_GT(moved.count(), 1);
    ASSERT_EQ(settled.count(), 1);
    EXPECT_EQ(settled.at(0).at(0).toInt(), 3);
    // The next file lies to the left of the current one, a little smaller.
    QWidget *current = pager.pageAt(3);
    QWidget *previous = pager.pageAt(2);
    ASSERT_TRUE(current && previous);
    EXPECT_GT(previous->geometry().center().x(), current->geometry().center().x());
    // The viewport is 780 wide and the fraction 0.5, so the current page measures 390. Its
    // neighbour is one page away and scaled by 0.96, so it comes out narrower.
    EXPECT_EQ(current->width(), 390);
    EXPECT_LT(previous->width(), current->width());

    QTest::keyClick(&pager, Qt::Key_Right);
    ASSERT_TRUE(settle([&] { return !pager.animating() && pager.currentPage() == 2; }));
    QTest::keyClick(&pager, Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(pager.currentPage(), 2);

    pager.jumpTo(4);
    // Anything the jump reported is cleared, so the count below belongs to the key press alone.
    settled.clear();
    QTest::keyClick(&pager, Qt::Key_Left);  // the last page: nowhere to go
    QCoreApplication::processEvents();
    EXPECT_FALSE(pager.animating());
    EXPECT_EQ(settled.count(), 0);
    pager.jumpTo(0);
    settled.clear();
    QTest::keyClick(&pager, Qt::Key_Right);  // the first page
    EXPECT_FALSE(pager.animating());
    EXPECT_EQ(pager.currentPage(), 0);
    // Only the current page and its neighbours are made.
    EXPECT_EQ(pager.pageAt(3), nullptr);
    // Page 3 was built earlier in this test, when it was the current one, so its null pointer
    // after the jump to 0 also shows that pages out of reach are let go.
    EXPECT_NE(pager.pageAt(1), nullptr);
    EXPECT_GT(made, 0);
}

TEST(FilePagerWidget, LockedItIgnoresSwipesAndAResizeKeepsTheFile) {
    FilePager pager(4, 1, [](int i) { return new QLabel(QString::number(i)); });
    pager.resize(780, 400);
    pager.show();
    pager.setLocked(true);
    // A drag of 500 pixels to the right, longer than the 300 pixels that turn the page once the
    // lock is off. Page 1 has to stay current.
    QTest::mousePress(&pager, Qt::LeftButton, {}, QPoint(100, 200));
    QTest::mouseMove(&pager, QPoint(600, 200));
    QTest::mouseRelease(&pager, Qt::LeftButton, {}, QPoint(600, 200));
    QCoreApplication::processEvents();
    EXPECT_EQ(pager.currentPage(), 1);

    pager.setLocked(false);
    QSignalSpy settled(&pager, &FilePager::pageSettled);
    QTest::mousePress(&pager, Qt::LeftButton, {}, QPoint(100, 200));
    // The move is built by hand so that its buttons value holds the left button, the mark of a
    // drag. Its button value is NoButton because a move itself presses and releases nothing.
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 200), pager.mapToGlobal(QPointF(400, 200)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&pager, &move);
    QTest::mouseRelease(&pager, Qt::LeftButton, {}, QPoint(400, 200));
    // Dragged to the right: the next file comes in from the left.
    ASSERT_TRUE(settle([&] { return !pager.animating(); }));
    EXPECT_EQ(pager.currentPage(), 2);
    ASSERT_FALSE(settled.isEmpty());
    EXPECT_EQ(settled.last().at(0).toInt(), 2);

    // At 300 pixels the fraction becomes 1.3 and the page keeps its width, 300 * 1.3 = 390. File 2
    // must stay current although the viewport is now narrower than the page.
    pager.resize(300, 400);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(pager.fraction(), 1.3);
    EXPECT_EQ(pager.currentPage(), 2);
    EXPECT_EQ(pager.pageAt(2)->width(), 390);
}

// ---- The view's arithmetic ----

FileViewRows rowsWith(int cards, int fields, bool convertible, QString location, QString description, bool map) {
    FileViewRows r;
    // The cards are only counted, not filled; the plans below differ by their number.
    r.formCards.resize(std::size_t(cards));
    r.shownCount = fields;
    // Derived from the field count so that the two cannot disagree: 5 fields give 3 rows.
    r.rowCount = fieldRowCount(fields);
    r.convertible = convertible;
    r.locationText = std::move(location);
    r.description = std::move(description);
    r.mapShown = map;
    return r;
}

QString planText(const std::vector<FileViewRow> &plan) {
    // The number of a row's kind is the index into this array, so the words must stand in the
    // order of the enum. A new kind needs its word here, or the lookup would read the wrong word
    // or run past the end.
    static const char *names[] = {"bin", "draft", "header", "type", "fields", "location",
                                  "card", "hashtags", "description", "map", "documents", "end"};
    QStringList out;
    for (const FileViewRow &r : plan) out << QString::fromLatin1(names[int(r.kind)]);
    return out.join(' ');
}

TEST(FileViewPlan, RowsUnderTheirConditions) {
    db::File binnedDraft;
    binnedDraft.recycleBin = true;
    binnedDraft.draft = true;
    db::File withDocs;
    withDocs.documents = QStringList{QStringLiteral("a.jpg")};
    db::File plain;
    struct Case {
        const char *name;
        FileViewRows rows;
        db::File file;
        const char *plan;
    };
    // The first card gets no card row: one card gives none, two give one and three give two. A
    // convertible file has its location row even when the location text is empty, while a plain
    // one loses it. The hashtags row stands in each of these plans, with or without hashtags.
    const std::vector<Case> cases = {
        // A type without cards: what the file holds, no fields grid.
        {"no cards", rowsWith(0, 4, false, "x", "y", true), withDocs,
         "header type location hashtags description map documents end"},
        {"no cards, binned", rowsWith(0, 0, false, "", "", false), binnedDraft, "bin draft header type hashtags end"},
        {"binned draft", rowsWith(1, 1, false, "", "", false), binnedDraft,
         "bin draft header type fields hashtags end"},
        {"convertible without location", rowsWith(2, 2, true, "", "", false), plain,
         "header type fields location card hashtags end"},
        {"plain without location", rowsWith(2, 2, false, "", "", false), plain,
         "header type fields card hashtags end"},
        {"everything", rowsWith(3, 5, false, "ونک", "نورگیر", true), withDocs,
         "header type fields fields fields location card card hashtags description map documents end"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planText(fileViewRowPlan(c.rows, c.file)), QString::fromLatin1(c.plan));
    }
}

TEST(FileViewPlan, TheOddFieldSitsAloneOnTheSecondToLastRow) {
    using P = FieldPair;
    // Each pair holds the field numbers of one row, and -1 marks an empty cell. With five fields
    // the lone field 2 takes the middle row, so the last row is full.
    EXPECT_EQ(fieldGridRows(5), (std::vector<P>{{0, 1}, {2, -1}, {3, 4}}));
    EXPECT_EQ(fieldGridRows(3), (std::vector<P>{{0, -1}, {1, 2}}));
    EXPECT_EQ(fieldGridRows(7), (std::vector<P>{{0, 1}, {2, 3}, {4, -1}, {5, 6}}));
    // A single field has no row after it, so here the lone field is on the last row.
    EXPECT_EQ(fieldGridRows(1), (std::vector<P>{{0, -1}}));
    EXPECT_EQ(fieldGridRows(4), (std::vector<P>{{0, 1}, {2, 3}}));
    EXPECT_TRUE(fieldGridRows(0).empty());
}

TEST(RentConversionMaths, PricesAcrossTheTrack) {
    db::File f;
    // price1 and price2 are the mortgage and rent at the right end of the track, price3 and price4
    // those at the left end.
    f.price1 = 100000000;
    f.price3 = 40000000;
    f.price2 = 1000000;
    f.price4 = 3000000;
    RentConversion c = RentConversion::forFile(f);
    // Width 430: track 400, largest position 280.
    c.layout(430);
    EXPECT_DOUBLE_EQ(c.trackWidth, 400);
    EXPECT_DOUBLE_EQ(c.largest, 280);
    // At first the first prices, the thumb at the left end.
    EXPECT_EQ(c.mortgage, 100000000);
    EXPECT_EQ(c.rent, 1000000);
    struct Case {
        double pos;
        qint64 mortgage, rent;
    };
    // The prices run linearly between the two ends. Position 70 is a quarter of 280: mortgage
    // 40000000 + 0.25 * 60000000 = 55000000, rent 3000000 - 0.25 * 2000000 = 2500000. Position 0
    // gives price3 and price4, unlike the starting state, which shows price1 and price2 with the
    // thumb in the same place.
    for (const Case &k : std::vector<Case>{{0, 40000000, 3000000},
                                           {280, 100000000, 1000000},
                                           {70, 55000000, 2500000},
                                           {140, 70000000, 2000000}}) {
        c.convertAt(k.pos);
        EXPECT_EQ(c.mortgage, k.mortgage) << k.pos;
        EXPECT_EQ(c.rent, k.rent) << k.pos;
    }
}

TEST(RentConversionMaths, DragStartsOnlyOnTheThumbAndStaysInRange) {
    db::File f;
    f.price1 = 1000;
    f.price3 = 0;
    RentConversion c = RentConversion::forFile(f);
    c.layout(430);
    EXPECT_FALSE(c.press(200, 30));  // beside the thumb
    EXPECT_FALSE(c.press(50, 2));    // above it
    // Neither press was accepted, so there is no drag to move.
    EXPECT_FALSE(c.move(100));
    ASSERT_TRUE(c.press(50, 30));
    // The pointer goes 1000 to the right of the press, but the position stops at largest, where
    // the mortgage is price1. The move to -1000 stops at 0 in the same way, where it is price3.
    EXPECT_TRUE(c.move(50 + 1000));
    EXPECT_DOUBLE_EQ(c.position, 280);
    EXPECT_EQ(c.mortgage, 1000);
    EXPECT_TRUE(c.move(-1000));
    EXPECT_DOUBLE_EQ(c.position, 0);
    EXPECT_EQ(c.mortgage, 0);
    // The first release ends the drag; the second finds none and answers false.
    EXPECT_TRUE(c.release());
    EXPECT_FALSE(c.release());
}

TEST(RentConversionMaths, ALayoutTooNarrowForTheThumbKeepsTheFirstPrices) {
    db::File f;
    f.price1 = 500;
    f.price2 = 7;
    f.price3 = 100;
    f.price4 = 9;
    // Width 150 leaves a track of 120, exactly the thumb, so largest is 0, and the smaller widths
    // leave even less. Dividing a position by that range would have no meaning, so the conversion
    // must do nothing.
    for (double width : {150.0, 120.0, 0.0}) {
        SCOPED_TRACE(width);
        RentConversion c = RentConversion::forFile(f);
        c.layout(width);
        EXPECT_FALSE(c.hasRange());
        EXPECT_FALSE(c.press(1, 30));
        c.convertAt(0);
        // With a usable range, position 0 would give 100 and 9 instead.
        EXPECT_EQ(c.mortgage, 500);
        EXPECT_EQ(c.rent, 7);
    }
}

TEST(RentConversionRowWidget, ADragLocksAndUnlocks) {
    db::File f;
    f.tradeType = 2;
    f.price1 = 100000000;
    f.price2 = 1000000;
    f.price3 = 40000000;
    f.price4 = 3000000;
    std::vector<bool> locks;
    RentConversionRow row(f, Qt::white, Qt::blue, QString(), [&](bool on) { locks.push_back(on); });
    row.resize(430, 200);
    row.show();
    // Events run first so that the row is laid out before its track is measured.
    QCoreApplication::processEvents();
    QWidget *track = row.track();
    // The pointer positions below are worked out from largest, so the test stops here if the model
    // and the track disagree.
    ASSERT_EQ(row.model().largest, track->width() - RentConversion::kThumbWidth);
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(300, 30));  // off the thumb
    EXPECT_TRUE(locks.empty());
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(300, 30));
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(60, 30));
    // The move goes exactly largest to the right of the press at 60, which brings the thumb to the
    // right end.
    QMouseEvent move(QEvent::MouseMove, QPointF(60 + row.model().largest, 30),
                     track->mapToGlobal(QPointF(60 + row.model().largest, 30)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(track, &move);
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(60, 30));
    // The press on the thumb locks and the release unlocks; the move between them adds no call.
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
    // The release came back at x 60, yet the price of the right end stays: the place of a release
    // does not count as a move.
    EXPECT_EQ(row.model().mortgage, 100000000);
}

TEST(GeoLink, MadeFromTheTwoNumbersOnly) {
    EXPECT_EQ(platform::geoLinkText(35.7219, 51.3347), QStringLiteral("geo:35.7219,51.3347"));
    EXPECT_EQ(platform::geoLinkText(-1.5, 0), QStringLiteral("geo:-1.5,0"));
    EXPECT_FALSE(platform::geoLinkText(std::nan(""), 1));
    // Latitude ends at 90 and longitude at 180, so 91 and 181 give no link text, just like a value
    // that is not a number.
    EXPECT_FALSE(platform::geoLinkText(91, 1));
    EXPECT_FALSE(platform::geoLinkText(1, 181));
}

}  // namespace
}  // namespace kelvaro::test
