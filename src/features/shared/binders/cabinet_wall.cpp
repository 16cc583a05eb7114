/*
 * Works out the cells of a wall and shows binders on them, either as tiles that can be dragged or
 * as painted colours to choose from. WallGeometry turns an index into a rectangle and a point into
 * an index, and painting, tile placing and mouse handling share it, so they agree on the cells. A
 * cabinet wall is laid out on each resize and state change: geometry first, then the content's
 * width, then BinderGridContent::show, which matches tiles to binders. A drag only sends
 * BinderMoved to the holder; the tiles change places when a later state is shown. The colour wall
 * has no holder and reports through a callback.
 */
#include "features/shared/binders/cabinet_wall.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>
#include <cmath>
#include <functional>

#include "common/widgets/asset_image.h"
#include "common/widgets/cabinet_pictures.h"
#include "common/widgets/small_controls.h"
#include "features/shared/binders/binder_tiles.h"
#include "features/shared/binders/binders_holder.h"

namespace kelvaro::binders {

// Several types share a picture, and a type without a case, 0 and negative ones included, gets the
// first one.
QString cabinetWallBackground(std::int64_t type) {
    switch (type) {
        case 1:
            return QStringLiteral("shelves_back/img_back02");
        case 2:
        case 13:
            return QStringLiteral("shelves_back/img_back03");
        case 3:
        case 10:
        case 12:
            return QStringLiteral("shelves_back/img_back07");
        case 4:
        case 7:
            return QStringLiteral("shelves_back/img_back05");
        case 5:
        case 8:
            return QStringLiteral("shelves_back/img_back06");
        case 6:
        case 9:
            return QStringLiteral("shelves_back/img_back04");
        default:
            return QStringLiteral("shelves_back/img_back01");
    }
}

// With tile size 0, a width of 1200 gives 10 columns of 120; at 850 ten would be only 85 wide, so
// floor(8.5) = 8 are used. The result is at least 1, as callers divide by it.
int cabinetWallColumns(double width, int tileSize) {
    int most = 10;
    double least = 100;
    if (tileSize == 2) {
        most = 6;
        least = 150;
    } else if (tileSize == 1) {
        most = 8;
        least = 120;
    }
    if (width / most >= least) return most;
    return std::max(1, int(std::floor(width / least)));
}

// With 10 columns, height 800 and cells 264 high, floor(3.03) + 1 = 4 rows make 40 cells. 40
// binders fit exactly and add no row; 45 give (4 + 1) * 10 = 50.
int cabinetWallRows(int columns, double height, double cellHeight, int binders) {
    const int c = std::max(1, columns);
    const int fill = (cellHeight > 0 ? int(std::floor(height / cellHeight)) + 1 : 1) * c;
    if (binders < fill) return fill;
    return binders % c == 0 ? binders : (binders / c + 1) * c;
}

int colorWallColumns(double width) {
    // The binder editor's wall, on both pages: at most ten binders a row.
    return width >= 1000 ? 10 : std::max(1, int(std::floor(width / 100)));
}

// With 3 columns of 100 by 240 and gaps of 6 across and 10 down, index 4 is column 1 of row 1 and
// stands at x 106, y 250. cellAt must stay the inverse of this.
QRectF WallGeometry::cell(int index) const {
    const int c = std::max(1, columns);
    // Right to left: the first cell stands at the right edge.
    const int col = index % c;
    const int row = index / c;
    return QRectF((c - 1 - col) * (cellWidth + columnGap), row * (cellHeight + rowGap), cellWidth,
                  cellHeight);
}

// Dividing by cell plus gap counts a gap with the cell to its left or above it: with cells of 100
// and a gap of 6, x 103 still belongs to the leftmost cell. Negative points are refused first
// because int() truncates towards zero and would put -0.5 in cell 0.
int WallGeometry::cellAt(const QPointF &point) const {
    if (cellWidth <= 0 || cellHeight <= 0 || point.x() < 0 || point.y() < 0) return -1;
    const int c = std::max(1, columns);
    const int col = c - 1 - int(point.x() / (cellWidth + columnGap));
    const int row = int(point.y() / (cellHeight + rowGap));
    if (col < 0 || col >= c) return -1;
    const int index = row * c + col;
    return index < cells ? index : -1;
}

// There is one gap fewer than rows; the max keeps a wall without cells at height 0 instead of
// minus one gap.
double WallGeometry::height() const {
    const int c = std::max(1, columns);
    const double rows = std::ceil(double(cells) / c);
    return rows * cellHeight + std::max(0.0, rows - 1) * rowGap;
}

// Each step needs the one before: columns give the cell width, that the height, and that the rows.
// A view of 1200 by 800 at tile size 0 has cells of 120 by 264. The gaps stay 0, so the cells fill
// the width.
WallGeometry cabinetWallGeometry(const QSizeF &view, int tileSize, int binders) {
    WallGeometry g;
    g.columns = cabinetWallColumns(view.width(), tileSize);
    g.cellWidth = view.width() / g.columns;
    g.cellHeight = 2.2 * g.cellWidth;
    g.cells = cabinetWallRows(g.columns, view.height(), g.cellHeight, binders);
    return g;
}

// The number of cells is fixed, so the last row may be short: ten columns make five rows, the last
// with 8 cells.
WallGeometry colorWallGeometry(const QSizeF &view) {
    WallGeometry g;
    g.columns = colorWallColumns(view.width());
    g.cellWidth = view.width() / g.columns;
    g.cellHeight = 2.2 * g.cellWidth;
    g.cells = kColorWallCells;
    return g;
}

// A view 1000 wide gets margins of 150 and a button of 700; one 600 wide gets margins of 40 and a
// button of 520.
QRectF reorderConfirmRect(const QSizeF &view) {
    const double margin = view.width() > 700 ? (view.width() - 700) / 2 : 40;
    return QRectF(margin, view.height() - 15 - 45, std::max(0.0, view.width() - 2 * margin), 45);
}

namespace {

// A transparent surface over the tiles that draws what its painter is given.
class PaintSurface : public QWidget {
public:
    PaintSurface(QWidget *parent, std::function<void(QPainter &)> paint)
        : QWidget(parent), paint_(std::move(paint)) {
        // The surface lies above the tiles, so without this it would take the mouse presses meant
        // for them and for the grid.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        paint_(p);
    }

private:
    std::function<void(QPainter &)> paint_;
};

// The background repeated over the wall and a shelf picture in every cell; drawn plainly when
// the assets are not there yet.
void paintWall(QPainter &p, const QRect &area, const WallGeometry &g, const QPixmap &background,
               const QPixmap &shelf, const QColor &plain) {
    if (!background.isNull()) {
        // Widens the picture to at least a quarter of the wall and never shrinks it: on a wall of
        // 1200 a picture 200 wide is scaled by 1.5 to 300.
        const double scale =
            g.cellWidth > 0 ? std::max(1.0, g.cellWidth * g.columns / 4 / background.width()) : 1.0;
        QPixmap tile =
            background.scaledToWidth(std::max(1, int(background.width() * scale)), Qt::SmoothTransformation);
        p.drawTiledPixmap(area, tile);
    } else {
        p.fillRect(area, plain);
    }
    for (int i = 0; i < g.cells; ++i) {
        const QRectF cell = g.cell(i);
        if (!shelf.isNull()) {
            p.drawPixmap(cell, shelf, QRectF(shelf.rect()));
        } else {
            p.fillRect(QRectF(cell.left(), cell.bottom() - 10, cell.width(), 10), QColor(0x6D, 0x4C, 0x41));
            p.fillRect(QRectF(cell.left(), cell.top(), 3, cell.height()), QColor(0, 0, 0, 30));
        }
    }
}

}  // namespace

BinderGridContent::BinderGridContent(BindersHolder *holder, BinderTileKind kind, bool shelves,
                                     QPointer<QWidget> area)
    : QWidget(nullptr), holder_(holder), kind_(kind), shelves_(shelves), area_(std::move(area)) {
    setObjectName(shelves ? QStringLiteral("cabinetWallContent") : QStringLiteral("binderGridContent"));
    grow_ = new QVariantAnimation(this);
    grow_->setDuration(100);
    grow_->setStartValue(1.0);
    grow_->setEndValue(1.1);
    connect(grow_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        dragScale_ = v.toDouble();
        surface_->update();
    });
    // Paints nothing unless a drag is under way. The picture is centred on the pointer, so it
    // grows evenly to all sides as grow_ raises the scale.
    surface_ = new PaintSurface(this, [this](QPainter &p) {
        if (dragging_ < 0 || dragImage_.isNull()) return;
        // The lifted binder on a transparent surface, a little larger than its cell.
        const QSizeF size = QSizeF(dragImage_.size()) * dragScale_;
        const QRectF target(dragPoint_ - QPointF(size.width() / 2, size.height() / 2), size);
        p.setOpacity(0.9);
        p.drawPixmap(target, dragImage_, QRectF(dragImage_.rect()));
    });
}

// Brings the tiles in line with the holder's current state. The caller sets the content's width
// beforehand; only the height is set here, and the drag surface then takes its size from both.
void BinderGridContent::show(const WallGeometry &g) {
    geometry_ = g;
    const BindersState &state = holder_->state();
    // Pictures are loaded again only when the type changes, or on each call while the background
    // is still missing.
    if (shelves_ && (type_ != state.shelfType || background_.isNull())) {
        type_ = state.shelfType;
        background_ = themedAssetImage(cabinetWallBackground(type_));
        shelf_ = themedAssetImage(shelfImageByIndex(int(type_)), false);
    }
    reorder_ = state.status == BindersStatus::reorder;
    setFixedHeight(int(std::ceil(g.height())));
    // Tiles are kept by their binder (pseudo-binders by their colour) across states.
    std::map<qint64, QPointer<BinderTile>> kept;
    // The old tiles move to kept and tiles_ starts empty. Those found again are taken out of kept,
    // so what remains there at the end belongs to binders no longer in the list.
    kept.swap(tiles_);
    order_.clear();
    const bool manager = isManagerLevelState(state);
    for (std::size_t i = 0; i < state.binders.size(); ++i) {
        const KelvaroListItem &item = state.binders[i];
        // The key has to be unique within the list, since tiles_ holds one tile per key.
        const qint64 key = item.kelvaro.id != 0 ? qint64(item.kelvaro.id) : item.kelvaro.color;
        BinderTileInputs in;
        in.item = item;
        in.width = g.cellWidth;
        in.height = g.cellHeight;
        in.holder = holder_;
        in.shelfId = state.shelfId;
        in.index = int(i);
        in.managerLevel = manager;
        in.agencyHasMembers = state.agencyHasMembers;
        in.inert = reorder_;
        in.area = area_;
        BinderTile *tile = nullptr;
        const auto found = kept.find(key);
        // The pointer is null if the tile was destroyed elsewhere; a new one is then made and
        // takes over the key.
        if (found != kept.end() && found->second) {
            tile = found->second;
            tile->setInputs(std::move(in));
            kept.erase(found);
        } else if (kind_ == BinderTileKind::wall) {
            tile = new WallBinderTile(std::move(in), this);
        } else {
            tile = new CabinetBinderTile(std::move(in), this);
        }
        tile->setGeometry(g.cell(int(i)).toRect());
        // A child added to a parent that is already visible stays hidden until it is shown.
        tile->show();
        tiles_[key] = tile;
        order_.push_back(tile);
    }
    // deleteLater, because the state change may have been set off from a tile's own event handler,
    // which must be able to return first.
    for (auto &[key, tile] : kept)
        if (tile) tile->deleteLater();
    surface_->setGeometry(rect());
    // New tiles are stacked above older siblings, so the surface has to be raised again after each
    // pass.
    surface_->raise();
    update();
}

// Takes the -1 of cellAt as well as an index past the last binder, and returns null for both.
BinderTile *BinderGridContent::tileAt(int index) const {
    return index >= 0 && index < int(order_.size()) ? order_[std::size_t(index)].data() : nullptr;
}

// A drop outside the cells (-1) or back on the same cell sends nothing. On the cabinet wall the
// target may also be an empty cell, whose index is past the last binder; it is passed on as it is.
void BinderGridContent::drop(int from, int to) {
    if (holder_ && from >= 0 && to >= 0 && from != to) holder_->add(BinderMoved{from, to});
}

void BinderGridContent::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (shelves_) paintWall(p, rect(), geometry_, background_, shelf_, QColor(0xD7, 0xCC, 0xC8));
}

void BinderGridContent::mousePressEvent(QMouseEvent *event) {
    // Outside reorder mode the press gets the default handling. In it, a press on an empty cell or
    // outside the cells starts no drag.
    if (!reorder_ || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const int index = geometry_.cellAt(event->position());
    BinderTile *tile = tileAt(index);
    if (tile == nullptr) return;
    // From here until the release dragging_ is both the source index and the sign that a drag is
    // under way, which the move and release handlers and the surface check.
    dragging_ = index;
    dragImage_ = tile->grab();
    dragPoint_ = event->position();
    tile->hide();
    surface_->setGeometry(rect());
    surface_->raise();
    grow_->start();
    event->accept();
}

void BinderGridContent::mouseMoveEvent(QMouseEvent *event) {
    if (dragging_ < 0) return QWidget::mouseMoveEvent(event);
    dragPoint_ = event->position();
    surface_->update();
}

void BinderGridContent::mouseReleaseEvent(QMouseEvent *event) {
    if (dragging_ < 0) return QWidget::mouseReleaseEvent(event);
    // The drag is ended and the tile shown again before the move is sent, as the holder's answer
    // may lay the grid out anew. Pressing on cell 4 and releasing over cell 1 sends BinderMoved{4,
    // 1}; until a new state comes, the tile stands in its old cell.
    const int from = std::exchange(dragging_, -1);
    if (BinderTile *tile = tileAt(from)) tile->show();
    dragImage_ = QPixmap();
    dragScale_ = 1;
    surface_->update();
    drop(from, geometry_.cellAt(event->position()));
}

// The holder is not owned and may be null: nothing is connected then, and layoutWall returns
// before it touches the content.
CabinetWall::CabinetWall(BindersHolder *holder, QWidget *parent) : QWidget(parent), holder_(holder) {
    setObjectName(QStringLiteral("cabinetWall"));
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The wall is as wide as the view; the wheel scrolls it.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size that layoutWall and show give it, so it can be taller than the
    // view and scroll.
    scroll_->setWidgetResizable(false);
    content_ = new BinderGridContent(holder, BinderTileKind::wall, true);
    scroll_->setWidget(content_);
    AppButtonOptions confirm;
    confirm.text = kConfirmLabel;
    confirm.height = 45;
    confirm.cornerRadius = 22.5;
    QPointer<BindersHolder> h(holder);
    confirm.onTap = [h] {
        if (h) h->add(BindersModeEnded{});
    };
    confirm_ = new AppButton(confirm, this);
    confirm_->setObjectName(QStringLiteral("reorderConfirm"));
    confirm_->hide();
    if (holder) connect(holder, &StateHolderBase::stateChanged, this, &CabinetWall::refresh);
}

void CabinetWall::refresh() {
    layoutWall();
}

void CabinetWall::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutWall();
}

// Also runs on every stateChanged through refresh, so tile size, binder count and mode are read
// afresh here and not stored.
void CabinetWall::layoutWall() {
    if (!holder_) return;
    scroll_->setGeometry(rect());
    // The same state is read again inside show, so geometry and tiles come from one list.
    const BindersState &state = holder_->state();
    // No scroll bars: the view is the wall's own size (the viewport follows it only later).
    const QSizeF view(std::max(1, width()), std::max(1, height()));
    geometry_ = cabinetWallGeometry(view, state.tileSize, int(state.binders.size()));
    content_->setFixedWidth(int(view.width()));
    content_->show(geometry_);
    const bool reorder = state.status == BindersStatus::reorder;
    confirm_->setVisible(reorder);
    if (reorder) {
        confirm_->setGeometry(reorderConfirmRect(QSizeF(size())).toRect());
        confirm_->raise();
    }
}

BinderTile *CabinetWall::tileAt(int index) const {
    return content_->tileAt(index);
}

int CabinetWall::tileCount() const {
    return content_->tileCount();
}

// Goes the way of a mouse release but does not check for reorder mode.
void CabinetWall::dragBinder(int from, int to) {
    content_->drop(from, to);
}

namespace {

// Paints all colours in one widget instead of using a tile for each, as they only need to be seen
// and tapped. The pictures are loaded once, in the constructor.
class ColorWallContent : public QWidget {
public:
    explicit ColorWallContent(ColorWall *wall) : QWidget(nullptr), wall_(wall) {
        setObjectName(QStringLiteral("colorWallContent"));
        brick_ = themedAssetImage(QStringLiteral("general/img_wall_brick"));
        shelf_ = themedAssetImage(shelfImageByIndex(0), false);
        // Colours count from 1 and cells from 0: the picture of colour 1 is at index 0, and the
        // painting and the tap below convert the same way.
        for (int colour = 1; colour <= kColorWallCells; ++colour)
            binders_.push_back(themedAssetImage(binderImageAsset(colour)));
        setCursor(Qt::PointingHandCursor);
    }
    void show(const WallGeometry &g) {
        geometry_ = g;
        setFixedHeight(int(std::ceil(g.height())));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        paintWall(p, rect(), geometry_, brick_, shelf_, QColor(0xA1, 0x88, 0x7F));
        for (int i = 0; i < geometry_.cells; ++i) {
            const QRectF cell = geometry_.cell(i).adjusted(4, 4, -4, -4);
            // Not range-checked: the geometry must not have more cells than kColorWallCells, the
            // number of pictures loaded.
            const QPixmap &picture = binders_[std::size_t(i)];
            if (!picture.isNull()) {
                p.drawPixmap(cell, picture, QRectF(picture.rect()));
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(binderColorSwatch(i + 1));
                p.drawRoundedRect(
                    cell.adjusted(cell.width() * 0.1, 0, -cell.width() * 0.1, -cell.height() * 0.1), 8, 8);
            }
        }
    }
    // The cell under the release counts, wherever the press was. With ten columns the last two
    // places of the fifth row are no cells, so cellAt gives -1 and nothing is chosen.
    void mouseReleaseEvent(QMouseEvent *event) override {
        const int index = geometry_.cellAt(event->position());
        if (index >= 0 && index < kColorWallCells) wall_->choose(index + 1);
    }

private:
    ColorWall *wall_;
    WallGeometry geometry_;
    QPixmap brick_;
    QPixmap shelf_;
    std::vector<QPixmap> binders_;
};

}  // namespace

ColorWall::ColorWall(std::function<void(int colour)> onColour, QWidget *parent)
    : QWidget(parent), onColour_(std::move(onColour)) {
    setObjectName(QStringLiteral("colorWall"));
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_ = new ColorWallContent(this);
    scroll_->setWidget(content_);
}

// The callback may be empty; a tap then does nothing.
void ColorWall::choose(int colour) {
    if (onColour_) onColour_(colour);
}

// The only place where this wall is laid out, since its content depends on nothing but the size.
void ColorWall::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    scroll_->setGeometry(rect());
    const QSizeF view(std::max(1, width()), std::max(1, height()));
    geometry_ = colorWallGeometry(view);
    content_->setFixedWidth(int(view.width()));
    // content_ is declared as a plain QWidget because its class is local to this source; the
    // constructor makes no other kind, so the cast holds.
    static_cast<ColorWallContent *>(content_)->show(geometry_);
}

}  // namespace kelvaro::binders
