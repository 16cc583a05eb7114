/*
 * Shows a short-lived note under a widget. showHintBubble() finds the overlay, makes the bubble
 * its child, places it and starts the timer that ends it. The constructor sizes the bubble from
 * the wrapped text, and paintEvent() finds the same box again with boxRect(), so both must use the
 * same font, margins and shadow room.
 */
#include "common/widgets/hint_bubble.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>

#include "common/widgets/app_text.h"
#include "common/widgets/modal_route.h"

namespace kelvaro {

namespace {
constexpr int kInnerX = 12;
constexpr int kInnerY = 8;
constexpr double kRadius = 8;
constexpr int kShadowRoom = 9;  // blur 6 and offset 3 below the box

QFont bubbleFont() {
    return appFont(13);
}
}  // namespace

HintBubble::HintBubble(const QString &text, QWidget *overlay) : QWidget(overlay), text_(text) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setLayoutDirection(Qt::RightToLeft);
    const QFontMetrics metrics(bubbleFont());
    // The text wraps in 200 - 2 × 12 = 176 pixels; the 10000 only leaves the height open. Text 34
    // high gives a widget of 10 + 34 + 16 + 9 = 69.
    const QRect textBox = metrics.boundingRect(QRect(0, 0, kWidth - 2 * kInnerX, 10000),
                                               Qt::AlignCenter | Qt::TextWordWrap, text_);
    setFixedSize(kWidth, kPointerHeight + textBox.height() + 2 * kInnerY + kShadowRoom);
    appear_ = new QVariantAnimation(this);
    appear_->setDuration(kAppearMs);
    appear_->setStartValue(0.0);
    appear_->setEndValue(1.0);
    connect(appear_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        appearance_ = v.toDouble();
        update();
    });
    appear_->start();
}

void HintBubble::placeUnder(const QWidget *anchor) {
    // mapTo() needs the bubble's parent to be an ancestor of the anchor. An anchor at x 300 and 40
    // wide puts the bubble at 300 + 20 - 100 = 220.
    const QPoint topLeft = anchor->mapTo(parentWidget(), QPoint(0, 0));
    move(topLeft.x() + anchor->width() / 2 - kWidth / 2, topLeft.y() + anchor->height() + kGap);
}

QRectF HintBubble::boxRect() const {
    return QRectF(0, kPointerHeight, width(), height() - kPointerHeight - kShadowRoom);
}

void HintBubble::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(appearance_);
    const QRectF box = boxRect();
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    const double mid = width() / 2.0;
    QPainterPath pointer;
    // The pointer's base reaches half a pixel into the box so that the union is one outline with
    // no seam.
    pointer.moveTo(mid - kPointerWidth / 2.0, kPointerHeight + 0.5);
    pointer.lineTo(mid, 0);
    pointer.lineTo(mid + kPointerWidth / 2.0, kPointerHeight + 0.5);
    pointer.closeSubpath();
    shape = shape.united(pointer);
    // A soft shadow 3 below, spread over a few layers.
    for (int i = 3; i >= 1; --i) {
        // Layers go from the widest and faintest, a pen of 6 over a fill of alpha 16, to the
        // narrowest, a pen of 2 over alpha 33.
        p.fillPath(shape.translated(0, 3), QColor(0, 0, 0, int(0.26 * 255 / (i + 1))));
        p.setPen(QPen(QColor(0, 0, 0, int(0.26 * 255 / (2 * i + 2))), 2.0 * i));
        p.drawPath(shape.translated(0, 3));
    }
    p.setPen(Qt::NoPen);
    p.fillPath(shape, QColor(0, 0, 0, int(std::lround(0.87 * 255))));
    p.setPen(Qt::white);
    p.setFont(bubbleFont());
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(Qt::RightToLeft);
    p.drawText(box.adjusted(kInnerX, kInnerY, -kInnerX, -kInnerY), text_, option);
}

HintBubble *showHintBubble(QWidget *anchor, const QString &text) {
    if (!anchor || !anchor->isVisible()) {
        return nullptr;
    }
    QWidget *overlay = routeHostOf(anchor);
    if (!overlay || overlay == anchor) {
        return nullptr;
    }
    auto *bubble = new HintBubble(text, overlay);
    bubble->placeUnder(anchor);
    bubble->show();
    bubble->raise();
    // With the bubble as context the callback is dropped if the overlay destroys it first. Callers
    // must not use the returned pointer past the timeout.
    QTimer::singleShot(HintBubble::kLifetimeMs, bubble, [bubble] {
        bubble->hide();
        bubble->deleteLater();
    });
    return bubble;
}

}  // namespace kelvaro
