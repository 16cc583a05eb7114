/*
 * Paints simple placeholder pictures as WebP files and writes a small pulsing Lottie animation for
 * each listed name. One table of names, sizes and colours feeds both the list of picture names and
 * the writer, so the two cannot drift apart. The writer switches the shared night mode for its day
 * and night passes, builds the table anew in each, and puts the earlier mode back at the end. Both
 * writers return the number of files written, or -1 at the first failure, with the files written
 * until then left on disk. The logo type is drawn apart and returned as an image for the caller to
 * save.
 */
#include "stand_in_pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <functional>

#include "common/color_utils.h"
#include "common/widgets/cabinet_pictures.h"
#include "common/widgets/palette.h"

namespace kelvaro::stand_in {

namespace {

// Pads with a zero to at least two digits: 7 becomes 07, while 12 stays as it is.
QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// One picture: its name, size, colour by mode and the label drawn on it.
struct Picture {
    // Path below the image folder, without the night suffix and the file extension, which the
    // writer adds.
    QString name;
    QSize size;
    // True when the picture also has a night file; false means that the day file is the only one.
    bool night;
    std::function<QColor()> colour;  // read after the mode is set
    QString label;
};

// Builds the full table of pictures. Names taken from the program's own functions follow those
// functions; the names spelled out here have to be kept in step with the code that loads them.
QList<Picture> pictures() {
    QList<Picture> out;
    auto add = [&](const QString &name, QSize size, bool night, std::function<QColor()> colour,
                   const QString &label) {
        out.push_back({name, size, night, std::move(colour), label});
    };
    // Wraps a ready colour as a function. Its argument is read while the table is being built, so
    // a colour that depends on the mode is right only because the writer builds the table after
    // setting the mode.
    const auto fixed = [](QColor c) { return [c] { return c; }; };
    for (int style = 0; style <= 6; ++style) {
        const QString n = QString::number(style);
        const auto body = [style] { return cabinetBodyColour(style); };
        add(cabinetImageByStyle(style), {300, 400}, true, body, n);
        // Each style gets two doors, each at full size and as a preview of half the width and
        // height. They have no night file of their own.
        for (const char *door : {"_door", "_door2"}) {
            const QString name = cabinetImageByStyle(style) + QLatin1String(door);
            add(name, {300, 400}, false, body, n);
            add(name + QStringLiteral("_preview"), {150, 200}, false, body, n);
        }
        // Styles count from 0 but the files from 01, so style 0 goes with img_back01 and style 6
        // with img_back07.
        add(QStringLiteral("shelves_back/img_back") + twoDigits(style + 1), {200, 200}, true,
            fixed(QColor(0x8D, 0x6E, 0x63)), QString::number(style + 1));
    }
    for (int shelf = 1; shelf <= 7; ++shelf)
        add(QStringLiteral("shelf/img_shelf_") + twoDigits(shelf), {300, 24}, false,
            fixed(QColor(0x79, 0x55, 0x48)), QString::number(shelf));
    for (int board = 1; board <= 7; ++board)
        add(
            cabinetSignImage(board), {120, 40}, false, [board] { return cabinetBannerColour(board); },
            QString::number(board));
    for (int colour = 1; colour <= 48; ++colour)
        add(
            QStringLiteral("kelvaro/img_kelvaro_") + twoDigits(colour), {60, 130}, true,
            [colour] { return binderColorSwatch(colour); }, QString::number(colour));
    add(QStringLiteral("kelvaro/img_kelvaro_add"), {60, 130}, true, fixed(binderColorSwatch(-3000)),
        QStringLiteral("+"));
    add(QStringLiteral("kelvaro/img_contact_t"), {60, 130}, true, fixed(binderColorSwatch(-2000)),
        QStringLiteral("☎"));
    add(QStringLiteral("kelvaro/img_kelvaro_broken"), {60, 130}, false, fixed(QColor(0x9E, 0x9E, 0x9E)),
        QStringLiteral("!"));
    add(QStringLiteral("general/img_wall_brick"), {200, 100}, true, fixed(QColor(0xB7, 0x4B, 0x3A)),
        QString());
    add(kWallBorderImage, {400, 20}, true, fixed(QColor(0x5D, 0x40, 0x37)), QString());
    add(QStringLiteral("general/img_logo"), {150, 150}, false, fixed(kit_colors::darkBlue),
        QStringLiteral("K"));
    add(QStringLiteral("general/img_line"), {40, 40}, true, fixed(AppColors::blue800), QString());
    // The taskbar's file previews carry "_day" by day and nothing by night before the suffix.
    for (int preview = 1; preview <= 6; ++preview) {
        // Here the names carry the mode themselves, so both entries are marked as having no night
        // file. Otherwise the writer would add its own suffix on top of theirs.
        const QString base = QStringLiteral("file/img_file_preview_") + QString::number(preview);
        add(base + QStringLiteral("_day"), {100, 100}, false, fixed(kit_colors::blue),
            QString::number(preview));
        add(base + QStringLiteral("_night"), {100, 100}, false, fixed(AppColors::nightBlue),
            QString::number(preview));
    }
    for (const char *empty : {"kelvaro_empty", "empty_search", "draft_empty"})
        add(QStringLiteral("placeholder/") + QLatin1String(empty), {200, 200}, false,
            fixed(AppColors::grey300), QString());
    // The post template gallery: one square and three upright poster previews.
    for (int design = 1; design <= 4; ++design)
        add(QStringLiteral("instagram/insta_template_") + QString::number(design),
            design == 1 ? QSize(200, 200) : QSize(200, 250), false, fixed(kit_colors::blue),
            QString::number(design));
    for (int wall = 1; wall <= 20; ++wall)
        add(
            wallpaperImageName(QStringLiteral("img_wall_") + QString::number(wall)), {400, 300}, true,
            [wall] { return wallpaperTintColour(1 + (wall - 1) % 6); }, QString::number(wall));
    return out;
}

// Paints one entry for the given mode. It does not look at whether the entry has a night file; the
// caller leaves those out.
QImage draw(const Picture &p, bool night) {
    QImage image(p.size, QImage::Format_ARGB32_Premultiplied);
    // A new image holds undefined pixels, so it is cleared first. The corners outside the rounded
    // shape and the opening in a door stay transparent this way.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = p.colour();
    // Pictures without a palette entry of their own are darkened by night.
    if (night && !p.name.startsWith(QStringLiteral("shelves/img_shelves"))) fill = darkenColor(fill, 0.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // A door stands over the cabinet's shelves: its frame only, so the binders show through.
    if (p.name.endsWith(QStringLiteral("_door")) || p.name.endsWith(QStringLiteral("_door2"))) {
        QPainterPath frame;
        const QRectF outer = QRectF(image.rect()).adjusted(1, 1, -1, -1);
        frame.addRoundedRect(outer, 6, 6);
        // The second outline lies inside the first, and the path's default odd-even fill leaves
        // the area within it empty. On a 300 × 400 door the outer frame is 298 × 398, so the sides
        // are about 36 pixels wide, the top 12 and the bottom 24.
        frame.addRoundedRect(outer.adjusted(outer.width() * 0.12, outer.height() * 0.03, -outer.width() * 0.12,
                                            -outer.height() * 0.06),
                             6, 6);
        painter.drawPath(frame);
        return image;
    }
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(1, 1, -1, -1), 6, 6);
    // A binder has a light paper label where the tiles write its name, caption and count, and
    // its number small near the foot, clear of all of them.
    static const QRegularExpression binder(QStringLiteral("^kelvaro/img_kelvaro_\\d+$"));
    if (binder.match(p.name).hasMatch()) {
        const double w = p.size.width();
        const double h = p.size.height();
        painter.setBrush(night ? QColor(0xE0, 0xE0, 0xE0) : QColor(0xFA, 0xFA, 0xFA));
        // On a 60 × 130 binder the paper runs from 6.5 to 88.4 pixels down, and the number's box
        // starts at 93.6, so the two do not touch.
        painter.drawRoundedRect(QRectF(w * 0.08, h * 0.05, w * 0.84, h * 0.63), 4, 4);
        QFont font;
        font.setPixelSize(std::max(9, int(w / 5)));
        font.setBold(true);
        painter.setFont(font);
        // The number stands on the binder's own colour and not on the paper, so its contrast is
        // chosen from the fill: black on light fills, white on the others.
        painter.setPen(fill.lightness() > 140 ? QColor(Qt::black) : QColor(Qt::white));
        painter.drawText(QRectF(0, h * 0.72, w, h * 0.22), Qt::AlignCenter, p.label);
        return image;
    }
    // A cabinet's sign board carries the cabinet's name in its middle: its number sits small in
    // a corner.
    if (p.name.startsWith(QStringLiteral("sign/img_sign_"))) {
        QFont font;
        font.setPixelSize(9);
        painter.setFont(font);
        painter.setPen(fill.lightness() > 140 ? QColor(0, 0, 0, 120) : QColor(255, 255, 255, 120));
        painter.drawText(QRectF(image.rect()).adjusted(6, 2, -6, -2), Qt::AlignLeft | Qt::AlignBottom, p.label);
        return image;
    }
    if (!p.label.isEmpty()) {
        QFont font;
        // A third of the shorter side, but at least 10 pixels: a 300 × 400 cabinet gets 100, while
        // a 300 × 24 shelf would get 8 and is raised to 10.
        font.setPixelSize(std::max(10, std::min(p.size.width(), p.size.height()) / 3));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(fill.lightness() > 140 ? QColor(Qt::black) : QColor(Qt::white));
        painter.drawText(image.rect(), Qt::AlignCenter, p.label);
    }
    return image;
}

}  // namespace

// Gives the names with their night flag and draws nothing. The colour functions in the table are
// not called here.
QList<PictureName> standInPictureNames() {
    QList<PictureName> names;
    for (const Picture &p : pictures()) names.push_back({p.name, p.night});
    return names;
}

// Writes the day pictures and then the night ones, creating folders as needed. Files of the same
// name are overwritten.
int writeStandInPictures(const QString &assetsRoot) {
    // Remembered because the passes change the mode for the whole process. Failures leave the
    // loops by break and not by return, so that the mode is put back on that path too.
    const bool wasNight = nightMode();
    int written = 0;
    bool failed = false;
    for (bool night : {false, true}) {
        setNightMode(night);
        // The table is built again in each pass, after the mode is set, so that colours read while
        // building it fit the pass.
        for (const Picture &p : pictures()) {
            if (night && !p.night) continue;
            const QString path = assetsRoot + QStringLiteral("/image/") + p.name +
                                 (night ? QStringLiteral("_night") : QString()) + QStringLiteral(".webp");
            // The image is drawn only when its folder exists. Saving also fails when Qt has no
            // WebP writer, in which case the first picture already ends the run.
            if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !draw(p, night).save(path, "WEBP")) {
                failed = true;
                break;
            }
            ++written;
        }
        // The break above leaves just the inner loop; this one keeps the night pass from starting
        // after a failed day pass.
        if (failed) break;
    }
    setNightMode(wasNight);
    return failed ? -1 : written;
}

QImage standInLogoType() {
    QImage image(500, 110, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kit_colors::darkBlue);
    painter.drawRoundedRect(QRectF(2, 2, 496, 106), 20, 20);
    // The mark: a white disc with the initial, then the name beside it.
    painter.setBrush(Qt::white);
    // The disc is 82 pixels wide and starts 14 down, so its centre is at 55, half of the height of
    // 110. The letter is centred in the same rectangle, which keeps the two aligned.
    painter.drawEllipse(QRectF(14, 14, 82, 82));
    QFont font;
    font.setBold(true);
    font.setPixelSize(58);
    painter.setFont(font);
    painter.setPen(kit_colors::darkBlue);
    painter.drawText(QRectF(14, 14, 82, 82), Qt::AlignCenter, QStringLiteral("K"));
    font.setPixelSize(64);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(112, 0, 372, 110), Qt::AlignCenter, QStringLiteral("KELVARO"));
    return image;
}

// Each name serves as the file name without its extension and as the name inside the animation.
// Its words also decide the colour, so renaming an entry can change how it looks.
QStringList standInAnimationNames() {
    return {QStringLiteral("anim_after_rain"),       QStringLiteral("anim_archive"),
            QStringLiteral("anim_bell"),             QStringLiteral("anim_cloud"),
            QStringLiteral("anim_copy"),             QStringLiteral("anim_day_night"),
            QStringLiteral("anim_delete"),           QStringLiteral("anim_delete_channel"),
            QStringLiteral("anim_delete_district"),  QStringLiteral("anim_delete_forever"),
            QStringLiteral("anim_delete_from_channel"), QStringLiteral("anim_delete_from_shelf"),
            QStringLiteral("anim_delete_hashtag"),   QStringLiteral("anim_delete_shelf"),
            QStringLiteral("anim_delete_user"),      QStringLiteral("anim_empty_chat"),
            QStringLiteral("anim_empty_recyclebin"), QStringLiteral("anim_excel"),
            QStringLiteral("anim_guitar"),           QStringLiteral("anim_log_out"),
            QStringLiteral("anim_logo_roll"),        QStringLiteral("anim_logo_roll_down"),
            QStringLiteral("anim_night_day"),        QStringLiteral("anim_reset"),
            QStringLiteral("anim_restore"),          QStringLiteral("anim_unarchive")};
}

namespace {

// One layer: a filled circle whose scale goes 60 → 100 → 60 % over two seconds. Written as
// text: the player reads each object's "ty" before the rest, so the key order matters.
QByteArray breathingDot(const QString &name, const QColor &colour) {
    // The easing is the same for both moving keyframes, so it is filled in twice through one
    // placeholder. The last keyframe has none, as nothing follows it.
    const QString ease = QStringLiteral(R"("i":{"x":[0.5,0.5,0.5],"y":[1,1,1]},"o":{"x":[0.5,0.5,0.5],"y":[0,0,0]})");
    // Sixty frames at 30 a second make the two seconds, and the first and last scale are equal, so
    // a loop has no jump. The circle is 120 wide and shrinks to 72 on a 200 × 200 canvas. Colour
    // parts run from 0 to 1, so a red of 211 is written as 0.827.
    return QStringLiteral(
               R"({"v":"5.7.4","fr":30,"ip":0,"op":60,"w":200,"h":200,"nm":"%1","ddd":0,"assets":[],)"
               R"("layers":[{"ddd":0,"ind":1,"ty":4,"nm":"dot","sr":1,"ks":{"o":{"a":0,"k":100},)"
               R"("r":{"a":0,"k":0},"p":{"a":0,"k":[100,100,0]},"a":{"a":0,"k":[0,0,0]},)"
               R"("s":{"a":1,"k":[{%2,"t":0,"s":[60,60,100]},{%2,"t":30,"s":[100,100,100]},)"
               R"({"t":60,"s":[60,60,100]}]}},"ao":0,"shapes":[{"ty":"gr","nm":"group","it":[)"
               R"({"ty":"el","nm":"dot","d":1,"p":{"a":0,"k":[0,0]},"s":{"a":0,"k":[120,120]}},)"
               R"({"ty":"fl","nm":"fill","c":{"a":0,"k":[%3,%4,%5,1]},"o":{"a":0,"k":100},"r":1},)"
               R"({"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},)"
               R"("r":{"a":0,"k":0},"o":{"a":0,"k":100}}]}],"ip":0,"op":60,"st":0,"bm":0}]})")
        .arg(name, ease)
        .arg(colour.redF(), 0, 'f', 3)
        .arg(colour.greenF(), 0, 'f', 3)
        .arg(colour.blueF(), 0, 'f', 3)
        .toUtf8();
}

// Picks red, green or blue by parts of the name, first match first. The plain archive animation
// does not contain "unarchive", so it falls through to blue, while the unarchive one is green.
QColor animationColour(const QString &name) {
    if (name.contains(QLatin1String("delete")) || name.contains(QLatin1String("log_out")) ||
        name.contains(QLatin1String("reset")))
        return QColor(211, 47, 47);
    if (name.contains(QLatin1String("restore")) || name.contains(QLatin1String("unarchive")))
        return QColor(56, 142, 60);
    return QColor(13, 71, 161);
}

}  // namespace

// Writes one JSON file per listed name; the files differ in name and colour only. It stops at the
// first file that cannot be opened or written.
int writeStandInAnimations(const QString &assetsRoot) {
    const QString folder = assetsRoot + QStringLiteral("/lottie/");
    if (!QDir().mkpath(folder)) return -1;
    int written = 0;
    for (const QString &name : standInAnimationNames()) {
        QFile out(folder + name + QStringLiteral(".json"));
        const QByteArray json = breathingDot(name, animationColour(name));
        // Truncating drops the rest of a longer older file, which would otherwise follow the new
        // text and spoil the JSON. A short write counts as a failure, like a file that does not
        // open.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(json) != json.size()) return -1;
        ++written;
    }
    return written;
}

}  // namespace kelvaro::stand_in
