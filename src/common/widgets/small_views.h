#pragma once
// Small views hosts place inside their own layouts.

#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "common/widgets/icons.h"

class QVariantAnimation;

namespace kelvaro {

// Slides the old child out and the new one in when the key value changes.
class KeyedSwitcher : public QWidget {
    Q_OBJECT
public:
    explicit KeyedSwitcher(QWidget *parent = nullptr);
    // Shows the child under the key; the same key keeps the current child and drops the new one.
    void setChild(const QVariant &key, QWidget *child);
    QVariant key() const { return key_; }
    QWidget *child() const { return current_; }
    bool isSwitching() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QVariant key_;
    QPointer<QWidget> current_;
    QPointer<QWidget> outgoing_;
    QVariantAnimation *in_;
    QVariantAnimation *out_;
};

// A ring that fills towards the progress value, 100 × 100.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(double maximum, QWidget *parent = nullptr);
    double maximum() const { return maximum_; }
    // The live progress value: clamped into [0, maximum]; the ring runs on when it grows.
    void setProgress(double value);
    double animatedValue() const { return value_; }
    // The arc's sweep in radians for the current value: 0 at 0, else 2π × fraction − 0.04 (≥ 0.015).
    double sweep() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double maximum_;
    double value_ = 0;
    QVariantAnimation *anim_;
};

// The child, filling the wrapper, clipped to it.
class PointerWrapper : public QWidget {
    Q_OBJECT
public:
    explicit PointerWrapper(QWidget *child, QWidget *parent = nullptr);
};

// Runs the start action when a second pointer goes down and the end action when fewer than two remain.
class TwoFingerDetector : public QWidget {
    Q_OBJECT
public:
    TwoFingerDetector(QWidget *child, std::function<void()> onStart, std::function<void()> onEnd,
                      QWidget *parent = nullptr);
    void pointerDown(int id);
    void pointerUp(int id);
    int pointersDown() const { return int(pointers_.size()); }

protected:
    bool event(QEvent *event) override;

private:
    std::vector<int> pointers_;
    std::function<void()> onStart_;
    std::function<void()> onEnd_;
};

// The glyph of a media toggle with rings that pulse while it is on.
class MediaToggleGlyph : public QWidget {
    Q_OBJECT
public:
    MediaToggleGlyph(bool on, QColor base, QWidget *parent = nullptr);
    void setOn(bool on);
    bool isOn() const { return on_; }
    bool isPulsing() const;
    AppIcon glyph() const;
    QColor glyphColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool on_;
    QColor base_;
    QVariantAnimation *pulse_;
};

// Fills itself with a rounded rectangle. The colour is one of the palette's, read at each paint,
// so the box follows the theme.
class RoundedBox : public QWidget {
public:
    RoundedBox(double radius, const QColor &colour, QWidget *parent = nullptr);
    RoundedBox(double radius, QColor &&colour, QWidget *parent = nullptr) = delete;  // it would dangle

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double radius_;
    const QColor &colour_;
};

// A round badge whose width animates between 0 (hidden) and 25 (shown).
class RevealBadge : public QWidget {
    Q_OBJECT
public:
    RevealBadge(bool shown, QColor colour, std::function<void()> action, AppIcon glyph,
                QWidget *parent = nullptr);
    void setShown(bool shown);
    bool isShown() const { return shown_; }
    double badgeWidth() const { return width_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool shown_;
    QColor colour_;
    std::function<void()> action_;
    AppIcon glyph_;
    double width_;
    QVariantAnimation *anim_;
};

}  // namespace kelvaro
