/*
 * Builds label widgets that lay out, shorten and paint their own text instead of leaving that to
 * QLabel. AppText keeps the whole string in full_ and its settings in options_; the size hints,
 * heightForWidth and paintEvent all measure from those two with the label's current font.
 * elidedLines does the wrapping for both measuring and painting, so a label's computed height
 * matches the lines it draws. The free functions fill in TextOptions for common cases, and
 * wrapWithInsets adds outer space. The last functions keep one process-wide bar style.
 */
#include "common/widgets/app_text.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "common/widgets/palette.h"

namespace kelvaro {

// Runs its check once, on the first appFont call, so the app family has to be registered by then
// to be found. QFontDatabase also needs the application object to exist. When the family is
// absent, Qt tries the substitutes in the order listed.
void installAppFont() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    const QString family = QString::fromLatin1(kAppFontFamily);
    if (!QFontDatabase::families().contains(family)) {
        QFont::insertSubstitutions(family,
                                   {QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Naskh Arabic"),
                                    QStringLiteral("DejaVu Sans")});
    }
}

QFont appFont(double size, bool bold, const QString &family) {
    installAppFont();
    QFont font(family.isEmpty() ? QString::fromLatin1(kAppFontFamily) : family);
    // QFont accepts only whole pixel sizes above zero, so 13.6 becomes 14 and 0.2 becomes 1.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

// Returns at least one entry, so an empty text still takes up one line. A maxLines of 0 or less
// means no limit.
QStringList elidedLines(const QString &text, const QFont &font, int width, int maxLines,
                        Qt::LayoutDirection direction) {
    QStringList lines;
    // Without a usable width nothing can be wrapped; the text comes back whole as a single line.
    if (width <= 0) {
        return {text};
    }
    const QFontMetrics metrics(font);
    // A line break in the text starts a new line (the layout breaks only at its own separator).
    QString laid = text;
    // One character replaces another, so the offsets reported by the layout index straight into
    // laid.
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        // The last permitted line takes everything from its start to the end of the text.
        // simplified() turns the remaining line breaks into spaces, and elidedText cuts only if
        // the result is too wide. With maxLines 3 this happens when two lines are already stored.
        if (maxLines > 0 && lines.size() == maxLines - 1) {
            const QString rest = laid.mid(line.textStart());
            lines.append(metrics.elidedText(rest.simplified(), Qt::ElideRight, width));
            break;
        }
        lines.append(laid.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    if (lines.isEmpty()) {
        lines.append(QString());
    }
    return lines;
}

AppText::AppText(const QString &text, TextOptions options, QWidget *parent)
    : QLabel(parent), full_(text), options_(std::move(options)) {
    if (!options_.key.isEmpty()) {
        setObjectName(options_.key);
    }
    setTextFormat(Qt::PlainText);
    // An unset maxLines counts as 0, meaning unlimited, so a label wraps unless exactly one line
    // was asked for.
    setWordWrap(options_.maxLines.value_or(0) != 1);
    setAlignment(options_.alignment.value_or(Qt::AlignRight | Qt::AlignVCenter));
    followTheme(this, [this] { applyStyle(); });
    QLabel::setText(full_);
}

// full_ is what gets measured and painted, while QLabel's copy is what text() returns; both have
// to change together. The size hints depend on the text, hence updateGeometry.
void AppText::setFullText(const QString &text) {
    full_ = text;
    QLabel::setText(text);
    updateGeometry();
    update();
}

QColor AppText::colour() const {
    return options_.colour.value_or(AppColors::text);
}

// Reads the colour afresh on each call, so a label without a colour of its own picks up the
// current AppColors::text when the theme changes.
void AppText::applyStyle() {
    setFont(appFont(options_.size.value_or(defaultTextSize), options_.bold,
                    options_.fontFamily.value_or(QString())));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour());
    setPalette(pal);
    update();
}

namespace {
int lineSpacing(const QFont &font, const std::optional<double> &lineHeight) {
    const QFontMetrics m(font);
    if (lineHeight) {
        // Relies on the font having a pixel size, which appFont sets; pixelSize() is -1 for a font
        // sized in points. A size of 18 with lineHeight 1.5 gives 27.
        return int(std::ceil(font.pixelSize() * *lineHeight));
    }
    return m.lineSpacing();
}
}  // namespace

QSize AppText::sizeHint() const {
    const QFontMetrics m(font());
    const int maxLines = options_.maxLines.value_or(0);
    if (maxLines == 1) {
        return QSize(m.horizontalAdvance(full_) + 2, lineSpacing(font(), options_.lineHeight));
    }
    const int natural = m.horizontalAdvance(full_) + 2;
    // Wrapping labels ask for their unwrapped width up to 400 pixels; a longer text keeps 400 and
    // asks for more height instead.
    const int width = std::min(natural, 400);
    return QSize(width, heightForWidth(width));
}

QSize AppText::minimumSizeHint() const {
    const QFontMetrics m(font());
    // About four characters wide at the least, so a layout may squeeze the label and let the text
    // wrap or be cut.
    return QSize(std::min(m.horizontalAdvance(full_) + 2, m.averageCharWidth() * 4),
                 lineSpacing(font(), options_.lineHeight));
}

bool AppText::hasHeightForWidth() const {
    return options_.maxLines.value_or(0) != 1;
}

int AppText::heightForWidth(int width) const {
    const int maxLines = options_.maxLines.value_or(0);
    const QStringList lines = elidedLines(full_, font(), width, maxLines, options_.direction);
    return int(lines.size()) * lineSpacing(font(), options_.lineHeight);
}

// Steps down one pixel at a time until the text fits or leastSize is reached. The result can still
// be too wide, which is why shownLine elides with this same font. Multi-line labels get their
// normal font back unchanged.
QFont AppText::drawnFont() const {
    QFont drawn = font();
    if (options_.maxLines.value_or(0) != 1 || !options_.leastSize) return drawn;
    const int width = contentsRect().width();
    const int least = std::max(1, int(std::lround(*options_.leastSize)));
    while (drawn.pixelSize() > least && QFontMetrics(drawn).horizontalAdvance(full_) > width)
        drawn.setPixelSize(drawn.pixelSize() - 1);
    return drawn;
}

QString AppText::shownLine() const {
    return QFontMetrics(drawnFont()).elidedText(full_, Qt::ElideRight, contentsRect().width());
}

void AppText::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setFont(drawnFont());
    p.setPen(colour());
    const QRect area = contentsRect();
    const int maxLines = options_.maxLines.value_or(0);
    QStringList lines;
    if (maxLines == 1) {
        lines = {shownLine()};
    } else {
        lines = elidedLines(full_, font(), area.width(), maxLines, options_.direction);
    }
    // Uses the normal font even if a single line was shrunk, so the row height agrees with
    // sizeHint and the smaller text sits centred in it.
    const int spacing = lineSpacing(font(), options_.lineHeight);
    const int total = int(lines.size()) * spacing;
    const Qt::Alignment align = alignment();
    int y = area.top();
    if (align & Qt::AlignVCenter) {
        // Two lines of 27 in a height of 60 start 3 pixels down. If the lines are taller than the
        // area, the offset turns negative and the text overflows equally above and below.
        y = area.top() + (area.height() - total) / 2;
    } else if (align & Qt::AlignBottom) {
        y = area.bottom() - total;
    }
    Qt::Alignment horizontal = align & Qt::AlignHorizontal_Mask;
    if (horizontal == 0) {
        horizontal = Qt::AlignRight;
    }
    // Left and right mean the sides of the screen, not the ends of the right-to-left line.
    if (horizontal & (Qt::AlignLeft | Qt::AlignRight)) {
        horizontal |= Qt::AlignAbsolute;
    }
    for (const QString &line : lines) {
        QTextOption option(horizontal | Qt::AlignVCenter);
        option.setTextDirection(options_.direction);
        // The lines are already broken to width, so a second wrap here would push words out of
        // their row.
        option.setWrapMode(QTextOption::NoWrap);
        p.drawText(QRectF(area.left(), y, area.width(), spacing), line, option);
        y += spacing;
    }
}

// The result is the label itself or a box around it, depending on padding, so callers can't count
// on getting an AppText.
QWidget *appText(const QString &text, const TextOptions &options) {
    auto *label = new AppText(text, options);
    return wrapWithInsets(label, options.padding);
}

// Overrides the caller's colour, alignment, key and padding; the size, weight, line limit and
// other options carry over. The label is returned unwrapped.
AppText *appTextVariant(const QColor &colour, const QString &text, TextOptions options) {
    options.colour = colour;
    options.alignment = Qt::AlignCenter;
    options.key.clear();
    options.padding.reset();
    return new AppText(text, options);
}

AppText *singleLineText(const QColor &colour, const QString &text, double size) {
    TextOptions options;
    options.colour = colour;
    options.size = size;
    options.fontFamily = QString::fromLatin1(kAppFontFamily);
    options.maxLines = 1;
    options.ellipsis = true;
    return new AppText(text, options);
}

AppText *centredParagraph(const QString &text, double size, bool bold, const QColor &colour, QWidget *parent) {
    TextOptions options;
    options.size = size;
    options.bold = bold;
    options.colour = colour;
    options.alignment = Qt::AlignCenter;
    auto *label = new AppText(text, options, parent);
    label->setWordWrap(true);
    return label;
}

// With insets, the layout reparents the view to the new box, so deleting the box deletes the view
// too. Insets of zero still create a box; only an absent value returns the view itself.
QWidget *wrapWithInsets(QWidget *view, const std::optional<QMargins> &insets) {
    if (!insets) {
        return view;
    }
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(*insets);
    layout->setSpacing(0);
    layout->addWidget(view);
    return box;
}

namespace {
// Stays an invalid QColor until setSystemBarsStyle is first called.
QColor gBarColour;
bool gBarLight = true;
}  // namespace

void setSystemBarsStyle(const QColor &colour, bool light) {
    gBarColour = colour;
    gBarLight = light;
}

QColor systemBarsColour() {
    return gBarColour;
}
bool systemBarsLight() {
    return gBarLight;
}

}  // namespace kelvaro
