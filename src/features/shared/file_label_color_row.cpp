/*
 * Builds a rounded card of six colour dots that behaves as a single choice. The constructor makes
 * the dots in the order of kLabelRowOrder and keeps them in dots_ at the same indexes, which
 * setSelectedLabel and dot rely on to match a label to its dot. Taps and the host both change the
 * mark through setSelectedLabel, but only a tap calls onChosen_.
 */
#include "features/shared/file_label_color_row.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "features/shared/file_card_looks.h"

namespace kelvaro::file_views {

namespace {

constexpr double kLabelRowRadius = 15;
constexpr int kLabelRowHeight = 60;
constexpr double kDotOuter = 34;
constexpr double kDotInner = 22;

}  // namespace

FileLabelColorRow::FileLabelColorRow(std::int64_t selected, std::function<void(int)> onChosen, QWidget *parent)
    : QWidget(parent), selected_(selected), onChosen_(std::move(onChosen)) {
    setObjectName(QStringLiteral("fileLabelRow"));
    setFixedHeight(kLabelRowHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (std::size_t i = 0; i < kLabelRowOrder.size(); ++i) {
        const int label = kLabelRowOrder[i];
        ColorDotOptions o;
        o.diameter = kDotOuter;
        // The difference of the two diameters, 34 - 22 = 12, so it counts both sides of the ring.
        o.ringWidth = kDotOuter - kDotInner;
        o.colour = fileLabelColor(label);
        o.accent = AppColors::surface;
        o.checkSize = 18;
        o.selected = label == selected_;
        // During the callback selectedLabel still gives the former label, and the tapped one is
        // set afterwards whatever the callback selected. The callback must leave this row alive.
        o.onTap = [this, label] {
            if (onChosen_) onChosen_(label);
            setSelectedLabel(label);
        };
        auto *dot = new ColorDot(o, this);
        dot->setObjectName(QStringLiteral("labelDot%1").arg(label));
        dots_[i] = dot;
        // Six equal cells, each dot in the middle of its own.
        auto *cell = new QHBoxLayout;
        cell->addStretch(1);
        cell->addWidget(dot);
        cell->addStretch(1);
        row->addLayout(cell, 1);
    }
    followTheme(this, [this] { update(); });
}

// A label outside 1 to 6, such as 0, is stored but leaves every dot unmarked.
void FileLabelColorRow::setSelectedLabel(std::int64_t label) {
    selected_ = label;
    for (std::size_t i = 0; i < kLabelRowOrder.size(); ++i) dots_[i]->setSelected(kLabelRowOrder[i] == label);
}

ColorDot *FileLabelColorRow::dot(int label) const {
    for (std::size_t i = 0; i < kLabelRowOrder.size(); ++i)
        if (kLabelRowOrder[i] == label) return dots_[i];
    return nullptr;
}

void FileLabelColorRow::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The shape is inset, with one more at the bottom, to leave the shadow some room inside the
    // widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -2), kLabelRowRadius, kLabelRowRadius);
    paintShadow(p, shape, 1);
    p.fillPath(shape, AppColors::surface);
}

}  // namespace kelvaro::file_views
