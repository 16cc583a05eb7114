/*
 * Decides which actions a binder tile offers, shows them in an overlay next to the tile, and
 * builds the dialogs that follow. The overlay takes pictures of the tile and its window when it is
 * constructed, then places its card from the tile's rectangle and the height of its content.
 * Choosing a row removes the overlay first and then hands the action number to the caller, which
 * carries it out. The same overlay can swap its rows for a colour grid. The dialog functions
 * change no binder themselves: they pass the user's answer to a callback.
 */
#include "features/shared/binders/binder_menu.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "common/app_folders.h"
#include "common/widgets/app_text.h"
#include "common/widgets/cabinet_pictures.h"
#include "common/widgets/menu_pop_in.h"
#include "common/widgets/palette.h"
#include "common/widgets/popup_menu.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/search_field.h"
#include "common/widgets/small_controls.h"
#include "data/sync/binders/binder_titles.h"
#include "data/sync/file_record/type_names.h"

namespace kelvaro::binders {

namespace {

QString joinWords(const QStringList &words) {
    QStringList kept;
    // Empty words are dropped before joining, since joining "A", "" and "B" directly would leave
    // two spaces between A and B.
    for (const QString &w : words)
        if (!w.isEmpty()) kept << w;
    return kept.join(QLatin1Char(' '));
}

// One entry: its icon (22), a gap of 8 and its label, padded 10 and 12.
class MenuEntryRow : public Tappable {
public:
    MenuEntryRow(const BinderMenuEntry &entry, QWidget *parent) : Tappable(parent), entry_(entry) {
        // The height must stay equal to the constant, because panelRect sizes the card as the
        // number of entries times that same value.
        setFixedHeight(int(kBinderMenuRowHeight));
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("binderMenuEntry"));
        setProperty("action", entry.action);
    }

protected:
    void paintEvent(QPaintEvent *) override { paintOverlayMenuRow(*this, entry_.icon, entry_.label, 16); }
    // Entering and leaving ask for a repaint, so a row look that depends on the pointer stays
    // current.
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    BinderMenuEntry entry_;
};

// One cell of the colour grid. It knows only its colour index, for painting and as a property;
// showColourGrid sets its size and what a tap does.
class ColourSquare : public Tappable {
public:
    ColourSquare(int colour, QWidget *parent) : Tappable(parent), colour_(colour) {
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("binderColourSquare"));
        setProperty("colour", colour);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(binderColorSwatch(colour_));
        p.drawRoundedRect(QRectF(rect()), 4, 4);
    }

private:
    int colour_;
};

}  // namespace

std::vector<BinderMenuEntry> binderMenuEntries(const db::Kelvaro &binder, bool managerLevel,
                                               bool agencyHasMembers) {
    using namespace binder_action;
    // Below manager level the one possible entry is moving, and pseudo-binders with a negative
    // colour get none.
    if (!managerLevel) {
        if (binder.color < 0) return {};
        return {{QStringLiteral("جابجایی"), AppIcon::arrowUpDown, move}};
    }
    // The add tile has its own pair of entries, whose action numbers overlap those of ordinary
    // binders. Whoever receives a number must therefore look at the binder's colour too.
    if (binder.color == sync::addBinderTile)
        return {{QStringLiteral("افزودن کلوارو به کمد"), AppIcon::viewColumn, addExisting},
                {QStringLiteral("ایجاد کلوارو جدید"), AppIcon::plusCircle, create}};
    if (binder.color <= 0) return {};
    const bool filters = sync::binderHasFilters(binder);
    // The order here is the order on screen. With filters and agency members the list has six
    // entries, 288 high in all; with neither it has three, 144 high.
    std::vector<BinderMenuEntry> out{{QStringLiteral("جابجایی"), AppIcon::arrowUpDown, move}};
    if (filters) out.push_back({QStringLiteral("حذف"), AppIcon::deleteEmpty, remove});
    out.push_back({QStringLiteral("تغییر رنگ"), AppIcon::palette, colour});
    if (filters) out.push_back({QStringLiteral("تغییر نام"), AppIcon::pencil, rename});
    if (agencyHasMembers) out.push_back({QStringLiteral("دسترسی کاربران"), AppIcon::security, access});
    out.push_back({QStringLiteral("حذف از کمد"), AppIcon::closeCircle, takeOut});
    return out;
}

// This can be true for a binder that has no entries, such as colour 0 at manager level, so the
// opener must check the list as well.
bool binderMenuOpens(const db::Kelvaro &binder, bool managerLevel) {
    if (binder.color == sync::contactsTile) return false;
    if (binder.color < 0 && !managerLevel) return false;
    return true;
}

QPointF binderMenuPlace(const QRectF &tile, const QSizeF &screen, double menuHeight) {
    const double side = kBinderMenuWidth + 5;
    const double w = screen.width();
    const double h = screen.height();
    // The right side wins when both are free. For a tile at 100, 300 of 100 by 140 on a screen of
    // 800 by 600, the right edge plus 205 is 405, so x is 205. A menu 288 high is centred on the
    // tile at y 226.
    const bool fitsRight = tile.left() + tile.width() + side < w;
    const bool fitsLeft = tile.left() - side > 0;
    // The floor of 5 keeps the upper bound of the clamp from falling below its lower bound, which
    // std::clamp does not allow. A menu of 700 on a screen of 600 would otherwise give -105.
    const double lowest = std::max(5.0, h - menuHeight - 5);
    double x = 0;
    double y = 0;
    if (fitsRight || fitsLeft) {
        x = fitsRight ? tile.right() + 5 : tile.left() - side;
        y = tile.top() + tile.height() / 2 - menuHeight / 2;
        if (y < 5) y = 5;
        if (y + menuHeight > h - 5) y = h - menuHeight - 5;
    } else {
        // With no room at either side the menu lines up with the tile's left edge, pulled in as
        // far as needed. On a screen 400 wide, a tile at 150 that is 100 wide keeps x at 150,
        // while one at 195 or further right is held at 195.
        x = std::clamp(tile.left(), 5.0, std::max(5.0, w - side));
        y = tile.bottom() + menuHeight + 5 < h ? tile.bottom() + 5 : tile.top() - menuHeight - 5;
        y = std::clamp(y, 5.0, lowest);
    }
    return {x, y};
}

BinderTileMenu::BinderTileMenu(QWidget *tile, std::vector<BinderMenuEntry> entries,
                               std::function<void(int action)> onChosen)
    : ModalRoute(tile ? tile->window() : nullptr, kBinderMenuMs, kBinderMenuMs),
      entries_(std::move(entries)),
      onChosen_(std::move(onChosen)) {
    setObjectName(QStringLiteral("binderTileMenu"));
    setBarrierColour(QColor(0, 0, 0, 100));
    if (tile != nullptr) {
        QWidget *host = tile->window();
        // The rectangle is in the coordinates of the tile's window, the same space in which
        // binderMenuPlace and the backdrop use it.
        tileRect_ = QRectF(tile->mapTo(host, QPoint(0, 0)), QSizeF(tile->size()));
        tileCopy_ = tile->grab();
        // Both pictures are taken once, here, so later changes in the window do not show in the
        // backdrop while the menu is open. Without a tile they stay null and the rectangle stays
        // empty.
        blurred_ = blurImage(host->grab().toImage(), 10);
    }
    QWidget *card = panel();
    card->setAttribute(Qt::WA_StyledBackground);
    card->setObjectName(QStringLiteral("binderMenuCard"));
    card->setStyleSheet(QStringLiteral("#binderMenuCard { background: %1; border-radius: 10px; }")
                            .arg(cssColor(AppColors::dialogBackground)));
    buildEntries();
}

void BinderTileMenu::buildEntries() {
    QWidget *card = panel();
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<BinderTileMenu> self(this);
    for (const BinderMenuEntry &entry : entries_) {
        auto *row = new MenuEntryRow(entry, card);
        const int action = entry.action;
        row->onTap = [self, action] {
            if (!self) return;
            // The callback is copied out before the menu is removed, so running it does not depend
            // on the menu's members. Removing first also takes the menu off the screen before the
            // action opens a dialog or another overlay.
            const auto chosen = self->onChosen_;
            self->removeNow();
            if (chosen) chosen(action);
        };
        column->addWidget(row);
    }
}

void BinderTileMenu::showColourGrid(std::function<void(int colour)> onColour) {
    // Set before relayout, because panelRect picks the grid's fixed height by this flag instead of
    // counting entries.
    colourMode_ = true;
    QWidget *card = panel();
    // The old layout has to go before a new one can be installed on the card. Deleting a layout
    // leaves its widgets alive, so the rows are deleted separately.
    delete card->layout();
    for (QWidget *child : card->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) delete child;
    auto *outer = new QVBoxLayout(card);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(card);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    // This gives (200 - 20 - 20 - 16) / 3 = 48. Three squares, two gaps and the margins take 184
    // of the 200, and the remaining 16 leave room for a scroll bar. Twenty colours fill seven
    // rows, 416 high, so the card of 200 has to scroll.
    const int side = int((kBinderMenuWidth - 20 - 20 - 16) / 3);
    QPointer<BinderTileMenu> self(this);
    for (int colour = 1; colour <= 20; ++colour) {
        auto *square = new ColourSquare(colour, grid);
        square->setFixedSize(side, side);
        square->onTap = [self, colour, onColour] {
            // Reading onColour after removeNow is valid because the menu, and with it this square,
            // is deleted later from the event loop, not inside the call.
            if (self) self->removeNow();
            if (onColour) onColour(colour);
        };
        // Colours count from 1 and cells from 0: colour 5 lands in row 1, column 1.
        layout->addWidget(square, (colour - 1) / 3, (colour - 1) % 3);
    }
    scroll->setWidget(grid);
    outer->addWidget(scroll);
    relayout();
    // The call is needed when the grid replaces the rows of an open menu; before opening, the
    // route has yet to be shown.
    if (isVisible()) card->show();
}

void BinderTileMenu::removeNow() {
    // A second call while the route is closing does nothing, so the close runs once.
    if (isClosing()) return;
    // Through the route's close so its finished signal still goes out; no exit transition.
    close();
    hide();
    deleteLater();
}

double BinderTileMenu::popScale(double elapsedMs) {
    return overlayMenuPopScale(elapsedMs);
}

QRect BinderTileMenu::panelRect() const {
    const double menuHeight =
        colourMode_ ? kBinderColourGridHeight : kBinderMenuRowHeight * static_cast<double>(entries_.size());
    const QPointF at = binderMenuPlace(tileRect_, QSizeF(size()), menuHeight);
    return QRectF(at, QSizeF(kBinderMenuWidth, menuHeight)).toRect();
}

void BinderTileMenu::paintBackdrop(QPainter &painter, double progress) {
    // The copy is drawn at its device-independent size, so on a high-density screen it covers the
    // tile exactly and not a multiple of it.
    paintOverlayMenuBackdrop(painter, rect(), blurred_, barrierColour(), tileCopy_,
                             QRectF(tileRect_.topLeft(), tileCopy_.deviceIndependentSize()), progress);
}

void BinderTileMenu::paintTransition(QPainter &painter, const QPixmap &snapshot, double progress) {
    // Progress is turned back into milliseconds for the pop curve: half of the 250 ms transition
    // asks for the scale at 125.
    paintOverlayMenuPop(painter, snapshot, panelRect(), popScale(progress * kBinderMenuMs), progress);
}

void BinderTileMenu::keyPressEvent(QKeyEvent *event) {
    // Escape takes the same immediate way out as a choice, without the exit transition and without
    // calling the callback.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        removeNow();
        return;
    }
    ModalRoute::keyPressEvent(event);
}

// Only asks: the caller's callback does the deleting. A BinderTile sends an event to its holder, a
// BinderChoiceTile calls its onDelete.
SheetRoute *showBinderDeleteConfirm(QWidget *context, std::function<void()> onConfirm) {
    AppSheet sheet;
    sheet.title = kSureTitle;
    sheet.message = QStringLiteral("بعد از حذف کلوارو ،قادر به برگرداندن آن نخواهید بود!");
    sheet.confirmLabel = kSureConfirm;
    sheet.secondLabel = kSureCancel;
    sheet.animationPath = assetsFolder() + QStringLiteral("/lottie/anim_delete_from_shelf.json");
    sheet.onConfirm = std::move(onConfirm);
    return showAppSheet(std::move(sheet), context);
}

SheetRoute *showBrokenBinderDialog(QWidget *context, std::function<void()> onConfirm) {
    AppSheet sheet;
    sheet.title = QStringLiteral("کلوارو خراب شده است!");
    sheet.message =
        QStringLiteral("این کلوارو باید حذف شود.\nبا حذف کلوارو فایل های داخل آن از بین نمی رود.");
    sheet.confirmLabel = kSureConfirm;
    sheet.secondLabel = kSureCancel;
    sheet.confirmIcon = AppIcon::checkCircle;
    sheet.secondIcon = AppIcon::closeCircle;
    sheet.animationPath = assetsFolder() + QStringLiteral("/lottie/anim_delete.json");
    sheet.onConfirm = std::move(onConfirm);
    return showAppSheet(std::move(sheet), context);
}

QString binderKindWords(const db::Kelvaro &binder, const QString &caption) {
    return joinWords(
        {sync::applicantTypeName(binder.tradeType), sync::propertyTypeName(binder.propertyType), caption});
}

QString binderKindDescription(const KelvaroListItem &item) {
    // The caption is made from a copy, so the caller's item stays as it was.
    KelvaroListItem copy = item;
    return binderKindWords(item.kelvaro, sync::binderCaption(copy, false).value_or(QString()));
}

SearchDialog *showBinderRenameDialog(QWidget *context, const KelvaroListItem &item,
                                     std::function<void(const QString &)> onSubmit) {
    SearchField field(kRenameLabel, std::move(onSubmit), kRenameTitle);
    field.startingText = item.kelvaro.name.value_or(QString());
    field.description = binderKindDescription(item);
    return field.show(context);
}

std::vector<SelectOption> binderAccessOptions(const db::Kelvaro &binder, const std::vector<db::User> &users) {
    std::vector<SelectOption> options;
    options.reserve(users.size());
    for (const db::User &user : users) {
        // A binder without an access list grants nobody, and a user without a server id is never
        // ticked. Both flags of the option start from this one value, so an untouched sheet begins
        // with no difference between them.
        const bool granted = binder.access && user.serverId && binder.access->contains(*user.serverId);
        options.push_back(
            SelectOption{user.fullName.value_or(QString()), granted, granted, user.serverId.value_or(QString()), {}});
    }
    return options;
}

QString binderAccessTitle(const KelvaroListItem &item) {
    return QStringLiteral("دسترسی کاربران") + QLatin1Char(' ') + QStringLiteral("کلوارو") + QLatin1Char(' ') +
           sync::binderTitleLine(item);
}

SearchDialog *showBinderAccessSheet(QWidget *context, const KelvaroListItem &item, int index,
                                    const BindersState &state, const std::vector<db::User> &members,
                                    std::function<void(const BinderAccessChanged &)> send) {
    if (!state.account || state.account->users == nullptr || context == nullptr) return nullptr;
    MultiSelectSheet sheet;
    sheet.title = binderAccessTitle(item);
    sheet.icon = AppIcon::wardrobe;
    sheet.options = std::make_shared<SelectOptions>(binderAccessOptions(item.kelvaro, members));
    const BinderRef ref{index, item.kelvaro.id};
    const QString serverId = item.kelvaro.serverId.value_or(QString());
    // The callback shares the options with the sheet, so on confirmation it sees the ticks as the
    // user left them. The reference and the server id are captured by value, so the item may be
    // gone by then.
    sheet.onSubmit = [ref, serverId, send, chosen = sheet.options] {
        const SelectChanges changes = selectionChanges(*chosen);
        if (send) send(BinderAccessChanged{ref, serverId, changes.removed, changes.added});
    };
    return showMultiSelectSheet(std::move(sheet), context);
}

}  // namespace kelvaro::binders
