// The bubble colour table by day and by night, the weekday texts, the pop-in curves, and a
// conversation's players leaving the pool with it.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "common/color_utils.h"
#include "common/jalali.h"
#include "common/media/viewer_media.h"
#include "common/widgets/chat/bubble_colors.h"
#include "common/widgets/media/media_views.h"
#include "media_fixture.h"
#include "run_task.h"
#include "viewer_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

TEST(BubbleColours, FollowTheTableByDayAndByNight) {
    const QColor base(0x27, 0x42, 0x55);
    // Each row gives the expected colours as the steps that lead from the base colour to them. At
    // night the accent of an own bubble is darkened from its already darkened fill, not from the
    // base. Another's image and video share a translucent fill by night, while text and voice are
    // opaque.
    const struct {
        bool own;
        bool night;
        BubbleKind kind;
        QColor fill;
        QColor accent;
    } cases[] = {
        {true, false, BubbleKind::text, lightenColor(base, 0.5), lightenColor(base, 0.9)},
        {true, false, BubbleKind::voice, lightenColor(base, 0.5), lightenColor(base, 0.9)},
        {true, true, BubbleKind::image, darkenColor(base, 0.3), darkenColor(darkenColor(base, 0.3), 0.2)},
        {false, false, BubbleKind::image, QColor(Qt::white), lightenColor(base, 0.7)},
        {false, false, BubbleKind::voice, QColor(Qt::white), lightenColor(base, 0.7)},
        {false, true, BubbleKind::text, darkenColor(base, 0.6), darkenColor(base, 0.3)},
        {false, true, BubbleKind::voice, darkenColor(base, 0.6), darkenColor(base, 0.3)},
        {false, true, BubbleKind::image, QColor(8, 13, 17, 204), darkenColor(base, 0.3)},
        {false, true, BubbleKind::video, QColor(8, 13, 17, 204), darkenColor(base, 0.3)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "own " << c.own << " night " << c.night << " kind " << int(c.kind));
        const BubbleColors got = bubbleColors(base, c.own, c.night, c.kind);
        // HexArgb prints the alpha too; without it two fills that differ only in opacity would
        // look the same in a failure message.
        EXPECT_EQ(got.fill, c.fill) << got.fill.name(QColor::HexArgb).toStdString();
        EXPECT_EQ(got.accent, c.accent) << got.accent.name(QColor::HexArgb).toStdString();
    }
    // Night: another's image bubble is at 80 % opacity, the voice item is not.
    EXPECT_EQ(bubbleColors(base, false, true, BubbleKind::image).fill.alpha(), 204);
    EXPECT_EQ(bubbleColors(base, false, true, BubbleKind::voice).fill.alpha(), 255);
}

TEST(WeekdayTexts, SaturdayIsOneAndTheFullDateReadsWeekdayMonthDayYear) {
    // The numbers in the text are month, then day: 20 March 2024 is the first day of 1403 and
    // reads "1 1", three days later "1 4", and 1 January 2025 is day 12 of month 10. The week runs
    // from Saturday as 1 to Friday as 7, so a Wednesday gives 5.
    const struct {
        QDate gregorian;
        int weekday;
        const char *full;
    } cases[] = {
        {QDate(2024, 3, 23), 1, "شنبه, 1 4, 1403"},
        {QDate(2024, 3, 20), 5, "چهار شنبه, 1 1, 1403"},
        {QDate(2024, 3, 29), 7, "جمعه, 1 10, 1403"},
        {QDate(2025, 1, 1), 5, "چهار شنبه, 10 12, 1403"},
    };
    for (const auto &c : cases) {
        const JalaliDate date = JalaliDate::fromGregorian(c.gregorian);
        SCOPED_TRACE(date.formatted().toStdString());
        EXPECT_EQ(jalaliWeekday(date), c.weekday);
        // JalaliDate counts its weekdays from 0, the text helpers from 1; the two must stay one
        // apart.
        EXPECT_EQ(jalaliWeekday(date), date.weekday() + 1);
        EXPECT_EQ(jalaliFullDateText(date), QString::fromUtf8(c.full));
    }
}

TEST(PopIn, OpacityRisesAndTheScaleOvershootsThenSettles) {
    EXPECT_DOUBLE_EQ(popInOpacity(0), 0);
    EXPECT_DOUBLE_EQ(popInOpacity(1), 1);
    EXPECT_DOUBLE_EQ(popInScale(0), 0);
    EXPECT_NEAR(popInScale(0.7), 1.1, 1e-9);
    EXPECT_NEAR(popInScale(1), 1.0, 1e-9);
    double peak = 0;
    // Samples the curve at 101 points from 0 to 1. The wider tolerance leaves room for the elastic
    // part to pass 1.1 by a little.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, popInScale(i / 100.0));
    EXPECT_NEAR(peak, 1.1, 0.02);
    // The elastic part dips below 1 before it settles.
    double low = 2;
    // Looks strictly between the peak at 0.7 and the end. Both ends are left out, as the scale
    // there is already known, and the start value of 2 lies above anything the curve should give.
    for (int i = 71; i < 100; ++i) low = std::min(low, popInScale(i / 100.0));
    EXPECT_LT(low, 1.0);

    QWidget host;
    host.resize(200, 200);
    host.show();
    // The host is the wrapper's parent and deletes it when the test ends, so the raw pointer needs
    // no delete.
    auto *wrapper = new PopInWrapper(new QLabel(QStringLiteral("سلام")), &host);
    wrapper->show();
    EXPECT_TRUE(wrapper->running());
    ASSERT_TRUE(waitUntil([&] { return !wrapper->running(); }));
    // The opacity effect must be gone once the run is over, so that the settled content is painted
    // without it.
    EXPECT_EQ(wrapper->graphicsEffect(), nullptr);
}

TEST(ConversationPlayers, LeaveThePoolWhenTheViewCloses) {
    // Declared before the view, so the pool is still there when the view's end reaches into it.
    media::MediaPlayerPool pool([] { return std::unique_ptr<media::MediaPlayer>(silentPlayer()); });
    auto view = std::make_unique<QWidget>();
    // Tied to the view before any player is registered: what counts is what the pool holds when
    // the view goes, not what it held at this call. The count is read right after the reset, so
    // the players must leave during the destruction and not in a later turn of the event loop.
    media::disposePlayersWhenGone(view.get(), &pool);
    pool.registerPlayer(QStringLiteral("a"), pool.makePlayer());
    pool.registerPlayer(QStringLiteral("b"), pool.makePlayer());
    EXPECT_EQ(pool.registeredCount(), 2u);
    view.reset();
    EXPECT_EQ(pool.registeredCount(), 0u);
}

TEST(AttachmentPicture, Stands130High) {
    media::ViewerMedia media;
    const QString address = QStringLiteral("https://img.example/att/a.png");
    cachePicture(address, Qt::cyan);
    media.loadImage = cacheOnlyLoader();
    AttachmentPictureView view(address, media);
    // The height is checked before the picture is waited for, so the view has its full size while
    // still empty and a conversation does not jump when the image arrives.
    EXPECT_EQ(view.height(), 130);
    EXPECT_EQ(view.sizeValue(), 130);
    ASSERT_TRUE(waitUntil([&] { return !view.image().isNull(); }));
}
