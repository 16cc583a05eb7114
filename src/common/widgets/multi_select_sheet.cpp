#include "common/widgets/multi_select_sheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/digits.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/search_field.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"

namespace kelvaro {

SelectChanges selectionChanges(const std::vector<SelectOption> &options) {
    SelectChanges changes;
    for (const SelectOption &o : options) {
        if (o.initiallySelected && !o.selected) changes.removed << o.value;
        if (o.selected && !o.initiallySelected) changes.added << o.value;
    }
    return changes;
}

MultiSelectList::MultiSelectList(QString title, AppIcon icon, std::vector<SelectOption> options,
                                 std::function<void()> onConfirm, QWidget *parent)
    : QWidget(parent), options_(std::move(options)), onConfirm_(std::move(onConfirm)) {
    setObjectName(QStringLiteral("multiSelectList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(15, 15, 15, 15);
    auto *header = new QHBoxLayout;
    if (icon != AppIcon::none) {
        header->addWidget(new IconView(icon, 26, AppColors::text, this));
        header->addSpacing(10);
    }
    TextOptions titleText;
    titleText.size = 18;
    titleText.bold = true;
    titleText.maxLines = 2;
    header->addWidget(new AppText(title, titleText, this), 1);
    column->addLayout(header);

    if (options_.size() > static_cast<std::size_t>(kMultiSelectSearchThreshold)) {
        search_ = new QLineEdit(this);
        search_->setPlaceholderText(kSearchHint);
        search_->setClearButtonEnabled(true);
        connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) { filter(text); });
        column->addSpacing(10);
        column->addWidget(search_);
    }

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (std::size_t i = 0; i < options_.size(); ++i) {
        const int index = static_cast<int>(i);
        auto *row = new Tappable(list);
        row->setFixedHeight(50);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(5, 0, 5, 0);
        auto *box = new AppCheckBox(
            options_[i].selected, [this, index](bool on) { setSelected(index, on); }, row);
        line->addWidget(box);
        line->addSpacing(10);
        TextOptions name;
        name.size = 16;
        line->addWidget(new AppText(options_[i].title, name, row), 1);
        connect(row, &Tappable::tapped, this,
                [this, index] { setSelected(index, !options_[index].selected); });
        rows->addWidget(row);
        rows_.push_back(row);
        boxes_.push_back(box);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    scroll->setMinimumHeight(std::min<int>(static_cast<int>(options_.size()) * 50, 400));
    column->addWidget(scroll, 1);

    AppButtonOptions confirmButton;
    confirmButton.text = kSubmitLabel;
    confirmButton.height = 50;
    confirmButton.margin = QMargins(0, 10, 0, 0);
    confirmButton.onTap = [this] { confirm(); };
    column->addWidget(new AppButton(confirmButton, this));
}

void MultiSelectList::setSelected(int index, bool selected) {
    if (index < 0 || index >= static_cast<int>(options_.size())) return;
    options_[static_cast<std::size_t>(index)].selected = selected;
    static_cast<AppCheckBox *>(boxes_[static_cast<std::size_t>(index)])->setValue(selected);
}

void MultiSelectList::confirm() {
    if (onConfirm_) onConfirm_();
}

void MultiSelectList::filter(const QString &text) {
    const QString needle = toAsciiDigits(text.trimmed()).toCaseFolded();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const bool match =
            needle.isEmpty() || toAsciiDigits(options_[i].title).toCaseFolded().contains(needle);
        rows_[i]->setVisible(match);
    }
}

int MultiSelectList::visibleRows() const {
    int n = 0;
    for (QWidget *row : rows_) n += row->isVisibleTo(const_cast<MultiSelectList *>(this)) ? 1 : 0;
    return n;
}

SheetRoute *showMultiSelectSheet(MultiSelectSheet sheet, QWidget *context) {
    if (context == nullptr) return nullptr;
    SheetRouteOptions options;
    options.maxWidth = kMultiSelectWidth;
    options.topRadius = 16;
    return pushSheetRoute(
        AppColors::sheetBackground,
        [sheet](SheetRoute *route) -> QWidget * {
            QPointer<SheetRoute> guard(route);
            auto *list = new MultiSelectList(sheet.title, sheet.icon, sheet.options, {});
            QPointer<MultiSelectList> view(list);
            const auto onConfirm = sheet.onConfirm;
            list->setOnConfirm([guard, view, onConfirm] {
                if (!view) return;
                const std::vector<SelectOption> chosen = view->options();
                if (guard) guard->close();
                if (onConfirm) onConfirm(chosen);
            });
            return list;
        },
        context, options);
}

}  // namespace kelvaro
