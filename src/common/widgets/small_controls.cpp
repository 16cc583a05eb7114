#include "common/widgets/small_controls.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"

namespace kelvaro {

void paintShadow(QPainter &p, const QPainterPath &shape, double elevation) {
    if (elevation <= 0) {
        return;
    }
    p.save();
    p.setPen(Qt::NoPen);
    const int layers = std::min(4, int(std::ceil(elevation)));
    for (int i = layers; i >= 1; --i) {
        p.setBrush(kit_colors::shadowSoft);
        p.drawPath(shape.translated(0, i * 0.6));
    }
    p.restore();
}

QPainterPath roundedPath(const QRectF &r, const CornerRadii &c) {
    QPainterPath path;
    path.moveTo(r.left() + c.topLeft, r.top());
    path.lineTo(r.right() - c.topRight, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + c.topRight));
    path.lineTo(r.right(), r.bottom() - c.bottomRight);
    path.quadTo(r.bottomRight(), QPointF(r.right() - c.bottomRight, r.bottom()));
    path.lineTo(r.left() + c.bottomLeft, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - c.bottomLeft));
    path.lineTo(r.left(), r.top() + c.topLeft);
    path.quadTo(r.topLeft(), QPointF(r.left() + c.topLeft, r.top()));
    path.closeSubpath();
    return path;
}

Tappable::Tappable(QWidget *parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

void Tappable::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) {
        if (onLongPress) {
            onLongPress();
        }
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        pressedAt_ = QDateTime::currentMSecsSinceEpoch();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void Tappable::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressed_ = false;
    event->accept();
    if (!rect().contains(event->position().toPoint()) || !tapEnabled) {
        return;
    }
    if (onLongPress && QDateTime::currentMSecsSinceEpoch() - pressedAt_ >= 500) {
        onLongPress();
        return;
    }
    // The callback may delete this widget (a row that closes its dialog): emit first.
    QPointer<Tappable> self(this);
    emit tapped();
    if (self && onTap) {
        auto tap = onTap;
        tap();
    }
}

int indicatorSide(int step) {
    static constexpr std::array<int, 4> sides{18, 25, 35, 55};
    if (step >= 0 && step < int(sides.size())) {
        return sides[step];
    }
    return 85;
}

LoadingIndicator::LoadingIndicator(IndicatorSize size, std::optional<QColor> colour, double strokeWidth,
                                   QWidget *parent)
    : LoadingIndicator(static_cast<int>(size), colour, strokeWidth, parent) {}

LoadingIndicator::LoadingIndicator(int step, std::optional<QColor> colour, double strokeWidth,
                                   QWidget *parent)
    : QWidget(parent), colour_(colour.value_or(kit_colors::darkBlue)), stroke_(strokeWidth) {
    const int side = indicatorSide(step);
    setFixedSize(side, side);
    turn_ = new QVariantAnimation(this);
    turn_->setStartValue(0.0);
    turn_->setEndValue(1.0);
    turn_->setDuration(1400);
    turn_->setLoopCount(-1);
    connect(turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void LoadingIndicator::showEvent(QShowEvent *) {
    turn_->start();
}
void LoadingIndicator::hideEvent(QHideEvent *) {
    turn_->stop();
}

void LoadingIndicator::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = turn_->currentValue().toDouble();
    const QRectF r = QRectF(rect()).adjusted(stroke_ / 2, stroke_ / 2, -stroke_ / 2, -stroke_ / 2);
    p.setPen(QPen(colour_, stroke_, Qt::SolidLine, Qt::FlatCap));
    // The arc grows and shrinks while it turns.
    const double sweep = 30 + 240 * (0.5 - 0.5 * std::cos(t * 2 * M_PI));
    const double start = -t * 720;
    p.drawArc(r, int(start * 16), int(sweep * 16));
}

WaitRow::WaitRow(QWidget *parent) : QWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    row->addStretch();
    row->addWidget(new LoadingIndicator(IndicatorSize::normal, kit_colors::red, 2));
    TextOptions options;
    options.bold = true;
    options.colour = AppColors::secondaryText;
    options.maxLines = 1;
    row->addWidget(new AppText(kPleaseWaitText, options));
    row->addStretch();
}

UploadProgressShade::UploadProgressShade(int total, int sent, int radius, QWidget *parent)
    : QWidget(parent), total_(std::max(1, total)), sent_(sent), radius_(radius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    anim_ = new QVariantAnimation(this);
    anim_->setDuration(50);
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        extent_ = v.toDouble();
        update();
    });
    extent_ = targetExtent();
    if (parent) {
        setGeometry(parent->rect());
    }
}

double UploadProgressShade::targetExtent() const {
    return std::clamp(double(sent_) / double(total_), 0.0, 1.0) * 120.0;
}

void UploadProgressShade::setProgress(int total, int sent) {
    total_ = std::max(1, total);
    sent_ = sent;
    anim_->stop();
    anim_->setStartValue(extent_);
    anim_->setEndValue(targetExtent());
    anim_->start();
}

void UploadProgressShade::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius_, radius_);
    p.setClipPath(clip);
    // The layer grows upwards from the bottom centre.
    const QRectF layer(0, height() - extent_, width(), extent_);
    p.fillRect(layer, kit_colors::barrier);
}

AddTile::AddTile(std::function<void()> tap, QWidget *parent) : Tappable(parent) {
    onTap = std::move(tap);
    setFixedSize(60, 60);
    followTheme(this, [this] { update(); });
}

void AddTile::paintEvent(QPaintEvent *) {
    QPainter p(this);
    paintIcon(p, QRectF(20, 20, 20, 20), AppIcon::plus, AppColors::shortcutIcon);
}

ColorDot::ColorDot(ColorDotOptions options, QWidget *parent)
    : Tappable(parent), options_(std::move(options)), checkOpacity_(options_.selected ? 1.0 : 0.0) {
    onTap = options_.onTap;
    const int side = int(std::ceil(options_.diameter));
    setFixedSize(side, side);
    fade_ = new QVariantAnimation(this);
    fade_->setDuration(350);
    fade_->setEasingCurve(QEasingCurve::Linear);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        checkOpacity_ = v.toDouble();
        update();
    });
    followTheme(this, [this] { update(); });
}

QColor ColorDot::fillColour() const {
    if (options_.colourOf) {
        if (auto c = options_.colourOf(options_.index)) {
            return *c;
        }
    }
    return options_.colour.value_or(kit_colors::blue);
}

double ColorDot::effectiveCheckSize() const {
    return options_.ringWidth > 0 ? options_.checkSize : 22.0;
}

void ColorDot::setSelected(bool selected) {
    if (selected == options_.selected) {
        return;
    }
    options_.selected = selected;
    fade_->stop();
    fade_->setStartValue(checkOpacity_);
    fade_->setEndValue(selected ? 1.0 : 0.0);
    fade_->start();
}

void ColorDot::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double d = options_.diameter;
    const QRectF outer(0, 0, d, d);
    if (options_.ringWidth > 0) {
        p.setBrush(options_.accent.value_or(AppColors::surface));
        p.drawEllipse(outer);
        const double inner = d - options_.ringWidth;
        p.setBrush(fillColour());
        p.drawEllipse(QRectF((d - inner) / 2, (d - inner) / 2, inner, inner));
    } else {
        p.setBrush(fillColour());
        p.drawEllipse(outer);
    }
    if (checkOpacity_ > 0) {
        const double s = effectiveCheckSize();
        p.setOpacity(checkOpacity_);
        paintIcon(p, QRectF((d - s) / 2, (d - s) / 2, s, s), AppIcon::check,
                  options_.accent.value_or(QColor(Qt::white)));
    }
}

RoundIconButton::RoundIconButton(RoundIconButtonOptions options, QWidget *parent)
    : Tappable(parent), options_(std::move(options)) {
    onTap = options_.onTap;
    const QMargins m = options_.margin.value_or(QMargins());
    const double w = options_.width.value_or(2 * options_.radius);
    const double h = options_.height.value_or(2 * options_.radius);
    setFixedSize(int(std::ceil(w)) + m.left() + m.right(), int(std::ceil(h)) + m.top() + m.bottom());
}

void RoundIconButton::setIcon(AppIcon icon) {
    options_.icon = icon;
    update();
}

void RoundIconButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).marginsRemoved(options_.margin.value_or(QMargins()));
    QPainterPath path;
    path.addRoundedRect(card, options_.radius, options_.radius);
    paintShadow(p, path, options_.elevation.value_or(0));
    p.fillPath(path, options_.colour);
    const double s = options_.iconSize;
    paintIcon(p, QRectF(card.center().x() - s / 2, card.center().y() - s / 2, s, s), options_.icon,
              options_.iconColour);
}

AppButton::AppButton(AppButtonOptions options, QWidget *parent)
    : Tappable(parent), options_(std::move(options)) {
    onTap = [this] {
        if (isButtonEnabled() && options_.onTap) {
            auto tap = options_.onTap;
            tap();
        }
    };
    const QMargins m = options_.margin;
    setFixedHeight(int(std::ceil(options_.height)) + m.top() + m.bottom());
    if (options_.width && std::isfinite(*options_.width)) {
        setFixedWidth(int(std::ceil(*options_.width)) + m.left() + m.right());
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    tapEnabled = options_.enabled;
    setCursor(options_.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    followTheme(this, [this] { update(); });
}

void AppButton::setText(const QString &text) {
    options_.text = text;
    update();
}

QString AppButton::text() const {
    return busy_ ? kPleaseWaitText : options_.text;
}

void AppButton::setButtonEnabled(bool enabled) {
    options_.enabled = enabled;
    tapEnabled = isButtonEnabled();
    setCursor(tapEnabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void AppButton::setBusy(bool busy) {
    busy_ = busy;
    tapEnabled = isButtonEnabled();
    update();
}

QColor AppButton::cardColour() const {
    return isButtonEnabled() ? options_.colour.value_or(kit_colors::darkBlue) : AppColors::divider;
}

QColor AppButton::currentTextColour() const {
    return isButtonEnabled() ? options_.textColour.value_or(QColor(Qt::white)) : AppColors::secondaryText;
}

CornerRadii AppButton::corners() const {
    if (kitStyle().largeFileItems.value_or(false)) {
        return {1, 1, 1, 1};
    }
    if (options_.borderRadius) {
        return *options_.borderRadius;
    }
    const double r = options_.cornerRadius.value_or(5);
    return {r, r, r, r};
}

void AppButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).marginsRemoved(options_.margin);
    const QPainterPath path = roundedPath(card, corners());
    paintShadow(p, path, options_.elevation.value_or(0));
    p.fillPath(path, cardColour());
    p.setPen(currentTextColour());
    p.setFont(appFont(options_.textSize.value_or(defaultTextSize)));
    QTextOption option(Qt::AlignCenter);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    const QString shown = QFontMetrics(p.font()).elidedText(text(), Qt::ElideRight, int(card.width()) - 8);
    p.drawText(card, shown, option);
}

MenuRow::MenuRow(std::function<void()> tap, MenuEntry entry, QWidget *parent)
    : Tappable(parent), entry_(std::move(entry)) {
    onTap = std::move(tap);
    setFixedHeight(55);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    followTheme(this, [this] { update(); });
}

void MenuRow::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF area = QRectF(rect()).adjusted(15, 0, -15, 0);
    if (entry_.icon != AppIcon::none) {
        // Right to left: the icon at the right, then a gap of 10, then the label.
        const QRectF iconRect(area.right() - 22, area.center().y() - 11, 22, 22);
        paintIcon(p, iconRect, entry_.icon, entry_.iconColour.value_or(AppColors::switchThumbOff));
        area.setRight(iconRect.left() - 10);
    }
    p.setPen(entry_.labelColour.value_or(AppColors::secondaryText));
    p.setFont(appFont(entry_.labelSize.value_or(defaultTextSize)));
    QTextOption option(Qt::AlignCenter);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    const QString shown = QFontMetrics(p.font()).elidedText(entry_.label, Qt::ElideRight, int(area.width()));
    p.drawText(area, shown, option);
    if (hasSeparator()) {
        p.fillRect(QRectF(area.left() + 10, height() - 1, area.width() - 20, 1), AppColors::divider);
    }
}

BleedImage::BleedImage(QImage image, double, double, QWidget *parent)
    : QWidget(parent), image_(std::move(image)) {}

QRectF BleedImage::imageRect() const {
    return QRectF(rect()).adjusted(-0.25, -0.25, 0.25, 0.25);
}

void BleedImage::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(imageRect(), image_);
}

QCoro::Task<> asyncNoop(QVariant) {
    co_return;
}

QCoro::Task<> CallbackRelay::call(QVariant value) {
    if (callback_) {
        callback_(value);
    }
    co_return;
}

}  // namespace kelvaro
