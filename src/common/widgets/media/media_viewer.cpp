/*
 * Shows a list of pictures and videos full window, one page at a time, and opens it from
 * thumbnails. MediaViewerPage builds one page per address inside a ViewerPager, which slides them
 * right to left, and lays fading controls on top. Mouse events reach a page's own view first; what
 * the view ignores climbs to the pager, which turns it into a swipe or a tap. Pictures load when
 * their view is built, while a video starts opening when its page is first shown. The viewer page
 * belongs to the window it covers and deletes itself on closing.
 */
#include "common/widgets/media/media_viewer.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "common/media_cache.h"
#include "common/widgets/icons.h"
#include "common/widgets/media/media_save_share.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/small_views.h"

namespace kelvaro {

namespace {

constexpr double kTapSlop = 10;

// Slow at both ends. The last point has to be (1, 1), where an easing curve ends.
QEasingCurve stepCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// Where a picture of `size` lies, contain fit and centred, in `box`.
QRectF containRect(const QSizeF &size, const QRectF &box) {
    // An empty size or box gives an empty rectangle and avoids dividing by zero. Otherwise the
    // smaller ratio wins: 400 x 200 in a 100 x 100 box scales by 0.25 to 100 x 50, placed at y 25.
    // Small pictures are enlarged the same way.
    if (size.isEmpty() || box.isEmpty()) return {};
    const double s = std::min(box.width() / size.width(), box.height() / size.height());
    const QSizeF fitted = size * s;
    return QRectF(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2, fitted.width(),
                  fitted.height());
}

}  // namespace

RoundIconButton *viewerIconButton(AppIcon icon, double iconSize, QColor background, int side, QWidget *parent) {
    RoundIconButtonOptions options;
    options.icon = icon;
    options.iconSize = iconSize;
    options.iconColour = Qt::white;
    options.colour = std::move(background);
    // Half the side as radius makes the square button a circle.
    options.radius = side / 2.0;
    options.width = side;
    options.height = side;
    auto *button = new RoundIconButton(options, parent);
    button->setFixedSize(side, side);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// ---- ZoomableImageView ----

ZoomableImageView::ZoomableImageView(QString address, const media::ViewerMedia &media,
                                     std::function<void(bool)> onPagingAllowed, QWidget *parent)
    : QWidget(parent), address_(std::move(address)) {
    // Both finger callbacks share this one function, which may be empty. The first reports false
    // and the second true; MediaViewerPage uses that to switch the pager's swiping off and on.
    auto report = std::make_shared<std::function<void(bool)>>(std::move(onPagingAllowed));
    // The detector only counts the fingers this view receives; it is never shown.
    fingers_ = new TwoFingerDetector(
        nullptr, [report] { if (*report) (*report)(false); }, [report] { if (*report) (*report)(true); }, this);
    fingers_->hide();
    // Without this attribute Qt delivers no touch events to the widget, and the detector would
    // have nothing to count.
    setAttribute(Qt::WA_AcceptTouchEvents);
    media::loadViewerImage(media, address_, this, [this](const QImage &image) {
        // An undecodable picture leaves the page empty.
        image_ = image;
        loaded_ = true;
        update();
    });
}

int ZoomableImageView::pointersDown() const {
    return fingers_->pointersDown();
}

void ZoomableImageView::doubleTapAt(QPointF position) {
    lastDoubleTap_ = position;
    toggleDoubleTapZoom();
}

// A point x is drawn at kZoomFactor * x minus twice the tapped x, so the tapped point stays where
// it is when the factor is 3. Zooming back restores the identity, which also drops any panning.
void ZoomableImageView::toggleDoubleTapZoom() {
    if (!zoomed_ && lastDoubleTap_) {
        QTransform t;
        t.translate(-2 * lastDoubleTap_->x(), -2 * lastDoubleTap_->y());
        t.scale(kZoomFactor, kZoomFactor);
        transform_ = t;
    } else if (zoomed_) {
        transform_ = QTransform();
    }
    zoomed_ = !zoomed_;
    update();
}

// For a point at x 100, going from scale 1 to 2 gives an offset of 100 - 200 = -100, and 2 * 100 -
// 100 is 100 again. Reaching kMinScale resets the whole transform, so a panned picture returns to
// its centred place.
void ZoomableImageView::setScaleAround(double scale, QPointF at) {
    const double current = transform_.m11();
    const double next = std::clamp(scale, kMinScale, kMaxScale);
    if (qFuzzyCompare(current, next)) return;
    // Keep the content point under `at` in place.
    const QPointF content = transform_.inverted().map(at);
    QTransform t;
    t.translate(at.x() - content.x() * next, at.y() - content.y() * next);
    t.scale(next, next);
    transform_ = next <= kMinScale ? QTransform() : t;
    update();
}

bool ZoomableImageView::event(QEvent *event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            // No end event follows a cancelled touch, so the fingers still counted are lifted
            // here. A count left above zero would carry over into the next touch.
            if (event->type() == QEvent::TouchCancel) {
                while (fingers_->pointersDown() > 0) fingers_->pointerUp(0);
                return true;
            }
            return QCoreApplication::sendEvent(fingers_, event);
        default:
            return QWidget::event(event);
    }
}

void ZoomableImageView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (image_.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before the clip, so the rounded corners zoom and move together with the picture.
    p.setTransform(transform_);
    const QRectF target = containRect(image_.size(), rect());
    if (cornerRadius_ > 0) {
        QPainterPath clip;
        clip.addRoundedRect(target, cornerRadius_, cornerRadius_);
        p.setClipPath(clip);
    }
    p.drawImage(target, image_);
}

void ZoomableImageView::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    update();
}

void ZoomableImageView::mouseDoubleClickEvent(QMouseEvent *event) {
    // Emitted first so that the page stops its pending single tap. The pager saw no press for this
    // second click, so the release that follows finds its pressAt_ empty and reports no tap.
    emit doubleTapped();
    doubleTapAt(event->position());
    event->accept();
}

// Accepting the press keeps it from the pager, so on a zoomed picture neither a swipe nor a tap is
// reported there. Ignoring it passes it up to the pager.
void ZoomableImageView::mousePressEvent(QMouseEvent *event) {
    // A zoomed picture pans; at rest the drag belongs to the pages.
    if (transform_.m11() > kMinScale && event->button() == Qt::LeftButton) {
        panFrom_ = event->position();
        event->accept();
        return;
    }
    event->ignore();
}

void ZoomableImageView::mouseMoveEvent(QMouseEvent *event) {
    if (!panFrom_) {
        event->ignore();
        return;
    }
    const QPointF d = event->position() - *panFrom_;
    panFrom_ = event->position();
    // Multiplying on the right applies the shift after the zoom, so the picture follows the
    // pointer pixel for pixel at any scale.
    transform_ = transform_ * QTransform::fromTranslate(d.x(), d.y());
    update();
}

void ZoomableImageView::mouseReleaseEvent(QMouseEvent *event) {
    if (!panFrom_) {
        event->ignore();
        return;
    }
    panFrom_.reset();
}

// One wheel notch is 120 units and scales by 1.25, so two notches give 1.5625 and a notch back
// divides again. zoomed_ is updated here too, so that a double tap after wheel zooming resets the
// picture instead of zooming it.
void ZoomableImageView::wheelEvent(QWheelEvent *event) {
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return;
    setScaleAround(transform_.m11() * std::pow(1.25, steps), event->position());
    zoomed_ = transform_.m11() > kMinScale;
    event->accept();
}

// ---- ViewerVideoView ----

ViewerVideoView::ViewerVideoView(QString address, media::ViewerMedia media, QWidget *parent)
    : QWidget(parent), address_(std::move(address)), media_(std::move(media)) {
    // Holds because paintEvent fills the whole widget with black first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    progressBox_ = new QWidget(this);
    progressBox_->setFixedSize(60, 60);
    ring_ = new ProgressRing(100, progressBox_);
    ring_->setGeometry(0, 0, 60, 60);
    // Created after the ring and therefore stacked above it.
    percentLabel_ = new QLabel(progressBox_);
    percentLabel_->setGeometry(0, 0, 60, 60);
    percentLabel_->setAlignment(Qt::AlignCenter);
    percentLabel_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    percentLabel_->setText(percentText());
}

ViewerVideoView::~ViewerVideoView() {
    // The opening may still report; it is dropped before the player goes.
    opening_.reset();
}

QString ViewerVideoView::percentText() const {
    return QString::number(qRound(percent_)) + QLatin1Char('%');
}

// Runs once; later calls return at once. Without a pool there is no player and paintEvent stays
// black, and without openVideo the progress box stays up. The callbacks hold a guarded pointer,
// since a report may come after the view is gone.
void ViewerVideoView::start() {
    if (started_) return;
    started_ = true;
    if (media_.pool != nullptr) player_ = media_.pool->makePlayer();
    if (player_) connect(player_.get(), &media::MediaPlayer::frameReady, this, qOverload<>(&QWidget::update));
    if (!media_.openVideo) return;
    QPointer<ViewerVideoView> self(this);
    media::VideoOpening opening;
    opening.player = player_.get();
    opening.address = address_;
    opening.progress = [self](double percent) {
        if (self) self->setPercent(percent);
    };
    opening.opened = [self] {
        if (self) self->setReady();
    };
    opening_ = media_.openVideo(std::move(opening));
}

void ViewerVideoView::setPercent(double percent) {
    percent_ = percent;
    percentLabel_->setText(percentText());
    ring_->setProgress(percent);
}

// From here on paintEvent draws frames and presses count as taps.
void ViewerVideoView::setReady() {
    ready_ = true;
    progressBox_->hide();
    update();
}

// Qt sends a show event when the widget really becomes visible, so a video on a page not yet
// reached has not begun to open. Coming back to a ready video resumes it; coming back to one still
// opening changes nothing, because start returns early.
void ViewerVideoView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (started_ && ready_ && player_) {
        player_->play();
        return;
    }
    start();
}

void ViewerVideoView::hideEvent(QHideEvent *event) {
    // A page paged away from stops playing, as it would when dropped.
    if (player_ && player_->playing()) player_->pause();
    QWidget::hideEvent(event);
}

void ViewerVideoView::resizeEvent(QResizeEvent *) {
    progressBox_->move((width() - 60) / 2, (height() - 60) / 2);
}

void ViewerVideoView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!ready_ || !player_) return;
    const QImage frame = player_->frame();
    if (frame.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(containRect(frame.size(), rect()), frame);
}

// Presses that are refused climb to the pager and can begin a swipe: those before the video is
// ready and those in the lowest kFreeBottom pixels. An accepted press stays here and becomes a tap
// on release inside the view.
void ViewerVideoView::mousePressEvent(QMouseEvent *event) {
    if (ready_ && event->button() == Qt::LeftButton && event->position().y() < height() - kFreeBottom) {
        pressed_ = true;
        event->accept();
        return;
    }
    event->ignore();
}

void ViewerVideoView::mouseReleaseEvent(QMouseEvent *event) {
    if (!pressed_) {
        event->ignore();
        return;
    }
    pressed_ = false;
    if (rect().contains(event->position().toPoint()) && onTap) onTap();
}

// ---- ViewerPager ----

ViewerPager::ViewerPager(QWidget *parent) : QWidget(parent) {
    slide_ = new QVariantAnimation(this);
    slide_->setEasingCurve(stepCurve());
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setPosition(v.toDouble()); });
    connect(slide_, &QVariantAnimation::finished, this, [this] { settle(); });
}

void ViewerPager::addPage(QWidget *page) {
    // setParent hides the page; setPosition then places it and shows it if it lies within one page
    // of the position.
    page->setParent(this);
    pages_.push_back(page);
    setPosition(position_);
}

// Rounds to the nearest page, so 1.4 is page 1 and 1.5 is page 2. The inner max keeps the range
// valid with no pages, where the result is 0.
int ViewerPager::currentPage() const {
    return std::clamp(int(std::lround(position_)), 0, std::max(0, count() - 1));
}

bool ViewerPager::animating() const {
    return slide_->state() == QAbstractAnimation::Running;
}

// Stopping does not emit finished, so an interrupted slide is not settled and the new one starts
// from where the pages stand.
void ViewerPager::animateTo(int index, int durationMs) {
    slide_->stop();
    // A pager already resting on the page needs no slide. One is added to both sides because
    // qFuzzyCompare is unreliable near zero.
    if (index == currentPage() && qFuzzyCompare(position_ + 1, index + 1.0)) return;
    slide_->setDuration(durationMs);
    slide_->setStartValue(position_);
    slide_->setEndValue(double(index));
    slide_->start();
}

void ViewerPager::jumpTo(int index) {
    slide_->stop();
    setPosition(index);
    settle();
}

// The position counts pages and may be a fraction. With a width of 400 and position 1.25, page 1
// lies at x 100 and page 2 at -300, so a move to the right brings in the next page. At rest just
// one page is visible. pageChanged comes as soon as the rounded page differs, which is halfway
// through a swipe or slide, not at its end.
void ViewerPager::setPosition(double position) {
    position_ = position;
    // Right to left: the next page waits on the left.
    const int w = width();
    for (int i = 0; i < count(); ++i) {
        const double x = (position_ - i) * w;
        QWidget *page = pages_[std::size_t(i)];
        page->setGeometry(int(std::lround(x)), 0, w, height());
        page->setVisible(std::abs(position_ - i) < 1);
    }
    const int now = currentPage();
    if (now != reported_) {
        reported_ = now;
        emit pageChanged(now);
    }
}

void ViewerPager::settle() {
    setPosition(std::round(position_));
}

void ViewerPager::resizeEvent(QResizeEvent *) {
    // Counted in pages, the position survives a new width; only the geometry has to be laid out
    // again.
    setPosition(position_);
}

void ViewerPager::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return;
    pressAt_ = event->position();
    // Kept apart from position_, as the press may land in the middle of a slide. The slide itself
    // goes on until a drag really starts.
    pressPosition_ = position_;
    dragging_ = false;
}

void ViewerPager::mouseMoveEvent(QMouseEvent *event) {
    if (!pressAt_ || !pagingAllowed || width() <= 0) return;
    const double dx = event->position().x() - pressAt_->x();
    // The slop is tested only before the drag begins; after that, moves back near the press point
    // still count.
    if (!dragging_ && std::abs(dx) < kTapSlop) return;
    if (!dragging_) {
        dragging_ = true;
        slide_->stop();
    }
    // The clamp stops the drag at the first and last page.
    setPosition(std::clamp(pressPosition_ + dx / width(), 0.0, double(std::max(0, count() - 1))));
}

void ViewerPager::mouseReleaseEvent(QMouseEvent *event) {
    if (!pressAt_) return;
    const double dx = event->position().x() - pressAt_->x();
    pressAt_.reset();
    // A move of 10 or more that never became a drag, for example while paging is off, is neither a
    // tap nor a swipe.
    if (!dragging_) {
        if (std::abs(dx) < kTapSlop) emit tapped();
        return;
    }
    dragging_ = false;
    // A fifth of the width moves on; less springs back.
    int target = int(std::lround(pressPosition_));
    // With a width of 400, a drag of 100 to the right gives 0.25 and goes to the next page; 60
    // gives 0.15 and slides back. Counting from the page of the press limits a swipe to one page.
    const double moved = position_ - pressPosition_;
    if (moved > 0.2) target += 1;
    if (moved < -0.2) target -= 1;
    animateTo(std::clamp(target, 0, count() - 1), 300);
}

// ---- MediaViewerPage ----

MediaViewerPage::MediaViewerPage(QStringList addresses, int start, media::ViewerMedia media, QWidget *parent)
    : QWidget(parent), addresses_(std::move(addresses)), media_(std::move(media)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setLayoutDirection(Qt::RightToLeft);
    // A start outside the list is moved to its nearest end, and an empty list gives 0.
    current_ = addresses_.isEmpty() ? 0 : std::clamp(start, 0, int(addresses_.size()) - 1);

    pager_ = new ViewerPager(this);
    for (const QString &address : addresses_) {
        if (isImagePath(address)) {
            // The callback runs from finger events later on, when pager_ is already set.
            auto *view = new ZoomableImageView(address, media_, [this](bool allowed) { pager_->pagingAllowed = allowed; });
            connect(view, &ZoomableImageView::doubleTapped, this, [this] { singleTap_.stop(); });
            pager_->addPage(view);
        } else {
            // Whatever is not an image path is treated as a video. The holder leaves 50 free below
            // it, and presses there go to the pager.
            auto *holder = new QWidget;
            auto *l = new QVBoxLayout(holder);
            l->setContentsMargins(0, 0, 0, 50);
            auto *video = new ViewerVideoView(address, media_, holder);
            video->onTap = [this] { showViewerControls(); };
            l->addWidget(video);
            pager_->addPage(holder);
        }
    }
    // The jump comes before the pageChanged connection, so positions reported while pages are
    // being added cannot overwrite current_. It also comes before the viewer is shown, so a video
    // on page 0 does not start opening when the viewer starts elsewhere.
    pager_->jumpTo(current_);
    connect(pager_, &ViewerPager::pageChanged, this, [this](int index) { current_ = index; });
    singleTap_.setSingleShot(true);
    singleTap_.setInterval(QApplication::doubleClickInterval());
    connect(&singleTap_, &QTimer::timeout, this, [this] { setControlsShown(!controlsShown_); });
    connect(pager_, &ViewerPager::tapped, this, [this] { bodyTapped(); });

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    close_ = viewerIconButton(rtl ? AppIcon::arrowRight : AppIcon::arrowLeft, 30, Qt::transparent, 44, this);
    close_->onTap = [this] { closePage(); };
    save_ = viewerIconButton(AppIcon::download, 28, Qt::transparent, 40, this);
    save_->onTap = [this] {
        // The address is looked up at the time of the tap, so it is that of the page then current.
        // The check covers an empty list.
        if (current_ < addresses_.size()) saveMediaItemAfterDelay(this, addresses_.at(current_));
    };
    share_ = viewerIconButton(AppIcon::share, 28, Qt::transparent, 40, this);
    share_->onTap = [this] {
        if (current_ < addresses_.size()) shareMediaItem(media_.share, addresses_.at(current_));
    };
    controls_ = {close_, save_, share_};
    // previous_ and next_ are made together or both stay null, and placeControls relies on that by
    // testing just one.
    if (addresses_.size() >= 2) {
        previous_ = viewerIconButton(AppIcon::chevronRight, 50, Qt::transparent, 50, this);
        previous_->onTap = [this] { stepViewerPage(-1); };
        next_ = viewerIconButton(AppIcon::chevronLeft, 50, Qt::transparent, 50, this);
        next_->onTap = [this] { stepViewerPage(+1); };
        controls_.push_back(previous_);
        controls_.push_back(next_);
    }
    for (QWidget *c : controls_) {
        // A graphics effect can belong to one widget only, so each control gets its own and the
        // fade writes the same opacity to them all.
        auto *effect = new QGraphicsOpacityEffect(c);
        effect->setOpacity(1);
        c->setGraphicsEffect(effect);
        fades_.push_back(effect);
        c->raise();
    }
    fade_ = new QVariantAnimation(this);
    fade_->setDuration(kFadeMs);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        for (auto *e : fades_) e->setOpacity(v.toDouble());
    });
    // Hiding waits for the end of the fade-out, after which the invisible buttons no longer take
    // clicks. When a show interrupts the fade, finished is not emitted and the buttons stay.
    connect(fade_, &QVariantAnimation::finished, this, [this] {
        for (QWidget *c : controls_) c->setVisible(controlsShown_);
    });

    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kHideAfterMs);
    connect(&hideTimer_, &QTimer::timeout, this, [this] { setControlsShown(false); });
    scheduleControlsHide();
}

void MediaViewerPage::scheduleControlsHide() {
    hideTimer_.stop();
    if (controlsShown_) hideTimer_.start();
}

// With the controls already up this returns early and does not lengthen their remaining time.
void MediaViewerPage::showViewerControls() {
    if (controlsShown_) return;
    setControlsShown(true);
    scheduleControlsHide();
}

// Showing does not start the hide timer; a caller that wants the controls to leave by themselves
// calls scheduleControlsHide afterwards, as showViewerControls does.
void MediaViewerPage::setControlsShown(bool shown) {
    if (shown == controlsShown_) return;
    controlsShown_ = shown;
    if (shown) {
        for (QWidget *c : controls_) c->show();
    } else {
        hideTimer_.stop();
    }
    fade_->stop();
    // Starting from the present opacity lets a reversed fade go on from there without a jump.
    fade_->setStartValue(fades_.empty() ? 0.0 : fades_.front()->opacity());
    fade_->setEndValue(shown ? 1.0 : 0.0);
    fade_->start();
}

void MediaViewerPage::bodyTapped() {
    // A second tap soon after is a double tap on the picture, not a flip.
    singleTap_.start();
}

void MediaViewerPage::stepViewerPage(int delta) {
    const int n = int(addresses_.size());
    if (n == 0) return;
    // The remainder of a negative number is negative in C++, hence the added n: with 3 pages,
    // stepping back from 0 gives (-1 + 3) % 3 = 2. Such a wrap slides across the pages in between.
    const int target = ((current_ + delta) % n + n) % n;
    // Set before the slide, so save and share use the new page at once. Pages passed on the way
    // are written here too through pageChanged, and the last report restores the target.
    current_ = target;
    pager_->animateTo(target, kStepMs);
}

// The call comes from the page's own button or key handler, so the page must outlive it;
// deleteLater puts the deletion off to the event loop.
void MediaViewerPage::closePage() {
    hideTimer_.stop();
    singleTap_.stop();
    hide();
    emit closed();
    deleteLater();
}

void MediaViewerPage::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), Qt::black);
}

void MediaViewerPage::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
        case Qt::Key_Left:
            stepViewerPage(-1);
            break;
        case Qt::Key_Right:
            stepViewerPage(+1);
            break;
        case Qt::Key_Escape:
            closePage();
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void MediaViewerPage::resizeEvent(QResizeEvent *) {
    pager_->setGeometry(rect());
    placeControls();
}

// On a page 400 wide, save starts at 340, share at 290 and previous_ at 340. The 25 is half the
// arrow's height of 50.
void MediaViewerPage::placeControls() {
    const int w = width();
    // The close button sits 20 from the left, the save/share row 20 from the right, both 40 down.
    close_->move(20, 40);
    // Right to left: save first, then share after a gap of 10.
    save_->move(w - 20 - save_->width(), 40);
    share_->move(save_->x() - 10 - share_->width(), 40);
    if (previous_ != nullptr) {
        const int top = height() / 2 - 25;
        previous_->move(w - 10 - previous_->width(), top);
        next_->move(10, top);
    }
}

// Keeps the page as large as the window it covers, since no layout does. The event is passed on,
// so the window still handles its own resize.
bool MediaViewerPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

// Returns null without a context or addresses. The window owns the page, and the page deletes
// itself on closing, so a kept pointer must not be used after that.
MediaViewerPage *openMediaViewerPage(QWidget *context, const QStringList &addresses, int start,
                                     const media::ViewerMedia &media) {
    if (context == nullptr || addresses.isEmpty()) return nullptr;
    QWidget *window = context->window();
    auto *page = new MediaViewerPage(addresses, start, media, window);
    window->installEventFilter(page);
    page->setGeometry(window->rect());
    page->raise();
    page->show();
    // Key events go to the focused widget, so the arrows and Escape depend on this.
    page->setFocus(Qt::OtherFocusReason);
    return page;
}

// ---- MediaThumbnail ----

MediaThumbnail::MediaThumbnail(QStringList addresses, int position, media::ViewerMedia media, QWidget *parent)
    : QWidget(parent), addresses_(std::move(addresses)), position_(position), media_(std::move(media)) {
    setFixedHeight(kHeight);
    setMinimumWidth(40);
    setCursor(Qt::PointingHandCursor);
    // value() returns an empty string for a position outside the list, where at() would not be
    // allowed.
    const QString address = addresses_.value(position_);
    picture_ = isImagePath(address);
    if (picture_) {
        media::loadViewerImage(media_, address, this, [this](const QImage &image) {
            image_ = image;
            update();
        });
    }
}

void MediaThumbnail::open() {
    // The viewer gets the whole list, so the user can page on from this thumbnail to its
    // neighbours.
    viewer_ = openMediaViewerPage(this, addresses_, position_, media_);
}

void MediaThumbnail::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 5, 5);
    p.setClipPath(clip);
    if (!picture_) {
        p.fillRect(rect(), Qt::black);
        paintIcon(p, QRectF(width() / 2.0 - 22.5, height() / 2.0 - 22.5, 45, 45), AppIcon::play, Qt::white);
        return;
    }
    // The grey stands in while the picture loads and stays if it cannot be decoded.
    p.fillRect(rect(), QColor(0xee, 0xee, 0xee));
    if (image_.isNull()) return;
    // Cover fit: the picture fills the cell, cut at its longer side.
    const QSizeF scaled = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    // In a 100 x 100 cell a 400 x 200 picture becomes 200 x 100 and starts at x -50; the clip cuts
    // both sides.
    const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                        scaled.height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, image_);
}

void MediaThumbnail::mousePressEvent(QMouseEvent *event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void MediaThumbnail::mouseReleaseEvent(QMouseEvent *event) {
    if (pressed_ && rect().contains(event->position().toPoint())) open();
    pressed_ = false;
}

QWidget *makeMediaThumbnailGrid(const QStringList &addresses, const media::ViewerMedia &media, QWidget *parent) {
    auto *grid = new QWidget(parent);
    auto *l = new QGridLayout(grid);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    for (int i = 0; i < addresses.size(); ++i) l->addWidget(new MediaThumbnail(addresses, i, media, grid), i / 3, i % 3);
    // Rounds up: 7 addresses give 3 rows, and the cells 7 and 8 are filled with spacers. An empty
    // list gives 0 rows.
    const int rows = (int(addresses.size()) + 2) / 3;
    for (int c = 0; c < 3; ++c) l->setColumnStretch(c, 1);
    // The short last row keeps its cells as wide as the others.
    for (int i = int(addresses.size()); i < rows * 3; ++i) l->addItem(new QSpacerItem(0, MediaThumbnail::kHeight), i / 3, i % 3);
    // Rows keep their height; extra room goes below them.
    l->setRowStretch(rows, 1);
    return grid;
}

}  // namespace kelvaro
