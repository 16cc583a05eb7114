/*
 * Shows chosen vocabulary entries in a panel or a single field and lets the user change them
 * through the picker dialog. Both widgets keep their current choice in their options struct, and a
 * picker result reaches the screen through setChosen. openPicker fills a fresh VocabularyPicker
 * and hands it to the dialog; results come back through onSubmit or onCreated, which update the
 * widget first and then tell the host. Removing a chip bypasses the dialog and edits the panel's
 * list directly.
 */
#include "common/pickers/vocabulary_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/small_views.h"

namespace kelvaro {

namespace {

constexpr int kRows = 3;

bool isDistrict(VocabularyKind kind) {
    return kind == VocabularyKind::district;
}

}  // namespace

VocabularyPanel::VocabularyPanel(VocabularyPanelOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("vocabularyPanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new RoundedBox(10, AppColors::surface, this);
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(0);
    TextOptions titleText;
    titleText.bold = true;
    titleText.size = 20;
    titleText.colour = AppColors::accentText;
    title_ =
        new AppText(isDistrict(options_.kind) ? QStringLiteral("محلات درخواستی") : QStringLiteral("برچسب"),
                    titleText, card);
    column->addWidget(title_);
    column->addSpacing(10);
    grid_ = new QScrollArea(card);
    grid_->setObjectName(QStringLiteral("vocabularyChips"));
    grid_->setFrameShape(QFrame::NoFrame);
    grid_->setWidgetResizable(true);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setStyleSheet(scrollListStyle());
    column->addWidget(grid_, 1);
    column->addSpacing(10);
    AppButtonOptions button;
    button.text = isDistrict(options_.kind) ? QStringLiteral("انتخاب محله") : QStringLiteral("انتخاب برچسب");
    button.height = 45;
    button.cornerRadius = 22.5;
    button.onTap = [this] { openPicker(); };
    choose_ = new AppButton(button, card);
    column->addWidget(choose_);
    rebuild();
}

QString VocabularyPanel::title() const {
    return title_->text();
}

// Replaces the list without calling onChosen, so a host can hand its selection back without
// hearing an echo. The old chips are deleted, so pointers taken from chips() do not survive this
// call.
void VocabularyPanel::setChosen(PickerItems chosen) {
    options_.chosen = std::move(chosen);
    rebuild();
}

void VocabularyPanel::rebuild() {
    const bool empty = options_.chosen.empty();
    // An empty panel is only title and button, so it is shorter; the hidden grid takes no space in
    // the layout.
    setFixedHeight(empty ? 130 : 250);
    grid_->setVisible(!empty);
    chips_.clear();
    auto *holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto *grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    int index = 0;
    for (const PickerItem &item : options_.chosen) {
        auto *chip = new RoundedBox(15, AppColors::softPanel, holder);
        chip->setObjectName(QStringLiteral("vocabularyChip"));
        auto *line = new QHBoxLayout(chip);
        line->setContentsMargins(5, 5, 5, 5);
        line->setSpacing(0);
        RoundIconButtonOptions remove;
        remove.radius = 15;
        remove.colour = kit_colors::red;
        remove.icon = AppIcon::close;
        remove.iconSize = 18;
        remove.iconColour = Qt::white;
        remove.onTap = [this, item] {
            // The chip goes first; the host then hears of it.
            auto &list = options_.chosen;
            std::erase_if(list, [&](const PickerItem &i) { return i.id == item.id; });
            auto callback = options_.onRemoved;
            // Queued, because a rebuild deletes the old holder and with it the button whose tap
            // handler is still running. With this as the context object, the call is dropped if
            // the panel is destroyed first.
            QMetaObject::invokeMethod(
                this, [this] { rebuild(); }, Qt::QueuedConnection);
            if (callback) callback(item);
        };
        auto *button = new RoundIconButton(remove, chip);
        button->setObjectName(QStringLiteral("removeChip"));
        line->addWidget(button);
        line->addSpacing(10);
        TextOptions text;
        text.size = 20;
        text.maxLines = 1;
        line->addWidget(new AppText(item.title.value_or(QString()), text, chip));
        line->addSpacing(5);
        // Three rows, filled down then sideways.
        grid->addWidget(chip, index % kRows, index / kRows);
        chips_.push_back(chip);
        ++index;
    }
    // Gives the spare width to a column past the last chip, so the chips stay packed together.
    // Seven chips fill columns 0 to 2, and 7 / 3 + 1 puts the stretch on column 3.
    grid->setColumnStretch(index / kRows + 1, 1);
    grid->setRowStretch(kRows, 1);
    // setWidget takes ownership of the holder and deletes the previous one. The layout has to be
    // on the holder before this call, or it would not show.
    grid_->setWidget(holder);
    grid_->viewport()->setAutoFillBackground(false);
}

SearchDialog *VocabularyPanel::openPicker() {
    auto picker = std::make_shared<VocabularyPicker>();
    // Asked for on each opening, so the host can supply its latest entries; without the callback
    // the list is empty.
    picker->all = options_.allItems ? options_.allItems() : PickerItems{};
    picker->multiSelect = true;
    picker->allowCreate = options_.allowCreate;
    picker->initial = options_.chosen;
    picker->create = options_.create;
    // The callbacks may run after this panel is gone, for instance when a creation finishes late,
    // so they hold a guarded pointer instead of this.
    QPointer<VocabularyPanel> guard(this);
    picker->onSubmit = [guard](const PickerItems &list) {
        if (!guard) return;
        guard->setChosen(list);
        if (guard->options_.onChosen) guard->options_.onChosen(list);
    };
    picker->onCreated = [guard](const PickerItem &item) {
        if (!guard) return;
        auto callback = guard->options_.onCreated;
        // Appends to a copy of the panel's own list: with 1 and 2 chosen, a new 3 gives 1, 2, 3.
        // The host hears of it through onCreated, not onChosen.
        PickerItems list = guard->options_.chosen;
        list.push_back(item);
        guard->setChosen(std::move(list));
        if (callback) callback(item);
    };
    return isDistrict(options_.kind) ? showDistrictPicker(picker, this) : showHashtagPicker(picker, this);
}

DistrictField::DistrictField(DistrictFieldOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("districtField"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(50);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(10, 0, 10, 0);
    line->addWidget(new IconView(AppIcon::mapMarker, 22, AppColors::accentText, this));
    line->addSpacing(10);
    TextOptions text;
    text.size = 18;
    text.maxLines = 1;
    text_ = new AppText(QString(), text, this);
    line->addWidget(text_, 1);
    setChosen(options_.chosen);
}

// Also the way to clear the field: no item, an item without a title and an empty title all show
// the hint.
void DistrictField::setChosen(std::optional<PickerItem> chosen) {
    options_.chosen = std::move(chosen);
    const QString title = options_.chosen ? options_.chosen->title.value_or(QString()) : QString();
    text_->setText(title.isEmpty() ? QStringLiteral("محله") : title);
}

QString DistrictField::shownText() const {
    return text_->text();
}

// Opens on release, so dragging off the field before letting go cancels the tap.
void DistrictField::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) openPicker();
}

SearchDialog *DistrictField::openPicker() {
    auto picker = std::make_shared<VocabularyPicker>();
    picker->all = options_.allItems ? options_.allItems() : PickerItems{};
    // With multiSelect off, a tapped row submits at once as a one-item list. initial is left
    // unset; such rows show no tick.
    picker->multiSelect = false;
    picker->allowCreate = options_.allowCreate;
    picker->create = options_.create;
    QPointer<DistrictField> guard(this);
    picker->onSubmit = [guard](const PickerItems &list) {
        if (!guard || list.empty()) return;
        guard->setChosen(list.front());
        if (guard->options_.onChosen) guard->options_.onChosen(list.front());
    };
    picker->onCreated = [guard](const PickerItem &item) {
        if (!guard) return;
        guard->setChosen(item);
        if (guard->options_.onCreated) guard->options_.onCreated(item);
    };
    return showDistrictPicker(picker, this);
}

}  // namespace kelvaro
