/*
 * Builds the note form once and from then on follows the holder's state. Taps on the quick titles,
 * colours, date, time and save buttons become events for the holder, and each state it emits comes
 * back through stateChanged. There the status decides what happens: the form is redrawn, a date or
 * time picker opens, or the page closes. The pickers send the chosen value to the holder as an
 * event and do not touch the widgets themselves, so the date and time buttons change only through
 * render.
 */
#include "features/note_create/note_editor_page.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "common/jalali.h"
#include "common/navigation.h"
#include "common/pickers/date_picker_sheet.h"
#include "common/pickers/jalali_time_picker.h"
#include "common/text_format.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/titled_page.h"
#include "common/widgets/modal_route.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/text_fields.h"
#include "features/shared/note_form/note_form_parts.h"

namespace kelvaro::note_create {

namespace {

const QString kSubmit = QStringLiteral("ثبت");
const QString kPickTime = QStringLiteral("انتخاب زمان");
const QString kPickDate = QStringLiteral("انتخاب تاریخ");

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

void QuickTitleButton::setColours(const QColor &fill, const QColor &text) {
    fill_ = fill;
    textColour_ = text;
    update();
}

void QuickTitleButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The inset of 2 leaves room for the shadow, since a widget cannot paint outside its own
    // rectangle.
    shape.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 10, 10);
    paintShadow(p, shape, 1);
    p.fillPath(shape, fill_);
    p.setPen(textColour_);
    p.setFont(appFont(16));
    p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignCenter, text_);
}

// ---- NoteEditorPage -------------------------------------------------------------------------

NoteEditorPage::NoteEditorPage(NoteEditorServices services, const QString &query, QWidget *parent)
    : QWidget(parent), holder_(std::make_unique<NoteEditorStateHolder>(std::move(services))) {
    setObjectName(QStringLiteral("noteEditorPage"));
    setLayoutDirection(Qt::RightToLeft);
    // Sent before stateChanged is connected, so the first state reaches the widgets through the
    // explicit render at the end of the constructor. The title and icon below depend on the note
    // id that this start loads.
    holder_->add(NoteEditorStarted{query});
    const NoteEditorState &s = holder_->state();

    form_ = new note_form::NoteFormColumn;
    auto *column = new QVBoxLayout(form_->column());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    for (int row = 0; row < 2; ++row) {
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        // Row 0 holds titles 0 to 2 and row 1 holds 3 to 5. The same index selects the palette
        // colour in the holder and the highlighted button in render.
        for (int i = row * 3; i < row * 3 + 3; ++i) {
            auto *b = new QuickTitleButton(kQuickTitles[std::size_t(i)], form_->column());
            b->setObjectName(QStringLiteral("quickTitle%1").arg(i));
            b->onTap = [this, i] { holder_->add(QuickTitleChosen{i, kQuickTitles[std::size_t(i)]}); };
            quick_[std::size_t(i)] = b;
            line->addWidget(b, 1);
        }
        column->addLayout(line);
    }

    fields_ = note_form::addNoteFields(column, form_->column(), this,
                                       {QStringLiteral("یادداشت"), QStringLiteral("note"), &titleBound_,
                                        [this](const QColor &c) { holder_->add(NoteColorChosen{c}); }});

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
    // Copied from the date options so that both buttons keep the same height; only the tap
    // differs.
    AppButtonOptions timeOptions = dateOptions;
    timeOptions.onTap = [this] { holder_->add(ReminderTimeRequested{}); };
    time_ = new AppButton(timeOptions, when);
    time_->setObjectName(QStringLiteral("noteTimeButton"));
    whenRow->addWidget(date_, 1);
    whenRow->addWidget(time_, 1);
    column->addWidget(when);

    AppButtonOptions saveOptions;
    saveOptions.height = 55;
    saveOptions.text = kSubmit;
    saveOptions.onTap = [this] { holder_->add(NoteSaveRequested{}); };
    save_ = new AppButton(saveOptions, form_->column());
    save_->setObjectName(QStringLiteral("noteSaveButton"));
    column->addWidget(save_);
    column->addStretch(1);

    scaffold_ = fillWithTitledPage(this, s.noteId ? kEditNoteTitle : kNewNoteTitle,
                                   s.noteId ? AppIcon::notebookEdit : AppIcon::notebook, form_);

    // Connected only after the widgets exist, because render uses the form, fields, buttons and
    // quick titles without null checks.
    connect(holder_.get(), &StateHolderBase::stateChanged, this, &NoteEditorPage::stateChanged);
    render(s);
}

SearchDialog *NoteEditorPage::openPicker() const {
    return picker_.data();
}

NoteEditorPage::~NoteEditorPage() {
    // Closes the holder while the page's members still exist; the holder itself is destroyed after
    // this body.
    if (holder_) holder_->close();
}

// A state with the status date or time opens a picker and skips render. The holder therefore
// returns to normal with the picked value, which redraws the buttons and keeps later changes from
// opening the picker again.
void NoteEditorPage::stateChanged() {
    const NoteEditorState &s = holder_->state();
    switch (s.status) {
        case NoteCreateStatus::open:
        case NoteCreateStatus::normal:
            render(s);
            break;
        case NoteCreateStatus::date: {
            // The sheet's callback holds a guarded pointer, so a day chosen after the holder is
            // gone has no effect.
            QPointer<NoteEditorStateHolder> holder(holder_.get());
            picker_ = pickers::showDatePickerSheet(this, kPickDate, pickers::DatePickerMode::day, s.alarm,
                                                   [holder](qint64 day) {
                                                       if (holder) holder->add(ReminderDatePicked{day});
                                                   });
            break;
        }
        case NoteCreateStatus::time:
            openTimeDialog(s);
            break;
        case NoteCreateStatus::close:
            // left_ makes the page ask to be closed only once, even if another state arrives with
            // the status close.
            if (!left_) {
                left_ = true;
                closeHostingPage(this);
            }
            break;
    }
}

void NoteEditorPage::openTimeDialog(const NoteEditorState &state) {
    // The pending hour and minute live as long as the dialog.
    const QTime start = QDateTime::fromMSecsSinceEpoch(state.alarm).toLocalTime().time();
    // Only hour and minute are carried: an alarm at 14:30:15 starts the dial at 14:30, and
    // reminderWithTime later takes the 15 seconds from the alarm again.
    auto pending = std::make_shared<QTime>(start.hour(), start.minute());
    QPointer<NoteEditorStateHolder> holder(holder_.get());
    auto body = [pending, holder]() -> QWidget * {
        auto *box = new QWidget;
        auto *col = new QVBoxLayout(box);
        col->setContentsMargins(10, 0, 10, 10);
        pickers::TimePickerOptions o;
        o.entryMode = pickers::TimeEntryMode::dial;
        o.use24HourFormat = true;
        auto *picker = new pickers::JalaliTimePicker(*pending, o, box);
        picker->setObjectName(QStringLiteral("reminderTimePicker"));
        picker->setOnTimeChanged([pending](QTime t) { *pending = QTime(t.hour(), t.minute()); });
        col->addWidget(picker, 0, Qt::AlignHCenter);
        col->addSpacing(20);
        AppButtonOptions choose;
        choose.height = 55;
        choose.text = kPickTime;
        // Turning the dial changes just the pending time; the holder hears of it on this tap. A
        // dialog dismissed in another way sends no event, and the alarm stays as it was.
        choose.onTap = [box, pending, holder] {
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

void NoteEditorPage::render(const NoteEditorState &s) {
    // While the status is open, the note's colour and alarm have not been loaded, so the page is
    // white and the date and time buttons are blank.
    const QColor page = s.status == NoteCreateStatus::open ? QColor(0xFF, 0xFF, 0xFF) : s.color;
    form_->setPageColor(page);
    for (int i = 0; i < 6; ++i) {
        const bool selected = s.selectedQuickTitle == i;
        // The fills are scaled from the page colour, 0.7 for the selected title and 0.9 for the
        // others, so they change along with the note's colour.
        quick_[std::size_t(i)]->setColours(note_form::scaledColor(page, selected ? 0.7 : 0.9),
                                           selected ? QColor(Qt::white) : AppColors::text);
    }
    // The text is replaced only when the controller object changes, so an ordinary redraw, such as
    // after a colour choice, does not disturb typing. The old controller is released before
    // setText so that the new text is not tied to it, and the new one is bound afterwards.
    if (s.titleController != titleBound_) {
        titleBound_.reset();
        fields_.title->setText(s.titleController ? s.titleController->text : QString());
        titleBound_ = s.titleController;
    }
    fields_.bodyBinding->bind(s.bodyController);
    fields_.colours->setSelectedColor(s.color);
    const bool started = s.status != NoteCreateStatus::open;
    date_->setText(started ? jalaliDateText(s.alarm) : QString());
    time_->setText(started ? reminderTimeText(s.alarm) : QString());
    save_->setBusy(s.saving);
}

}  // namespace kelvaro::note_create
