/*
 * Slides one content widget in and out over its parent. open_ tells where the drawer is heading
 * and shown_, from 0 to 1, how far it has got; opening and closing set the first and start the
 * animation, whose ticks change the second. Position and dimming both follow shown_, so a slide
 * turned round halfway goes on from where it is.
 */
#include "features/main/home_drawer.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace kelvaro::main {

HomeDrawer::HomeDrawer(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("homeDrawer"));
    setFocusPolicy(Qt::StrongFocus);
    slide_ = new QVariantAnimation(this);
    slide_->setDuration(kSlideMs);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        shown_ = v.toDouble();
        place();
        update();
    });
    connect(slide_, &QVariantAnimation::finished, this, [this] {
        // The end of an opening slide comes here too, and then the drawer must stay visible.
        if (!open_) hide();
    });
    if (parent) parent->installEventFilter(this);
    hide();
}

void HomeDrawer::setContent(QWidget *content) {
    // Setting the same content again must not delete it. Deletion is put off because the old
    // content may still be handling the event that replaces it.
    if (content_ && content_ != content) content_->deleteLater();
    content_ = content;
    if (content_) {
        content_->setParent(this);
        content_->show();
    }
    place();
}

void HomeDrawer::openDrawer() {
    if (open_) return;
    open_ = true;
    if (parentWidget()) setGeometry(parentWidget()->rect());
    show();
    raise();
    // Escape reaches keyPressEvent only with the keyboard focus here or on a child that passes it
    // on.
    setFocus();
    slide_->stop();
    slide_->setStartValue(shown_);
    slide_->setEndValue(1.0);
    slide_->start();
}

void HomeDrawer::closeDrawer() {
    if (!open_) return;
    open_ = false;
    slide_->stop();
    slide_->setStartValue(shown_);
    slide_->setEndValue(0.0);
    slide_->start();
}

void HomeDrawer::place() {
    if (!content_) return;
    const int width = std::min(content_->maximumWidth(), this->width());
    // The start edge: the right one right to left.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Right to left, a drawer 400 wide with content 300 wide goes from x 400 to x 100 and stands
    // at 250 when shown_ is 0.5.
    const int hiddenX = rtl ? this->width() : -width;
    const int shownX = rtl ? this->width() - width : 0;
    const int x = int(hiddenX + (shownX - hiddenX) * shown_);
    content_->setGeometry(x, 0, width, height());
}

bool HomeDrawer::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void HomeDrawer::mousePressEvent(QMouseEvent *event) {
    // Presses that the content ignores arrive here as well and must not close the drawer.
    if (content_ && content_->geometry().contains(event->position().toPoint())) return;
    closeDrawer();
}

void HomeDrawer::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        closeDrawer();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HomeDrawer::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // Fully shown the alpha is 97 of 255, halfway it is 48.
    p.fillRect(rect(), QColor(0, 0, 0, int(0x61 * shown_)));
}

}  // namespace kelvaro::main
