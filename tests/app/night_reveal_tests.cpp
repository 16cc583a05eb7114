// The desk's day/night reveal over the shell's switch, and the toggle's animated icon.

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

#include "app/shell_actions.h"
#include "app_fixture.h"
#include "common/widgets/lottie_view.h"
#include "common/widgets/night_mode_reveal.h"
#include "common/widgets/palette.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::app;

// A desk that is white by day and black by night.
class ModeDesk : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The colour is read from nightMode() at each paint, so the live desk follows the mode at once
    // while a picture taken before the switch keeps its old colour. That difference is what lets
    // one pixel tell the live desk from the picture.
    void paintEvent(QPaintEvent *) override {
        QPainter(this).fillRect(rect(), nightMode() ? Qt::black : Qt::white);
    }
};

// Black reads as grey 0 and white as 255, so the limit of 60 accepts only nearly black pixels. The
// point counts in image pixels, which match widget coordinates at a device pixel ratio of 1.
bool dark(const QImage &image, QPoint at) {
    return qGray(image.pixel(at)) < 60;
}

TEST(NightModeReveal, NightGrowsFromTheToggleAndDayShrinksIntoIt) {
    ShellFixture shell(true);
    // The mode outlives a single test, so the test starts from day whatever ran before it.
    setNightMode(false);
    kelvaro::test::useNightSwitch(nightSwitchFactory());
    NightModeReveal reveal;
    reveal.resize(400, 300);
    auto *desk = new ModeDesk;
    reveal.setContent(desk);
    EXPECT_EQ(reveal.revealCentre(), QPointF(0, 0));  // no toggle yet: the top-left corner
    auto *toggle = new QWidget(desk);
    toggle->setGeometry(40, 40, 20, 20);
    reveal.setToggle(toggle);
    reveal.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(reveal.nightSwitch());
    EXPECT_EQ(reveal.nightSwitch()->animation().duration(), 400);
    // The toggle covers 40 to 60 on both axes, so its centre is 40 + 20 / 2 = 50. The desk fills
    // the reveal from its top-left corner, so the same numbers hold in the reveal.
    EXPECT_EQ(reveal.revealCentre(), QPointF(50, 50));

    // One point lies 2 pixels right of and below the centre, the other about 423 pixels away, so a
    // half-grown circle holds the first and not the second.
    const QPoint nearToggle(52, 52), farCorner(395, 295);
    reveal.toggle();
    reveal.toggle();  // a second press while switching does nothing
    NightSwitch *s = reveal.nightSwitch();
    // The wait runs the event loop, which the animation needs in order to advance. The 10000 ms
    // are an upper bound; the wait ends as soon as the progress lies between 0.3 and 0.7.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return s->clipLiveScreen() && s->animation().currentValue().toDouble() > 0.3 &&
                   s->animation().currentValue().toDouble() < 0.7;
        },
        10000));
    QImage mid = reveal.grab().toImage();
    EXPECT_TRUE(dark(mid, nearToggle));  // the live night desk inside the circle
    EXPECT_FALSE(dark(mid, farCorner));  // the day picture outside it
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reveal.busy(); }, 10000));
    // One switch from day ends in night; a second press that had counted would not leave a single
    // change of mode behind.
    EXPECT_TRUE(nightMode());
    const QImage night = reveal.grab().toImage();
    EXPECT_TRUE(dark(night, nearToggle) && dark(night, farCorner));  // nothing clipped between switches

    reveal.toggle();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // On the way back the layers change places: the old night picture lies above the live
            // day desk. The running state is asked for too, so the value read belongs to a switch
            // under way and not to an animation at rest.
            return s->oldScreenAbove() && s->animation().state() == QAbstractAnimation::Running &&
                   s->animation().currentValue().toDouble() < 0.5;
        },
        10000));
    mid = reveal.grab().toImage();
    EXPECT_TRUE(dark(mid, nearToggle));  // the night picture shrinking into the toggle
    EXPECT_FALSE(dark(mid, farCorner));  // the live day desk uncovered
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reveal.busy(); }, 10000));
    EXPECT_FALSE(nightMode());
    const QImage day = reveal.grab().toImage();
    EXPECT_FALSE(dark(day, nearToggle) || dark(day, farCorner));
    // Leaves day behind for the tests that follow in the same process.
    setNightMode(false);
}

TEST(DayNightIcon, PlaysEachNewFileOnceAndHoldsItsLastFrame) {
    QTemporaryDir dir;
    // Twelve frames at 60 a second last 0.2 seconds, which keeps the waits below short. The width
    // and height of 40 are the size expected of the icon.
    const QByteArray animation =
        R"({"v":"5.5.2","fr":60,"ip":0,"op":12,"w":40,"h":40,"nm":"x","ddd":0,"assets":[],
        "layers":[{"ddd":0,"ind":1,"ty":4,"nm":"s","sr":1,"ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},
        "p":{"a":0,"k":[20,20,0]},"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},"ao":0,
        "shapes":[{"ty":"el","p":{"a":0,"k":[0,0]},"s":{"a":0,"k":[30,30]},"nm":"e"},
        {"ty":"fl","c":{"a":0,"k":[1,0.8,0,1]},"o":{"a":0,"k":100},"nm":"f"}],"ip":0,"op":12,"st":0,"bm":0}]})";
    QDir(dir.path()).mkpath("lottie");
    // Both files hold the same animation, so a restart further down can come only from the change
    // of path, not from different content.
    for (const char *name : {"lottie/anim_day_night.json", "lottie/anim_night_day.json"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(animation);
    }
    // The flag is the mode arrived at: false picks the animation from night to day, true the one
    // from day to night.
    EXPECT_EQ(dayNightAnimationPath(dir.path(), false), dir.path() + "/lottie/anim_night_day.json");
    DayNightIcon icon(dayNightAnimationPath(dir.path(), false));
    icon.show();
    EXPECT_EQ(icon.size(), QSize(40, 40));
    ASSERT_TRUE(icon.player()->isLoaded());
    // Frames count from zero. The load is asserted first because a count of zero would wrap around
    // in size_t.
    const size_t last = icon.player()->frameCount() - 1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return icon.player()->frame() == last; }, 10000));
    // 100 ms is about six frames at 60 a second, enough for a looping player to have left the last
    // frame.
    QTest::qWait(100);
    EXPECT_EQ(icon.player()->frame(), last);  // held, not looped
    icon.setAnimation(dayNightAnimationPath(dir.path(), true));
    EXPECT_EQ(icon.animationPath(), dir.path() + "/lottie/anim_day_night.json");
    // Read before the event loop runs again, so the new animation has had no time to reach its
    // end.
    EXPECT_LT(icon.player()->frame(), last);  // the new file starts again
    ASSERT_TRUE(QTest::qWaitFor([&] { return icon.player()->frame() == last; }, 10000));
}

}  // namespace
}  // namespace kelvaro::test
