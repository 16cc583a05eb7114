#pragma once
// The full-screen viewer of a property file's photos and videos: thumbnails that open it, black
// pages with a zoomable picture or a video each, paging by buttons, keys and swipes, and the
// save and share buttons.

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QTransform>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "common/media/viewer_media.h"

class QGraphicsOpacityEffect;
class QVariantAnimation;
class QLabel;

namespace kelvaro {

class ProgressRing;
class RoundIconButton;
class Tappable;
class TwoFingerDetector;
enum class AppIcon;

// The viewers' round buttons: a white icon on a given background, a pointing hand.
RoundIconButton *viewerIconButton(AppIcon icon, double iconSize, QColor background, int side, QWidget *parent);

// A picture page: centred, contain fit, scale 1 to 4, double tap zooms ×3 at the point.
class ZoomableImageView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kZoomFactor = 3;
    static constexpr double kMinScale = 1;
    static constexpr double kMaxScale = 4;

    ZoomableImageView(QString address, const media::ViewerMedia &media,
                      std::function<void(bool pagingAllowed)> onPagingAllowed, QWidget *parent = nullptr);

    QString address() const { return address_; }
    const QImage &image() const { return image_; }
    bool loaded() const { return loaded_; }
    QTransform transformation() const { return transform_; }
    bool zoomed() const { return zoomed_; }
    int pointersDown() const;
    TwoFingerDetector *fingers() const { return fingers_; }

    // Rounds the picture's corners (0: square).
    void setCornerRadius(double radius);

    // The double tap: keeps the point, then zooms in there or back out.
    void doubleTapAt(QPointF position);
    void toggleDoubleTapZoom();

signals:
    void doubleTapped();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void setScaleAround(double scale, QPointF at);

    QString address_;
    QImage image_;
    bool loaded_ = false;
    QTransform transform_;
    bool zoomed_ = false;
    double cornerRadius_ = 0;
    std::optional<QPointF> lastDoubleTap_;
    std::optional<QPointF> panFrom_;
    TwoFingerDetector *fingers_;
};

// A video page: the download's percentage until the player has a source, then the frame.
class ViewerVideoView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFreeBottom = 60;

    ViewerVideoView(QString address, media::ViewerMedia media, QWidget *parent = nullptr);
    ~ViewerVideoView() override;

    QString address() const { return address_; }
    bool ready() const { return ready_; }
    double percent() const { return percent_; }
    // "42%".
    QString percentText() const;
    media::MediaPlayer *player() const { return player_.get(); }
    // A later source is kept; the player is not opened again.
    void setAddress(const QString &address) { address_ = address; }
    // Starts the opening once (the view does it by itself when first shown).
    void start();

    // A tap on the frame (the bottom 60 stay free).
    std::function<void()> onTap;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setPercent(double percent);
    void setReady();

    QString address_;
    media::ViewerMedia media_;
    bool started_ = false;
    bool ready_ = false;
    double percent_ = 0;
    std::unique_ptr<media::MediaPlayer> player_;
    std::shared_ptr<void> opening_;
    QWidget *progressBox_;
    ProgressRing *ring_;
    QLabel *percentLabel_;
    bool pressed_ = false;
};

// The pages side by side, one in view; a drag moves them when paging is allowed.
class ViewerPager : public QWidget {
    Q_OBJECT
public:
    explicit ViewerPager(QWidget *parent = nullptr);
    void addPage(QWidget *page);
    int count() const { return int(pages_.size()); }
    QWidget *page(int index) const { return pages_.at(std::size_t(index)); }
    // The page in view (rounded while moving).
    int currentPage() const;
    double position() const { return position_; }
    bool animating() const;
    void animateTo(int index, int durationMs);
    void jumpTo(int index);
    bool pagingAllowed = true;

signals:
    void pageChanged(int index);
    void tapped();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setPosition(double position);
    void settle();

    std::vector<QWidget *> pages_;
    double position_ = 0;
    int reported_ = 0;
    QVariantAnimation *slide_;
    std::optional<QPointF> pressAt_;
    double pressPosition_ = 0;
    bool dragging_ = false;
};

// `MediaViewerPage`: the black full-screen page over all media of a file.
class MediaViewerPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHideAfterMs = 3000;
    static constexpr int kFadeMs = 300;
    static constexpr int kStepMs = 300;
    static constexpr int kSaveDelayMs = 300;

    MediaViewerPage(QStringList addresses, int start, media::ViewerMedia media, QWidget *parent = nullptr);

    const QStringList &addresses() const { return addresses_; }
    int currentPosition() const { return current_; }
    bool controlsShown() const { return controlsShown_; }
    bool pagingAllowed() const { return pager_->pagingAllowed; }
    bool hideTimerActive() const { return hideTimer_.isActive(); }
    ViewerPager *pager() const { return pager_; }
    Tappable *closeButton() const { return close_; }
    Tappable *saveButton() const { return save_; }
    Tappable *shareButton() const { return share_; }
    // None with fewer than two media.
    Tappable *previousButton() const { return previous_; }
    Tappable *nextButton() const { return next_; }

    void scheduleControlsHide();
    void showViewerControls();
    void setControlsShown(bool shown);
    void stepViewerPage(int delta);
    void closePage();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeControls();
    void bodyTapped();

    QStringList addresses_;
    media::ViewerMedia media_;
    int current_ = 0;
    bool controlsShown_ = true;
    QTimer hideTimer_;
    QTimer singleTap_;
    ViewerPager *pager_;
    Tappable *close_;
    Tappable *save_;
    Tappable *share_;
    Tappable *previous_ = nullptr;
    Tappable *next_ = nullptr;
    std::vector<QWidget *> controls_;
    std::vector<QGraphicsOpacityEffect *> fades_;
    QVariantAnimation *fade_;
};

// Opens the viewer over the whole window of `context`; it follows the window's size and goes
// when closed.
MediaViewerPage *openMediaViewerPage(QWidget *context, const QStringList &addresses, int start,
                                     const media::ViewerMedia &media);

// `MediaThumbnail`: 130 high, radius 5; a picture covers it, a video is black with a play icon.
class MediaThumbnail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 130;

    MediaThumbnail(QStringList addresses, int position, media::ViewerMedia media, QWidget *parent = nullptr);
    bool isPicture() const { return picture_; }
    const QImage &image() const { return image_; }
    // Opens the viewer on this thumbnail's medium.
    void open();
    MediaViewerPage *openedViewer() const { return viewer_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QStringList addresses_;
    int position_;
    media::ViewerMedia media_;
    bool picture_;
    QImage image_;
    bool pressed_ = false;
    QPointer<MediaViewerPage> viewer_;
};

// Three thumbnails to a row, gaps of 8; an empty cell fills a short last row.
QWidget *makeMediaThumbnailGrid(const QStringList &addresses, const media::ViewerMedia &media,
                                QWidget *parent = nullptr);

}  // namespace kelvaro
