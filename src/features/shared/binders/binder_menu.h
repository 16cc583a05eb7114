#pragma once
// The menu a long press or a right click opens beside a binder tile: its entries by the
// user's rank and the binder, where it stands on the screen, the overlay that lifts the tile
// over the blurred screen, the cabinet tile's colour grid, and the dialogs its entries open.

#include <QImage>
#include <QPixmap>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "common/widgets/app_sheet.h"
#include "common/widgets/icons.h"
#include "common/widgets/multi_select_sheet.h"
#include "features/shared/binders/binders_state.h"

class QVariantAnimation;

namespace kelvaro {
class SearchDialog;
}

namespace kelvaro::binders {

// Action numbers of the entries.
namespace binder_action {
inline constexpr int remove = 0;  // on the add tile: "افزودن کلوارو به کمد"
inline constexpr int colour = 1;
inline constexpr int rename = 2;  // on the add tile: "ایجاد کلوارو جدید"
inline constexpr int access = 3;
inline constexpr int takeOut = 4;
inline constexpr int move = 5;
inline constexpr int addExisting = 1;
inline constexpr int create = 2;
}  // namespace binder_action

struct BinderMenuEntry {
    QString label;
    AppIcon icon = AppIcon::none;
    int action = 0;
};

std::vector<BinderMenuEntry> binderMenuEntries(const db::Kelvaro &binder, bool managerLevel,
                                               bool agencyHasMembers);
// Whether a long press or a right click opens the menu: never on the phone-book tile, nor on a
// pseudo-binder for an account below manager level.
bool binderMenuOpens(const db::Kelvaro &binder, bool managerLevel);

inline constexpr double kBinderMenuWidth = 200;
inline constexpr double kBinderMenuRowHeight = 48;
inline constexpr double kBinderColourGridHeight = 200;
inline constexpr int kBinderMenuMs = 250;

// The menu's top-left corner for a tile (its place on the screen and size) on a screen of that
// size: beside the tile where 205 are free, else below it, else above it, held 5 inside.
QPointF binderMenuPlace(const QRectF &tile, const QSizeF &screen, double menuHeight);

class BinderTileMenu : public ModalRoute {
    Q_OBJECT
public:
    // Over the tile's window: the tile's copy where the tile stands and the entries beside it.
    BinderTileMenu(QWidget *tile, std::vector<BinderMenuEntry> entries,
                   std::function<void(int action)> onChosen);

    // The cabinet tile's colour mode: the colour indices 1 to 20 in place of the entries.
    void showColourGrid(std::function<void(int colour)> onColour);
    bool colourMode() const { return colourMode_; }
    const std::vector<BinderMenuEntry> &entries() const { return entries_; }
    QRectF tileRect() const { return tileRect_; }
    QRect cardRect() const { return panelRect(); }
    // Removes the overlay at once (an entry or a colour was chosen, or back was pressed).
    void removeNow();
    // The card's pop-in scale at a time since opening (0.8 → 1.05, then 1.05 → 0.95 on top).
    static double popScale(double elapsedMs);

protected:
    QRect panelRect() const override;
    void paintBackdrop(QPainter &painter, double progress) override;
    void paintTransition(QPainter &painter, const QPixmap &snapshot, double progress) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildEntries();

    std::vector<BinderMenuEntry> entries_;
    std::function<void(int)> onChosen_;
    QRectF tileRect_;
    QPixmap tileCopy_;
    QImage blurred_;
    bool colourMode_ = false;
};

// The delete confirmation (also the chooser tile's) and the broken-binder dialog; confirm runs
// the callback after the sheet has closed.
SheetRoute *showBinderDeleteConfirm(QWidget *context, std::function<void()> onConfirm);
SheetRoute *showBrokenBinderDialog(QWidget *context, std::function<void()> onConfirm);

inline const QString kRenameTitle = QStringLiteral("نام کلوارو");
inline const QString kRenameLabel = QStringLiteral("ویرایش نام کلوارو");
// The rename dialog of a binder tile, with the binder's kind and filters as its description.
SearchDialog *showBinderRenameDialog(QWidget *context, const KelvaroListItem &item,
                                     std::function<void(const QString &)> onSubmit);
// Trade name, property name and the caption, joined by single spaces (empty words left out).
QString binderKindWords(const db::Kelvaro &binder, const QString &caption);
// The same with the caption made with the strict flag off.
QString binderKindDescription(const KelvaroListItem &item);

// The users of the state's managing account as options, ticked by the binder's access list.
std::vector<SelectOption> binderAccessOptions(const db::Kelvaro &binder, const std::vector<db::User> &users);
// "دسترسی کاربران کلوارو " followed by the binder's title line.
QString binderAccessTitle(const KelvaroListItem &item);
// Nothing without an account in the state; confirm sends the access event, also unchanged.
SearchDialog *showBinderAccessSheet(QWidget *context, const KelvaroListItem &item, int index,
                                    const BindersState &state, const std::vector<db::User> &members,
                                    std::function<void(const BinderAccessChanged &)> send);

}  // namespace kelvaro::binders
