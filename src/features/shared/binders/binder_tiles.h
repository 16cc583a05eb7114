#pragma once
// A binder on screen: its picture in the binder's colour, its name or kind and filter caption
// on the label, and on the cabinet wall its file count and a badge of unseen files. A tap opens
// the binder's files (or the phone book, or the add tile's menu); a long press or a right click
// opens its menu. The grid arithmetic that puts tiles on shelves is here too.

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/widgets/small_controls.h"
#include "features/shared/binders/binder_menu.h"
#include "features/shared/binders/binders_state.h"

namespace kelvaro::binders {

class BindersHolder;

// "kelvaro/img_kelvaro_" with the colour in two digits; 01 for an index outside 1 to 48.
QString binderImageAsset(std::int64_t colour);

// Binder captions stay readable on the small tiles of the desk's cabinet cards.
inline constexpr double kMinBinderTextPx = 8;
// The text size of a tile: its width times the factor, never below kMinBinderTextPx where a
// fifth of the width holds it.
double binderTextSize(double width, double factor);

enum class BinderTileKind { cabinet, wall, choice };
// The picture a tile shows for the binder (a broken binder's on any tile).
QString binderTilePicture(const db::Kelvaro &binder, BinderTileKind kind);

// One column per whole 100 of the width, at least one and at most 10.
int binderGridColumns(double width);
// The cells that fill the height plus one row; with at least that many binders, their number
// rounded up to a whole row.
int binderGridCellCount(int columns, double height, double cellHeight, int binders);

struct BinderTileInputs {
    KelvaroListItem item;
    double width = 0;
    double height = 0;
    QPointer<BindersHolder> holder;
    db::Id shelfId = 0;
    int index = -1;
    bool managerLevel = false;
    bool agencyHasMembers = false;
    // A copy drawn while dragging, or a preview: no touch handlers.
    bool inert = false;
    // The cabinet tile's whole cabinet interior, which its add-binders panel covers.
    QPointer<QWidget> area;
};

class BinderTile : public Tappable {
    Q_OBJECT
public:
    BinderTile(BinderTileKind kind, BinderTileInputs inputs, QWidget *parent = nullptr);

    BinderTileKind kind() const { return kind_; }
    const BinderTileInputs &inputs() const { return inputs_; }
    const KelvaroListItem &item() const { return inputs_.item; }
    // A new item from a rebuild of the grid: caption, broken mark and entries are made again.
    void setInputs(BinderTileInputs inputs);
    const std::vector<BinderMenuEntry> &menuEntries() const { return entries_; }
    QString caption() const { return caption_; }
    bool broken() const { return inputs_.item.kelvaro.broken; }
    QString picture() const { return binderTilePicture(inputs_.item.kelvaro, kind_); }
    // The title a binder's file list opens with: its name, else its kind and caption.
    QString fileListTitle() const;
    // The tile's share of its width (binderTextSize).
    double textSize() const;
    // Whether the drawn binder stands in for the picture file.
    bool drawn() const;

    // What a tap and a long press (or a right click) do.
    void tap();
    void longPress();
    BinderTileMenu *openMenu();
    BinderTileMenu *menu() const { return menu_; }
    // Runs a menu entry's action.
    void runAction(int action);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void paintDrawnCabinetBinder(QPainter &p) const;
    void paintDrawnWallBinder(QPainter &p) const;
    void paintTexts(QPainter &p) const;
    void openFileList();
    void openPhoneBook();

    BinderTileKind kind_;
    BinderTileInputs inputs_;
    QString caption_;
    std::vector<BinderMenuEntry> entries_;
    QPointer<BinderTileMenu> menu_;
};

class CabinetBinderTile : public BinderTile {
    Q_OBJECT
public:
    explicit CabinetBinderTile(BinderTileInputs inputs, QWidget *parent = nullptr)
        : BinderTile(BinderTileKind::cabinet, std::move(inputs), parent) {}
};

class WallBinderTile : public BinderTile {
    Q_OBJECT
public:
    explicit WallBinderTile(BinderTileInputs inputs, QWidget *parent = nullptr)
        : BinderTile(BinderTileKind::wall, std::move(inputs), parent) {}
};

}  // namespace kelvaro::binders
