/*
 * Paints a rounded toggle chip and runs its swell animation. A tap reaches flip() through
 * Tappable's onTap; it turns on_ over, reports it and restarts one animation that writes swell_
 * and asks for a repaint. paintEvent() derives colours, icon and scale afresh from on_ and swell_,
 * so a theme change needs only update().
 */
#include "common/widgets/form_toggle_chip.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"

namespace kelvaro {

namespace {
constexpr int kHeight = 35;
constexpr int kIconBox = 18;
constexpr int kIconSize = 14;
constexpr int kPadding = 10;
constexpr int kGap = 6;
constexpr double kTitleSize = 16;
constexpr int kSwellMs = 150;
}  // namespace

FormToggleChip::FormToggleChip(QString title, bool on, std::function<void(bool)> onChanged, QWidget *parent)
    : Tappable(parent), title_(std::move(title)), on_(on), onChanged_(std::move(onChanged)) {
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(kSwellMs);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        swell_ = v.toDouble();
        update();
    });
    // The same animation plays both halves: 150 ms up to scale 1.2, then 150 ms back to 1. The
    // direction check ends it after the way back; without it the chip would restart for ever.
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        if (animation_->direction() == QAbstractAnimation::Forward) {
            animation_->setDirection(QAbstractAnimation::Backward);
            animation_->start();
        }
    });
    onTap = [this] { flip(); };
    setFixedHeight(kHeight);
    followTheme(this, [this] { update(); });
}

void FormToggleChip::flip() {
    on_ = !on_;
    update();
    // The callback runs before the swell starts, and the chip must still exist when it returns
    // because animation_ is used next.
    if (onChanged_) onChanged_(on_);
    // start() does nothing on a running animation, so a quick second tap has to stop it before
    // growing again from 0.
    animation_->stop();
    animation_->setDirection(QAbstractAnimation::Forward);
    animation_->start();
}

bool FormToggleChip::isAnimating() const {
    return animation_->state() == QAbstractAnimation::Running;
}

QColor FormToggleChip::cardColour() const {
    return on_ ? AppColors::warningBackground : AppColors::fieldFill;
}

QColor FormToggleChip::titleColour() const {
    return on_ ? AppColors::black : AppColors::secondaryText;
}

QColor FormToggleChip::iconColour() const {
    return on_ ? kit_colors::red : kit_colors::blue;
}

AppIcon FormToggleChip::icon() const {
    return on_ ? AppIcon::close : AppIcon::check;
}

QSize FormToggleChip::sizeHint() const {
    const QFontMetrics metrics(appFont(kTitleSize));
    return QSize(kPadding + kIconBox + kGap + metrics.horizontalAdvance(title_) + kPadding, kHeight);
}

void FormToggleChip::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At the fixed height of 35 this leaves a card 32 high with radius 16; at rest its shadow, 1.2
    // lower, still ends inside the widget at 34.2.
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -2);
    p.translate(area.center());
    p.scale(scale(), scale());
    p.translate(-area.center());

    QPainterPath card;
    card.addRoundedRect(area, area.height() / 2, area.height() / 2);
    p.fillPath(card.translated(0, 1.2), kit_colors::shadow);
    p.fillPath(card, cardColour());

    // The icon's box sits at the start of the row: the right edge in a right-to-left layout.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // For a width of 120 the area runs from 1 to 119: right to left puts the box at 91 to 109 and
    // the text at 11 to 85, left to right the box at 11 to 29 and the text at 35 to 109.
    const double boxX = rtl ? area.right() - kPadding - kIconBox : area.left() + kPadding;
    const QRectF box(boxX, area.center().y() - kIconBox / 2.0, kIconBox, kIconBox);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::surface);
    p.drawEllipse(box);
    const double inset = (kIconBox - kIconSize) / 2.0;
    paintIcon(p, box.adjusted(inset, inset, -inset, -inset), icon(), iconColour());

    p.setFont(appFont(kTitleSize));
    p.setPen(titleColour());
    const QRectF text = rtl ? QRectF(area.left() + kPadding, area.top(),
                                     box.left() - kGap - area.left() - kPadding, area.height())
                            : QRectF(box.right() + kGap, area.top(),
                                     area.right() - kPadding - box.right() - kGap, area.height());
    p.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), title_);
}

}  // namespace kelvaro
