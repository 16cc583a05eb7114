#pragma once
// Small media views of the notes thread and the media screens: the attachment picture, and the
// pop-in wrapper that brings a view in with a short overshoot.

#include <QGraphicsEffect>
#include <QImage>
#include <QWidget>

#include "common/media/viewer_media.h"

class QVariantAnimation;

namespace kelvaro {

// An attachment picture, 130 high, contain fit.
class AttachmentPictureView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 130;
    AttachmentPictureView(const QString &address, const media::ViewerMedia &media, QWidget *parent = nullptr);
    int sizeValue() const { return kSize; }
    const QImage &image() const { return image_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage image_;
};

// The pop-in curves over the 200 ms (t from 0 to 1): opacity 0 → 1; scale 0 → 1.1 over the first
// 70 % on the cubic (0, 0), (0.58, 1), then 1.1 → 1.0 on an elastic-out of period 0.4.
double popInOpacity(double t);
double popInScale(double t);
// The elastic-out curve (overshoots and settles at 1).
double elasticOut(double t, double period);

class PopInEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    using QGraphicsEffect::QGraphicsEffect;
    void setProgress(double t);
    double progress() const { return t_; }

protected:
    void draw(QPainter *painter) override;

private:
    double t_ = 0;
};

// Brings the child in when made; the effect goes once it has settled.
class PopInWrapper : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 200;
    explicit PopInWrapper(QWidget *child, QWidget *parent = nullptr);
    bool running() const;
    PopInEffect *effect() const { return effect_; }

private:
    PopInEffect *effect_;
    QVariantAnimation *animation_;
};

}  // namespace kelvaro
