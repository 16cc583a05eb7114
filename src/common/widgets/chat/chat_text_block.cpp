/*
 * Shows a paragraph of styled runs, some of them links, and cuts it with an ellipsis after
 * maxLines_ lines. layOut does the measuring and breaking for painting, hit testing and size
 * queries alike. laidOut keeps its result for the current width, and resizing or a direction or
 * font change drops it. A link opens when press and release land on the same run. chatTextBlock is
 * the entry point and falls back to a plain label when linkSpans returns no runs.
 */
#include "common/widgets/chat/chat_text_block.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <cmath>

#include "common/widgets/app_text.h"

namespace kelvaro {

namespace {

// Caps the text width that sizeHint asks for, before margins are added.
constexpr int kWidestNatural = 500;
const QChar kEllipsis(0x2026);

QFont runFont(const TextRunStyle &style) {
    QFont font = appFont(style.fontSize, false, style.fontFamily);
    // appFont sets only normal or bold, so the run's exact weight has to be applied after it.
    font.setWeight(QFont::Weight(style.weight));
    return font;
}

}  // namespace

// One finished layout. shown counts the characters of text_ that are drawn, without the ellipsis.
// The initial width of -1 never matches a real one, since laidOut asks for at least 1.
struct ChatTextBlock::Laid {
    int width = -1;
    std::unique_ptr<QTextLayout> layout;
    qsizetype shown = 0;
    bool ellipsis = false;
    int height = 0;
};

ChatTextBlock::ChatTextBlock(std::vector<TextRun> runs, int maxLines, std::optional<Qt::Alignment> alignment,
                             QWidget *parent)
    : QWidget(parent),
      runs_(std::move(runs)),
      maxLines_(maxLines),
      alignment_(alignment.value_or(Qt::AlignLeading)) {
    // Runs are joined without separators, so a run's start in text_ is the sum of the sizes before
    // it; fillLayout and linkRunAt both count on that.
    for (const TextRun &run : runs_) text_ += run.text;
    // Without tracking, move events arrive only while a button is held and the link cursor would
    // not appear on hover.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts consult heightForWidth only if the size policy says so.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Loads the first shownLength characters and their formats, without breaking lines. With runs of 5
// and 10 characters and a shownLength of 8, the ranges are 5 and 3 long.
void ChatTextBlock::fillLayout(QTextLayout &layout, qsizetype shownLength, bool ellipsis) const {
    QString text = text_.left(shownLength);
    if (ellipsis) text += kEllipsis;
    // Line breaks of the text break the laid-out lines too.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(text);
    if (!runs_.empty()) layout.setFont(runFont(runs_.front().style));
    QList<QTextLayout::FormatRange> formats;
    qsizetype start = 0;
    for (const TextRun &run : runs_) {
        const qsizetype length = std::min(run.text.size(), shownLength - start);
        if (length <= 0) break;
        QTextLayout::FormatRange range;
        range.start = int(start);
        range.length = int(length);
        range.format.setFont(runFont(run.style));
        range.format.setForeground(run.style.colour);
        formats.append(range);
        start += run.text.size();
    }
    // Stretches the last range over the added ellipsis, so it takes the style of the text it
    // follows.
    if (ellipsis && !formats.isEmpty()) formats.last().length += 1;
    layout.setFormats(formats);
    // QTextLayout reads only absolute left and right: the start is resolved here.
    QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment_));
    option.setTextDirection(layoutDirection());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
}

// A line height on the first run sets the step for the whole paragraph: size 16 with 1.5 gives 24.
// Otherwise each line advances by its own height, rounded up.
int ChatTextBlock::lineStep(const QTextLine &line) const {
    if (!runs_.empty() && runs_.front().style.lineHeight) {
        const TextRunStyle &style = runs_.front().style;
        return int(std::ceil(style.fontSize * *style.lineHeight));
    }
    return int(std::ceil(line.height()));
}

void ChatTextBlock::layOut(int width, Laid &laid) const {
    const auto lineCount = [&](qsizetype shown, bool ellipsis, QTextLayout &layout) {
        fillLayout(layout, shown, ellipsis);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
        return lines;
    };
    laid.width = width;
    laid.layout = std::make_unique<QTextLayout>();
    laid.shown = text_.size();
    laid.ellipsis = false;
    // A limit of 0 or less shows the whole text. Otherwise the full text is counted first, and the
    // search below runs only if it is too long.
    if (maxLines_ > 0 && lineCount(laid.shown, false, *laid.layout) > maxLines_) {
        // The longest cut that still fits the lines with the ellipsis after it.
        qsizetype fits = 0, over = text_.size();
        // Binary search in which fits is the longest cut known to be acceptable and over the
        // shortest known to be too long. For 100 characters the first probe is 50, then 75 or 25,
        // until the two are neighbours. If no probe fits, fits stays 0 and the ellipsis stands
        // alone.
        while (over - fits > 1) {
            const qsizetype mid = (fits + over) / 2;
            QTextLayout probe;
            (lineCount(mid, true, probe) <= maxLines_ ? fits : over) = mid;
        }
        laid.shown = fits;
        laid.ellipsis = true;
    }
    // The counting pass set no line positions and may have held the uncut text, so the final
    // layout is filled and broken again.
    fillLayout(*laid.layout, laid.shown, laid.ellipsis);
    laid.layout->beginLayout();
    int y = 0;
    for (QTextLine line = laid.layout->createLine(); line.isValid(); line = laid.layout->createLine()) {
        line.setLineWidth(width);
        const int step = lineStep(line);
        // Centred in its step when the step is taller than the line.
        line.setPosition(QPointF(0, y + std::max(0.0, (step - line.height()) / 2)));
        y += step;
    }
    laid.layout->endLayout();
    laid.height = y;
}

// Lays out on demand for the current contents width, which is at least 1. The reference holds
// until laid_ is reset or replaced, so it should not be kept across events.
const ChatTextBlock::Laid &ChatTextBlock::laidOut() const {
    const int width = std::max(1, contentsRect().width());
    if (!laid_ || laid_->width != width) {
        laid_ = std::make_shared<Laid>();
        layOut(width, *laid_);
    }
    return *laid_;
}

QString ChatTextBlock::shownText() const {
    const Laid &laid = laidOut();
    return text_.left(laid.shown) + (laid.ellipsis ? QString(kEllipsis) : QString());
}

// Returns a pointer into runs_, or null when the point is not on a link. The contents offset is
// removed first because paintEvent draws the layout from that corner.
const TextRun *ChatTextBlock::linkRunAt(const QPoint &point) const {
    const Laid &laid = laidOut();
    const QPointF at = QPointF(point) - QPointF(contentsRect().topLeft());
    for (int i = 0; i < laid.layout->lineCount(); ++i) {
        const QTextLine line = laid.layout->lineAt(i);
        // Tests the area the text really fills, so the empty space beside a short line does not
        // count as part of a link.
        if (!line.naturalTextRect().contains(at)) continue;
        const qsizetype index = line.xToCursor(at.x(), QTextLine::CursorOnCharacter);
        // The ellipsis lies past the shown characters and belongs to no run.
        if (index >= laid.shown) return nullptr;
        qsizetype start = 0;
        for (const TextRun &run : runs_) {
            if (index < start + run.text.size()) return run.link ? &run : nullptr;
            start += run.text.size();
        }
    }
    return nullptr;
}

QSize ChatTextBlock::sizeHint() const {
    Laid wide;
    // At this width lines end practically only at the text's own breaks, so the widest one is the
    // natural width. A natural width of 120.3 asks for 122 plus margins: rounded up, with one
    // spare pixel.
    layOut(QWIDGETSIZE_MAX / 4, wide);
    qreal natural = 0;
    for (int i = 0; i < wide.layout->lineCount(); ++i) {
        natural = std::max(natural, wide.layout->lineAt(i).naturalTextWidth());
    }
    const QMargins m = contentsMargins();
    const int width = std::min(int(std::ceil(natural)) + 1, kWidestNatural) + m.left() + m.right();
    return QSize(width, heightForWidth(width));
}

QSize ChatTextBlock::minimumSizeHint() const {
    const QFontMetrics metrics(runs_.empty() ? font() : runFont(runs_.front().style));
    return QSize(metrics.averageCharWidth() * 4, metrics.height());
}

// Works on a local Laid because layouts ask about widths other than the current one; using the
// cache would throw away the layout being painted.
int ChatTextBlock::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    Laid laid;
    layOut(std::max(1, width - m.left() - m.right()), laid);
    return laid.height + m.top() + m.bottom();
}

void ChatTextBlock::paintEvent(QPaintEvent *) {
    QPainter p(this);
    laidOut().layout->draw(&p, contentsRect().topLeft());
}

void ChatTextBlock::resizeEvent(QResizeEvent *) {
    laid_.reset();
}

void ChatTextBlock::mouseMoveEvent(QMouseEvent *event) {
    if (linkRunAt(event->position().toPoint())) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

// A press on a link is kept here; any other press goes to QWidget, which ignores it so that the
// parent can react.
void ChatTextBlock::mousePressEvent(QMouseEvent *event) {
    pressed_ = event->button() == Qt::LeftButton ? linkRunAt(event->position().toPoint()) : nullptr;
    if (!pressed_) QWidget::mousePressEvent(event);
}

void ChatTextBlock::mouseReleaseEvent(QMouseEvent *event) {
    const TextRun *run = pressed_;
    // Cleared before the link opens, so one press can't open it twice. Releasing on a different
    // run, or off the links, opens nothing.
    pressed_ = nullptr;
    if (run && event->button() == Qt::LeftButton && linkRunAt(event->position().toPoint()) == run) {
        openLinkRun(*run);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ChatTextBlock::leaveEvent(QEvent *) {
    unsetCursor();
}

void ChatTextBlock::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::FontChange) {
        // Direction decides both the alignment and the text order in fillLayout, so a cached
        // layout would be out of date even at the same width.
        laid_.reset();
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

QWidget *chatTextBlock(const QColor &colour, int maxLines, const QString &text, double fontSize,
                       std::optional<Qt::Alignment> alignment, bool bold, std::optional<double> lineHeight,
                       std::optional<QMargins> padding) {
    std::vector<TextRun> runs = linkSpans(colour, bold, lineHeight, text, fontSize);
    // No runs means the text goes to an ordinary AppText. Without an alignment that label defaults
    // to the right, while ChatTextBlock follows its layout direction.
    if (runs.empty()) {
        TextOptions options;
        options.colour = colour;
        options.size = fontSize;
        options.bold = bold;
        options.maxLines = maxLines;
        options.alignment = alignment;
        options.lineHeight = lineHeight;
        options.padding = padding;
        return appText(text, options);
    }
    return wrapWithInsets(new ChatTextBlock(std::move(runs), maxLines, alignment), padding);
}

}  // namespace kelvaro
