/*
 * Draws the filter form from FileFilterHolder's state and sends the user's gestures back to it as
 * events. A state change rebuilds the whole form, opens a picker or, for a typed value, leaves the
 * widgets as they are. Saving shows a wait dialog, gives the event loop time to draw it, and then
 * either returns the conditions to the opener or counts the files and opens the result list.
 * Conditions that come back from that list replace the current ones. Callbacks reach the holder
 * through QPointer, because a picker or a widget awaiting deletion may still call after the holder
 * is gone.
 */
#include "features/filter/file_filter_page.h"

#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "common/app_folders.h"
#include "common/digits.h"
#include "common/jalali.h"
#include "common/navigation.h"
#include "common/pickers/date_picker_sheet.h"
#include "common/pickers/form_stepper_counter.h"
#include "common/pickers/vocabulary_picker.h"
#include "common/text_format.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/icons.h"
#include "common/widgets/option_chips.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"
#include "data/sync/account_scope.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_record/type_names.h"
#include "data/sync/local_store.h"
#include "data/sync/query/binder_pages.h"
#include "data/sync/repositories.h"
#include "data/sync/vocabulary_services.h"
#include "features/shared/file_label_color_row.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::filter {

namespace {

constexpr int kContentWidth = 700;

// A raised card with rounded corners; its rows go into its own layout.
class FilterCard : public QWidget {
public:
    explicit FilterCard(double radius, QWidget *parent = nullptr) : QWidget(parent), radius_(radius) {
        // The card paints its own background in paintEvent, so the style sheet one stays off.
        setAttribute(Qt::WA_StyledBackground, false);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The bottom edge is drawn in by 2 pixels, the others by 1, which leaves room for the
        // shadow: the same path moved down by 1 pixel.
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -2), radius_, radius_);
        p.fillPath(path.translated(0, 1), QColor(0, 0, 0, 28));
        p.fillPath(path, AppColors::surface);
    }

private:
    double radius_;
};

// Opens the picker when a read-only field is pressed.
class PressWatcher : public QObject {
public:
    // The parent should be the watched field, so that the filter is deleted together with it.
    PressWatcher(std::function<void()> onPress, QObject *parent) : QObject(parent), onPress_(std::move(onPress)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Acts on the release and returns true, so the field itself does not handle that event.
        if (event->type() == QEvent::MouseButtonRelease && onPress_) {
            onPress_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onPress_;
};

AppText *titleText(const QString &text, QWidget *parent, bool accent = true, bool bold = false) {
    TextOptions o;
    o.size = 20;
    o.bold = bold;
    if (accent) o.colour = AppColors::accentText;
    o.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return new AppText(text, o, parent);
}

// The bounds of such an input are stored as millisecond timestamps and shown as Jalali dates. A
// year input instead stores the plain year number, which is why the two are told apart.
bool isDateInput(const db::FormInput &input) {
    return input.parentKey.value_or(QString()) == u"date";
}
bool isYearInput(const db::FormInput &input) {
    return input.key.value_or(QString()) == u"build_year";
}

// Gives a pointer into the list, or null when no condition has the key. Use it at once: it dangles
// as soon as the list changes or the state is replaced.
const FilterItem *conditionOf(const std::vector<FilterItem> &list, const QString &key) {
    for (const FilterItem &f : list)
        if (f.key == key) return &f;
    return nullptr;
}

// Looks at the opener's conditions rather than the current ones, so the lock does not depend on
// what happened to the list since then.
bool fixedCondition(const FileFilterState &s, const QString &key) {
    const FilterItem *f = conditionOf(s.initialFilters, key);
    return f && f->isDefault.value_or(false);
}

// Key and value must both match, because the options of one card share their parent key. A
// condition without value1 compares as an empty string. With defaultOnly, just the conditions
// flagged default count.
bool hasOption(const std::vector<FilterItem> &list, const QString &parentKey, const QString &value,
               bool defaultOnly) {
    return std::any_of(list.begin(), list.end(), [&](const FilterItem &f) {
        return f.key == parentKey && f.value.value1.value_or(QString()) == value &&
               (!defaultOnly || f.isDefault.value_or(false));
    });
}

// Digits become ASCII as they are typed, and the field holds only what its input type takes.
InputFormatter fieldRule(const db::FormInput &input) {
    return [input](const EditingValue &oldValue, const EditingValue &newValue) {
        EditingValue v = newValue;
        v.text = toAsciiDigits(newValue.text);
        // The check runs on the normalised text, while the field keeps what was typed: "1,200" in
        // a currency field of type 4 is checked as "1200" and passes. Returning the old value
        // undoes the keystroke.
        if (!acceptsFilterText(input, normalizedFilterText(v.text, input))) return oldValue;
        return v;
    };
}

}  // namespace

// This input is made here rather than read from a form card. Its condition key becomes
// "date.register", and its parent key makes isDateInput treat it as a date.
db::FormInput registerDateInput() {
    db::FormInput input;
    input.key = QStringLiteral("register");
    input.parentKey = QStringLiteral("date");
    input.title = QStringLiteral("تاریخ");
    return input;
}

// Puts the hashtags in the shape of a form card, so optionCard can draw them and
// FilterOptionToggled can carry them. Selecting the hashtag with id 7 gives a condition with key
// "hashtag_id" and value1 "7".
db::FormCard labelsCard(const std::vector<db::Hashtag> &hashtags) {
    db::FormCard card;
    card.title = QStringLiteral("برچسب ها");
    for (const db::Hashtag &h : hashtags) {
        auto option = std::make_shared<db::FormToggle>();
        option->key = static_cast<std::int64_t>(h.id);
        option->parentKey = QStringLiteral("hashtag_id");
        option->title = h.title;
        card.toggles.add(option);
    }
    return card;
}

// Takes inputs from the first card alone; render shows the later ones as option cards. The inputs
// are copied, so the result does not depend on the cards staying alive.
std::vector<db::FormInput> rangeInputs(const std::vector<db::FormCard> &cards) {
    std::vector<db::FormInput> out;
    if (cards.empty()) return out;
    for (const auto &input : cards.front().inputs.items()) {
        if (!input || !input->filter) continue;
        // Districts are chosen in their own card, so a range row for them would be a second
        // control for the same thing.
        if (input->parentKey.value_or(QString()) == u"district" || input->key.value_or(QString()) == u"city") continue;
        out.push_back(*input);
    }
    return out;
}

// Takes the types from the state but the conditions and the count from the search that just ran,
// so the title's number belongs to the list being opened.
routes::FileListArgs searchResultArgs(const FileFilterState &state, const std::vector<FilterItem> &conditions,
                                    std::uint64_t count, const QString &assetsFolder) {
    routes::FileListArgs args;
    args.tradeType = state.tradeType;
    args.propertyType = state.propertyType;
    args.filters = conditions;
    args.channelPage = false;
    args.pageTitle = QStringLiteral("تعداد ") + QString::number(count) + QStringLiteral(" فایل پیدا شد");
    args.removeWhenDelete = true;
    args.isSearch = true;
    args.isFiltered = false;
    args.canSetArchiveDate = false;
    args.lottieAnimation = assetsFolder + QStringLiteral("/image/placeholder/search_empty.webp");
    return args;
}

// Turns a stored bound into what the field shows. A date's milliseconds become a Jalali date, or
// nothing when they are not a number; a currency value of "1200000" is grouped by thousands; other
// values show as stored.
QString rangeFieldText(const db::FormInput &input, const std::optional<QString> &value) {
    if (!value || value->isEmpty()) return QString();
    if (isDateInput(input)) {
        bool ok = false;
        const qint64 millis = value->toLongLong(&ok);
        return ok ? jalaliDateText(millis) : QString();
    }
    if (input.currency) return formatThousands(*value);
    return *value;
}

// The lower bound starts at 00:00:00 and the upper one ends at 23:59:59, so picking the same day
// for both covers that day instead of a single moment.
qint64 dateBoundMillis(qint64 pickedMillis, bool first) {
    return first ? dateWithDay(pickedMillis, 0, 0, 0) : dateWithDay(pickedMillis, 23, 59, 59);
}

FileFilterPage::FileFilterPage(ApiHub &hub, sync::LocalStore &local, const QString &query, QWidget *parent)
    : QWidget(parent), holder_(std::make_unique<FileFilterHolder>(local, hub)) {
    setLayoutDirection(Qt::RightToLeft);
    body_ = new QWidget(this);
    auto *outer = new QVBoxLayout(body_);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    scroll_ = new QScrollArea(body_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll_, 1);

    PageScaffoldOptions frame;
    frame.title = kFilterPageTitle;
    frame.actionIcon = AppIcon::filter;
    frame.showAction = true;
    frame.onAction = [] {};
    frame.body = body_;
    frame.canGoBack = true;
    fillWithPageScaffold(this, std::move(frame));

    // Kept in a replaceable member, so the page can be run with another way of opening the list.
    openResultList = [](QWidget *from, const routes::FileListArgs &args,
                        std::function<void(std::vector<FilterItem>)> onReturned) {
        PageCallbacks callbacks;
        callbacks.onResult = [onReturned](const QVariant &result) {
            // A result of another type is ignored, and the current conditions stay.
            if (result.canConvert<std::vector<FilterItem>>()) onReturned(result.value<std::vector<FilterItem>>());
        };
        return routes::openFileList(from, args, std::move(callbacks));
    };

    // The connection has to exist before FilterScreenOpened is added, or the first filled state
    // would go unseen. The render in between draws an empty page, because the status is still
    // open.
    connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { onState(); });
    render();
    // The route gives the word null for an absent query; that reads as no arguments.
    holder_->add(FilterScreenOpened{query == u"null" ? QString() : query});
}

FileFilterPage::~FileFilterPage() {
    // The holder is closed first, while it still exists; then the page takes down the dialog and
    // the picker it opened.
    holder_->close();
    if (wait_) wait_->close();
    if (picker_) picker_->deleteLater();
}

void FileFilterPage::onState() {
    switch (holder_->state().status) {
        case FileFilterStatus::selectTrade:
            showTradeTypePicker();
            return;
        case FileFilterStatus::selectProperty:
            showPropertyTypePicker();
            return;
        case FileFilterStatus::valueChanged:
            // The field already shows what was typed. A rebuild here would delete it under the
            // cursor and lose the focus.
            return;
        default:
            render();
    }
}

void FileFilterPage::render() {
    const FileFilterState &s = holder_->state();
    // The rebuild discards the scrolled content, so the position is remembered here and set again
    // at the end.
    const int keep = scroll_->verticalScrollBar()->value();
    // These lists hold plain pointers to widgets that are about to be deleted, so they are emptied
    // first.
    chips_.clear();
    fields_.clear();
    columns_.clear();
    // takeWidget passes ownership to the caller. The deletion is deferred because this often runs
    // inside a callback of one of these very widgets, such as a chip whose tap changed the state.
    if (QWidget *old = scroll_->takeWidget()) old->deleteLater();
    // The button bar is the layout's second item and exists only if the last render added it.
    // takeAt hands over the item as well, so the item and its widget are both disposed of here.
    if (QLayoutItem *last = body_->layout()->count() > 1 ? body_->layout()->takeAt(1) : nullptr) {
        if (last->widget()) last->widget()->deleteLater();
        delete last;
    }

    auto *holderWidget = new QWidget;
    auto *centre = new QHBoxLayout(holderWidget);
    centre->setContentsMargins(0, 10, 0, 10);
    auto *content = new QWidget(holderWidget);
    content->setObjectName(QStringLiteral("filterContent"));
    content->setMaximumWidth(kContentWidth);
    // A stretch of 100 against 1 on each side gives the content nearly all the width until it
    // reaches its 700 pixel limit; beyond that, the sides share the rest and centre it.
    centre->addStretch(1);
    centre->addWidget(content, 100);
    centre->addStretch(1);
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(10, 0, 10, 0);
    column_->setSpacing(10);
    scroll_->setWidget(holderWidget);
    if (s.status == FileFilterStatus::open) return;

    QPointer<FileFilterHolder> h(holder_.get());
    // The trade and property rows: a card with the chosen title and a chevron, opening a picker.
    const auto addPickerRow = [&](const QString &name, const QString &text, std::function<void()> onTap) {
        auto *row = new Tappable(content);
        row->setObjectName(name);
        row->onTap = std::move(onTap);
        auto *card = new FilterCard(15, row);
        auto *rl = new QVBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->addWidget(card);
        auto *cl = new QHBoxLayout(card);
        cl->setContentsMargins(20, 12, 20, 12);
        cl->addWidget(titleText(text, card, false), 1);
        cl->addWidget(new IconView(AppIcon::chevronDown, 26, AppColors::iconColor, card));
        column_->addWidget(row);
    };
    if (s.canChangeTrade) {
        addPickerRow(QStringLiteral("tradeRow"), s.tradeTitle.value_or(kChooseTradeTitle), [h] {
            if (h) h->add(TradePickerRequested{});
        });
    }
    // A cleared trade is −1 and hides this row too. With a fixed trade neither row appears, and
    // the form relies on the types the opener gave.
    if (s.canChangeTrade && s.tradeType.value_or(0) > 0) {
        addPickerRow(QStringLiteral("propertyRow"), s.propertyTitle.value_or(kChoosePropertyTitle), [h] {
            if (h) h->add(PropertyPickerRequested{});
        });
    }
    // A property of −1 or −2 means that just the trade is known: trade 2 with property −1 shows
    // both rows but no form and no button bar.
    const bool typesChosen = s.tradeType.value_or(0) > 0 && s.propertyType.value_or(0) > 0;
    if (typesChosen) {
        column_->addWidget(rangeRow(registerDateInput(), content));
        for (const db::FormInput &input : rangeInputs(s.formCards)) column_->addWidget(rangeRow(input, content));
        column_->addWidget(districtCard(content));
        // Starts at 1 because the first card's inputs are already on the page as range rows.
        for (std::size_t i = 1; i < s.formCards.size(); ++i) column_->addWidget(optionCard(s.formCards[i], content));
        if (!s.hashtags.empty()) column_->addWidget(optionCard(labelsCard(s.hashtags), content));
        column_->addWidget(colorRow(content));
        body_->layout()->addWidget(bar(body_));
    }
    column_->addStretch(1);
    // Waits for the event loop, since the scroll bar's range grows once the new content is laid
    // out; a value set now could be cut to the old range. The bar may be gone by then, hence the
    // QPointer.
    QTimer::singleShot(0, scroll_, [bar = QPointer<QScrollBar>(scroll_->verticalScrollBar()), keep] {
        if (bar) bar->setValue(keep);
    });
}

QWidget *FileFilterPage::rangeRow(const db::FormInput &input, QWidget *parent) {
    const FileFilterState &s = holder_->state();
    auto *card = new FilterCard(15, parent);
    card->setObjectName(QStringLiteral("rangeRow"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(15, 15, 15, 15);
    col->setSpacing(15);
    col->addWidget(titleText(sync::inputTitleForTrade(input, s.tradeType.value_or(0)), card));
    auto *row = new QHBoxLayout;
    row->setSpacing(5);
    col->addLayout(row);

    const QString key = inputConditionKey(input);
    const FilterItem *current = conditionOf(s.filters, key);
    const bool fixed = fixedCondition(s, key);
    // Dates and years are chosen in a picker, so their fields become read-only and get no typing
    // rules.
    const bool picked = isDateInput(input) || isYearInput(input);
    QPointer<FileFilterHolder> h(holder_.get());
    for (const bool first : {true, false}) {
        AppTextFieldOptions o;
        o.textSize = 20;
        o.cornerRadius = 25;
        o.enabled = !fixed;
        o.keyboardKind = input.inputType.value_or(0) == 4 ? KeyboardKind::number : KeyboardKind::phone;
        // The input is captured as a copy, because the state's cards can be replaced while this
        // field still exists. The raw text is sent, and the holder normalises it.
        o.onChanged = [h, input, first](const QString &text) {
            if (h) h->add(FilterValueEntered{text, first, input});
        };
        auto *field = new AppTextField(o, card);
        // The hint stands in the box itself; no label line above it.
        if (field->labelView()) field->labelView()->hide();
        field->setObjectName(first ? QStringLiteral("fromField") : QStringLiteral("toField"));
        if (QLineEdit *edit = field->lineEdit()) {
            edit->setAlignment(Qt::AlignCenter);
            edit->setPlaceholderText(first ? QStringLiteral("از") : QStringLiteral("تا"));
            if (input.maxLength.value_or(0) > 0) edit->setMaxLength(static_cast<int>(*input.maxLength));
            // The stored bound shows without reaching the holder again.
            const QSignalBlocker quiet(edit);
            const std::optional<QString> value = current ? (first ? current->value.value1 : current->value.value2)
                                                         : std::nullopt;
            // A year skips rangeFieldText and shows exactly as stored, without date conversion or
            // thousands grouping.
            field->setText(isYearInput(input) ? value.value_or(QString()) : rangeFieldText(input, value));
            if (picked) {
                edit->setReadOnly(true);
                // A read-only field of a fixed condition gets no watcher, so pressing it opens
                // nothing.
                if (!fixed) {
                    QPointer<AppTextField> f(field);
                    edit->installEventFilter(new PressWatcher(
                        [this, input, first, f] {
                            if (f) openDatePicker(input, first, f);
                        },
                        edit));
                }
            } else {
                // The type rule stands before the grouping, so commas are added to text that was
                // accepted. normalizedFilterText takes them out again before the holder stores the
                // value.
                std::vector<InputFormatter> rules{fieldRule(input)};
                if (input.currency) rules.push_back(thousandsInputFormat);
                attachFormatters(edit, std::move(rules));
            }
        }
        fields_.push_back(field);
        row->addWidget(field, 1);
    }
    return card;
}

void FileFilterPage::openDatePicker(const db::FormInput &input, bool first, AppTextField *field) {
    QPointer<FileFilterHolder> h(holder_.get());
    QPointer<AppTextField> f(field);
    const QString text = field->text();
    if (isYearInput(input)) {
        bool ok = false;
        const int year = toAsciiDigits(text).toInt(&ok);
        std::optional<qint64> start;
        try {
            // The picker gets a start only for years beginning after the epoch: Jalali 1348 began
            // in March 1969 and is skipped, 1349 passes. A year the calendar cannot convert
            // throws, and the picker then opens without a start too.
            if (ok && jalaliYearStartMillis(year) >= 1) start = jalaliYearStartMillis(year);
        } catch (const std::out_of_range &) {
        }
        picker_ = pickers::showDatePickerSheet(this, QStringLiteral("انتخاب تاریخ"), pickers::DatePickerMode::year,
                                               start, [h, f, input, first](qint64 millis) {
                                                   int y = 0;
                                                   try {
                                                       y = jalaliFromTimestamp(millis);
                                                   } catch (const std::out_of_range &) {
                                                       // The field and its condition both keep their
                                                       // earlier value.
                                                       return;
                                                   }
                                                   // The field is set by hand because the event below
                                                   // does not trigger a redraw. Its signal is blocked
                                                   // so that the same entry does not reach the holder
                                                   // twice.
                                                   if (f) {
                                                       const QSignalBlocker quiet(f->lineEdit());
                                                       f->setText(QString::number(y));
                                                   }
                                                   if (h) h->add(FilterValueEntered{QString::number(y), first, input});
                                               });
        return;
    }
    // Text that gives no timestamp of at least 1 leaves the picker without a start day.
    const qint64 parsed = parseJalaliDateText(toAsciiDigits(text));
    const std::optional<qint64> start = parsed >= 1 ? std::optional<qint64>(parsed) : std::nullopt;
    picker_ = pickers::showDatePickerSheet(this, QStringLiteral("انتخاب تاریخ"), pickers::DatePickerMode::day, start,
                                           [h, f, input, first](qint64 millis) {
                                               // The field shows the picked day, while the
                                               // condition keeps the first or last second of it.
                                               // Without the blocked signal below, the shown date
                                               // text would also be sent as the value, in place of
                                               // the milliseconds.
                                               const qint64 bound = dateBoundMillis(millis, first);
                                               if (f) {
                                                   const QSignalBlocker quiet(f->lineEdit());
                                                   f->setText(jalaliDateText(millis));
                                               }
                                               if (h) h->add(FilterValueEntered{QString::number(bound), first, input});
                                           });
}

QWidget *FileFilterPage::districtCard(QWidget *parent) {
    const FileFilterState &s = holder_->state();
    auto *card = new FilterCard(15, parent);
    card->setObjectName(QStringLiteral("districtCard"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(15, 15, 15, 15);
    col->setSpacing(10);
    col->addWidget(titleText(QStringLiteral("محله یا خیابان اصلی"), card));
    if (!s.selectedDistricts.empty()) {
        auto *grid = new QGridLayout;
        grid->setSpacing(10);
        QPointer<FileFilterHolder> h(holder_.get());
        for (std::size_t i = 0; i < s.selectedDistricts.size(); ++i) {
            const db::District &d = s.selectedDistricts[i];
            auto *chip = new QWidget(card);
            chip->setObjectName(QStringLiteral("districtChip"));
            chip->setMaximumSize(200, 40);
            chip->setMinimumHeight(34);
            chip->setAttribute(Qt::WA_StyledBackground, true);
            chip->setStyleSheet(QStringLiteral("#districtChip { background: %1; border-radius: 17px; }")
                                    .arg(kit_colors::darkBlue.name()));
            auto *cl = new QHBoxLayout(chip);
            cl->setContentsMargins(5, 0, 10, 0);
            cl->setSpacing(10);
            RoundIconButtonOptions close;
            close.icon = AppIcon::close;
            close.iconSize = 18;
            close.iconColour = Qt::white;
            close.colour = Qt::transparent;
            close.radius = 4;
            close.width = 30;
            close.height = 30;
            // The chip remembers the district's id rather than its position, since positions shift
            // when another one is removed.
            const std::int64_t id = static_cast<std::int64_t>(d.id);
            close.onTap = [h, id] {
                if (!h) return;
                std::vector<db::District> rest;
                // Reads the selection at the moment of the tap, not the one from when the chip was
                // drawn, and sends the complete remaining list.
                for (const db::District &x : h->state().selectedDistricts)
                    if (static_cast<std::int64_t>(x.id) != id) rest.push_back(x);
                h->add(DistrictsChosen{rest});
            };
            cl->addWidget(new RoundIconButton(close, chip));
            TextOptions to;
            to.colour = Qt::white;
            to.size = 16;
            to.maxLines = 2;
            to.ellipsis = true;
            cl->addWidget(new AppText(d.title.value_or(QString()), to, chip), 1);
            // Three chips to a row: index 4 lands in row 1, column 1.
            grid->addWidget(chip, int(i / 3), int(i % 3));
        }
        col->addLayout(grid);
    }
    AppButtonOptions b;
    b.text = kDistrictPickerTitle;
    b.height = 55;
    b.cornerRadius = 22.5;
    b.margin = QMargins(0, 10, 0, 0);
    b.onTap = [this] { openDistrictPicker(); };
    auto *button = new AppButton(b, card);
    button->setObjectName(QStringLiteral("districtButton"));
    col->addWidget(button);
    return card;
}

void FileFilterPage::openDistrictPicker() {
    // The holder fills the choices in place without emitting, so they can be read from its state
    // on the next line. Reading them before this call would give the lists of an earlier opening.
    holder_->add(DistrictPickerRequested{});
    const FileFilterState &s = holder_->state();
    auto picker = std::make_shared<VocabularyPicker>();
    picker->kind = VocabularyKind::district;
    picker->all = sync::districtItems(s.districtChoices);
    picker->multiSelect = true;
    picker->allowCreate = s.canCreateDistrict;
    // The districts already chosen are marked from the start, because submitting replaces the
    // whole selection instead of adding to it.
    picker->initial = sync::districtItems(s.selectedDistricts);
    QPointer<FileFilterHolder> h(holder_.get());
    picker->onSubmit = [h](const PickerItems &chosen) {
        if (h) h->add(DistrictItemsChosen{chosen});
    };
    // The picker can outlive the holder; it then gets a task that yields no item.
    picker->create = [h](QString title) { return h ? h->createDistrict(std::move(title)) : noPickerItem(); };
    picker_ = showDistrictPicker(std::move(picker), this);
}

QWidget *FileFilterPage::optionCard(const db::FormCard &card, QWidget *parent) {
    const FileFilterState &s = holder_->state();
    auto *frame = new FilterCard(15, parent);
    frame->setObjectName(QStringLiteral("optionCard"));
    auto *col = new QVBoxLayout(frame);
    col->setContentsMargins(15, 15, 15, 15);
    col->setSpacing(10);
    col->addWidget(titleText(card.title.value_or(QString()), frame, false, true));
    const auto &options = card.toggles.items();
    // Used as a divisor below, so it must be at least 1.
    const int columns = sync::chipsPerRow(options);
    columns_.push_back(columns);
    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
    QPointer<FileFilterHolder> h(holder_.get());
    int index = 0;
    for (const auto &option : options) {
        // Null entries are skipped before index grows, so they leave no gap in the grid.
        if (!option) continue;
        const QString parentKey = option->parentKey.value_or(QString());
        const QString value = option->key ? QString::number(*option->key) : QString();
        const bool selected = hasOption(s.filters, parentKey, value, false);
        OptionChipOptions o;
        // For trades of 5 and above the request title is shown if there is one, the same choice
        // the holder makes for the condition's title.
        o.option = ChipOption{QVariant::fromValue<qlonglong>(option->key.value_or(0)),
                              s.tradeType.value_or(0) >= 5 && option->requestTitle ? *option->requestTitle
                                                                                     : option->title.value_or(QString())};
        o.initiallySelected = selected;
        // An option the opener fixed cannot be switched off, whereas one it merely preselected
        // can.
        o.disabled = hasOption(s.initialFilters, parentKey, value, true);
        o.maxLines = 2;
        const db::FormToggle toggle = *option;
        // Sends the opposite of what was drawn. The captured flag stays right because the holder
        // answers with the normal status, which rebuilds the chips.
        o.onTap = [h, toggle, selected] {
            if (h) h->add(FilterOptionToggled{!selected, toggle});
        };
        auto *chip = new OptionChip(o, frame);
        chips_.push_back(chip);
        grid->addWidget(chip, index / columns, index % columns);
        ++index;
    }
    col->addLayout(grid);
    if (card.stepperId.hasTarget()) {
        if (auto stepper = card.stepperId.target()) {
            // Copied, because the counter's callback runs long after this card was read.
            const db::FormInput input = *stepper;
            int initial = 0;
            if (const FilterItem *f = conditionOf(s.filters, inputConditionKey(input))) {
                // A condition that is missing or does not hold a whole number starts the counter
                // at 0.
                bool ok = false;
                const int n = f->value.value1.value_or(QString()).toInt(&ok);
                if (ok) initial = n;
            }
            col->addWidget(new pickers::FormStepperCounter(sync::inputTitleForTrade(input, s.tradeType.value_or(0)),
                                                           initial,
                                                           [h, input](int count) {
                                                               // The count goes into value1 of the stepper's own
                                                               // condition. As with a typed value the form is not
                                                               // rebuilt, so the counter keeps its own display.
                                                               if (h)
                                                                   h->add(FilterValueEntered{QString::number(count),
                                                                                             true, input});
                                                           },
                                                           frame));
        }
    }
    return frame;
}

QWidget *FileFilterPage::colorRow(QWidget *parent) {
    const std::int64_t chosen = holder_->state().colorLabel.value_or(-1);
    QPointer<FileFilterHolder> h(holder_.get());
    auto *row = new file_views::FileLabelColorRow(
        chosen,
        [h, chosen](int label) {
            // Tapping the chosen colour switches it off: with 3 chosen, a tap on 3 sends −1 and a
            // tap on 5 sends 5. The new state redraws the row, which renews the captured value.
            if (h) h->add(ColorLabelChosen{label == chosen ? -1 : label});
        },
        parent);
    row->setObjectName(QStringLiteral("colorRow"));
    return row;
}

QWidget *FileFilterPage::bar(QWidget *parent) {
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("filterBar"));
    bar->setFixedHeight(65);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 7, 10, 8);
    row->setSpacing(10);
    QPointer<FileFilterHolder> h(holder_.get());
    AppButtonOptions clear;
    clear.text = kClearFiltersText;
    clear.colour = kit_colors::red;
    clear.textColour = Qt::white;
    clear.onTap = [h] {
        if (h) h->add(FiltersCleared{});
    };
    AppButtonOptions save;
    save.text = kSaveFiltersText;
    save.colour = kit_colors::blue;
    save.textColour = Qt::white;
    save.onTap = [this] { startSearch(); };
    // Added first, so in the page's right-to-left direction it stands on the right.
    auto *saveButton = new AppButton(save, bar);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    auto *clearButton = new AppButton(clear, bar);
    clearButton->setObjectName(QStringLiteral("clearButton"));
    row->addWidget(saveButton, 1);
    row->addWidget(clearButton, 1);
    return bar;
}

void FileFilterPage::showTradeTypePicker() {
    const std::vector<db::FormToggle> options = holder_->state().tradeChoices;
    SearchableDropdown d;
    d.title = QStringLiteral("نوع معامله");
    d.leading = [] { return new IconView(AppIcon::accountMultiple, 22, AppColors::accentText); };
    QStringList titles;
    for (const db::FormToggle &o : options) {
        titles << o.title.value_or(QString());
        MenuEntry entry;
        entry.label = o.title.value_or(QString());
        d.entries.push_back(entry);
    }
    // Keys and titles follow the order of the entries, because the dropdown reports just an index.
    // The callback holds copies, so it does not depend on the state staying as it is.
    std::vector<std::int64_t> keys;
    for (const db::FormToggle &o : options) keys.push_back(o.key.value_or(0));
    QPointer<FileFilterHolder> h(holder_.get());
    d.onSelected = [h, keys, titles](int i) {
        // An index outside the list is ignored.
        if (h && i >= 0 && i < int(keys.size())) h->add(TradeTypeChosen{keys[std::size_t(i)], titles[i]});
    };
    picker_ = buildSearchableDropdown(std::move(d), this);
}

void FileFilterPage::showPropertyTypePicker() {
    const auto cards = holder_->state().propertyChoices;
    // Without a card there is nothing to offer, so no picker opens.
    if (cards.empty()) return;
    SearchableDropdown d;
    d.title = QStringLiteral("نوع ملک");
    d.leading = [] { return new IconView(AppIcon::home, 22, AppColors::accentText); };
    QStringList titles;
    std::vector<std::int64_t> keys;
    for (const auto &o : cards.front().toggles.items()) {
        // Skipped before any of the three lists grows, so an index means the same option in all of
        // them.
        if (!o) continue;
        titles << o->title.value_or(QString());
        keys.push_back(o->key.value_or(0));
        MenuEntry entry;
        entry.label = o->title.value_or(QString());
        d.entries.push_back(entry);
    }
    QPointer<FileFilterHolder> h(holder_.get());
    d.onSelected = [h, keys, titles](int i) {
        if (h && i >= 0 && i < int(keys.size())) h->add(PropertyTypeChosen{keys[std::size_t(i)], titles[i]});
    };
    picker_ = buildSearchableDropdown(std::move(d), this);
}

void FileFilterPage::startSearch() {
    // The flag stays set until closeWaitDialog, so a second tap during the wait does not start
    // another search.
    if (searching_) return;
    searching_ = true;
    SearchDialogOptions o;
    o.width = 400;
    // The user cannot dismiss the dialog, so each way out of runFileSearch has to close it.
    o.barrierDismissible = false;
    o.contentBuilder = [](SearchDialog *dialog, std::function<void()>) -> QWidget * {
        auto *w = new QWidget(dialog);
        auto *row = new QHBoxLayout(w);
        row->setContentsMargins(20, 25, 20, 25);
        row->setSpacing(20);
        row->addWidget(new LoadingIndicator(IndicatorSize::normal, std::nullopt, 4, w));
        TextOptions to;
        to.size = 18;
        row->addWidget(new AppText(kSearchingText, to, w), 1);
        return w;
    };
    wait_ = showSearchDialog(std::move(o), this);
    // The dialog is drawn before the count holds the thread.
    QPointer<FileFilterPage> self(this);
    // The page may be destroyed during the 100 milliseconds, so it is checked again before the
    // search runs.
    QTimer::singleShot(100, this, [self] {
        if (self) self->runFileSearch();
    });
}

// Also lifts the flag that startSearch sets; without this call the save button would stay dead.
void FileFilterPage::closeWaitDialog() {
    searching_ = false;
    if (wait_) wait_->close();
    wait_ = nullptr;
}

void FileFilterPage::runFileSearch() {
    // A copy rather than a reference, because the search below writes into the holder's state in
    // place.
    const FileFilterState s = holder_->state();
    if (s.returnResults) {
        // An opener that asked for the conditions gets them without a count. The result is handed
        // over while the page is still open, and closing the page comes last.
        deliverPageResult(this, QVariant::fromValue(returnedConditions(s)));
        closeWaitDialog();
        closeHostingPage(this);
        return;
    }
    // The count runs on this thread, and its outcome is in the state when add returns, so the
    // following lines can read it directly.
    holder_->add(FileSearchRequested{});
    const std::vector<FilterItem> conditions = holder_->state().lastSearchConditions;
    const std::uint64_t count = holder_->state().searchCount;
    if (holder_->state().searchFailed) {
        // A failed read must not leave a dialog nobody can close.
        closeWaitDialog();
        showToast(kSearchFailedText, true);
        return;
    }
    const routes::FileListArgs args = searchResultArgs(s, conditions, count, assetsFolder());
#ifndef NDEBUG
    qDebug().noquote() << "file search:" << QString::fromStdString(args.toRouteMap().dump());
#endif
    // Closed before the list opens, so that the dialog does not stay in front of it.
    closeWaitDialog();
    QPointer<FileFilterHolder> h(holder_.get());
    if (openResultList)
        openResultList(this, args, [h](std::vector<FilterItem> filters) {
            // Conditions changed in the result list come back here and redraw the form. The list
            // may outlive this page, hence the check.
            if (h) h->add(FiltersReplaced{std::move(filters)});
        });
}

}  // namespace kelvaro::filter
