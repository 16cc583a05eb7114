/*
 * Paints one photo or video tile in layers and keeps it in step with its upload. The item in
 * settings_ decides which layers show, while state_ supplies the byte counts and signals changes;
 * stateChanged then starts or stops the spinner, looks again for the picture and repaints. Loading
 * turns the item into a key and fills source_ when that key changes, and paintEvent derives from
 * it picture_, the copy fitted to the tile. Mouse releases are sorted into remove, retry and plain
 * tap, in that order.
 */
#include "common/widgets/media/media_upload_tile.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <utility>

#include "common/widgets/app_text.h"
#include "common/widgets/icons.h"
#include "common/widgets/palette.h"

namespace kelvaro {

namespace {

const QColor kRingGreen{0x4C, 0xAF, 0x50};
const QColor kFailureTint{0xB7, 0x1C, 0x1C, 204};  // 80 %
const QColor kRemoveRed{0xF4, 0x43, 0x36};
const QColor kCoverShade{0, 0, 0, 179};  // 70 %

// A radius of zero or less gives the plain rectangle, whichever corners were asked for. With
// bottomOnly the square covers the upper half and fills in the top corners: for a strip 40 high it
// spans 0 to 20, so the lower two corners stay round.
QPainterPath roundedPath(const QRectF &rect, double radius, bool topOnly = false, bool bottomOnly = false) {
    QPainterPath path;
    if (radius <= 0) {
        path.addRect(rect);
        return path;
    }
    if (!topOnly && !bottomOnly) {
        path.addRoundedRect(rect, radius, radius);
        return path;
    }
    // Only one pair of corners rounded: a rounded rectangle joined with a square half.
    path.addRoundedRect(rect, radius, radius);
    QRectF square = rect;
    if (bottomOnly) square.setBottom(rect.top() + rect.height() / 2);
    if (topOnly) square.setTop(rect.top() + rect.height() / 2);
    QPainterPath half;
    half.addRect(square);
    return path.united(half);
}

}  // namespace

// settings_ is declared before state_ in the class, so it is already filled when state_ is built
// from its item. The parameter has been moved from by then and must not be read in the body.
MediaUploadTile::MediaUploadTile(MediaUploadTileSettings settings, QWidget *parent)
    : QWidget(parent),
      settings_(std::move(settings)),
      state_(new MediaUploadTileState(settings_.item, settings_.uploadKind, this)),
      spinner_(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    spinner_->setStartValue(0.0);
    spinner_->setEndValue(360.0);
    spinner_->setDuration(1000);
    spinner_->setLoopCount(-1);
    // A tick repaints just the ring's square, widened by 2 for its smoothed edge, instead of the
    // whole tile.
    connect(spinner_, &QVariantAnimation::valueChanged, this, [this] {
        if (showsRing()) update(ringRect().adjusted(-2, -2, 2, 2));
    });
    connect(state_, &MediaUploadTileState::changed, this, &MediaUploadTile::stateChanged);
    linkUp();
    loadPicture();
    stateChanged();
}

// state_ is a child object and is deleted later, by the base class, so it is told here while the
// tile is still whole.
MediaUploadTile::~MediaUploadTile() {
    // Reports that arrive from here on change nothing.
    state_->unmount();
}

// settings_ is replaced first because the calls below read it. The second loadPicture, inside
// stateChanged, finds an unchanged key and returns at once.
void MediaUploadTile::setSettings(MediaUploadTileSettings settings) {
    settings_ = std::move(settings);
    state_->setUploadKind(settings_.uploadKind);
    state_->setItem(settings_.item);
    linkUp();
    loadPicture();
    stateChanged();
}

void MediaUploadTile::linkUp() {
    if (settings_.link) settings_.link->tile = state_;
}

// A circle is clipped by its ellipse in paintEvent, so its cover strip needs no rounded corners of
// its own.
double MediaUploadTile::radius() const {
    return settings_.shape == MediaTileShape::circle ? 0 : kRadius;
}

// Picks one source in a fixed order: local file, url, bytes, placeholder. An item with both a
// local path and a url uses the file while it exists on disk and falls back to the url once it is
// gone. An item that is no image gets an empty key and loads nothing.
void MediaUploadTile::loadPicture() {
    const MediaItemRef &item = settings_.item;
    // A picked picture keeps showing its local file after its upload: the same picture, no download.
    const bool local = item && item->localUrl && !item->localUrl->isEmpty() &&
                       (!item->url || QFileInfo::exists(*item->localUrl));
    QString key;
    if (item && item->isImage) {
        if (local) {
            key = QStringLiteral("file:") + *item->localUrl;
        } else if (item->url) {
            key = QStringLiteral("url:") + *item->url;
        } else if (item->bytes) {
            // The hash stands for the content, so a new item with equal bytes is not decoded
            // again.
            key = QStringLiteral("bytes:") + QString::number(qHash(*item->bytes));
        } else if (item->placeHolder && !item->placeHolder->isEmpty()) {
            key = QStringLiteral("asset:") + *item->placeHolder;
        }
    }
    // stateChanged comes through here on each report, so an unchanged key has to end the call
    // before anything is read from disk or requested again.
    if (key == pictureKey_) return;
    pictureKey_ = key;
    source_ = QImage();
    picture_ = QImage();
    if (key.isEmpty()) {
        update();
        return;
    }
    // These branches follow the same order as the key above. Change both chains together, or the
    // key would name another source than the one loaded.
    if (local) {
        readPicture(*item->localUrl);
    } else if (item->url) {
        if (settings_.loadImage) {
            // The answer may come after the tile is gone or shows another item. The guarded
            // pointer covers the first case, and comparing the key of the request with the current
            // one covers the second.
            const QString wanted = key;
            QPointer<MediaUploadTile> self(this);
            settings_.loadImage(*item->url, this, [self, wanted](const QString &path) {
                if (!self || self->pictureKey_ != wanted || path.isEmpty()) return;
                self->readPicture(path);
                self->update();
            });
        }
    } else if (item->bytes) {
        source_ = QImage::fromData(*item->bytes);
    } else if (item->placeHolder) {
        source_ = QImage(*item->placeHolder);
    }
    update();
}

void MediaUploadTile::readPicture(const QString &path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Large photos are decoded at a reduced size: the tile never shows more.
    const QSize full = reader.size();
    // A photo of 4000 x 3000 is decoded at 800 x 600. When the reader cannot tell the size
    // beforehand, full is invalid and the picture is read at its own size.
    if (full.isValid() && (full.width() > 800 || full.height() > 800)) {
        reader.setScaledSize(full.scaled(800, 800, Qt::KeepAspectRatio));
    }
    source_ = reader.read();
    picture_ = QImage();
}

void MediaUploadTile::stateChanged() {
    // A running spinner is left alone, since starting it again on each progress report would throw
    // the ring back to its first angle.
    if (showsRing()) {
        if (spinner_->state() != QAbstractAnimation::Running) spinner_->start();
    } else {
        spinner_->stop();
    }
    // The url may have arrived: keep the picture source in step.
    loadPicture();
    update();
}

bool MediaUploadTile::showsPicture() const {
    return settings_.item && settings_.item->isImage;
}
bool MediaUploadTile::showsVideoFace() const {
    return settings_.item && !settings_.item->isImage;
}
bool MediaUploadTile::showsSizeLine() const {
    return settings_.item && settings_.item->uploadStatus == mediaUploading;
}
QString MediaUploadTile::sizeLineText() const {
    return uploadSizeLine(state_->sentBytes(), state_->totalBytes(), state_->isCompressing());
}
bool MediaUploadTile::showsFailureOverlay() const {
    return settings_.item && settings_.item->uploadStatus == mediaUploadFailed;
}
// Unlike the size line, the ring also needs a local path, so an uploading item without one shows
// the line alone.
bool MediaUploadTile::showsRing() const {
    return settings_.item && settings_.item->uploadStatus == mediaUploading && settings_.item->localUrl;
}
double MediaUploadTile::ringValue() const {
    return uploadRingValue(state_->sentBytes(), state_->totalBytes());
}
bool MediaUploadTile::showsRemoveButton() const {
    return settings_.item && settings_.item->removable && settings_.item->uploadStatus != mediaUploadDone;
}
bool MediaUploadTile::showsCoverStrip() const {
    return settings_.isCover;
}

// For a tile 120 wide the button starts at x 85 and ends 5 short of the right edge. Painting and
// hit testing both use this rectangle.
QRect MediaUploadTile::removeButtonRect() const {
    return {width() - kInset - kRemoveSide, kInset, kRemoveSide, kRemoveSide};
}
QRect MediaUploadTile::ringRect() const {
    return {kInset, kInset, kRingSide, kRingSide};
}

// Without onUploadDone nothing happens, not even onUploadStarted. With it, onUploadStarted runs
// even if the link or the runner is missing.
void MediaUploadTile::startMediaUpload() {
    if (!settings_.onUploadDone) return;
    if (settings_.onUploadStarted) settings_.onUploadStarted();
    if (settings_.link && settings_.upload) {
        // The closure holds its own copy of the callback and no pointer to the tile, so the result
        // can be delivered after the tile is gone or has new settings.
        MediaUploadDone done = settings_.onUploadDone;
        settings_.upload(settings_.link, [done](const std::optional<QString> &key) { done(key); });
    }
}

// The cancel mark is set before the callback, while the item is still at hand. The local copy
// keeps the function object alive if the callback deletes the tile, and no member may be touched
// after the call.
void MediaUploadTile::removeTapped() {
    if (settings_.item && settings_.item->uploading) settings_.item->cancelRequested = true;
    // The callback may drop this tile.
    std::function<void()> onRemove = settings_.onRemove;
    if (onRemove) onRemove();
}

void MediaUploadTile::resizeEvent(QResizeEvent *event) {
    picture_ = QImage();
    QWidget::resizeEvent(event);
}

void MediaUploadTile::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        pressAt_ = event->globalPosition().toPoint();
    }
    event->accept();
}

// A click counts when press and release both fall on the tile. The remove button is tested before
// the failure overlay, so a failed item can still be removed; elsewhere a failed tile takes the
// click as a retry and onTap is not called.
void MediaUploadTile::mouseReleaseEvent(QMouseEvent *event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (!wasPressed || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    const QPoint at = event->position().toPoint();
    if (showsRemoveButton() && removeButtonRect().contains(at)) {
        removeTapped();
        return;
    }
    if (showsFailureOverlay()) {
        startMediaUpload();
        return;
    }
    if (settings_.onTap) settings_.onTap(pressAt_);
}

void MediaUploadTile::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    const double r = radius();
    const QPainterPath shape = settings_.shape == MediaTileShape::circle ? [&] {
        QPainterPath path;
        path.addEllipse(box);
        return path;
    }()
                                                                         : roundedPath(box, r);
    // The clip holds for the layers up to restore, so the tint, the strip and the picture end at
    // the tile's outline.
    p.save();
    p.setClipPath(shape);

    // 1. picture, 2. video face
    if (showsPicture() && !source_.isNull()) {
        // The fitted copy is kept between paints and rebuilt when the size in device pixels
        // differs, which also catches a move to a screen with another pixel ratio.
        if (picture_.isNull() || picture_.size() != size() * devicePixelRatioF()) {
            const QSize target = size() * devicePixelRatioF();
            const Qt::AspectRatioMode mode = settings_.fit == MediaTileFit::cover ? Qt::KeepAspectRatioByExpanding
                                                                                  : Qt::KeepAspectRatio;
            // A 400 x 200 source on a 120 x 120 target becomes 240 x 120 for cover, drawn at x -60
            // so both sides are cut. For contain it becomes 120 x 60, drawn at y 30 with
            // transparent bands.
            const QImage scaled = source_.scaled(target, mode, Qt::SmoothTransformation);
            picture_ = QImage(target, QImage::Format_ARGB32_Premultiplied);
            picture_.fill(Qt::transparent);
            QPainter fit(&picture_);
            fit.drawImage(QPointF((target.width() - scaled.width()) / 2.0, (target.height() - scaled.height()) / 2.0),
                          scaled);
            // Set after the drawing, so the offsets above count device pixels while the finished
            // image covers the tile in logical ones.
            picture_.setDevicePixelRatio(devicePixelRatioF());
        }
        p.drawImage(box.topLeft(), picture_);
    } else if (showsVideoFace()) {
        p.fillPath(shape, Qt::black);
        const QRectF play(box.center().x() - 15, box.center().y() - 15, 30, 30);
        paintIcon(p, play, AppIcon::play, Qt::white);
    }

    // 3. size line
    if (showsSizeLine()) {
        p.setFont(appFont(12));
        p.setPen(Qt::white);
        const QRectF line(box.left(), box.bottom() - 10 - 18, box.width(), 18);
        // A faint shadow keeps white text readable on light photos.
        // Numbers and the unit read left to right on a right-to-left page too.
        const int flags = Qt::AlignCenter | Qt::TextForceLeftToRight;
        p.setPen(QColor(0, 0, 0, 150));
        p.drawText(line.translated(1, 1), flags, sizeLineText());
        p.setPen(Qt::white);
        p.drawText(line, flags, sizeLineText());
    }

    // 4. failure overlay
    if (showsFailureOverlay()) {
        p.fillPath(shape, kFailureTint);
        const QFont font = appFont(12);
        const QFontMetricsF fm(font);
        const double lineH = fm.height();
        // Icon, gap and two text lines are centred as one block. With a line height of 18 the
        // total is 78, so on a tile 120 high it runs from 21 to 99.
        const double total = 30 + 10 + lineH + 2 + lineH;
        double y = box.center().y() - total / 2;
        paintIcon(p, QRectF(box.center().x() - 15, y, 30, 30), AppIcon::refresh, Qt::white);
        y += 30 + 10;
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(box.left(), y, box.width(), lineH), Qt::AlignCenter, kUploadFailedText);
        y += lineH + 2;
        p.drawText(QRectF(box.left(), y, box.width(), lineH), Qt::AlignCenter, kUploadRetryText);
    }

    // 5. progress ring
    if (showsRing()) {
        // Half the pen's width is taken off each side to keep the stroke inside the ring's square.
        const QRectF ring = QRectF(ringRect()).adjusted(1.5, 1.5, -1.5, -1.5);
        const double turn = spinner_->currentValue().toDouble();
        QPen pen(kRingGreen, 3);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // drawArc counts sixteenths of a degree, counterclockwise from three o'clock. The start at
        // 90 is the top, and the negative span runs clockwise: a value of 0.25 gives -1440, a
        // quarter turn.
        const int span = -static_cast<int>(ringValue() * 360 * 16);
        p.drawArc(ring, static_cast<int>((90 - turn) * 16), span);
    }

    // 7. cover strip (under the remove button, which sits at the top anyway)
    if (showsCoverStrip()) {
        const QFont font = appFont(16);
        const double h = QFontMetricsF(font).height() + 6;
        const QRectF strip(box.left(), box.bottom() - h, box.width(), h);
        p.fillPath(roundedPath(strip, r, false, true), kCoverShade);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(strip, Qt::AlignCenter, kCoverStripText);
    }
    p.restore();

    // 6. remove button
    if (showsRemoveButton()) {
        // Drawn after restore because the circle's clip would cut the button, which sits in the
        // corner.
        const QRectF button = removeButtonRect();
        p.setPen(Qt::NoPen);
        p.setBrush(kRemoveRed);
        p.drawEllipse(button);
        paintIcon(p, QRectF(button.center().x() - 9, button.center().y() - 9, 18, 18), AppIcon::deleteIcon, Qt::white);
    }
}

}  // namespace kelvaro
