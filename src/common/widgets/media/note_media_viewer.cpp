/*
 * Shows one picture or video over a whole window, moving it from the box it was opened from to
 * nearly the full area. The viewer object holds the state (item, box, fade, expanded, controls
 * hidden) and its timers and animations; the layer widget reads that state when it lays out and
 * paints, and sends taps, keys and pointer moves back. Opening places the layer at the box, then a
 * short timer starts the growth while the background darkens. Closing runs the fade backwards and
 * hides the layer, which is kept for the next opening in the same window.
 */
#include "common/widgets/media/note_media_viewer.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "common/media_cache.h"
#include "common/widgets/icons.h"
#include "common/widgets/media/media_save_share.h"
#include "common/widgets/media/media_viewer.h"
#include "common/widgets/small_controls.h"

namespace kelvaro {

// ---- layer ----

MediaViewerLayer::MediaViewerLayer(MediaViewer *viewer, QWidget *window) : QWidget(window), viewer_(viewer) {
    // In this direction the layout puts the first widget added at the right edge.
    setLayoutDirection(Qt::RightToLeft);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and the controls would hide
    // under a moving pointer.
    setMouseTracking(true);
    topBar_ = new QWidget(this);
    topBar_->setMouseTracking(true);
    auto *bar = new QHBoxLayout(topBar_);
    bar->setContentsMargins(12, 8, 12, 8);
    bar->setSpacing(0);
    // Right to left: download, share, the rest, back.
    download_ = viewerIconButton(AppIcon::download, 26, Qt::transparent, 40, topBar_);
    download_->onTap = [viewer] { viewer->saveViewedMediaAfterDelay(); };
    share_ = viewerIconButton(AppIcon::share, 26, Qt::transparent, 40, topBar_);
    share_->onTap = [viewer] { viewer->shareViewedMedia(); };
    back_ = viewerIconButton(AppIcon::arrowLeft, 26, Qt::transparent, 40, topBar_);
    back_->onTap = [viewer] { viewer->close(); };
    bar->addWidget(download_);
    bar->addSpacing(8);
    bar->addWidget(share_);
    bar->addStretch(1);
    bar->addWidget(back_);
    const QColor stepColour(0, 0, 0, qRound(0.6 * 255));
    leftStep_ = viewerIconButton(AppIcon::chevronLeft, 35, stepColour, 45, this);
    leftStep_->onTap = [viewer] { viewer->stepMediaViewer(+1); };
    rightStep_ = viewerIconButton(AppIcon::chevronRight, 35, stepColour, 45, this);
    rightStep_->onTap = [viewer] { viewer->stepMediaViewer(-1); };
    window->installEventFilter(this);
}

void MediaViewerLayer::rebuild() {
    const QStringList &items = viewer_->items();
    const QString address = items.value(0);
    // The item is made anew only when the address changes. Showing or hiding the controls also
    // comes through here, and must not reset a picture's zoom or restart a video. The address is
    // kept as a dynamic property because the two item classes share only QWidget as a base.
    if (item_ == nullptr || item_->property("address").toString() != address) {
        delete item_;
        if (isImagePath(address)) {
            item_ = new ZoomableImageView(address, viewer_->media(), {}, this);
        } else {
            item_ = new ViewerVideoView(address, viewer_->media(), this);
        }
        item_->setProperty("address", address);
        item_->setMouseTracking(true);
        // Lets the layer see pointer moves over the item even when the item accepts them itself.
        item_->installEventFilter(this);
        item_->show();
    }
    item_->lower();
    if (auto *picture = qobject_cast<ZoomableImageView *>(item_)) picture->setCornerRadius(viewer_->expanded() ? 8 : 0);
    placeItem(viewer_->itemTarget());
    const bool shown = !viewer_->controlsHidden();
    topBar_->setVisible(shown);
    leftStep_->setVisible(shown);
    rightStep_->setVisible(shown);
    topBar_->raise();
    leftStep_->raise();
    rightStep_->raise();
    // Qt holds back the resize event of a hidden widget until it is shown, so the controls are
    // placed directly. The handler ignores its argument, which makes null fine here.
    resizeEvent(nullptr);
    update();
}

void MediaViewerLayer::placeItem(const QRect &rect) {
    if (item_ != nullptr) item_->setGeometry(rect);
}

void MediaViewerLayer::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // Only the black background fades; the item and the controls are child widgets and keep their
    // full opacity.
    p.fillRect(rect(), QColor(0, 0, 0, qRound(255 * viewer_->fade())));
}

void MediaViewerLayer::keyPressEvent(QKeyEvent *event) {
    if (!viewer_->handleViewerKey(event)) QWidget::keyPressEvent(event);
}

void MediaViewerLayer::mouseMoveEvent(QMouseEvent *event) {
    viewer_->pointerMoved();
    event->accept();
}

void MediaViewerLayer::mousePressEvent(QMouseEvent *event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void MediaViewerLayer::mouseReleaseEvent(QMouseEvent *event) {
    // A tap no control took.
    if (pressed_ && rect().contains(event->position().toPoint())) viewer_->toggleViewerControls();
    pressed_ = false;
}

void MediaViewerLayer::resizeEvent(QResizeEvent *) {
    topBar_->setGeometry(0, 0, width(), 56);
    const int top = (height() - 45) / 2;
    leftStep_->move(20, top);
    rightStep_->move(width() - 20 - 45, top);
}

bool MediaViewerLayer::eventFilter(QObject *watched, QEvent *event) {
    // The layer is not in a layout, so it has to follow the window's size itself. An item that is
    // not expanded stays at its box.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeItem(viewer_->itemTarget());
    } else if (watched == item_ && event->type() == QEvent::MouseMove) {
        viewer_->pointerMoved();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- viewer ----

MediaViewer::MediaViewer(media::ViewerMedia media, std::function<void()> onClosed, QObject *parent)
    : QObject(parent), media_(std::move(media)), onClosed_(std::move(onClosed)) {
    controlsTimer_.setSingleShot(true);
    controlsTimer_.setInterval(kControlsMs);
    connect(&controlsTimer_, &QTimer::timeout, this, [this] {
        // The timer also runs after a tap that hid the controls; it then finds nothing to do.
        if (controlsHidden_ || !isOpen()) return;
        controlsHidden_ = true;
        if (layer_) layer_->rebuild();
        emit changed();
    });
    expandTimer_.setSingleShot(true);
    expandTimer_.setInterval(kExpandDelayMs);
    connect(&expandTimer_, &QTimer::timeout, this, [this] {
        if (!expanded_ && isOpen() && !closing_) setExpanded(true);
    });
    fadeAnimation_ = new QVariantAnimation(this);
    fadeAnimation_->setDuration(kFadeMs);
    fadeAnimation_->setStartValue(0.0);
    fadeAnimation_->setEndValue(1.0);
    connect(fadeAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        fade_ = v.toDouble();
        if (layer_) layer_->update();
    });
    connect(fadeAnimation_, &QVariantAnimation::finished, this, [this] {
        if (!layer_) return;
        // One animation serves both ways, so the direction tells which end was reached. Stopping
        // it midway does not emit finished, so an interrupted fade-out cannot hide the layer
        // later.
        if (fadeAnimation_->direction() == QAbstractAnimation::Forward) {
            layer_->setFocus(Qt::OtherFocusReason);
        } else {
            layer_->hide();
            closing_ = false;
            emit changed();
        }
    });
    moveAnimation_ = new QVariantAnimation(this);
    moveAnimation_->setDuration(kExpansionMs);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.645, 0.045), QPointF(0.355, 1.0), QPointF(1, 1));
    moveAnimation_->setEasingCurve(curve);
    connect(moveAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (layer_) layer_->placeItem(v.toRect());
    });
}

MediaViewer::~MediaViewer() {
    // The layer is the window's child, not this object's, and its handlers use the viewer through
    // a plain pointer, so it must not outlive it. If the window went first, the QPointer is null
    // and this does nothing.
    delete layer_.data();
}

bool MediaViewer::isOpen() const {
    return layer_ && layer_->isVisible();
}

QRect MediaViewer::itemTarget() const {
    if (!layer_) return box_;
    // In a 1000×700 layer the item gets 1000×650; a layer lower than the free strip gives height
    // 0, not a negative one.
    if (expanded_) return QRect(0, 0, layer_->width(), std::max(0, layer_->height() - kDesktopBottom));
    return box_;
}

void MediaViewer::open(QWidget *context, const QStringList &items, QPoint boxPosition, QSize boxSize) {
    items_ = items;
    context_ = context;
    closing_ = false;
    expanded_ = false;
    controlsHidden_ = false;
    // start() does nothing on a running animation, so a fade-out still under way has to be stopped
    // before the new fade-in.
    fadeAnimation_->stop();
    moveAnimation_->stop();
    fade_ = 0;
    if (context == nullptr || !context->isVisible()) return;
    QWidget *window = context->window();
    // A layer can serve only the window it was made in; an opener in another window gets a new
    // one.
    if (!layer_ || layer_->parentWidget() != window) {
        delete layer_.data();
        layer_ = new MediaViewerLayer(this, window);
    }
    // The layer covers the window from its top-left corner, so window coordinates are also the
    // layer's. With the window at (100, 50), a box at (340, 250) on screen becomes (240, 200).
    // This has to be set before rebuild(), which places the item there.
    box_ = QRect(window->mapFromGlobal(boxPosition), boxSize);
    layer_->setGeometry(window->rect());
    layer_->rebuild();
    layer_->show();
    layer_->raise();
    restartControlsTimer();
    expandTimer_.start();
    fadeAnimation_->setDirection(QAbstractAnimation::Forward);
    fadeAnimation_->start();
    emit changed();
}

void MediaViewer::close() {
    // The layer stays visible during the fade-out, so isOpen() is still true then and closing_ is
    // what stops a second close.
    if (!isOpen() || closing_) return;
    closing_ = true;
    fadeAnimation_->stop();
    fadeAnimation_->setDirection(QAbstractAnimation::Backward);
    fadeAnimation_->setCurrentTime(int(fade_ * kFadeMs));
    fadeAnimation_->start();
    // Called as the fade-out begins, not when the layer has gone. The callback must not destroy
    // this viewer, whose timers are used right after it.
    if (onClosed_) onClosed_();
    controlsTimer_.stop();
    expandTimer_.stop();
    emit changed();
}

// Skips the fade and, unlike close(), does not call onClosed_.
void MediaViewer::removeAtOnce() {
    if (!isOpen()) return;
    fadeAnimation_->stop();
    moveAnimation_->stop();
    controlsTimer_.stop();
    expandTimer_.stop();
    layer_->hide();
    closing_ = false;
    fade_ = 0;
    emit changed();
}

void MediaViewer::toggleViewerControls() {
    controlsHidden_ = !controlsHidden_;
    if (layer_) layer_->rebuild();
    restartControlsTimer();
    emit changed();
}

void MediaViewer::toggleViewerExpanded() {
    setExpanded(!expanded_);
}

void MediaViewer::setExpanded(bool expanded) {
    expanded_ = expanded;
    if (layer_) {
        if (auto *picture = qobject_cast<ZoomableImageView *>(layer_->item()))
            picture->setCornerRadius(expanded ? 8 : 0);
    }
    animateItem();
    emit changed();
}

void MediaViewer::animateItem() {
    if (!layer_ || layer_->item() == nullptr) return;
    moveAnimation_->stop();
    // Starting from the present geometry lets a toggle halfway through turn back without a jump.
    moveAnimation_->setStartValue(layer_->item()->geometry());
    moveAnimation_->setEndValue(itemTarget());
    moveAnimation_->start();
}

void MediaViewer::stepMediaViewer(int) {
    ++stepRequests_;
}

bool MediaViewer::handleViewerKey(QKeyEvent *event) {
    switch (event->key()) {
        case Qt::Key_Left:
            // Left is +1, as on the left button: the order runs right to left.
            stepMediaViewer(+1);
            return true;
        case Qt::Key_Right:
            stepMediaViewer(-1);
            return true;
        case Qt::Key_Escape:
            // With the controls hidden, Escape only brings them back; pressing it again closes.
            // The key counts as handled both times.
            if (controlsHidden_) {
                toggleViewerControls();
            } else {
                close();
            }
            return true;
        default:
            return false;
    }
}

void MediaViewer::pointerMoved() {
    if (!isOpen() || closing_) return;
    // Only the first move after hiding rebuilds the layer; later ones just restart the timer.
    if (controlsHidden_) {
        controlsHidden_ = false;
        layer_->rebuild();
        emit changed();
    }
    restartControlsTimer();
}

void MediaViewer::restartControlsTimer() {
    // Starting a running QTimer begins its full interval again.
    controlsTimer_.start();
}

void MediaViewer::setTopBarActions(std::function<void(const QString &)> download,
                                   std::function<void(const QString &)> share) {
    downloadAction_ = std::move(download);
    shareAction_ = std::move(share);
}

void MediaViewer::saveViewedMediaAfterDelay() {
    if (items_.isEmpty()) return;
    // A host's action replaces the built-in save and is called at once, without the delay.
    if (downloadAction_) {
        downloadAction_(items_.front());
        return;
    }
    saveMediaItemAfterDelay(layer_, items_.front());
}

void MediaViewer::shareViewedMedia() {
    if (items_.isEmpty()) return;
    if (shareAction_) {
        shareAction_(items_.front());
        return;
    }
    // The qualification is needed: inside the class the plain name finds this method, which takes
    // no arguments.
    kelvaro::shareViewedMedia(media_.share, items_.front());
}

void openMediaViewerOverlay(MediaViewer &viewer, QWidget *box, const QStringList &items) {
    // A box that is not laid out on screen opens nothing.
    if (box == nullptr || !box->isVisible()) return;
    viewer.open(box, items, box->mapToGlobal(QPoint(0, 0)), box->size());
}

void closeViewerOverlayOnPop(MediaViewer *viewer) {
    if (viewer != nullptr) viewer->removeAtOnce();
}

}  // namespace kelvaro
