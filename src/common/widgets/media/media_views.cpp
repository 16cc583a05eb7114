/*
 * Draws an attachment picture fitted into its box, and plays a one-off entrance on a child widget.
 * The wrapper's animation runs t from 0 to 1 and hands each value to its graphics effect, which
 * redraws the rendered pixels scaled and faded by two pure curve functions. At the end the effect
 * is removed and the child paints directly.
 */
#include "common/widgets/media/media_views.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>

namespace kelvaro {

AttachmentPictureView::AttachmentPictureView(const QString &address, const media::ViewerMedia &media,
                                             QWidget *parent)
    : QWidget(parent) {
    setFixedHeight(kSize);
    media::loadViewerImage(media, address, this, [this](const QImage &image) {
        image_ = image;
        update();
    });
}

void AttachmentPictureView::paintEvent(QPaintEvent *) {
    if (image_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 400×200 picture in a 300×130 widget scales by 0.65 to 260×130, which leaves 20 free on the
    // left and right.
    const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    p.drawImage(QRectF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                       fitted.height()),
                image_);
}

double elasticOut(double t, double period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The quarter-period shift puts the sine at -1 for t = 0, so the curve starts from 0 without a
    // jump.
    const double s = period / 4;
    return std::pow(2.0, -10 * t) * std::sin((t - s) * (2 * std::numbers::pi) / period) + 1;
}

double popInOpacity(double t) {
    return std::clamp(t, 0.0, 1.0);
}

double popInScale(double t) {
    t = std::clamp(t, 0.0, 1.0);
    if (t < 0.7) {
        static const QEasingCurve rise = [] {
            QEasingCurve c(QEasingCurve::BezierSpline);
            c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
            return c;
        }();
        return 1.1 * rise.valueForProgress(t / 0.7);
    }
    // Joins the rise at 1.1, as elasticOut is 0 at 0. At t = 0.76 it is 1.25, so the scale dips to
    // 0.975 before it settles at 1.
    return 1.1 + (1.0 - 1.1) * elasticOut((t - 0.7) / 0.3, 0.4);
}

void PopInEffect::setProgress(double t) {
    t_ = t;
    update();
}

void PopInEffect::draw(QPainter *painter) {
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset);
    if (pixmap.isNull()) return;
    painter->save();
    // The pixmap and its offset are in device coordinates already; the painter's own transform
    // would move them a second time.
    painter->setWorldTransform(QTransform());
    painter->setOpacity(popInOpacity(t_));
    const QRectF box(offset, pixmap.size() / pixmap.devicePixelRatio());
    const double s = popInScale(t_);
    painter->translate(box.center());
    painter->scale(s, s);
    painter->translate(-box.center());
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

PopInWrapper::PopInWrapper(QWidget *child, QWidget *parent) : QWidget(parent) {
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (child != nullptr) l->addWidget(child);
    effect_ = new PopInEffect(this);
    setGraphicsEffect(effect_);
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(kDurationMs);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (effect_ != nullptr) effect_->setProgress(v.toDouble());
    });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        // This deletes the effect, which the widget owns, so the pointer is cleared with it and
        // effect() is null from then on.
        setGraphicsEffect(nullptr);
        effect_ = nullptr;
    });
    animation_->start();
}

bool PopInWrapper::running() const {
    return animation_->state() == QAbstractAnimation::Running;
}

}  // namespace kelvaro
