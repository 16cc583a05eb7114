#pragma once
// The kit's pop-up menu: a box with corners of 12, no border line and a shadow of elevation 8,
// anchored at a point and opening towards the free side; rows 48 high, an icon of 18 then the
// label. A tap outside or the back key closes it without a choice.

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "common/widgets/icons.h"
#include "common/widgets/modal_route.h"

namespace kelvaro {

struct PopupMenuItem {
    int value = 0;
    QString label;
    AppIcon icon = AppIcon::none;
    // Drawn mirrored right to left (an arrow that follows the text direction).
    bool mirrorIcon = false;
    std::function<void()> onChosen;
};

// The distances of a zero-sized anchor at the point from the overlay's four edges.
struct MenuAnchor {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
MenuAnchor menuAnchorAt(const QSize &overlay, const QPoint &point);
// Where a menu of the size goes for the anchor: beside the point on the reading side when it
// fits, else on the other; below the point, moved up to stay inside the overlay.
QRect popupMenuRect(const MenuAnchor &anchor, const QSize &menu, const QSize &overlay,
                    Qt::LayoutDirection direction);

// One row of a card's or a binder's overlay menu: a light shade under the mouse, the icon of 22
// at the right edge and the label, elided, right-aligned beside it.
void paintOverlayMenuRow(QWidget &row, AppIcon icon, const QString &label, int fontSize);
// The page under such a menu: its blurred copy and the barrier tint fading in, then the card or
// tile the menu belongs to, unblurred, where it stood.
void paintOverlayMenuBackdrop(QPainter &painter, const QRect &area, const QImage &blurred, const QColor &tint,
                              const QPixmap &source, const QRectF &sourceBox, double progress);
// The menu's panel growing about its centre by `scale`, fully shown by half the way.
void paintOverlayMenuPop(QPainter &painter, const QPixmap &snapshot, const QRectF &panel, double scale,
                         double progress);

class PopupMenu : public ModalRoute {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 48;
    static constexpr int kIconSize = 18;
    static constexpr double kRadius = 12;
    static constexpr double kElevation = 8;
    static constexpr int kMinWidth = 112;

    PopupMenu(std::vector<PopupMenuItem> items, MenuAnchor anchor, QWidget *host);

    const std::vector<PopupMenuItem> &items() const { return items_; }
    MenuAnchor anchor() const { return anchor_; }
    // The rows in value order; a click runs the item.
    QWidget *row(int position) const;
    int rowCount() const { return int(rows_.size()); }
    void choose(int position);

protected:
    QRect panelRect() const override;
    void paintTransition(QPainter &painter, const QPixmap &snapshot, double progress) override;
    void paintBackdrop(QPainter &painter, double progress) override;

private:
    std::vector<PopupMenuItem> items_;
    MenuAnchor anchor_;
    std::vector<QWidget *> rows_;
    QSize menuSize_;
};

// Opens the menu over the context's window at the point (in global coordinates); its finished
// signal carries the chosen value, or nothing when dismissed. nullptr without a window.
PopupMenu *showPopupMenu(QWidget *context, const QPoint &globalPoint, std::vector<PopupMenuItem> items);
// Completes with the chosen value, none when the menu was dismissed.
QCoro::Task<std::optional<int>> popupMenuChoice(PopupMenu *menu);

}  // namespace kelvaro
