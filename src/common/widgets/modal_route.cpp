/*
 * Runs an overlay stretched over its host, driven by one progress value that is animated between 0
 * and 1. During both transitions the live panel is hidden and a still picture of it goes through
 * the subclass's paintTransition(); the panel itself returns when the entry ends. close() reports
 * the result first, then animates back to 0, and the end of that animation hides the overlay and
 * schedules its deletion.
 */
#include "common/widgets/modal_route.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace kelvaro {

ModalRoute::ModalRoute(QWidget *host, int enterMs, int exitMs)
    : QWidget(host), host_(host), enterMs_(enterMs), exitMs_(exitMs) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setLayoutDirection(Qt::RightToLeft);
    panel_ = new QWidget(this);
    panel_->setLayoutDirection(Qt::RightToLeft);
    anim_ = new QVariantAnimation(this);
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        progress_ = v.toDouble();
        update();
    });
    connect(anim_, &QVariantAnimation::finished, this, [this] {
        // One handler serves both directions: closing_ tells the exit, which ends in deletion,
        // from the entry, which swaps the picture for the live panel.
        if (closing_) {
            hide();
            deleteLater();
            return;
        }
        panel_->show();
        snapshot_ = QPixmap();
        update();
    });
    if (host) {
        // A route still sliding out anywhere in the window (the menu whose entry opens this one)
        // is gone before this one is drawn or takes its picture of the window: it never shows
        // under the next.
        for (ModalRoute *other : host->window()->findChildren<ModalRoute *>()) {
            if (other != this && other->closing_) other->finishNow();
        }
        // A child widget does not resize with its parent by itself, so the filter watches the host
        // for it.
        host->installEventFilter(this);
        setGeometry(host->rect());
    }
}

// An animation stopped midway emits no finished signal, so the hiding and deletion of the exit are
// done here directly.
void ModalRoute::finishNow() {
    anim_->stop();
    progress_ = 0;
    hide();
    deleteLater();
}

void ModalRoute::open() {
    if (QWidget *focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    // The geometry must be set before the picture is taken, because grab() renders the panel at
    // its current size.
    relayout();
    takeSnapshot();
    panel_->hide();
    show();
    raise();
    setFocus();
    animateTo(1.0, enterMs_);
}

void ModalRoute::close(const QVariant &result) {
    // A second call, such as another press on the barrier during the exit, must not emit finished
    // again.
    if (closing_) {
        return;
    }
    closing_ = true;
    emit finished(result);
    takeSnapshot();
    panel_->hide();
    animateTo(0.0, exitMs_);
}

void ModalRoute::animateTo(double target, int ms) {
    anim_->stop();
    // Starting from the current progress avoids a jump: a route closed at 0.4 of its entry runs
    // from 0.4 down to 0.
    anim_->setStartValue(progress_);
    anim_->setEndValue(target);
    anim_->setDuration(std::max(1, ms));
    anim_->start();
}

void ModalRoute::takeSnapshot() {
    if (QLayout *l = panel_->layout()) {
        // Applies any pending layout, so that the picture has the children in their final places.
        l->activate();
    }
    snapshot_ = panel_->grab();
}

void ModalRoute::relayout() {
    if (host_) {
        setGeometry(host_->rect());
    }
    panel_->setGeometry(panelRect());
}

bool ModalRoute::eventFilter(QObject *watched, QEvent *event) {
    if (watched == host_ && event->type() == QEvent::Resize) {
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}

void ModalRoute::paintBackdrop(QPainter &painter, double progress) {
    QColor c = barrier_;
    // A barrier with alpha 0.5 is painted at 0.2 when progress is 0.4.
    c.setAlphaF(c.alphaF() * progress);
    painter.fillRect(rect(), c);
}

void ModalRoute::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    paintBackdrop(p, progress_);
    if (!panel_->isVisible() && !snapshot_.isNull()) {
        paintTransition(p, snapshot_, progress_);
    }
}

void ModalRoute::mousePressEvent(QMouseEvent *event) {
    // Accepting every press keeps it from travelling on to the host, also when the barrier does
    // not dismiss.
    event->accept();
    if (!panel_->geometry().contains(event->position().toPoint()) && dismissible_) {
        close();
    }
}

void ModalRoute::keyPressEvent(QKeyEvent *event) {
    // The system back action.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The search starts at the widget itself. A route that is already closing still counts as found,
// so the result is true although close() does nothing.
bool popNearestRoute(QWidget *from, const QVariant &result) {
    for (QWidget *w = from; w; w = w->parentWidget()) {
        if (auto *route = qobject_cast<ModalRoute *>(w)) {
            route->close(result);
            return true;
        }
    }
    return false;
}

QWidget *routeHostOf(QWidget *context) {
    return context ? context->window() : nullptr;
}

}  // namespace kelvaro
