/*
 * Lets the user tick the caller's own option records in a dialog. A shared session holds the
 * records and the indexes that match the search, and each list widget is built from it with one
 * row per shown index. A tap goes from the row through the list to the session, which writes the
 * record; refresh() then copies the records back into the check boxes. Submitting closes the
 * dialog and runs the caller's callback, while the ticks themselves are already in the caller's
 * records.
 */
#include "common/widgets/multi_select_sheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/widgets/app_text.h"
#include "common/widgets/modal_route.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/search_field.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"

namespace kelvaro {

// Compares only the first and last state: an option ticked and then unticked again appears in
// neither list.
SelectChanges selectionChanges(const SelectOptions &options) {
    SelectChanges changes;
    for (const SelectOption &o : options) {
        if (o.initiallySelected && !o.selected) changes.removed << o.payload.toString();
        if (o.selected && !o.initiallySelected) changes.added << o.payload.toString();
    }
    return changes;
}

double multiSelectContentHeight(int optionCount, double screenHeight) {
    // On a screen 1000 high, 5 options need 5 * 55 + 70 = 345, while 20 would need 1170 and are
    // held to 600.
    return std::min(optionCount * 55.0 + 70.0, 0.6 * screenHeight);
}

MultiSelectSession::MultiSelectSession(MultiSelectSheet sheet, double screenHeight)
    : sheet_(std::move(sheet)), screenHeight_(screenHeight) {
    // The other methods dereference the options without a check, so a missing list becomes an
    // empty one here.
    if (!sheet_.options) sheet_.options = std::make_shared<SelectOptions>();
    // The empty text fills shown_ with every index, so the first list built has all the rows.
    search(QString());
}

bool MultiSelectSession::allTicked() const {
    // std::all_of is true for an empty range, so a search without matches has to be ruled out
    // first.
    if (!showsSelectAll() || shown_.empty()) return false;
    const SelectOptions &all = *sheet_.options;
    return std::all_of(shown_.begin(), shown_.end(), [&](int i) { return all[std::size_t(i)].selected; });
}

// shown_ keeps positions in the full list, not positions among the matches. If only the third
// option matches, shown_ is {2}, and setTick(2, on) still reaches that record.
void MultiSelectSession::search(const QString &text) {
    shown_.clear();
    const SelectOptions &all = *sheet_.options;
    for (int i = 0; i < int(all.size()); ++i) {
        if (text.isEmpty() || all[std::size_t(i)].title.contains(text, Qt::CaseSensitive)) shown_.push_back(i);
    }
}

void MultiSelectSession::tick(SelectOption &option, bool on) {
    // The record is written before the callback runs, so a callback that reads the options sees
    // the new tick.
    option.selected = on;
    if (option.onTick) option.onTick(on);
}

void MultiSelectSession::setTick(int index, bool on) {
    SelectOptions &all = *sheet_.options;
    if (index < 0 || index >= int(all.size())) return;
    if (sheet_.singleChoice) {
        // This pass includes the tapped option when it is shown, so its onTick runs with false and
        // then with the new value. The callback also runs for options that had no tick.
        for (int i : shown_) tick(all[std::size_t(i)], false);
    }
    tick(all[std::size_t(index)], on);
}

void MultiSelectSession::flipSelectAll() {
    // The target is fixed before the loop, since allTicked() changes as the ticks are set. With 2
    // of 3 shown options ticked the first tap ticks all three, and the next one clears them.
    const bool to = !allTicked();
    SelectOptions &all = *sheet_.options;
    for (int i : shown_) tick(all[std::size_t(i)], to);
}

Tappable *multiSelectRow(const QString &title, bool ticked, std::function<void(bool)> onFlip, AppCheckBox **box,
                  QWidget *parent) {
    auto *row = new Tappable(parent);
    row->setFixedHeight(40);
    row->setCursor(Qt::PointingHandCursor);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(5, 0, 5, 0);
    line->setSpacing(0);
    *box = new AppCheckBox(ticked, onFlip, row);
    line->addWidget(*box);
    line->addSpacing(10);
    TextOptions name;
    name.size = 20;
    name.maxLines = 1;
    line->addWidget(new AppText(title, name, row), 1);
    // The lambda copies the check box pointer, because box is the address of a caller's variable
    // that can be gone by the time of a tap. The value is read at the tap, so it follows later
    // refreshes.
    AppCheckBox *shownBox = *box;
    row->onTap = [shownBox, onFlip] { onFlip(!shownBox->value()); };
    return row;
}

MultiSelectList::MultiSelectList(std::shared_ptr<MultiSelectSession> session, SearchDialog *dialog,
                                 QWidget *parent)
    : QWidget(parent), session_(std::move(session)), dialog_(dialog) {
    setObjectName(QStringLiteral("multiSelectList"));
    setLayoutDirection(Qt::RightToLeft);
    const SelectOptions &all = session_->options();
    // The height comes from the count of all options, not of the shown ones, so a list rebuilt
    // after a search keeps its height.
    setFixedHeight(int(std::lround(multiSelectContentHeight(int(all.size()), session_->screenHeight()))));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("multiSelectRows"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(scrollListStyle());
    auto *list = new QWidget;
    list->setAutoFillBackground(false);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    if (session_->showsSelectAll()) {
        // The flipped value from the row is ignored: flipSelectAll() works out the new state from
        // the records.
        selectAll_ = multiSelectRow(
            kSelectAllLabel, session_->allTicked(), [this](bool) { toggleSelectAll(); }, &selectAllBox_, list);
        rows->addWidget(selectAll_);
    }
    for (int index : session_->shown()) {
        AppCheckBox *box = nullptr;
        QWidget *row = multiSelectRow(
            all[std::size_t(index)].title, all[std::size_t(index)].selected,
            [this, index](bool on) { setSelected(index, on); }, &box, list);
        rows->addWidget(row);
        // rows_ and boxes_ must grow together, as refresh() and checkBoxOf() pair them by
        // position.
        rows_.emplace_back(index, row);
        boxes_.push_back(box);
    }
    // The stretch takes the spare height, so that a few rows stay at the top with their fixed
    // height.
    rows->addStretch(1);
    scroll_->setWidget(list);
    scroll_->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);

    AppButtonOptions button;
    button.text = kSubmitLabel;
    button.height = 55;
    button.margin = QMargins(5, 5, 5, 5);
    button.onTap = [this] { confirm(); };
    submit_ = new AppButton(button, this);
    column->addWidget(submit_);
}

QLineEdit *MultiSelectList::searchField() const {
    SearchInput *input = dialog_ ? dialog_->searchInput() : nullptr;
    return input ? input->lineEdit() : nullptr;
}

void MultiSelectList::setSelected(int index, bool on) {
    session_->setTick(index, on);
    // One tap can change more than its own box: single choice clears other rows, and the
    // select-all box depends on all the shown ticks.
    refresh();
}

void MultiSelectList::toggleSelectAll() {
    session_->flipSelectAll();
    refresh();
}

void MultiSelectList::refresh() {
    const SelectOptions &all = session_->options();
    for (std::size_t i = 0; i < rows_.size(); ++i) boxes_[i]->setValue(all[std::size_t(rows_[i].first)].selected);
    if (selectAllBox_) selectAllBox_->setValue(session_->allTicked());
}

void MultiSelectList::confirm() {
    // The callback is copied out before the dialog closes, so the call below does not read it
    // through the list or its session.
    const std::function<void()> onSubmit = session_->sheet().onSubmit;
    // The dialog closes first; the callback may open the next page.
    if (dialog_) dialog_->close();
    if (onSubmit) onSubmit();
}

QWidget *MultiSelectList::rowOf(int index) const {
    for (const auto &[i, row] : rows_)
        if (i == index) return row;
    return nullptr;
}

AppCheckBox *MultiSelectList::checkBoxOf(int index) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].first == index) return boxes_[i];
    return nullptr;
}

SearchDialog *showMultiSelectSheet(MultiSelectSheet sheet, QWidget *context) {
    QWidget *host = routeHostOf(context);
    if (host == nullptr) return nullptr;
    // The option count, title and icon are read before the sheet is moved into the session. Seven
    // options give no search field, eight do.
    const bool searchable = sheet.options && int(sheet.options->size()) > kMultiSelectSearchThreshold;
    const QString title = sheet.title;
    const AppIcon icon = sheet.icon;
    // Both lambdas below hold this pointer, so the search and every list built later work on the
    // same session. The host window's height stands for the screen height.
    auto session = std::make_shared<MultiSelectSession>(std::move(sheet), host->height());

    SearchDialogOptions options;
    options.width = kMultiSelectWidth;
    options.title = title;
    options.showHeader = true;
    options.showBackButton = true;
    options.barrierDismissible = true;
    if (icon != AppIcon::none) {
        options.leading = [icon] { return new IconView(icon, 22, AppColors::accentText); };
    }
    options.searchable = searchable;
    options.searchHint = kSearchHint;
    if (searchable) options.onSearch = [session](const QString &text) { session->search(text); };
    options.contentBuilder = [session](SearchDialog *dialog, std::function<void()>) -> QWidget * {
        return new MultiSelectList(session, dialog);
    };
    return showSearchDialog(std::move(options), context);
}

MultiSelectList *multiSelectListOf(SearchDialog *dialog) {
    // The cast gives null when the dialog's content is of another type. Content is replaced after
    // a search, so callers should ask again rather than keep the pointer.
    return dialog ? qobject_cast<MultiSelectList *>(dialog->content()) : nullptr;
}

}  // namespace kelvaro
