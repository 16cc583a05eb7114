#pragma once
// Colours, curves and small drawing helpers shared by the date and time pickers. The colours
// are the palette entries the pickers use, with their day and night values; once the kit's
// app palette lands they should be read from it instead.

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QString>

class QPainter;
class QObject;
class QWidget;
class QRectF;

namespace kelvaro::pickers {

struct PickerPalette {
    QColor text;
    QColor secondaryText;
    QColor accentText;
    QColor fieldFill;
    QColor divider;
    QColor brandGreen;
    QColor foreground;  // the theme's foreground: disabled arrows and years, field hints
    QColor accent;      // the theme's accent: selected and current years, focused fields
    QColor error;
    QColor background;

    static PickerPalette day();
    static PickerPalette night();
};

// The palette pickers are drawn with (day until night mode is switched on).
const PickerPalette &pickerPalette();
void setPickerNightMode(bool night);

inline const QColor kSelectedDayFill{0x19, 0x76, 0xD2};
inline const QColor kHolidayRed{0xF4, 0x43, 0x36};
inline const QColor kDialSelector{0x15, 0x65, 0xC0};

// A cubic-bezier easing with control points (x1, y1) and (x2, y2).
QEasingCurve cubicCurve(qreal x1, qreal y1, qreal x2, qreal y2);

// A font of the given pixel size and weight (700 is bold).
QFont pickerFont(int pixelSize, int weight = 400);

// Takes a part off screen that may be the sender of the signal being handled right now: it is
// hidden, cut off from the receiver, and deleted once control is back in the event loop.
void retireWidget(QWidget *widget, const QObject *receiver);

enum class ChevronDirection { up, down, left, right };
// A chevron drawn as two strokes inside the square of the given size.
void drawChevron(QPainter &painter, const QRectF &square, ChevronDirection direction, const QColor &color);

}  // namespace kelvaro::pickers
