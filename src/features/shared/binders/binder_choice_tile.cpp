/*
 * Draws one selectable binder and handles its gestures from a single copy of the inputs. The
 * constructor and setInputs both go through rebuild, which derives the caption, the enabled state
 * and the size, and paintEvent then reads the inputs and that caption. A tap flips the selection
 * inside the copied item before reporting it, so the tile shows the new choice without waiting for
 * new inputs. A later setInputs replaces the whole copy, including that flipped selection.
 */
#include "features/shared/binders/binder_choice_tile.h"

#include <QPainter>

#include "common/widgets/app_text.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/cabinet_pictures.h"
#include "common/widgets/icons.h"
#include "data/sync/binders/binder_titles.h"
#include "data/sync/file_record/type_names.h"
#include "features/shared/binders/binder_menu.h"
#include "features/shared/binders/binder_tiles.h"

namespace kelvaro::binders {

namespace {

// The lines of the text in the box from its top, at most maxLines; gives the height used.
double drawLines(QPainter &p, const QString &text, const QFont &font, const QRectF &box, int maxLines) {
    // Callers pass on what earlier texts left of the box, so a height of zero or less is an
    // expected case and draws nothing.
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0) return 0;
    const QStringList lines = elidedLines(text, font, int(box.width()), maxLines);
    const double lineHeight = QFontMetricsF(font).lineSpacing();
    p.setFont(font);
    double used = 0;
    for (const QString &line : lines) {
        // The half pixel absorbs fractional font metrics: with a line height of 20.2 and a box of
        // 40, two lines need 40.4 and both are still drawn. A third would need 60.6 and is dropped
        // whole.
        if (used + lineHeight > box.height() + 0.5) break;
        p.drawText(QRectF(box.left(), box.top() + used, box.width(), lineHeight), Qt::AlignCenter, line);
        used += lineHeight;
    }
    return used;
}

}  // namespace

BinderChoiceTile::BinderChoiceTile(BinderChoiceTileInputs inputs, QWidget *parent)
    : Tappable(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("binderChoiceTile"));
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    onTap = [this] { tap(); };
    onLongPress = [this] { longPress(); };
    rebuild();
}

void BinderChoiceTile::setInputs(BinderChoiceTileInputs inputs) {
    inputs_ = std::move(inputs);
    rebuild();
    update();
}

void BinderChoiceTile::rebuild() {
    caption_ = sync::binderCaption(inputs_.item, true).value_or(QString());
    tapEnabled = !inputs_.inert;
    // An inert tile lets mouse events through to the widget beneath it, besides having its taps
    // switched off.
    setAttribute(Qt::WA_TransparentForMouseEvents, inputs_.inert);
    if (inputs_.width > 0 && inputs_.height > 0) setFixedSize(QSize(int(inputs_.width), int(inputs_.height)));
}

QString BinderChoiceTile::picture() const {
    return binderTilePicture(inputs_.item.kelvaro, BinderTileKind::choice);
}

void BinderChoiceTile::tap() {
    // A broken binder cannot be selected, though longPress does not test for broken and can still
    // offer its deletion.
    if (inputs_.inert || inputs_.item.kelvaro.broken) return;
    db::Kelvaro &k = inputs_.item.kelvaro;
    k.selected = !k.selected;
    update();
    if (inputs_.onToggled) inputs_.onToggled(k.selected);
}

bool BinderChoiceTile::longPress() {
    if (inputs_.inert || !sync::binderHasFilters(inputs_.item.kelvaro)) return false;
    if (!isVisible() || window() == nullptr) return false;
    const QString serverId = inputs_.item.kelvaro.serverId.value_or(QString());
    // The callback and the id are copied into the confirmation, so confirming reads nothing from
    // the tile, whose inputs may have changed by then.
    auto onDelete = inputs_.onDelete;
    showBinderDeleteConfirm(this, [onDelete, serverId] {
        if (onDelete) onDelete(serverId);
    });
    return true;
}

void BinderChoiceTile::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const db::Kelvaro &k = inputs_.item.kelvaro;
    const QPixmap pic = themedAssetImage(picture(), !k.broken);
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (!pic.isNull()) {
        p.drawPixmap(rect(), pic);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(binderColorSwatch(int(k.color)));
        p.drawRoundedRect(r, 8, 8);
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawRect(QRectF(r.left() + r.width() * 0.12, r.top() + r.height() * 0.12, r.width() * 0.76,
                          r.height() * 0.45));
    }
    if (!k.broken && k.color >= 1) {
        const double w = width();
        const double h = height();
        // The label area of the picture: on a tile of 100 by 140 it starts at 15, 28 and measures
        // 70 by 54.6.
        const QRectF box(w * 0.15, h * 0.2, w * 0.7, h * (1 - 0.2 - 0.41));
        const QFont font = appFont(binderTextSize(w, 0.11), true, QStringLiteral("IranBakh"));
        p.setPen(QColor(0x21, 0x21, 0x21));
        if (sync::binderHasName(k)) {
            drawLines(p, *k.name, font, box, 6);
        } else {
            // Each text moves y down by the height it used, and the next gets only what remains,
            // so a trade name of two lines takes room from the caption.
            double y = box.top();
            y += drawLines(p, sync::applicantTypeName(k.tradeType), font,
                           QRectF(box.left(), y, box.width(), box.bottom() - y), 2);
            if (!sync::binderHasFilters(k)) y += h * 0.025;
            y += drawLines(p, sync::propertyTypeName(k.propertyType), font,
                           QRectF(box.left(), y, box.width(), box.bottom() - y), 2);
            if (sync::binderHasFilters(k))
                drawLines(p, caption_, font, QRectF(box.left(), y, box.width(), box.bottom() - y), 2);
        }
    }
    if (k.selected) {
        const double s = 35;
        // Centred across the tile and at 62% of its height: at 100 by 140 the square starts at
        // 32.5, 69.3. The white disc is inset by 3 to stay within the icon's square.
        const QRectF tick((width() - s) / 2, height() * 0.62 - s / 2, s, s);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(tick.adjusted(3, 3, -3, -3));
        paintIcon(p, tick, AppIcon::checkCircle, QColor(0x4C, 0xAF, 0x50));
    }
}

}  // namespace kelvaro::binders
