/*
 * Draws a captured picture of the old look over the live content, cut by a circle, while a switch
 * supplied by the kit host animates. The switch's changed signal leads to follow(), which decodes
 * or drops the picture, and each new animation value repaints the cover. The cover keeps no
 * picture or circle of its own but reads them from the reveal when it paints. A separate small
 * widget plays the toggle's icon animation and restarts it when the file changes.
 */
#include "common/widgets/night_mode_reveal.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

#include "common/kit_host.h"
#include "common/widgets/lottie_view.h"
#include "common/widgets/palette.h"

namespace kelvaro {

// Drawn over the live desk: the old picture around the growing circle (towards night), or
// inside the shrinking one (towards day). Clear between switches.
class NightModeReveal::Cover : public QWidget {
public:
    explicit Cover(NightModeReveal *reveal) : QWidget(reveal), reveal_(reveal) {
        // The cover lies above the content even between switches, so mouse events have to pass
        // through it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        NightSwitch *s = reveal_->switch_;
        const QImage &old = reveal_->captured_;
        if (s == nullptr || old.isNull()) return;
        // A widget on top cannot paint beneath the desk, so the picture below is imitated by
        // painting it everywhere except in the circle. That needs the live screen to be clipped as
        // well.
        const bool below = s->oldScreenBelow() && s->clipLiveScreen();
        const bool above = s->oldScreenAbove();
        if (!below && !above) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        const double r = reveal_->revealRadius();
        circle.addEllipse(reveal_->revealCentre(), r, r);
        QPainterPath area;
        // When both flags hold, the picture above wins and is painted inside the circle.
        if (above) {
            area = circle;
        } else {
            // The live desk (under this cover) shows through the circle.
            area.addRect(QRectF(rect()));
            area = area.subtracted(circle);
        }
        QBrush picture(old);
        // A capture made at another pixel ratio still fills the view.
        QTransform scale;
        // A capture 1600 pixels wide on a cover 800 wide is scaled by 800 / 1600 = 0.5.
        scale.scale(double(width()) / std::max(1, old.width()), double(height()) / std::max(1, old.height()));
        picture.setTransform(scale);
        p.fillPath(area, picture);
    }

private:
    NightModeReveal *reveal_;
};

NightModeReveal::NightModeReveal(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("nightModeReveal"));
    cover_ = new Cover(this);
    // Without a factory switch_ stays null, which the methods below check before they use it.
    if (const NightSwitchFactory &factory = kitHost().nightSwitch) switch_ = factory(this, this);
    if (switch_) {
        switch_->animation().setDuration(kNightRevealMs);
        connect(switch_, &NightSwitch::changed, this, &NightModeReveal::follow);
        connect(&switch_->animation(), &QVariantAnimation::valueChanged, cover_,
                qOverload<>(&QWidget::update));
    }
}

NightModeReveal::~NightModeReveal() = default;

void NightModeReveal::setContent(QWidget *content) {
    content_ = content;
    if (!content) return;
    // setParent() hides the widget and puts it above its new siblings, so it must be shown again
    // and the cover raised over it.
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
    cover_->raise();
}

void NightModeReveal::resizeEvent(QResizeEvent *) {
    if (content_) content_->setGeometry(rect());
    cover_->setGeometry(rect());
    cover_->raise();
}

void NightModeReveal::toggle() {
    if (switch_ == nullptr || switch_->running()) return;
    // The reveal follows the switch through its signals and not through the task returned here.
    switch_->toggleNightMode();
}

bool NightModeReveal::busy() const {
    return switch_ != nullptr && switch_->running();
}

void NightModeReveal::follow() {
    if (switch_ == nullptr) return;
    // The bytes are compared first, so the picture is decoded once per capture and not at each
    // changed signal.
    if (switch_->capturedImage() != capturedBytes_) {
        capturedBytes_ = switch_->capturedImage();
        captured_ = QImage();
        // A failed capture leaves no picture; the switch still completes.
        if (!capturedBytes_.isEmpty()) captured_.loadFromData(capturedBytes_);
    }
    // Once the switch rests, dropping the picture makes the cover paint nothing and frees the
    // memory.
    if (!switch_->running()) {
        captured_ = QImage();
        capturedBytes_.clear();
    }
    cover_->raise();
    cover_->update();
}

QPointF NightModeReveal::revealCentre() const {
    if (!toggle_ || !toggle_->isVisible()) return {0, 0};
    // Both corners are mapped through the window, so the toggle need not be inside the reveal,
    // only in the same window.
    const QPoint corner = toggle_->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
    return QPointF(corner) + QPointF(toggle_->width() / 2.0, toggle_->height() / 2.0);
}

double NightModeReveal::revealRadius() const {
    if (switch_ == nullptr) return 0;
    // The full radius is the distance to the farther bottom corner. In a 400 × 300 view with the
    // centre at (0, 0) the corners are 300 and 500 away, so an animation value of 0.5 gives a
    // radius of 250.
    const QPointF c = revealCentre();
    const double toLeft = std::hypot(c.x(), height() - c.y());
    const double toRight = std::hypot(width() - c.x(), height() - c.y());
    return switch_->animation().currentValue().toDouble() * std::max(toLeft, toRight);
}

DayNightIcon::DayNightIcon(const QString &animationPath, bool repeat, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dayNightIcon"));
    setFixedSize(40, 40);
    // The player starts with an empty path; setAnimation() below then loads and starts the file,
    // as for any later change.
    player_ = new LottieView(QString(), this);
    player_->setGeometry(rect());
    player_->setRepeat(repeat);
    player_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAnimation(animationPath);
}

// A repeated path is ignored only while its file is loaded, so one that did not load is tried
// again at the next call.
void DayNightIcon::setAnimation(const QString &animationPath) {
    // Acted on again whenever the file changes.
    if (animationPath == path_ && player_->isLoaded()) return;
    path_ = animationPath;
    player_->setPath(animationPath);
    player_->restart();
}

QString dayNightAnimationPath(const QString &assetsFolder, bool night) {
    return assetsFolder + (night ? QStringLiteral("/lottie/anim_day_night.json")
                                 : QStringLiteral("/lottie/anim_night_day.json"));
}

}  // namespace kelvaro
