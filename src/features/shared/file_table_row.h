#pragma once
// The row form of a file card: a label colour bar, then cells that line up with the list's
// column header (some only for certain trade and property types), in stripes that alternate
// from cell to cell, a cell of feature chips and the notes cell. The row only draws; the card
// that holds it owns the gestures.

#include <QWidget>
#include <vector>

#include "features/shared/file_card.h"

namespace kelvaro::file_views {

enum class FileRowCellKind { code, date, customer, area, floor, rooms, price1, price2, address, agent, features, notes };

struct FileRowCell {
    FileRowCellKind kind = FileRowCellKind::code;
    int flex = 1;
    QString text;  // empty for the customer without access, the features and the notes
    QColor colour;  // the stripe
};

// The row's cells in order with their stripes.
std::vector<FileRowCell> fileRowCells(const FileListState &state, const db::FileItem &item, const FileCardLook &look);

// The chips of the features cell after the age badge: the card's marks, where only the marks
// between the visit and the elevator marks are followed by a gap.
std::vector<FileCardMark> fileRowChips(const FileListState &state, const db::FileItem &item);
// The children of the features cell (the gaps count): a gap, the age badge, a gap of 3, then the
// chips and their gaps. Up to 10 lie in one line; more split in two, the first holding half.
int featureChildCount(const std::vector<FileCardMark> &chips);
std::pair<int, int> featureLineSplit(int childCount);

inline constexpr int kRowCellHeight = 62;

class FileTableRow : public QWidget {
    Q_OBJECT
public:
    FileTableRow(const FileListState &state, const db::FileItem &item, const FileCardLook &look,
                 std::function<void()> openNotes, QWidget *parent = nullptr);

    const std::vector<FileRowCell> &cells() const { return cells_; }
    const std::vector<FileCardMark> &chips() const { return chips_; }
    int age() const { return age_; }
    bool showsUnseenDot() const { return unseen_; }
    bool customerHidden() const { return customerHidden_; }
    FileCardNotesStrip *notesCell() const { return notes_; }
    // The rectangle of a cell; an empty one for a cell the row does not have.
    QRect cellRect(FileRowCellKind kind) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::vector<QRectF> cellRects() const;

    FileCardLook look_;
    std::int64_t label_ = 0;
    std::vector<FileRowCell> cells_;
    std::vector<FileCardMark> chips_;
    int age_ = 0;
    bool unseen_ = false;
    bool customerHidden_ = true;
    FileCardNotesStrip *notes_ = nullptr;
};

}  // namespace kelvaro::file_views
