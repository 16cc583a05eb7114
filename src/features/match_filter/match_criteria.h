#pragma once
// The criteria controls of the related-files filter: a range row per filterable input of the
// matched file (a check box, the input's label and the file's value, two steppers that widen the
// accepted range below and above the value and a sentence that spells the range out) and the
// option groups (the file's districts, the options of the other form cards). Each change goes to
// the screen's controller, which keeps the conditions; the controls only draw.
//
//   auto *row = new MatchRangeRow(controller, file, input, condition, fileRangeText(file, input));
//   auto *group = new MatchOptionGroup(controller, QStringLiteral("محله"), districtOptions);

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "data/db/entities.h"
#include "data/db/filter_item.h"
#include "data/db/json_maps.h"

class QCheckBox;
class QVariantAnimation;

namespace kelvaro {
class AppText;
class AppButton;
}  // namespace kelvaro

namespace kelvaro::match_filter {

class MatchFilterHolder;

// The condition key of an input: its parent key, ".", its key.
QString criterionKey(const db::FormInput &input);

// The steps of one range row. Inputs "build_year", "room", "floor_one" and "unit_one" count
// whole units; every other input steps in per cent.
struct MatchRangeSteps {
    bool counting = false;
    int below = 0;
    int above = 0;
    friend bool operator==(const MatchRangeSteps &, const MatchRangeSteps &) = default;
};

bool countsUnits(const db::FormInput &input);
// The first steps from the existing condition: per cent 10 below and 20 above without one, else
// the condition's bounds as per cent of the value; units 1 and 1 without one, else the bounds'
// distances from the value. A value with commas is no number here.
MatchRangeSteps initialMatchSteps(const db::FormInput &input, const QString &value,
                                  const std::optional<db::FilterItem> &condition);
// The bounds as decimal texts: the value ± the unit steps, or the value (commas dropped) times
// (100 ∓ step) / 100, rounded with halves away from zero.
std::pair<QString, QString> matchBounds(const MatchRangeSteps &steps, const QString &value);
// A press of a stepper: per cent 20 after anything above 49, else 10 more; units 0 after 7,
// below also 0 once the step reaches the value, else 1 more.
int nextBelowStep(const MatchRangeSteps &steps, const QString &value);
int nextAboveStep(const MatchRangeSteps &steps);
// "N %", or "0", "N-" / "N+" for units.
QString belowStepText(const MatchRangeSteps &steps);
QString aboveStepText(const MatchRangeSteps &steps);
// "بین " low " تا " high, then " سال" for the build year, " متر" for an input whose label holds
// "متر", " تومان" for a currency input; a price's upper bound carries the magnitude word and its
// lower bound is scaled alike without it. No range part when the upper bound is not above 0.
QString matchRangeSentence(const db::FormInput &input, std::int64_t tradeType, const MatchRangeSteps &steps,
                           const QString &value);

// The range row of one input.
class MatchRangeRow : public QWidget {
    Q_OBJECT
public:
    MatchRangeRow(MatchFilterHolder *controller, const db::FileItem &file, const db::FormInput &input,
                  const std::optional<db::FilterItem> &condition, const QString &value, QWidget *parent = nullptr);

    const db::FormInput &input() const { return input_; }
    bool isOn() const { return on_; }
    const MatchRangeSteps &steps() const { return steps_; }
    QString sentence() const;
    QString valueText() const;
    QCheckBox *checkBox() const { return check_; }
    AppButton *belowButton() const { return below_; }
    AppButton *aboveButton() const { return above_; }

    void pressBelow();
    void pressAbove();
    void setOn(bool on);

private:
    void redraw();
    void sendRange();
    QString shownValue() const;
    // Commas leave the value the first time a step applies.
    void dropCommas();

    QPointer<MatchFilterHolder> controller_;
    db::FormInput input_;
    std::int64_t tradeType_ = 0;
    QString value_;
    bool commasDropped_ = false;
    bool on_ = false;
    MatchRangeSteps steps_;
    QWidget *strip_ = nullptr;
    QCheckBox *check_ = nullptr;
    AppText *valueView_ = nullptr;
    AppText *sentenceView_ = nullptr;
    AppButton *below_ = nullptr;
    AppButton *above_ = nullptr;
};

// The option of a group is a form option: parent key (the condition's key: "district_array" for
// a district, "np" for a counter, else the card option's parent key), key (its value), title and,
// for a district, the district's server id as its request title.
using MatchOption = db::FormToggle;

// Whether the conditions select the option: for a district the first "district_array"
// condition decides ("#,#,#,#" and the id in its value_1); else a condition of the option's
// parent key whose value_1 is the option's key.
bool optionSelected(const std::vector<db::FilterItem> &conditions, const MatchOption &option);
// Rows of three: the options divided by 3, rounded up.
int optionRowCount(std::size_t options);

class MatchOptionChip;

// The title, a vertical line 45 high per row of options, and the options three to a row.
class MatchOptionGroup : public QWidget {
    Q_OBJECT
public:
    MatchOptionGroup(MatchFilterHolder *controller, const QString &title, std::vector<MatchOption> options,
                     QWidget *parent = nullptr);

    QString title() const { return title_; }
    int rowCount() const { return rows_; }
    const std::vector<MatchOption> &options() const { return options_; }
    bool isSelected(int index) const;
    // As a tap on the option at the index.
    void toggle(int index);

private:
    void refresh();

    QPointer<MatchFilterHolder> controller_;
    QString title_;
    std::vector<MatchOption> options_;
    std::vector<MatchOptionChip *> chips_;
    int rows_ = 0;
    bool built_ = false;
};

}  // namespace kelvaro::match_filter
