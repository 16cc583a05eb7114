#pragma once
// FilePager: the details page's horizontal pager, one page 390 wide per file, the neighbours
// at the sides a little smaller. Right to left: the next file lies to the left, so the Left
// arrow steps forward. Pages are made on demand around the current one.
//
//   FilePager pager(count, start, [](int i) { return new FilePageCard(i); });
//   connect(&pager, &FilePager::pageSettled, ...);   // only on whole pages

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <map>

namespace kelvaro::file_details {

inline constexpr double kFilePageWidth = 390;

// The fraction of the width one page takes.
double pagerViewportFraction(double width);
// The scale of page i while the pager stands at `current`.
double pagerPageScale(int index, double current);
// Where a key press takes the pager from `current` with `count` pages; none for no move.
// Left is the next page, Right the previous one.
std::optional<int> pagerKeyTarget(int key, double current, int count);

class FilePager : public QWidget {
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget *(int index)>;
    FilePager(int count, int start, PageFactory factory, QWidget *parent = nullptr);

    double currentPage() const { return current_; }
    int count() const { return count_; }
    bool locked() const { return locked_; }
    double fraction() const { return fraction_; }
    // True stops the swiping, false allows it again.
    void setLocked(bool locked);
    // Animated over 80 ms.
    void animateTo(int page);
    // Without animation (the position listener runs as for any move).
    void jumpTo(double page);
    // The page widget of that index when it is made.
    QWidget *pageAt(int index) const;
    bool animating() const;

signals:
    void pageSettled(int index);
    void positionChanged(double page);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setPosition(double page);
    void place();

    int count_;
    double current_;
    double fraction_ = 0;
    bool locked_ = false;
    PageFactory factory_;
    std::map<int, QPointer<QWidget>> pages_;
    QVariantAnimation *animation_;
    bool dragging_ = false;
    double dragStartX_ = 0;
    double dragStartPage_ = 0;
};

}  // namespace kelvaro::file_details
