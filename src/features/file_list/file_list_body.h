#pragma once
// The scrolling body of a file list: a grid of file cards, or for a binder or search list whose
// card template asks for rows, one table row per file under the column header. Only the cards
// in and next to the visible part exist; they are made and dropped as the list scrolls. The body
// reports its scroll position to the state's scroll controller and moves when the controller
// asks.
//
//   auto *body = new FileListBody(&local, callbacks, loadPicture, parent);
//   body->setState(state);                       // on every emitted state
//   body->setState(state, itemsOfOneVisitTab);   // a related-files tab shows its own items
//   body->setScrollHolder(&holderAdapter);       // saves a binder's place, asks for pages

#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

#include "features/shared/file_card.h"
#include "features/shared/file_list_scroll.h"
#include "features/shared/file_list_state.h"

class QScrollArea;

namespace kelvaro::file_list {

using file_views::currentCardLook;
using file_views::FileCard;
using file_views::FileCardCallbacks;
using file_views::FileCardContext;
using file_views::FileCardContextRef;
using file_views::FileCardLook;
using file_views::FileListScrollController;
using file_views::FileListScrollRef;
using file_views::FileListState;
using file_views::foldedTrade;
using file_views::showsRooms;
using file_views::templateIsRow;

struct FileListLayout {
    int columns = 0;
    double columnWidth = 0;
    double itemHeight = 0;
    double aspectRatio = 0;
    friend bool operator==(const FileListLayout &, const FileListLayout &) = default;
};

inline constexpr double kCardItemHeight = 372;
inline constexpr double kRowItemHeight = 64;

// The grid at that width: rows (one column 64 high) when rows are allowed and the template asks
// for them; else one column per 200 of width, at most 8 and at least 1, 372 high. A width not
// known yet (0 or less) gives all zeros.
FileListLayout fileListLayout(bool rowAllowed, bool templateRows, double width);
// Rows are allowed on binder and search lists.
bool rowsAllowed(FileListPageType type);

struct ColumnTitle {
    QString title;
    int flex = 1;
    friend bool operator==(const ColumnTitle &, const ColumnTitle &) = default;
};
// The header's titles for the list's trade and property type (none: no code).
std::vector<ColumnTitle> fileListColumnTitles(std::optional<std::int64_t> tradeType,
                                              std::optional<std::int64_t> propertyType);

// The header of the row layout: a bar 32 high in blue 700 with the titles in white, lined up
// with the rows' cells (after the rows' label bar).
class FileListColumnHeader : public QWidget {
    Q_OBJECT
public:
    explicit FileListColumnHeader(QWidget *parent = nullptr);
    void setTypes(std::optional<std::int64_t> tradeType, std::optional<std::int64_t> propertyType);
    const std::vector<ColumnTitle> &titles() const { return titles_; }
    // Space left free at the left edge, over the list's scroll bar.
    void setLeftInset(int inset);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<ColumnTitle> titles_;
    int leftInset_ = 0;
};

// What the scroll listener reads of a list's state: its controller's position (attached to
// exactly one view), kind, binder, the scroll-to-top flag and whether more pages may come.
file_views::FileListScrollFields fileListScrollFields(const FileListState &state);

class FileListBody : public QWidget {
    Q_OBJECT
public:
    FileListBody(sync::LocalStore *local, FileCardCallbacks callbacks, ImageLoader loadPicture,
                 QWidget *parent = nullptr);
    ~FileListBody() override;

    // The list's state, and optionally items to show in place of its files.
    void setState(const FileListState &state, std::optional<std::vector<db::FileItem>> items = std::nullopt);
    const FileListState &state() const { return state_; }
    // The list's holder, told of every scroll while the state has a scroll controller; none:
    // nobody listens. The holder must outlive the body or be set back to none.
    void setScrollHolder(file_views::FileListScrollHolder *holder) { scrollHolder_ = holder; }
    const file_views::FileListScrollBody &scrollBody() const { return scrollBody_; }
    const std::vector<db::FileItem> &items() const { return items_; }

    FileListLayout currentLayout() const { return layout_; }
    bool rowMode() const { return rowMode_; }
    FileListColumnHeader *header() const { return header_; }
    QScrollArea *scrollArea() const { return scroll_; }
    // The card of the item at the index when it is made (shown or near), else none.
    FileCard *cardAt(int index) const;
    int madeCardCount() const { return static_cast<int>(cards_.size()); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();
    void refreshCards();
    void attachController(const FileListScrollRef &controller);
    void reportScroll();
    // Reports the place once more when the list ends inside the view and more pages may come.
    void askForMoreWhenShort();
    void replaceItem(const db::FileItem &item);

    FileCardContextRef context_;
    FileListState state_;
    std::vector<db::FileItem> items_;
    FileCardLook look_;
    FileListLayout layout_;
    bool rowMode_ = false;
    FileListColumnHeader *header_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QWidget *canvas_ = nullptr;
    std::map<int, QPointer<FileCard>> cards_;
    FileListScrollRef controller_;
    file_views::FileListScrollHolder *scrollHolder_ = nullptr;
    file_views::FileListScrollBody scrollBody_;
    QMetaObject::Connection jumpConnection_;
    bool moreAsked_ = false;
};

}  // namespace kelvaro::file_list
