/*
 * Opens the dialogs in which the binder's trade, property and filters are picked, and reports the
 * result to the holder as events. openBinderFilterChoice shows the list of choices, and
 * dispatchBinderFilterChoice opens what belongs to the chosen id: a picker of stored records, or
 * an AddBinderFilterBody with range fields or option chips. The body checks the input and calls
 * its done callback, which builds a FilterItem and adds it to the holder. Callbacks hold the
 * holder through a QPointer, because a dialog can outlive it. The openers return null when no
 * dialog was opened.
 */
#include "features/kelvaro_create/binder_filter_dialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "common/digits.h"
#include "common/jalali.h"
#include "common/pickers/date_picker_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/icons.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"
#include "data/sync/file_record/file_values.h"

namespace kelvaro::kelvaro_create {

namespace {

// Drop-downs open only over a page that is still shown.
bool shown(QWidget *context) {
    // isVisible() is also false when a parent is hidden, so a page in a hidden stack layer opens
    // nothing.
    return context != nullptr && context->isVisible();
}

SearchDialog *dropdown(QWidget *context, const QString &title, const QStringList &labels,
                       std::function<void(int)> onChosen) {
    if (!shown(context)) return nullptr;
    SearchableDropdown d;
    d.title = title;
    for (int i = 0; i < labels.size(); ++i) {
        MenuEntry e;
        e.label = labels[i];
        e.index = i;
        d.entries.push_back(e);
    }
    d.onSelected = std::move(onChosen);
    return buildSearchableDropdown(std::move(d), context);
}

// Does nothing once the holder is gone, so callers that need nothing else from it can pass their
// guard unchecked.
void addEntry(QPointer<BinderEditorHolder> holder, FilterItem item) {
    if (holder) holder->add(BinderFilterAdded{std::move(item)});
}

// Returns the line edit and hands out its column layout, through which the caller reaches the box
// around label and field: a->parentWidget() is the widget to place in the row.
QLineEdit *rangeField(const QString &label, QWidget *parent, QVBoxLayout *&column) {
    auto *box = new QWidget(parent);
    column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    TextOptions t;
    t.size = 16;
    t.alignment = Qt::AlignCenter;
    column->addWidget(new AppText(label, t, box));
    auto *edit = new QLineEdit(box);
    edit->setAlignment(Qt::AlignCenter);
    edit->setMinimumHeight(45);
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 10px; background: %2;"
                       " font-size: 18px; padding: 0 8px; }")
            .arg(AppColors::divider.name(), AppColors::fieldFill.name()));
    column->addWidget(edit);
    return edit;
}

}  // namespace

SearchDialog *openBinderTradePicker(QWidget *context, BinderEditorHolder *holder) {
    if (!holder) return nullptr;
    const std::vector<db::FormToggle> trades = holder->tradeTypes();
    QStringList labels;
    // An untitled option still gets a label, an empty one; skipping it would shift label i away
    // from trades[i].
    for (const auto &t : trades) labels << t.title.value_or(QString());
    QPointer<BinderEditorHolder> guard(holder);
    // The list is captured by value, so the index fits the labels shown even if the stored options
    // change while the dialog is open.
    return dropdown(context, QStringLiteral("نوع معامله"), labels, [guard, trades](int i) {
        if (!guard || i < 0 || i >= int(trades.size())) return;
        const db::FormToggle &t = trades[std::size_t(i)];
        guard->add(BinderTradeTypeChosen{t.key.value_or(0), t.title.value_or(QString())});
    });
}

SearchDialog *openBinderPropertyPicker(QWidget *context, BinderEditorHolder *holder) {
    if (!holder) return nullptr;
    // Read once on opening; an open dialog does not follow a later change of trade.
    const std::vector<db::FormToggle> types = holder->propertyTypes();
    QStringList labels;
    for (const auto &t : types) labels << t.title.value_or(QString());
    QPointer<BinderEditorHolder> guard(holder);
    return dropdown(context, QStringLiteral("نوع ملک"), labels, [guard, types](int i) {
        if (!guard || i < 0 || i >= int(types.size())) return;
        const db::FormToggle &t = types[std::size_t(i)];
        guard->add(BinderPropertyTypeChosen{t.key.value_or(0), t.title.value_or(QString())});
    });
}

SearchDialog *openBinderFilterChoice(QWidget *context, BinderEditorHolder *holder) {
    if (!holder) return nullptr;
    const std::vector<BinderFilterChoiceEntry> choices = holder->filterChoices();
    QStringList labels;
    for (const auto &c : choices) labels << c.label;
    QPointer<BinderEditorHolder> guard(holder);
    QPointer<QWidget> page(context);
    // The handler needs the dialog, which exists only after dropdown() returns, so both share this
    // pointer, filled in below. As a QPointer it does not own the dialog, so no ownership cycle
    // arises, and it turns null when the dialog is destroyed.
    auto list = std::make_shared<QPointer<SearchDialog>>();
    SearchDialog *d = dropdown(context, kChooseFilterTitle, labels, [guard, page, choices, list](int i) {
        if (!guard || !page || i < 0 || i >= int(choices.size())) return;
        const QString id = choices[std::size_t(i)].id;
        // May run only after the list's destruction, so holder and page are checked again. The
        // holder is also the connection's context object: if it dies first, the call is dropped.
        const auto open = [guard, page, id] {
            if (guard && page) dispatchBinderFilterChoice(page, guard, id);
        };
        // Once the list has gone: the next dialog's backdrop is taken from the screen.
        if (*list)
            QObject::connect(*list, &QObject::destroyed, guard, open);
        else
            open();
    });
    *list = d;
    return d;
}

// Opens the dialog for a choice id: "input#12" a range dialog for that form input, "card#7" the
// option chips of that card, "card#-2" the city picker. Null for an id that does not parse or has
// another kind.
SearchDialog *dispatchBinderFilterChoice(QWidget *context, BinderEditorHolder *holder,
                                         const QString &id) {
    if (!holder) return nullptr;
    const auto choice = parseBinderFilterChoice(id);
    if (!choice) return nullptr;
    QPointer<BinderEditorHolder> guard(holder);
    if (choice->kind == u"input") {
        const std::optional<db::FormInput> input = holder->formInput(choice->number);
        const bool year = input && input->key.value_or(QString()) == u"build_year";
        AddBinderFilterDialog d = initBinderFilterDialog(
            input, std::nullopt, false, year, std::nullopt,
            [guard, input](const QString &lower, const QString &upper) {
                if (!guard || !input) return;
                addEntry(guard, guard->rangeFilterEntry(*input, lower, upper));
            });
        // The record can be gone by now; the dialog then opens with neither title nor fields, and
        // its submit button only closes it.
        d.empty = !input;
        return showAddBinderFilterDialog(context, std::move(d));
    }
    if (choice->kind != u"card") return nullptr;
    // These cases mirror the fixed choice ids in binder_filter_choices.h and must change with
    // them. Stored cards have ids above 0, so they reach the card lookup below.
    switch (choice->number) {
        case -1:
            return openBinderDistrictPicker(context, holder);
        case -2:
            return openBinderCityPicker(context, holder);
        case -3:
            return openBinderHashtagPicker(context, holder);
        case -4:
            return openBinderAgentPicker(context, holder);
        case -5:
            return showAddBinderFilterDialog(
                context,
                initBinderFilterDialog(std::nullopt, QStringLiteral("تاریخ"), true, false, std::nullopt,
                                       [guard](const QString &lower, const QString &upper) {
                                           // rangeFilterSubmit has already made both texts decimal
                                           // milliseconds, so they only need converting back.
                                           addEntry(guard, dateEntry(lower.toLongLong(), upper.toLongLong()));
                                       }));
        default:
            break;
    }
    const std::optional<db::FormCard> card = holder->formCard(choice->number);
    AddBinderFilterDialog d =
        initBinderFilterDialog(std::nullopt, std::nullopt, false, false, card,
                               [guard, card](const QString &value, const QString &title) {
                                   if (!card) return;
                                   // For a card the two strings are the option's key and title,
                                   // not two bounds. cardEntry gives none for a card without
                                   // options, and then nothing is added.
                                   if (auto entry = cardEntry(*card, value, title)) addEntry(guard, *entry);
                               });
    d.empty = !card;
    return showAddBinderFilterDialog(context, std::move(d));
}

SearchDialog *openBinderDistrictPicker(QWidget *context, BinderEditorHolder *holder) {
    if (!holder) return nullptr;
    const auto districts = holder->districts();
    QStringList labels;
    for (const auto &d : districts) labels << d.title.value_or(QString());
    QPointer<BinderEditorHolder> guard(holder);
    // The district, city, hashtag and agent pickers share this shape: the index is checked here,
    // the holder in addEntry. The entry keeps the server id as its value and the title as the text
    // to show.
    return dropdown(context, QStringLiteral("انتخاب محله"), labels, [guard, districts](int i) {
        if (i < 0 || i >= int(districts.size())) return;
        const auto &d = districts[std::size_t(i)];
        addEntry(guard, referenceEntry(QStringLiteral("district_ref"), d.serverId.value_or(QString()),
                                       d.title.value_or(QString())));
    });
}

SearchDialog *openBinderCityPicker(QWidget *context, BinderEditorHolder *holder) {
    if (!holder) return nullptr;
    const auto cities = holder->cities();
    QStringList labels;
    for (const auto &c : cities) labels << c.title.value_or(QString());
    QPointer<BinderEditorHolder> guard(holder);
    return dropdown(context, QStringLiteral("انتخاب شهر"), labels, [guard, cities](int i) {
        if (i < 0 || i >= int(cities.size())) return;
        const auto &c = cities[std::size_t(i)];
        addEntry(guard, referenceEntry(QStringLiteral("city_ref"), c.serverId.value_or(QString()),
                                       c.title.value_or(QString())));
    });
}

SearchDialog *openBinderHashtagPicker(QWidget *context, BinderEditorHolder *holder) {
    if (!holder) return nullptr;
    const auto tags = holder->hashtags();
    QStringList labels;
    for (const auto &t : tags) labels << t.title.value_or(QString());
    QPointer<BinderEditorHolder> guard(holder);
    return dropdown(context, QStringLiteral("انتخاب برچسب"), labels, [guard, tags](int i) {
        if (i < 0 || i >= int(tags.size())) return;
        const auto &t = tags[std::size_t(i)];
        addEntry(guard, referenceEntry(QStringLiteral("hashtag_ref"), t.serverId.value_or(QString()),
                                       t.title.value_or(QString())));
    });
}

SearchDialog *openBinderAgentPicker(QWidget *context, BinderEditorHolder *holder) {
    if (!holder) return nullptr;
    const std::vector<db::User> users = holder->accountMembers();
    QStringList labels;
    // For members the full name serves both as the label and as the entry's title.
    for (const auto &u : users) labels << u.fullName.value_or(QString());
    QPointer<BinderEditorHolder> guard(holder);
    return dropdown(context, QStringLiteral("انتخاب کاربر بنگاه من"), labels, [guard, users](int i) {
        if (i < 0 || i >= int(users.size())) return;
        const auto &u = users[std::size_t(i)];
        addEntry(guard, referenceEntry(QStringLiteral("agent_ref"), u.serverId.value_or(QString()),
                                       u.fullName.value_or(QString())));
    });
}

// Gathers the settings of one dialog. A card takes precedence over range fields; without one,
// dateMode and then yearMode decide how the fields work. done gets the lower and upper bound for a
// range, the option's key and title for a card. empty is not set here; a caller whose record was
// not found sets it afterwards.
AddBinderFilterDialog initBinderFilterDialog(std::optional<db::FormInput> input, std::optional<QString> title,
                                             bool dateMode, bool yearMode, std::optional<db::FormCard> card,
                                             std::function<void(const QString &, const QString &)> done) {
    AddBinderFilterDialog d;
    d.input = std::move(input);
    d.title = std::move(title);
    d.dateMode = dateMode;
    d.yearMode = yearMode;
    d.card = std::move(card);
    d.done = std::move(done);
    d.showMessage = [](const QString &text, bool error) { showToast(text, error); };
    return d;
}

// Builds one of three bodies: option chips when a card is set, only title and button when empty,
// else two fields. submit() tests the same conditions and must stay in step, since lower_ and
// upper_ are created in the last case only.
AddBinderFilterBody::AddBinderFilterBody(AddBinderFilterDialog dialog, SearchDialog *host)
    : dialog_(std::move(dialog)), host_(host) {
    setObjectName(QStringLiteral("addBinderFilter"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(15, 10, 15, 15);
    column->setSpacing(12);
    TextOptions head;
    head.size = 22;
    head.bold = true;
    head.alignment = Qt::AlignCenter;
    QString title;
    // The date dialog has neither card nor input, so it relies on the given title.
    if (dialog_.card)
        title = dialog_.card->title.value_or(QString());
    else if (dialog_.title)
        title = *dialog_.title;
    else if (dialog_.input)
        title = dialog_.input->title.value_or(QString());
    column->addWidget(new AppText(title, head, this));

    if (dialog_.card) {
        const auto options = dialog_.card->toggles.items();
        // columns_ is the divisor below, so it must be at least 1. With 3 columns, chip 4 lands in
        // row 1, column 1, both counted from 0.
        columns_ = sync::chipsPerRow(options);
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(2);
        grid->setVerticalSpacing(4);
        for (int i = 0; i < int(options.size()); ++i) {
            auto *chip = new FilterOptionChip(options[std::size_t(i)]->title.value_or(QString()), this);
            chip->setObjectName(QStringLiteral("binderFilterChip"));
            // The chip's number is its place in the card's options, by which submit() finds key
            // and title. The chips are children of this body and are deleted with it, so they can
            // capture this.
            chip->onTap = [this, i] { choose(i); };
            chips_.push_back(chip);
            grid->addWidget(chip, i / columns_, i % columns_);
        }
        column->addLayout(grid);
    } else if (!dialog_.empty) {
        auto *row = new QHBoxLayout;
        row->setSpacing(5);
        QVBoxLayout *a = nullptr;
        QVBoxLayout *b = nullptr;
        lower_ = rangeField(QStringLiteral("از"), this, a);
        upper_ = rangeField(QStringLiteral("تا"), this, b);
        lower_->setObjectName(QStringLiteral("rangeLower"));
        upper_->setObjectName(QStringLiteral("rangeUpper"));
        row->addWidget(a->parentWidget(), 1);
        row->addWidget(b->parentWidget(), 1);
        column->addLayout(row);
        // 0 stands for no limit: the input has none, or there is no input, as for dates.
        const int maxLength = dialog_.input ? int(dialog_.input->maxLength.value_or(0)) : 0;
        for (QLineEdit *edit : {lower_, upper_}) {
            if (maxLength > 0) edit->setMaxLength(maxLength);
            if (dialog_.dateMode || dialog_.yearMode) {
                // Dates and years come only from the picker, so typing is off and eventFilter
                // turns a click into openPicker. That keeps the text in a form rangeFilterSubmit
                // can parse.
                edit->setReadOnly(true);
                edit->setInputMethodHints(Qt::ImhNoPredictiveText);
                edit->setCursor(Qt::PointingHandCursor);
                edit->installEventFilter(this);
            } else {
                edit->setInputMethodHints(Qt::ImhDigitsOnly);
                const bool grouping = edit == upper_ || (dialog_.input && dialog_.input->currency);
                // The commas are for reading only; rangeFilterSubmit removes them before it
                // compares.
                attachFormatters(edit, {[grouping](const EditingValue &o, const EditingValue &n) {
                                     return rangeFieldFormat(grouping, o, n);
                                 }});
            }
        }
    }

    AppButtonOptions s;
    s.text = QStringLiteral("ثبت");
    s.height = 50;
    s.cornerRadius = 25;
    s.colour = AppColors::brandGreen;
    s.textColour = Qt::white;
    s.onTap = [this] { submit(); };
    submit_ = new AppButton(s, this);
    submit_->setObjectName(QStringLiteral("binderFilterSubmit"));
    column->addWidget(submit_);
}

FilterOptionChip::FilterOptionChip(QString title, QWidget *parent)
    : Tappable(parent), title_(std::move(title)) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void FilterOptionChip::setChosen(bool on) {
    chosen_ = on;
    update();
}

QSize FilterOptionChip::sizeHint() const {
    return QSize(150, 50);
}

void FilterOptionChip::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1.5 px outline is centred on the box edge, so the box is drawn 2 px inside the widget to
    // keep the stroke from being cut off.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(QPen(chosen_ ? kit_colors::blue : AppColors::divider, 1.5));
    p.setBrush(chosen_ ? kit_colors::blue : AppColors::fieldFill);
    p.drawRoundedRect(box, 12, 12);
    QFont f = font();
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(chosen_ ? QColor(Qt::white) : AppColors::text);
    p.drawText(box.adjusted(4, 0, -4, 0), Qt::AlignCenter | Qt::TextWordWrap, title_);
}

FilterOptionChip *AddBinderFilterBody::chip(int index) const {
    return index >= 0 && index < int(chips_.size()) ? chips_[std::size_t(index)] : nullptr;
}

void AddBinderFilterBody::choose(int index) {
    if (index < 0 || index >= int(chips_.size())) return;
    // Tapping the chosen chip again leaves it chosen; there is no way back to no choice.
    chosen_ = index;
    // One at a time.
    for (int i = 0; i < int(chips_.size()); ++i) chips_[std::size_t(i)]->setChosen(i == index);
}

// A range that does not hold keeps the dialog open; the other paths close it. close() runs before
// done, and dialog_ is read after it, so close() must not delete this body at once.
void AddBinderFilterBody::submit() {
    const auto close = [this] {
        if (host_) host_->close();
    };
    if (dialog_.empty) {
        // What was chosen is no longer stored: nothing to send.
        close();
        return;
    }
    if (dialog_.card) {
        const auto options = dialog_.card->toggles.items();
        QString value, title;
        if (chosen_ && *chosen_ < int(options.size())) {
            const auto &t = options[std::size_t(*chosen_)];
            // An option without a key is sent as "0", which differs from no choice: then value
            // stays empty, the dialog closes and done is not called.
            value = QString::number(t->key.value_or(0));
            title = t->title.value_or(QString());
        }
        close();
        if (!value.isEmpty() && dialog_.done) dialog_.done(value, title);
        return;
    }
    const RangeMode mode = dialog_.dateMode   ? RangeMode::date
                           : dialog_.yearMode ? RangeMode::year
                                              : RangeMode::number;
    const std::optional<RangeValues> values = rangeFilterSubmit(mode, lower_->text(), upper_->text());
    if (!values) {
        // The dialog stays open with both texts so they can be corrected, for example a year range
        // from 1400 to 1395.
        if (dialog_.showMessage) dialog_.showMessage(kBadRangeText, true);
        return;
    }
    close();
    if (dialog_.done) dialog_.done(values->lower, values->upper);
}

// Only date and year fields have this filter installed, so a number field handles its clicks
// itself. The release is consumed; the cast holds because watched has just been compared with the
// two line edits.
bool AddBinderFilterBody::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonRelease && (watched == lower_ || watched == upper_)) {
        openPicker(static_cast<QLineEdit *>(watched));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the sheet at the field's present value, or without a start when the text does not parse.
// The answer comes through a callback, so the field is held by a QPointer and may be gone by then.
void AddBinderFilterBody::openPicker(QLineEdit *field) {
    QPointer<QLineEdit> target(field);
    const QString text = toAsciiDigits(field->text());
    if (dialog_.dateMode) {
        const qint64 at = parseJalaliDateText(text);
        pickers::showDatePickerSheet(this, QStringLiteral("انتخاب تاریخ"), pickers::DatePickerMode::day,
                                     at >= 0 ? std::optional<qint64>(at) : std::nullopt,
                                     [target](qint64 millis) {
                                         if (target)
                                             target->setText(JalaliDate::fromMillis(millis).formatted());
                                     });
        return;
    }
    std::optional<qint64> start;
    bool ok = false;
    const int year = text.toInt(&ok);
    // A year is passed to the sheet as a moment, the start of that year; text that is not a number
    // leaves start unset.
    if (ok && JalaliDate::isValid(year, 1, 1)) start = jalaliYearStartMillis(year);
    pickers::showDatePickerSheet(this, QStringLiteral("انتخاب تاریخ"), pickers::DatePickerMode::year, start,
                                 [target](qint64 millis) {
                                     if (target)
                                         target->setText(QString::number(jalaliFromTimestamp(millis)));
                                 });
}

SearchDialog *showAddBinderFilterDialog(QWidget *context, AddBinderFilterDialog dialog) {
    if (!shown(context)) return nullptr;
    SearchDialogOptions options;
    options.width = 550;
    options.title = kAddFilterTitle;
    options.searchHint = kSearchHint;
    options.showHeader = true;
    options.showBackButton = true;
    options.showDivider = true;
    options.leading = [] { return new IconView(AppIcon::plusCircle, 22, AppColors::accentText); };
    options.barrierDismissible = true;
    // Copying a std::function copies its target too, so the settings sit behind a shared_ptr; each
    // body built then takes its own copy of them.
    auto shared = std::make_shared<AddBinderFilterDialog>(std::move(dialog));
    options.contentBuilder = [shared](SearchDialog *host, std::function<void()>) -> QWidget * {
        return new AddBinderFilterBody(*shared, host);
    };
    return showSearchDialog(std::move(options), context);
}

}  // namespace kelvaro::kelvaro_create
