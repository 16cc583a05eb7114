/*
 * Runs the picker dialog: a search field that doubles as name entry, a list of rows and, for
 * multi-select, a submit button. All state sits in one shared VocabularyPicker; the free functions
 * change it and the view's refresh redraws from it, while ticking a row updates its box directly.
 * showPicker resets that state before the view is built. A choice leaves through submit, a
 * single-select row tap or a finished creation, and each closes the dialog before calling the
 * host.
 */
#include "common/pickers/vocabulary_picker.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "common/digits.h"
#include "common/widgets/app_text.h"
#include "common/widgets/icons.h"
#include "common/widgets/multi_select_sheet.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"

namespace kelvaro {

namespace {

constexpr int kPickerHeight = 500;
inline const QString kSearchWord = QStringLiteral("جستجو");
inline const QString kSubmitText = QStringLiteral("ثبت");

QString createHint(VocabularyKind kind) {
    return kind == VocabularyKind::district ? QStringLiteral("نام محله") : QStringLiteral("نام برچسب");
}

}  // namespace

// Puts a picker back to its opening state, so a reused one carries over no search text or
// unsubmitted ticks. all, initial and the callbacks stay as they are.
void resetPicker(VocabularyPicker &picker) {
    picker.visible = picker.all;
    picker.selected = picker.initial;
    picker.text.clear();
    picker.createMode = false;
    picker.saving = false;
}

// Rebuilds visible from all, not from the previous result, so deleting a letter can bring rows
// back. Entries without a title match nothing. selected is untouched, so ticked entries that are
// filtered out stay chosen.
void filterPickerItems(VocabularyPicker &picker, const QString &text) {
    // A new hashtag's name is typed into the search field; it must not hide the list.
    if (picker.kind == VocabularyKind::hashtag && picker.createMode) return;
    picker.visible.clear();
    for (const PickerItem &item : picker.all) {
        if (!item.title) continue;
        // The list screens search with the same rule.
        if (containsQuery(*item.title, text)) picker.visible.push_back(item);
    }
}

bool isPickerItemSelected(const VocabularyPicker &picker, std::int64_t id) {
    return std::any_of(picker.selected.begin(), picker.selected.end(),
                       [id](const PickerItem &item) { return item.id == id; });
}

// Keyed by id, so setting the same state twice changes nothing and an id is not added twice. New
// entries go to the end: the submitted order is the initial entries, then the others as they were
// ticked.
void setPickerItemSelected(VocabularyPicker &picker, const PickerItem &item, bool on) {
    const bool held = isPickerItemSelected(picker, item.id);
    if (on && !held) picker.selected.push_back(item);
    if (!on && held) {
        picker.selected.erase(std::remove_if(picker.selected.begin(), picker.selected.end(),
                                             [&](const PickerItem &i) { return i.id == item.id; }),
                              picker.selected.end());
    }
}

QCoro::Task<std::optional<PickerItem>> noPickerItem() {
    co_return std::nullopt;
}

// Takes its parameters by value, since they must outlive the suspension: the shared picker keeps
// the state alive even when the dialog is closed while create is still running. saving stays true
// until the result is in and blocks a second creation in onAdd.
QCoro::Task<> createPickerItem(std::shared_ptr<VocabularyPicker> picker, std::function<void()> update,
                               QPointer<SearchDialog> dialog) {
    picker->saving = true;
    update();
    std::optional<PickerItem> created;
    try {
        if (picker->create) {
            auto task = picker->create(picker->text);
            created = co_await std::move(task);
        }
    } catch (const std::exception &error) {
        // The error is only logged. created is then still empty, as it is without a create
        // function, so both cases take the failure path below.
        qWarning().noquote() << "picker creation failed:" << error.what();
    }
    picker->saving = false;
    if (!created) {
        // The district picker leaves its name entry; the hashtag picker keeps it, with the name.
        if (picker->kind == VocabularyKind::district) picker->createMode = false;
        update();
        co_return;
    }
    update();
    // The dialog may have been closed or destroyed during the await. The host is told of the new
    // entry either way, because the creation has already succeeded.
    if (dialog && !dialog->isClosing()) dialog->close();
    if (picker->onCreated) picker->onCreated(*created);
}

VocabularyPickerView::VocabularyPickerView(std::shared_ptr<VocabularyPicker> picker,
                                           QPointer<SearchDialog> dialog)
    : picker_(std::move(picker)), dialog_(std::move(dialog)) {
    setObjectName(QStringLiteral("vocabularyPicker"));
    setFixedHeight(kPickerHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    PickerCreateRowOptions top;
    top.hint = kSearchWord;
    top.onChanged = [this](const QString &text) {
        // Stored even when the filter ignores it, as with a new hashtag's name: createPickerItem
        // reads the name from here.
        picker_->text = text;
        filterPickerItems(*picker_, text);
        refresh();
    };
    top.withButtons = picker_->allowCreate;
    top.onClose = [this] {
        picker_->createMode = false;
        refresh();
    };
    top.onAdd = [this] { onAdd(); };
    top.buttonRadius = 5;
    top_ = new PickerCreateRow(std::move(top));
    search_ = top_->search();
    close_ = top_->closeButton();
    add_ = top_->addButton();
    column->addWidget(top_);
    column->addSpacing(10);

    loading_ = new LoadingIndicator(IndicatorSize::big);
    column->addWidget(loading_, 1, Qt::AlignCenter);
    list_ = new QScrollArea;
    list_->setObjectName(QStringLiteral("vocabularyRows"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWidgetResizable(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setStyleSheet(scrollListStyle());
    column->addWidget(list_, 1);

    if (picker_->multiSelect) {
        AppButtonOptions button;
        button.text = kSubmitText;
        button.height = 55;
        button.cornerRadius = 22.5;
        button.margin = QMargins(0, 10, 0, 0);
        button.onTap = [this] { submit(); };
        submit_ = new AppButton(button);
        column->addWidget(submit_);
    }

    refresh();
}

void VocabularyPickerView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The picker opens ready for typing: the first time it is on screen (its dialog's panel
    // shows once the entry transition is over) the keys go to its search field.
    if (focused_) return;
    focused_ = true;
    search_->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// One button, two steps: the first press turns the search field into name entry, the second sends
// picker_->text to create. A press while saving is ignored.
void VocabularyPickerView::onAdd() {
    if (picker_->saving) return;
    if (!picker_->createMode) {
        // The field keeps what was typed: it becomes the new name.
        picker_->createMode = true;
        refresh();
        return;
    }
    QPointer<VocabularyPickerView> guard(this);
    // The returned task is dropped: a QCoro task starts at once and runs on without an owner. The
    // view may be gone before it ends, hence the guard.
    createPickerItem(
        picker_,
        [guard] {
            if (guard) guard->refresh();
        },
        dialog_);
}

// Selection and callback are copied before close(), so nothing is read from the view after it. An
// empty selection is submitted too.
void VocabularyPickerView::submit() {
    const PickerItems chosen = picker_->selected;
    auto callback = picker_->onSubmit;
    if (dialog_ && !dialog_->isClosing()) dialog_->close();
    if (callback) callback(chosen);
}

// Replaces all rows with new ones made from visible. Ticks come from selected, not from the old
// boxes, so they survive a search.
void VocabularyPickerView::rebuildRows() {
    rows_.clear();
    boxes_.clear();
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const PickerItem &item : picker_->visible) {
        const QString title = item.title.value_or(QString());
        if (picker_->multiSelect) {
            AppCheckBox *box = nullptr;
            QPointer<VocabularyPickerView> guard(this);
            Tappable *row = multiSelectRow(
                title, isPickerItemSelected(*picker_, item.id),
                [guard, item](bool on) {
                    if (!guard) return;
                    setPickerItemSelected(*guard->picker_, item, on);
                    // Changes just this box; a full rebuild here would delete the row whose
                    // handler is running.
                    if (AppCheckBox *shown = guard->checkBoxOf(item.id)) shown->setValue(on);
                },
                &box, rows);
            column->addWidget(row);
            rows_.emplace_back(item.id, row);
            boxes_.emplace_back(item.id, box);
        } else {
            auto *row = new Tappable(rows);
            row->setFixedHeight(50);
            row->setCursor(Qt::PointingHandCursor);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(5, 0, 5, 0);
            TextOptions text;
            text.size = 18;
            text.alignment = Qt::AlignCenter;
            text.maxLines = 1;
            line->addWidget(new AppText(title, text, row), 1);
            // Captures the shared state and the dialog, not this, and copies the callback before
            // closing, so the tap can finish without the view.
            row->onTap = [picker = picker_, dialog = dialog_, item] {
                auto callback = picker->onSubmit;
                if (dialog && !dialog->isClosing()) dialog->close();
                if (callback) callback(PickerItems{item});
            };
            column->addWidget(row);
            rows_.emplace_back(item.id, row);
        }
    }
    column->addStretch(1);
    // Deletes the previous rows widget with its rows and boxes, which is why both lookup lists
    // were cleared above.
    list_->setWidget(rows);
    list_->viewport()->setAutoFillBackground(false);
}

void VocabularyPickerView::refresh() {
    if (add_) add_->setIcon(picker_->createMode ? AppIcon::check : AppIcon::plus);
    search_->lineEdit()->setPlaceholderText(picker_->createMode ? createHint(picker_->kind) : kSearchWord);
    top_->animateSlots(picker_->createMode);
    loading_->setVisible(picker_->saving);
    list_->setVisible(!picker_->saving);
    if (submit_) submit_->setVisible(!picker_->saving);
    // While saving, the hidden list keeps its old rows; the update that follows the end of saving
    // rebuilds them.
    if (!picker_->saving) rebuildRows();
}

// Gives nullptr for an entry the current filter hides, as rows are made from visible alone.
QWidget *VocabularyPickerView::rowOf(std::int64_t id) const {
    for (const auto &[rowId, row] : rows_)
        if (rowId == id) return row;
    return nullptr;
}

AppCheckBox *VocabularyPickerView::checkBoxOf(std::int64_t id) const {
    for (const auto &[rowId, box] : boxes_)
        if (rowId == id) return box;
    return nullptr;
}

QStringList VocabularyPickerView::rowTitles() const {
    QStringList out;
    for (const auto &[rowId, row] : rows_) {
        for (const PickerItem &item : picker_->visible)
            if (item.id == rowId) out << item.title.value_or(QString());
    }
    return out;
}

namespace {

SearchDialog *showPicker(std::shared_ptr<VocabularyPicker> picker, QWidget *context, const QString &title,
                         AppIcon icon) {
    if (!context) return nullptr;
    resetPicker(*picker);
    SearchDialogOptions options;
    options.width = 550;
    options.title = title;
    options.leading = [icon] { return new IconView(icon, 22, AppColors::accentText); };
    options.showHeader = true;
    options.showDivider = true;
    options.showBackButton = true;
    options.searchable = false;
    options.barrierDismissible = true;
    // Built once: the view redraws in place, so the field keeps its focus and text.
    options.contentBuilder = [picker](SearchDialog *dialog, std::function<void()>) -> QWidget * {
        return new VocabularyPickerView(picker, dialog);
    };
    return showSearchDialog(std::move(options), context);
}

}  // namespace

// Leaves multiSelect as the caller set it: the panel picks several districts, DistrictField one.
SearchDialog *showDistrictPicker(std::shared_ptr<VocabularyPicker> picker, QWidget *context) {
    picker->kind = VocabularyKind::district;
    return showPicker(std::move(picker), context, kDistrictPickerTitle, AppIcon::mapMarker);
}

SearchDialog *showHashtagPicker(std::shared_ptr<VocabularyPicker> picker, QWidget *context) {
    picker->kind = VocabularyKind::hashtag;
    // Overrides whatever the caller set, so hashtag rows have check boxes and a submit button.
    picker->multiSelect = true;
    return showPicker(std::move(picker), context, kHashtagPickerTitle, AppIcon::poundBox);
}

// Gives nullptr for no dialog and for one whose content is another kind of widget.
VocabularyPickerView *vocabularyPickerOf(SearchDialog *dialog) {
    return dialog ? qobject_cast<VocabularyPickerView *>(dialog->content()) : nullptr;
}

}  // namespace kelvaro
