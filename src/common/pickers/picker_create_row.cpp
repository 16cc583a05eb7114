/*
 * Lays out a search field that takes all spare width and, when buttons are asked for, a close
 * button inside a slot that starts at zero width, followed by an add button. One animation runs a
 * fraction between 0 and 1, and its handler turns that into the widths of the slot and of the gap
 * beside it, so both open and shut together while the layout gives the search field what is left.
 */
#include "common/pickers/picker_create_row.h"

#include <QHBoxLayout>
#include <QVariantAnimation>
#include <cmath>

#include "common/widgets/palette.h"

namespace kelvaro {

namespace {
constexpr int kButtonSide = 40;
constexpr int kButtonGap = 10;
constexpr int kSlideMs = 150;

RoundIconButtonOptions squareButton(AppIcon icon, QColor colour, double radius, std::function<void()> onTap) {
    RoundIconButtonOptions o;
    o.onTap = std::move(onTap);
    o.radius = radius;
    o.width = kButtonSide;
    o.height = kButtonSide;
    o.colour = std::move(colour);
    o.icon = icon;
    o.iconColour = Qt::white;
    return o;
}
}  // namespace

PickerCreateRow::PickerCreateRow(PickerCreateRowOptions options, QWidget *parent) : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    SearchInput::Options input;
    input.hint = options.hint;
    input.textSize = 18;
    input.onChanged = std::move(options.onChanged);
    search_ = new SearchInput(std::move(input));
    row->addWidget(search_, 1);

    closeSlot_ = new QWidget;
    // A child is clipped to its parent, so at width 0 the close button can't be seen or clicked.
    closeSlot_->setFixedSize(0, kButtonSide);
    gap_ = new QWidget;
    gap_->setFixedSize(0, kButtonSide);
    if (options.withButtons) {
        row->addSpacing(kButtonGap);
        close_ = new RoundIconButton(
            squareButton(AppIcon::close, kit_colors::red, options.buttonRadius, std::move(options.onClose)),
            closeSlot_);
        row->addWidget(closeSlot_);
        row->addWidget(gap_);
        add_ = new RoundIconButton(
            squareButton(AppIcon::plus, kit_colors::blue, options.buttonRadius, std::move(options.onAdd)));
        row->addWidget(add_);
    }

    slide_ = new QVariantAnimation(this);
    slide_->setDuration(kSlideMs);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double open = value.toDouble();
        // Halfway, at 0.5, the slot is 20 wide and the gap 5.
        closeSlot_->setFixedWidth(int(std::lround(open * kButtonSide)));
        gap_->setFixedWidth(int(std::lround(open * kButtonGap)));
    });
}

void PickerCreateRow::animateSlots(bool open) {
    if (open == slotsOpen_) return;
    slotsOpen_ = open;
    // Start from the width on screen, so that reversing mid-slide doesn't jump: a slot 20 wide
    // resumes from 20 / 40 = 0.5.
    const double now = closeSlot_->width() / double(kButtonSide);
    slide_->stop();
    slide_->setStartValue(now);
    slide_->setEndValue(open ? 1.0 : 0.0);
    slide_->start();
}

}  // namespace kelvaro
