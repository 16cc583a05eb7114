/*
 * Builds the form once in the constructor, then repaints it from the holder's state. Taps become
 * events for the holder; its change signal comes back to `stateChanged`, which renders the state,
 * opens the picker its status names or leaves the page. A picker answers with another event, so
 * its choice also reaches the widgets through the state. Title and body text take a shorter path,
 * straight into the state's text controllers. The quick titles, date and time buttons exist for a
 * note alone, the chips and assign button for a task alone, so code that touches them has to check
 * the kind first.
 */
#include "features/shared/note_form/editor_page.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/color_utils.h"
#include "common/jalali.h"
#include "common/navigation.h"
#include "common/pickers/date_picker_sheet.h"
#include "common/pickers/jalali_time_picker.h"
#include "common/text_format.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/modal_route.h"
#include "common/widgets/multi_select_sheet.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/titled_page.h"
#include "features/shared/note_form/assignee_picker.h"

namespace kelvaro::note_form {

namespace {

const QString kSubmit = QStringLiteral("ثبت");
const QString kPickTime = QStringLiteral("انتخاب زمان");
const QString kPickDate = QStringLiteral("انتخاب تاریخ");
const QString kAssignTo = QStringLiteral("اختصاص به");
constexpr int kChipRows = 3;
constexpr int kChipGap = 3;

bool isNote(const EditorState &s) {
    return s.kind == EditorKind::note;
}

}  // namespace

QString reminderTimeText(std::int64_t millis) {
    return timeOfDayText(millis);
}

// ---- QuickTitleButton -----------------------------------------------------------------------

QuickTitleButton::QuickTitleButton(QString text, QWidget *parent) : Tappable(parent), text_(std::move(text)) {
    setFixedHeight(50);
    setMinimumWidth(60);
    setCursor(Qt::PointingHandCursor);
}

// `render` calls this for the six buttons each time it runs; the new colours are painted with the
// next paint event, which `update` asks for.
void QuickTitleButton::setColours(const QColor &fill, const QColor &text) {
    fill_ = fill;
    textColour_ = text;
    update();
}

void QuickTitleButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The fill is inset by 2 on each side because a widget cannot paint outside its own rectangle:
    // the shadow needs that margin.
    shape.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 10, 10);
    paintShadow(p, shape, 1);
    p.fillPath(shape, fill_);
    p.setPen(textColour_);
    p.setFont(appFont(16));
    p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignCenter, text_);
}

// ---- AssigneeChip ---------------------------------------------------------------------------

AssigneeChip::AssigneeChip(const db::User &user, const QColor &colour, std::function<void()> onRemove,
                           QWidget *parent)
    : QWidget(parent), fill_(scaledColor(colour, 0.9)) {
    setObjectName(QStringLiteral("assigneeChip"));
    // The contrast colour comes from the colour passed in, not from the 0.9 shade the chip is
    // filled with. The close button and the name share it.
    const QColor contrast = noteContrastColor(colorToHexString(colour, false));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 12, 2);
    row->setSpacing(10);
    RoundIconButtonOptions close;
    close.onTap = std::move(onRemove);
    close.radius = 15;
    close.width = 30;
    close.height = 30;
    close.colour = contrast;
    close.icon = AppIcon::close;
    close.iconSize = 18;
    close.iconColour = Qt::white;
    close_ = new RoundIconButton(close, this);
    close_->setObjectName(QStringLiteral("assigneeRemove"));
    row->addWidget(close_);
    TextOptions t;
    t.size = 20;
    t.colour = contrast;
    t.maxLines = 1;
    // A user with no full name gets an empty label; the chip is still there and can still be
    // removed.
    name_ = new AppText(user.fullName.value_or(QString()), t, this);
    name_->setObjectName(QStringLiteral("assigneeName"));
    row->addWidget(name_);
    setFixedHeight(38);
}

void AssigneeChip::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A radius of half the height rounds the ends into full half circles: 19 at the fixed height
    // of 38.
    shape.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.fillPath(shape, fill_);
}

// ---- EditorPage -----------------------------------------------------------------------------

EditorPage::EditorPage(EditorKind kind, EditorServices services, const QString &query, QWidget *parent)
    : QWidget(parent), holder_(std::make_unique<EditorHolder>(kind, std::move(services))) {
    const bool note = kind == EditorKind::note;
    const QString name = note ? QStringLiteral("note") : QStringLiteral("task");
    setObjectName(name + QStringLiteral("EditorPage"));
    setLayoutDirection(Qt::RightToLeft);
    // The start goes out before the page listens to the holder and before the widgets exist, so
    // the changes it makes at once reach the form through the `render` at the end of the
    // constructor. It also has to precede the page title and icon below, which depend on whether
    // the state has an id.
    holder_->add(EditorStarted{query});
    const EditorState &s = holder_->state();

    form_ = new NoteFormColumn;
    auto *column = new QVBoxLayout(form_->column());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    if (note) addQuickTitles(column);
    // The title field is handed the address of `titleBound_`, not its value. By reassigning that
    // member, `render` chooses which controller the typed title goes to.
    fields_ = addNoteFields(column, form_->column(), this,
                            {note ? QStringLiteral("یادداشت") : QStringLiteral("وظیفه"), name, &titleBound_,
                             [this](const QColor &c) { holder_->add(ColorChosen{c}); }});
    if (note) {
        addReminderRows(column);
    } else {
        addAssigneeRows(column);
    }

    AppButtonOptions saveOptions;
    saveOptions.height = 55;
    saveOptions.text = kSubmit;
    saveOptions.onTap = [this] { holder_->add(SaveRequested{}); };
    save_ = new AppButton(saveOptions, form_->column());
    save_->setObjectName(name + QStringLiteral("SaveButton"));
    column->addWidget(save_);
    column->addStretch(1);

    if (note) {
        scaffold_ = fillWithTitledPage(this, s.id ? kEditNoteTitle : kNewNoteTitle,
                                       s.id ? AppIcon::notebookEdit : AppIcon::notebook, form_);
    } else {
        scaffold_ = fillWithTitledPage(this, s.id ? kEditTaskTitle : kNewTaskTitle, AppIcon::notebookCheck, form_);
    }

    // Connected only after the rows are built, since `render` uses the fields, the save button and
    // the kind's own widgets without null checks.
    connect(holder_.get(), &StateHolderBase::stateChanged, this, &EditorPage::stateChanged);
    render(s);
}

EditorPage::~EditorPage() {
    // This body runs before the members are destroyed, so the holder is closed while it is still
    // whole; the `unique_ptr` deletes it afterwards.
    if (holder_) holder_->close();
}

void EditorPage::addQuickTitles(QVBoxLayout *column) {
    for (int row = 0; row < 2; ++row) {
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        // Row 0 takes the indices 0 to 2 and row 1 takes 3 to 5. The same index picks the text,
        // the slot in `quick_` and the number in the event, and `render` compares it with the
        // state's selection.
        for (int i = row * 3; i < row * 3 + 3; ++i) {
            auto *b = new QuickTitleButton(kQuickTitles[std::size_t(i)], form_->column());
            b->setObjectName(QStringLiteral("quickTitle%1").arg(i));
            b->onTap = [this, i] { holder_->add(QuickTitleChosen{i, kQuickTitles[std::size_t(i)]}); };
            quick_[std::size_t(i)] = b;
            line->addWidget(b, 1);
        }
        column->addLayout(line);
    }
}

void EditorPage::addReminderRows(QVBoxLayout *column) {
    TextOptions help;
    help.size = 16;
    help.alignment = Qt::AlignCenter;
    auto *helpText = new AppText(kReminderHelp, help, form_->column());
    helpText->setObjectName(QStringLiteral("noteReminderHelp"));
    helpText->setWordWrap(true);
    column->addWidget(helpText);

    // Date on the left, time on the right, whatever the page's direction.
    auto *when = new QWidget(form_->column());
    when->setLayoutDirection(Qt::LeftToRight);
    auto *whenRow = new QHBoxLayout(when);
    whenRow->setContentsMargins(0, 0, 0, 0);
    whenRow->setSpacing(10);
    AppButtonOptions dateOptions;
    dateOptions.height = 50;
    dateOptions.onTap = [this] { holder_->add(ReminderDateRequested{}); };
    date_ = new AppButton(dateOptions, when);
    date_->setObjectName(QStringLiteral("noteDateButton"));
    // The copy takes over the height and also the date button's tap handler, so the handler must
    // be replaced before the time button is made. Both buttons stay without text until `render`
    // fills them in.
    AppButtonOptions timeOptions = dateOptions;
    timeOptions.onTap = [this] { holder_->add(ReminderTimeRequested{}); };
    time_ = new AppButton(timeOptions, when);
    time_->setObjectName(QStringLiteral("noteTimeButton"));
    whenRow->addWidget(date_, 1);
    whenRow->addWidget(time_, 1);
    column->addWidget(when);
}

void EditorPage::addAssigneeRows(QVBoxLayout *column) {
    TextOptions label;
    label.size = 20;
    label.alignment = Qt::AlignCenter;
    auto *assignLabel = new AppText(kAssignTo, label, form_->column());
    assignLabel->setObjectName(QStringLiteral("taskAssignLabel"));
    column->addWidget(assignLabel);

    chipArea_ = new QScrollArea(form_->column());
    chipArea_->setObjectName(QStringLiteral("taskChipArea"));
    // Room for exactly three chips in a column: 3 × 38 for the chips plus 2 × 3 for the gaps is
    // 120. A change to the chip height, `kChipRows` or `kChipGap` has to be matched here, because
    // the vertical scroll bar is off.
    chipArea_->setFixedHeight(120);
    chipArea_->setFrameShape(QFrame::NoFrame);
    chipArea_->setWidgetResizable(true);
    chipArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this the scroll area's viewport and content would paint their own background over
    // the page colour.
    chipArea_->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    chipBox_ = new QWidget;
    auto *chipLine = new QHBoxLayout(chipBox_);
    chipLine->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QWidget(chipBox_);
    chipGrid_ = new QGridLayout(grid);
    chipGrid_->setContentsMargins(0, 0, 0, 0);
    chipGrid_->setSpacing(kChipGap);
    // The resizable scroll area stretches `chipBox_` to its own size. Top alignment and the
    // stretch after the grid take up the spare room, so a few chips stay together instead of being
    // spread out.
    chipLine->addWidget(grid, 0, Qt::AlignTop);
    chipLine->addStretch(1);
    chipArea_->setWidget(chipBox_);
    column->addWidget(chipArea_);

    AppButtonOptions assign;
    assign.height = 55;
    assign.text = kAssigneePickerTitle;
    assign.onTap = [this] { holder_->add(AssigneePickerRequested{}); };
    assign_ = new AppButton(assign, form_->column());
    assign_->setObjectName(QStringLiteral("taskAssignButton"));
    column->addWidget(assign_);
}

SearchDialog *EditorPage::openPicker() const {
    return picker_.data();
}

// The picker statuses and `close` skip `render`, so the form keeps its last look behind a dialog.
// A picker opens each time the signal arrives with its status, not only when the status is new.
void EditorPage::stateChanged() {
    const EditorState &s = holder_->state();
    switch (s.status) {
        case EditorStatus::open:
        case EditorStatus::normal:
            render(s);
            break;
        case EditorStatus::date:
            openDatePicker(s);
            break;
        case EditorStatus::time:
            openTimeDialog(s);
            break;
        case EditorStatus::assign:
            openAssigneePicker(s);
            break;
        case EditorStatus::close:
            // The flag is set before the call, so a further signal with the `close` status, even
            // one raised while the page is closing, does not ask for a second close.
            if (!left_) {
                left_ = true;
                closeHostingPage(this);
            }
            break;
    }
}

void EditorPage::openDatePicker(const EditorState &state) {
    // The sheet's callback can come when the page, and with it the holder, is gone. The `QPointer`
    // is null by then and the pick is dropped; the time dialog and the assignee sheet use the same
    // guard.
    QPointer<EditorHolder> holder(holder_.get());
    picker_ = pickers::showDatePickerSheet(this, kPickDate, pickers::DatePickerMode::day, state.alarm,
                                           [holder](qint64 day) {
                                               if (holder) holder->add(ReminderDatePicked{day});
                                           });
}

void EditorPage::openTimeDialog(const EditorState &state) {
    // The pending hour and minute live as long as the dialog.
    const QTime start = QDateTime::fromMSecsSinceEpoch(state.alarm).toLocalTime().time();
    auto pending = std::make_shared<QTime>(start.hour(), start.minute());
    QPointer<EditorHolder> holder(holder_.get());
    auto body = [pending, holder]() -> QWidget * {
        auto *box = new QWidget;
        auto *col = new QVBoxLayout(box);
        col->setContentsMargins(10, 0, 10, 10);
        pickers::TimePickerOptions o;
        o.entryMode = pickers::TimeEntryMode::dial;
        o.use24HourFormat = true;
        auto *picker = new pickers::JalaliTimePicker(*pending, o, box);
        picker->setObjectName(QStringLiteral("reminderTimePicker"));
        // Turning the dial changes only the shared `pending` value. The holder hears of it when
        // the button below is tapped, so a dialog dismissed another way leaves the alarm alone.
        picker->setOnTimeChanged([pending](QTime t) { *pending = QTime(t.hour(), t.minute()); });
        col->addWidget(picker, 0, Qt::AlignHCenter);
        col->addSpacing(20);
        AppButtonOptions choose;
        choose.height = 55;
        choose.text = kPickTime;
        choose.onTap = [box, pending, holder] {
            // The time is taken first, then the dialog is popped and the event sent last, so the
            // page reacts to the new time with the dialog already told to close.
            const QTime t = *pending;
            popNearestRoute(box);
            if (holder) holder->add(ReminderTimePicked{t.hour(), t.minute()});
        };
        auto *button = new AppButton(choose, box);
        button->setObjectName(QStringLiteral("reminderTimeChoose"));
        col->addWidget(button);
        return box;
    };
    picker_ = showFramedDialog(this, 550, kPickTime, AppIcon::timerSand, false, body);
}

void EditorPage::openAssigneePicker(const EditorState &state) {
    // The sheet ticks this list; only its submit hands the ticks back.
    auto options = std::make_shared<SelectOptions>(assigneeOptions(state.agencyUsers, state.assignees));
    QPointer<EditorHolder> holder(holder_.get());
    // The options were built from this same list. The submit handler keeps its own copy so that
    // ticks and users still match if the state gets another list while the sheet is open.
    const std::vector<db::User> users = state.agencyUsers;
    MultiSelectSheet sheet;
    sheet.options = options;
    sheet.title = kAssigneePickerTitle;
    sheet.icon = AppIcon::accountMultiple;
    sheet.offerSelectAll = true;
    sheet.singleChoice = false;
    sheet.onSubmit = [holder, options, users] {
        if (holder) holder->add(AssigneesChosen{tickedAssignees(*options, users)});
    };
    picker_ = showMultiSelectSheet(std::move(sheet), this);
}

// Writes the whole state into the widgets and may run at any moment while the user types. For that
// reason title and body are refilled only when their controller is a different object, not
// whenever their text may differ.
void EditorPage::render(const EditorState &s) {
    const bool started = s.status != EditorStatus::open;
    const QColor page = started ? s.color : QColor(0xFF, 0xFF, 0xFF);
    form_->setPageColor(page);
    if (isNote(s)) {
        for (int i = 0; i < 6; ++i) {
            // An empty optional equals no index, so with nothing selected all six buttons get the
            // lighter shade. For a page channel of 200 the plain button has 180 and the selected
            // one 140.
            const bool selected = s.selectedQuickTitle == i;
            quick_[std::size_t(i)]->setColours(scaledColor(page, selected ? 0.7 : 0.9),
                                               selected ? QColor(Qt::white) : AppColors::text);
        }
    }
    if (s.titleController != titleBound_) {
        // Unbinding comes first because the field's change callback writes through `titleBound_`.
        // Were it still set, a change reported by `setText` would put the new record's title into
        // the old controller.
        titleBound_.reset();
        fields_.title->setText(s.titleController ? s.titleController->text : QString());
        titleBound_ = s.titleController;
    }
    fields_.bodyBinding->bind(s.bodyController);
    fields_.colours->setSelectedColor(s.color);
    if (isNote(s)) {
        // Before the start is through, `alarm` may still be its default 0, which would show as a
        // date around the start of 1970; the buttons stay blank instead.
        date_->setText(started ? jalaliDateText(s.alarm) : QString());
        time_->setText(started ? reminderTimeText(s.alarm) : QString());
    } else {
        renderChips(s, page);
        // Assigning and saving appear and vanish together for a task. A note never enters this
        // branch, so its save button stays visible.
        const bool buttons = mayAssignAndSave(s);
        assign_->setVisible(buttons);
        save_->setVisible(buttons);
    }
    save_->setBusy(s.saving);
}

void EditorPage::renderChips(const EditorState &s, const QColor &page) {
    // The chips are rebuilt on each render, and a render can be the result of a tap on a chip's
    // own close button. `deleteLater` lets that handler return before its chip is destroyed.
    for (AssigneeChip *chip : chips_) chip->deleteLater();
    chips_.clear();
    // The old chips are already queued for deletion, so here the grid only has to let go of them.
    clearLayout(chipGrid_, LayoutWidgets::keep);
    QPointer<EditorHolder> holder(holder_.get());
    for (std::size_t i = 0; i < s.assignees.size(); ++i) {
        // The handler needs its own copy of the user: the vector it came from belongs to the
        // state, which the removal event changes.
        const db::User user = s.assignees[i];
        auto *chip = new AssigneeChip(
            user, page,
            [holder, user] {
                if (holder) holder->add(AssigneeRemoved{user});
            },
            chipGrid_->parentWidget());
        // Chips fill a column downwards before the next one starts: the fifth (i = 4) goes to row
        // 1, column 1. More assignees therefore make the grid wider, never taller than three rows.
        chipGrid_->addWidget(chip, int(i) % kChipRows, int(i) / kChipRows, Qt::AlignRight | Qt::AlignVCenter);
        chips_.push_back(chip);
    }
}

}  // namespace kelvaro::note_form
