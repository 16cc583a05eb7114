// The desk's part of the kit: palette entries by day and by night, binder swatches, cabinet
// and wallpaper picture names and colours, the stand-in pictures read through
// themedAssetImage in both modes, and the form toggle chip.

#include <QDir>
#include <QImage>

#include "common/app_folders.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/cabinet_pictures.h"
#include "common/widgets/form_toggle_chip.h"
#include "common/widgets/lottie_view.h"
#include "kit_fixture.h"
#include "stand_in_pictures.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

using DeskKitTest = KitTest;

// Goes through one table twice, first by day and then by night, so each entry is checked against
// both colours in the mode that selects it.
TEST_F(DeskKitTest, PaletteEntriesFollowNightMode) {
    struct Entry {
        const char *name;
        // A pointer to the palette entry, not a copy, because the table is built once, before
        // setNightMode is called. A copied QColor would keep its first value and could not match
        // both columns.
        const QColor *colour;
        QRgb day, night;
    };
    const Entry entries[] = {
        {"secondaryText (textSecondary)", &AppColors::secondaryText, 0x37474F, 0xB0BEC5},
        {"accentText (accent)", &AppColors::accentText, 0x0D47A1, 0x6ABFFF},
        {"fieldFill (tintBackground, highlight)", &AppColors::fieldFill, 0xE3F2FD, 0x1A222D},
        {"switchTrackOff (surface of the file views)", &AppColors::switchTrackOff, 0xFFFFFF, 0x1D2733},
        {"raisedPanel", &AppColors::raisedPanel, 0xE3F2FD, 0x0E1623},
        {"cabinetBody6", &AppColors::cabinetBody6, 0x3C64A7, 0x233451},
        {"cabinetBody0", &AppColors::cabinetBody0, 0xC6813F, 0x4B2F14},
        {"cabinetBody5", &AppColors::cabinetBody5, 0x3D3D3D, 0x1E1E1E},
        {"mutedPanel", &AppColors::mutedPanel, 0xE0E0E0, 0x10111C},
        {"gradientMid", &AppColors::gradientMid, 0x2196F3, 0xE0E0E0},
        {"pageBackground", &AppColors::pageBackground, 0xEDEDED, 0x0E1623},
        {"textMuted", &AppColors::textMuted, 0x546E7A, 0x607D8B},
        {"warningBackground", &AppColors::warningBackground, 0xFFEBEE, 0xE57373},
        {"textOnTint", &AppColors::textOnTint, 0x000000, 0xB0BEC5},
        {"accentBackground", &AppColors::accentBackground, 0xE3F2FD, 0x0D47A1},
        {"headerText", &AppColors::headerText, 0x1565C0, 0xEFEFEF},
        {"alertBackground", &AppColors::alertBackground, 0xFFEBEE, 0x774360},
    };
    for (bool night : {false, true}) {
        setNightMode(night);
        for (const Entry &e : entries)
            EXPECT_EQ(e.colour->rgb() & 0xFFFFFF, night ? e.night : e.day)
                << e.name << (night ? " night" : " day");
    }
    // The loop ends with night mode on, so these two constants are read in that mode. They are
    // compared as whole colours, alpha included.
    EXPECT_EQ(AppColors::nightSteel, QColor(0x3F, 0x52, 0x63));
    EXPECT_EQ(AppColors::blueGrey800, QColor(0x37, 0x47, 0x4F));
}

TEST_F(DeskKitTest, BinderSwatchesByIndex) {
    // Indexes such as 1, 13, 19 and 20 have colours of their own. The out-of-range samples 0, 21,
    // 48 and -5 give the blue of index 6, and so do -2001 and -2999, while -2000 between them has
    // a brown of its own.
    const std::pair<int, QRgb> swatches[] = {{1, 0xE53935},     {6, 0x1E88E5},     {13, 0xFDD835},
                                             {19, 0x546E7A},    {20, 0x000000},    {0, 0x1E88E5},
                                             {21, 0x1E88E5},    {48, 0x1E88E5},    {-5, 0x1E88E5},
                                             {-2001, 0x1E88E5}, {-2999, 0x1E88E5}, {-2000, 0x4E342E}};
    for (auto [index, rgb] : swatches) {
        // fromRgb ignores the top byte and makes an opaque colour, so the six-digit values in the
        // table also require the swatch to be opaque.
        EXPECT_EQ(binderColorSwatch(index), QColor::fromRgb(rgb)) << index;
    }
    // Kept out of the table because this swatch is translucent, with alpha 200, and fromRgb would
    // have turned the expected value opaque.
    EXPECT_EQ(binderColorSwatch(-3000), QColor(255, 255, 255, 200));
}

TEST_F(DeskKitTest, CabinetPicturesAndColoursByStyleAndBoard) {
    struct Style {
        int style;
        const char *body, *door, *shelf;
        const QColor *colour;
    };
    // Body, door, shelf and colour are separate mappings and need not share a number. Style 12
    // takes body picture 01, but shelf 07 and the colour cabinetBody3, which style 3 also uses.
    // Styles 7 to 13 in this table reuse earlier bodies with a "_door2" picture.
    const Style styles[] = {
        {0, "shelves/img_shelves00", "shelves/img_shelves00_door", "shelf/img_shelf_01",
         &AppColors::cabinetBody0},
        {3, "shelves/img_shelves03", "shelves/img_shelves03_door", "shelf/img_shelf_07",
         &AppColors::cabinetBody3},
        {6, "shelves/img_shelves06", "shelves/img_shelves06_door", "shelf/img_shelf_04",
         &AppColors::cabinetBody6},
        {7, "shelves/img_shelves04", "shelves/img_shelves04_door2", "shelf/img_shelf_05",
         &AppColors::cabinetBody4},
        {9, "shelves/img_shelves06", "shelves/img_shelves06_door2", "shelf/img_shelf_04",
         &AppColors::cabinetBody6},
        {11, "shelves/img_shelves00", "shelves/img_shelves00_door2", "shelf/img_shelf_01",
         &AppColors::cabinetBody0},
        {12, "shelves/img_shelves01", "shelves/img_shelves01_door2", "shelf/img_shelf_07",
         &AppColors::cabinetBody3},
        {13, "shelves/img_shelves02", "shelves/img_shelves02_door2", "shelf/img_shelf_03",
         &AppColors::cabinetBody2},
        {14, "shelves/img_shelves014", "shelves/img_shelves014_door", "shelf/img_shelf_01",
         &AppColors::cabinetBody0},
    };
    // The picture names must be the same in both modes, as the night form is chosen later, when
    // the name becomes a path. The colour does change, and is read through the pointer after the
    // switch.
    for (bool night : {false, true}) {
        setNightMode(night);
        for (const Style &s : styles) {
            SCOPED_TRACE(s.style);
            EXPECT_EQ(cabinetImageByStyle(s.style), s.body);
            EXPECT_EQ(cabinetDoorImageByStyle(s.style), s.door);
            EXPECT_EQ(shelfImageByIndex(s.style), s.shelf);
            EXPECT_EQ(cabinetBodyColour(s.style), *s.colour);
        }
    }
    // The board number is padded to two digits, so 3 becomes "03" and 12 stays "12". Boards 0 and
    // 12 still get a picture name of their own but share the banner red of board 1.
    const std::tuple<int, const char *, QRgb> boards[] = {{1, "sign/img_sign_01", 0xD32F2F},
                                                          {3, "sign/img_sign_03", 0x0D47A1},
                                                          {7, "sign/img_sign_07", 0x455A64},
                                                          {12, "sign/img_sign_12", 0xD32F2F},
                                                          {0, "sign/img_sign_00", 0xD32F2F}};
    for (auto [board, sign, banner] : boards) {
        EXPECT_EQ(cabinetSignImage(board), sign);
        EXPECT_EQ(cabinetBannerColour(board), QColor::fromRgb(banner)) << board;
    }
    // The samples 0 and 7, on either side of 1 to 6, both give the same blue, 0x1565C0.
    const std::pair<int, QRgb> tints[] = {
        {1, 0xAD1457}, {5, 0xF9A825}, {6, 0xEF6C00}, {0, 0x1565C0}, {7, 0x1565C0}};
    for (auto [tint, rgb] : tints) EXPECT_EQ(wallpaperTintColour(tint), QColor::fromRgb(rgb)) << tint;
    EXPECT_EQ(wallpaperImageName("img_wall_3"), "wallpaper/img_wall_3");
}

// The demo's animations are files the player takes, each drawing its dot.
TEST_F(DeskKitTest, TheStandInAnimationsPlay) {
    const QString root = assetsFolder();
    // The count written must equal the count of names. The test stops here otherwise, since the
    // loop loads each of those files.
    ASSERT_EQ(stand_in::writeStandInAnimations(root), int(stand_in::standInAnimationNames().size()));
    for (const QString &name : stand_in::standInAnimationNames()) {
        LottieView view(root + QStringLiteral("/lottie/") + name + QStringLiteral(".json"));
        ASSERT_TRUE(view.isLoaded()) << name.toStdString();
        view.resize(100, 100);
        QImage shot(100, 100, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels. Clearing it makes alpha 0 near the corner mean that
        // nothing was drawn there.
        shot.fill(Qt::transparent);
        // The empty flags leave out DrawWindowBackground, which render() sets by default. With the
        // background painted, the corner pixel could not stay transparent.
        view.render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
        EXPECT_EQ(shot.pixelColor(50, 50).alpha(), 255) << name.toStdString();
        EXPECT_EQ(shot.pixelColor(2, 2).alpha(), 0) << name.toStdString();
    }
}

TEST_F(DeskKitTest, TheStandInPicturesLoadByDayAndByNight) {
    const QString root = assetsFolder();
    ASSERT_GT(stand_in::writeStandInPictures(root), 0);
    // Every name the desk reads is there in each form it asks for.
    for (bool night : {false, true}) {
        setNightMode(night);
        for (const auto &[name, hasNight] : stand_in::standInPictureNames()) {
            const QPixmap picture = themedAssetImage(name, hasNight);
            EXPECT_FALSE(picture.isNull()) << name.toStdString() << (night ? " night" : " day");
        }
    }
    // Samples the point a quarter of the way in from the left and the top: in a 400 by 200
    // picture, pixel (100, 50).
    auto centre = [](const QPixmap &p) { return p.toImage().pixelColor(p.width() / 4, p.height() / 4); };
    setNightMode(false);
    EXPECT_EQ(themedAssetPath("shelves/img_shelves03"), root + "/image/shelves/img_shelves03.webp");
    const QColor dayBody = centre(themedAssetImage("shelves/img_shelves03"));
    setNightMode(true);
    // By night this name gains "_night" before the extension. The door, logo and broken-binder
    // pictures below keep their plain names, and so does the shelf, which is asked for with false
    // as the second argument.
    EXPECT_EQ(themedAssetPath("shelves/img_shelves03"), root + "/image/shelves/img_shelves03_night.webp");
    EXPECT_EQ(themedAssetPath("shelves/img_shelves03_door"), root + "/image/shelves/img_shelves03_door.webp");
    EXPECT_EQ(themedAssetPath(shelfImageByIndex(3), false), root + "/image/shelf/img_shelf_07.webp");
    EXPECT_EQ(themedAssetPath("general/img_logo"), root + "/image/general/img_logo.webp");
    EXPECT_EQ(themedAssetPath("kelvaro/img_kelvaro_broken"), root + "/image/kelvaro/img_kelvaro_broken.webp");
    const QColor nightBody = centre(themedAssetImage("shelves/img_shelves03"));
    // WebP is lossy: near the body colours of each mode.
    auto near = [](const QColor &a, const QColor &b) {
        // Each channel may differ by at most 7, so for an expected 0xDC (220) the values 213 to
        // 227 pass.
        return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
               std::abs(a.blue() - b.blue()) < 8;
    };
    EXPECT_TRUE(near(dayBody, QColor(0xDC, 0xDC, 0xDC))) << dayBody.name().toStdString();
    EXPECT_TRUE(near(nightBody, QColor(0x7A, 0x7A, 0x7A))) << nightBody.name().toStdString();
    // A night file that is missing falls back to the day picture; a missing picture is null.
    QFile::remove(root + "/image/general/img_line_night.webp");
    // Night mode is still on here, so the request would use the night file that was just removed.
    EXPECT_FALSE(themedAssetImage("general/img_line").isNull());
    EXPECT_TRUE(themedAssetImage("general/no_such_picture").isNull());
    QDir(root + "/image").removeRecursively();
}

// A binder picture keeps a light label clear of its own number where the tiles write the
// name, the caption and the file count, so neither "217" lands on a "4" nor dark text on a
// black binder.
TEST_F(DeskKitTest, StandInBinderPicturesLeaveTheirLabelToTheTiles) {
    const QString root = assetsFolder();
    ASSERT_GT(stand_in::writeStandInPictures(root), 0);
    for (bool night : {false, true}) {
        setNightMode(night);
        for (const char *name : {"kelvaro/img_kelvaro_04", "kelvaro/img_kelvaro_20", "kelvaro/img_kelvaro_13"}) {
            SCOPED_TRACE(std::string(name) + (night ? " night" : " day"));
            const QImage picture = themedAssetImage(QString::fromLatin1(name)).toImage();
            ASSERT_FALSE(picture.isNull());
            // The band the tiles write in: 15 % to 66 % of the height, inside the side margins.
            int darkest = 255;
            // In a 100 by 100 picture this scans rows 15 to 65 and columns 25 to 74, the upper
            // bounds being left out.
            for (int y = int(picture.height() * 0.15); y < int(picture.height() * 0.66); ++y)
                for (int x = picture.width() / 4; x < picture.width() * 3 / 4; ++x)
                    darkest = std::min(darkest, picture.pixelColor(x, y).lightness());
            // The minimum is tested, so a single dark pixel fails the picture. Lightness is the
            // mean of the largest and smallest channel: the plain yellow of swatch 13, 0xFDD835,
            // gives (253 + 53) / 2 = 153 and would fail too.
            EXPECT_GT(darkest, 180);
        }
    }
    setNightMode(false);
    QDir(root + "/image").removeRecursively();
}

TEST_F(DeskKitTest, AToggleChipFlipsTellsAndSwellsThenSettles) {
    std::vector<bool> told;
    auto *chip = new FormToggleChip(
        QString::fromUtf8("آسانسور"), false, [&](bool on) { told.push_back(on); }, host.get());
    chip->move(20, 20);
    chip->resize(chip->sizeHint());
    chip->show();
    EXPECT_EQ(chip->height(), 35);
    EXPECT_EQ(chip->icon(), AppIcon::check);
    EXPECT_EQ(chip->iconColour(), kit_colors::blue);
    EXPECT_EQ(chip->titleColour(), AppColors::secondaryText);
    EXPECT_EQ(chip->cardColour(), AppColors::fieldFill);

    clickAt(chip);
    EXPECT_TRUE(chip->isOn());
    EXPECT_EQ(told, std::vector<bool>{true});
    // Icon and colours are read straight after the click, before the wait below, so they must
    // change at once and not when the animation ends.
    EXPECT_EQ(chip->icon(), AppIcon::close);
    EXPECT_EQ(chip->iconColour(), kit_colors::red);
    EXPECT_EQ(chip->titleColour(), AppColors::black);
    EXPECT_EQ(chip->cardColour(), AppColors::warningBackground);
    double largest = 1;
    // The condition also does the sampling: each time waitUntil calls it, it records the largest
    // scale so far, and it ends the wait once the chip is at rest. Reading the scale only
    // afterwards would show 1.0 and miss the swell.
    ASSERT_TRUE(waitUntil([&] {
        largest = std::max(largest, chip->scale());
        return !chip->isAnimating();
    }));
    EXPECT_GT(largest, 1.1);
    // The small allowance covers floating-point rounding at the peak of 1.2.
    EXPECT_LE(largest, 1.2 + 1e-9);
    EXPECT_DOUBLE_EQ(chip->scale(), 1.0);

    // The second click comes after the chip has settled and must report false, which shows that
    // the callback gets the new state each time.
    clickAt(chip);
    EXPECT_FALSE(chip->isOn());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

}  // namespace
