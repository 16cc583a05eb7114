/*
 * Builds form rows by placing a ready-made check box or switch beside a text in a right-to-left
 * box layout. Children are created without a parent and pass to the row when its layout takes
 * them, so the row deletes them. The rows hold no copy of the value: value() asks the control, and
 * onChanged is moved into the control at construction.
 */
#include "common/widgets/form_rows.h"

#include <QHBoxLayout>
#include <QMouseEvent>

#include "common/text_format.h"
#include "common/widgets/text_fields.h"

namespace kelvaro {

CheckTile::CheckTile(const QString &title, std::optional<QColor> titleColour, bool initial,
                     std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    box_ = new AppCheckBox(initial, std::move(onChanged));
    TextOptions t;
    t.colour = titleColour;
    t.fontFamily = QString::fromLatin1(kAppFontFamily);
    title_ = new AppText(title, t);
    row->addWidget(box_);
    row->addWidget(title_, 1);
}

bool CheckTile::value() const {
    return box_->value();
}

SwitchRow::SwitchRow(const QString &label, bool initial, std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new AppText(label), 5);
    switch_ = new AppSwitch(true, std::move(onChanged));
    switch_->setValue(initial);
    // The switch sits at the start of its three parts, laid out left to right.
    auto *holder = new QWidget;
    // The explicit direction stops the holder from inheriting right-to-left from the row;
    // otherwise the switch would start at the right edge of its part and the stretch would fill
    // the left.
    holder->setLayoutDirection(Qt::LeftToRight);
    auto *inner = new QHBoxLayout(holder);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(switch_);
    inner->addStretch(1);
    row->addWidget(holder, 3);
}

bool SwitchRow::value() const {
    return switch_->value();
}

TapCheckRow::TapCheckRow(const QString &label, TextOptions labelStyle, int height, bool initial,
                         std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    setFixedHeight(height);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    box_ = new AppCheckBox(initial, std::move(onChanged));
    row->addWidget(box_);
    row->addWidget(new AppText(label, std::move(labelStyle)), 1);
}

bool TapCheckRow::value() const {
    return box_->value();
}

void TapCheckRow::mouseReleaseEvent(QMouseEvent *event) {
    // Taps on the check box itself reach it first; the rest of the row turns it over here.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // The new value is set on the box, the one place it is kept. A release outside the row, or
        // of another button, goes to the base class and leaves the value alone.
        box_->setSelectedValue(!box_->value());
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace kelvaro
