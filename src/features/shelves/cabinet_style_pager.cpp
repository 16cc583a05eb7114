#include "features/shelves/cabinet_style_pager.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>

#include "common/widgets/asset_image.h"
#include "common/widgets/cabinet_pictures.h"
#include "common/widgets/palette.h"
#include "features/shelves/cabinet_editor_state.h"

namespace kelvaro::shelves {

namespace {

constexpr double kDotsBand = 10 + 12 + 10;  // gap, the largest dot, gap

}  // namespace

QString cabinetPreviewImageByStyle(std::int64_t style) {
    switch (style) {
        case 7:
            return QStringLiteral("shelves/img_shelves04_door2_preview");
        case 8:
            return QStringLiteral("shelves/img_shelves05_door2_preview");
        case 9:
            return QStringLiteral("shelves/img_shelves06_door2_preview");
        case 10:
            return QStringLiteral("shelves/img_shelves03_door2_preview");
        case 11:
            return QStringLiteral("shelves/img_shelves00_door2_preview");
        case 12:
            return QStringLiteral("shelves/img_shelves01_door2_preview");
        case 13:
            return QStringLiteral("shelves/img_shelves02_door2_preview");
        default:
            return QStringLiteral("shelves/img_shelves0") + QString::number(style) +
                   QStringLiteral("_door_preview");
    }
}

double stylePreviewScale(int page, std::int64_t chosen) {
    const std::int64_t away = std::llabs(std::int64_t(page) - chosen);
    if (away == 0) return 1;
    if (away == 1) return 0.85;
    if (away == 2) return 0.75;
    return 0.65;
}

CabinetStylePager::CabinetStylePager(std::function<void(int)> onChosen, QWidget *parent)
    : QWidget(parent), onChosen_(std::move(onChosen)) {
    setObjectName(QStringLiteral("cabinetStylePager"));
    setFocusPolicy(Qt::StrongFocus);
    setLayoutDirection(Qt::LeftToRight);
    setMinimumHeight(120);
    controller_ = StylePagerController{int(style_), true, 1, double(style_)};
    turn_ = new QVariantAnimation(this);
    turn_->setDuration(250);
    turn_->setEasingCurve(QEasingCurve::OutCubic);
    connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        controller_.position = v.toDouble();
        update();
    });
    dots_ = new QVariantAnimation(this);
    dots_->setDuration(150);
    connect(dots_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        dotAt_ = v.toDouble();
        update();
    });
}

double CabinetStylePager::windowWidth() const {
    const QWidget *w = window();
    return w && w->width() > 0 ? w->width() : std::max(1, width());
}

double CabinetStylePager::windowHeight() const {
    const QWidget *w = window();
    return w && w->height() > 0 ? w->height() : std::max(1, height());
}

void CabinetStylePager::followWindow() {
    const double fraction = kStylePageWidth / windowWidth();
    if (std::abs(fraction - controller_.viewportFraction) < 1e-9) return;
    turn_->stop();
    // A new controller starts at the stored choice, so the style survives a resize.
    controller_ = StylePagerController{int(style_), true, fraction, double(style_)};
    ++made_;
    update();
}

void CabinetStylePager::setState(std::int64_t style, std::int64_t boardColor) {
    const std::int64_t old = style_;
    style_ = std::clamp<std::int64_t>(style, 0, kCabinetStyles - 1);
    board_ = boardColor;
    if (made_ == 1 && reported_ < 0 && !isVisible()) {
        // Before the first build: the first controller opens on the chosen style.
        controller_.initialPage = int(style_);
        controller_.position = double(style_);
    }
    if (old != style_) {
        dots_->stop();
        dotFrom_ = dotAt_;
        dots_->setStartValue(dotAt_);
        dots_->setEndValue(double(style_));
        dots_->start();
    }
    update();
}

int CabinetStylePager::currentPage() const {
    return std::clamp(int(std::lround(controller_.position)), 0, kCabinetStyles - 1);
}

void CabinetStylePager::settle(double from, int page) {
    page = std::clamp(page, 0, kCabinetStyles - 1);
    turn_->stop();
    turn_->setStartValue(from);
    turn_->setEndValue(double(page));
    controller_.position = from;
    turn_->start();
    if (page != reported_ || page != style_) {
        reported_ = page;
        if (onChosen_) onChosen_(page);
    }
}

void CabinetStylePager::animateToPage(int page) {
    settle(controller_.position, page);
}

double CabinetStylePager::pagerHeight() const {
    return std::max(0.0, height() - kDotsBand);
}

QRectF CabinetStylePager::previewRect(int page) const {
    const double s = stylePreviewScale(page, style_);
    // 400 by 0.6 of the window high; where the pager is lower, smaller in both, so the doors keep
    // their shape.
    const double want = 0.6 * windowHeight();
    const double k = want > pagerHeight() && want > 0 ? pagerHeight() / want : 1;
    const double w = kStylePageWidth * s * k;
    const double h = want * s * k;
    const double centre = width() / 2.0 + (page - controller_.position) * kStylePageWidth;
    return QRectF(centre - w / 2, (pagerHeight() - h) / 2, w, h);
}

double CabinetStylePager::dotDiameter(int index) const {
    const double near = std::max(0.0, 1 - std::abs(index - dotAt_));
    return 8 + 4 * near;
}

QRectF CabinetStylePager::dotRect(int index) const {
    double total = 0;
    for (int i = 0; i < kCabinetStyles; ++i) total += dotDiameter(i) + 6;
    double x = (width() - total) / 2;
    for (int i = 0; i < index; ++i) x += dotDiameter(i) + 6;
    const double d = dotDiameter(index);
    const double centreY = pagerHeight() + 10 + 6;
    return QRectF(x + 3, centreY - d / 2, d, d);
}

void CabinetStylePager::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.save();
    p.setClipRect(QRectF(0, 0, width(), pagerHeight()));
    const QPixmap sign = themedAssetImage(cabinetSignImage(int(board_)), false);
    for (int i = 0; i < kCabinetStyles; ++i) {
        const QRectF box = previewRect(i);
        if (box.right() < 0 || box.left() > width()) continue;
        const QRectF top(box.left(), box.top(), box.width(), box.height() / 6);
        const QRectF door(box.left(), top.bottom(), box.width(), box.height() - top.height());
        if (!sign.isNull()) {
            p.drawPixmap(top.toRect(), sign);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(cabinetBannerColour(int(board_)));
            p.drawRoundedRect(top, 6, 6);
        }
        const QPixmap preview = themedAssetImage(cabinetPreviewImageByStyle(i), false);
        if (!preview.isNull()) {
            p.drawPixmap(door.toRect(), preview);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(cabinetBodyColour(i));
            p.drawRoundedRect(door, 8, 8);
        }
    }
    p.restore();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < kCabinetStyles; ++i) {
        const double near = std::max(0.0, 1 - std::abs(i - dotAt_));
        const QColor on = AppColors::iconColor;
        const QColor off = AppColors::surface;
        QColor c;
        c.setRgbF(off.redF() + (on.redF() - off.redF()) * near,
                  off.greenF() + (on.greenF() - off.greenF()) * near,
                  off.blueF() + (on.blueF() - off.blueF()) * near);
        p.setBrush(c);
        p.drawEllipse(dotRect(i));
    }
}

void CabinetStylePager::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    followWindow();
}

void CabinetStylePager::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    dotAt_ = double(style_);
    followWindow();
}

void CabinetStylePager::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    turn_->stop();
    dragging_ = true;
    pressAt_ = event->position();
    pressPosition_ = controller_.position;
    event->accept();
}

void CabinetStylePager::mouseMoveEvent(QMouseEvent *event) {
    if (!dragging_) return QWidget::mouseMoveEvent(event);
    const double dx = event->position().x() - pressAt_.x();
    controller_.position = std::clamp(pressPosition_ - dx / kStylePageWidth, -0.4, kCabinetStyles - 0.6);
    update();
    event->accept();
}

void CabinetStylePager::mouseReleaseEvent(QMouseEvent *event) {
    if (!dragging_) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    const double dx = event->position().x() - pressAt_.x();
    int page = int(std::lround(controller_.position));
    // A short flick still turns one page.
    if (std::abs(dx) > 40 && page == int(std::lround(pressPosition_))) page += dx < 0 ? 1 : -1;
    if (std::abs(dx) < 4) {
        // A tap on a neighbour's preview turns to it.
        for (int i = 0; i < kCabinetStyles; ++i)
            if (previewRect(i).contains(event->position())) page = i;
    }
    settle(controller_.position, page);
    event->accept();
}

void CabinetStylePager::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Right) {
        animateToPage(currentPage() + 1);
    } else if (event->key() == Qt::Key_Left) {
        animateToPage(currentPage() - 1);
    } else {
        return QWidget::keyPressEvent(event);
    }
    event->accept();
}

void CabinetStylePager::wheelEvent(QWheelEvent *event) {
    const QPoint delta = event->angleDelta();
    const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    if (step == 0) return QWidget::wheelEvent(event);
    animateToPage(currentPage() + (step < 0 ? 1 : -1));
    event->accept();
}

}  // namespace kelvaro::shelves
