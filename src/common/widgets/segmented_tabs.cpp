#include "common/widgets/segmented_tabs.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"

namespace kelvaro {

SegmentedTabs::SegmentedTabs(SegmentedTabsOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)) {
    setLayoutDirection(Qt::RightToLeft);
    const int n = int(options_.labels.size());
    selected_ = n > 0 ? std::clamp(options_.selected, 0, n - 1) : 0;
    indicator_ = selected_ * segmentWidth();
    slide_ = new QVariantAnimation(this);
    slide_->setDuration(options_.slideMs);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    slide_->setEasingCurve(curve);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        indicator_ = v.toDouble();
        update();
    });
    setFixedSize(int(std::ceil(options_.width)),
                 barHeight() + options_.margin.top() + options_.margin.bottom());
    setCursor(Qt::PointingHandCursor);
    followTheme(this, [this] { update(); });
}

QMargins SegmentedTabs::padding() const {
    return options_.padding.value_or(QMargins(5, 5, 5, 5));
}

int SegmentedTabs::barHeight() const {
    if (options_.height) return *options_.height;
    return options_.counts ? 55 : 50;
}

double SegmentedTabs::segmentWidth() const {
    const int n = std::max<int>(1, int(options_.labels.size()));
    const QMargins m = options_.margin;
    const QMargins p = padding();
    return (options_.width - m.left() - m.right() - p.left() - p.right()) / n;
}

QSize SegmentedTabs::sizeHint() const {
    return size();
}

QRectF SegmentedTabs::inside() const {
    const QMargins m = options_.margin;
    const QMargins p = padding();
    const QRectF card(m.left(), m.top(), options_.width - m.left() - m.right(), barHeight());
    return card.adjusted(p.left(), p.top(), -p.right(), -p.bottom());
}

QRectF SegmentedTabs::segmentRect(int index) const {
    const QRectF in = inside();
    const double w = segmentWidth();
    return QRectF(in.right() - (index + 1) * w, in.top(), w, in.height());
}

void SegmentedTabs::setSelectedIndex(int index) {
    const int n = int(options_.labels.size());
    if (index < 0 || index >= n) {
        return;
    }
    selected_ = index;
    slide_->stop();
    slide_->setStartValue(indicator_);
    slide_->setEndValue(index * segmentWidth());
    slide_->start();
    update();
}

void SegmentedTabs::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QMargins m = options_.margin;
    const QRectF card(m.left(), m.top(), options_.width - m.left() - m.right(), barHeight());
    QPainterPath cardPath;
    cardPath.addRoundedRect(card, options_.radius, options_.radius);
    if (options_.elevation > 0) {
        p.fillPath(cardPath.translated(0, std::min(3.0, options_.elevation * 0.6)), kit_colors::shadow);
    }
    p.fillPath(cardPath, options_.background.value_or(AppColors::surface));

    const QColor indicatorColour = options_.indicatorColour.value_or(kit_colors::blue);
    const QRectF in = inside();
    const double w = segmentWidth();
    QPainterPath indicator;
    indicator.addRoundedRect(QRectF(in.right() - indicator_ - w, in.top(), w, in.height()), options_.radius,
                             options_.radius);
    p.fillPath(indicator, indicatorColour);

    for (int i = 0; i < int(options_.labels.size()); ++i) {
        const QRectF seg = segmentRect(i);
        const bool chosen = i == selected_;
        const QColor colour = chosen ? QColor(Qt::white) : AppColors::text;
        const QString label = options_.labels.at(i);
        QTextOption option(Qt::AlignCenter);
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(QTextOption::NoWrap);
        if (!options_.icons) {
            p.setFont(appFont(defaultTextSize));
            p.setPen(colour);
            p.drawText(seg, QFontMetrics(p.font()).elidedText(label, Qt::ElideRight, int(seg.width())),
                       option);
            continue;
        }
        // A centred row of least width, right to left: icon, label, badge.
        const AppIcon icon = i < int(options_.icons->size()) ? options_.icons->at(i) : AppIcon::none;
        const QFont font = appFont(defaultTextSize);
        const double labelWidth = label.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(label) + 1;
        const bool badge = options_.counts.has_value();
        const double total = 25 + (label.isEmpty() ? 0 : 10 + labelWidth) + (badge ? 8 + 22 : 0);
        double x = seg.center().x() + total / 2;
        paintIcon(p, QRectF(x - 25, seg.center().y() - 12.5, 25, 25), icon, colour);
        x -= 25;
        if (!label.isEmpty()) {
            x -= 10;
            p.setFont(font);
            p.setPen(colour);
            p.drawText(QRectF(x - labelWidth, seg.top(), labelWidth, seg.height()), label, option);
            x -= labelWidth;
        }
        if (badge) {
            x -= 8;
            const int count = i < int(options_.counts->size()) ? options_.counts->at(i) : 0;
            const QRectF circle(x - 22, seg.center().y() - 11, 22, 22);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(circle);
            p.setFont(appFont(12));
            p.setPen(chosen ? indicatorColour : QColor(Qt::white));
            p.drawText(circle, QString::number(count), QTextOption(Qt::AlignCenter));
        }
    }
}

void SegmentedTabs::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    for (int i = 0; i < int(options_.labels.size()); ++i) {
        if (segmentRect(i).contains(event->position())) {
            setSelectedIndex(i);
            if (options_.onChanged) {
                options_.onChanged(i);
            }
            return;
        }
    }
}

}  // namespace kelvaro
