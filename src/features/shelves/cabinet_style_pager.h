#pragma once
// The style carousel of the cabinet editor: fourteen previews, each page 400 wide, laid out
// left to right under the rest of a right-to-left page, with a row of dots. A swipe, the arrow
// keys or the wheel turn it; where it settles it reports the page. The chosen style, the scale
// of the previews and the active dot come from the state only. When the window's width changes
// the pager's controller is made again, starting at the chosen style.

#include <QPixmap>
#include <QPointF>
#include <QWidget>
#include <cstdint>
#include <functional>

class QVariantAnimation;

namespace kelvaro::shelves {

// The door preview of a style, as the pictures name it.
QString cabinetPreviewImageByStyle(std::int64_t style);
// 1 for the chosen style, 0.85 one away, 0.75 two away, 0.65 further.
double stylePreviewScale(int page, std::int64_t chosen);

inline constexpr double kStylePageWidth = 400;

// What the pager turns with: its first page, whether it keeps the page, and the fraction of the
// window one page takes.
struct StylePagerController {
    int initialPage = 0;
    bool keepPage = true;
    double viewportFraction = 1;
    double position = 0;  // in pages
};

class CabinetStylePager : public QWidget {
    Q_OBJECT
public:
    CabinetStylePager(std::function<void(int style)> onChosen, QWidget *parent = nullptr);

    // The state's choice of style and board colour.
    void setState(std::int64_t style, std::int64_t boardColor);
    std::int64_t chosenStyle() const { return style_; }
    const StylePagerController &controller() const { return controller_; }
    // Controllers made so far (the first included).
    int controllersMade() const { return made_; }
    // The page the pager stands on (rounded).
    int currentPage() const;
    // Turns to a page and settles there.
    void animateToPage(int page);
    // Where page i's preview is drawn, and the rectangle of dot i.
    QRectF previewRect(int page) const;
    QRectF dotRect(int index) const;
    double dotDiameter(int index) const;
    double pagerHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    double windowWidth() const;
    double windowHeight() const;
    // Makes the controller again when the window's fraction changed.
    void followWindow();
    void settle(double from, int page);

    std::function<void(int)> onChosen_;
    std::int64_t style_ = 2;
    std::int64_t board_ = 3;
    StylePagerController controller_;
    int made_ = 1;
    int reported_ = -1;
    QVariantAnimation *turn_;
    QVariantAnimation *dots_;
    double dotFrom_ = 2;
    double dotAt_ = 2;
    bool dragging_ = false;
    QPointF pressAt_;
    double pressPosition_ = 0;
};

}  // namespace kelvaro::shelves
