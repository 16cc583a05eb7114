/*
 * Resolves a card template into concrete colours and sizes, then paints a sample card and a strip
 * of colour swatches from them. The preview keeps its own copy of the template and works out its
 * look afresh at each paint, so storing a template or changing the theme needs no more than a
 * repaint. The strip passes a tapped swatch to its callback and leaves the radios alone; they move
 * only when showTemplate is called with the resulting template. A caller therefore has to feed a
 * changed template back into both the preview and the strip.
 */
#include "features/settings/card_template_views.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "common/jalali.h"
#include "common/text_format.h"
#include "common/widgets/app_text.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/icons.h"
#include "common/widgets/palette.h"
#include "features/settings/settings_holders.h"
#include "features/shared/file_card_looks.h"

namespace kelvaro::settings {

namespace {

// Material colours of the feature badges.
const QColor kGreen500{0x4C, 0xAF, 0x50};
const QColor kRed500{0xF4, 0x43, 0x36};
const QColor kTeal800{0x00, 0x69, 0x5C};
const QColor kBlue800{0x15, 0x65, 0xC0};
const QColor kBrown600{0x6D, 0x4C, 0x41};

// Only the last six digits are kept, so a shade that already carries an alpha pair loses it:
// "#FFE3F2FD" and "#E3F2FD" both become "#80E3F2FD".
QColor halfOpaque(const QString &shade) {
    // "#80" and the six digits of the shade.
    QString digits = shade;
    if (digits.startsWith(QLatin1Char('#'))) digits.remove(0, 1);
    return parseHexColor(QStringLiteral("#80") + digits.right(6));
}

// Draws one line of text, centred vertically in the box. With elide on, text wider than the box is
// shortened with an ellipsis; with it off, the text is drawn whole and may run past the box, which
// suits boxes cut to a measured text width. The painter's font and pen stay changed afterwards.
void drawText(QPainter &p, const QRectF &box, const QString &text, double size, bool bold, const QColor &colour,
              Qt::Alignment align, const QString &family = QString(), bool elide = true) {
    p.setFont(appFont(size, bold, family));
    p.setPen(colour);
    const QString shown = elide ? QFontMetrics(p.font()).elidedText(text, Qt::ElideRight, int(box.width())) : text;
    p.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine | (elide ? 0 : int(Qt::TextDontClip)), shown);
}

void divider(QPainter &p, double x, double y, double w, const QColor &colour) {
    p.fillRect(QRectF(x, y, w, 1), colour);
}

}  // namespace

// With no template the sizes stay at the PreviewLook defaults and the day colours come from a
// default-constructed FileItemTemplate. The sizes are copied before the night branch because that
// branch returns early; moved below it, they would be lost in night mode.
PreviewLook previewLookOf(const std::optional<db::FileItemTemplate> &t, bool night) {
    PreviewLook look;
    if (t) {
        look.captionSize = double(t->titleTextSize);
        look.valueSize = double(t->valueTextSize);
        look.cornerRadius = double(t->cornerRadius);
    }
    if (night) {
        look.background = QColor(0x22, 0x2E, 0x3A);
        look.divider = QColor(0x0E, 0x16, 0x23, 0x80);
        look.caption = QColor(0xB0, 0xBE, 0xC5);
        look.value = Qt::white;
        return look;
    }
    const db::FileItemTemplate defaults;
    look.background = parseHexColor(t ? t->shade50 : defaults.shade50);
    look.divider = halfOpaque(t ? t->shade100 : defaults.shade100);
    look.caption = parseHexColor(t ? t->titleColor : defaults.titleColor);
    look.value = parseHexColor(t ? t->textColor : defaults.textColor);
    return look;
}

// ---- CardTemplatePreview --------------------------------------------------------------------

CardTemplatePreview::CardTemplatePreview(QWidget *parent) : QWidget(parent) {
    setFixedSize(220, 350);
    setLayoutDirection(Qt::RightToLeft);
    // The colours are looked up while painting, not stored, so the callback has nothing to
    // recompute.
    followTheme(this, [this] { update(); });
}

void CardTemplatePreview::setTemplate(const std::optional<db::FileItemTemplate> &cardTemplate) {
    template_ = cardTemplate;
    update();
}

PreviewLook CardTemplatePreview::look() const {
    return previewLookOf(template_, nightMode());
}

// Paints from back to front: shadow, background, upper picture area, ribbon, badges, then the rows
// of the lower part. The widget has a fixed size of 220 by 350, so the card is 216 by 346 and the
// offsets below are plain pixels that rely on it.
void CardTemplatePreview::paintEvent(QPaintEvent *) {
    const PreviewLook k = look();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(2, 2, -2, -2);
    QPainterPath shape;
    shape.addRoundedRect(card, k.cornerRadius, k.cornerRadius);
    // The shadow is painted before the clip is set, since it reaches outside the card's outline
    // and the clip would cut it off.
    paintShadow(p, shape, 0.05);
    p.fillPath(shape, k.background);
    p.save();
    // From here to the restore at the end everything is cut to the rounded outline; without it the
    // square corners of the upper area and the ribbon would stick out past the card's corners.
    p.setClipPath(shape);

    // Three eighths of 346 is 129.75, so the upper area ends at y 131.75. The badges are placed
    // upwards from that edge and the rows downwards from it.
    const double upperH = card.height() * 3.0 / 8.0;
    const QRectF upper(card.left(), card.top(), card.width(), upperH);
    // The day and night divider colours are both half transparent, so the card's background shows
    // through this area.
    p.fillRect(upper, k.divider);
    paintIcon(p, QRectF(upper.center().x() - 40, upper.center().y() - 40, 80, 80), AppIcon::image,
              AppColors::iconColor);

    // The ribbon of label 0 at the top edge, with the file code over it.
    const QRectF ribbon(card.right() - 100, card.top(), 100, 26.66);
    const QPixmap label = themedAssetImage(
        file_views::fileLabelImageName(file_views::FileCardLook{nightMode(), true, std::nullopt}, 0));
    // A label image that did not load gives a null pixmap; the plain blue bar then keeps the white
    // code readable.
    if (!label.isNull()) {
        p.drawPixmap(ribbon, label, QRectF(label.rect()));
    } else {
        p.fillRect(ribbon, kBlue800);
    }
    drawText(p, ribbon, QStringLiteral("162"), 14, true, Qt::white, Qt::AlignCenter);

    // The badges along the bottom, left to right: the room count, then the features.
    double x = card.left() + 3;
    const double badgeY = upper.bottom() - 5 - 30;
    const QRectF count(x, badgeY, 30, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::surface);
    p.drawEllipse(count);
    drawText(p, count, QStringLiteral("6"), 15, true, AppColors::accentText, Qt::AlignCenter,
             QStringLiteral("roboto"));
    x += 30 + 4;
    const std::pair<AppIcon, QColor> features[] = {{AppIcon::book, kGreen500},
                                                   {AppIcon::pin, kRed500},
                                                   {AppIcon::fileLock, kTeal800},
                                                   {AppIcon::parking, kBlue800},
                                                   {AppIcon::elevatorPassenger, kBrown600}};
    for (const auto &[icon, colour] : features) {
        // The badges are 24 high beside the 30 high count circle; the 3 pixel shift puts their
        // centres on one line.
        const QRectF badge(x, badgeY + 3, 24, 24);
        // drawText leaves a coloured pen behind, so it has to be cleared again or the circle would
        // get an outline.
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::surface);
        p.drawEllipse(badge);
        paintIcon(p, badge.adjusted(3, 3, -3, -3), icon, colour);
        x += 24 + 3;
    }

    // The lower part: twelve rows.
    const double left = card.left() + 3;
    const double width = card.width() - 6;
    // y is the running top edge of the next row. rowBox, line and priceRow capture it by
    // reference, so the order of the calls below is the layout. rowBox only reads y: a row that
    // uses it directly must add its own height afterwards, while line and priceRow do so
    // themselves. The rows use 183 pixels in all, from 133.75 to 316.75, which leaves room above
    // the card's bottom at 348.
    double y = upper.bottom() + 2;
    auto rowBox = [&](double h) { return QRectF(left, y, width, h); };
    // 1: the customer strip.
    {
        const QRectF r = rowBox(30);
        p.fillRect(r, AppColors::surface);
        drawText(p, r.adjusted(6, 0, -6, 0), QStringLiteral("مشتری"), k.valueSize, false, AppColors::accentText,
                 Qt::AlignRight);
        y += 30;
    }
    // 2: three pairs.
    {
        // This row always uses size 14; the template's text sizes affect the customer, price and
        // address rows only.
        const QRectF r = rowBox(30);
        struct Pair {
            QString first;
            bool firstIsValue;
            QString second;
        };
        const Pair pairs[] = {{QStringLiteral("120"), true, QStringLiteral("متری")},
                              {QStringLiteral("3"), true, QStringLiteral("تعداد اتاق")},
                              {QStringLiteral("طبقه"), false, QStringLiteral("3")}};
        const double third = r.width() / 3.0;
        for (int i = 0; i < 3; ++i) {
            // Right to left: the first pair at the right.
            const QRectF cell(r.right() - third * (i + 1), r.top(), third, r.height());
            const Pair &pair = pairs[i];
            // These fonts must match the ones put draws with (size 14, bold for the value only),
            // or the measured widths would no longer fit the text.
            QFont valueFont = appFont(14, true);
            QFont captionFont = appFont(14, false);
            const QString value = pair.firstIsValue ? pair.first : pair.second;
            const QString caption = pair.firstIsValue ? pair.second : pair.first;
            const double vw = QFontMetricsF(valueFont).horizontalAdvance(value);
            const double cw = QFontMetricsF(captionFont).horizontalAdvance(caption);
            const double total = vw + cw + 2;
            // The pair is centred as a whole and laid out leftwards from this edge. With a value
            // 24 wide, a caption 30 wide and a cell centre at 100, the total is 56 and start is
            // 128: the value takes 104 to 128 and the caption 72 to 102.
            double start = cell.center().x() + total / 2;  // right edge of the pair
            auto put = [&](const QString &text, bool isValue, double w) {
                const QRectF box(start - w, cell.top(), w, cell.height());
                // Eliding is off because the box is exactly as wide as the text; rounding its
                // width down to whole pixels could otherwise shorten the text.
                drawText(p, box, text, 14, isValue, isValue ? k.value : k.caption, Qt::AlignCenter, QString(), false);
                start -= w + 2;
            };
            if (pair.firstIsValue) {
                put(value, true, vw);
                put(caption, false, cw);
            } else {
                put(caption, false, cw);
                put(value, true, vw);
            }
        }
        y += 30;
    }
    auto line = [&] {
        divider(p, left, y, width, k.divider);
        y += 1;
    };
    auto priceRow = [&](const QString &caption, qint64 number) {
        const QRectF r = rowBox(30);
        // The caption gets the right quarter, 52.5 pixels, and the number the other three. Both
        // are elided, so a large template text size shortens them and does not make them overlap.
        const double share = r.width() / 4.0;
        drawText(p, QRectF(r.right() - share, r.top(), share, r.height()), caption, k.captionSize, false, k.caption,
                 Qt::AlignRight);
        drawText(p, QRectF(r.left(), r.top(), share * 3, r.height()), formatThousands(number), k.valueSize, true,
                 k.value, Qt::AlignLeft);
        y += 30;
    };
    line();
    priceRow(QStringLiteral("متری"), 12000000);
    line();
    priceRow(QStringLiteral("مبلغ کل"), 1600000000);
    line();
    drawText(p, rowBox(30), QStringLiteral("خیابان نمونه - کوچه آزمایشی - پلاک تصادفی"), k.captionSize, false,
             k.value, Qt::AlignRight, QStringLiteral("IranBakhFarsi"));
    y += 30;
    line();
    // The date is read at each paint, so a preview left open past midnight shows the new day once
    // it repaints.
    const JalaliDate today = jalaliToday();
    const QString date = today.formatted();
    drawText(p, rowBox(28), date, 14, false, k.caption, Qt::AlignLeft);
    y += 28;
    line();
    p.restore();
}

// ---- Swatches -------------------------------------------------------------------------------

SwatchItem::SwatchItem(ColorSwatch swatch, QWidget *parent) : Tappable(parent), swatch_(std::move(swatch)) {
    setFixedSize(100, 116);
}

void SwatchItem::setSelected(bool selected) {
    selected_ = selected;
    update();
}

// Everything is placed downwards from the radio: it ends at y 29, the white bar runs from 37 to
// 57, and the two lines lie at 75 and 94, inside the inner bottom edge at 113.
void SwatchItem::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
    shape.addRoundedRect(card, 5, 5);
    p.fillPath(shape, swatch_.shade(50));
    const QRectF inner = card.adjusted(2, 2, -2, -2);
    // The radio.
    const QRectF radio(inner.center().x() - 10, inner.top() + 6, 20, 20);
    const QColor ring = selected_ ? swatch_.shade(500) : AppColors::secondaryText;
    p.setPen(QPen(ring, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(radio);
    if (selected_) {
        p.setPen(Qt::NoPen);
        p.setBrush(ring);
        p.drawEllipse(radio.adjusted(5, 5, -5, -5));
    }
    double y = radio.bottom() + 8;
    const QRectF bar(inner.left(), y, inner.width(), 20);
    p.fillRect(bar, Qt::white);
    // A 20 by 12 sample of shade 100, 4 pixels in from the right, top and bottom of the white bar.
    p.fillRect(QRectF(bar.right() - 24, bar.top() + 4, 20, 12), swatch_.shade(100));
    y = bar.bottom() + 18;
    p.fillRect(QRectF(inner.left(), y, inner.width(), 1), swatch_.shade(200));
    y += 1 + 18;
    p.fillRect(QRectF(inner.left(), y, inner.width(), 1), swatch_.shade(200));
}

CardSwatchStrip::CardSwatchStrip(std::vector<ColorSwatch> swatches, std::function<void(const ColorSwatch &)> onChoose,
                                 QWidget *parent)
    : QScrollArea(parent), onChoose_(std::move(onChoose)) {
    // 120 is the item height of 116 plus the row's margins of 2 above and below; the other 14
    // leave space for the horizontal scroll bar, whose policy is left at its default.
    setFixedHeight(120 + 14);
    // Left to right, the first swatch at the left edge.
    setLayoutDirection(Qt::LeftToRight);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The holder grows with the viewport, and the stretch at the row's end takes the spare width,
    // so the swatches keep their spacing at the left.
    setWidgetResizable(true);
    auto *holder = new QWidget;
    holder->setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(6);
    for (ColorSwatch &swatch : swatches) {
        auto *item = new SwatchItem(std::move(swatch), holder);
        // Both conditions are checked at tap time, so setSelectable takes effect on existing items
        // at once. The strip starts out not selectable and ignores taps until it is switched on.
        item->onTap = [this, item] {
            if (selectable_ && onChoose_) onChoose_(item->swatch());
        };
        row->addWidget(item);
        items_ << item;
    }
    row->addStretch(1);
    setWidget(holder);
    viewport()->setAutoFillBackground(false);
    holder->setAutoFillBackground(false);
}

void CardSwatchStrip::showTemplate(const std::optional<db::FileItemTemplate> &cardTemplate) {
    for (SwatchItem *item : items_) {
        // Each item is set, not just the match, so the previous choice is cleared. The keys are
        // compared as text, so the template must hold shade 50 in the same form that swatchKey
        // returns.
        item->setSelected(cardTemplate && swatchKey(item->swatch()) == cardTemplate->shade50);
    }
}

}  // namespace kelvaro::settings
