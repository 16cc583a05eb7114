#pragma once
// `MediaViewer`: the attachment of an image or video note shown over the whole window. It grows
// out of the tapped box, blacks out the window, offers download, share and back, and hides its
// controls after 3 s without pointer movement. Each image or video bubble owns one.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "common/media/viewer_media.h"

class QVariantAnimation;

namespace kelvaro {

class RoundIconButton;

class MediaViewer;

// The viewer's layer in the window: it covers the window while the viewer is open.
class MediaViewerLayer : public QWidget {
    Q_OBJECT
public:
    MediaViewerLayer(MediaViewer *viewer, QWidget *window);
    QWidget *item() const { return item_; }
    QWidget *topBar() const { return topBar_; }
    RoundIconButton *downloadButton() const { return download_; }
    RoundIconButton *shareButton() const { return share_; }
    RoundIconButton *backButton() const { return back_; }
    RoundIconButton *leftStep() const { return leftStep_; }
    RoundIconButton *rightStep() const { return rightStep_; }
    // Lays the item and the controls out for the viewer's state.
    void rebuild();
    void placeItem(const QRect &rect);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class MediaViewer;
    MediaViewer *viewer_;
    QWidget *item_ = nullptr;
    QWidget *topBar_;
    RoundIconButton *download_;
    RoundIconButton *share_;
    RoundIconButton *back_;
    RoundIconButton *leftStep_;
    RoundIconButton *rightStep_;
    bool pressed_ = false;
};

class MediaViewer : public QObject {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 250;
    static constexpr int kExpandDelayMs = 10;
    static constexpr int kExpansionMs = 400;
    static constexpr int kControlsMs = 3000;
    // The desktop keeps 50 free under an expanded item.
    static constexpr int kDesktopBottom = 50;

    // `initMediaNoteState`: nothing open yet.
    explicit MediaViewer(media::ViewerMedia media, std::function<void()> onClosed = {}, QObject *parent = nullptr);
    ~MediaViewer() override;

    // `openMediaViewerOverlay`: grows from the box (its top-left at `boxPosition` on the screen
    // of `context`'s window) to the whole window. Nothing shows when the opener is not shown.
    void open(QWidget *context, const QStringList &items, QPoint boxPosition, QSize boxSize);
    // `closeMediaViewer`: fades out, then leaves the window.
    void close();
    // `closeViewerOverlayOnPop`: the opener goes; the layer leaves at once when it is in.
    void removeAtOnce();

    void toggleViewerControls();
    void toggleViewerExpanded();
    // Every opening passes one item; a step changes nothing.
    void stepMediaViewer(int step);
    // The key handler; true when the key was the viewer's.
    bool handleViewerKey(QKeyEvent *event);
    // Pointer movement: the controls show and the 3 s start again.
    void pointerMoved();
    void restartControlsTimer();
    // The time without pointer movement before the controls hide (3 s unless set).
    void setControlsTimeoutMs(int ms) { controlsTimer_.setInterval(ms); }

    void saveViewedMediaAfterDelay();
    void shareViewedMedia();
    // The top bar's download and share, handed in by the host; unset, the viewer saves into
    // Downloads after 300 ms and shares from the caches. Each is given the item in view.
    void setTopBarActions(std::function<void(const QString &)> download, std::function<void(const QString &)> share);

    const QStringList &items() const { return items_; }
    int currentIndex() const { return 0; }
    bool isOpen() const;
    bool closing() const { return closing_; }
    bool expanded() const { return expanded_; }
    bool controlsHidden() const { return controlsHidden_; }
    bool controlsTimerActive() const { return controlsTimer_.isActive(); }
    int stepRequests() const { return stepRequests_; }
    double fade() const { return fade_; }
    MediaViewerLayer *layer() const { return layer_; }
    QRect boxRect() const { return box_; }
    // Where the item stands for the current `expanded`.
    QRect itemTarget() const;
    const media::ViewerMedia &media() const { return media_; }

signals:
    void changed();

private:
    void setExpanded(bool expanded);
    void animateItem();

    media::ViewerMedia media_;
    std::function<void()> onClosed_;
    std::function<void(const QString &)> downloadAction_;
    std::function<void(const QString &)> shareAction_;
    QStringList items_;
    QPointer<QWidget> context_;
    QPointer<MediaViewerLayer> layer_;
    QRect box_;
    bool closing_ = false;
    bool expanded_ = false;
    bool controlsHidden_ = false;
    int stepRequests_ = 0;
    double fade_ = 0;
    QTimer controlsTimer_;
    QTimer expandTimer_;
    QPointer<QWidget> saveGuard_;
    QVariantAnimation *fadeAnimation_;
    QVariantAnimation *moveAnimation_;
};

// The bubble's opening: the box's rectangle on screen, then the viewer opened from it.
void openMediaViewerOverlay(MediaViewer &viewer, QWidget *box, const QStringList &items);
// The thumbnail's pop callback.
void closeViewerOverlayOnPop(MediaViewer *viewer);

}  // namespace kelvaro
