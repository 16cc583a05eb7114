/*
 * Places, draws and answers the overlay menu of a file card. Free functions turn the card's
 * rectangle and the entry count into the menu's height, left and top; panelRect feeds them the
 * window's current size, and labelBarRect hangs the dots above the result. show makes the overlay,
 * whose constructor takes the blurred picture and builds the rows before it opens. Taps on rows
 * and dots meet in pick, which takes the overlay away and then calls the caller back.
 */
#include "features/shared/file_card_menu.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "common/widgets/app_text.h"
#include "common/widgets/menu_pop_in.h"
#include "common/widgets/palette.h"
#include "common/widgets/popup_menu.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "features/shared/file_card_looks.h"

namespace kelvaro::file_views {

namespace {

constexpr int kEntryHeight = 49;

// One entry: its icon (22), a gap of 8 and its label, padded 10 at the sides and 12 above and below.
class EntryRow : public Tappable {
public:
    EntryRow(const FileCardMenuEntry &entry, QWidget *parent) : Tappable(parent), entry_(entry) {
        setFixedHeight(kEntryHeight);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("fileCardMenuEntry"));
        setProperty("key", entry.key);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override { paintOverlayMenuRow(*this, entry_.icon, entry_.label, 15); }
    // The row is painted by hand, so a repaint is requested whenever the pointer comes or goes.
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    FileCardMenuEntry entry_;
};

// One label dot, 30 across with a border of 2; the current label carries a tick of 18.
class LabelDot : public Tappable {
public:
    LabelDot(int label, bool selected, QWidget *parent) : Tappable(parent), label_(label), selected_(selected) {
        setFixedSize(30, 30);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("fileCardLabelDot"));
        setProperty("label", label);
        setProperty("selected", selected);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(selected_ ? AppColors::text : QColor(Qt::white), 2));
        p.setBrush(fileLabelColor(label_));
        // The pen is 2 wide and straddles the outline, so the circle sits 1 inside the widget;
        // otherwise the outer half of the border would be clipped.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (selected_) paintIcon(p, QRectF(6, 6, 18, 18), AppIcon::check, Qt::white);
    }

private:
    int label_;
    bool selected_;
};

}  // namespace

// A negative count is taken as 0, and a window under 65 high gives 0. With 500 available the limit
// is 435: eight entries test as 380 and get 396, ten test as 475 and are held to 435.
double fileCardMenuHeight(int entries, double availableHeight) {
    const double n = std::max(0, entries);
    if (47.5 * n > availableHeight - 65) return std::max(0.0, availableHeight - 65);
    return 49.5 * n;
}

// Tries the left of the card first, which needs cardLeft of at least 184 (menu 180, gap 2, margin
// 2), then the right, then the window's right edge with a margin of 5. A card at 10 and 200 wide
// gives right = 212: a screen of 400 has room for it (392 needed), while one of 360 puts the menu
// at 175, over the card.
double fileCardMenuLeft(bool rowMode, bool smallLandscape, double cardLeft, double cardWidth, double screenWidth) {
    if (rowMode && !smallLandscape) return 5;
    if (cardLeft - 182 >= 2) return cardLeft - 182;
    const double right = cardLeft + cardWidth + 2;
    if (screenWidth < right) return 5;
    if (screenWidth >= right + kFileCardMenuWidth) return right;
    return screenWidth - 185;
}

// Starts level with the card when about 45 per entry fits below its top; otherwise the menu's
// bottom meets the card's, or stays 5 above the window's bottom if the card reaches that far. With
// 800 available, a card at 600 and 120 high, and five entries of 247.5 together, 825 does not fit,
// so the top is 720 - 247.5 = 472.5.
double fileCardMenuTop(double cardTop, double cardHeight, int entries, double menuHeight, double availableHeight) {
    if (cardTop + 45.0 * entries < availableHeight && cardTop > 50) return cardTop + 3;
    const double top =
        availableHeight <= cardTop + cardHeight ? availableHeight - (menuHeight + 5) : cardTop + cardHeight - menuHeight;
    // The label bar stands 45 above the menu, so a top of at least 50 keeps the bar inside the
    // window.
    return std::max(50.0, top);
}

double fileCardMenuPopScale(double elapsedMs) {
    return overlayMenuPopScale(elapsedMs);
}

FileCardPopupMenu *FileCardPopupMenu::show(QWidget *context, FileCardMenuOptions options) {
    QWidget *host = routeHostOf(context);
    if (host == nullptr || options.entries.empty()) return nullptr;
    auto *menu = new FileCardPopupMenu(host, std::move(options));
    menu->open();
    return menu;
}

FileCardPopupMenu::FileCardPopupMenu(QWidget *host, FileCardMenuOptions options)
    : ModalRoute(host, kFileCardMenuPopMs, 120), options_(std::move(options)) {
    setObjectName(QStringLiteral("fileCardPopupMenu"));
    setBarrierColour(QColor(0, 0, 0, 100));
    // The window as it stands, before the overlay covers it.
    blurred_ = blurImage(host->grab().toImage(), 5);
    build();
}

void FileCardPopupMenu::build() {
    QWidget *card = panel();
    card->setAttribute(Qt::WA_StyledBackground);
    card->setObjectName(QStringLiteral("fileCardMenuSurface"));
    card->setStyleSheet(QStringLiteral("#fileCardMenuSurface { background: %1; border-radius: 10px; }")
                            .arg(cssColor(AppColors::dialogBackground)));
    auto *outer = new QVBoxLayout(card);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(card);
    scroll->setObjectName(QStringLiteral("fileCardMenuScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *column = new QWidget;
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The row and dot callbacks hold a guarded pointer, so one that runs after the overlay is gone
    // does nothing.
    QPointer<FileCardPopupMenu> self(this);
    for (int i = 0; i < int(options_.entries.size()); ++i) {
        auto *row = new EntryRow(options_.entries[std::size_t(i)], column);
        row->onTap = [self, i] {
            if (self) self->choose(i);
        };
        rows->addWidget(row);
    }
    // Rows are 49 high while the menu allows 49.5 for each; the stretch takes the slack (about 2.5
    // for five entries) and keeps the rows packed at the top.
    rows->addStretch(1);
    scroll->setWidget(column);
    outer->addWidget(scroll);

    // Label 0 shows the bar with no dot ticked, as the dots run from 1 to 6. The bar is a child of
    // the overlay, not of the panel, because it lies outside the panel's rectangle.
    if (options_.currentLabel >= 0) {
        labelBar_ = new QWidget(this);
        labelBar_->setObjectName(QStringLiteral("fileCardLabelBar"));
        labelBar_->setAttribute(Qt::WA_StyledBackground);
        labelBar_->setStyleSheet(QStringLiteral("#fileCardLabelBar { background: %1; border-radius: 20px; }")
                                     .arg(cssColor(AppColors::dialogBackground)));
        // Keeps label 1 at the left end even when the application runs right to left.
        labelBar_->setLayoutDirection(Qt::LeftToRight);
        auto *dots = new QHBoxLayout(labelBar_);
        dots->setContentsMargins(0, 5, 0, 5);
        dots->setSpacing(0);
        for (int k = 1; k <= 6; ++k) {
            auto *dot = new LabelDot(k, k == options_.currentLabel, labelBar_);
            dot->onTap = [self, k] {
                if (self) self->chooseLabel(k);
            };
            dots->addStretch(1);
            dots->addWidget(dot);
        }
        dots->addStretch(1);
        labelBar_->setGeometry(labelBarRect());
    }
}

// cardRect is used as if in the overlay's own coordinates, so the overlay's origin must match that
// of the window the caller measured in.
QRect FileCardPopupMenu::panelRect() const {
    const QSize screen = size();
    const double available = screen.height();
    const int n = int(options_.entries.size());
    const double height = fileCardMenuHeight(n, available);
    const bool landscape = screen.width() > screen.height();
    const bool small = std::min(screen.width(), screen.height()) < 600;
    const QRect c = options_.cardRect;
    const double left = fileCardMenuLeft(options_.rowMode, small && landscape, c.left(), c.width(), screen.width());
    const double top = fileCardMenuTop(c.top(), c.height(), n, height, available);
    return QRectF(left, top, kFileCardMenuWidth, height).toRect();
}

QRect FileCardPopupMenu::labelBarRect() const {
    if (options_.currentLabel < 0) return {};
    const QRect menu = panelRect();
    return QRect(menu.left(), menu.top() - 45, kFileCardMenuWidth, kFileCardLabelBarHeight);
}

// Repeats the test in fileCardMenuHeight; change both together, or this will disagree with the
// height in use.
bool FileCardPopupMenu::scrolls() const {
    return 47.5 * double(options_.entries.size()) > double(height()) - 65;
}

// The bar is placed by hand, outside any layout, so each resize must move it and lift it above its
// siblings again.
void FileCardPopupMenu::resizeEvent(QResizeEvent *event) {
    ModalRoute::resizeEvent(event);
    if (labelBar_) {
        labelBar_->setGeometry(labelBarRect());
        labelBar_->raise();
    }
}

void FileCardPopupMenu::paintBackdrop(QPainter &painter, double progress) {
    paintOverlayMenuBackdrop(painter, rect(), blurred_, barrierColour(), options_.face, QRectF(options_.cardRect),
                             progress);
}

// Progress is turned back into milliseconds for the scale: 0.5 is 90 ms, the peak of the pop.
void FileCardPopupMenu::paintTransition(QPainter &painter, const QPixmap &snapshot, double progress) {
    paintOverlayMenuPop(painter, snapshot, panelRect(), fileCardMenuPopScale(progress * kFileCardMenuPopMs), progress);
}

void FileCardPopupMenu::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    ModalRoute::keyPressEvent(event);
}

void FileCardPopupMenu::choose(int position) {
    if (position < 0 || position >= int(options_.entries.size())) return;
    pick(options_.entries[std::size_t(position)].key);
}

void FileCardPopupMenu::chooseLabel(int label) {
    if (options_.currentLabel < 0) return;
    pick(QStringLiteral("label_") + QString::number(label));
}

// Both kinds of choice end here, and a menu already closing hands over nothing, so a second quick
// tap is dropped.
void FileCardPopupMenu::pick(const QString &key) {
    if (isClosing()) return;
    // The callback is copied out first and called last, when the overlay is hidden. key may refer
    // into options_, which is why removeNow defers the deletion instead of deleting at once.
    const auto chosen = options_.onChosen;
    removeNow();
    if (chosen) chosen(key);
}

void FileCardPopupMenu::removeNow() {
    if (isClosing()) return;
    close();
    hide();
    deleteLater();
}

bool closeCardPopupOnBack(QWidget *page) {
    QWidget *host = page ? routeHostOf(page) : nullptr;
    if (host == nullptr) return true;
    bool closed = false;
    for (FileCardPopupMenu *menu : host->findChildren<FileCardPopupMenu *>()) {
        // A menu already on its way out does not count, so a second back press during its exit
        // goes through to the page. Closing here leaves onChosen uncalled.
        if (menu->isClosing() || !menu->isVisible()) continue;
        menu->close();
        closed = true;
    }
    return !closed;
}

}  // namespace kelvaro::file_views
