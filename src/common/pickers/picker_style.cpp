/*
 * Supplies the pickers with their colours, easing curves, fonts, a way to discard widgets and a
 * chevron painter. One flag chooses between two palettes that are built on first use and then
 * kept, so a paint routine that asks for the palette on each paint follows a switch of mode at its
 * next repaint.
 */
#include "common/pickers/picker_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QWidget>

namespace kelvaro::pickers {
namespace {
bool gNight = false;
}

PickerPalette PickerPalette::day() {
    return {QColor(0x00, 0x00, 0x00), QColor(0x37, 0x47, 0x4F), QColor(0x0D, 0x47, 0xA1),
            QColor(0xE3, 0xF2, 0xFD), QColor(0xEF, 0xEF, 0xEF), QColor(0x17, 0xA8, 0x1A),
            QColor(0x1C, 0x1B, 0x1F), QColor(0x19, 0x76, 0xD2), QColor(0xB0, 0x00, 0x20),
            QColor(0xFF, 0xFF, 0xFF)};
}

PickerPalette PickerPalette::night() {
    return {QColor(0xFE, 0xFE, 0xFE), QColor(0xB0, 0xBE, 0xC5), QColor(0x6A, 0xBF, 0xFF),
            QColor(0x1A, 0x22, 0x2D), QColor(0x1D, 0x27, 0x33), QColor(0x17, 0xA8, 0x1A),
            QColor(0xE6, 0xE1, 0xE5), QColor(0x6A, 0xBF, 0xFF), QColor(0xCF, 0x66, 0x79),
            QColor(0x11, 0x19, 0x24)};
}

// The reference stays valid for the rest of the program, but one held across a mode switch keeps
// pointing at the former palette.
const PickerPalette &pickerPalette() {
    static const PickerPalette dayPalette = PickerPalette::day();
    static const PickerPalette nightPalette = PickerPalette::night();
    return gNight ? nightPalette : dayPalette;
}

// This only sets the flag; widgets already on screen need a repaint to show the other colours.
void setPickerNightMode(bool night) {
    gNight = night;
}

QEasingCurve cubicCurve(qreal x1, qreal y1, qreal x2, qreal y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The last point is the end of the curve; the start at (0, 0) is implied.
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

QFont pickerFont(int pixelSize, int weight) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

void retireWidget(QWidget *widget, const QObject *receiver) {
    if (!widget) {
        return;
    }
    widget->hide();
    // Deletion comes later, so connections are cut first to keep late signals from reaching the
    // receiver. The search below covers nested children too, as any of them may be a sender.
    QObject::disconnect(widget, nullptr, receiver, nullptr);
    for (QObject *child : widget->findChildren<QObject *>()) {
        QObject::disconnect(child, nullptr, receiver, nullptr);
    }
    widget->setParent(nullptr);
    widget->deleteLater();
}

void drawChevron(QPainter &painter, const QRectF &square, ChevronDirection direction, const QColor &color) {
    const QPointF c = square.center();
    // This is half the chevron's long side: a square 100 wide gives 22, so a down chevron spans 44
    // across and 22 in height.
    const qreal a = square.width() * 0.22;
    QPainterPath path;
    switch (direction) {
        case ChevronDirection::down:
            path.moveTo(c.x() - a, c.y() - a / 2);
            path.lineTo(c.x(), c.y() + a / 2);
            path.lineTo(c.x() + a, c.y() - a / 2);
            break;
        case ChevronDirection::up:
            path.moveTo(c.x() - a, c.y() + a / 2);
            path.lineTo(c.x(), c.y() - a / 2);
            path.lineTo(c.x() + a, c.y() + a / 2);
            break;
        case ChevronDirection::left:
            path.moveTo(c.x() + a / 2, c.y() - a);
            path.lineTo(c.x() - a / 2, c.y());
            path.lineTo(c.x() + a / 2, c.y() + a);
            break;
        case ChevronDirection::right:
            path.moveTo(c.x() - a / 2, c.y() - a);
            path.lineTo(c.x() + a / 2, c.y());
            path.lineTo(c.x() - a / 2, c.y() + a);
            break;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke grows with the square but never gets thinner than 2: a width of 44 gives 4, and
    // 22 or less gives 2.
    QPen pen(color, qMax<qreal>(2.0, square.width() / 11.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

}  // namespace kelvaro::pickers
