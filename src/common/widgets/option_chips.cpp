/*
 * Builds and paints the selectable chip, the two-column label and value row, and the titled grid
 * of chips. An OptionChip takes its selection from its own flag or from the parent's callback. A
 * tap ends in refresh, which compares the colour that selection calls for with the painted fill_
 * and animates between them; paintEvent draws whatever fill_ holds. The row and the grid build
 * their contents once, in the constructor, and leave placement to Qt layouts.
 */
#include "common/widgets/option_chips.h"

#include <QEasingCurve>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"

namespace kelvaro {

namespace {

constexpr double kChipRadius = 22.5;
constexpr int kChipGap = 2;
constexpr double kChipText = 16;

QColor neutralFill() {
    return AppColors::fieldFillMuted;
}
QColor disabledFill() {
    return nightMode() ? AppColors::nightCard : AppColors::grey300;
}

QEasingCurve easeOut() {
    // The cubic (0.0, 0.0, 0.58, 1.0).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The first two points are control points and the third is the end point, which QEasingCurve
    // needs at (1, 1) for the last segment.
    curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

}  // namespace

OptionChip::OptionChip(OptionChipOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)), own_(options_.initiallySelected) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Has to exist before followTheme below, which runs its callback at once and stops the
    // animation there.
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(kFillMs);
    animation_->setEasingCurve(easeOut());
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        fill_ = v.value<QColor>();
        update();
    });
    fill_ = targetFill();
    followTheme(this, [this] {
        // A new palette shows at once.
        animation_->stop();
        fill_ = targetFill();
        update();
    });
}

bool OptionChip::selected() const {
    if (options_.controlled) return options_.isSelected ? options_.isSelected() : false;
    return own_;
}

QColor OptionChip::targetFill() const {
    if (options_.disabled) return disabledFill();
    return selected() ? kit_colors::darkBlue : neutralFill();
}

QColor OptionChip::textColour() const {
    if (options_.disabled) return AppColors::midGrey;
    return selected() ? QColor(Qt::white) : AppColors::text;
}

void OptionChip::refresh() {
    const QColor to = targetFill();
    // Equal colours allow skipping the animation just when none is running: a second tap can come
    // before the first has moved fill_, which then equals the new target while the animation still
    // heads for the other colour.
    if (to == fill_ && animation_->state() != QAbstractAnimation::Running) {
        update();
        return;
    }
    animation_->stop();
    // Starting from the painted colour keeps a reversal halfway through from jumping.
    animation_->setStartValue(fill_);
    animation_->setEndValue(to);
    animation_->start();
}

void OptionChip::tap() {
    if (options_.disabled) return;
    // The own flag flips before onTap, so the callback sees the new selection. refresh comes last
    // because a controlled chip's parent may change its answer inside onTap; the chip has to
    // outlive that call.
    if (!options_.controlled) own_ = !own_;
    if (options_.onTap) options_.onTap();
    refresh();
}

QMargins OptionChip::gaps() const {
    return options_.gaps.value_or(QMargins(kChipGap, kChipGap, kChipGap, kChipGap));
}

int OptionChip::linesFor(int width) const {
    if (options_.maxLines <= 1) return 1;
    const QMargins g = gaps();
    // Takes off the gaps and the 12 of padding at both ends that paintEvent also uses: 200 wide
    // with the default gaps leaves 200 - 4 - 24 = 172.
    const int inner = std::max(1, width - g.left() - g.right() - 2 * 12);
    const QFontMetrics m(appFont(kChipText));
    const QRect needed = m.boundingRect(QRect(0, 0, inner, 10000), Qt::TextWordWrap | Qt::AlignCenter,
                                        options_.option.title);
    const int lineHeight = std::max(1, m.lineSpacing());
    // Rounds up to whole lines: a text 45 high at a line spacing of 20 gives (45 + 19) / 20 = 3,
    // before the cap at maxLines.
    return std::clamp((needed.height() + lineHeight - 1) / lineHeight, 1, options_.maxLines);
}

QSize OptionChip::sizeHint() const {
    const QFontMetrics m(appFont(kChipText));
    // 16 * 1.6 = 25.6 rounds up to 26, so with the default gaps a one-line chip is 26 + 16 + 4 =
    // 46 high. heightForWidth repeats this sum and has to stay in step.
    const int textHeight = int(std::ceil(kChipText * 1.6));
    const QMargins g = gaps();
    return QSize(m.horizontalAdvance(options_.option.title) + 2 * 16 + g.left() + g.right(),
                 textHeight + 2 * 8 + g.top() + g.bottom());
}

QSize OptionChip::minimumSizeHint() const {
    if (options_.maxLines <= 1) return sizeHint();
    // A wrapping chip gives way in width and grows in height instead.
    const QMargins g = gaps();
    // With the default gaps this is 36 wide, which leaves 8 for the text, so the height is that of
    // the title wrapped very narrowly, up to maxLines.
    return QSize(2 * 16 + g.left() + g.right(), heightForWidth(2 * 16 + g.left() + g.right()));
}

int OptionChip::heightForWidth(int width) const {
    const QFontMetrics m(appFont(kChipText));
    const int textHeight = int(std::ceil(kChipText * 1.6));
    const QMargins g = gaps();
    const int extra = (linesFor(width) - 1) * m.lineSpacing();
    return textHeight + extra + 2 * 8 + g.top() + g.bottom();
}

void OptionChip::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QMargins g = gaps();
    const QRectF pill = QRectF(rect()).adjusted(g.left(), g.top(), -g.right(), -g.bottom());
    // Half the height caps the radius: a one-line pill 42 high gets 21, a taller wrapped one up to
    // 22.5.
    const double radius = std::min(kChipRadius, pill.height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(fill_);
    p.drawRoundedRect(pill, radius, radius);
    p.setPen(textColour());
    p.setFont(appFont(kChipText));
    if (options_.maxLines > 1) {
        // Elides the title as one long line as wide as all the lines together: a pill 196 wide
        // with two lines allows (196 - 24) * 2 = 344.
        const QString text = QFontMetrics(appFont(kChipText))
                                 .elidedText(options_.option.title, Qt::ElideRight,
                                             int(pill.width() - 2 * 12) * options_.maxLines);
        p.drawText(pill.adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
    } else {
        p.drawText(pill, Qt::AlignCenter, options_.option.title);
    }
}

void OptionChip::mousePressEvent(QMouseEvent *event) {
    // Accepting the press makes this widget receive the release; QWidget's own handler would
    // ignore it and pass it to the parent.
    event->accept();
}

void OptionChip::mouseReleaseEvent(QMouseEvent *event) {
    // The gaps count as part of the chip, and dragging out before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
}

namespace {

// A label band over a value, for one column of the row.
QWidget *pairColumn(QColor bandColour, const QString &label, const QString &value) {
    auto *column = new QWidget;
    auto *l = new QVBoxLayout(column);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto *band = new QWidget;
    band->setFixedHeight(23);
    band->setAttribute(Qt::WA_StyledBackground);
    band->setObjectName(QStringLiteral("infoPairBand"));
    // The name selector keeps the background on the band alone, so the label inside doesn't match
    // it.
    band->setStyleSheet(QStringLiteral("#infoPairBand { background: %1; }").arg(cssColor(bandColour)));
    auto *bandLine = new QHBoxLayout(band);
    bandLine->setContentsMargins(4, 0, 4, 0);
    TextOptions small;
    small.size = 14;
    small.maxLines = 1;
    small.alignment = Qt::AlignCenter;
    bandLine->addWidget(new AppText(label, small));
    l->addWidget(band);
    TextOptions big;
    big.size = 18;
    big.bold = true;
    big.maxLines = 1;
    big.alignment = Qt::AlignCenter;
    l->addWidget(new AppText(value, big), 1);
    return column;
}

// One chip of the grid: a box 35 high rounded 17.5 in the chip colour, its text centred.
class GridChip : public QWidget {
public:
    GridChip(QString text, QColor colour) : text_(std::move(text)), colour_(colour) { setFixedHeight(35); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour_);
        p.drawRoundedRect(QRectF(rect()), 17.5, 17.5);
        p.setPen(AppColors::text);
        p.setFont(appFont(16));
        const QFontMetrics m(p.font());
        p.drawText(QRectF(rect()).adjusted(8, 0, -8, 0), Qt::AlignCenter,
                   m.elidedText(text_, Qt::ElideRight, width() - 16));
    }

private:
    QString text_;
    QColor colour_;
};

}  // namespace

InfoPairRow::InfoPairRow(QColor labelColor, const QString &label1, const QString &value1, const QString &label2,
                         const QString &value2, QWidget *parent)
    : QWidget(parent) {
    setFixedHeight(60);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(pairColumn(labelColor, label1, value1), 1);
    row->addWidget(pairColumn(labelColor, label2, value2), 1);
}

TitledChipGrid::TitledChipGrid(const QStringList &items, const QString &title, QColor chipColor,
                               QColor titleColor, QWidget *parent)
    : QWidget(parent) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(5);
    TextOptions head;
    head.size = 18;
    head.bold = true;
    head.colour = titleColor;
    head.maxLines = 2;
    column->addWidget(new AppText(title, head));
    column->addSpacing(5);
    // Rounds up: 7 items give 9 / 3 = 3 rows, the last with one chip and two empty thirds; an
    // empty list gives none.
    rows_ = int((items.size() + 2) / 3);
    for (int r = 0; r < rows_; ++r) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("chipGridRow"));
        row->setFixedHeight(40);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(3, 0, 3, 0);
        line->setSpacing(0);
        for (int c = 0; c < 3; ++c) {
            const qsizetype at = qsizetype(r) * 3 + c;
            // Each third holds its chip 2 from its neighbours; past the last item it stays empty.
            auto *third = new QWidget;
            auto *pad = new QHBoxLayout(third);
            pad->setContentsMargins(2, 0, 2, 0);
            if (at < items.size()) pad->addWidget(new GridChip(items[at], chipColor));
            // Empty thirds get the same stretch, so the chips of a short last row keep the width
            // of those above.
            line->addWidget(third, 1);
        }
        column->addWidget(row);
    }
    column->addSpacing(10);
}

}  // namespace kelvaro
