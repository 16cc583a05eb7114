#pragma once
// FileCardPopupMenu: the overlay a file card's long press opens. The window is blurred and
// darkened, the card's face is drawn again where the card stands, a column of entries pops in
// beside it and, when asked for, a bar of the six label dots sits above the entries. A tap on an
// entry or a dot closes the overlay and hands its key to the caller; a tap outside or Esc closes
// it with nothing chosen.
//
// Public use (any list that wants the same overlay, with or without the label bar):
//
//   FileCardMenuOptions o;
//   o.face = card->grab();                       // what is lifted over the blur
//   o.cardRect = QRect(card->mapTo(card->window(), QPoint()), card->size());
//   o.entries = {{"نیاز به بررسی", "0", AppIcon::eye}, ...};
//   o.currentLabel = -1;                         // -1: no label bar; 0..6: the bar, that dot ticked
//   o.onChosen = [](const QString &key) { ... }; // "label_<k>" for a dot
//   FileCardPopupMenu::show(card, std::move(o));
//
// The geometry is the free functions below, so a list can test where its menu goes.

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "common/widgets/icons.h"
#include "common/widgets/modal_route.h"

namespace kelvaro::file_views {

struct FileCardMenuEntry {
    QString label;
    QString key;
    AppIcon icon = AppIcon::none;
    friend bool operator==(const FileCardMenuEntry &, const FileCardMenuEntry &) = default;
};

inline constexpr int kFileCardMenuWidth = 180;
inline constexpr int kFileCardLabelBarHeight = 40;
inline constexpr int kFileCardMenuPopMs = 180;

// The menu's height for n entries: 49.5 each, held to the available height less 65 (the
// entries then scroll) once 47.5 each would pass it.
double fileCardMenuHeight(int entries, double availableHeight);
// The menu's left edge for a card of that left edge and width.
double fileCardMenuLeft(bool rowMode, bool smallLandscape, double cardLeft, double cardWidth, double screenWidth);
// The menu's top edge for a card of that top edge and height.
double fileCardMenuTop(double cardTop, double cardHeight, int entries, double menuHeight, double availableHeight);
// The pop-in scale at a time since opening: 0.8 → 1.05 in 90 ms, then × (1 → 0.95) in 90 ms.
double fileCardMenuPopScale(double elapsedMs);

struct FileCardMenuOptions {
    QPixmap face;
    // The card's place in its window.
    QRect cardRect;
    std::vector<FileCardMenuEntry> entries;
    bool rowMode = false;
    // The file's label 0..6 for the label bar; −1 shows none.
    int currentLabel = -1;
    std::function<void(const QString &key)> onChosen;
};

class FileCardPopupMenu : public ModalRoute {
    Q_OBJECT
public:
    // Opens over the window of the context; none when there is no window or no entry.
    static FileCardPopupMenu *show(QWidget *context, FileCardMenuOptions options);

    const std::vector<FileCardMenuEntry> &entries() const { return options_.entries; }
    int currentLabel() const { return options_.currentLabel; }
    QRect menuRect() const { return panelRect(); }
    // The label bar's place; empty without one.
    QRect labelBarRect() const;
    QRect cardRect() const { return options_.cardRect; }
    bool scrolls() const;
    // As a tap on the entry at that position or on the dot of label k (1..6).
    void choose(int position);
    void chooseLabel(int label);
    // Removes the overlay at once, without the exit transition.
    void removeNow();

protected:
    QRect panelRect() const override;
    void paintBackdrop(QPainter &painter, double progress) override;
    void paintTransition(QPainter &painter, const QPixmap &snapshot, double progress) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    FileCardPopupMenu(QWidget *host, FileCardMenuOptions options);
    void build();
    void pick(const QString &key);

    FileCardMenuOptions options_;
    QImage blurred_;
    QWidget *labelBar_ = nullptr;
};

// The back-press guard of a page with file cards: a card's pop-up showing over the page's window
// is hidden and the page stays (false); otherwise true and the back press goes on.
bool closeCardPopupOnBack(QWidget *page);

}  // namespace kelvaro::file_views
