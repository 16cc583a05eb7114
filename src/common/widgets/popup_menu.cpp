/*
 * Lays out, draws and runs a small menu opened at a point, and holds paint helpers for a second
 * kind of overlay menu. showPopupMenu turns a global point into an anchor in host coordinates and
 * opens a PopupMenu, whose constructor builds the rows and fixes the menu's size. popupMenuRect
 * then places that size, and panelRect recomputes it from the current overlay size, so the shadow
 * and the fading snapshot agree on position. A tap goes through choose, which closes the route
 * with the item's value; popupMenuChoice awaits that same result.
 */
#include "common/widgets/popup_menu.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "common/await_signal.h"
#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"

namespace kelvaro {

void paintOverlayMenuRow(QWidget &row, AppIcon icon, const QString &label, int fontSize) {
    QPainter p(&row);
    p.setRenderHint(QPainter::Antialiasing);
    if (row.underMouse()) p.fillRect(row.rect(), QColor(0, 0, 0, 14));
    // The icon box is worked out first because the label gets what is left. In a row 200 wide the
    // icon spans 168 to 190 and the label 10 to 160.
    const QRectF iconBox(row.width() - 10 - 22, (row.height() - 22) / 2.0, 22, 22);
    paintIcon(p, iconBox, icon, AppColors::iconColor);
    p.setPen(AppColors::text);
    p.setFont(appFont(fontSize));
    const QRectF text(10, 0, iconBox.left() - 8 - 10, row.height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignRight,
               QFontMetrics(p.font()).elidedText(label, Qt::ElideRight, int(text.width())));
}

void paintOverlayMenuBackdrop(QPainter &painter, const QRect &area, const QImage &blurred, const QColor &tint,
                              const QPixmap &source, const QRectF &sourceBox, double progress) {
    painter.setOpacity(progress);
    if (!blurred.isNull()) painter.drawImage(area, blurred);
    painter.fillRect(area, tint);
    // Only the blurred copy and the tint fade. Without this reset the source picture would fade in
    // with them.
    painter.setOpacity(1);
    if (!source.isNull()) painter.drawPixmap(sourceBox, source, QRectF(source.rect()));
}

void paintOverlayMenuPop(QPainter &painter, const QPixmap &snapshot, const QRectF &panel, double scale,
                         double progress) {
    painter.save();
    painter.setOpacity(std::clamp(progress * 2, 0.0, 1.0));
    // Moving the centre to the origin before scaling keeps it fixed: a panel from 100 to 300 at
    // scale 0.5 covers 150 to 250.
    painter.translate(panel.center());
    painter.scale(scale, scale);
    painter.translate(-panel.center());
    painter.drawPixmap(panel.topLeft(), snapshot);
    painter.restore();
}

namespace {

constexpr int kEdge = 8;         // the menu keeps this far from the overlay's edges
constexpr int kSidePadding = 16;
constexpr int kIconGap = 12;
constexpr int kMaxWidth = 280;

// Shared by the painting of a row and the width measurement in PopupMenu's constructor. If the two
// used different fonts, the measured width would no longer fit the labels.
QFont rowFont() {
    return appFont(16);
}

// Draws one item from its own copy, icon at the leading edge for the layout direction. The tap
// handler is set by PopupMenu.
class PopupRow : public Tappable {
public:
    explicit PopupRow(const PopupMenuItem &item) : item_(item) {
        setFixedHeight(PopupMenu::kRowHeight);
        setAccessibleName(item_.label);
        // A repaint is enough, since paintEvent reads the colours afresh.
        followTheme(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const double s = PopupMenu::kIconSize;
        // Left to right the icon spans 16 to 34 and the label starts at 46. Right to left in a row
        // 200 wide, the icon spans 166 to 184 and the label 16 to 154.
        const double iconX = rtl ? width() - kSidePadding - s : kSidePadding;
        const QRectF icon(iconX, (height() - s) / 2, s, s);
        if (item_.icon != AppIcon::none) {
            p.save();
            if (item_.mirrorIcon && rtl) {
                // Mirrored about the icon's own middle.
                p.translate(icon.center().x() * 2, 0);
                // Together with the translation this sends x to twice the centre minus x: with the
                // icon at 166 to 184, the edge 166 lands on 184.
                p.scale(-1, 1);
            }
            paintIcon(p, icon, item_.icon, AppColors::iconColor);
            p.restore();
        }
        p.setPen(AppColors::text);
        p.setFont(rowFont());
        // Without an icon the label takes the icon's place too.
        const bool iconed = item_.icon != AppIcon::none;
        const QRectF label = !iconed ? QRectF(kSidePadding, 0, width() - 2 * kSidePadding, height())
                             : rtl   ? QRectF(kSidePadding, 0, icon.left() - kIconGap - kSidePadding, height())
                                     : QRectF(icon.right() + kIconGap, 0,
                                              width() - icon.right() - kIconGap - kSidePadding, height());
        // Absolute: with a right-to-left text direction a plain AlignRight means the left edge.
        QTextOption option((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
        option.setTextDirection(layoutDirection());
        option.setWrapMode(QTextOption::NoWrap);
        p.drawText(label, item_.label, option);
    }

private:
    PopupMenuItem item_;
};

}  // namespace

// Point (30, 40) in an overlay of 400 by 800 gives left 30, top 40, right 370, bottom 760.
// popupMenuRect reads only left and top.
MenuAnchor menuAnchorAt(const QSize &overlay, const QPoint &point) {
    return {point.x(), point.y(), overlay.width() - point.x(), overlay.height() - point.y()};
}

// Each axis picks a side first and is clamped afterwards. Left to right, a 200 by 112 menu at
// (300, 750) in a 400 by 800 overlay would end at 500 and 862, past the limits 392 and 792, so it
// flips to (100, 638).
QRect popupMenuRect(const MenuAnchor &anchor, const QSize &menu, const QSize &overlay,
                    Qt::LayoutDirection direction) {
    const int x = anchor.left;
    const int y = anchor.top;
    const int w = menu.width();
    const int h = menu.height();
    // The lower bound of kEdge matters when the menu is larger than the overlay: std::clamp is
    // undefined if its upper limit is below its lower one. Such a menu is pinned at 8.
    const int maxLeft = std::max(kEdge, overlay.width() - w - kEdge);
    const int maxTop = std::max(kEdge, overlay.height() - h - kEdge);
    int left = 0;
    if (direction == Qt::RightToLeft) {
        left = x - w >= kEdge ? x - w : x;
    } else {
        left = x + w <= overlay.width() - kEdge ? x : x - w;
    }
    int top = y;
    // Flips above only when the whole menu fits there. Otherwise the clamp pulls it up: a menu 208
    // high at y 150 in an overlay 300 high ends at top 84.
    if (y + h > overlay.height() - kEdge && y - h >= kEdge) {
        top = y - h;
    }
    return QRect(std::clamp(left, kEdge, maxLeft), std::clamp(top, kEdge, maxTop), w, h);
}

PopupMenu::PopupMenu(std::vector<PopupMenuItem> items, MenuAnchor anchor, QWidget *host)
    : ModalRoute(host, 150, 100), items_(std::move(items)), anchor_(anchor) {
    setBarrierColour(Qt::transparent);
    setBarrierDismissible(true);
    QWidget *box = panel();
    box->setObjectName(QStringLiteral("popupMenuPanel"));
    box->setAttribute(Qt::WA_StyledBackground);
    followTheme(box, [box] {
        // The object name in the selector keeps the rule from applying to the rows inside the box.
        box->setStyleSheet(QStringLiteral("#popupMenuPanel { background: %1; border-radius: %2px; border: none; }")
                               .arg(cssColor(AppColors::dialogBackground))
                               .arg(kRadius));
    });
    auto *column = new QVBoxLayout(box);
    // These margins of 8 above and below are the 16 in menuSize_ below, so change them together.
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    const QFontMetrics metrics(rowFont());
    int width = kMinWidth;
    for (int i = 0; i < int(items_.size()); ++i) {
        auto *row = new PopupRow(items_[std::size_t(i)]);
        row->onTap = [this, i] { choose(i); };
        column->addWidget(row);
        rows_.push_back(row);
        // Room for the icon is counted even for items without one. A label 100 wide asks for 162;
        // the widest row decides, within kMinWidth and kMaxWidth.
        width = std::max(width, 2 * kSidePadding + kIconSize + kIconGap + metrics.horizontalAdvance(items_[i].label));
    }
    menuSize_ = QSize(std::min(width, kMaxWidth), 16 + kRowHeight * int(items_.size()));
}

QWidget *PopupMenu::row(int position) const {
    return position >= 0 && position < int(rows_.size()) ? rows_[std::size_t(position)] : nullptr;
}

// Out-of-range positions and calls while the menu is closing do nothing. The item is copied before
// close, and no member is read afterwards, so the callback can run whatever closing does to the
// menu.
void PopupMenu::choose(int position) {
    if (isClosing() || position < 0 || position >= int(items_.size())) {
        return;
    }
    const PopupMenuItem item = items_[std::size_t(position)];
    close(item.value);
    if (item.onChosen) {
        item.onChosen();
    }
}

QRect PopupMenu::panelRect() const {
    return popupMenuRect(anchor_, menuSize_, size(), layoutDirection());
}

// The shadow is painted here, outside the panel's snapshot, with the same rectangle and radius as
// the panel so that it follows its corners.
void PopupMenu::paintBackdrop(QPainter &painter, double progress) {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(panelRect()), kRadius, kRadius);
    painter.setOpacity(std::clamp(progress, 0.0, 1.0));
    paintShadow(painter, shape, kElevation);
    painter.setOpacity(1);
}

void PopupMenu::paintTransition(QPainter &painter, const QPixmap &snapshot, double progress) {
    painter.setOpacity(std::clamp(progress, 0.0, 1.0));
    painter.drawPixmap(panelRect(), snapshot);
}

PopupMenu *showPopupMenu(QWidget *context, const QPoint &globalPoint, std::vector<PopupMenuItem> items) {
    QWidget *host = routeHostOf(context);
    if (!host) {
        return nullptr;
    }
    auto *menu = new PopupMenu(std::move(items), menuAnchorAt(host->size(), host->mapFromGlobal(globalPoint)), host);
    menu->open();
    return menu;
}

QCoro::Task<std::optional<int>> popupMenuChoice(PopupMenu *menu) {
    const std::optional<QVariant> result = co_await awaitSignal(menu, &ModalRoute::finished);
    // Dismissal arrives as an invalid QVariant, so an item whose value is 0 still counts as a
    // choice and returns 0.
    if (!result || !result->isValid()) {
        co_return std::nullopt;
    }
    co_return result->toInt();
}

}  // namespace kelvaro
