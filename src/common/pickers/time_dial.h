#pragma once
// `TimeDial`: the clock face of the time picker. Twelve labels on a circle, a selector pointing
// at the chosen hour or minute, and pointer handling that turns an angle into a time.
// Angles: 0 points right and grows counter-clockwise; the top is π/2.

#include <QTime>
#include <QWidget>

class QVariantAnimation;

namespace kelvaro::pickers {

enum class TimeDialMode { hour, minute };

class TimeDial : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabelInset = 28;
    static constexpr int kSelectorRadius = 24;

    TimeDial(QTime selectedTime, TimeDialMode mode, bool use24HourDials, QWidget *parent = nullptr);

    // A new selection from the host: the dial turns to it unless the user is dragging.
    void setSelectedTime(QTime time);
    void setMode(TimeDialMode mode);

    QTime selectedTime() const { return selected_; }
    TimeDialMode mode() const { return mode_; }
    bool use24HourDials() const { return use24_; }
    qreal theta() const { return theta_; }
    bool dragging() const { return dragging_; }
    bool animating() const;

    qreal thetaForTime(QTime time) const;
    QTime timeForTheta(qreal theta, bool roundMinutes) const;
    static qreal thetaForTime(QTime time, TimeDialMode mode, bool use24HourDials);
    static QTime timeForTheta(qreal theta, bool roundMinutes, TimeDialMode mode, bool use24HourDials,
                              QTime selected);
    // The point of the label circle at an angle, in the dial's coordinates.
    QPointF pointAt(qreal theta) const;

    QSize sizeHint() const override { return {256, 256}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

signals:
    void timeChanged(QTime time);
    void hourChosen();
    void announced(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    qreal touchAngle(QPointF point) const;
    void notifyIfChanged(bool roundMinutes);
    void animateTo(qreal target);
    void panStart(QPointF point);
    void panEnd();
    void tap(QPointF point);
    void drawLabels(QPainter &painter, const QColor &color) const;

    QTime selected_;
    TimeDialMode mode_;
    bool use24_;
    qreal theta_ = 0;
    bool dragging_ = false;
    bool pressed_ = false;
    QPointF pressPoint_;
    QVariantAnimation *animation_ = nullptr;
};

}  // namespace kelvaro::pickers
