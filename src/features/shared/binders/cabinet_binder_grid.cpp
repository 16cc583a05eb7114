/*
 * Lays a cabinet's binders out in three columns fitted to the space, over a holder this widget
 * creates and owns. The holder's state drives the view: each stateChanged, like each resize, runs
 * layoutGrid, which computes the geometry, hands it to the tile content and shows the confirm
 * button in reorder mode. The button sends BindersModeEnded to the holder, and drags inside the
 * content send their moves there too.
 */
#include "features/shared/binders/cabinet_binder_grid.h"

#include <QScrollArea>

#include "common/widgets/small_controls.h"
#include "features/shared/binders/binder_tiles.h"

namespace kelvaro::binders {

// The 30 and 12 are the gaps of cabinetGridGeometry: three of 10 between four rows and two of 6
// between three columns. A space of 312 by 630 gives w 100 and h 150; without tallTiles that width
// needs 240, so the height decides and w becomes 62.5.
QSizeF cabinetGridTileSize(const QSizeF &space, bool tallTiles) {
    double h = (space.height() - 30) / 4;
    double w = (space.width() - 12) / 3;
    if (!tallTiles) {
        if (2.4 * w > h)
            w = h / 2.4;
        else
            h = 2.4 * w;
    } else {
        if (2.2 * w > h)
            w = h / 2.1;
        else
            h = 2.2 * w;
    }
    // A space smaller than the gaps gives negative sizes; with a size of 0 cellAt finds no cell.
    return {std::max(0.0, w), std::max(0.0, h)};
}

WallGeometry cabinetGridGeometry(const QSizeF &space, bool tallTiles, int binders) {
    const QSizeF tile = cabinetGridTileSize(space, tallTiles);
    WallGeometry g;
    g.columns = 3;
    g.cellWidth = tile.width();
    g.cellHeight = tile.height();
    g.rowGap = 10;
    g.columnGap = 6;
    g.cells = binders;
    return g;
}

CabinetBinderGrid::CabinetBinderGrid(BindersServices services, const sync::AccountScope *account,
                                     const db::Shelves &shelf, std::vector<KelvaroListItem> binders,
                                     bool tallTiles, QWidget *body, QWidget *parent)
    : QWidget(parent),
      services_(std::move(services)),
      first_(gridFirstState(account, shelf.id, std::move(binders))),
      tall_(tallTiles),
      body_(body) {
    setObjectName(QStringLiteral("cabinetBinderGrid"));
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(QStringLiteral("background: transparent;"));
    content_ = new BinderGridContent(holder(), BinderTileKind::cabinet, false,
                                     body_ ? body_ : QPointer<QWidget>(this));
    content_->setAttribute(Qt::WA_TranslucentBackground);
    scroll_->setWidget(content_);
    AppButtonOptions confirm;
    confirm.text = kConfirmLabel;
    confirm.height = 45;
    confirm.cornerRadius = 5;
    QPointer<BindersHolder> h(holder());
    confirm.onTap = [h] {
        if (h) h->add(BindersModeEnded{});
    };
    confirm_ = new AppButton(confirm, this);
    confirm_->setObjectName(QStringLiteral("gridReorderConfirm"));
    confirm_->hide();
    connect(holder(), &StateHolderBase::stateChanged, this, &CabinetBinderGrid::layoutGrid);
}

CabinetBinderGrid::~CabinetBinderGrid() {
    // The holder is a member and would go before QWidget deletes its children, so the tiles, which
    // were given a pointer to it, are deleted here while it is still alive.
    if (holder_) holder_->closeController();
    delete scroll_;
}

BindersHolder *CabinetBinderGrid::holder() {
    // Made on first use and started at once.
    if (!holder_) {
        holder_ = std::make_unique<BindersHolder>(services_, first_);
        holder_->add(BindersStarted{});
    }
    return holder_.get();
}

BinderTile *CabinetBinderGrid::tileAt(int index) const {
    return content_->tileAt(index);
}

int CabinetBinderGrid::tileCount() const {
    return content_->tileCount();
}

void CabinetBinderGrid::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutGrid();
}

void CabinetBinderGrid::layoutGrid() {
    const BindersState &state = holder()->state();
    // 60 stay free at the bottom.
    scroll_->setGeometry(0, 0, width(), std::max(0, height() - 60));
    geometry_ = cabinetGridGeometry(QSizeF(size()), tall_, int(state.binders.size()));
    const double used =
        geometry_.columns * geometry_.cellWidth + (geometry_.columns - 1) * geometry_.columnGap;
    content_->setFixedWidth(int(std::ceil(used)));
    content_->show(geometry_);
    // Centres the columns (312 used of 400 gives x 44) and keeps y, so that a state change does
    // not scroll the grid back to the top.
    scroll_->widget()->move(std::max(0, int((width() - used) / 2)), scroll_->widget()->y());
    const bool reorder = state.status == BindersStatus::reorder;
    confirm_->setVisible(reorder);
    if (reorder) {
        confirm_->setGeometry(10, height() - 60 - 45, std::max(0, width() - 20), 45);
        confirm_->raise();
    }
}

}  // namespace kelvaro::binders
