/*
 * Lays pages out side by side around one fractional position, current_, where 2.5 is halfway
 * between pages 2 and 3. Keys and animateTo() move it through the animation and setPosition(),
 * while a drag writes it directly. place() then makes the pages near it, drops the others and sets
 * each geometry. pageSettled comes from setPosition() alone, so a drag reports only
 * positionChanged until it is released.
 */
#include "features/file_details/file_pager.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>
#include <optional>

namespace kelvaro::file_details {

double pagerViewportFraction(double width) {
    // Multiplied by the width again this gives 390: at 1000 it is 0.39, at 300 it is 1.3, a page
    // wider than the pager. Width 0 gives 1 and avoids the division.
    return width > 0 ? kFilePageWidth / width : 1;
}

double pagerPageScale(int index, double current) {
    if (double(index) == current) return 1;
    // A direct neighbour is drawn at 0.96; at position 2.5 pages 2 and 3 are both at 0.98.
    return 1 - 0.04 * std::abs(double(index) - current);
}

std::optional<int> pagerKeyTarget(int key, double current, int count) {
    const int base = int(std::floor(current));
    // From page 2 Left gives 3 and Right gives 1. At the last page Left gives none, at page 0
    // Right does, and with no pages both do.
    if (key == Qt::Key_Left && current < count - 1) return base + 1;
    if (key == Qt::Key_Right && current > 0) return base - 1;
    return std::nullopt;
}

FilePager::FilePager(int count, int start, PageFactory factory, QWidget *parent)
    : QWidget(parent),
      count_(std::max(0, count)),
      current_(std::clamp(start, 0, std::max(0, count - 1))),
      factory_(std::move(factory)),
      animation_(new QVariantAnimation(this)) {
    setFocusPolicy(Qt::StrongFocus);
    animation_->setDuration(80);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1, 1));
    animation_->setEasingCurve(curve);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { setPosition(v.toDouble()); });
}

void FilePager::setLocked(bool locked) {
    locked_ = locked;
    // Ends a drag in progress. The lock concerns the mouse only; keys, animateTo() and jumpTo() do
    // not ask for it.
    if (locked) dragging_ = false;
}

bool FilePager::animating() const {
    return animation_->state() == QAbstractAnimation::Running;
}

void FilePager::animateTo(int page) {
    if (count_ == 0) return;
    page = std::clamp(page, 0, count_ - 1);
    animation_->stop();
    // Starts at the present position, so a new target during a move continues from there.
    animation_->setStartValue(current_);
    animation_->setEndValue(double(page));
    animation_->start();
}

void FilePager::jumpTo(double page) {
    animation_->stop();
    setPosition(page);
}

QWidget *FilePager::pageAt(int index) const {
    auto it = pages_.find(index);
    return it == pages_.end() ? nullptr : it->second.data();
}

void FilePager::setPosition(double page) {
    if (count_ == 0) return;
    page = std::clamp(page, 0.0, double(count_ - 1));
    // An animation's first frame at the start position is no move.
    if (page == current_) return;
    current_ = page;
    // The pages are placed before the signals go out, so a listener can already find the new page
    // with pageAt().
    place();
    emit positionChanged(page);
    // Only a page at rest is reported; the positions of a swipe in between are not.
    if (std::floor(page) == page) emit pageSettled(int(page));
}

void FilePager::place() {
    const double w = width();
    const double h = height();
    const double pageW = pagerViewportFraction(w) * w;
    // The current page and one on each side are made; those further off go.
    const int first = std::max(0, int(std::floor(current_)) - 1);
    // At rest on page 2 the range is 1 to 3, at 2.5 it is 1 to 4. With no pages last is -1 and the
    // loop below does not run.
    const int last = std::min(count_ - 1, int(std::ceil(current_)) + 1);
    for (auto it = pages_.begin(); it != pages_.end();) {
        if (it->first < first || it->first > last) {
            if (it->second) it->second->deleteLater();
            it = pages_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i) {
        QPointer<QWidget> &page = pages_[i];
        // The slot is also empty when the page was destroyed elsewhere; it is then made again.
        if (!page && factory_) {
            page = factory_(i);
            if (page) {
                // Setting the parent hides a widget, so show() has to follow.
                page->setParent(this);
                page->show();
            }
        }
        if (!page) continue;
        const double scale = pagerPageScale(i, current_);
        const double fullH = std::max(0.0, h - 10);
        const double pw = pageW * scale;
        const double ph = fullH * scale;
        // Right to left: later files lie to the left of the current one.
        const double centreX = w / 2 - (i - current_) * pageW;
        // With a pager of 1000 x 710 at page 2, page 3 has its centre at 500 - 390 = 110 and is
        // about 374 x 672, with its top at 5 + 14 = 19.
        page->setGeometry(QRect(int(std::lround(centreX - pw / 2)), int(std::lround(5 + (fullH - ph) / 2)),
                                int(std::lround(pw)), int(std::lround(ph))));
    }
}

void FilePager::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const double f = pagerViewportFraction(width());
    if (f != fraction_) {
        // A new fraction keeps the same file: the whole page under the current position.
        fraction_ = f;
        // Stopped first, or its next step would overwrite the position set below.
        animation_->stop();
        current_ = std::floor(current_);
    }
    place();
}

void FilePager::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
    place();
}

void FilePager::keyPressEvent(QKeyEvent *event) {
    const std::optional<int> target = pagerKeyTarget(event->key(), current_, count_);
    if (!target) {
        // Keys that make no move go to the base class, so a parent can still use them.
        QWidget::keyPressEvent(event);
        return;
    }
    animateTo(*target);
    event->accept();
}

void FilePager::mousePressEvent(QMouseEvent *event) {
    if (locked_ || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press catches a running move, so the drag may start between two pages, such as at 2.4.
    animation_->stop();
    dragging_ = true;
    dragStartX_ = event->position().x();
    dragStartPage_ = current_;
    event->accept();
}

void FilePager::mouseMoveEvent(QMouseEvent *event) {
    if (!dragging_ || locked_) return;
    const double pageW = pagerViewportFraction(width()) * width();
    // Dragging to the right brings the next file (it lies to the left).
    const double moved = (event->position().x() - dragStartX_) / pageW;
    const double p = std::clamp(dragStartPage_ + moved, 0.0, double(std::max(0, count_ - 1)));
    // Set without setPosition(), so passing over a whole page during the drag does not report it
    // as settled.
    current_ = p;
    place();
    emit positionChanged(p);
}

void FilePager::mouseReleaseEvent(QMouseEvent *event) {
    if (!dragging_) return;
    dragging_ = false;
    const double moved = current_ - dragStartPage_;
    int target = int(std::lround(dragStartPage_));
    // More than 0.15 of a page turns it, and by one step only: from page 2, moving 0.2 or 1.8 both
    // lead to 3, while 0.1 goes back to 2.
    if (moved > 0.15) target = int(std::floor(dragStartPage_)) + 1;
    if (moved < -0.15) target = int(std::ceil(dragStartPage_)) - 1;
    animateTo(target);
    event->accept();
}

}  // namespace kelvaro::file_details
