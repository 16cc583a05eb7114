/*
 * Builds and paints the property sheet in two stages. layoutPropertyFileSheet first turns the
 * state into plain labels, texts and optional boxes, and decides there what the settings and the
 * account's rights let through. paintPropertyFileSheet then stacks them from the top of the page
 * with a running y in points, which SheetCanvas converts to device units. There is one page only:
 * whatever passes the content box is clipped, not carried over.
 */
#include "features/print/property_file_sheet.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "common/jalali.h"
#include "common/text_format.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_record/type_names.h"
#include "data/sync/file_rules.h"
#include "data/sync/file_texts.h"
#include "features/print/file_print_holder.h"

namespace kelvaro::print {

namespace {

QString textOr(const db::OptText &v) {
    return v.value_or(QString());
}

// An index past the last field, or a missing file, gives an empty cell, so callers need not check;
// the first row asks for fields 0 and 1 even when there is only one.
SheetCell fieldCell(const FilePrintState &state, std::size_t index) {
    if (index >= state.fields.size() || !state.file) return {};
    const db::FormInput &input = state.fields[index];
    return {sync::inputTitleForTrade(input, state.file->file.tradeType), sheetFieldValue(*state.file, input)};
}

// The first two cells always; the third and fourth only with a label.
SheetFieldRow drawnRow(std::vector<SheetCell> cells) {
    // The cells kept here share the full width when painted, so dropping an unlabelled one widens
    // the rest: three cells take a third each, and a single field still takes half.
    SheetFieldRow row;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i < 2 || !cells[i].label.isEmpty()) row.cells.push_back(std::move(cells[i]));
    }
    return row;
}

}  // namespace

// Without an account the answer is no, so the owner box stays off the sheet.
bool sheetShowsSensitiveInfo(const FilePrintState &state) {
    return state.account && sync::canSeeSensitiveInfo(*state.account);
}

QString sheetFieldValue(const db::FileItem &item, const db::FormInput &input) {
    const QString value = sync::fileInfoText(item, textOr(input.key), textOr(input.parentKey));
    return input.currency ? formatThousands(value) : value;
}

// The first row holds the trade type, the property type and fields 0 and 1; the rest follow four
// to a row. Without fields there are no rows at all, so the two types are left out as well.
std::vector<SheetFieldRow> sheetFieldRows(const FilePrintState &state) {
    std::vector<SheetFieldRow> rows;
    if (state.fields.empty() || !state.file) return rows;
    const db::File &file = state.file->file;
    rows.push_back(
        drawnRow({{QStringLiteral("نوع معامله"), sync::applicantTypeName(foldedTradeType(file.tradeType))},
                  {QStringLiteral("نوع ملک"), sync::propertyTypeName(file.propertyType)},
                  fieldCell(state, 0),
                  fieldCell(state, 1)}));
    const int further = std::max(0, state.rowCount);
    const int rest = std::max(0, int(state.fields.size()) - 2);
    std::vector<int> counts(std::size_t(further), 0);
    // Each row takes up to four of the remaining fields. With 11 fields and a rowCount of 3, rest
    // is 9 and the counts are 4, 4, 1; a row beyond the fields is clamped to 0.
    for (int r = 0; r < further; ++r) counts[std::size_t(r)] = std::clamp(rest - 4 * r, 0, 4);
    // A lone last field takes one from the row before it.
    if (further >= 2 && counts[std::size_t(further - 1)] == 1 && counts[std::size_t(further - 2)] == 4) {
        counts[std::size_t(further - 2)] = 3;
        counts[std::size_t(further - 1)] = 2;
    }
    std::size_t next = 2;
    for (int r = 0; r < further; ++r) {
        std::vector<SheetCell> cells(4);
        for (int c = 0; c < counts[std::size_t(r)]; ++c) cells[std::size_t(c)] = fieldCell(state, next++);
        rows.push_back(drawnRow(std::move(cells)));
    }
    return rows;
}

std::vector<SheetTextBlock> sheetFeatureBlocks(const FilePrintState &state) {
    std::vector<SheetTextBlock> blocks;
    for (std::size_t c = 0; c < state.cards.size(); ++c) {
        const db::FormCard &card = state.cards[c];
        const int n = int(card.sheetTexts.size());
        // Integer division picks the run that carries the card's title: 12 texts make 3 runs and
        // 12 / 20 = 0 titles the first, 45 make 9 runs and 45 / 20 = 2 titles the third. The
        // result is always below the number of runs, so the title appears exactly once.
        const int titledRun = n <= 5 ? 0 : n / 20;
        for (int run = 0; run * 5 < n; ++run) {
            SheetTextBlock block;
            block.texts = card.sheetTexts.mid(run * 5, 5);
            block.title = textOr(card.title);
            block.titleShown = run == titledRun;
            block.lastCard = c + 1 == state.cards.size();
            block.continuation = run > 0;
            block.height = 17;
            blocks.push_back(std::move(block));
        }
    }
    return blocks;
}

// Without a file the sheet holds only the logo. Switched-off parts are left out or stay unset, and
// the painter takes no space for them.
PropertyFileSheet layoutPropertyFileSheet(const FilePrintState &state) {
    PropertyFileSheet sheet;
    sheet.logo = state.logo;
    if (!state.file) return sheet;
    const db::FileItem &item = *state.file;
    const db::File &file = item.file;
    // A stored 0 means no date, so it is passed on as an empty optional and not as a moment in
    // time.
    const std::optional<qint64> date = file.date != 0 ? std::optional<qint64>(file.date) : std::nullopt;
    sheet.header = {QStringLiteral("شناسه فایل: ") + textOr(file.manualCode),
                    QStringLiteral("کد فایل: ") + sync::fileCodeText(item),
                    QStringLiteral("تاریخ ثبت: ") + jalaliDateText(date)};
    sheet.rows = sheetFieldRows(state);
    sheet.blocks = sheetFeatureBlocks(state);
    const bool sensitive = sheetShowsSensitiveInfo(state);
    // At 25 points the description has room for two 9.1-point lines of size 7, where the 17-point
    // address below has room for one; the cell's clip cuts off anything longer.
    if (state.showDescription)
        sheet.blocks.push_back(
            {{sync::fileDescription(item)}, QStringLiteral("توضیحات"), true, false, true, 25});
    if (state.showAddress)
        sheet.blocks.push_back(
            {{sync::fileLocationText(item, sensitive)}, QStringLiteral("آدرس"), true, false, true, 17});
    // The owner box needs both the switch and the right to see sensitive data, while the address
    // above is still printed and only told which case applies. The name comes from the file
    // itself, so it shows without a linked contact; the three numbers are then blank beside their
    // labels.
    if (state.showOwner && sensitive) {
        const auto contact = file.customerId.target();
        auto of = [&](db::OptText db::Contact::*field) {
            return contact ? textOr((*contact).*field) : QString();
        };
        sheet.owner = std::vector<SheetCell>{
            {isRequestTrade(file.tradeType) ? QStringLiteral("متقاضی") : QStringLiteral("مالک"),
             textOr(file.customerName)},
            {QStringLiteral("همراه 1"), of(&db::Contact::mobile)},
            {QStringLiteral("همراه 2"), of(&db::Contact::mobile2)},
            {QStringLiteral("تلفن ثابت"), of(&db::Contact::phone)}};
    }
    if (state.showContact) {
        const auto owner = file.userId.target();
        const auto agent = file.agentId.target();
        // The agent's name and phone are printed when there is an agent, otherwise the owner's.
        // The agency's name and address come from the owner in both cases. Each link may be null
        // and then gives an empty text.
        const auto person = agent ? agent : owner;
        const auto info = person ? person->infoId.target() : nullptr;
        sheet.agent = std::vector<SheetCell>{
            {QStringLiteral("تلفن کارشناس"), info ? textOr(info->mobile1) : QString()},
            {QStringLiteral("کارشناس"), person ? textOr(person->fullName) : QString()},
            {QStringLiteral("نام بنگاه"), owner ? textOr(owner->businessName) : QString()}};
        const auto ownerInfo = owner ? owner->infoId.target() : nullptr;
        // Empty text, not an unset optional: the address box is still drawn, one line high.
        sheet.agencyAddress = ownerInfo ? textOr(ownerInfo->address) : QString();
    }
    return sheet;
}

namespace {

// Draws in points from the content box's top right; device units are points × scale.
class SheetCanvas {
public:
    SheetCanvas(QPainter &p, const QRectF &box, double scale, QString family, bool outlines)
        : p_(p), box_(box), s_(scale), family_(std::move(family)), outlines_(outlines) {}

    double width() const { return box_.width() / s_; }
    double height() const { return box_.height() / s_; }

    // The point size is resolved against the painter's device, so the text grows with its
    // resolution just as the boxes do through the scale. Without hinting, glyph widths stay
    // proportional and lines break alike in preview and print.
    QFont font(double size) const {
        QFont f(family_);
        f.setPointSizeF(size);
        f.setWeight(QFont::Normal);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }
    // The slot of one line: the faces' own line boxes are far taller than their Persian glyphs,
    // and the fixed-height rows leave room for the glyphs only.
    static double lineHeight(double size) { return size * 1.3; }
    double wrappedHeight(const QString &text, double size, double widthPt) const {
        // Measured in device units, hence the width times the scale, then reduced to a line count
        // and returned in points: three lines of size 7 give 3 × 9.1 = 27.3. Empty text counts as
        // one line.
        const QFontMetricsF m(font(size), p_.device());
        const QRectF r =
            m.boundingRect(QRectF(0, 0, widthPt * s_, 1e9), Qt::TextWordWrap | Qt::AlignRight, text);
        const int lines = std::max(1, int(std::lround(r.height() / m.lineSpacing())));
        return lines * lineHeight(size);
    }

    void fill(const QRectF &r, const QColor &c) { p_.fillRect(dev(r), c); }
    // 1-point lines on the inner side of the chosen edges.
    void lines(const QRectF &r, const QColor &c, bool top, bool right, bool bottom, bool left) {
        // Filled strips instead of pen strokes, so each line is exactly one point thick and stays
        // inside r. Neighbours that both draw their shared edge show two points.
        if (top) fill(QRectF(r.left(), r.top(), r.width(), 1), c);
        if (bottom) fill(QRectF(r.left(), r.bottom() - 1, r.width(), 1), c);
        if (left) fill(QRectF(r.left(), r.top(), 1, r.height()), c);
        if (right) fill(QRectF(r.right() - 1, r.top(), 1, r.height()), c);
    }
    // Lines of the text in slots of lineHeight from the top of r, right aligned and wrapped;
    // nothing is drawn outside clip (r when none is given).
    void text(const QRectF &r, const QString &t, double size, const QColor &c,
              std::optional<QRectF> clip = {}) {
        if (t.isEmpty() || r.width() <= 0 || r.height() <= 0) return;
        const QFont f = font(size);
        const QFontMetricsF m(f, p_.device());
        const QRectF area = dev(r);
        QTextLayout layout(t, f, p_.device());
        QTextOption option(Qt::AlignRight);
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        const double slot = lineHeight(size) * s_;
        layout.beginLayout();
        for (int i = 0;; ++i) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(area.width());
            // The glyphs' middle, about 0.3 em over the baseline, on the middle of the slot.
            const double baseline = i * slot + slot / 2 + 0.3 * size * s_;
            line.setPosition(QPointF(0, baseline - m.ascent()));
        }
        layout.endLayout();
        p_.save();
        // Intersecting keeps the page's outer clip in force; replacing it would let text run past
        // the content box.
        p_.setClipRect(dev(clip.value_or(r)), Qt::IntersectClip);
        if (outlines_) {
            QPainterPath glyphs;
            // The layout has already shaped and ordered the glyphs, so joined letters and
            // right-to-left order survive as outlines. Positions are relative to the layout, so
            // the area's corner is added to each.
            for (const QGlyphRun &run : layout.glyphRuns()) {
                const QRawFont raw = run.rawFont();
                const auto indexes = run.glyphIndexes();
                const auto positions = run.positions();
                for (int g = 0; g < indexes.size(); ++g)
                    glyphs.addPath(raw.pathForGlyph(indexes[g]).translated(area.topLeft() + positions[g]));
            }
            p_.setRenderHint(QPainter::Antialiasing);
            p_.fillPath(glyphs, c);
        } else {
            p_.setPen(c);
            layout.draw(&p_, area.topLeft());
        }
        p_.restore();
    }
    void image(const QRectF &r, const QImage &img) {
        if (img.isNull()) return;
        const QRectF target = dev(r);
        // The image is fitted to the target without distortion and centred in whichever direction
        // has room left.
        QSizeF size = QSizeF(img.size()).scaled(target.size(), Qt::KeepAspectRatio);
        const QRectF place(target.center().x() - size.width() / 2, target.center().y() - size.height() / 2,
                           size.width(), size.height());
        p_.save();
        p_.setRenderHint(QPainter::SmoothPixmapTransform);
        p_.drawImage(place, img);
        p_.restore();
    }

private:
    QRectF dev(const QRectF &r) const {
        return QRectF(box_.left() + r.left() * s_, box_.top() + r.top() * s_, r.width() * s_,
                      r.height() * s_);
    }

    QPainter &p_;
    QRectF box_;
    double s_;
    QString family_;
    bool outlines_;
};

// The x of cell i of n equal cells across [left, left + width), the first at the right edge.
QRectF rtlCell(double left, double width, double top, double height, int i, int n) {
    // Four cells across a width of 400 from 0 start at 300, 200, 100 and 0.
    const double w = width / n;
    return QRectF(left + width - (i + 1) * w, top, w, height);
}

void paintTextBlock(SheetCanvas &c, const SheetPalette &pal, double y, const SheetTextBlock &b) {
    const QRectF block(0, y, c.width(), b.height);
    c.lines(block, pal.line, false, true, b.lastCard, true);
    const QRectF inner = block.adjusted(1, 0, -1, b.lastCard ? -1 : 0);
    // The title takes the right quarter; the texts divide the other three quarters equally, so
    // fewer texts get wider cells.
    const double titleWidth = inner.width() * 2 / 8;
    const QRectF title(inner.right() - titleWidth, inner.top(), titleWidth,
                       inner.height() - (b.lastCard ? 1 : 0));
    c.fill(title, pal.shade);
    // A continuation run draws no top line here, so the title column reads as one tall cell over
    // all runs of the card.
    c.lines(title, pal.line, !b.continuation, true, false, true);
    if (b.titleShown) c.text(title.adjusted(3, b.continuation ? 0 : 1, -3, 0), b.title, 7, pal.line, title);
    const int n = int(b.texts.size());
    if (n == 0) return;
    const double rowWidth = inner.width() - titleWidth;
    for (int j = 0; j < n; ++j) {
        const QRectF cell = rtlCell(inner.left(), rowWidth, inner.top(), inner.height(), j, n);
        c.lines(cell, pal.line, true, true, false, true);
        // Cells count from the right but texts from the end: of three texts the third stands next
        // to the title and the first at the far left.
        c.text(cell.adjusted(3, 1, -3, 0), b.texts[n - 1 - j], 7, pal.value, cell);
    }
}

// A bordered box of labelled cells (lines at their sides), with 2.5 above and below; gives its height.
double paintLabelledBox(SheetCanvas &c, const SheetPalette &pal, double y,
                        const std::vector<SheetCell> &cells) {
    const double label = c.lineHeight(6);
    const double value = c.lineHeight(7);
    // One point of border on each side and two between label and value: 1 + 7.8 + 2 + 9.1 + 1 =
    // 20.9, so the caller moves down 25.9.
    const double h = 1 + label + 2 + value + 1;
    const QRectF box(0, y + 2.5, c.width(), h);
    c.lines(box, pal.line, true, true, true, true);
    const int n = int(cells.size());
    for (int i = 0; i < n; ++i) {
        const QRectF cell = rtlCell(1, c.width() - 2, box.top() + 1, h - 2, i, n);
        c.lines(cell, pal.line, false, true, false, true);
        c.text(QRectF(cell.left() + 2, cell.top(), cell.width() - 4, label), cells[std::size_t(i)].label, 6,
               pal.line, cell);
        c.text(QRectF(cell.left() + 2, cell.top() + label + 2, cell.width() - 4, value),
               cells[std::size_t(i)].value, 7, pal.value, cell);
    }
    return 2.5 + h + 2.5;
}

}  // namespace

void paintPropertyFileSheet(QPainter &painter, const QRectF &contentBox, double pointScale,
                            const PropertyFileSheet &sheet, const QString &fontFamily, bool outlines,
                            const SheetPalette &pal) {
    painter.save();
    // This clip holds until the restore at the end and bounds everything the canvas draws.
    painter.setClipRect(contentBox);
    painter.setLayoutDirection(Qt::RightToLeft);
    SheetCanvas c(painter, contentBox, pointScale, fontFamily, outlines);
    const double w = c.width();
    double y = 0;

    // Header.
    const double headerText = c.lineHeight(8);
    // Border and padding around one 10.4-point line make 14.4, so the field rows start at y =
    // 19.4.
    const QRectF header(0, y, w, 1 + 1 + headerText + 1 + 1);
    c.fill(header, pal.shade);
    c.lines(header, pal.line, true, true, true, true);
    for (int i = 0; i < int(sheet.header.size()); ++i) {
        const QRectF cell = rtlCell(1, w - 2, 2, headerText, i, int(sheet.header.size()));
        c.text(cell.adjusted(2, 0, -2, 0), sheet.header[i], 8, pal.value, header);
    }
    y += header.height() + 5;

    // Field rows.
    const double label = c.lineHeight(7);
    for (const SheetFieldRow &row : sheet.rows) {
        const int n = int(row.cells.size());
        for (int i = 0; i < n; ++i) {
            const QRectF cell = rtlCell(0, w, y, 25, i, n);
            c.lines(cell, pal.line, true, true, true, true);
            // Of the row's 25 points 21 remain inside; the label strip takes 9.1 and leaves 11.9
            // for the value, enough for one 10.4-point line. A wrapped second line is clipped.
            const QRectF inner = cell.adjusted(2, 2, -2, -2);
            const QRectF strip(inner.left(), inner.top(), inner.width(), std::min(label, inner.height()));
            c.fill(strip, pal.shade);
            c.text(strip.adjusted(1, 0, -1, 0), row.cells[std::size_t(i)].label, 7, pal.line, inner);
            c.text(
                QRectF(inner.left() + 1, strip.bottom(), inner.width() - 2, inner.bottom() - strip.bottom()),
                row.cells[std::size_t(i)].value, 8, pal.value);
        }
        y += 25;
    }
    y += 5;

    // Feature blocks, description and address.
    for (const SheetTextBlock &block : sheet.blocks) {
        // Blocks are stacked without a gap, so their side lines join into one frame.
        paintTextBlock(c, pal, y, block);
        y += block.height;
    }
    y += 10;

    // y moves only for a box that is present, so the following ones close up.
    if (sheet.owner) y += paintLabelledBox(c, pal, y, *sheet.owner);
    if (sheet.agent) y += paintLabelledBox(c, pal, y, *sheet.agent);
    if (sheet.agencyAddress) {
        // The one box whose height follows its text. The width less 6 must match the 3-point
        // insets used for drawing, or the measured and drawn line counts could differ. Two lines
        // give 18.2, a box of 24.2 and a step of 29.2.
        const double textHeight = c.wrappedHeight(*sheet.agencyAddress, 7, w - 6);
        const QRectF box(0, y + 2.5, w, 1 + 2 + textHeight + 2 + 1);
        c.lines(box, pal.line, true, true, true, true);
        c.text(box.adjusted(3, 3, -3, -3), *sheet.agencyAddress, 7, pal.value);
        y += box.height() + 5;
    }

    // The logo at the foot of the page.
    const QRectF logo((w - 50) / 2, c.height() - 5 - 11, 50, 11);
    if (!sheet.logo.isEmpty()) c.image(logo, QImage::fromData(sheet.logo));
    painter.restore();
}

}  // namespace kelvaro::print
