/*
 * Shows a cabinet's binders as tiles on a brick wall with shelf boards, under kind tabs and a
 * search field. User actions go to the holder as events, and each state it emits comes back
 * through the page's render, which updates the tabs, the save button and the grid. Ticks are the
 * exception: a tile writes them straight into the list shared with the holder, where a save finds
 * them. The page leaves by itself once a state has the close status.
 */
#include "features/kelvaro_select/binder_picker_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/cabinet_pictures.h"
#include "common/widgets/chrome.h"
#include "common/widgets/palette.h"
#include "common/widgets/segmented_tabs.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"
#include "features/shared/binders/add_binders_panel.h"
#include "features/shared/binders/binder_choice_tile.h"
#include "features/shared/binders/binder_tiles.h"

namespace kelvaro::kelvaro_select {

namespace {

// The brick wall repeating downwards and a shelf board under each row of cells.
class ShelfWall : public QWidget {
public:
    explicit ShelfWall(QWidget *parent) : QWidget(parent) {}
    int columns = 1;
    // The grid's layout sets this and the row count before asking for a repaint; row height and
    // board thickness are derived from it.
    double cellWidth = 100;
    int rows = 0;

protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter p(this);
        const QPixmap brick = themedAssetImage(QStringLiteral("general/img_wall_brick"));
        if (!brick.isNull()) {
            const double scale = double(width()) / brick.width();
            // Scaled to the full width with the proportions kept: a 400 by 200 picture on a 200
            // wide wall gives tiles 100 high. The minimum of 1 keeps the loop below advancing when
            // the wall is very narrow.
            const int tileHeight = std::max(1, int(brick.height() * scale));
            for (int y = 0; y < height(); y += tileHeight) {
                // Rows outside the exposed area are skipped, which matters on a long wall while
                // scrolling.
                if (y + tileHeight < event->rect().top() || y > event->rect().bottom()) continue;
                p.drawPixmap(QRect(0, y, width(), tileHeight), brick);
            }
        } else {
            p.fillRect(rect(), QColor(0xB7, 0x4B, 0x3A));
        }
        const QPixmap shelf = themedAssetImage(shelfImageByIndex(0), false);
        const double cellHeight = cellWidth * 2.2;
        const int board = std::max(8, int(cellWidth * 0.12));
        for (int r = 0; r < rows; ++r) {
            // The board fills the bottom of its row: with cells 100 wide a row is 220 high and the
            // board 12, so the first one covers 208 to 220.
            const QRect boardRect(0, int((r + 1) * cellHeight) - board, width(), board);
            if (!shelf.isNull()) {
                p.drawPixmap(boardRect, shelf);
            } else {
                p.fillRect(boardRect, QColor(0x79, 0x55, 0x48));
            }
        }
    }
};

}  // namespace

// ---- ChoiceShelfGrid ------------------------------------------------------------------------

ChoiceShelfGrid::ChoiceShelfGrid(CabinetBinderPickerHolder *holder, QWidget *parent)
    : QScrollArea(parent), holder_(holder) {
    setObjectName(QStringLiteral("choiceShelfGrid"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutTiles sizes the content itself, as its height depends on the number of rows.
    setWidgetResizable(false);
    content_ = new ShelfWall(this);
    content_->setLayoutDirection(Qt::RightToLeft);
    setWidget(content_);
}

// The cell is a position among the shown items, not an index into the whole list: with items 4 and
// 7 shown, cell 1 gives the tile of item 7. Null when the cell is out of range or has no tile.
binders::BinderChoiceTile *ChoiceShelfGrid::tileAt(int cell) const {
    if (cell < 0 || cell >= int(shown_.size())) return nullptr;
    const auto it = tiles_.find(shown_[std::size_t(cell)]);
    return it == tiles_.end() ? nullptr : it->second;
}

void ChoiceShelfGrid::render(const CabinetBinderPickerState &state) {
    // The length is compared too, because a deletion shortens the same list object and leaves the
    // pointer equal. A change of filter passes this test and keeps the tiles.
    if (state.choices != choices_ || state.choices->allItems.size() != known_) {
        // A new or shortened list: the indices the tiles stand for have changed.
        for (auto &[index, tile] : tiles_) tile->deleteLater();
        tiles_.clear();
        choices_ = state.choices;
        known_ = choices_->allItems.size();
    }
    shown_ = state.shownItems;
    layoutTiles();
}

void ChoiceShelfGrid::layoutTiles() {
    const double width = viewport()->width();
    columns_ = binders::binderGridColumns(width);
    cellWidth_ = width / columns_;
    const double cellHeight = cellWidth_ * 2.2;
    cells_ = binders::binderGridCellCount(columns_, viewport()->height(), cellHeight, int(shown_.size()));
    auto *wall = static_cast<ShelfWall *>(content_);
    wall->columns = columns_;
    wall->cellWidth = cellWidth_;
    // Rounded up, so a partly filled row gets its board as well: 7 cells in 3 columns make 3 rows.
    wall->rows = (cells_ + columns_ - 1) / columns_;
    content_->resize(int(width), int(std::ceil(wall->rows * cellHeight)));
    // Tiles of items filtered out stay in the map, hidden, and are reused when the filter shows
    // them again.
    for (auto &[index, tile] : tiles_) tile->hide();
    // A resize can come before the first state; the empty wall is then already sized.
    if (!choices_) return;
    std::weak_ptr<CabinetBinderChoices> weak = choices_;
    // The page's holder is a member and is destroyed before the base class deletes the child
    // widgets, so a tile can outlive it for a moment. The guarded pointer covers that.
    QPointer<CabinetBinderPickerHolder> holder = holder_;
    for (std::size_t cell = 0; cell < shown_.size(); ++cell) {
        const int index = shown_[cell];
        if (index < 0 || index >= int(choices_->allItems.size())) continue;
        // A reference into the map: a new index starts as null, and the tile created below is
        // stored through it.
        binders::BinderChoiceTile *&tile = tiles_[index];
        binders::BinderChoiceTileInputs in;
        in.item = choices_->allItems[std::size_t(index)];
        in.width = cellWidth_;
        in.height = cellHeight * 0.88;
        // No event is sent for a tick. The weak pointer keeps a tile from holding on to a list
        // that has been replaced, and the index stays right because render drops the tiles
        // whenever the list changes.
        in.onToggled = [weak, index](bool selected) {
            if (auto list = weak.lock(); list && index < int(list->allItems.size()))
                list->allItems[std::size_t(index)].kelvaro.selected = selected;
        };
        in.onDelete = [holder](const QString &serverId) {
            if (holder) holder->add(CabinetBinderDeleteRequested{serverId});
        };
        if (tile == nullptr) {
            // An existing tile gets new inputs only when the cell width has changed; otherwise
            // moving and showing it is enough.
            tile = new binders::BinderChoiceTile(std::move(in), content_);
        } else if (tile->width() != int(cellWidth_)) {
            tile->setInputs(std::move(in));
        }
        // Right to left: the first cell is at the right.
        const int col = int(cell) % columns_;
        const int row = int(cell) / columns_;
        // With a width of 300 and 3 columns, column 0 starts at 200 and column 2 at 0.
        const double x = width - (col + 1) * cellWidth_;
        // Places the tile's bottom edge on the board: for cells 100 wide the tile starts at about
        // 14 and is about 194 high, ending at 208 where the board begins.
        tile->move(int(x), int(row * cellHeight + cellHeight * 0.12 - std::max(8.0, cellWidth_ * 0.12)));
        tile->show();
    }
    content_->update();
}

void ChoiceShelfGrid::resizeEvent(QResizeEvent *event) {
    QScrollArea::resizeEvent(event);
    layoutTiles();
}

// ---- BinderPickerPage -----------------------------------------------------------------------

BinderPickerPage::BinderPickerPage(sync::LocalStore &local, ApiHub &hub, const QString &shelfId,
                                   QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("binderPickerPage"));
    setLayoutDirection(Qt::RightToLeft);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette fill = palette();
    fill.setColor(QPalette::Window, AppColors::sheetBackground);
    setPalette(fill);
    holder_ = std::make_unique<CabinetBinderPickerHolder>(
        local, hub, [](const QString &text, bool error) { showToast(text, error); });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    HeaderBarOptions bar;
    bar.title = kPickerTitle;
    bar.actionIcon = AppIcon::wardrobe;
    bar.showAction = true;
    bar.onAction = [] {};
    bar.barColour = AppColors::systemBar;
    bar.canGoBack = true;
    bar.onBack = [this] { leave(); };
    bar.onClose = [this] { leave(); };
    auto *header = new HeaderBar(std::move(bar), this);
    header->setObjectName(QStringLiteral("binderPickerHeader"));
    // The icon only marks the page.
    if (ChromeIconButton *icon = header->actionButton()) icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (ChromeIconButton *close = header->closeButton()) close->setObjectName(QStringLiteral("binderPickerClose"));
    header->backButton()->setObjectName(QStringLiteral("binderPickerBack"));
    outer->addWidget(header);

    column_ = new QWidget(this);
    auto *column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(8);
    SegmentedTabsOptions tabs;
    tabs.labels = kCabinetBinderKindTitles;
    tabs.width = 700;
    tabs.margin = QMargins(10, 0, 10, 0);
    tabs.onChanged = [this](int kind) {
        if (holder_) holder_->add(CabinetBinderKindChosen{kind});
    };
    tabs_ = new SegmentedTabs(tabs, column_);
    tabs_->setObjectName(QStringLiteral("binderPickerTabs"));
    column->addWidget(tabs_);
    search_ = new QLineEdit(column_);
    search_->setObjectName(QStringLiteral("binderPickerSearch"));
    search_->setPlaceholderText(QStringLiteral("جستجو"));
    search_->setClearButtonEnabled(true);
    search_->setMinimumHeight(40);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The text is stored before the event is added, since the event carries none and the
        // holder reads it from this shared controller.
        if (bound_) bound_->text = text;
        if (holder_) holder_->add(CabinetBinderSearchChanged{});
    });
    auto *searchRow = new QWidget(column_);
    auto *searchLine = new QHBoxLayout(searchRow);
    searchLine->setContentsMargins(10, 0, 10, 0);
    searchLine->addWidget(search_);
    column->addWidget(searchRow);
    outer->addWidget(column_);
    // The shelves take the page's whole width: their columns follow it.
    grid_ = new ChoiceShelfGrid(holder_.get(), this);
    outer->addWidget(grid_, 1);

    AppButtonOptions save;
    save.text = binders::kSaveBindersLabel;
    save.height = 50;
    save.cornerRadius = 25;
    save.onTap = [this] {
        if (holder_) holder_->add(CabinetBindersSaveRequested{});
    };
    // Kept out of the layout so that it floats over the shelves; resizeEvent places it.
    save_ = new AppButton(save, this);
    save_->setObjectName(QStringLiteral("binderPickerSave"));
    save_->raise();

    // Connected before the started event is added, so the first state cannot be missed.
    connect(holder_.get(), &StateHolderBase::stateChanged, this, &BinderPickerPage::render);
    holder_->add(CabinetBinderPickerStarted{shelfId});
}

BinderPickerPage::~BinderPickerPage() {
    if (holder_) holder_->close();
}

void BinderPickerPage::render() {
    const CabinetBinderPickerState &s = holder_->state();
    if (s.status == CabinetBinderPickerStatus::close) {
        // Further states may arrive with the close status; the flag makes the page leave once for
        // them.
        if (!closed_) {
            closed_ = true;
            leave();
        }
        return;
    }
    if (s.searchController != bound_) {
        // Assigned before the field is set, because setText runs the textChanged handler, which
        // writes into the bound controller.
        bound_ = s.searchController;
        if (bound_ && search_->text() != bound_->text) search_->setText(bound_->text);
    }
    if (tabs_->selectedIndex() != s.kind) tabs_->setSelectedIndex(s.kind);
    save_->setBusy(s.saving);
    grid_->render(s);
}

// The way out for back, close, Escape and a finished save. Inside a panel just the hosting pane is
// closed, otherwise the page.
void BinderPickerPage::leave() {
    if (panelScopeOf(this) != nullptr) {
        closeHostingPane(this);
        return;
    }
    closeHostingPage(this);
}

void BinderPickerPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Caps the tabs and search at 700 and centres them: a page 1000 wide gets 150 on each side.
    // The button is inset by 10 more, like the search field, and becomes 680 wide.
    const int d = width() > 700 ? (width() - 700) / 2 : 0;
    column_->layout()->setContentsMargins(d, 10, d, 0);
    const int side = d + 10;
    save_->setGeometry(side, height() - 15 - 50, std::max(0, width() - 2 * side), 50);
    save_->raise();
}

void BinderPickerPage::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace kelvaro::kelvaro_select
