/*
 * Tests the small building blocks of the interface: buttons, dots, tabs, text, pictures, badges
 * and progress displays. Most cases read sizes, colours and states from accessors, and one renders
 * text into an image and inspects the pixels. Where a value is animated or a picture is loading,
 * the test waits for the end state instead of checking at once. Kit style and night mode are
 * switched through global setters, and widgets that already exist are expected to follow.
 */
#include <QTemporaryDir>
#include <QUrl>

#include "common/widgets/app_text.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/segmented_tabs.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/small_views.h"
#include "kit_fixture.h"

using namespace kelvaro;
using namespace kelvaro::test;

using ControlsTest = KitTest;

TEST_F(ControlsTest, LoadingIndicatorSteps) {
    // Pairs of step and side length. Step 9 lies beyond the table and gives the same 85 as step 4,
    // so large steps are clamped.
    const std::pair<int, int> sides[] = {{0, 18}, {1, 25}, {2, 35}, {3, 55}, {4, 85}, {9, 85}};
    for (auto [step, side] : sides) {
        LoadingIndicator indicator(step, std::nullopt, 2);
        EXPECT_EQ(indicator.size(), QSize(side, side)) << step;
    }
    EXPECT_EQ(LoadingIndicator(IndicatorSize::humongous).width(), 55);
    EXPECT_EQ(LoadingIndicator().colour(), QColor("#0D47A1"));
}

TEST_F(ControlsTest, DisabledAppButtonIgnoresColoursAndTaps) {
    int taps = 0;
    AppButtonOptions o;
    o.text = QString::fromUtf8("ثبت");
    o.colour = QColor(Qt::red);
    o.textColour = QColor(Qt::yellow);
    o.enabled = false;
    o.onTap = [&] { ++taps; };
    auto *button = new AppButton(o, host.get());
    button->resize(200, 50);
    button->show();
    // While disabled, the red and yellow from the options give way to the standard grey pair. They
    // are kept, not lost: enabling the button below brings the red back.
    EXPECT_EQ(button->cardColour(), AppColors::divider);
    EXPECT_EQ(button->currentTextColour(), AppColors::secondaryText);
    clickAt(button);
    EXPECT_EQ(taps, 0);
    button->setButtonEnabled(true);
    EXPECT_EQ(button->cardColour(), QColor(Qt::red));
    clickAt(button);
    EXPECT_EQ(taps, 1);
    // Busy replaces the caption and blocks taps, so the counter stays at 1. Ending it must restore
    // the caption from before.
    button->setBusy(true);
    EXPECT_EQ(button->text(), QString::fromUtf8("لطفا منتظر بمانید ..."));
    clickAt(button);
    EXPECT_EQ(taps, 1);
    button->setBusy(false);
    EXPECT_EQ(button->text(), QString::fromUtf8("ثبت"));
}

TEST_F(ControlsTest, AppButtonCornersFollowSquareStyle) {
    AppButtonOptions o;
    o.cornerRadius = 22.5;
    AppButton pill(o);
    EXPECT_EQ(pill.corners().topLeft, 22.5);
    EXPECT_EQ(AppButton(AppButtonOptions{}).corners().bottomRight, 5);
    EXPECT_EQ(pill.cardColour(), QColor("#0D47A1"));
    setKitStyle({true, std::nullopt});
    // The button was built before the style changed, so corners() has to consult the current style
    // on every call. Square style overrides even an explicit radius: 22.5 becomes 1.
    EXPECT_EQ(pill.corners().topLeft, 1);
    EXPECT_EQ(pill.corners().bottomRight, 1);
}

TEST_F(ControlsTest, ColorDotCheckSizeAndFallbackColour) {
    ColorDotOptions plain;
    plain.selected = true;
    plain.checkSize = 12;
    plain.colourOf = [](int) { return std::optional<QColor>(); };
    ColorDot dot(plain);
    // Without a ring the requested check size of 12 is ignored and 22 is used; the ring below
    // makes the 12 count.
    EXPECT_EQ(dot.effectiveCheckSize(), 22);
    // colourOf returns no colour and none is set directly, so the built-in blue remains. With
    // colour set to green below, that one is used instead.
    EXPECT_EQ(dot.fillColour(), QColor("#2196F3"));
    ColorDotOptions ring = plain;
    ring.ringWidth = 3;
    ring.colour = QColor(Qt::green);
    EXPECT_EQ(ColorDot(ring).effectiveCheckSize(), 12);
    EXPECT_EQ(ColorDot(ring).fillColour(), QColor(Qt::green));
    // The check mark fades over 350 ms when the selection changes.
    ColorDot fading(plain);
    fading.setSelected(false);
    EXPECT_TRUE(waitUntil([&] { return fading.checkOpacity() == 0.0; }));
}

TEST_F(ControlsTest, MenuRowSeparatorOnlyWithoutIcon) {
    MenuEntry bare;
    bare.label = QString::fromUtf8("ویرایش");
    MenuEntry withIcon = bare;
    withIcon.icon = AppIcon::pencil;
    EXPECT_TRUE(MenuRow({}, bare).hasSeparator());
    EXPECT_FALSE(MenuRow({}, withIcon).hasSeparator());
    EXPECT_EQ(MenuRow({}, bare).height(), 55);
}

TEST_F(ControlsTest, UploadShadeCoversAllWhenAllIsSent) {
    UploadProgressShade full(1, 1, 60);
    // The shade runs over the diameter, 2 * 60 = 120, in proportion to what is sent: 100 of 200
    // gives 60. The constructor applies its value at once, while setProgress animates towards it.
    EXPECT_EQ(full.shadeExtent(), 120);
    UploadProgressShade half(200, 0, 60);
    EXPECT_EQ(half.shadeExtent(), 0);
    half.setProgress(200, 100);
    EXPECT_TRUE(waitUntil([&] { return half.shadeExtent() == 60; }));
    // A total of zero must give no shade, not a division by zero.
    UploadProgressShade zeroTotal(0, 0, 60);
    EXPECT_EQ(zeroTotal.shadeExtent(), 0);
}

TEST_F(ControlsTest, SmallFixedSizes) {
    EXPECT_EQ(AddTile({}).size(), QSize(60, 60));
    RoundIconButtonOptions o;
    o.radius = 20;
    EXPECT_EQ(RoundIconButton(o).size(), QSize(40, 40));
    o.width = 100;
    o.margin = QMargins(5, 5, 5, 5);
    // The width replaces the diameter across, and the height stays 2 * 20 = 40. The margins are
    // added outside: 100 + 10 by 40 + 10.
    EXPECT_EQ(RoundIconButton(o).size(), QSize(110, 50));
}

TEST_F(ControlsTest, CallbackRelayForwards) {
    QVariant got;
    CallbackRelay relay([&](const QVariant &v) { got = v; });
    // The relay's call is a task, and runTask drives it to its end, so the value has arrived when
    // the next line reads it.
    runTask(relay.call(QVariant(QStringLiteral("1234"))));
    EXPECT_EQ(got.toString(), "1234");
    runTask(asyncNoop(QVariant(1)));
}

using SegmentedTabsTest = KitTest;

TEST_F(SegmentedTabsTest, SegmentWidthAndHeight) {
    SegmentedTabsOptions o;
    o.width = 400;
    o.margin = QMargins(10, 0, 10, 0);
    o.labels = {QString::fromUtf8("فایل"), QString::fromUtf8("متقاضی"), QString::fromUtf8("مخاطب")};
    SegmentedTabs tabs(o);
    // Of the 400, the side margins take 20, and the expected value takes off a further 10 before
    // dividing by three: 370 / 3, about 123.3.
    EXPECT_NEAR(tabs.segmentWidth(), 370.0 / 3, 1e-9);
    EXPECT_EQ(tabs.height(), 50);
    o.margin = QMargins(10, 4, 10, 6);
    o.counts = std::vector<int>{1, 2, 3};
    o.icons = std::vector<AppIcon>{AppIcon::home, AppIcon::account, AppIcon::map};
    // With counts and icons the bar is 55 high instead of 50, and the top and bottom margins add 4
    // + 6, which makes 65.
    EXPECT_EQ(SegmentedTabs(o).height(), 55 + 10);
}

TEST_F(SegmentedTabsTest, TapMovesTheIndicatorAndReports) {
    std::vector<int> picked;
    SegmentedTabsOptions o;
    o.width = 400;
    o.margin = QMargins(10, 0, 10, 0);
    o.labels = {"a", "b", "c"};
    o.onChanged = [&](int i) { picked.push_back(i); };
    auto *tabs = new SegmentedTabs(o, host.get());
    tabs->show();
    EXPECT_EQ(tabs->indicatorOffsetFromRight(), 0);
    // Right to left: the second segment is the middle one, one segment from the right edge.
    clickAt(tabs, tabs->segmentRect(1).center().toPoint());
    // The callback and the selected index are checked before the wait, so they must change with
    // the tap itself, not when the indicator arrives.
    EXPECT_EQ(picked, std::vector<int>{1});
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_TRUE(
        waitUntil([&] { return std::abs(tabs->indicatorOffsetFromRight() - tabs->segmentWidth()) < 1e-6; }));
    EXPECT_GT(tabs->segmentRect(0).x(), tabs->segmentRect(1).x());
}

using AppTextTest = KitTest;

TEST_F(AppTextTest, DefaultsAndNightColour) {
    AppText empty(QString{});
    EXPECT_EQ(empty.font().pixelSize(), 18);
    EXPECT_EQ(empty.font().weight(), QFont::Normal);
    // An empty text still takes up height, so a label does not collapse while it has nothing to
    // show.
    EXPECT_GT(empty.heightForWidth(100), 0);
    TextOptions bold;
    bold.bold = true;
    EXPECT_EQ(AppText("x", bold).font().weight(), QFont::Bold);
    EXPECT_EQ(AppText("x").font().family(), "IranBakhFarsi");
    AppText follows("x");
    EXPECT_EQ(follows.colour(), QColor("#000000"));
    setNightMode(true);
    // No colour was given, so the existing label follows night mode, and its palette has to be
    // updated along with colour().
    EXPECT_EQ(follows.colour(), QColor("#FEFEFE"));
    EXPECT_EQ(follows.palette().color(QPalette::WindowText), QColor("#FEFEFE"));
}

TEST_F(AppTextTest, WrapWithoutInsetsIsTheSameView) {
    QWidget view;
    // Without insets no wrapper is made and the same pointer comes back, which lets a stack widget
    // be used here. With insets the caller gets a new outer widget with a layout, and that is the
    // one to delete.
    EXPECT_EQ(wrapWithInsets(&view, std::nullopt), &view);
    QWidget *wrapped = wrapWithInsets(new QWidget, QMargins(5, 5, 5, 5));
    EXPECT_NE(wrapped->layout(), nullptr);
    delete wrapped;
}

TEST_F(AppTextTest, TwoLinesWithEllipsis) {
    const QString text = QString::fromUtf8(
        "یک عنوان بسیار بلند که در دو خط جا نمی‌شود و باید با سه نقطه کوتاه "
        "شود "
        "تا "
        "صفحه "
        "بهم "
        "نریزد");
    const QStringList lines = elidedLines(text, appFont(20), 150, 2);
    ASSERT_EQ(lines.size(), 2);
    // "…" where the font has it, else three points.
    EXPECT_TRUE(lines[1].contains(QChar(0x2026)) || lines[1].endsWith(QStringLiteral("...")))
        << lines[1].toStdString();
    // The ellipsis counts towards the limit, so room for it has to be made before the line is cut.
    EXPECT_LE(QFontMetrics(appFont(20)).horizontalAdvance(lines[1]), 150);
}

TEST_F(AppTextTest, ALineBreakStartsANewLine) {
    const QString text = QStringLiteral(
        "در صورت تایید، از حساب خود خارج خواهید شد.\n(اطلاعات شما داخل حساب کاربری شما محفوط خواهد ماند.)");
    // A line limit of 0 does not mean no lines: both come back. The break itself belongs to
    // neither of them, as the exact comparisons show.
    const QStringList lines = elidedLines(text, appFont(18), 480, 0);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("در صورت تایید، از حساب خود خارج خواهید شد."));
    EXPECT_EQ(lines[1], QStringLiteral("(اطلاعات شما داخل حساب کاربری شما محفوط خواهد ماند.)"));
}

// A left-to-right text (a web address) keeps its trailing points after its letters on every
// line; the default right-to-left paragraph moves them before.
TEST_F(AppTextTest, ALeftToRightTextKeepsItsOrder) {
    const auto letterSide = [](Qt::LayoutDirection direction) {
        TextOptions o;
        o.size = 20;
        o.maxLines = 2;
        o.colour = Qt::black;
        o.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        o.direction = direction;
        AppText text(QStringLiteral("A") + QString(40, QLatin1Char('.')), o);
        text.resize(600, 40);
        QImage shot(text.size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::transparent);
        // Empty render flags leave out the window background, which is drawn by default. The image
        // stays transparent outside the glyphs, so alpha alone tells ink from background.
        text.render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
        // The letter is the only ink in the upper part of the line; the points sit on the base.
        int first = shot.width(), last = -1, letter = -1;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y) {
                if (shot.pixelColor(x, y).alpha() < 128) continue;
                first = std::min(first, x);
                last = std::max(last, x);
                // Columns are scanned from left to right, so the first hit is the letter's
                // leftmost column. With a height of 40, rows 0 to 17 count as the upper part.
                if (y < shot.height() / 2 - 2 && letter < 0) letter = x;
            }
        // The middle of the ink is the reference, not that of the image, so the side to which the
        // line is aligned does not matter. With ink from 0 to 300, a letter at 5 is left of 150
        // and gives 'L'.
        return letter < (first + last) / 2 ? 'L' : 'R';
    };
    EXPECT_EQ(letterSide(Qt::LeftToRight), 'L');
    EXPECT_EQ(letterSide(Qt::RightToLeft), 'R');
}

using ProfilePictureTest = KitTest;

TEST_F(ProfilePictureTest, ChoosesWhatToShow) {
    ProfilePictureOptions spaces;
    spaces.pictureUrl = QStringLiteral("   ");
    spaces.width = 80;
    spaces.height = 50;
    ProfilePicture nothing(spaces);
    // An address made of spaces counts as no address, and without an icon there is nothing to
    // draw. The view still keeps the size from its options.
    EXPECT_EQ(nothing.shown(), ProfilePicture::Shown::nothing);
    EXPECT_EQ(nothing.size(), QSize(80, 50));
    ProfilePictureOptions icon;
    icon.placeholderIcon = AppIcon::account;
    ProfilePicture iconOnly(icon);
    EXPECT_EQ(iconOnly.shown(), ProfilePicture::Shown::icon);
    EXPECT_TRUE(iconOnly.networkAddress().isEmpty());
}

TEST_F(ProfilePictureTest, FailedNetworkPictureFallsBackToLocalFile) {
    QTemporaryDir dir;
    const QString local = dir.filePath("p.png");
    QImage img(10, 10, QImage::Format_ARGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(local));
    ProfilePictureOptions o;
    // A loopback port where no server is expected: the request fails without needing an outside
    // network. The view starts as loading and turns to the local file after that failure.
    o.pictureUrl = QStringLiteral("http://127.0.0.1:9/none.png");
    o.localPicturePath = local;
    ProfilePicture picture(o);
    EXPECT_EQ(picture.shown(), ProfilePicture::Shown::loading);
    EXPECT_TRUE(waitUntil([&] { return picture.shown() == ProfilePicture::Shown::localPicture; }));
}

TEST_F(ProfilePictureTest, AddressOfTheDiskIsNeverRead) {
    QTemporaryDir dir;
    const QString secret = dir.filePath("secret.png");
    QImage img(10, 10, QImage::Format_ARGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(secret));
    ProfilePictureOptions o;
    // The file exists and holds a valid image, so a view that loaded disk addresses would show it.
    // Ending as the icon means that the address was turned down.
    o.pictureUrl = QUrl::fromLocalFile(secret).toString();
    o.placeholderIcon = AppIcon::account;
    ProfilePicture picture(o);
    EXPECT_TRUE(waitUntil([&] { return picture.shown() == ProfilePicture::Shown::icon; }));
}

TEST_F(ProfilePictureTest, DefaultPictureThatFailsEndsAsTheIcon) {
    // The variable must be set before the picture is built, as the address is chosen for a picture
    // that has none of its own.
    qputenv("KELVARO_DEFAULT_PROFILE_PICTURE_URL", "http://127.0.0.1:9/profile.webp");
    ProfilePictureOptions o;
    o.placeholderIcon = AppIcon::accountCircle;
    ProfilePicture picture(o);
    EXPECT_EQ(picture.networkAddress(), "http://127.0.0.1:9/profile.webp");
    EXPECT_TRUE(waitUntil([&] { return picture.shown() == ProfilePicture::Shown::icon; }));
    // The environment belongs to the whole process. Left set, it would give the icon-only picture
    // in ChoosesWhatToShow an address. The checks above are EXPECT, which do not return on
    // failure, so this line is still reached.
    qunsetenv("KELVARO_DEFAULT_PROFILE_PICTURE_URL");
}

using SmallViewsTest = KitTest;

TEST_F(SmallViewsTest, TwoFingerDetectorCounts) {
    int starts = 0;
    int ends = 0;
    TwoFingerDetector detector(
        nullptr, [&] { ++starts; }, [&] { ++ends; });
    detector.pointerDown(1);
    detector.pointerDown(2);
    detector.pointerUp(1);
    detector.pointerUp(2);
    EXPECT_EQ(starts, 1);
    // The start callback runs once, for the pair, but the end callback runs for each finger
    // lifted. Code hooked to the end must accept a second call.
    EXPECT_EQ(ends, 2);
}

TEST_F(SmallViewsTest, RevealBadgeHiddenTakesNoWidth) {
    RevealBadge hidden(false, Qt::red, {}, AppIcon::plus);
    EXPECT_EQ(hidden.width(), 0);
    hidden.setShown(true);
    EXPECT_TRUE(waitUntil([&] { return hidden.badgeWidth() == 25; }));
    EXPECT_EQ(hidden.height(), 25);
}

TEST_F(SmallViewsTest, ProgressRingClampsAndSweeps) {
    ProgressRing ring(0);
    EXPECT_EQ(ring.maximum(), 100);
    EXPECT_EQ(ring.sweep(), 0);
    ring.setProgress(250);
    // 250 is cut to the maximum of 100, so the animation stops there.
    EXPECT_TRUE(waitUntil([&] { return ring.animatedValue() == 100; }));
    // A full ring stops 0.04 radians short of the whole circle, at about 6.243.
    EXPECT_NEAR(ring.sweep(), 2 * M_PI - 0.04, 1e-9);
}

TEST_F(SmallViewsTest, MediaGlyphPulsesOnlyWhileOn) {
    MediaToggleGlyph glyph(false, QColor("#2196F3"));
    EXPECT_FALSE(glyph.isPulsing());
    glyph.setOn(true);
    EXPECT_TRUE(glyph.isPulsing());
    EXPECT_EQ(glyph.glyphColour(), QColor(Qt::white));
    setNightMode(true);
    // Night mode changes the colour of a glyph that is already on. Each channel is half of that in
    // the blue passed in, rounded up: 33, 150, 243 become 17, 75, 122.
    EXPECT_EQ(glyph.glyphColour(), QColor(0x11, 0x4B, 0x7A));
    glyph.setOn(false);
    EXPECT_FALSE(glyph.isPulsing());
}

TEST_F(SmallViewsTest, KeyedSwitcherSwapsOnNewKeyOnly) {
    auto *switcher = new KeyedSwitcher(host.get());
    switcher->resize(100, 40);
    switcher->show();
    auto *a = new QWidget;
    switcher->setChild("a", a);
    EXPECT_EQ(switcher->child(), a);
    switcher->setChild("a", new QWidget);
    // The same key means the same content, so the current child stays and the widget just offered
    // does not replace it.
    EXPECT_EQ(switcher->child(), a);
    // Taken before the switch, because the switcher deletes the replaced child once the transition
    // ends and the plain pointer would then dangle.
    QPointer<QWidget> old(a);
    auto *b = new QWidget;
    switcher->setChild("b", b);
    EXPECT_EQ(switcher->child(), b);
    EXPECT_TRUE(switcher->isSwitching());
    EXPECT_TRUE(waitUntil([&] { return old.isNull(); }));
    EXPECT_EQ(b->pos(), QPoint(0, 0));
}
