#pragma once
// The one multi-select sheet: the caller's list of options ticked and unticked in place, in the
// search dialog (550 wide) with a title and an icon, a search field over more than seven
// options, an optional first row that ticks everything shown, single choice where asked, and the
// submit button "ثبت". Only submit calls back; the caller then reads the ticks from its own list.
//
//   auto options = std::make_shared<std::vector<SelectOption>>(...);
//   MultiSelectSheet sheet{options, "انتخاب برچسب", AppIcon::poundBox, true, false,
//                          [options] { use(selectionChanges(*options)); }};
//   showMultiSelectSheet(sheet, page);

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "common/widgets/icons.h"

class QLineEdit;
class QScrollArea;

namespace kelvaro {

class AppButton;
class AppCheckBox;
class SearchDialog;
class Tappable;

struct SelectOption {
    // Shown in the row and matched by the search.
    QString title;
    // The tick; the sheet changes it.
    bool selected = false;
    // The tick as the caller set it before opening; the sheet never reads or changes it.
    bool initiallySelected = false;
    // The caller's value behind the entry (a server id text, an index, ...).
    QVariant payload;
    // Runs with every tick the sheet gives this option, so a caller can mirror it into a record
    // of its own (a User's selection mark).
    std::function<void(bool)> onTick;
};
using SelectOptions = std::vector<SelectOption>;

// More than this many options bring the search field.
inline constexpr int kMultiSelectSearchThreshold = 7;
inline constexpr double kMultiSelectWidth = 550;
inline const QString kSelectAllLabel = QStringLiteral("انتخاب همه");

// The payload texts that lost their tick and those that gained one, each in option order.
struct SelectChanges {
    QStringList removed;
    QStringList added;
};
SelectChanges selectionChanges(const SelectOptions &options);

struct MultiSelectSheet {
    // Owned by the caller; the sheet ticks these very records.
    std::shared_ptr<SelectOptions> options;
    QString title;
    AppIcon icon = AppIcon::none;
    bool offerSelectAll = false;
    // Ticking one entry unticks the other shown ones; no select-all row.
    bool singleChoice = false;
    // Called after the sheet has closed by its submit button.
    std::function<void()> onSubmit;
};

// All options times 55 plus 70, at most 0.6 × the screen height.
double multiSelectContentHeight(int optionCount, double screenHeight);

// What lives while the sheet is open: the options the search leaves, in option order.
class MultiSelectSession {
public:
    MultiSelectSession(MultiSelectSheet sheet, double screenHeight);

    const MultiSelectSheet &sheet() const { return sheet_; }
    SelectOptions &options() { return *sheet_.options; }
    const std::vector<int> &shown() const { return shown_; }
    double screenHeight() const { return screenHeight_; }
    bool showsSelectAll() const { return sheet_.offerSelectAll && !sheet_.singleChoice; }
    // Every shown option ticked (false with none shown, or without the select-all row).
    bool allTicked() const;

    // Plain, case-sensitive substring of the title; the empty text shows all. Ticks stay.
    void search(const QString &text);
    // Sets the tick of the option at an index of the options list (single choice unticks the
    // other shown options first).
    void setTick(int index, bool on);
    // Every shown option takes the negation of allTicked; hidden ones keep theirs.
    void flipSelectAll();

private:
    void tick(SelectOption &option, bool on);

    MultiSelectSheet sheet_;
    std::vector<int> shown_;
    double screenHeight_;
};

// The sheet's content for one build of the dialog: the rows of the shown options under the
// select-all row, and the submit button.
class MultiSelectList : public QWidget {
    Q_OBJECT
public:
    MultiSelectList(std::shared_ptr<MultiSelectSession> session, SearchDialog *dialog,
                    QWidget *parent = nullptr);

    MultiSelectSession &session() { return *session_; }
    // The caller's options, all of them.
    SelectOptions &options() { return session_->options(); }
    // The dialog's search field; none for seven options or fewer.
    QLineEdit *searchField() const;
    // A tap on the row of the option at an index of the options list: its tick becomes `on`.
    void setSelected(int index, bool on);
    // A tap on the select-all row.
    void toggleSelectAll();
    // The submit button: the dialog closes, then the submit callback runs.
    void confirm();
    int visibleRows() const { return int(rows_.size()); }
    // The row of the option at an index of the options list; none when it is not shown.
    QWidget *rowOf(int index) const;
    AppCheckBox *checkBoxOf(int index) const;
    QWidget *selectAllRow() const { return selectAll_; }
    AppCheckBox *selectAllBox() const { return selectAllBox_; }
    AppButton *submitButton() const { return submit_; }

private:
    // Shows the ticks as the session holds them.
    void refresh();

    std::shared_ptr<MultiSelectSession> session_;
    SearchDialog *dialog_;
    std::vector<std::pair<int, QWidget *>> rows_;
    std::vector<AppCheckBox *> boxes_;
    QWidget *selectAll_ = nullptr;
    AppCheckBox *selectAllBox_ = nullptr;
    AppButton *submit_ = nullptr;
    QScrollArea *scroll_ = nullptr;
};

// One row of the sheet, 40 high: the check box, 10 of space, the title in size 20; a tap on the
// row or the box hands the negation of the shown tick to onFlip. The other pickers' tick rows.
Tappable *multiSelectRow(const QString &title, bool ticked, std::function<void(bool)> onFlip, AppCheckBox **box,
                         QWidget *parent);

// Opens the sheet over the calling page and returns at once; none without a page to open on.
SearchDialog *showMultiSelectSheet(MultiSelectSheet sheet, QWidget *context);
// The content the dialog shows now (it is built anew after every search).
MultiSelectList *multiSelectListOf(SearchDialog *dialog);

}  // namespace kelvaro
