/*
 * Lays out and runs a time picker whose whole state is one selected time, an entry mode and a dial
 * mode. The content is rebuilt from scratch when the entry mode changes, and otherwise refresh()
 * copies the state into whichever parts exist. Header tiles, day period buttons, dial and typed
 * fields all send a new time through handleTimeChanged(), which stores it, refreshes the parts and
 * then notifies the outside. Part pointers are null while their part is not built, so code shared
 * by both modes has to test them first.
 */
#include "common/pickers/jalali_time_picker.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/pickers/picker_style.h"

namespace kelvaro::pickers {
namespace {

const char *const kHourSelection = "انتخاب ساعت";
const char *const kMinuteSelection = "انتخاب دقیقه";
const char *const kAm = "ق.ظ";
const char *const kPm = "ب.ظ";

// Maps 0–23 to the 1–12 of a 12-hour clock: 0 and 12 both give 12, 13 gives 1 and 23 gives 11. The
// day period is lost here, so callers take it from the original hour.
int hourOfPeriod(int hour) {
    return hour % 12 == 0 ? 12 : hour % 12;
}

// The pixmap has 48 device pixels at ratio 2, so all drawing below uses a 24 by 24 coordinate
// space. The ratio has to be set before the painter opens on the pixmap for those coordinates to
// hold.
QPixmap keyboardGlyph(const QColor &color) {
    QPixmap pixmap(48, 48);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.8));
    painter.drawRoundedRect(QRectF(2, 6, 20, 13), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Two rows of five keys: the columns start at x = 4.5 and the last at 4.5 + 4 × 3.3 = 17.7,
    // ending at 19.5, inside the outline that runs from 2 to 22.
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 5; ++c) {
            painter.drawRect(QRectF(4.5 + c * 3.3, 8.5 + r * 3, 1.8, 1.8));
        }
    }
    painter.drawRect(QRectF(7, 15, 10, 1.8));
    return pixmap;
}

// Uses the same 24 by 24 coordinate space as keyboardGlyph(), so both icons fill the switch
// button's 24 pixel icon size equally. Both hands start at the centre (12, 12) of the 18 wide
// circle.
QPixmap clockGlyph(const QColor &color) {
    QPixmap pixmap(48, 48);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QRectF(3, 3, 18, 18));
    painter.drawLine(QPointF(12, 12), QPointF(12, 7));
    painter.drawLine(QPointF(12, 12), QPointF(15.5, 14));
    return pixmap;
}

// One half of DayPeriodControl. It adds no signals of its own and relies on the inherited
// clicked(), so it needs no meta-object and can stay local to this file.
class PeriodButton : public QAbstractButton {
public:
    PeriodButton(const QString &text, QWidget *parent) : QAbstractButton(parent) {
        setText(text);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    QSize sizeHint() const override { return {52, 40}; }
    QSize minimumSizeHint() const override { return {40, 30}; }
    void setSelected(bool selected) {
        selected_ = selected;
        // setChecked() has no effect on a button that is not checkable, so this has to come first.
        // The checked state serves those who query the button, while painting goes by selected_.
        setCheckable(true);
        setChecked(selected);
        update();
    }
    bool selected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent *) override {
        const PickerPalette &p = pickerPalette();
        QPainter painter(this);
        // An unselected button paints no background, which lets the divider colour that
        // DayPeriodControl fills itself with show through.
        if (selected_) {
            painter.fillRect(rect(), p.fieldFill);
        }
        painter.setFont(pickerFont(18));
        painter.setPen(p.secondaryText);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool selected_ = false;
};

}  // namespace

// Names the two 12-hour forms and counts every other value as 24-hour, so a format added to the
// enum is 24-hour unless it is listed here. The answer decides the hour text, the dial's hours and
// whether a day period control is built.
bool isTwentyFourHour(TimeFormat format) {
    return format != TimeFormat::h_colon_mm_space_a && format != TimeFormat::a_space_h_colon_mm;
}

// ---- TimeControlTile ----

TimeControlTile::TimeControlTile(QWidget *parent) : QAbstractButton(parent), fill_(pickerPalette().divider) {
    setFixedHeight(80);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    fillAnimation_ = new QVariantAnimation(this);
    fillAnimation_->setDuration(200);
    connect(fillAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        fill_ = v.value<QColor>();
        update();
    });
}

// Fades the fill between the two palette colours. Repeated calls with the same value return early,
// which matters because refresh() calls this on each time change and would otherwise restart the
// fade.
void TimeControlTile::setSelected(bool selected) {
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    const QColor target = selected ? pickerPalette().fieldFill : pickerPalette().divider;
    // A tile that is not on screen takes its final colour at once, so the picker does not open in
    // the middle of a fade.
    if (!isVisible()) {
        fill_ = target;
        update();
        return;
    }
    fillAnimation_->stop();
    // Starting from the current fill rather than from a palette colour keeps the colour continuous
    // when the selection flips back before the 200 ms are over.
    fillAnimation_->setStartValue(fill_);
    fillAnimation_->setEndValue(target);
    fillAnimation_->start();
}

void TimeControlTile::paintEvent(QPaintEvent *) {
    const PickerPalette &p = pickerPalette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill_);
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
    painter.setFont(pickerFont(18));
    painter.setPen(p.secondaryText);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void TimeControlTile::keyPressEvent(QKeyEvent *event) {
    // The arrow keys stand for the increase and decrease actions of assistive technology.
    if (event->key() == Qt::Key_Up) {
        emit increaseRequested();
    } else if (event->key() == Qt::Key_Down) {
        emit decreaseRequested();
    } else {
        // Other keys keep the button's own handling, so Space still clicks the tile and switches
        // the dial mode.
        QAbstractButton::keyPressEvent(event);
    }
}

// ---- DayPeriodControl ----

DayPeriodControl::DayPeriodControl(bool stacked, QWidget *parent) : QWidget(parent) {
    QBoxLayout *layout = stacked ? static_cast<QBoxLayout *>(new QVBoxLayout(this))
                                 : static_cast<QBoxLayout *>(new QHBoxLayout(this));
    layout->setContentsMargins(0, 0, 0, 0);
    // The one pixel gap lets the control's own background, set to the divider colour below, show
    // as a line between the buttons.
    layout->setSpacing(1);
    am_ = new PeriodButton(QString::fromUtf8(kAm), this);
    pm_ = new PeriodButton(QString::fromUtf8(kPm), this);
    layout->addWidget(am_, 1);
    layout->addWidget(pm_, 1);
    if (stacked) {
        // The stacked form is 80 high, the fixed height of TimeControlTile and HourMinuteField, so
        // it lines up beside either of them.
        setFixedSize(52, 80);
    } else {
        setFixedHeight(40);
    }
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pickerPalette().divider);
    setPalette(pal);
    connect(am_, &QAbstractButton::clicked, this, [this] { emit periodTapped(false); });
    connect(pm_, &QAbstractButton::clicked, this, [this] { emit periodTapped(true); });
}

// Sets both buttons from one flag, so exactly one of them is selected. The casts hold because the
// constructor fills am_ and pm_ with PeriodButton objects; the header declares them by the base
// class as PeriodButton is local to this file.
void DayPeriodControl::setAfterNoon(bool afterNoon) {
    static_cast<PeriodButton *>(am_)->setSelected(!afterNoon);
    static_cast<PeriodButton *>(pm_)->setSelected(afterNoon);
}

// ---- HourMinuteField ----

HourMinuteField::HourMinuteField(QWidget *parent) : QLineEdit(parent) {
    setFixedHeight(80);
    setMaxLength(2);
    setAlignment(Qt::AlignCenter);
    setInputMethodHints(Qt::ImhDigitsOnly);
    setFont(pickerFont(28));
    restyle();
}

void HourMinuteField::setHintValue(const QString &hint) {
    hint_ = hint;
    restyle();
}

void HourMinuteField::setError(bool error) {
    error_ = error;
    restyle();
}

void HourMinuteField::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    restyle();
}

void HourMinuteField::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    restyle();
}

// Derives the whole look from focus, error_ and hint_, so each change of one of them has to end
// here. The focus handlers call the base class first and then this.
void HourMinuteField::restyle() {
    const PickerPalette &p = pickerPalette();
    const bool focused = hasFocus();
    setPlaceholderText(focused ? QString() : hint_);
    QColor fill = p.foreground;
    fill.setAlphaF(focused ? 0.0 : 0.12);
    // An error outranks focus: a focused field with a wrong value keeps the error colour on its
    // border.
    QColor border = error_ ? p.error : (focused ? p.accent : QColor(Qt::transparent));
    QColor hint = p.foreground;
    hint.setAlphaF(0.36);
    setStyleSheet(QStringLiteral("QLineEdit{background:%1;border:2px solid %2;border-radius:4px;color:%3;}")
                      .arg(fill.name(QColor::HexArgb), border.name(QColor::HexArgb), p.text.name()));
    QPalette pal = palette();
    // The style sheet above sets background, border and text colour only, so the paler hint colour
    // goes in through the palette.
    pal.setColor(QPalette::PlaceholderText, hint);
    setPalette(pal);
}

// ---- JalaliTimePicker ----

JalaliTimePicker::JalaliTimePicker(QTime initialTime, TimePickerOptions options, QWidget *parent)
    : QWidget(parent),
      format_(options.format
                  ? *options.format
                  : (options.use24HourFormat ? TimeFormat::HH_colon_mm : TimeFormat::h_colon_mm_space_a)),
      use24Preference_(options.use24HourFormat),
      enlarged_(options.enlargedTapTargets),
      helpText_(options.helpText),
      entryMode_(options.entryMode),
      selected_(QTime(initialTime.hour(), initialTime.minute())) {
    if (options.orientation) {
        orientation_ = *options.orientation;
    } else {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->size() : QSize(800, 600);
        orientation_ = size.width() > size.height() ? Qt::Horizontal : Qt::Vertical;
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    sizeAnimation_ = new QVariantAnimation(this);
    sizeAnimation_->setDuration(200);
    sizeAnimation_->setEasingCurve(cubicCurve(0.42, 0, 1, 1));
    connect(sizeAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { setFixedSize(v.toSize()); });
    // The first size is set directly, so only later changes of the entry mode are animated.
    // targetSize() reads orientation_, which therefore has to be settled above.
    setFixedSize(targetSize());
    rebuild();
}

// Gives the outer size for the current entry mode. Only the dial depends on orientation and on
// enlarged tap targets, which add 12 to its height (304 to 316, or 484 to 496); the typed form is
// 328 by 226 in both orientations.
QSize JalaliTimePicker::targetSize() const {
    // Text is not scaled here, so the text scale is 1.
    switch (entryMode_) {
        case TimeEntryMode::dial:
        case TimeEntryMode::dialOnly:
            if (orientation_ == Qt::Horizontal) {
                return {528, enlarged_ ? 316 : 304};
            }
            return {328, enlarged_ ? 496 : 484};
        case TimeEntryMode::input:
        case TimeEntryMode::inputOnly:
            return {328, 226};
    }
    return {328, 484};
}

bool JalaliTimePicker::resizing() const {
    return sizeAnimation_->state() == QAbstractAnimation::Running;
}

// Runs from the present size to the target of the current entry mode, so entryMode_ has to be
// changed before this is called. Taking size() as the start lets a second switch during the
// animation carry on from where the frame stands.
void JalaliTimePicker::animateSize() {
    sizeAnimation_->stop();
    sizeAnimation_->setStartValue(size());
    sizeAnimation_->setEndValue(targetSize());
    sizeAnimation_->start();
}

// For nine in the morning the 12-hour forms and H_colon_mm give "9", and the remaining 24-hour
// forms give "09". Midnight reads "12" in a 12-hour form and "0" or "00" in a 24-hour one.
QString JalaliTimePicker::hourText(QTime time) const {
    if (!use24HourDials()) {
        return QString::number(hourOfPeriod(time.hour()));
    }
    if (format_ == TimeFormat::H_colon_mm) {
        return QString::number(time.hour());
    }
    return QStringLiteral("%1").arg(time.hour(), 2, 10, QLatin1Char('0'));
}

QString JalaliTimePicker::minuteText(QTime time) const {
    return QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString JalaliTimePicker::separatorText() const {
    if (format_ == TimeFormat::HH_dot_mm) {
        return QStringLiteral(".");
    }
    if (format_ == TimeFormat::frenchCanadian) {
        return QStringLiteral("h");
    }
    return QStringLiteral(":");
}

void JalaliTimePicker::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The time is announced on the first show only; hiding and showing the picker again stays
    // silent.
    if (!announcedOnce_) {
        announcedOnce_ = true;
        QString spoken = hourText(selected_) + separatorText() + minuteText(selected_);
        if (!use24HourDials()) {
            spoken += QLatin1Char(' ') + QString::fromUtf8(selected_.hour() < 12 ? kAm : kPm);
        }
        emit announced(spoken);
        // lastAnnounced_ starts empty, which differs from any mode, so the first show also names
        // the active dial mode unless handleDialModeChanged() has already announced that same
        // mode.
        if (lastAnnounced_ != dialMode_) {
            lastAnnounced_ = dialMode_;
            emit announced(
                QString::fromUtf8(dialMode_ == TimeDialMode::hour ? kHourSelection : kMinuteSelection));
        }
    }
}

// The single place where selected_ changes after construction. Seconds are dropped, and the parts
// are refreshed before the signal and the callback go out, so listeners find the picker already
// showing the new time. It does not compare with the old time: callers that want silence for an
// unchanged value check it themselves, as saveForm() and tapDayPeriod() do.
void JalaliTimePicker::handleTimeChanged(QTime time) {
    selected_ = QTime(time.hour(), time.minute());
    refresh();
    emit timeChanged(selected_);
    if (onTimeChanged_) {
        onTimeChanged_(selected_);
    }
}

// Pressing the tile of the mode announced last refreshes the parts but does not repeat the
// announcement.
void JalaliTimePicker::handleDialModeChanged(TimeDialMode mode) {
    dialMode_ = mode;
    if (lastAnnounced_ != mode) {
        lastAnnounced_ = mode;
        emit announced(QString::fromUtf8(mode == TimeDialMode::hour ? kHourSelection : kMinuteSelection));
    }
    refresh();
}

// Switches between dial and input; the dialOnly and inputOnly modes return without any change. The
// dial mode is untouched, so coming back to the dial shows the hour or minute face that was left.
void JalaliTimePicker::toggleEntryMode() {
    if (entryMode_ == TimeEntryMode::dial) {
        entryMode_ = TimeEntryMode::input;
    } else if (entryMode_ == TimeEntryMode::input) {
        // Typed values that were never submitted with Return are taken over here. It has to happen
        // before rebuild(), which clears the field pointers.
        saveForm();
        entryMode_ = TimeEntryMode::dial;
    } else {
        return;
    }
    rebuild();
    animateSize();
}

// Wraps without carrying into the day period. In a 12-hour form 11 in the morning becomes (11 + 1)
// % 12 = 0, which is 12 of the same period, and hour 23 becomes 0 + 12 = 12. In a 24-hour form 23
// goes to 0.
void JalaliTimePicker::increaseHour() {
    const int h = selected_.hour();
    const int next = use24HourDials() ? (h + 1) % 24 : (hourOfPeriod(h) + 1) % 12 + (h >= 12 ? 12 : 0);
    handleTimeChanged(QTime(next, selected_.minute()));
}

// Adds 23 or 11 instead of subtracting 1, so the remainder never sees a negative number. In a
// 12-hour form hour 12 gives (12 + 11) % 12 + 12 = 23, staying after noon; in a 24-hour form 0
// gives 23.
void JalaliTimePicker::decreaseHour() {
    const int h = selected_.hour();
    const int next = use24HourDials() ? (h + 23) % 24 : (hourOfPeriod(h) + 11) % 12 + (h >= 12 ? 12 : 0);
    handleTimeChanged(QTime(next, selected_.minute()));
}

// Minute 59 wraps to 0 and the hour stays as it is; decreaseMinute() mirrors this, going from 0 to
// 59 by adding 59.
void JalaliTimePicker::increaseMinute() {
    handleTimeChanged(QTime(selected_.hour(), (selected_.minute() + 1) % 60));
}

void JalaliTimePicker::decreaseMinute() {
    handleTimeChanged(QTime(selected_.hour(), (selected_.minute() + 59) % 60));
}

void JalaliTimePicker::tapDayPeriod(bool afterNoon) {
    const bool isAfterNoon = selected_.hour() >= 12;
    // The buttons report each tap, including one on the period already active. Without this check
    // such a tap would move the time by twelve hours.
    if (afterNoon == isAfterNoon) {
        return;
    }
    emit announced(QString::fromUtf8(afterNoon ? kPm : kAm));
    // Adding 12 modulo 24 flips the period in both directions: 3 becomes 15, 15 becomes 3 and 0
    // becomes 12.
    handleTimeChanged(QTime((selected_.hour() + 12) % 24, selected_.minute()));
}

DayPeriodControl *JalaliTimePicker::makeDayPeriod(bool stacked, QWidget *parent) {
    auto *control = new DayPeriodControl(stacked, parent);
    control->setAfterNoon(selected_.hour() >= 12);
    connect(control, &DayPeriodControl::periodTapped, this, &JalaliTimePicker::tapDayPeriod);
    return control;
}

// Builds the help text and the two time tiles, and in 12-hour forms the day period control.
// dayPeriod_ is assigned only in those forms, so in 24-hour forms it keeps the null that rebuild()
// gave it.
QWidget *JalaliTimePicker::buildHeader(QWidget *parent) {
    auto *header = new QWidget(parent);
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(24, 16, 24, 0);
    column->setSpacing(0);
    auto *help = new QLabel(helpText_, header);
    help->setFont(pickerFont(14));
    column->addWidget(help);

    auto *row = new QWidget(header);
    // 96 is the tile's fixed height of 80 plus the margins of 8 above and below.
    row->setFixedHeight(96);
    // A time reads left to right whatever the page's direction.
    row->setLayoutDirection(Qt::LeftToRight);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 8, 0, 8);
    rowLayout->setSpacing(0);
    hourControl_ = new TimeControlTile(row);
    minuteControl_ = new TimeControlTile(row);
    auto *separator = new QLabel(separatorText(), row);
    separator->setFont(pickerFont(32));
    separator->setContentsMargins(6, 0, 6, 0);
    separator->setAccessibleName(QString());
    rowLayout->addWidget(hourControl_, 1);
    rowLayout->addWidget(separator);
    rowLayout->addWidget(minuteControl_, 1);
    connect(hourControl_, &QAbstractButton::clicked, this,
            [this] { handleDialModeChanged(TimeDialMode::hour); });
    connect(minuteControl_, &QAbstractButton::clicked, this,
            [this] { handleDialModeChanged(TimeDialMode::minute); });
    connect(hourControl_, &TimeControlTile::increaseRequested, this, &JalaliTimePicker::increaseHour);
    connect(hourControl_, &TimeControlTile::decreaseRequested, this, &JalaliTimePicker::decreaseHour);
    connect(minuteControl_, &TimeControlTile::increaseRequested, this, &JalaliTimePicker::increaseMinute);
    connect(minuteControl_, &TimeControlTile::decreaseRequested, this, &JalaliTimePicker::decreaseMinute);

    const bool periodFirst = format_ == TimeFormat::a_space_h_colon_mm;
    if (use24HourDials()) {
        // Three arrangements follow: the tiles alone for 24-hour forms, the day period above or
        // below the tiles when horizontal, and a stacked control beside them when vertical.
        column->addWidget(row);
    } else if (orientation_ == Qt::Horizontal) {
        dayPeriod_ = makeDayPeriod(false, header);
        column->addWidget(periodFirst ? static_cast<QWidget *>(dayPeriod_) : row);
        column->addSpacing(8);
        column->addWidget(periodFirst ? row : static_cast<QWidget *>(dayPeriod_));
    } else {
        auto *outer = new QWidget(header);
        // Fixes the direction so that the widget added first is on the left, which makes
        // periodFirst mean the same on a right-to-left page.
        outer->setLayoutDirection(Qt::LeftToRight);
        auto *outerLayout = new QHBoxLayout(outer);
        outerLayout->setContentsMargins(0, 0, 0, 0);
        outerLayout->setSpacing(12);
        dayPeriod_ = makeDayPeriod(true, outer);
        if (periodFirst) {
            outerLayout->addWidget(dayPeriod_);
            outerLayout->addWidget(row, 1);
        } else {
            outerLayout->addWidget(row, 1);
            outerLayout->addWidget(dayPeriod_);
        }
        column->addWidget(outer);
    }
    column->addStretch(1);
    if (orientation_ == Qt::Horizontal) {
        // Half of the 528 wide horizontal frame; the dial takes the other half.
        header->setFixedWidth(264);
    }
    return header;
}

QWidget *JalaliTimePicker::buildInputForm(QWidget *parent) {
    auto *form = new QWidget(parent);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(0);
    auto *help = new QLabel(helpText_, form);
    help->setFont(pickerFont(14));
    column->addWidget(help);
    column->addSpacing(16);

    auto *outer = new QWidget(form);
    outer->setLayoutDirection(Qt::LeftToRight);
    auto *outerLayout = new QHBoxLayout(outer);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    outerLayout->setSpacing(12);

    // Builds one field with its caption and hands both back through the reference parameters, so
    // the same code fills the hour and the minute members. The field starts 8 below the top of its
    // box.
    auto makeColumn = [&](HourMinuteField *&field, QWidget *&label, const char *title) {
        auto *box = new QWidget(outer);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->setSpacing(0);
        boxLayout->addSpacing(8);
        field = new HourMinuteField(box);
        boxLayout->addWidget(field);
        boxLayout->addSpacing(8);
        auto *text = new QLabel(QString::fromUtf8(title), box);
        text->setAlignment(Qt::AlignCenter);
        text->setFixedHeight(20);
        boxLayout->addWidget(text);
        label = text;
        return box;
    };
    auto *row = new QWidget(outer);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    rowLayout->addWidget(makeColumn(hourField_, hourLabel_, "ساعت"), 1, Qt::AlignTop);
    auto *separator = new QLabel(separatorText(), row);
    separator->setFont(pickerFont(32));
    // The height of 80 and the top margin of 8 below repeat the field's own, so the separator is
    // centred on the typed digits and not on field and caption together.
    separator->setFixedHeight(80);
    separator->setContentsMargins(6, 0, 6, 0);
    auto *sepBox = new QVBoxLayout;
    sepBox->setContentsMargins(0, 8, 0, 0);
    sepBox->addWidget(separator);
    sepBox->addStretch(1);
    rowLayout->addLayout(sepBox);
    rowLayout->addWidget(makeColumn(minuteField_, minuteLabel_, "دقیقه"), 1, Qt::AlignTop);

    const bool periodFirst = format_ == TimeFormat::a_space_h_colon_mm;
    if (!use24HourDials()) {
        dayPeriod_ = makeDayPeriod(true, outer);
        if (periodFirst) {
            outerLayout->addWidget(dayPeriod_, 0, Qt::AlignTop);
        }
        outerLayout->addWidget(row, 1);
        if (!periodFirst) {
            outerLayout->addWidget(dayPeriod_, 0, Qt::AlignTop);
        }
    } else {
        outerLayout->addWidget(row, 1);
    }
    column->addWidget(outer);

    errorLabel_ = new QLabel(QStringLiteral("زمان معتبر نیست."), form);
    errorLabel_->setStyleSheet(QStringLiteral("color:%1;").arg(pickerPalette().error.name()));
    // Hidden until a check fails; updateErrorLine() then shows it in place of the captions under
    // the fields.
    errorLabel_->setVisible(false);
    column->addSpacing(2);
    column->addWidget(errorLabel_);
    column->addStretch(1);

    // The text is written only here. Later refreshes change just the hint, so they never overwrite
    // what is being typed.
    hourField_->setText(hourText(selected_));
    minuteField_->setText(minuteText(selected_));
    connect(hourField_, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Focus moves on only after two characters that make a valid hour. "1" waits, as it may
        // become "12", and "13" moves on only when the 24-hour preference is set. textEdited
        // reports typing, not setText().
        if (text.size() == 2 && parseHour(text)) {
            minuteField_->setFocus();
        }
    });
    connect(hourField_, &QLineEdit::returnPressed, this, &JalaliTimePicker::submitHour);
    connect(minuteField_, &QLineEdit::returnPressed, this, &JalaliTimePicker::submitMinute);
    return form;
}

QWidget *JalaliTimePicker::buildSwitchRow(QWidget *parent) {
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 0, 10, 0);
    // The previous button belongs to the content being replaced. In dialOnly and inputOnly modes
    // none takes its place and the pointer stays null, while the row itself is still returned.
    switchButton_ = nullptr;
    if (entryMode_ == TimeEntryMode::dial || entryMode_ == TimeEntryMode::input) {
        switchButton_ = new QToolButton(row);
        switchButton_->setAutoRaise(true);
        switchButton_->setIconSize(QSize(24, 24));
        switchButton_->setCursor(Qt::PointingHandCursor);
        const QColor color = pickerPalette().secondaryText;
        // Icon and tip describe the mode a click leads to, not the one showing.
        if (entryMode_ == TimeEntryMode::dial) {
            switchButton_->setIcon(QIcon(keyboardGlyph(color)));
            switchButton_->setToolTip(QStringLiteral("تغییر به حالت ورود دستی"));
        } else {
            switchButton_->setIcon(QIcon(clockGlyph(color)));
            switchButton_->setToolTip(QStringLiteral("تغییر به حالت انتخاب از ساعت"));
        }
        switchButton_->setAccessibleName(switchButton_->toolTip());
        connect(switchButton_, &QToolButton::clicked, this, &JalaliTimePicker::toggleEntryMode);
        layout->addWidget(switchButton_);
    }
    layout->addStretch(1);
    return row;
}

// Replaces the content with the parts of the current entry mode. It runs once from the constructor
// and again for each switch of the entry mode.
void JalaliTimePicker::rebuild() {
    // The entry-mode switch just pressed sits in this content: it goes once its click is over.
    retireWidget(content_, this);
    // The builders below set only the pointers of the parts they create. Clearing all of them
    // first keeps refresh() and the accessors from reaching widgets of the retired content.
    dial_ = nullptr;
    hourControl_ = minuteControl_ = nullptr;
    dayPeriod_ = nullptr;
    hourField_ = minuteField_ = nullptr;
    hourLabel_ = minuteLabel_ = nullptr;
    errorLabel_ = nullptr;
    content_ = new QWidget(this);
    auto *column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool dialShown = entryMode_ == TimeEntryMode::dial || entryMode_ == TimeEntryMode::dialOnly;
    if (dialShown) {
        QWidget *header = buildHeader(content_);
        dial_ = new TimeDial(selected_, dialMode_, use24HourDials(), content_);
        connect(dial_, &TimeDial::timeChanged, this, &JalaliTimePicker::handleTimeChanged);
        connect(dial_, &TimeDial::announced, this, &JalaliTimePicker::announced);
        connect(dial_, &TimeDial::hourChosen, this, [this] {
            // Straight on to the minutes: no announcement here.
            dialMode_ = TimeDialMode::minute;
            refresh();
        });
        auto *dialBox = new QWidget(content_);
        auto *dialLayout = new QHBoxLayout(dialBox);
        if (orientation_ == Qt::Horizontal) {
            dialLayout->setContentsMargins(24, 24, 24, 24);
            auto *row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(header);
            row->addWidget(dialBox, 1);
            column->addLayout(row, 1);
        } else {
            dialLayout->setContentsMargins(36, 24, 36, 24);
            column->addWidget(header);
            column->addWidget(dialBox, 1);
        }
        dialLayout->addWidget(dial_);
        column->addWidget(buildSwitchRow(content_));
    } else {
        // The frame for typed entry is only 226 high, so the form and the switch row sit in a
        // scroll area that takes up whatever does not fit.
        auto *scroll = new QScrollArea(content_);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *inner = new QWidget(scroll);
        auto *innerLayout = new QVBoxLayout(inner);
        innerLayout->setContentsMargins(0, 0, 0, 0);
        innerLayout->setSpacing(0);
        innerLayout->addWidget(buildInputForm(inner));
        innerLayout->addWidget(buildSwitchRow(inner));
        scroll->setWidget(inner);
        column->addWidget(scroll);
    }
    layout()->addWidget(content_);
    content_->show();
    // The new tiles and fields still lack their texts, selection and hints, which refresh()
    // supplies from the stored state.
    refresh();
}

// Pushes the stored state into the parts that exist. The tiles are built as a pair and so are the
// fields, so testing the hour part covers the minute part too.
void JalaliTimePicker::refresh() {
    if (hourControl_) {
        hourControl_->setText(hourText(selected_));
        hourControl_->setAccessibleName(hourText(selected_));
        hourControl_->setAccessibleDescription(QString::fromUtf8(kHourSelection));
        hourControl_->setSelected(dialMode_ == TimeDialMode::hour);
        minuteControl_->setText(minuteText(selected_));
        minuteControl_->setAccessibleName(minuteText(selected_));
        minuteControl_->setAccessibleDescription(QString::fromUtf8(kMinuteSelection));
        minuteControl_->setSelected(dialMode_ == TimeDialMode::minute);
    }
    if (dial_) {
        dial_->setMode(dialMode_);
        dial_->setSelectedTime(selected_);
    }
    if (dayPeriod_) {
        dayPeriod_->setAfterNoon(selected_.hour() >= 12);
    }
    if (hourField_) {
        hourField_->setHintValue(hourText(selected_));
        minuteField_->setHintValue(minuteText(selected_));
    }
}

// Turns typed text into an hour of 0–23, or nothing when it is empty, not a number or out of
// range. Without the 24-hour preference, 1 to 12 is read in the period of the selected time: "12"
// gives 0 before noon and 12 after, and "3" gives 3 or 15.
std::optional<int> JalaliTimePicker::parseHour(const QString &text) const {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    if (use24Preference_) {
        if (value >= 0 && value <= 23) {
            return value;
        }
        return std::nullopt;
    }
    if (value < 1 || value > 12) {
        return std::nullopt;
    }
    if (selected_.hour() < 12) {
        return value == 12 ? 0 : value;
    }
    return value == 12 ? 12 : value + 12;
}

// A single digit is enough: "5" gives minute 5. Empty text fails the conversion and gives nothing.
std::optional<int> JalaliTimePicker::parseMinute(const QString &text) const {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0 || value > 59) {
        return std::nullopt;
    }
    return value;
}

// Both fields share one error line, so it stays until neither has an error. The captions give way
// to it meanwhile.
void JalaliTimePicker::updateErrorLine() {
    const bool error = hourField_->hasError() || minuteField_->hasError();
    errorLabel_->setVisible(error);
    hourLabel_->setVisible(!error);
    minuteLabel_->setVisible(!error);
}

// Records the result on the hour field first, because updateErrorLine() reads the flags of both
// fields.
bool JalaliTimePicker::validateHour() {
    const bool valid = parseHour(hourField_->text()).has_value();
    hourField_->setError(!valid);
    updateErrorLine();
    return valid;
}

bool JalaliTimePicker::validateMinute() {
    const bool valid = parseMinute(minuteField_->text()).has_value();
    minuteField_->setError(!valid);
    updateErrorLine();
    return valid;
}

void JalaliTimePicker::submitHour() {
    if (validateHour()) {
        // Reading the optional directly is sound because validateHour() has just parsed the same
        // text against the same selected time.
        handleTimeChanged(QTime(*parseHour(hourField_->text()), selected_.minute()));
    }
}

void JalaliTimePicker::submitMinute() {
    if (validateMinute()) {
        handleTimeChanged(QTime(selected_.hour(), *parseMinute(minuteField_->text())));
    }
}

// Applies the typed values without marking errors, as the form is about to go.
void JalaliTimePicker::saveForm() {
    if (!hourField_) {
        return;
    }
    // Each field that holds a valid value applies it; the others change nothing.
    if (const auto hour = parseHour(hourField_->text()); hour && *hour != selected_.hour()) {
        handleTimeChanged(QTime(*hour, selected_.minute()));
    }
    if (const auto minute = parseMinute(minuteField_->text()); minute && *minute != selected_.minute()) {
        handleTimeChanged(QTime(selected_.hour(), *minute));
    }
}

}  // namespace kelvaro::pickers
