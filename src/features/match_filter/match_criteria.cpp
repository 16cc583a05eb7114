/*
 * Turns a file's value and a stored condition into an accepted range the user can widen, and draws
 * the chips that pick options. A range row derives its steps once from the condition. After that a
 * press changes a step, the bounds are recomputed from steps and value, sent to the controller and
 * spelled out in the sentence. The row keeps its own steps and switch state, whereas an option
 * group reads the controller's conditions again after a tap. Both hold the controller through a
 * guarded pointer, so they still draw when it is null or gone.
 */
#include "features/match_filter/match_criteria.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

#include "common/text_format.h"
#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "data/sync/file_record/type_names.h"
#include "features/match_filter/match_filter_holder.h"

namespace kelvaro::match_filter {

namespace {

std::optional<double> realOf(const QString &text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A fraction such as "12.5" is rejected rather than cut to 12, and so is text with grouping
// commas.
std::optional<std::int64_t> wholeOf(const QString &text) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

QString withoutCommas(QString text) {
    text.remove(QLatin1Char(','));
    return text;
}

// 22.5 becomes 23 and -22.5 becomes -23.
std::int64_t roundedHalfAway(double v) {
    return static_cast<std::int64_t>(std::llround(v));
}

// Trade types above 8 share the labels of the type 8 lower: 9 reads as 1, while 8 stays 8.
std::int64_t foldedTrade(std::int64_t trade) {
    return trade > 8 ? trade - 8 : trade;
}

}  // namespace

// The controller finds a row's condition by this text, so changing its form would detach
// conditions already stored. A missing part counts as empty, but the dot stays.
QString criterionKey(const db::FormInput &input) {
    return input.parentKey.value_or(QString()) + QLatin1Char('.') + input.key.value_or(QString());
}

// An input without a key is not counted in units and therefore steps in per cent.
bool countsUnits(const db::FormInput &input) {
    static const QStringList kUnits{QStringLiteral("build_year"), QStringLiteral("room"),
                                    QStringLiteral("floor_one"), QStringLiteral("unit_one")};
    return input.key && kUnits.contains(*input.key);
}

// Inverse of matchBounds: recovers the steps from stored bounds so that a reopened row continues
// where the condition left it. The enabled flag of the condition plays no part here.
MatchRangeSteps initialMatchSteps(const db::FormInput &input, const QString &value,
                                  const std::optional<db::FilterItem> &condition) {
    MatchRangeSteps steps;
    steps.counting = countsUnits(input);
    if (steps.counting) {
        const std::int64_t v = wholeOf(value).value_or(0);
        if (!condition) {
            steps.below = 1;
            steps.above = 1;
        } else {
            const auto low = wholeOf(condition->value.value1.value_or(QString()));
            const auto high = wholeOf(condition->value.value2.value_or(QString()));
            // For value 5 with bounds 3 and 8 the steps are 2 and 3. An unreadable lower bound
            // gives a step equal to the value, which puts the lower bound at 0.
            steps.below = int(low ? v - *low : v);
            // Without a readable upper bound the step is minus the value, so the upper bound comes
            // out as 0 and the sentence leaves its range part out.
            steps.above = int(high ? *high - v : -v);
        }
        return steps;
    }
    // Commas are not removed before this parse, so "1,200" reads as 0 and both steps fall back to
    // 10 and 20 even when a condition exists.
    const double v = realOf(value).value_or(0);
    if (!condition) {
        steps.below = 10;
        steps.above = 20;
        return steps;
    }
    const double low = realOf(condition->value.value1.value_or(QString())).value_or(0);
    const double high = realOf(condition->value.value2.value_or(QString())).value_or(0);
    // For value 200, a lower bound of 150 is 75 per cent and gives step 25; an upper bound of 300
    // is 150 per cent and gives step 50. The checks above zero also keep the division away from a
    // zero value. Fractions of a per cent are cut off, so bounds recomputed from these steps can
    // differ slightly from the stored ones.
    steps.below = low > 0 && v > 0 ? 100 - int(std::trunc(low / v * 100)) : 10;
    steps.above = high > 0 && v > 0 ? int(std::trunc(high / v * 100)) - 100 : 20;
    return steps;
}

// Value "1,000" with steps 10 and 20 gives "900" and "1200"; value 5 counted with steps 2 and 3
// gives "3" and "8". An unreadable value counts as 0. The texts carry no grouping commas, which
// lets matchRangeSentence parse them back as whole numbers.
std::pair<QString, QString> matchBounds(const MatchRangeSteps &steps, const QString &value) {
    if (steps.counting) {
        const std::int64_t v = wholeOf(value).value_or(0);
        return {QString::number(v - steps.below), QString::number(v + steps.above)};
    }
    const double x = realOf(withoutCommas(value)).value_or(0);
    return {QString::number(roundedHalfAway(x * (100 - steps.below) / 100)),
            QString::number(roundedHalfAway(x * (100 + steps.above) / 100))};
}

// Per cent steps run 10, 20, 30, 40, 50 and then back to 20, not to 10. For units the value caps
// the step as well, so presses do not take the lower bound below 0: value 3 runs 0, 1, 2, 3, 0.
int nextBelowStep(const MatchRangeSteps &steps, const QString &value) {
    if (!steps.counting) return steps.below > 49 ? 20 : steps.below + 10;
    if (steps.below > 6) return 0;
    return steps.below < wholeOf(value).value_or(0) ? steps.below + 1 : 0;
}

// Units run from 0 to 7 and start again at 0. The value sets no limit here, which is why it is not
// a parameter.
int nextAboveStep(const MatchRangeSteps &steps) {
    if (!steps.counting) return steps.above > 49 ? 20 : steps.above + 10;
    return steps.above > 6 ? 0 : steps.above + 1;
}

QString belowStepText(const MatchRangeSteps &steps) {
    if (!steps.counting) return QString::number(steps.below) + QStringLiteral(" %");
    return steps.below == 0 ? QStringLiteral("0") : QString::number(steps.below) + QLatin1Char('-');
}

QString aboveStepText(const MatchRangeSteps &steps) {
    if (!steps.counting) return QString::number(steps.above) + QStringLiteral(" %");
    return steps.above == 0 ? QStringLiteral("0") : QString::number(steps.above) + QLatin1Char('+');
}

QString matchRangeSentence(const db::FormInput &input, std::int64_t tradeType, const MatchRangeSteps &steps,
                           const QString &value) {
    const auto [low, high] = matchBounds(steps, value);
    // The bounds decide whether a range can be named: 0 to 5 is shown, while value 0 in per cent
    // gives 0 to 0 and no range. The unit words below are added regardless of this test.
    const bool ranged = low.toLongLong() >= 0 && high.toLongLong() > 0;
    QString out;
    if (steps.counting) {
        if (ranged) out = QStringLiteral("بین ") + low + QStringLiteral(" تا ") + high;
        if (input.key == QLatin1String("build_year")) out += QStringLiteral(" سال");
        return out;
    }
    if (ranged) {
        out = QStringLiteral("بین ") + (input.currency ? scaledPriceNumber(low) : low) + QStringLiteral(" تا ") +
              (input.currency ? shortPriceText(high) : high);
    }
    // The label is looked up for the folded trade type, since the same input can be titled
    // differently per trade. The metre test comes first, so a currency input whose label mentions
    // metres ends in the metre word and not in the currency.
    if (sync::inputTitleForTrade(input, foldedTrade(tradeType)).contains(QStringLiteral("متر")))
        out += QStringLiteral(" متر");
    else if (input.currency)
        out += QStringLiteral(" تومان");
    return out;
}

// ---- Range row ----

MatchRangeRow::MatchRangeRow(MatchFilterHolder *controller, const db::FileItem &file, const db::FormInput &input,
                             const std::optional<db::FilterItem> &condition, const QString &value, QWidget *parent)
    : QWidget(parent),
      controller_(controller),
      input_(input),
      tradeType_(file.file.tradeType),
      value_(value),
      on_(condition ? condition->enabled : false),
      steps_(initialMatchSteps(input, value, condition)) {
    // Right to left places the first widget added at the right edge: the check box in the strip,
    // and the below stepper in the line under it.
    setObjectName(QStringLiteral("matchRangeRow"));
    setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 18);
    column->setSpacing(8);

    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("matchRowStrip"));
    strip_->setAttribute(Qt::WA_StyledBackground, true);
    strip_->setMinimumHeight(44);
    auto *line = new QHBoxLayout(strip_);
    line->setContentsMargins(15, 0, 15, 0);
    line->setSpacing(8);
    check_ = new QCheckBox(strip_);
    check_->setObjectName(QStringLiteral("matchRowCheck"));
    // Set before the toggled signal is connected further down, so building a row sends no switch
    // event to the controller.
    check_->setChecked(on_);
    check_->setCursor(Qt::PointingHandCursor);
    line->addWidget(check_);
    TextOptions labelText;
    labelText.size = 16;
    labelText.maxLines = 1;
    labelText.ellipsis = true;
    line->addWidget(new AppText(sync::inputTitleForTrade(input_, foldedTrade(tradeType_)), labelText, strip_), 1);
    TextOptions valueText;
    valueText.size = 16;
    valueText.bold = true;
    valueText.maxLines = 1;
    // This text is set once here. Redraw leaves it alone, because steps change the range and not
    // the file's value.
    valueView_ = new AppText(shownValue(), valueText, strip_);
    valueView_->setObjectName(QStringLiteral("matchRowValue"));
    line->addWidget(valueView_);
    column->addWidget(strip_);

    auto *steps = new QHBoxLayout;
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(8);
    const auto stepButton = [this](std::function<void()> press) {
        AppButtonOptions o;
        o.width = 60;
        o.height = 40;
        o.cornerRadius = 8;
        o.textSize = 15;
        o.colour = kit_colors::darkBlue;
        o.textColour = Qt::white;
        o.onTap = std::move(press);
        return new AppButton(std::move(o), this);
    };
    below_ = stepButton([this] { pressBelow(); });
    below_->setObjectName(QStringLiteral("matchStepBelow"));
    above_ = stepButton([this] { pressAbove(); });
    above_->setObjectName(QStringLiteral("matchStepAbove"));
    TextOptions sentenceText;
    sentenceText.size = 16;
    sentenceText.alignment = Qt::AlignCenter;
    sentenceText.maxLines = 2;
    sentenceView_ = new AppText(QString(), sentenceText, this);
    sentenceView_->setObjectName(QStringLiteral("matchRowSentence"));
    steps->addWidget(below_);
    steps->addWidget(sentenceView_, 1);
    steps->addWidget(above_);
    column->addLayout(steps);

    connect(check_, &QCheckBox::toggled, this, [this](bool on) { setOn(on); });
    // Has to come last: redraw writes to the strip, both steppers and the sentence, which all
    // exist by now.
    redraw();
}

QString MatchRangeRow::shownValue() const {
    return input_.currency ? formatThousands(value_) : value_;
}

QString MatchRangeRow::valueText() const {
    return shownValue();
}

QString MatchRangeRow::sentence() const {
    return matchRangeSentence(input_, tradeType_, steps_, value_);
}

// Counting rows keep their text untouched. For the others matchBounds strips commas itself, so the
// bounds are the same before and after; the flag merely saves repeating the removal.
void MatchRangeRow::dropCommas() {
    if (commasDropped_ || steps_.counting) return;
    value_.remove(QLatin1Char(','));
    commasDropped_ = true;
}

// An off row ignores presses, even those made by a direct call and not through the disabled
// button. The step must change before sendRange, which computes the bounds from it.
void MatchRangeRow::pressBelow() {
    if (!on_) return;
    dropCommas();
    steps_.below = nextBelowStep(steps_, value_);
    sendRange();
}

void MatchRangeRow::pressAbove() {
    if (!on_) return;
    dropCommas();
    steps_.above = nextAboveStep(steps_);
    sendRange();
}

// The controller stores the bounds under the input's key and adds an enabled condition if there is
// none, which fits because both callers have checked that the row is on.
void MatchRangeRow::sendRange() {
    const auto [low, high] = matchBounds(steps_, value_);
    if (controller_) controller_->add(MatchRangeChanged{input_, low, high});
    redraw();
}

// Serves both a click on the box and a call from code. From code the box is changed first, and its
// toggled signal re-enters with box and argument equal to do the real work once.
void MatchRangeRow::setOn(bool on) {
    if (check_->isChecked() != on) {
        // The box's signal comes back here.
        check_->setChecked(on);
        return;
    }
    // Stops a repeated call from sending a second switch event.
    if (on == on_) return;
    on_ = on;
    // The bounds travel along for the case where the controller has no condition for this input
    // yet; an existing one keeps its own bounds.
    const auto [low, high] = matchBounds(steps_, value_);
    if (controller_) controller_->add(MatchConditionSwitched{input_, on_, low, high});
    redraw();
}

void MatchRangeRow::redraw() {
    strip_->setStyleSheet(QStringLiteral("#matchRowStrip { background: %1; border-radius: 10px; }")
                              .arg((on_ ? AppColors::fieldFill : AppColors::fieldFillMuted).name()));
    below_->setText(belowStepText(steps_));
    above_->setText(aboveStepText(steps_));
    below_->setButtonEnabled(on_);
    above_->setButtonEnabled(on_);
    sentenceView_->setFullText(sentence());
    update();
}


// ---- Option groups ----

bool optionSelected(const std::vector<db::FilterItem> &conditions, const MatchOption &option) {
    const bool district = option.parentKey == QLatin1String("district_array");
    // Compared as text because conditions store their values as text; an option without a key
    // matches an empty or missing value.
    const QString value = option.key ? QString::number(*option.key) : QString();
    for (const db::FilterItem &item : conditions) {
        if (district && item.key == QLatin1String("district_array"))
            return item.value.value1.value_or(QString()).contains(kDistrictSeparator +
                                                                  option.requestTitle.value_or(QString()));
        // The loop goes on past conditions with the same parent key but another value, since
        // several options of one card can be selected, with one condition apiece.
        if (item.key == option.parentKey.value_or(QString()) && item.value.value1.value_or(QString()) == value)
            return true;
    }
    return false;
}

// Four options give (4 + 2) / 3 = 2 rows, three give 1 and none gives 0.
int optionRowCount(std::size_t options) {
    return int((options + 2) / 3);
}

// A chip rounded 17.5 whose fill moves over 250 ms: blue with white text when selected, the
// theme's plain chip colour otherwise.
class MatchOptionChip : public Tappable {
public:
    MatchOptionChip(const QString &title, QWidget *parent) : Tappable(parent), title_(title) {
        setObjectName(QStringLiteral("matchOptionChip"));
        setFixedHeight(35);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(title);
        fade_ = new QVariantAnimation(this);
        fade_->setDuration(250);
        connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            fill_ = v.value<QColor>();
            update();
        });
        // Without a starting fill the first paint would use an invalid colour, since the animation
        // has not run yet.
        fill_ = target();
    }
    // The animation is stopped before the fill is set directly, or a running fade would overwrite
    // it. A new fade starts from the current fill, so a quick second tap turns back from the
    // colour on screen without a jump.
    void setSelected(bool selected, bool animate) {
        if (selected == selected_) return;
        selected_ = selected;
        fade_->stop();
        if (!animate) {
            fill_ = target();
            update();
            return;
        }
        fade_->setStartValue(fill_);
        fade_->setEndValue(target());
        fade_->start();
    }
    bool selected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill_);
        // The inset of 2 on both sides makes the gap between neighbouring chips, as the grid has
        // no horizontal spacing.
        const QRectF r = QRectF(rect()).adjusted(2, 0, -2, 0);
        p.drawRoundedRect(r, 17.5, 17.5);
        // The text colour follows the selection at once; only the fill is animated.
        p.setPen(selected_ ? QColor(Qt::white) : AppColors::text);
        const QFont font = appFont(15);
        p.setFont(font);
        p.drawText(r.adjusted(8, 0, -8, 0), Qt::AlignCenter,
                   QFontMetricsF(font).elidedText(title_, Qt::ElideRight, r.width() - 16));
    }

private:
    QColor target() const { return selected_ ? kit_colors::blue : AppColors::fieldFill; }

    QString title_;
    bool selected_ = false;
    QColor fill_;
    QVariantAnimation *fade_;
};

MatchOptionGroup::MatchOptionGroup(MatchFilterHolder *controller, const QString &title,
                                   std::vector<MatchOption> options, QWidget *parent)
    : QWidget(parent), controller_(controller), title_(title), options_(std::move(options)) {
    setObjectName(QStringLiteral("matchOptionGroup"));
    setLayoutDirection(Qt::RightToLeft);
    // Reads the member and not the parameter, which has been moved from by now.
    rows_ = optionRowCount(options_.size());
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 12);
    line->setSpacing(0);
    TextOptions heading;
    heading.size = 16;
    heading.bold = true;
    heading.alignment = Qt::AlignCenter;
    heading.colour = AppColors::text;
    heading.maxLines = 2;
    auto *titleView = new AppText(title_, heading, this);
    titleView->setFixedWidth(110);
    line->addWidget(titleView);
    line->addSpacing(5);
    auto *rule = new QWidget(this);
    rule->setObjectName(QStringLiteral("matchGroupRule"));
    rule->setAttribute(Qt::WA_StyledBackground, true);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::secondaryText.name()));
    // 45 is a chip's height of 35 plus the vertical spacing of 10, so two rows give 90. An empty
    // group still gets a line of one row.
    rule->setFixedSize(2, 45 * std::max(rows_, 1));
    line->addWidget(rule, 0, Qt::AlignVCenter);
    line->addSpacing(5);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(10);
    for (std::size_t i = 0; i < options_.size(); ++i) {
        auto *chip = new MatchOptionChip(options_[i].title.value_or(QString()), this);
        // Position i links option, chip and grid cell: option 4 sits in row 1, column 1. The tap
        // captures the index by value, which stays valid because the options do not change after
        // construction.
        const int index = int(i);
        chip->onTap = [this, index] { toggle(index); };
        grid->addWidget(chip, int(i / 3), int(i % 3));
        chips_.push_back(chip);
    }
    // Stretching all three columns keeps chips a third wide even when the group has fewer than
    // three options.
    for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
    line->addLayout(grid, 1);
    refresh();
}

// The conditions are the sole record of the selection; the chips merely mirror them. A missing
// controller or an index out of range counts as not selected.
bool MatchOptionGroup::isSelected(int index) const {
    if (!controller_ || index < 0 || index >= int(options_.size())) return false;
    return optionSelected(controller_->conditions(), options_[std::size_t(index)]);
}

void MatchOptionGroup::toggle(int index) {
    if (!controller_ || index < 0 || index >= int(options_.size())) return;
    // The wanted state is worked out from the conditions before the event is sent. The refresh
    // after it reads them again, so it relies on add having handled the event by the time it
    // returns.
    controller_->add(MatchOptionToggled{options_[std::size_t(index)], !isSelected(index)});
    refresh();
}

// The first call comes from the constructor and sets the chips without a fade; later calls animate
// those that changed.
void MatchOptionGroup::refresh() {
    for (std::size_t i = 0; i < chips_.size(); ++i) chips_[i]->setSelected(isSelected(int(i)), built_);
    built_ = true;
}

}  // namespace kelvaro::match_filter
