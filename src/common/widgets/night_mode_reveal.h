#pragma once
// The day/night switch as the desk shows it: the switch itself (the capture, the flip, the
// palette, the animation) is the shell's; this wrapper draws the old picture of the desk over or
// under the live one, cut by a circle that grows from the toggle or shrinks into it. The shell
// hands the kit its switch through the KitHost, with its navigation.
//
//   auto *reveal = new NightModeReveal(page);
//   reveal->setContent(desk);
//   reveal->setToggle(drawerToggle);          // the circle's centre
//   drawerToggle->onTap = [reveal] { reveal->toggle(); };

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "common/kit_host.h"
#include <memory>

class QVariantAnimation;

namespace kelvaro {

class LottieView;

// The shell's switch as the reveal reads it. Flags: the old picture under the live desk (towards
// night), over it (towards day), and the live desk cut to the circle.
class NightSwitch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool running() const = 0;
    virtual bool oldScreenBelow() const = 0;
    virtual bool oldScreenAbove() const = 0;
    virtual bool clipLiveScreen() const = 0;
    virtual const QByteArray &capturedImage() const = 0;
    // The reveal's controller, 0…1.
    virtual QVariantAnimation &animation() = 0;
    // Does nothing while a switch runs.
    virtual QCoro::Task<> toggleNightMode() = 0;

signals:
    void changed();
};

// Makes the switch over the view it captures; none installed (kit tests, no shell): the reveal
// has no switch and its toggle does nothing.

inline constexpr int kNightRevealMs = 400;

class NightModeReveal : public QWidget {
    Q_OBJECT
public:
    explicit NightModeReveal(QWidget *parent = nullptr);
    ~NightModeReveal() override;

    // The desk, filling the wrapper.
    void setContent(QWidget *content);
    QWidget *content() const { return content_; }
    // The toggle the circle grows from; its top-left corner is the centre while none is set.
    void setToggle(QWidget *toggle) { toggle_ = toggle; }
    QWidget *toggleWidget() const { return toggle_; }

    // The toggle's action: one switch at a time.
    void toggle();
    bool busy() const;
    NightSwitch *nightSwitch() const { return switch_; }

    // The circle as it stands: centre, and the controller's value × R.
    QPointF revealCentre() const;
    double revealRadius() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Cover;
    void follow();

    NightSwitch *switch_ = nullptr;
    QPointer<QWidget> content_;
    QPointer<QWidget> toggle_;
    Cover *cover_;
    QImage captured_;
    QByteArray capturedBytes_;
};

// The toggle's animated icon, 40 × 40: the animation file plays once each time it changes
// (the header passes the day-to-night or the night-to-day file by the mode).
class DayNightIcon : public QWidget {
    Q_OBJECT
public:
    explicit DayNightIcon(const QString &animationPath, bool repeat = false, QWidget *parent = nullptr);
    void setAnimation(const QString &animationPath);
    const QString &animationPath() const { return path_; }
    LottieView *player() const { return player_; }

private:
    QString path_;
    LottieView *player_;
};

// "anim_day_night.json" by night, "anim_night_day.json" by day, under the assets' "/lottie/".
QString dayNightAnimationPath(const QString &assetsFolder, bool night);

}  // namespace kelvaro
