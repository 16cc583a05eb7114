#include "common/pickers/date_picker_sheet.h"

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "common/pickers/jalali_date_picker.h"
#include "common/pickers/picker_style.h"

namespace kelvaro::pickers {
namespace {

QPixmap calendarGlyph(const QColor &color) {
    QPixmap pixmap(44, 44);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2.5, 4.5, 17, 15), 2.5, 2.5);
    painter.drawLine(QPointF(2.5, 9), QPointF(19.5, 9));
    painter.drawLine(QPointF(7, 2), QPointF(7, 6));
    painter.drawLine(QPointF(15, 2), QPointF(15, 6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            painter.drawRect(QRectF(6 + c * 4, 11.5 + r * 4, 2.2, 2.2));
        }
    }
    return pixmap;
}

QString roundButtonStyle(const QColor &fill, const QColor &text, int radius) {
    return QStringLiteral(
               "QPushButton{background:%1;color:%2;border:none;border-radius:%3px;font-size:18px;"
               "font-weight:700;}QPushButton:pressed{background:%4;}")
        .arg(fill.name(), text.name())
        .arg(radius)
        .arg(fill.darker(115).name());
}

}  // namespace

DatePickerSheet::DatePickerSheet(const QString &title, DatePickerMode mode, std::optional<qint64> initial,
                                 std::function<void(qint64)> onPicked, QWidget *parent,
                                 std::optional<JalaliDate> today)
    : QDialog(parent), mode_(mode), today_(today ? *today : jalaliToday()), onPicked_(std::move(onPicked)) {
    const PickerPalette &p = pickerPalette();
    setWindowTitle(title);
    setLayoutDirection(Qt::RightToLeft);
    setFixedWidth(kWidth);
    setModal(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, p.background);
    setPalette(background);
    setAutoFillBackground(true);

    value_ = initial ? *initial : QDateTime::currentMSecsSinceEpoch();
    JalaliDate start = today_;
    if (initial) {
        try {
            start = JalaliDate::fromMillis(*initial);
        } catch (const std::out_of_range &) {
            // A stored moment the calendar cannot show opens on today; the value stays as given.
        }
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(this);
    icon->setPixmap(calendarGlyph(p.accentText));
    icon->setFixedSize(22, 22);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setFont(pickerFont(20, 700));
    titleLabel->setStyleSheet(QStringLiteral("color:%1;").arg(p.accentText.name()));
    closeButton_ = new QPushButton(QStringLiteral("✕"), this);
    closeButton_->setFlat(true);
    closeButton_->setFixedSize(40, 40);
    closeButton_->setCursor(Qt::PointingHandCursor);
    closeButton_->setStyleSheet(
        QStringLiteral("QPushButton{border:none;font-size:20px;color:%1;}").arg(p.accentText.name()));
    header->addWidget(icon);
    header->addSpacing(10);
    header->addWidget(titleLabel, 1);
    header->addWidget(closeButton_);
    auto *headerBox = new QWidget(this);
    headerBox->setFixedHeight(55);
    headerBox->setLayout(header);
    column->addWidget(headerBox);
    auto *line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(p.divider.name()));
    column->addWidget(line);
    column->addSpacing(8);

    if (mode_ == DatePickerMode::day) {
        todayButton_ = new QPushButton(QStringLiteral("امروز"), this);
        todayButton_->setFixedSize(200, 50);
        todayButton_->setCursor(Qt::PointingHandCursor);
        todayButton_->setStyleSheet(roundButtonStyle(p.fieldFill, p.accentText, 25));
        column->addWidget(todayButton_, 0, Qt::AlignHCenter);
        column->addSpacing(5);
    }

    calendar_ = new JalaliDatePicker(start, firstDate(), lastDate(),
                                     mode_ == DatePickerMode::day ? CalendarMode::day : CalendarMode::year,
                                     this, today_);
    calendar_->setFixedHeight(kCalendarHeight);
    calendar_->setOnPicked([this](const JalaliDate &date) { value_ = date.localMidnightMillis(); });
    column->addWidget(calendar_);

    column->addSpacing(10);
    chooseButton_ = new QPushButton(QStringLiteral("انتخاب"), this);
    chooseButton_->setFixedHeight(55);
    chooseButton_->setCursor(Qt::PointingHandCursor);
    chooseButton_->setStyleSheet(roundButtonStyle(QColor(0x0D, 0x47, 0xA1), Qt::white, 25));
    column->addWidget(chooseButton_);

    if (todayButton_) {
        connect(todayButton_, &QPushButton::clicked, this, [this] {
            if (calendar_) {
                calendar_->goToDate(today_);
            }
        });
    }
    connect(chooseButton_, &QPushButton::clicked, this, &DatePickerSheet::choose);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void DatePickerSheet::choose() {
    if (answered_) {
        return;
    }
    answered_ = true;
    const qint64 value = value_;
    accept();
    emit picked(value);
    if (onPicked_) {
        onPicked_(value);
    }
}

DatePickerSheet *showDatePickerSheet(QWidget *parent, const QString &title, DatePickerMode mode,
                                     std::optional<qint64> initial, std::function<void(qint64)> onPicked) {
    // The screen below gives up the keyboard first, as every sheet of the kit does.
    if (QWidget *focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    auto *sheet = new DatePickerSheet(title, mode, initial, std::move(onPicked), parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

}  // namespace kelvaro::pickers
