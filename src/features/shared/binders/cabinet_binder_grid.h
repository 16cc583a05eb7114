#pragma once
// The binder grid inside a cabinet card of the home desk: three columns of cabinet tiles over
// a holder of its own, a drag-to-reorder grid with "تایید" in the reorder mode.

#include <QPointer>
#include <QSizeF>
#include <QWidget>
#include <memory>
#include <vector>

#include "features/shared/binders/binders_holder.h"
#include "features/shared/binders/cabinet_wall.h"

class QScrollArea;

namespace kelvaro {
class AppButton;
}

namespace kelvaro::binders {

// The tile size for the space the grid has: a quarter of the height less 30 by a third of the
// width less 12, then the ratio of the tile kept (2.4, or 2.2 and 2.1 for tall tiles).
QSizeF cabinetGridTileSize(const QSizeF &space, bool tallTiles);
WallGeometry cabinetGridGeometry(const QSizeF &space, bool tallTiles, int binders);

class CabinetBinderGrid : public QWidget {
    Q_OBJECT
public:
    // The card's cabinet with its binder items, the home desk's account, and the card's body
    // (the area the add-binders panel covers; the grid itself when none).
    CabinetBinderGrid(BindersServices services, const sync::AccountScope *account, const db::Shelves &shelf,
                      std::vector<KelvaroListItem> binders, bool tallTiles, QWidget *body = nullptr,
                      QWidget *parent = nullptr);
    ~CabinetBinderGrid() override;

    BindersHolder *holder();
    BinderTile *tileAt(int index) const;
    int tileCount() const;
    AppButton *confirmButton() const { return confirm_; }
    const WallGeometry &geometryNow() const { return geometry_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutGrid();

    BindersServices services_;
    BindersState first_;
    bool tall_;
    QPointer<QWidget> body_;
    std::unique_ptr<BindersHolder> holder_;
    QScrollArea *scroll_ = nullptr;
    BinderGridContent *content_ = nullptr;
    AppButton *confirm_ = nullptr;
    WallGeometry geometry_;
};

}  // namespace kelvaro::binders
