/*
 * Shows the district picker as a search dialog whose view mirrors the shared picker state. Typing
 * filters the list, a tapped row selects a district, and the add button creates one from the typed
 * text. Changes go into the picker first, and refresh() then brings the widgets in line with it;
 * refresh() also starts the first fetch. Requests can outlast the dialog, so their callbacks hold
 * the picker by shared pointer and the widgets by QPointer.
 */
#include "features/shared/listing/public_district_picker.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"

namespace kelvaro {

namespace {

constexpr int kPickerHeight = 500;
inline const QString kPickerSearchHint = QStringLiteral("جستجو");

}  // namespace

SearchDialog *showDistrictPickerDialog(std::shared_ptr<PublicDistrictPicker> picker, QWidget *context,
                                       const ListingHolder &holder) {
    // Must come before the view exists, since its constructor can fetch at once. Without a service
    // that fetch would bring nothing and still mark the picker as fetched.
    holder.connect(*picker);
    SearchDialogOptions options;
    options.width = 550;
    options.title = kDistrictPickerTitle;
    options.leading = [] { return new IconView(AppIcon::mapMarker, 22, AppColors::accentText); };
    options.showHeader = true;
    options.showDivider = true;
    options.showBackButton = true;
    options.searchable = false;
    options.searchHint = kSearchHint;
    options.barrierDismissible = true;
    // Built once: the picker redraws its view in place, so the search field keeps its focus.
    options.contentBuilder = [picker](SearchDialog *dialog, std::function<void()>) -> QWidget * {
        return new PublicDistrictPickerView(picker, dialog);
    };
    return showSearchDialog(std::move(options), context);
}

PublicDistrictPickerView::PublicDistrictPickerView(std::shared_ptr<PublicDistrictPicker> picker,
                                                   QPointer<SearchDialog> dialog)
    : picker_(std::move(picker)), dialog_(std::move(dialog)) {
    setFixedHeight(kPickerHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    PickerCreateRowOptions top;
    top.hint = kPickerSearchHint;
    top.onChanged = [this](const QString &text) {
        picker_->searchText = text;
        // Capturing this directly is fine because filterPublicDistricts calls update before it
        // returns; the callbacks of the requests need a guard instead.
        filterPublicDistricts(*picker_, text, [this] { refresh(); });
    };
    top.onClose = [this] {
        picker_->createMode = false;
        refresh();
    };
    top.onAdd = [this] { onAdd(); };
    top_ = new PickerCreateRow(std::move(top));
    search_ = top_->search();
    search_->lineEdit()->setText(picker_->searchText);
    close_ = top_->closeButton();
    add_ = top_->addButton();
    column->addWidget(top_);

    loading_ = new LoadingIndicator(IndicatorSize::big);
    column->addWidget(loading_, 1, Qt::AlignCenter);
    list_ = new QScrollArea;
    list_->setObjectName(QStringLiteral("publicDistrictList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWidgetResizable(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setStyleSheet(scrollListStyle());
    column->addWidget(list_, 1);

    // Has to stay last: refresh() uses the top row, the add button, the indicator and the list
    // created above.
    refresh();
}

// The button works in two presses. The first only enters create mode, and the second sends the
// typed text; text such as "  " trims to nothing and is ignored.
void PublicDistrictPickerView::onAdd() {
    // One creation at a time, and never a district without a name.
    if (picker_->busy) return;
    if (!picker_->createMode) {
        picker_->createMode = true;
        refresh();
        return;
    }
    if (picker_->searchText.trimmed().isEmpty()) return;
    QPointer<PublicDistrictPickerView> guard(this);
    std::shared_ptr<PublicDistrictPicker> picker = picker_;
    QPointer<SearchDialog> dialog = dialog_;
    // A district made while the dialog is still open closes it and goes to onCreate.
    createPublicDistrict(
        picker_,
        [guard] {
            if (guard) guard->refresh();
        },
        [picker, dialog](const sync::PublicDistrict &created) {
            // When the user closed the dialog during the request, the district may exist on the
            // service, but onCreate is not called.
            if (!dialog || dialog->isClosing()) return;
            dialog->close();
            if (picker->onCreate) picker->onCreate(created);
        });
}

void PublicDistrictPickerView::rebuildRows() {
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const sync::PublicDistrict &district : picker_->shownDistricts) {
        MenuEntry entry;
        entry.label = district.title;
        auto *row = new MenuRow({}, entry);
        // The row keeps its own copy of the district because shownDistricts is replaced on every
        // filter. Holding the picker keeps onSelect valid after the dialog closes.
        row->onTap = [picker = picker_, dialog = dialog_, district] {
            if (dialog) dialog->close();
            if (picker->onSelect) picker->onSelect(district);
        };
        column->addWidget(row);
    }
    column->addStretch(1);
    // QScrollArea takes ownership of the new rows and deletes the previous ones, so no pointer to
    // an old row may be kept.
    list_->setWidget(rows);
    list_->viewport()->setAutoFillBackground(false);
}

void PublicDistrictPickerView::refresh() {
    add_->setIcon(picker_->createMode ? AppIcon::check : AppIcon::plus);
    top_->animateSlots(picker_->createMode);
    loading_->setVisible(picker_->busy);
    list_->setVisible(!picker_->busy);
    // While busy the list is hidden, so its rows are left alone; the refresh after the request
    // rebuilds them.
    if (!picker_->busy) rebuildRows();
    // Fetches only for a picker opened without districts; a given initial list is used as it is.
    // loadPublicDistricts calls back into refresh() before its first wait, and that nested call
    // shows the indicator and stops here because fetched is already true.
    if (!picker_->fetched && picker_->allDistricts.empty()) {
        QPointer<PublicDistrictPickerView> guard(this);
        loadPublicDistricts(picker_, [guard] {
            if (guard) guard->refresh();
        });
    }
}

}  // namespace kelvaro
