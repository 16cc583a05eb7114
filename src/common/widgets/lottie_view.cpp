/*
 * Plays a Lottie animation by rendering the current frame with rlottie at each paint. Both loaders
 * pass their handle to adopt, which replaces the old animation, rewinds and sets the timer to the
 * frame rate. The timer only advances the frame number and asks for a repaint; it is stopped while
 * the widget is hidden.
 */
#include "common/widgets/lottie_view.h"

#include <rlottie_capi.h>

#include <QFile>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace kelvaro {

struct LottieView::Animation {
    Lottie_Animation *handle = nullptr;
    size_t frames = 0;
    double fps = 30;
    size_t width = 0;
    size_t height = 0;
    ~Animation() {
        if (handle) {
            lottie_animation_destroy(handle);
        }
    }
};

LottieView::LottieView(const QString &path, QWidget *parent) : QWidget(parent) {
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (!animation_) return;
        // With 60 frames, frame 59 is the last: without repeat the timer stops there, with repeat
        // the next frame is 0.
        if (frame_ + 1 >= animation_->frames && !repeat_) {
            timer_->stop();
            return;
        }
        frame_ = (frame_ + 1) % animation_->frames;
        update();
    });
    setPath(path);
}

// Takes ownership of the handle; null clears the view. A handle with no frames is destroyed with
// the local Animation, so a loaded animation has at least one frame and the modulo in the timer
// never divides by zero.
void LottieView::adopt(void *raw) {
    auto *handle = static_cast<Lottie_Animation *>(raw);
    animation_.reset();
    frame_ = 0;
    timer_->stop();
    if (handle != nullptr) {
        auto anim = std::make_unique<Animation>();
        anim->handle = handle;
        anim->frames = lottie_animation_get_totalframe(anim->handle);
        anim->fps = lottie_animation_get_framerate(anim->handle);
        lottie_animation_get_size(anim->handle, &anim->width, &anim->height);
        if (anim->frames > 0) animation_ = std::move(anim);
    }
    if (animation_) {
        // 30 frames a second gives 33 ms. Rates below 1 count as 1, which also avoids dividing by
        // zero.
        timer_->setInterval(int(std::lround(1000.0 / std::max(1.0, animation_->fps))));
        if (isVisible()) timer_->start();
    }
    update();
}

bool LottieView::setPath(const QString &path) {
    Lottie_Animation *handle = nullptr;
    if (!path.isEmpty() && QFile::exists(path))
        handle = lottie_animation_from_file(QFile::encodeName(path).constData());
    adopt(handle);
    return isLoaded();
}

bool LottieView::setData(const QByteArray &json, const QString &key) {
    Lottie_Animation *handle = nullptr;
    if (!json.isEmpty()) {
        const QByteArray text = json + '\0';
        handle = lottie_animation_from_data(text.constData(), key.toUtf8().constData(), "");
    }
    adopt(handle);
    return isLoaded();
}

void LottieView::restart() {
    frame_ = 0;
    if (animation_ && isVisible()) timer_->start();
    update();
}

size_t LottieView::frameCount() const {
    return animation_ ? animation_->frames : 0;
}

// Defined here because the unique_ptr needs the complete Animation type to delete it.
LottieView::~LottieView() = default;

void LottieView::showEvent(QShowEvent *) {
    // A single run that has reached its last frame stays there when shown again.
    if (animation_ && (repeat_ || frame_ + 1 < animation_->frames)) {
        timer_->start();
    }
}

void LottieView::hideEvent(QHideEvent *) {
    timer_->stop();
}

void LottieView::paintEvent(QPaintEvent *) {
    if (!animation_ || width() <= 0 || height() <= 0) {
        return;
    }
    // Fitted whole into the box, centred.
    const double aw = std::max<size_t>(1, animation_->width);
    const double ah = std::max<size_t>(1, animation_->height);
    // The smaller ratio keeps the whole picture inside: 200 by 100 in a 100 by 100 box is scaled
    // by 0.5 to 100 by 50 and drawn 25 pixels down.
    const double scale = std::min(width() / aw, height() / ah);
    const int w = std::max(1, int(aw * scale));
    const int h = std::max(1, int(ah * scale));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    lottie_animation_render(animation_->handle, frame_, reinterpret_cast<uint32_t *>(image.bits()), size_t(w),
                            size_t(h), size_t(image.bytesPerLine()));
    QPainter p(this);
    p.drawImage(QPoint((width() - w) / 2, (height() - h) / 2), image);
}

}  // namespace kelvaro
