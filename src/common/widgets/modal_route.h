#pragma once
// An overlay that covers its host window and holds a panel above a barrier: the base of the
// search dialog and of the bottom sheets. Closing runs the exit transition, then removes it.

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QVariantAnimation;

namespace kelvaro {

class ModalRoute : public QWidget {
    Q_OBJECT
public:
    ModalRoute(QWidget *host, int enterMs, int exitMs);

    QWidget *panel() const { return panel_; }
    bool isClosing() const { return closing_; }
    // 0 when closed, 1 when open.
    double progress() const { return progress_; }
    bool barrierDismissible() const { return dismissible_; }
    void setBarrierDismissible(bool on) { dismissible_ = on; }
    QColor barrierColour() const { return barrier_; }
    void setBarrierColour(const QColor &c) { barrier_ = c; }

    // Starts the entry transition.
    void open();
    // Pops the route with a result; the exit transition follows and then the overlay goes.
    void close(const QVariant &result = {});

signals:
    // Emitted once, when the route is popped (before the exit transition).
    void finished(const QVariant &result);

protected:
    virtual QRect panelRect() const = 0;
    // Draws the panel's snapshot while the transition runs.
    virtual void paintTransition(QPainter &painter, const QPixmap &snapshot, double progress) = 0;
    virtual void paintBackdrop(QPainter &painter, double progress);
    void relayout();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void animateTo(double target, int ms);
    // Ends the exit transition at once.
    void finishNow();
    void takeSnapshot();

    QPointer<QWidget> host_;
    QWidget *panel_;
    QVariantAnimation *anim_;
    int enterMs_;
    int exitMs_;
    double progress_ = 0;
    bool closing_ = false;
    bool dismissible_ = true;
    QColor barrier_;
    QPixmap snapshot_;
};

// Pops the route nearest to the widget (its first ModalRoute ancestor); false when there is none.
bool popNearestRoute(QWidget *from, const QVariant &result = {});

// The host a modal route opens over: the top-level window of the context.
QWidget *routeHostOf(QWidget *context);

}  // namespace kelvaro
