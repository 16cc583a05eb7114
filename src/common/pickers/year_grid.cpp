/*
 * Builds a scrolling grid of year buttons and reports a tapped year as a full date. The
 * constructor works out the starting offset, pads a short range to 18 places and makes one button
 * per place; the first show then scrolls to that offset. A tap only emits yearChosen: the marked
 * year changes when setSelection is called, which asks lookFor again for each item. Look and
 * enabled state are set apart, so the range check has to follow setLook.
 */
#include "common/pickers/year_grid.h"

#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/pickers/picker_style.h"

namespace kelvaro::pickers {
namespace {

// A plain 1 px strip: the frame has no shape of its own, so its colour comes from filling the
// background with the Window role.
QFrame *divider(QWidget *parent) {
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, pickerPalette().divider);
    line->setPalette(pal);
    return line;
}

}  // namespace

YearItem::YearItem(int year, YearLook look, QWidget *parent)
    : QAbstractButton(parent), year_(year), look_(look) {
    setText(QString::number(year));
    setFixedSize(72, 36);
    setLook(look);
}

void YearItem::setLook(YearLook look) {
    look_ = look;
    const bool disabled = look == YearLook::disabled;
    setEnabled(!disabled);
    setFocusPolicy(disabled ? Qt::NoFocus : Qt::TabFocus);
    setCursor(disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setAccessibleName(disabled ? QString() : text());
    // Checkable comes first, since setChecked does nothing on a button that is not checkable.
    // Painting goes by look_, not by this state.
    setCheckable(look == YearLook::selected);
    setChecked(look == YearLook::selected);
    update();
}

void YearItem::paintEvent(QPaintEvent *) {
    const PickerPalette &p = pickerPalette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the 1 px outline falls on whole pixels: 72 by 36 becomes 71
    // by 35. The radius of 18 then gives fully round ends.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor color = p.secondaryText;
    color.setAlphaF(0.87);
    switch (look_) {
        case YearLook::selected:
            painter.setPen(Qt::NoPen);
            painter.setBrush(p.accent);
            painter.drawRoundedRect(box, 18, 18);
            color = Qt::white;
            break;
        case YearLook::disabled:
            color = p.foreground;
            color.setAlphaF(0.38);
            break;
        case YearLook::current:
            color = p.accent;
            painter.setPen(QPen(p.accent, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box, 18, 18);
            break;
        case YearLook::normal:
            break;
    }
    // The hover and press tint. A selected item is already filled with the accent, so the tint
    // would not show on it.
    if (isEnabled() && (isDown() || underMouse()) && look_ != YearLook::selected) {
        QColor ink = p.accent;
        ink.setAlphaF(isDown() ? 0.16 : 0.08);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawRoundedRect(box, 18, 18);
    }
    painter.setFont(pickerFont(20));
    // Text is drawn with the pen, which the shapes above leave switched off or in the accent, so
    // it is set only now.
    painter.setPen(color);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

YearGrid::YearGrid(const JalaliDate &today, const JalaliDate &firstDate, const JalaliDate &lastDate,
                   const JalaliDate &initialDate, const JalaliDate &selectedDate, bool titleShown,
                   QWidget *parent)
    : QWidget(parent),
      firstYear_(firstDate.year()),
      lastYear_(lastDate.year()),
      todayYear_(today.year()),
      initial_(initialDate),
      selected_(selectedDate) {
    const int count = yearCount();
    if (count >= kMinItems) {
        // Puts the selected year's row third from the top: with 1300 as first year and 1403
        // selected, 103 / 3 gives row 34, and (34 - 2) * 52 = 1664. For the first two rows the
        // result is negative, and the scroll bar later limits it to 0.
        startOffset_ = ((selectedDate.year() - firstYear_) / kColumns - 2) * kRowHeight;
    }
    // A short range is centred among at least 18 places; the places around it show disabled years.
    const int offset = count <= 17 ? (kMinItems - count) / 2 : 0;
    // Five years from 1400 give offset 6 and 18 places, 1394 to 1411, of which 1400 to 1404 can be
    // tapped. With 17 years the offset is 0 and the spare place comes last.
    const int itemTotal = qMax(count, kMinItems);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (titleShown) {
        column->addWidget(divider(this));
    }
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    auto *content = new QWidget(scroll_);
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // Rounded up: 20 places take 7 rows.
    const int rows = (itemTotal + kColumns - 1) / kColumns;
    for (int r = 0; r < rows; ++r) {
        grid->setRowMinimumHeight(r, kRowHeight);
    }
    content->setMinimumHeight(rows * kRowHeight);
    items_.reserve(itemTotal);
    for (int i = 0; i < itemTotal; ++i) {
        const int year = firstYear_ + i - offset;
        auto *item = new YearItem(year, lookFor(year), content);
        // Has to come after the item's constructor, whose setLook enables a selected year even
        // outside the range.
        item->setEnabled(year >= firstYear_ && year <= lastYear_);
        // Only the year is fixed per item; month and day are read from initial_ at the tap, so
        // they follow later setSelection calls.
        connect(item, &QAbstractButton::clicked, this, [this, year] {
            // The shown month's day 1 exists in every year; the picker clamps it into its range.
            const auto date = JalaliDate::tryMake(year, initial_.month(), initial_.day());
            emit yearChosen(date ? *date : JalaliDate(year, initial_.month(), 1));
        });
        grid->addWidget(item, i / kColumns, i % kColumns, Qt::AlignCenter);
        items_.push_back(item);
    }
    scroll_->setWidget(content);
    column->addWidget(scroll_, 1);
    column->addWidget(divider(this));
}

// The order of the tests is the priority: the selected year wins over the rest, and today's year
// outside the range is disabled, not current.
YearLook YearGrid::lookFor(int year) const {
    if (year == selected_.year()) {
        return YearLook::selected;
    }
    if (year < firstYear_ || year > lastYear_) {
        return YearLook::disabled;
    }
    if (year == todayYear_) {
        return YearLook::current;
    }
    return YearLook::normal;
}

void YearGrid::setSelection(const JalaliDate &initialDate, const JalaliDate &selectedDate) {
    initial_ = initialDate;
    selected_ = selectedDate;
    for (YearItem *item : items_) {
        item->setLook(lookFor(item->year()));
        // A selection outside the range still looks selected but cannot be tapped.
        item->setEnabled(item->year() >= firstYear_ && item->year() <= lastYear_);
    }
}

// Also finds the disabled years that pad a short range.
YearItem *YearGrid::itemForYear(int year) const {
    for (YearItem *item : items_) {
        if (item->year() == year) {
            return item;
        }
    }
    return nullptr;
}

void YearGrid::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!scrolled_) {
        // Once, when the grid first has a size: like any scroll position, it stops at the end.
        scrolled_ = true;
        // The content needs its full height first, since setValue cuts the offset to the scroll
        // bar's range at that moment.
        scroll_->widget()->adjustSize();
        scroll_->verticalScrollBar()->setValue(startOffset_);
    }
}

}  // namespace kelvaro::pickers
