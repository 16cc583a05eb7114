#pragma once
// A cabinet's inside as a wall: the background picture of its style, the shelf cells, and its
// binders standing one per cell, all scrolling together; in reorder mode the binders are
// dragged to new places and "تایید" ends the mode. The binder colour wall (48 binders on a
// brick wall) shares the geometry; it is the one colour wall, also the binder editor's.

#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QScrollArea>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "features/shared/binders/binders_state.h"

class QLabel;
class QVariantAnimation;

namespace kelvaro {
class AppButton;
}

namespace kelvaro::binders {

class BindersHolder;
class BinderTile;

QString cabinetWallBackground(std::int64_t cabinetType);
// By tile size (0, 1, 2; anything else as 0): the most columns while a cell stays at least
// its least width, else as many as fit.
int cabinetWallColumns(double width, int tileSize);
// Cells enough to cover the height and one row more; more binders fill whole rows.
int cabinetWallRows(int columns, double height, double cellHeight, int binders);
int colorWallColumns(double width);
inline constexpr int kColorWallCells = 48;

struct WallGeometry {
    int columns = 1;
    double cellWidth = 0;
    double cellHeight = 0;
    int cells = 0;
    double rowGap = 0;
    double columnGap = 0;
    QRectF cell(int index) const;
    // The cell under a point of the wall; −1 outside the cells.
    int cellAt(const QPointF &point) const;
    double height() const;
};
WallGeometry cabinetWallGeometry(const QSizeF &view, int tileSize, int binders);
WallGeometry colorWallGeometry(const QSizeF &view);

// "تایید" of the reorder mode: 45 high, 15 above the bottom, never wider than 700.
QRectF reorderConfirmRect(const QSizeF &view);
inline const QString kConfirmLabel = QStringLiteral("تایید");

enum class BinderTileKind;

// The binders of a holder laid out on cells, the drag of the reorder mode included; the
// cabinet wall draws its shelves under them.
class BinderGridContent : public QWidget {
    Q_OBJECT
public:
    BinderGridContent(BindersHolder *holder, BinderTileKind kind, bool shelves,
                      QPointer<QWidget> area = {});

    void show(const WallGeometry &geometry);
    BinderTile *tileAt(int index) const;
    int tileCount() const { return int(order_.size()); }
    void drop(int from, int to);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<BindersHolder> holder_;
    BinderTileKind kind_;
    bool shelves_;
    QPointer<QWidget> area_;
    WallGeometry geometry_;
    std::int64_t type_ = -1;
    QPixmap background_;
    QPixmap shelf_;
    bool reorder_ = false;
    std::map<qint64, QPointer<BinderTile>> tiles_;
    std::vector<QPointer<BinderTile>> order_;
    int dragging_ = -1;
    QPixmap dragImage_;
    QPointF dragPoint_;
    double dragScale_ = 1;
    QVariantAnimation *grow_;
    // Above the tiles: the lifted binder is drawn there.
    QWidget *surface_;
};

class CabinetWall : public QWidget {
    Q_OBJECT
public:
    explicit CabinetWall(BindersHolder *holder, QWidget *parent = nullptr);

    // Draws the holder's current state again.
    void refresh();
    const WallGeometry &geometryNow() const { return geometry_; }
    QScrollArea *scrollArea() const { return scroll_; }
    AppButton *confirmButton() const { return confirm_; }
    // The tile of a binder in list order; none when the list is shorter.
    BinderTile *tileAt(int index) const;
    int tileCount() const;
    // A drag in the reorder grid from one cell to another, as the mouse does it.
    void dragBinder(int from, int to);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutWall();

    QPointer<BindersHolder> holder_;
    QScrollArea *scroll_;
    BinderGridContent *content_;
    AppButton *confirm_;
    WallGeometry geometry_;
};

class ColorWall : public QWidget {
    Q_OBJECT
public:
    explicit ColorWall(std::function<void(int colour)> onColour, QWidget *parent = nullptr);
    const WallGeometry &geometryNow() const { return geometry_; }
    // What a tap on the binder of the colour does.
    void choose(int colour);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::function<void(int)> onColour_;
    QScrollArea *scroll_;
    QWidget *content_;
    WallGeometry geometry_;
};

}  // namespace kelvaro::binders
