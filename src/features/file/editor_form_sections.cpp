#include "features/file/editor_form_sections.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "common/digits.h"
#include "common/jalali.h"
#include "common/navigation.h"
#include "common/pickers/build_year_picker.h"
#include "common/pickers/date_picker_sheet.h"
#include "common/pickers/form_stepper_counter.h"
#include "common/pickers/vocabulary_picker.h"
#include "common/text_format.h"
#include "common/widgets/app_text.h"
#include "common/widgets/filled_text_field.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/option_chips.h"
#include "common/widgets/palette.h"
#include "common/widgets/popup_menu.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "features/shared/routes/file_routes.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_record/form_keys.h"
#include "data/sync/file_record/type_names.h"
#include "data/sync/file_rules.h"
#include "data/sync/form_choices.h"
#include "data/sync/vocabulary_services.h"
#include "features/file/editor_district_picker.h"
#include "features/file/file_form_widgets.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::file_editor {

namespace {

constexpr int kDebounceMs = 120;
constexpr int kChooserHeight = 60;
constexpr int kCellHeight = 55;
const QString kMr = QStringLiteral("آقا");
const QString kMrs = QStringLiteral("خانم");

QString group(const db::FormInput &input) {
    return input.parentKey.value_or(QString());
}
QString key(const db::FormInput &input) {
    return input.key.value_or(QString());
}

bool hasAttached(const db::FormToggle &toggle) {
    return !toggle.attachedToggles.empty() || !toggle.attachedInputs.empty();
}

bool stateDriven(const db::FormToggle &toggle) {
    const QString parent = toggle.parentKey.value_or(QString());
    return parent == QLatin1String("trade") || parent == QLatin1String("property");
}

QString chipTitle(const db::FormToggle &toggle) {
    QString title = toggle.title.value_or(QString());
    if (toggle.parentKey.value_or(QString()) == QLatin1String("trade")) title.remove(QStringLiteral("متقاضی "));
    return title;
}

bool toggleOn(const FileEditorState &state, const db::FormToggle &toggle) {
    return sync::isToggleSelected(state.tradeType, state.propertyType, state.file(), toggle);
}

// The value a field sends: ASCII digits, without the "," of a currency input.
QString valueOfText(const db::FormInput &input, QString text) {
    if (input.currency) text.remove(QLatin1Char(','));
    return toAsciiDigits(text);
}

std::optional<db::Contact> customerOf(const FileEditorState &state) {
    const db::File *file = state.file();
    if (file == nullptr || !file->customerId.hasTarget()) return std::nullopt;
    if (auto target = file->customerId.target()) return *target;
    return std::nullopt;
}

}  // namespace

QString editorInputLabel(const db::FormInput &input, std::int64_t tradeType) {
    return sync::inputTitleForTrade(input, tradeType);
}

bool scopeCanSeeSensitiveInfo(const std::optional<sync::AccountScope> &scope) {
    if (!scope || scope->users == nullptr) return false;
    return sync::canSeeSensitiveInfo(*scope);
}

QString editorFieldShownText(const FileEditorState &state, const db::FormInput &input) {
    const QString text = sync::editorFieldText(state.file(), state.selectedDistricts, input);
    if (group(input) == QLatin1String("tenant") && key(input) == QLatin1String("due_date")) {
        if (auto millis = sync::parseInteger(text)) return jalaliDateText(*millis);
        return text;
    }
    if (input.currency && !text.isEmpty()) return formatThousands(text);
    return text;
}

QString customerFilesQuery(db::Id customerId, const QString &mobile, const QString &assetsFolder) {
    routes::FileListArgs args;
    db::FilterItem customer;
    customer.key = QStringLiteral("customer_id");
    customer.value.value1 = QString::number(customerId);
    db::FilterItem trades;
    trades.key = QStringLiteral("trade_ref");
    trades.value.value1 = QStringLiteral("1");
    trades.value.value2 = QStringLiteral("16");
    db::FilterItem bin;
    bin.key = QStringLiteral("ignore_delete");
    bin.value.value1 = QStringLiteral("true");
    args.filters = {customer, trades, bin};
    args.pageTitle = QStringLiteral("فایل های ") + mobile;
    args.isFiltered = true;
    args.lottieAnimation = assetsFolder + QStringLiteral("/lottie/anim_guitar.json");
    return routes::routeText(args);
}

EditorFieldKind editorFieldKindOf(const db::FormInput &input) {
    const QString g = group(input);
    const QString k = key(input);
    if (g == QLatin1String("district") || k == QLatin1String("city") || k == QLatin1String("build_year") ||
        (g == QLatin1String("tenant") && k == QLatin1String("due_date")))
        return EditorFieldKind::chooser;
    if (g == QLatin1String("customer") && k == QLatin1String("name_family")) return EditorFieldKind::customerName;
    if (g == QLatin1String("customer") && k == QLatin1String("mobile_1")) return EditorFieldKind::customerMobile;
    return EditorFieldKind::plain;
}

// ---- FormInputField ---------------------------------------------------------------------------

FormInputField::FormInputField(EditorFormContextRef context, db::FormInput input, InputAction action, QWidget *parent)
    : QWidget(parent),
      context_(std::move(context)),
      input_(std::move(input)),
      action_(action),
      kind_(editorFieldKindOf(input_)) {
    setObjectName(QStringLiteral("formInput_") + group(input_) + QLatin1Char('_') + key(input_));
    timer_.setSingleShot(true);
    timer_.setInterval(kDebounceMs);
    connect(&timer_, &QTimer::timeout, this, &FormInputField::sendPending);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const FileEditorState &state = context_->state();
    if (kind_ == EditorFieldKind::customerName && scopeCanSeeSensitiveInfo(state.accountScope)) {
        buildCustomerName(column);
    } else {
        buildPlain(this, column);
    }
    if (kind_ == EditorFieldKind::customerName) {
        if (field_) field_->labelView()->setContentsMargins(0, 0, 80, 0);
        gender_ = new Tappable(this);
        gender_->setObjectName(QStringLiteral("customerGender"));
        gender_->setFixedSize(70, 50);
        gender_->setCursor(Qt::PointingHandCursor);
        auto *g = new QHBoxLayout(gender_);
        g->setContentsMargins(4, 0, 4, 0);
        TextOptions t;
        t.size = 16;
        t.colour = AppColors::accentText;
        t.alignment = Qt::AlignCenter;
        auto *shown = new AppText(kMr, t, gender_);
        shown->setObjectName(QStringLiteral("genderText"));
        g->addWidget(shown);
        g->addWidget(new IconView(AppIcon::chevronDown, 18, AppColors::accentText, gender_));
        gender_->onTap = [this] { openGenderMenu(); };
        refreshGender(state);
    }
    if (kind_ == EditorFieldKind::chooser) {
        // At least the chooser's box; the field inside decides the rest.
        setMinimumHeight(kChooserHeight);
        // Only the chooser writes into it: no typing, not even after a tab.
        if (QLineEdit *line = lineEdit()) {
            line->setReadOnly(true);
            line->setFocusPolicy(Qt::NoFocus);
        }
        cover_ = new Tappable(this);
        cover_->setObjectName(QStringLiteral("chooserCover"));
        cover_->setCursor(Qt::PointingHandCursor);
        cover_->onTap = [this] { openChooser(); };
        RoundIconButtonOptions clear;
        clear.radius = 14;
        clear.colour = kit_colors::blue;
        clear.icon = AppIcon::close;
        clear.iconSize = 20;
        clear.iconColour = Qt::white;
        clear.onTap = [this] { clearChoice(); };
        clear_ = new RoundIconButton(clear, this);
        clear_->setObjectName(QStringLiteral("chooserClear"));
    }
    if (kind_ == EditorFieldKind::customerMobile) {
        RoundIconButtonOptions files;
        files.radius = 16;
        files.colour = kit_colors::red;
        files.icon = AppIcon::fileDocument;
        files.iconSize = 22;
        files.iconColour = Qt::white;
        files.onTap = [this] {
            const FileEditorState &s = context_->state();
            if (!s.customerHasFiles) return;
            openPage(this, QStringLiteral("file_list"),
                     {{QStringLiteral("query"), customerFilesQuery(s.customerId, text(), context_->assetsFolder)}});
        };
        customerFiles_ = new RoundIconButton(files, this);
        customerFiles_->setObjectName(QStringLiteral("customerFiles"));
    }
    showText(editorFieldShownText(state, input_));
    setState(state);
}

FormInputField::~FormInputField() {
    timer_.stop();
}

void FormInputField::buildPlain(QWidget *host, QVBoxLayout *column) {
    const std::int64_t trade = context_->state().tradeType;
    AppTextFieldOptions o;
    o.label = editorInputLabel(input_, trade);
    o.labelSize = 16;
    o.textSize = 18;
    o.inputAction = action_;
    const std::int64_t type = input_.inputType.value_or(0);
    if (kind_ == EditorFieldKind::customerMobile) {
        o.keyboardKind = KeyboardKind::phone;
    } else if (type == 4 || type == 6) {
        o.keyboardKind = KeyboardKind::number;
    } else {
        o.keyboardKind = KeyboardKind::text;
    }
    const QString k = key(input_);
    const bool rtl = kind_ != EditorFieldKind::customerMobile &&
                     (k.contains(QLatin1String("address")) || k.contains(QLatin1String("name")));
    o.direction = rtl ? Qt::RightToLeft : Qt::LeftToRight;
    column->addSpacing(8);
    field_ = new AppTextField(o, host);
    field_->setObjectName(QStringLiteral("editorField"));
    // The label and its field read right to left whatever the text's direction.
    field_->labelView()->setLayoutDirection(Qt::RightToLeft);
    field_->labelView()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(field_);
    QLineEdit *line = field_->lineEdit();
    if (input_.maxLength && *input_.maxLength > 0) {
        const int most = int(*input_.maxLength);
        // A pasted mobile is cleaned before its length counts; grouped amounts carry their ",".
        if (kind_ == EditorFieldKind::customerMobile) {
            line->setMaxLength(most + 10);
        } else {
            line->setMaxLength(input_.currency ? most + (most - 1) / 3 : most);
        }
    }
    if (input_.currency) attachFormatters(line, {thousandsInputFormat});
    connect(line, &QLineEdit::textEdited, this, [this] { onEdited(); });
    connect(line, &QLineEdit::returnPressed, this, [this] {
        if (action_ == InputAction::next) {
            focusNextChild();
        } else if (QWidget *f = focusWidget()) {
            f->clearFocus();
        }
    });
    line->installEventFilter(this);
}

void FormInputField::buildCustomerName(QVBoxLayout *column) {
    SuggestionBoxOptions o;
    o.label = editorInputLabel(input_, context_->state().tradeType);
    if (input_.maxLength && *input_.maxLength > 0) o.maxLength = int(*input_.maxLength);
    o.inputAction = InputAction::done;
    for (const db::Contact &c : context_->state().contacts) {
        const QString name = c.fullName.value_or(QString());
        if (name.isEmpty()) continue;
        o.options.push_back({name, c.mobile.value_or(QString()), c.serverId.value_or(QString())});
    }
    // Every change goes at once: the name is checked when the file is saved.
    o.onChanged = [this](const QString &t) {
        if (writing_) return;
        lastSeen_ = t;
        const QString value = valueOfText(input_, t);
        lastSent_ = value;
        if (context_->send) context_->send(FormFieldChanged{value, input_});
    };
    o.onSelected = [this](const SuggestionOption &option) {
        if (QWidget *f = focusWidget()) f->clearFocus();
        if (context_->send) context_->send(CustomerChosen{option.value.toString()});
    };
    suggestions_ = new SuggestionBox(std::move(o), this);
    suggestions_->setObjectName(QStringLiteral("customerSuggestions"));
    // The label keeps to the right, clear of the title choice that sits at the right edge.
    if (auto *label = suggestions_->field()->findChild<AppText *>()) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setContentsMargins(0, 0, 80, 0);
    }
    column->addWidget(suggestions_);
    suggestions_->field()->lineEdit()->installEventFilter(this);
}

QLineEdit *FormInputField::lineEdit() const {
    if (suggestions_) return suggestions_->field()->lineEdit();
    return field_ ? field_->lineEdit() : nullptr;
}

QString FormInputField::text() const {
    QLineEdit *line = lineEdit();
    return line ? line->text() : QString();
}

void FormInputField::showText(const QString &text) {
    QLineEdit *line = lineEdit();
    if (line == nullptr || line->text() == text) return;
    writing_ = true;
    {
        // The suggestion list is for what the user types, not for a value from the state.
        std::optional<QSignalBlocker> quiet;
        if (suggestions_) quiet.emplace(line);
        line->setText(text);
        line->setCursorPosition(int(text.size()));
    }
    writing_ = false;
    if (clear_) clear_->setVisible(!text.isEmpty());
}

void FormInputField::setState(const FileEditorState &state) {
    // An edit still waiting for its timer is the user's newest text.
    if (!timer_.isActive()) showText(editorFieldShownText(state, input_));
    if (clear_) clear_->setVisible(!text().isEmpty());
    if (customerFiles_) customerFiles_->setVisible(state.customerHasFiles);
    if (gender_) refreshGender(state);
    placeOverlays();
}

void FormInputField::onEdited() {
    if (writing_) return;
    const QString now = text();
    if (kind_ == EditorFieldKind::customerMobile && isWholeTextEdit(lastSeen_, now)) {
        QString cleaned = normalizePhoneInput(now);
        if (input_.maxLength && *input_.maxLength > 0) cleaned.truncate(int(*input_.maxLength));
        timer_.stop();
        writing_ = true;
        lineEdit()->setText(cleaned);
        lineEdit()->setCursorPosition(int(cleaned.size()));
        writing_ = false;
        lastSeen_ = cleaned;
        lastSent_ = cleaned;
        if (context_->send) context_->send(FormFieldChanged{cleaned, input_});
        return;
    }
    if (kind_ == EditorFieldKind::customerMobile && input_.maxLength && *input_.maxLength > 0 &&
        now.size() > *input_.maxLength) {
        writing_ = true;
        lineEdit()->setText(now.left(int(*input_.maxLength)));
        writing_ = false;
    }
    lastSeen_ = toAsciiDigits(text());
    timer_.start();
}

void FormInputField::sendPending() {
    const QString value = valueOfText(input_, text());
    if (value == lastSent_) return;
    lastSent_ = value;
    if (context_->send) context_->send(FormFieldChanged{value, input_});
}

bool FormInputField::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn && watched == lineEdit()) {
        QPointer<QLineEdit> line(lineEdit());
        QTimer::singleShot(0, this, [line] {
            if (line && line->hasFocus()) line->selectAll();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void FormInputField::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeOverlays();
}

void FormInputField::placeOverlays() {
    if (cover_) {
        cover_->setGeometry(rect());
        cover_->raise();
    }
    if (clear_) {
        clear_->move(10, 20);
        clear_->raise();
    }
    if (customerFiles_) {
        const int y = field_ ? field_->geometry().center().y() - customerFiles_->height() / 2 : 20;
        customerFiles_->move(15, std::max(0, y));
        customerFiles_->raise();
    }
    if (gender_) {
        gender_->move(width() - gender_->width() - 10, 15);
        gender_->raise();
    }
}

void FormInputField::refreshGender(const FileEditorState &state) {
    const auto customer = customerOf(state);
    const std::int64_t g = customer ? customer->gender.value_or(1) : 1;
    if (auto *t = gender_->findChild<AppText *>(QStringLiteral("genderText"))) t->setFullText(g == 2 ? kMrs : kMr);
}

void FormInputField::openGenderMenu() {
    std::vector<PopupMenuItem> items;
    QPointer<FormInputField> self(this);
    const auto choose = [self](std::int64_t value) {
        return [self, value] {
            if (!self || !self->context_->send) return;
            self->context_->send(CustomerGenderChanged{value});
            if (self) self->refreshGender(self->context_->state());
            // The contact may be new: show the choice at once.
            if (self && self->gender_)
                if (auto *t = self->gender_->findChild<AppText *>(QStringLiteral("genderText")))
                    t->setFullText(value == 2 ? kMrs : kMr);
        };
    };
    items.push_back({1, kMr, AppIcon::none, false, choose(1)});
    items.push_back({2, kMrs, AppIcon::none, false, choose(2)});
    showPopupMenu(this, gender_->mapToGlobal(QPoint(0, gender_->height())), std::move(items));
}

SearchDialog *FormInputField::openChooser() {
    if (kind_ != EditorFieldKind::chooser) return nullptr;
    const FileEditorState &state = context_->state();
    QPointer<FormInputField> self(this);
    const auto send = [self](EditorEvent event) {
        if (self && self->context_->send) self->context_->send(std::move(event));
    };
    const QString k = key(input_);
    if (group(input_) == QLatin1String("district") || k == QLatin1String("title")) {
        const std::vector<db::District> all = state.allDistricts;
        EditorDistrictCallbacks callbacks;
        callbacks.create = context_->createDistrict;
        callbacks.onSubmit = [send, all](const PickerItems &chosen) {
            std::vector<db::District> districts = sync::districtsOfItems(chosen, all);
            if (auto one = sync::districtsOfChoice(districts)) send(DistrictsChosen{*one});
        };
        // A district made in the picker: the holder adds it to its stored list.
        EditorFormContextRef context = context_;
        callbacks.onCreated = [send, context](const PickerItem &item) {
            for (const db::District &d : context->state().createdDistricts)
                if (d.id == item.id) return send(DistrictsChosen{std::vector<db::District>{d}});
        };
        return openEditorDistrictPicker(state, std::move(callbacks), this);
    }
    if (k == QLatin1String("build_year")) {
        return pickers::showBuildYearPicker(this, text(), [self, send](const QString &year) {
            if (!self) return;
            send(FormFieldChanged{year, self->input_});
            if (self) self->showText(year);
        });
    }
    if (k == QLatin1String("city")) {
        const auto onCity = [send](const db::City &city) { send(CityChosen{city}); };
        if (!context_->cities) return chooseCity(this, std::vector<db::City>{}, onCity);
        std::optional<std::vector<db::City>> cities = context_->cities();
        if (!cities) return nullptr;
        return chooseCity(this, std::move(*cities), onCity);
    }
    if (k == QLatin1String("due_date")) {
        std::optional<qint64> start;
        if (const db::File *file = state.file(); file && file->tenantId.hasTarget())
            if (auto tenant = file->tenantId.target(); tenant && tenant->dueDate.value_or(0) >= 1)
                start = *tenant->dueDate;
        return pickers::showDatePickerSheet(this, QStringLiteral("انتخاب تاریخ تخلیه"), pickers::DatePickerMode::day,
                                            start, [self, send](qint64 millis) {
                                                if (!self) return;
                                                send(FormFieldChanged{QString::number(millis), self->input_});
                                                if (self) self->showText(jalaliDateText(millis));
                                            });
    }
    return nullptr;
}

void FormInputField::clearChoice() {
    if (!context_->send) return;
    const QString k = key(input_);
    if (group(input_) == QLatin1String("district") || k == QLatin1String("title")) {
        context_->send(DistrictsChosen{std::nullopt});
    } else if (k == QLatin1String("city")) {
        // No city: the holder keeps an unlinked city.
        context_->send(CityChosen{db::City{}});
    } else {
        QPointer<FormInputField> self(this);
        context_->send(FormFieldChanged{QString(), input_});
        if (self) showText(QString());
        return;
    }
    showText(QString());
}

// ---- AttachedPanel ----------------------------------------------------------------------------

AttachedPanel::AttachedPanel(EditorFormContextRef context, const db::FormToggle &toggle, int index, int count,
                             QWidget *parent)
    : QWidget(parent), index_(index), count_(std::max(1, count)) {
    setObjectName(QStringLiteral("attachedPanel"));
    auto *column = new QVBoxLayout(this);
    // Outer 4 at the sides and 2 above and below, inner 10 and 5; 6 more above for the pointer.
    column->setContentsMargins(4 + 10, 2 + 6 + 5, 4 + 10, 2 + 5);
    column->setSpacing(4);
    std::vector<std::shared_ptr<db::FormToggle>> toggles = toggle.attachedToggles.items();
    if (!toggles.empty()) {
        block_ = new ChipBlock(context, toggles, 4, 0, this);
        column->addWidget(block_);
    }
    const auto inputs = toggle.attachedInputs.items();
    if (!inputs.empty()) {
        columns_ = inputs.size() == 1 ? 1 : 2;
        auto *gridHost = new QWidget(this);
        auto *grid = new QGridLayout(gridHost);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(4);
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const InputAction action = i + 1 == inputs.size() ? InputAction::done : InputAction::next;
            auto *field = new FormInputField(context, *inputs[i], action, gridHost);
            field->setMinimumHeight(kCellHeight);
            grid->addWidget(field, int(i) / columns_, int(i) % columns_);
            fields_.push_back(field);
        }
        for (int c = 0; c < columns_; ++c) grid->setColumnStretch(c, 1);
        column->addWidget(gridHost);
    }
}

double AttachedPanel::pointerShare() const {
    const double share = (index_ + 0.5) / count_;
    return layoutDirection() == Qt::RightToLeft ? 1.0 - share : share;
}

const std::vector<FormInputField *> &AttachedPanel::fields() const {
    return fields_;
}

void AttachedPanel::setState(const FileEditorState &state) {
    if (block_) block_->setState(state);
    for (FormInputField *f : fields_) f->setState(state);
}

void AttachedPanel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor body = nightMode() ? AppColors::nightRaised : QColor(Qt::white);
    body.setAlphaF(0.9);
    QColor border = AppColors::accentText;
    border.setAlphaF(0.1);
    const QRectF box = QRectF(rect()).adjusted(4 + 1.5, 2 + 6 + 1.5, -4 - 1.5, -2 - 1.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 14, 14);
    p.setPen(QPen(border, 3));
    p.setBrush(body);
    p.drawPath(shape);
    // The pointer: a 12 × 12 square turned by 45°, its centre on the box's top edge lifted by 6.
    const double x = 4 + pointerShare() * (width() - 8);
    p.save();
    p.translate(x, box.top());
    p.rotate(45);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRect(QRectF(-6, -6, 12, 12));
    p.restore();
}

// ---- ChipBlock --------------------------------------------------------------------------------

ChipBlock::ChipBlock(EditorFormContextRef context, std::vector<std::shared_ptr<db::FormToggle>> toggles, int perRow,
                     int firstRowGap, QWidget *parent)
    : QWidget(parent),
      context_(std::move(context)),
      toggles_(std::move(toggles)),
      perRow_(std::max(1, perRow)),
      firstRowGap_(firstRowGap) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    const FileEditorState &state = context_->state();
    for (const auto &t : toggles_)
        if (t && !stateDriven(*t)) ownStates_.emplace_back(t->key.value_or(0), toggleOn(state, *t));
    rebuild();
}

std::vector<std::int64_t> ChipBlock::openPanelKeys() const {
    std::vector<std::int64_t> keys;
    const FileEditorState &state = context_->state();
    for (const auto &t : toggles_)
        if (t && hasAttached(*t) && toggleOn(state, *t)) keys.push_back(t->key.value_or(0));
    return keys;
}

void ChipBlock::rebuild() {
    chips_.clear();
    panels_.clear();
    clearLayout(column_, LayoutWidgets::hideAndDeleteLater);
    shownPanels_ = openPanelKeys();
    const FileEditorState &state = context_->state();
    const int rows = int((toggles_.size() + std::size_t(perRow_) - 1) / std::size_t(perRow_));
    QPointer<ChipBlock> self(this);
    for (int r = 0; r < rows; ++r) {
        column_->addSpacing(r == 0 ? firstRowGap_ : 4);
        auto *rowHost = new QWidget(this);
        auto *row = new QHBoxLayout(rowHost);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        const int first = r * perRow_;
        const int count = std::min(perRow_, int(toggles_.size()) - first);
        std::vector<std::pair<int, std::shared_ptr<db::FormToggle>>> open;
        for (int i = 0; i < perRow_; ++i) {
            if (i >= count) {
                // An empty slot keeps the row's chips their share.
                row->addStretch(1);
                continue;
            }
            const std::shared_ptr<db::FormToggle> toggle = toggles_[std::size_t(first + i)];
            const db::FormToggle t = *toggle;
            const bool driven = stateDriven(t);
            const std::int64_t k = t.key.value_or(0);
            OptionChipOptions o;
            o.option = {QVariant::fromValue<qlonglong>(k), chipTitle(t)};
            o.maxLines = 2;
            // 2 towards each neighbour, none at the row's ends.
            o.gaps = QMargins(i == perRow_ - 1 ? 0 : 2, 2, i == 0 ? 0 : 2, 2);
            bool on = toggleOn(state, t);
            if (!driven) {
                auto own = std::find_if(ownStates_.begin(), ownStates_.end(), [&](auto &p) { return p.first == k; });
                if (own != ownStates_.end()) on = own->second;
            }
            o.controlled = driven;
            o.initiallySelected = on;
            if (driven) {
                o.isSelected = [self, t] { return self && toggleOn(self->context_->state(), t); };
            }
            o.onTap = [self, t, driven, k] {
                if (!self) return;
                if (!driven) {
                    for (auto &p : self->ownStates_)
                        if (p.first == k) p.second = !p.second;
                }
                const bool value = !toggleOn(self->context_->state(), t);
                if (self->context_->send) self->context_->send(FormToggleChanged{value, t});
                if (self && hasAttached(t)) {
                    // After the tap has finished with the chip that goes.
                    QMetaObject::invokeMethod(
                        self, [self] { if (self) self->rebuild(); }, Qt::QueuedConnection);
                }
            };
            auto *chip = new OptionChip(std::move(o), rowHost);
            chip->setObjectName(QStringLiteral("formChip_%1").arg(k));
            chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            row->addWidget(chip, 1);
            chips_.push_back(chip);
            if (hasAttached(t) && toggleOn(state, t)) open.emplace_back(i, toggle);
        }
        column_->addWidget(rowHost);
        for (const auto &[index, toggle] : open) {
            auto *panel = new AttachedPanel(context_, *toggle, index, perRow_, this);
            column_->addWidget(panel);
            panels_.push_back(panel);
        }
    }
}

std::vector<FormInputField *> ChipBlock::fields() const {
    std::vector<FormInputField *> all;
    for (AttachedPanel *panel : panels_) {
        for (FormInputField *f : panel->fields()) all.push_back(f);
    }
    for (AttachedPanel *panel : panels_)
        for (ChipBlock *inner : panel->findChildren<ChipBlock *>(Qt::FindDirectChildrenOnly))
            for (FormInputField *f : inner->fields()) all.push_back(f);
    return all;
}

void ChipBlock::setState(const FileEditorState &state) {
    if (openPanelKeys() != shownPanels_) {
        rebuild();
        return;
    }
    for (OptionChip *chip : chips_) chip->refresh();
    for (AttachedPanel *panel : panels_) panel->setState(state);
}

// ---- FormCardSection --------------------------------------------------------------------------

FormCardSection::FormCardSection(EditorFormContextRef context, db::FormCard card, QWidget *parent)
    : QWidget(parent), context_(std::move(context)), card_(std::move(card)) {
    setObjectName(QStringLiteral("formCardSection"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    frame_ = new FormCardFrame(this);
    outer->addWidget(frame_);
    QVBoxLayout *column = frame_->column();
    const FileEditorState &state = context_->state();
    if (card_.stepperId.hasTarget())
        if (auto stepper = card_.stepperId.target()) stepper_ = *stepper;
    inputsOnly_ = sync::isInputsCard(card_) && !stepper_;
    if (inputsOnly_) {
        const auto inputs = card_.inputs.items();
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const InputAction action = i + 1 == inputs.size() ? InputAction::done : InputAction::next;
            auto *field = new FormInputField(context_, *inputs[i], action, frame_);
            column->addWidget(field);
            inputs_.push_back(field);
        }
    } else {
        TextOptions heading;
        heading.size = 18;
        heading.bold = true;
        heading.colour = AppColors::accentText;
        auto *title = new AppText(card_.title.value_or(QString()), heading, frame_);
        title->setObjectName(QStringLiteral("formCardTitle"));
        column->addWidget(title);
        const auto toggles = card_.toggles.items();
        if (!toggles.empty()) {
            chips_ = new ChipBlock(context_, toggles, sync::chipsPerRow(toggles), 12, frame_);
            column->addWidget(chips_);
        }
        if (stepper_) {
            const db::FormInput input = *stepper_;
            const int initial = int(sync::parseInteger(sync::editorFieldText(state.file(), state.selectedDistricts,
                                                                              input))
                                        .value_or(0));
            QPointer<FormCardSection> self(this);
            counter_ = new pickers::FormStepperCounter(editorInputLabel(input, state.tradeType), initial,
                                                       [self, input](int count) {
                                                           if (self && self->context_->send)
                                                               self->context_->send(
                                                                   FormFieldChanged{QString::number(count), input});
                                                       },
                                                       frame_);
            column->addSpacing(8);
            column->addWidget(counter_);
        }
    }
}

std::vector<FormInputField *> FormCardSection::fields() const {
    std::vector<FormInputField *> all = inputs_;
    if (chips_)
        for (FormInputField *f : chips_->fields()) all.push_back(f);
    return all;
}

void FormCardSection::setState(const FileEditorState &state) {
    for (FormInputField *f : inputs_) f->setState(state);
    if (chips_) chips_->setState(state);
    if (counter_ && stepper_) {
        const QString text = sync::editorFieldText(state.file(), state.selectedDistricts, *stepper_);
        counter_->setInitial(int(sync::parseInteger(text).value_or(0)));
    }
}

}  // namespace kelvaro::file_editor
