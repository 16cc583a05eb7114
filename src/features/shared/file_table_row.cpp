/*
 * Builds and paints one table row of the file list. The constructor turns the state and the file
 * into cells, chips and flags once, and painting reads those copies, so a changed file needs a new
 * row. Cell rectangles are not stored: painting, the placing of the notes and cellRect derive them
 * from the current width, which keeps them in step. Text, chips and dots are painted by hand,
 * while the notes cell is a child widget laid over its stripe.
 */
#include "features/shared/file_table_row.h"

#include <QDateTime>
#include <QPainter>
#include <QtDebug>

#include "common/jalali.h"
#include "common/text_format.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_rules.h"
#include "data/sync/file_texts.h"

namespace kelvaro::file_views {

namespace {

const QString kFontFamily = QStringLiteral("IranBakhFarsi");

void drawCentred(QPainter &p, const QRectF &rect, const QString &text, const QFont &font, const QColor &colour) {
    // Two pixels stay free on each side, so a cell 4 wide or less has no room for text; the
    // elision below uses the same reduced width.
    if (text.isEmpty() || rect.width() <= 4) return;
    p.setFont(font);
    p.setPen(colour);
    QTextOption option(Qt::AlignCenter);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    p.drawText(rect.adjusted(2, 0, -2, 0), QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width() - 4),
               option);
}

// Follows the file's agent link. A missing agent, an agent without a full name and a read that
// throws a standard exception all end in the fixed fallback, so one unreadable link does not stop
// the row from being built.
QString agentName(const db::File &file) {
    try {
        if (const auto agent = file.agentId.target()) {
            if (agent->fullName) return *agent->fullName;
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "file row: agent not read:" << e.what();
    }
    return QStringLiteral("مدیر");
}

}  // namespace

std::vector<FileRowCell> fileRowCells(const FileListState &state, const db::FileItem &item, const FileCardLook &look) {
    const db::File &f = item.file;
    const bool access = listSeesCustomer(state, f);
    std::vector<FileRowCell> cells;
    auto add = [&cells](FileRowCellKind kind, int flex, QString text) {
        cells.push_back(FileRowCell{kind, flex, std::move(text), QColor()});
    };
    add(FileRowCellKind::code, 2, cardCodeText(item));
    add(FileRowCellKind::date, 2, jalaliDateText(f.date));
    // Without access the cell stays, with an empty text, instead of being dropped, so the later
    // columns keep their places.
    add(FileRowCellKind::customer, 2, access ? sync::fileCustomerName(item) : QString());
    if (f.tradeType != 7) add(FileRowCellKind::area, 1, fileMainArea(item));
    if (hasFloorCell(f)) add(FileRowCellKind::floor, 1, fileFloor(item));
    if (showsRooms(f.propertyType)) add(FileRowCellKind::rooms, 1, fileRoomCount(item));
    add(FileRowCellKind::price1, 2, formatThousands(sync::filePrimaryPrice(item)));
    add(FileRowCellKind::price2, 2, formatThousands(sync::fileSecondaryPrice(item)));
    add(FileRowCellKind::address, 4, sync::fileAddress(item));
    add(FileRowCellKind::agent, 2, agentName(f));
    add(FileRowCellKind::features, 3, QString());
    add(FileRowCellKind::notes, 3, QString());
    // Stripes are dealt out once the optional cells are known, so neighbours still alternate when
    // area, floor or rooms is left out.
    const RowCellColors colours = rowCellColors(look, inBin(state, f), item.selected, f.label);
    bool stripe = true;
    for (FileRowCell &cell : cells) {
        cell.colour = stripe ? colours.a : colours.b;
        stripe = !stripe;
    }
    return cells;
}

std::vector<FileCardMark> fileRowChips(const FileListState &state, const db::FileItem &item) {
    std::vector<FileCardMark> chips = fileCardMarks(state, item);
    for (FileCardMark &chip : chips) {
        if (chip.icon == AppIcon::attachment || chip.icon == AppIcon::clipboardAccount) chip.gapAfter = false;
    }
    return chips;
}

// Starts at 3 for the leading gap, the age badge and the gap after it. The result must match the
// pieces built in paintEvent, which are indexed by this count. Four chips, two of them with a gap,
// give 3 + 6 = 9.
int featureChildCount(const std::vector<FileCardMark> &chips) {
    int count = 3;
    for (const FileCardMark &chip : chips) count += chip.gapAfter ? 2 : 1;
    return count;
}

std::pair<int, int> featureLineSplit(int childCount) {
    if (childCount <= 10) return {childCount, 0};
    // An odd count puts the extra child in the second line: 11 gives 5 and 6.
    return {childCount / 2, childCount - childCount / 2};
}

FileTableRow::FileTableRow(const FileListState &state, const db::FileItem &item, const FileCardLook &look,
                           std::function<void()> openNotes, QWidget *parent)
    : QWidget(parent), look_(look), label_(item.file.label) {
    setFixedHeight(kRowCellHeight);
    cells_ = fileRowCells(state, item, look);
    chips_ = fileRowChips(state, item);
    // The age is taken at construction and does not advance while the row lives.
    age_ = fileAge(item, QDateTime::currentMSecsSinceEpoch());
    // Without an account nothing is marked unseen.
    unseen_ = state.account && isFileUnseenBy(item, state.account->account);
    customerHidden_ = !listSeesCustomer(state, item.file);
    notes_ = new FileCardNotesStrip(item.file, std::move(openNotes), this);
}

std::vector<QRectF> FileTableRow::cellRects() const {
    // From the start edge (the right), after the 10-wide label bar.
    int flexSum = 0;
    for (const FileRowCell &cell : cells_) flexSum += cell.flex;
    std::vector<QRectF> rects;
    const double available = std::max(0, width() - 10);
    double right = width() - 10;
    for (const FileRowCell &cell : cells_) {
        // With all twelve cells the flex sum is 25: a row 1010 wide has 1000 to share, so a flex
        // of 1 gets 40 and the address 160. Leaving out area, floor and rooms lowers the sum to 22
        // and widens the rest.
        const double w = flexSum > 0 ? available * cell.flex / flexSum : 0;
        rects.emplace_back(right - w, (height() - kRowCellHeight) / 2.0, w, kRowCellHeight);
        right -= w;
    }
    return rects;
}

QRect FileTableRow::cellRect(FileRowCellKind kind) const {
    const std::vector<QRectF> rects = cellRects();
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].kind == kind) return rects[i].toRect();
    }
    return {};
}

void FileTableRow::resizeEvent(QResizeEvent *) {
    const QRect notes = cellRect(FileRowCellKind::notes);
    // Centres a strip 30 high in the cell: 62 - 30 leaves 16 above and 16 below.
    notes_->setGeometry(notes.adjusted(4, (notes.height() - 30) / 2, -4, -(notes.height() - 30) / 2));
}

void FileTableRow::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(width() - 10, 0, 10, height()), fileLabelColor(label_));
    const std::vector<QRectF> rects = cellRects();
    const QFont font = appFont(baseFontSize(look_), false, kFontFamily);
    const QColor text = accentColor(look_);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const FileRowCell &cell = cells_[i];
        const QRectF r = rects[i];
        p.fillRect(r, cell.colour);
        switch (cell.kind) {
            case FileRowCellKind::customer:
                drawCentred(p, r, cell.text, font, cardPrimaryTextColor(look_));
                break;
            case FileRowCellKind::features: {
                const int children = featureChildCount(chips_);
                const auto [first, second] = featureLineSplit(children);
                // Lay the children out left to right, one or two lines 3 apart, centred.
                struct Piece {
                    double width;
                    int chip;  // -2 gap, -1 age badge, else chip index
                };
                // The split counts index this list, so its length has to equal featureChildCount;
                // a line may therefore begin or end with a gap.
                std::vector<Piece> pieces{{4, -2}, {30, -1}, {3, -2}};
                for (std::size_t c = 0; c < chips_.size(); ++c) {
                    pieces.push_back({28, static_cast<int>(c)});
                    if (chips_[c].gapAfter) pieces.push_back({4, -2});
                }
                auto drawLineOf = [&](int from, int to, double y) {
                    double total = 0;
                    for (int k = from; k < to; ++k) total += pieces[static_cast<std::size_t>(k)].width;
                    // A line wider than the cell starts at the left edge instead of left of it,
                    // and the loop then stops at the first piece that would cross the right edge,
                    // dropping it and those after it.
                    double x = r.left() + std::max(0.0, (r.width() - total) / 2);
                    for (int k = from; k < to; ++k) {
                        const Piece &piece = pieces[static_cast<std::size_t>(k)];
                        if (x + piece.width > r.right()) break;
                        if (piece.chip == -1) {
                            p.setPen(Qt::NoPen);
                            p.setBrush(cardSurfaceColor(look_));
                            p.drawEllipse(QRectF(x, y + 1, 28, 28));
                            drawCentred(p, QRectF(x - 2, y, 32, 30), QString::number(age_),
                                        appFont(13, false, kFontFamily), cardPrimaryTextColor(look_));
                        } else if (piece.chip >= 0) {
                            const FileCardMark &chip = chips_[static_cast<std::size_t>(piece.chip)];
                            p.setPen(Qt::NoPen);
                            p.setBrush(cardSurfaceColor(look_));
                            p.drawEllipse(QRectF(x, y + 1, 28, 28));
                            paintIcon(p, QRectF(x + 5, y + 6, 18, 18), chip.icon, chip.colour);
                        }
                        x += piece.width;
                    }
                };
                if (second == 0) {
                    drawLineOf(0, children, r.center().y() - 15);
                } else {
                    // Each line is 30 tall, so the tops lie 31.5 above and 1.5 below the centre.
                    drawLineOf(0, first, r.center().y() - 30 - 1.5);
                    drawLineOf(first, children, r.center().y() + 1.5);
                }
                break;
            }
            // The stripe is already filled; notes_ shows the content itself as a child widget.
            case FileRowCellKind::notes:
                break;
            default:
                drawCentred(p, r, cell.text, font, text);
        }
        if (cell.kind == FileRowCellKind::customer && customerHidden_) {
            // Without access only a band of the hidden colour stands where the name would be.
            const double w = std::min(70.0, r.width() - 12);
            p.setPen(Qt::NoPen);
            p.setBrush(hiddenNameColor(look_));
            // A cell 12 wide or less leaves no width for the band.
            if (w > 0) p.drawRoundedRect(QRectF(r.center().x() - w / 2, r.center().y() - 5, w, 10), 5, 5);
        }
        if (cell.kind == FileRowCellKind::code && unseen_) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xF4, 0x43, 0x36));
            // The dot sits 10 in from the cell's right edge, the side where the row begins.
            p.drawEllipse(QRectF(r.right() - 10 - 12, r.center().y() - 6, 12, 12));
        }
    }
}

}  // namespace kelvaro::file_views
