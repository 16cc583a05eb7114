/*
 * Draws icons in one colour at the size asked for and turns outside identifiers into AppIcon
 * values. paintIcon() is the centre: it renders a glyph on a 24 × 24 grid into a transparent
 * layer, then puts the layer on the caller's painter. Some glyphs are drawn there by hand; the
 * others take an outline from the icon font through fontIconName() and materialIconPath().
 * iconPixmap() and IconView are thin users of paintIcon(). A new icon needs a case in paintIcon(),
 * a name in fontIconName() if the font draws it, and a row in appIconByName() if it is looked up
 * by text.
 */
#include "common/widgets/icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

#include "common/widgets/icon_font.h"

namespace kelvaro {

// Only three code points are known. Others become AppIcon::none, which paintIcon() leaves blank,
// so a caller can draw the result without checking it.
AppIcon iconFromMaterialCodePoint(uint codePoint) {
    switch (codePoint) {
        case 0xE043:
            return AppIcon::accountCircle;
        case 0xE156:
            return AppIcon::check;
        case 0xE16A:
            return AppIcon::close;
        default:
            return AppIcon::none;
    }
}

// Finds an icon by its camel-case name with an exact, case-sensitive match: "pinOff" is found,
// "pinoff" and "pin-off" give AppIcon::none. An enumerator cannot be reached by text until it has
// a row in this table, whatever the other functions know about it.
AppIcon appIconByName(const QString &name) {
    // The table is built on the first call and shared afterwards. Keys must stay unique, because a
    // later row with the same key would replace the earlier value. Different keys may lead to one
    // icon: "pencil" and "edit" both give AppIcon::pencil. The key "delete" maps to deleteIcon,
    // since the bare word is a C++ keyword and cannot name an enumerator.
    static const QHash<QString, AppIcon> kByName = {
        {QStringLiteral("pin"), AppIcon::pin},
        {QStringLiteral("pinOff"), AppIcon::pinOff},
        {QStringLiteral("deleteVariant"), AppIcon::deleteVariant},
        {QStringLiteral("archive"), AppIcon::archive},
        {QStringLiteral("unarchive"), AppIcon::unarchive},
        {QStringLiteral("poundBox"), AppIcon::poundBox},
        {QStringLiteral("fileSend"), AppIcon::fileSend},
        {QStringLiteral("instagram"), AppIcon::instagram},
        {QStringLiteral("restore"), AppIcon::restore},
        {QStringLiteral("printer"), AppIcon::printer},
        {QStringLiteral("shareVariant"), AppIcon::shareVariant},
        {QStringLiteral("share"), AppIcon::share},
        {QStringLiteral("accountDetails"), AppIcon::accountDetails},
        {QStringLiteral("clipboardAccount"), AppIcon::clipboardAccount},
        {QStringLiteral("attachment"), AppIcon::attachment},
        {QStringLiteral("chevronRight"), AppIcon::chevronRight},
        {QStringLiteral("information"), AppIcon::information},
        {QStringLiteral("dotsVertical"), AppIcon::dotsVertical},
        {QStringLiteral("dotsHorizontalCircle"), AppIcon::dotsHorizontalCircle},
        {QStringLiteral("filterVariant"), AppIcon::filterVariant},
        {QStringLiteral("dotsHorizontalCircleOutline"), AppIcon::dotsHorizontalCircleOutline},
        {QStringLiteral("filter"), AppIcon::filter},
        {QStringLiteral("sort"), AppIcon::sort},
        {QStringLiteral("chevronUp"), AppIcon::chevronUp},
        {QStringLiteral("image"), AppIcon::image},
        {QStringLiteral("eyeCheck"), AppIcon::eyeCheck},
        {QStringLiteral("cellphone"), AppIcon::cellphone},
        {QStringLiteral("phone"), AppIcon::phone},
        {QStringLiteral("televisionClassic"), AppIcon::televisionClassic},
        {QStringLiteral("shieldLinkVariant"), AppIcon::shieldLinkVariant},
        {QStringLiteral("download"), AppIcon::download},
        {QStringLiteral("syncIcon"), AppIcon::syncIcon},
        {QStringLiteral("noteText"), AppIcon::noteText},
        {QStringLiteral("recycle"), AppIcon::recycle},
        {QStringLiteral("fileLock"), AppIcon::fileLock},
        {QStringLiteral("emoticonSad"), AppIcon::emoticonSad},
        {QStringLiteral("history"), AppIcon::history},
        {QStringLiteral("eye"), AppIcon::eye},
        {QStringLiteral("cash"), AppIcon::cash},
        {QStringLiteral("fileQuestion"), AppIcon::fileQuestion},
        {QStringLiteral("file"), AppIcon::file},
        {QStringLiteral("accountHardHat"), AppIcon::accountHardHat},
        {QStringLiteral("swapVertical"), AppIcon::swapVertical},
        {QStringLiteral("book"), AppIcon::book},
        {QStringLiteral("parking"), AppIcon::parking},
        {QStringLiteral("elevatorPassenger"), AppIcon::elevatorPassenger},
        {QStringLiteral("fileDocument"), AppIcon::fileDocument},
        {QStringLiteral("accountCheck"), AppIcon::accountCheck},
        {QStringLiteral("cameraPlus"), AppIcon::cameraPlus},
        {QStringLiteral("fileSettings"), AppIcon::fileSettings},
        {QStringLiteral("formatFont"), AppIcon::formatFont},
        {QStringLiteral("redo"), AppIcon::redo},
        {QStringLiteral("lock"), AppIcon::lock},
        {QStringLiteral("calendar"), AppIcon::calendar},
        {QStringLiteral("chartAreaspline"), AppIcon::chartAreaspline},
        {QStringLiteral("chevronDown"), AppIcon::chevronDown},
        {QStringLiteral("clock"), AppIcon::clock},
        {QStringLiteral("reply"), AppIcon::reply},
        {QStringLiteral("minus"), AppIcon::minus},
        {QStringLiteral("deleteForever"), AppIcon::deleteForever},
        {QStringLiteral("delete"), AppIcon::deleteIcon},
        {QStringLiteral("refresh"), AppIcon::refresh},
        {QStringLiteral("rotateRight"), AppIcon::rotateRight},
        {QStringLiteral("rotateLeft"), AppIcon::rotateLeft},
        {QStringLiteral("crop"), AppIcon::crop},
        {QStringLiteral("viewWeek"), AppIcon::viewWeek},
        {QStringLiteral("menu"), AppIcon::menu},
        {QStringLiteral("accountSearch"), AppIcon::accountSearch},
        {QStringLiteral("accountArrowLeft"), AppIcon::accountArrowLeft},
        {QStringLiteral("pencil"), AppIcon::pencil},
        {QStringLiteral("merge"), AppIcon::merge},
        {QStringLiteral("close"), AppIcon::close},
        {QStringLiteral("closeCircle"), AppIcon::closeCircle},
        {QStringLiteral("checkCircle"), AppIcon::checkCircle},
        {QStringLiteral("contentCopy"), AppIcon::contentCopy},
        {QStringLiteral("messageBulleted"), AppIcon::messageBulleted},
        {QStringLiteral("chevronLeft"), AppIcon::chevronLeft},
        {QStringLiteral("plus"), AppIcon::plus},
        {QStringLiteral("check"), AppIcon::check},
        {QStringLiteral("accountCircle"), AppIcon::accountCircle},
        {QStringLiteral("magnify"), AppIcon::magnify},
        {QStringLiteral("home"), AppIcon::home},
        {QStringLiteral("account"), AppIcon::account},
        {QStringLiteral("map"), AppIcon::map},
        {QStringLiteral("mapMarker"), AppIcon::mapMarker},
        {QStringLiteral("palette"), AppIcon::palette},
        {QStringLiteral("security"), AppIcon::security},
        {QStringLiteral("wardrobe"), AppIcon::wardrobe},
        {QStringLiteral("contacts"), AppIcon::contacts},
        {QStringLiteral("closeBox"), AppIcon::closeBox},
        {QStringLiteral("windowMinimize"), AppIcon::windowMinimize},
        {QStringLiteral("deleteEmpty"), AppIcon::deleteEmpty},
        // The names pages give their desktop tabs.
        {QStringLiteral("print"), AppIcon::printer},
        {QStringLiteral("edit"), AppIcon::pencil},
        {QStringLiteral("noteFile"), AppIcon::noteText},
        {QStringLiteral("sync"), AppIcon::syncIcon},
    };
    return kByName.value(name, AppIcon::none);
}

// Gives the font's hyphenated name for icons whose shape comes from the icon font. The names are
// written out, as a mechanical conversion of the enumerator would miss some: cog is "settings" and
// unarchive is "package-up". Several icons share a name, so the mapping cannot be reversed. A
// misspelt name fails quietly: materialIconPath() finds no code point for it and returns an empty
// path.
QString fontIconName(AppIcon icon) {
    switch (icon) {
        case AppIcon::calendar:
            return QStringLiteral("calendar");
        case AppIcon::chartAreaspline:
            return QStringLiteral("chart-areaspline");
        case AppIcon::chevronDown:
            return QStringLiteral("chevron-down");
        case AppIcon::clock:
            return QStringLiteral("clock");
        case AppIcon::reply:
            return QStringLiteral("reply");
        case AppIcon::minus:
            return QStringLiteral("minus");
        case AppIcon::deleteForever:
            return QStringLiteral("delete-forever");
        case AppIcon::deleteIcon:
            return QStringLiteral("delete");
        case AppIcon::refresh:
            return QStringLiteral("refresh");
        case AppIcon::rotateRight:
            return QStringLiteral("rotate-right");
        case AppIcon::rotateLeft:
            return QStringLiteral("rotate-left");
        case AppIcon::crop:
            return QStringLiteral("crop");
        case AppIcon::viewWeek:
            return QStringLiteral("view-week");
        case AppIcon::menu:
            return QStringLiteral("menu");
        case AppIcon::timerSand:
            return QStringLiteral("timer-sand");
        case AppIcon::accountMultiple:
            return QStringLiteral("account-multiple");
        case AppIcon::accountSearch:
            return QStringLiteral("account-search");
        case AppIcon::accountArrowLeft:
            // The installed release has no account-arrow-left; its person with an arrow.
            return QStringLiteral("account-convert");
        case AppIcon::pin:
            return QStringLiteral("pin");
        case AppIcon::pinOff:
            return QStringLiteral("pin-off");
        case AppIcon::deleteVariant:
            return QStringLiteral("delete-variant");
        case AppIcon::archive:
            return QStringLiteral("archive");
        // Shares its outline with AppIcon::packageUp below.
        case AppIcon::unarchive:
            return QStringLiteral("package-up");
        case AppIcon::poundBox:
            return QStringLiteral("pound-box");
        case AppIcon::fileSend:
            return QStringLiteral("file-send");
        case AppIcon::instagram:
            return QStringLiteral("instagram");
        case AppIcon::restore:
            return QStringLiteral("backup-restore");
        case AppIcon::printer:
            return QStringLiteral("printer");
        case AppIcon::shareVariant:
            return QStringLiteral("share-variant");
        case AppIcon::share:
            return QStringLiteral("share");
        case AppIcon::accountDetails:
            return QStringLiteral("account-card-details");
        case AppIcon::clipboardAccount:
            return QStringLiteral("clipboard-account");
        case AppIcon::attachment:
            return QStringLiteral("attachment");
        case AppIcon::chevronRight:
            return QStringLiteral("chevron-right");
        case AppIcon::information:
            return QStringLiteral("information");
        case AppIcon::dotsVertical:
            return QStringLiteral("dots-vertical");
        case AppIcon::dotsHorizontalCircle:
            return QStringLiteral("dots-horizontal");
        case AppIcon::filterVariant:
            return QStringLiteral("filter-variant");
        case AppIcon::dotsHorizontalCircleOutline:
            // The packaged font has neither circled form.
            return QStringLiteral("dots-horizontal");
        case AppIcon::filter:
            return QStringLiteral("filter");
        case AppIcon::sort:
            return QStringLiteral("sort");
        case AppIcon::chevronUp:
            return QStringLiteral("chevron-up");
        case AppIcon::image:
            return QStringLiteral("image");
        // Looks the same as AppIcon::eye, as both take the plain eye; the two cannot tell states
        // apart on screen.
        case AppIcon::eyeCheck:
            return QStringLiteral("eye");
        case AppIcon::cellphone:
            return QStringLiteral("cellphone");
        case AppIcon::phone:
            return QStringLiteral("phone");
        case AppIcon::televisionClassic:
            return QStringLiteral("television");
        case AppIcon::shieldLinkVariant:
            return QStringLiteral("link-variant");
        case AppIcon::download:
            return QStringLiteral("download");
        case AppIcon::arrowLeft:
            return QStringLiteral("arrow-left");
        case AppIcon::arrowRight:
            return QStringLiteral("arrow-right");
        case AppIcon::syncIcon:
            return QStringLiteral("sync");
        case AppIcon::noteText:
            return QStringLiteral("note-text");
        case AppIcon::recycle:
            return QStringLiteral("recycle");
        case AppIcon::fileLock:
            return QStringLiteral("file-lock");
        case AppIcon::emoticonSad:
            return QStringLiteral("emoticon-sad");
        case AppIcon::eye:
            return QStringLiteral("eye");
        case AppIcon::cash:
            return QStringLiteral("cash");
        case AppIcon::fileQuestion:
            // The packaged font has no file with a question mark; the file under a lens is nearest.
            return QStringLiteral("file-find");
        case AppIcon::file:
            return QStringLiteral("file");
        case AppIcon::accountHardHat:
            // The packaged font has no hard-hat account; its worker is the nearest.
            return QStringLiteral("worker");
        case AppIcon::swapVertical:
            return QStringLiteral("swap-vertical");
        case AppIcon::book:
            return QStringLiteral("book");
        case AppIcon::parking:
            return QStringLiteral("parking");
        case AppIcon::elevatorPassenger:
            return QStringLiteral("elevator");
        case AppIcon::cog:
            // The cog's name in the packaged (older) icon font.
            return QStringLiteral("settings");
        case AppIcon::fileDocument:
            return QStringLiteral("file-document");
        case AppIcon::accountCheck:
            return QStringLiteral("account-check");
        // The packaged font has no camera with a plus: the plain camera.
        case AppIcon::cameraPlus:
            return QStringLiteral("camera");
        // The packaged font has neither a file with a cog nor "format-font": their neighbours.
        case AppIcon::fileSettings:
            // AppIcon::fileCheck returns this name too, so both icons look alike.
            return QStringLiteral("file-check");
        case AppIcon::formatFont:
            return QStringLiteral("format-size");
        case AppIcon::redo:
            return QStringLiteral("redo");
        case AppIcon::lock:
            return QStringLiteral("lock");
        // The packaged font has no outline calendars: their filled forms.
        case AppIcon::calendarTextOutline:
            return QStringLiteral("calendar-text");
        case AppIcon::calendarOutline:
            return QStringLiteral("calendar-blank");
        case AppIcon::calendarCheckOutline:
            return QStringLiteral("calendar-check");
        case AppIcon::viewList:
            return QStringLiteral("view-list");
        case AppIcon::apps:
            return QStringLiteral("apps");
        case AppIcon::checkAll:
            return QStringLiteral("check-all");
        case AppIcon::note:
            return QStringLiteral("note");
        case AppIcon::select:
            return QStringLiteral("select");
        case AppIcon::history:
            return QStringLiteral("history");
        case AppIcon::web:
            return QStringLiteral("web");
        case AppIcon::accountBox:
            return QStringLiteral("account-box");
        case AppIcon::packageUp:
            return QStringLiteral("package-up");
        case AppIcon::send:
            return QStringLiteral("send");
        case AppIcon::imageAlbum:
            return QStringLiteral("image-album");
        case AppIcon::fileCheck:
            return QStringLiteral("file-check");
        case AppIcon::linkVariantMinus:
            return QStringLiteral("link-variant-off");
        case AppIcon::fileDocumentEditOutline:
            return QStringLiteral("pencil-box-outline");
        case AppIcon::city:
            return QStringLiteral("city");
        case AppIcon::accountPlus:
            return QStringLiteral("account-plus");
        case AppIcon::accountEdit:
            return QStringLiteral("account-settings");
        case AppIcon::chatSleep:
            return QStringLiteral("forum");
        // Reached by icons that paintIcon() draws by hand, such as check and close, and by
        // AppIcon::none. Because of this default a compiler's usual switch warning stays silent
        // about a missing enumerator, so an icon added only to the font group of paintIcon() would
        // get an empty name and draw nothing.
        default:
            return {};
    }
}

namespace {

// Glyphs are drawn on a 24 × 24 grid scaled into the rect.
void strokeCheck(QPainter &p, const QColor &c, qreal width) {
    // Sets its own pen and brush and leaves them set, so a caller that fills shapes afterwards has
    // to restore them. The brush is off because drawPath() would otherwise close the open tick and
    // fill it as a triangle.
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(6, 12.5);
    path.lineTo(10, 16.5);
    path.lineTo(18, 8);
    p.drawPath(path);
}

// Draws both diagonals of a square that is inset by the same amount on each side of the grid. An
// inset of 5.5 gives lines between 5.5 and 24 - 5.5 = 18.5, an inset of 8 between 8 and 16. The
// pen stays changed on return.
void strokeCross(QPainter &p, const QColor &c, qreal width, qreal inset) {
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(inset, inset), QPointF(24 - inset, 24 - inset));
    p.drawLine(QPointF(24 - inset, inset), QPointF(inset, 24 - inset));
}

// The pin of the map markers, its point at the bottom.
QPainterPath markerPin() {
    // The two halves mirror each other about x = 12, so matching x values add up to 24: 5.5 with
    // 18.5, 4.5 with 19.5. The curves form the head, and straight sides run to the point at (12,
    // 22). Keep both halves in step when changing the shape, and recheck the holes that map,
    // mapMarker and fileMarker cut into it.
    QPainterPath path;
    path.moveTo(12, 2);
    path.cubicTo(6, 2, 4.5, 7, 5.5, 10);
    path.lineTo(12, 22);
    path.lineTo(18.5, 10);
    path.cubicTo(19.5, 7, 18, 2, 12, 2);
    return path;
}

// Makes the shapes painted by draw transparent. Clear mode ignores the source colour, so the black
// used inside only marks which pixels are covered. save() and restore() bring back pen, brush and
// mode even when draw changes them, and later shapes are again filled in the icon's colour. This
// belongs on a private layer: on a widget's or pixmap's painter it would erase what lies behind
// the icon.
void knockOut(QPainter &p, const std::function<void()> &draw) {
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    draw();
    p.restore();
}

}  // namespace

// Draws one icon as the largest centred square that fits into rect. The glyph is described in grid
// units, rendered into an image at the device's resolution and copied over in one step, so the
// caller's pen, brush and transform stay as they were, and its transform and opacity apply to the
// finished icon.
void paintIcon(QPainter &painter, const QRectF &rect, AppIcon icon, const QColor &colour) {
    if (icon == AppIcon::none) {
        return;
    }
    // Draw into a layer so knock-outs only clear the glyph itself.
    const qreal side = std::min(rect.width(), rect.height());
    // A rectangle with no width or height, as a collapsed widget has, ends here; the image below
    // would otherwise have no pixels to paint on.
    if (side <= 0) {
        return;
    }
    // Scaling by the device pixel ratio keeps edges sharp on dense screens: side 20 at ratio 2
    // gives a 40 × 40 image, and side 15 at 1.25 gives 18.75, rounded up to 19. Without a device
    // the ratio is 1.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage layer(QSize(int(std::ceil(side * dpr)), int(std::ceil(side * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    // Has to come before the painter is opened on the layer: from here the layer is addressed in
    // logical units, so p works with side and not with pixels.
    layer.setDevicePixelRatio(dpr);
    // A new QImage holds uninitialised memory; without this fill the empty parts of the icon would
    // show garbage.
    layer.fill(Qt::transparent);
    {
        // p lives only in this block, so painting on the layer has ended before drawImage() reads
        // it.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        // One grid unit becomes side / 24: at side 48 a pen of 2.4 is 4.8 wide. Strokes therefore
        // grow with the icon, and the cases below need no size of their own.
        p.scale(side / 24.0, side / 24.0);
        const QColor c = colour;
        // Cases start with a fill in the icon's colour and no outline. A stroked glyph sets a pen,
        // and must switch the pen off and the brush back on before it fills anything again.
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The switch has no default, so a compiler with enumeration warnings points out a new
        // AppIcon that has no drawing. At run time such a value leaves the layer empty.
        switch (icon) {
            case AppIcon::none:
                break;
            case AppIcon::checkCircle:
                p.drawEllipse(QRectF(2, 2, 20, 20));
                // The tick is cut out, not painted, so whatever lies behind the icon shows through
                // it.
                knockOut(p, [&] { strokeCheck(p, Qt::black, 2.4); });
                break;
            case AppIcon::closeCircle:
                p.drawEllipse(QRectF(2, 2, 20, 20));
                knockOut(p, [&] {
                    p.setPen(QPen(Qt::black, 2.4, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
                    p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
                });
                break;
            case AppIcon::exclamationThick:
                p.drawRoundedRect(QRectF(9.5, 2.5, 5, 13), 1.5, 1.5);
                p.drawEllipse(QRectF(9.5, 17.5, 5, 5));
                break;
            case AppIcon::messageBulleted: {
                QPainterPath path;
                path.addRoundedRect(QRectF(2, 2, 20, 16), 2, 2);
                // The tail starts at y 17, one unit inside the bubble that ends at 18, and
                // simplified() merges the two intersecting outlines.
                path.moveTo(5, 17);
                path.lineTo(5, 22);
                path.lineTo(10, 17);
                p.drawPath(path.simplified());
                knockOut(p, [&] {
                    p.setBrush(Qt::black);
                    for (int row = 0; row < 3; ++row) {
                        // The rows lie at 5.5, 9.3 and 13.1. The bar is 1.4 high beside a dot of
                        // 2.2, so the 0.4 offset puts both on one middle line.
                        const qreal y = 5.5 + row * 3.8;
                        p.drawEllipse(QRectF(5, y, 2.2, 2.2));
                        p.drawRect(QRectF(9, y + 0.4, 10, 1.4));
                    }
                });
                break;
            }
            case AppIcon::deleteEmpty: {
                p.drawRect(QRectF(5, 4, 14, 2));
                p.drawRect(QRectF(9.5, 2, 5, 2));
                QPainterPath body;
                body.addRoundedRect(QRectF(6, 7, 12, 15), 1.5, 1.5);
                p.drawPath(body);
                break;
            }
            case AppIcon::pencil: {
                QPainterPath path;
                // Two closed outlines in one path: the shaft with its tip, and the end cap. Their
                // facing edges run parallel about 2 units apart, which leaves a diagonal gap
                // between them.
                path.moveTo(3, 17.25);
                path.lineTo(3, 21);
                path.lineTo(6.75, 21);
                path.lineTo(17.8, 9.94);
                path.lineTo(14.06, 6.19);
                path.closeSubpath();
                path.moveTo(15.5, 4.75);
                path.lineTo(19.25, 8.5);
                path.lineTo(21, 6.75);
                path.lineTo(17.25, 3);
                path.closeSubpath();
                p.drawPath(path);
                break;
            }
            case AppIcon::wifiOff: {
                p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                // Qt measures arcs in sixteenths of a degree, counter-clockwise from three
                // o'clock. Starting at 35 and spanning 110 degrees ends at 145, so both arcs are
                // centred on the top. Their rectangles share the centre (12, 15) with radii 10 and
                // 6; the larger one passes the grid's edge at y 25, but only its upper part is
                // drawn.
                p.drawArc(QRectF(2, 5, 20, 20), 35 * 16, 110 * 16);
                p.drawArc(QRectF(6, 9, 12, 12), 35 * 16, 110 * 16);
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                p.drawEllipse(QRectF(10.3, 16.5, 3.4, 3.4));
                p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
                break;
            }
            case AppIcon::contentCopy: {
                p.setPen(QPen(c, 2));
                p.setBrush(Qt::NoBrush);
                // The front sheet is a full outline; of the one behind, only the left and top
                // edges are drawn, which suggests the overlap without any clipping.
                p.drawRoundedRect(QRectF(8, 7, 12, 14), 1.5, 1.5);
                p.drawPolyline(QPolygonF({QPointF(4, 16), QPointF(4, 3), QPointF(15, 3)}));
                break;
            }
            case AppIcon::close:
                strokeCross(p, c, 2.4, 5.5);
                break;
            case AppIcon::chevronLeft: {
                p.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(QPolygonF({QPointF(15, 5), QPointF(8, 12), QPointF(15, 19)}));
                break;
            }
            case AppIcon::closeBox:
                p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
                knockOut(p, [&] { strokeCross(p, Qt::black, 2.2, 8); });
                break;
            case AppIcon::windowMinimize:
                p.drawRect(QRectF(4, 18, 16, 2.4));
                break;
            case AppIcon::plus:
                p.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(12, 4), QPointF(12, 20));
                p.drawLine(QPointF(4, 12), QPointF(20, 12));
                break;
            case AppIcon::check:
                strokeCheck(p, c, 2.6);
                break;
            case AppIcon::accountCircle:
                p.drawEllipse(QRectF(2, 2, 20, 20));
                // No pen is set here: the state carried in from above has none, so head and
                // shoulders are cleared as filled shapes, the head 7 wide around x = 12 and the
                // shoulders from 5.5 to 18.5.
                knockOut(p, [&] {
                    p.setBrush(Qt::black);
                    p.drawEllipse(QRectF(8.5, 5.5, 7, 7));
                    QPainterPath body;
                    body.moveTo(5.5, 18.5);
                    body.cubicTo(7, 14.5, 17, 14.5, 18.5, 18.5);
                    body.cubicTo(17, 20.5, 7, 20.5, 5.5, 18.5);
                    p.drawPath(body);
                });
                break;
            case AppIcon::magnify:
                p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
                // With the brush on, the lens would be a full disc. The handle starts at (14, 14),
                // about 6.7 from the lens centre, which lies within the stroke of the ring of
                // radius 6.25, so the two join.
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QRectF(3, 3, 12.5, 12.5));
                p.drawLine(QPointF(14, 14), QPointF(21, 21));
                break;
            case AppIcon::arrowUpDown:
                p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                // The left arrow spans y 4 to 19 and the right one 5 to 20. One is the other
                // turned by 180 degrees about the grid's centre: a point (x, y) of the left arrow
                // is (24 - x, 24 - y) in the right one.
                p.drawLine(QPointF(8, 4), QPointF(8, 19));
                p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(8, 4), QPointF(12, 8)}));
                p.drawLine(QPointF(16, 5), QPointF(16, 20));
                p.drawPolyline(QPolygonF({QPointF(12, 16), QPointF(16, 20), QPointF(20, 16)}));
                break;
            case AppIcon::palette:
                p.drawEllipse(QRectF(2, 2, 20, 20));
                knockOut(p, [&] {
                    p.setBrush(Qt::black);
                    // Four dots of radius 1.8 and, below them, a larger hole of 2.6; this form of
                    // drawEllipse() takes a centre and radii, not a rectangle.
                    for (const QPointF &dot :
                         {QPointF(7.5, 11), QPointF(10, 6.5), QPointF(15, 6.5), QPointF(17, 11)})
                        p.drawEllipse(dot, 1.8, 1.8);
                    p.drawEllipse(QPointF(13, 17), 2.6, 2.6);
                });
                break;
            case AppIcon::security: {
                QPainterPath shield;
                shield.moveTo(12, 2);
                shield.lineTo(20, 5.5);
                shield.lineTo(20, 11);
                shield.cubicTo(20, 16, 16.5, 20.5, 12, 22);
                shield.cubicTo(7.5, 20.5, 4, 16, 4, 11);
                shield.lineTo(4, 5.5);
                shield.closeSubpath();
                p.drawPath(shield);
                knockOut(p, [&] { strokeCheck(p, Qt::black, 2.2); });
                break;
            }
            case AppIcon::viewColumn:
                p.drawRect(QRectF(3, 5, 5, 14));
                p.drawRect(QRectF(9.5, 5, 5, 14));
                p.drawRect(QRectF(16, 5, 5, 14));
                break;
            case AppIcon::plusCircle:
                p.drawEllipse(QRectF(2, 2, 20, 20));
                knockOut(p, [&] {
                    p.setPen(QPen(Qt::black, 2.4, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(QPointF(12, 7), QPointF(12, 17));
                    p.drawLine(QPointF(7, 12), QPointF(17, 12));
                });
                break;
            case AppIcon::wardrobe:
                p.setPen(QPen(c, 2));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(QRectF(4, 2, 16, 18), 1.5, 1.5);
                p.drawLine(QPointF(12, 2), QPointF(12, 20));
                p.drawLine(QPointF(6, 20), QPointF(6, 22.5));
                p.drawLine(QPointF(18, 20), QPointF(18, 22.5));
                // The outline needed a pen and no brush; the two door knobs are filled, so both
                // settings are turned round again.
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                p.drawEllipse(QPointF(10, 11), 1.2, 1.2);
                p.drawEllipse(QPointF(14, 11), 1.2, 1.2);
                break;
            case AppIcon::dotsGrid:
                // The centres fall on 5, 12 and 19 in both directions, which puts the middle dot
                // at the grid's centre.
                for (int row = 0; row < 3; ++row)
                    for (int col = 0; col < 3; ++col) p.drawEllipse(QPointF(5 + 7 * col, 5 + 7 * row), 2, 2);
                break;
            case AppIcon::contacts:
                p.drawRoundedRect(QRectF(4, 2, 16, 20), 2, 2);
                knockOut(p, [&] {
                    p.setBrush(Qt::black);
                    p.drawEllipse(QRectF(9.5, 6, 5, 5));
                    p.drawRoundedRect(QRectF(7.5, 12.5, 9, 5), 2.5, 2.5);
                });
                break;
            case AppIcon::home: {
                QPainterPath path;
                path.moveTo(12, 3);
                path.lineTo(22, 12);
                path.lineTo(19, 12);
                path.lineTo(19, 20);
                path.lineTo(14, 20);
                // The outline steps in between x 10 and 14 up to y 14, so the door is left open by
                // the path itself and needs no knock-out.
                path.lineTo(14, 14);
                path.lineTo(10, 14);
                path.lineTo(10, 20);
                path.lineTo(5, 20);
                path.lineTo(5, 12);
                path.lineTo(2, 12);
                path.closeSubpath();
                p.drawPath(path);
                break;
            }
            case AppIcon::account:
                p.drawEllipse(QRectF(8, 3, 8, 8));
                p.drawRoundedRect(QRectF(4, 13, 16, 8), 4, 4);
                break;
            case AppIcon::map:
            case AppIcon::mapMarker: {
                // Both icons share one drawing. The hole, 5 across, has its centre at (12, 8.5),
                // in the head of the pin.
                p.drawPath(markerPin());
                knockOut(p, [&] {
                    p.setBrush(Qt::black);
                    p.drawEllipse(QRectF(9.5, 6, 5, 5));
                });
                break;
            }
            case AppIcon::fileMarker: {
                // The map pin with a page, its corner folded, cut out of its head.
                p.drawPath(markerPin());
                knockOut(p, [&] {
                    p.setBrush(Qt::black);
                    QPainterPath page;
                    page.moveTo(9, 4.5);
                    page.lineTo(13.2, 4.5);
                    page.lineTo(15.5, 6.8);
                    page.lineTo(15.5, 12.5);
                    page.lineTo(9, 12.5);
                    page.closeSubpath();
                    p.drawPath(page);
                });
                // Runs after knockOut() has restored the fill, so this triangle puts colour back
                // into the cleared page as the folded flap. Its long side is the page's cut corner
                // from (13.2, 4.5) to (15.5, 6.8); drawn before the cut, it would be wiped out.
                p.drawPolygon(QPolygonF({QPointF(13.2, 4.5), QPointF(13.2, 6.8), QPointF(15.5, 6.8)}));
                break;
            }
            case AppIcon::play:
                p.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(20, 12), QPointF(7, 20)}));
                break;
            case AppIcon::pause:
                p.drawRect(QRectF(6, 4, 4, 16));
                p.drawRect(QRectF(14, 4, 4, 16));
                break;
            case AppIcon::microphone:
                p.drawRoundedRect(QRectF(9, 2, 6, 12), 3, 3);
                p.setPen(QPen(c, 2));
                p.setBrush(Qt::NoBrush);
                // Starting at 180 degrees and going 180 further counter-clockwise draws the lower
                // half of the ellipse, from its left to its right end. Its lowest point is y 17,
                // where the stem begins.
                p.drawArc(QRectF(5, 5, 14, 12), 180 * 16, 180 * 16);
                p.drawLine(QPointF(12, 17), QPointF(12, 21));
                break;
            case AppIcon::stop:
                p.drawRoundedRect(QRectF(5, 5, 14, 14), 2, 2);
                break;
            case AppIcon::calendar:
            case AppIcon::chartAreaspline:
            case AppIcon::chevronDown:
            case AppIcon::clock:
            case AppIcon::reply:
            case AppIcon::minus:
            case AppIcon::deleteForever:
            case AppIcon::deleteIcon:
            case AppIcon::refresh:
            case AppIcon::rotateRight:
            case AppIcon::rotateLeft:
            case AppIcon::crop:
            case AppIcon::viewWeek:
            case AppIcon::menu:
            case AppIcon::timerSand:
            case AppIcon::accountMultiple:
            case AppIcon::accountSearch:
            case AppIcon::accountArrowLeft:
            case AppIcon::calendarTextOutline:
            case AppIcon::calendarOutline:
            case AppIcon::calendarCheckOutline:
            case AppIcon::viewList:
            case AppIcon::apps:
            case AppIcon::checkAll:
            case AppIcon::note:
            case AppIcon::pin:
            case AppIcon::pinOff:
            case AppIcon::deleteVariant:
            case AppIcon::archive:
            case AppIcon::unarchive:
            case AppIcon::poundBox:
            case AppIcon::fileSend:
            case AppIcon::instagram:
            case AppIcon::restore:
            case AppIcon::printer:
            case AppIcon::shareVariant:
            case AppIcon::share:
            case AppIcon::accountDetails:
            case AppIcon::clipboardAccount:
            case AppIcon::attachment:
            case AppIcon::chevronRight:
            case AppIcon::information:
            case AppIcon::dotsVertical:
            case AppIcon::dotsHorizontalCircle:
            case AppIcon::filterVariant:
            case AppIcon::dotsHorizontalCircleOutline:
            case AppIcon::filter:
            case AppIcon::sort:
            case AppIcon::chevronUp:
            case AppIcon::image:
            case AppIcon::eyeCheck:
            case AppIcon::cellphone:
            case AppIcon::phone:
            case AppIcon::televisionClassic:
            case AppIcon::shieldLinkVariant:
            case AppIcon::download:
            case AppIcon::arrowLeft:
            case AppIcon::arrowRight:
            case AppIcon::syncIcon:
            case AppIcon::noteText:
            case AppIcon::recycle:
            case AppIcon::fileLock:
            case AppIcon::cog:
            case AppIcon::emoticonSad:
            case AppIcon::eye:
            case AppIcon::cash:
            case AppIcon::fileQuestion:
            case AppIcon::file:
            case AppIcon::accountHardHat:
            case AppIcon::swapVertical:
            case AppIcon::book:
            case AppIcon::parking:
            case AppIcon::elevatorPassenger:
            case AppIcon::fileDocument:
            case AppIcon::accountCheck:
            case AppIcon::cameraPlus:
            case AppIcon::fileSettings:
            case AppIcon::formatFont:
            case AppIcon::redo:
            case AppIcon::lock:
            case AppIcon::select:
            case AppIcon::history:
            case AppIcon::web:
            case AppIcon::accountBox:
            case AppIcon::packageUp:
            case AppIcon::send:
            case AppIcon::imageAlbum:
            case AppIcon::fileCheck:
            case AppIcon::linkVariantMinus:
            case AppIcon::fileDocumentEditOutline:
            case AppIcon::city:
            case AppIcon::accountPlus:
            case AppIcon::accountEdit:
            case AppIcon::chatSleep:
                // Icons in this group are filled from the font's outline, which already uses the
                // 24 × 24 grid. If the font is missing or the name unknown, the path is empty and
                // the icon stays blank with no error at this point. An icon listed here also needs
                // its entry in fontIconName().
                p.drawPath(materialIconPath(fontIconName(icon)));
                break;
            case AppIcon::wallpaper: {
                // A picture frame open at two corners, with a hill and the sun inside.
                p.setPen(QPen(c, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(QPolygonF({QPointF(3, 10), QPointF(3, 3), QPointF(10, 3)}));
                p.drawPolyline(QPolygonF({QPointF(14, 21), QPointF(21, 21), QPointF(21, 14)}));
                p.drawLine(QPointF(14, 3), QPointF(21, 3));
                p.drawLine(QPointF(3, 14), QPointF(3, 21));
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                p.drawPolygon(QPolygonF(
                    {QPointF(6, 18), QPointF(10, 12), QPointF(13, 16), QPointF(15, 13.5), QPointF(18, 18)}));
                p.drawEllipse(QPointF(16.5, 7.5), 2, 2);
                break;
            }
            case AppIcon::notebook:
            case AppIcon::notebookEdit:
            case AppIcon::notebookCheck: {
                // A bound notebook: the cover with a spine and three rings; the edit form adds
                // a pencil, the check form a tick, over its lower corner.
                QPainterPath cover;
                cover.addRoundedRect(QRectF(5, 2, 15, 20), 2, 2);
                QPainterPath page;
                page.addRect(QRectF(9, 4, 9, 16));
                // Taking the page out of the cover leaves a frame 2 wide with a spine of 4 on the
                // left: the cover spans x 5 to 20 and the page 9 to 18. The rings span 3 to 7, so
                // they stick out 2 units and melt into the spine.
                p.drawPath(cover.subtracted(page));
                for (const double y : {6.0, 11.0, 16.0}) p.drawRoundedRect(QRectF(3, y, 4, 2), 1, 1);
                // The base drawing is the same for all three icons; a plain notebook adds nothing.
                // The flat cap ends the pencil's shaft squarely at (11, 18), where the filled tip
                // takes over.
                if (icon == AppIcon::notebookEdit) {
                    p.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::FlatCap));
                    p.drawLine(QPointF(11, 18), QPointF(17, 10));
                    p.setPen(Qt::NoPen);
                    p.drawPolygon(QPolygonF({QPointF(10, 20), QPointF(10.3, 17.2), QPointF(12, 18.6)}));
                } else if (icon == AppIcon::notebookCheck) {
                    strokeCheck(p, c, 2.2);
                }
                break;
            }
            case AppIcon::merge: {
                // Two strokes from the top joining into one that runs down, under an arrow head.
                p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
                p.setBrush(Qt::NoBrush);
                QPainterPath join;
                // The branches start at y 9, one unit below the arrow heads that end at 8. The
                // pen's flat cap keeps that gap open: a square or round cap on a 2.2 pen would
                // reach 1.1 further and close it.
                join.moveTo(7, 9);
                join.lineTo(7, 11);
                join.cubicTo(7, 14, 12, 14, 12, 17);
                join.lineTo(12, 22);
                p.drawPath(join);
                p.drawLine(QPointF(17, 9), QPointF(17, 11));
                p.drawLine(QPointF(17, 11), QPointF(13.6, 14.4));
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                p.drawPolygon(QPolygonF({QPointF(7, 3), QPointF(3, 8), QPointF(11, 8)}));
                p.drawPolygon(QPolygonF({QPointF(17, 3), QPointF(13, 8), QPointF(21, 8)}));
                break;
            }
            case AppIcon::arrowLeftRight: {
                // One shaft with a head at each end.
                p.drawRect(QRectF(7, 11, 10, 2));
                // The heads end at x 8 and 16 while the shaft runs from 7 to 17, so they overlap
                // by one unit and no seam shows between them.
                p.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(8, 6.5), QPointF(8, 17.5)}));
                p.drawPolygon(QPolygonF({QPointF(22, 12), QPointF(16, 6.5), QPointF(16, 17.5)}));
                break;
            }
            case AppIcon::flipHorizontal: {
                // Two triangles facing each other across a dashed axis.
                p.drawPolygon(QPolygonF({QPointF(10, 5), QPointF(10, 19), QPointF(3, 19)}));
                // The first triangle used the starting fill; the second is an outline. It mirrors
                // the first about x = 12: 10 becomes 14 and 3 becomes 21.
                p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                p.drawPolygon(QPolygonF({QPointF(14, 5), QPointF(14, 19), QPointF(21, 19)}));
                p.setPen(QPen(c, 1.6, Qt::DashLine));
                p.drawLine(QPointF(12, 2), QPointF(12, 22));
                break;
            }
            case AppIcon::downloadMultiple: {
                // A down arrow over a tray, with a second tray behind it.
                QPainterPath arrow;
                arrow.moveTo(11, 3);
                arrow.lineTo(15, 3);
                arrow.lineTo(15, 10);
                arrow.lineTo(18.5, 10);
                arrow.lineTo(13, 15.5);
                arrow.lineTo(7.5, 10);
                arrow.lineTo(11, 10);
                arrow.closeSubpath();
                p.drawPath(arrow);
                p.drawRect(QRectF(6, 17.5, 14, 2));
                // The arrow and the front tray share the centre x = 13; the L-shaped tray behind
                // them takes the free strip on the left and at the bottom.
                p.drawRect(QRectF(2, 8, 2, 14));
                p.drawRect(QRectF(2, 20, 16, 2));
                break;
            }
        }
    }
    // Centres the square in a rectangle of other proportions: for 30 × 20 at the origin, side is
    // 20 and the icon starts at (5, 0).
    const QPointF topLeft(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.drawImage(QRectF(topLeft, QSizeF(side, side)), layer);
}

// Renders an icon into a transparent pixmap. size counts logical pixels, so 24 at a ratio of 2
// gives 48 × 48 stored pixels that still measure 24 in layouts and painters.
QPixmap iconPixmap(AppIcon icon, int size, const QColor &colour, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    // Set before the painter opens, so the rectangle passed to paintIcon() is in logical units and
    // paintIcon() reads the same ratio from the device for its layer.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap has undefined content, and paintIcon() does not clear what it draws on; for
    // AppIcon::none this fill is the whole result.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    paintIcon(p, QRectF(0, 0, size, size), icon, colour);
    return pixmap;
}

// Shows one icon in a square of fixed size. The size is set only here, so a later setIcon() or
// setColour() does not affect the layout.
IconView::IconView(AppIcon icon, int size, QColor colour, QWidget *parent)
    : QWidget(parent), icon_(icon), colour_(std::move(colour)) {
    setFixedSize(size, size);
}

void IconView::setIcon(AppIcon icon) {
    icon_ = icon;
    // Only schedules a repaint: several changes before control returns to the event loop are
    // painted once, with the last values.
    update();
}

void IconView::setColour(const QColor &colour) {
    colour_ = colour;
    update();
}

// Goes through paintIcon()'s own layer, which is what keeps the knocked-out parts from erasing the
// widget's background.
void IconView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    paintIcon(p, rect(), icon_, colour_);
}

}  // namespace kelvaro
