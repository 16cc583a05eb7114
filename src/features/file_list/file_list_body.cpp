/*
 * Shows a file list as a scrolling grid of cards or as table rows, making widgets just for the
 * part near the view. setState stores the state and its items, hands them to the living cards,
 * attaches the scroll controller and calls relayout, which works out the grid, sizes the canvas
 * and lets refreshCards make, place and drop cards. Scrolling also goes through refreshCards, then
 * reports the bar's position to the shared controller before the scroll listener is told. Layout,
 * canvas size and card map must agree, so a change of width, items or visibility passes through
 * relayout.
 */
#include "features/file_list/file_list_body.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"

namespace kelvaro::file_list {

namespace {

// Space around a card inside its grid cell (the cell is 372 high, the card 364).
constexpr int kCardMargin = 4;

// Cards go after the event that may be running inside one of them.
void dropCard(const QPointer<FileCard> &card) {
    // The pointer is empty when the card was already destroyed elsewhere. Hiding at once keeps a
    // card that still waits for its deletion from showing over its replacement.
    if (!card) return;
    card->hide();
    card->deleteLater();
}

bool oneOf(std::int64_t v, std::initializer_list<std::int64_t> set) {
    for (const std::int64_t x : set) {
        if (x == v) return true;
    }
    return false;
}

}  // namespace

FileListLayout fileListLayout(bool rowAllowed, bool templateRows, double width) {
    FileListLayout layout;
    // Written as a negated comparison so that a NaN width ends here too. The zero columns tell
    // relayout and refreshCards to build nothing.
    if (!(width > 0)) return layout;
    if (rowAllowed && templateRows) {
        layout.columns = 1;
        layout.itemHeight = kRowItemHeight;
    } else {
        // From a width of 1600 the count stays at 8 and the columns grow instead. A width of 1100
        // gives floor(5.5) = 5 columns of 220, with an aspect ratio of 220 / 372, about 0.59.
        layout.columns = width / 8 >= 200 ? 8 : static_cast<int>(std::floor(width / 200));
        // A pane narrower than one card still shows one column.
        if (layout.columns < 1) layout.columns = 1;
        layout.itemHeight = kCardItemHeight;
    }
    layout.columnWidth = width / layout.columns;
    layout.aspectRatio = layout.columnWidth / layout.itemHeight;
    return layout;
}

bool rowsAllowed(FileListPageType type) {
    return type == FileListPageType::kelvaro || type == FileListPageType::search;
}

// The titles run in reading order, so the first one is painted at the right edge. A flex is a
// share of the width, not a pixel count; with neither type known the shares are 2, 2, 2, 1, 2, 2,
// 4, 2, 3 and 3, which add up to 23.
std::vector<ColumnTitle> fileListColumnTitles(std::optional<std::int64_t> tradeType,
                                              std::optional<std::int64_t> propertyType) {
    const std::int64_t trade = tradeType.value_or(0);
    // The folded code picks the third title and decides on the floor column, while the price
    // titles below compare the unfolded code. That is why their sets list codes that lie 8 apart,
    // such as 3 and 11.
    const std::int64_t folded = foldedTrade(trade);
    std::vector<ColumnTitle> titles{
        {QStringLiteral("کد فایل"), 2},
        {QStringLiteral("تاریخ"), 2},
        {folded > 4 ? QStringLiteral("متقاضی") : QStringLiteral("مالک"), 2},
    };
    if (trade != 7) titles.push_back({QStringLiteral("متراژ"), 1});
    if (propertyType && oneOf(*propertyType, {50, 54}) && folded <= 4) titles.push_back({QStringLiteral("طبقه"), 1});
    if (propertyType && showsRooms(*propertyType)) titles.push_back({QStringLiteral("اتاق"), 1});
    QString first = QStringLiteral("متری");
    QString second = QStringLiteral("کل");
    if (oneOf(trade, {2, 6, 10, 14})) {
        first = QStringLiteral("رهن");
        second = QStringLiteral("اجاره");
    } else if (oneOf(trade, {3, 11})) {
        first = QStringLiteral("بلاعوض");
        second = QStringLiteral("مبلغ");
    } else if (oneOf(trade, {7, 15})) {
        // The empty title still takes its share of 2, so the columns after it keep their places.
        first = QString();
        second = QStringLiteral("مبلغ");
    }
    titles.push_back({first, 2});
    titles.push_back({second, 2});
    titles.push_back({QStringLiteral("آدرس"), 4});
    titles.push_back({QStringLiteral("ثبت کننده"), 2});
    titles.push_back({QStringLiteral("سایر جزئیات"), 3});
    titles.push_back({QString(), 3});
    return titles;
}

FileListColumnHeader::FileListColumnHeader(QWidget *parent) : QWidget(parent) {
    setFixedHeight(32);
}

void FileListColumnHeader::setTypes(std::optional<std::int64_t> tradeType, std::optional<std::int64_t> propertyType) {
    titles_ = fileListColumnTitles(tradeType, propertyType);
    update();
}

void FileListColumnHeader::setLeftInset(int inset) {
    // relayout sets the inset on each pass that finds the body visible, so an unchanged value must
    // not cause a repaint.
    if (inset == leftInset_) return;
    leftInset_ = inset;
    update();
}

void FileListColumnHeader::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x19, 0x76, 0xD2));
    int flexSum = 0;
    for (const ColumnTitle &t : titles_) flexSum += t.flex;
    // Before setTypes has run there are no titles: the bar is painted blank and the division by
    // flexSum below is not reached.
    if (flexSum == 0) return;
    // Ten pixels at the right and the inset at the left are taken off before the rest is shared
    // out. With a width of 1160, no inset and shares adding up to 23, one share is 1150 / 23 = 50,
    // so a first column of flex 2 covers 1050 to 1150.
    const double available = std::max(0, width() - 10 - leftInset_);
    double right = width() - 10;
    const QFont font = appFont(14, false, QStringLiteral("IranBakhFarsi"));
    p.setFont(font);
    p.setPen(Qt::white);
    QTextOption option(Qt::AlignCenter);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    for (const ColumnTitle &t : titles_) {
        const double w = available * t.flex / flexSum;
        const QRectF r(right - w, 0, w, height());
        p.drawText(r, QFontMetricsF(font).elidedText(t.title, Qt::ElideRight, w - 2), option);
        right -= w;
    }
}

file_views::FileListScrollFields fileListScrollFields(const FileListState &state) {
    file_views::FileListScrollFields fields;
    if (state.scrollController) {
        // Two views on one controller would overwrite each other's position, so the position
        // counts as attached with exactly one. Without a controller the fields keep their
        // defaults.
        fields.attached = state.scrollController->attachedViews() == 1;
        fields.offset = state.scrollController->offset();
        fields.maxExtent = state.scrollController->maxExtent();
    }
    fields.pageType = state.pageType;
    fields.binderId = state.binderId;
    fields.scrolledDown = state.showScrollTop;
    fields.hasMorePages = state.hasMore;
    return fields;
}

FileListBody::FileListBody(sync::LocalStore *local, FileCardCallbacks callbacks, ImageLoader loadPicture,
                           QWidget *parent)
    : QWidget(parent), context_(std::make_shared<FileCardContext>()) {
    context_->local = local;
    context_->loadPicture = std::move(loadPicture);
    context_->callbacks = std::move(callbacks);
    // The caller's callback is taken out before the member is overwritten, so the wrapper can
    // update items_ and then pass the report on. The context is shared with the cards, hence a
    // guarded pointer to the body instead of a bare one.
    const auto onRefreshed = context_->callbacks.itemRefreshed;
    QPointer<FileListBody> self(this);
    context_->callbacks.itemRefreshed = [self, onRefreshed](const db::FileItem &item) {
        if (self) self->replaceItem(item);
        if (onRefreshed) onRefreshed(item);
    };
    const auto onCounted = context_->callbacks.matchCounted;
    context_->callbacks.matchCounted = [self, onCounted](db::Id id, std::int64_t count) {
        // A card made again for the same file draws the count without counting again.
        if (self)
            for (db::FileItem &shown : self->items_)
                if (shown.file.id == id && !shown.file.matchCount) shown.file.matchCount = count;
        if (onCounted) onCounted(id, count);
    };
    if (local) look_ = currentCardLook(*local);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new FileListColumnHeader(this);
    header_->hide();
    layout->addWidget(header_);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // relayout sizes the canvas itself because the cards are placed by hand. A resizable widget
    // would be stretched by the scroll area instead.
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    canvas_ = new QWidget;
    canvas_->setAutoFillBackground(false);
    // The scroll area takes ownership of the canvas, and the canvas is the parent of the cards, so
    // the body deletes neither in its destructor.
    scroll_->setWidget(canvas_);
    layout->addWidget(scroll_, 1);
    // The viewport narrows when the scroll bar comes: the grid follows it.
    scroll_->viewport()->installEventFilter(this);
    // The order matters: the position is reported before the listener runs, because a holder reads
    // its offset from the controller and would otherwise decide on the place before this scroll.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        refreshCards();
        reportScroll();
        if (scrollHolder_ && controller_ && context_->local) {
            scrollBody_.rowLayout = rowMode_;
            file_views::onFileListScrolled(*scrollHolder_, scrollBody_, *context_->local);
        }
    });
    // A canvas that grows by a page changes the bar's maximum without moving its value, so
    // valueChanged alone would leave an old extent in the controller.
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { reportScroll(); });
    connect(ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, [this] {
        if (context_->local) look_ = currentCardLook(*context_->local);
        for (auto &[index, card] : cards_) {
            if (card && index < static_cast<int>(items_.size())) {
                card->setItem(state_, items_[static_cast<std::size_t>(index)], index, look_);
            }
        }
        relayout();
    });
}

FileListBody::~FileListBody() {
    // The controller is shared with the state and can outlive this body; without the detach it
    // would still count a view that is gone.
    if (controller_) controller_->detachView();
}

// Takes over a state in a fixed order: items and look first, then the row or card mode, then the
// living cards, then the controller, and the grid last. Cards that keep their index are given the
// new item rather than being made again.
void FileListBody::setState(const FileListState &state, std::optional<std::vector<db::FileItem>> items) {
    state_ = state;
    items_ = items ? std::move(*items) : state.files;
    if (context_->local) look_ = currentCardLook(*context_->local);
    const bool rows = rowsAllowed(state.pageType) && templateIsRow(look_);
    if (rows != rowMode_) {
        // A card and a row are different faces: make them again.
        for (auto &[index, card] : cards_) dropCard(card);
        cards_.clear();
        rowMode_ = rows;
    }
    header_->setVisible(rowMode_);
    header_->setTypes(state.tradeType, state.propertyType);
    // Cards past the end go; the others take their new item.
    for (auto it = cards_.begin(); it != cards_.end();) {
        // An empty pointer means the card was destroyed while the map still held its index; the
        // entry goes and refreshCards makes a new card if that index is near the view.
        if (!it->second || it->first >= static_cast<int>(items_.size())) {
            dropCard(it->second);
            it = cards_.erase(it);
            continue;
        }
        it->second->setItem(state_, items_[static_cast<std::size_t>(it->first)], it->first, look_);
        ++it;
    }
    // This comes before relayout because askForMoreWhenShort gives up when no controller is
    // attached.
    attachController(state.scrollController);
    relayout();
}

FileCard *FileListBody::cardAt(int index) const {
    const auto found = cards_.find(index);
    return found == cards_.end() ? nullptr : found->second.data();
}

bool FileListBody::eventFilter(QObject *watched, QEvent *event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) relayout();
    // The event is passed on, not consumed, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void FileListBody::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    relayout();
}

void FileListBody::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    relayout();
}

void FileListBody::relayout() {
    if (!isVisible()) {
        // Not shown, or hidden under another page: no grid and no cards, but the canvas keeps its
        // size, and the list its scroll place, for when it shows again.
        layout_ = FileListLayout{};
        for (auto &[index, card] : cards_) dropCard(card);
        cards_.clear();
        return;
    }
    const double width = scroll_->viewport()->width();
    // The difference between the body and the viewport is the room the scroll bar takes, so the
    // titles end where the rows end.
    header_->setLeftInset(this->width() - static_cast<int>(width));
    layout_ = fileListLayout(rowsAllowed(state_.pageType), templateIsRow(look_), width);
    if (layout_.columns == 0) {
        canvas_->resize(0, 0);
        for (auto &[index, card] : cards_) dropCard(card);
        cards_.clear();
        return;
    }
    const int count = static_cast<int>(items_.size());
    // Rounds up so that a part-filled last row gets its height: 11 items in 5 columns give (11 +
    // 4) / 5 = 3 rows, a canvas of 3 * 372 = 1116.
    const int rows = (count + layout_.columns - 1) / layout_.columns;
    canvas_->resize(static_cast<int>(width), static_cast<int>(std::ceil(rows * layout_.itemHeight)));
    refreshCards();
    askForMoreWhenShort();
}

void FileListBody::askForMoreWhenShort() {
    // moreAsked_ lets one request wait at a time, however many layout passes run before the timer
    // fires.
    if (moreAsked_ || !controller_ || !state_.hasMore) return;
    const QScrollBar *bar = scroll_->verticalScrollBar();
    if (bar->maximum() - bar->value() >= file_views::kFileListScrollEdge) return;
    // A list that does not fill the view never scrolls: its next page is asked for at once, after
    // the current state has been shown.
    moreAsked_ = true;
    QPointer<FileListBody> self(this);
    // The timer runs after the present call chain has ended, so visibility, layout and hasMore are
    // tested again. The flag is cleared before those tests, which lets a later relayout ask anew
    // even when this one gives up.
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->moreAsked_ = false;
        if (!self->isVisible() || self->layout_.columns == 0 || !self->state_.hasMore) return;
        self->reportScroll();
        if (self->scrollHolder_ && self->controller_ && self->context_->local) {
            self->scrollBody_.rowLayout = self->rowMode_;
            file_views::onFileListScrolled(*self->scrollHolder_, self->scrollBody_, *self->context_->local);
        }
    });
}

void FileListBody::refreshCards() {
    if (layout_.columns == 0) return;
    const int count = static_cast<int>(items_.size());
    const int top = scroll_->verticalScrollBar()->value();
    const int height = scroll_->viewport()->height();
    // One spare row is kept above and below the view. With 5 columns of cards, a top of 1000 and a
    // height of 800, firstRow is 2 - 1 = 1 and lastRow is 4 + 1 = 5, so items 5 to 29 have cards.
    // An empty list gives last = -1, which drops what is left and makes nothing.
    const int firstRow = std::max(0, static_cast<int>(top / layout_.itemHeight) - 1);
    const int lastRow = static_cast<int>((top + height) / layout_.itemHeight) + 1;
    const int first = firstRow * layout_.columns;
    const int last = std::min(count - 1, (lastRow + 1) * layout_.columns - 1);
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (!it->second || it->first < first || it->first > last) {
            dropCard(it->second);
            it = cards_.erase(it);
        } else {
            ++it;
        }
    }
    const int margin = rowMode_ ? 0 : kCardMargin;
    for (int i = first; i <= last; ++i) {
        FileCard *card = cardAt(i);
        if (card == nullptr) {
            card = new FileCard(context_, state_, items_[static_cast<std::size_t>(i)], i, look_, rowMode_, canvas_);
            cards_[i] = card;
        }
        const int column = i % layout_.columns;
        const int row = i / layout_.columns;
        // Right to left: the first column stands at the right.
        const double x = canvas_->width() - (column + 1) * layout_.columnWidth;
        const QRect cell(static_cast<int>(std::round(x)), static_cast<int>(std::round(row * layout_.itemHeight)),
                         static_cast<int>(std::round(layout_.columnWidth)), static_cast<int>(layout_.itemHeight));
        card->setGeometry(cell.adjusted(margin, margin, -margin, -margin));
        card->show();
    }
}

void FileListBody::attachController(const FileListScrollRef &controller) {
    // The same controller means the same list going on, as after a next page, so the scroll place
    // is left alone.
    if (controller == controller_) return;
    if (controller_) {
        controller_->detachView();
        disconnect(jumpConnection_);
    }
    controller_ = controller;
    if (!controller_) return;
    controller_->attachView();
    jumpConnection_ = connect(controller_.get(), &FileListScrollController::jumpRequested, this,
                              [this](double offset) { scroll_->verticalScrollBar()->setValue(static_cast<int>(offset)); });
    // A new controller comes with a replaced list, which starts at the top.
    if (state_.listReplaced) scroll_->verticalScrollBar()->setValue(0);
    reportScroll();
}

void FileListBody::reportScroll() {
    if (!controller_) return;
    const QScrollBar *bar = scroll_->verticalScrollBar();
    controller_->setPosition(bar->value(), bar->maximum());
}

// Overwrites the first item that equals the given one by FileItem's own comparison. No card is
// touched here; one made later for that index is built from the new copy.
void FileListBody::replaceItem(const db::FileItem &item) {
    for (db::FileItem &shown : items_) {
        if (shown == item) {
            shown = item;
            return;
        }
    }
}

}  // namespace kelvaro::file_list
