/*
 * Builds a widget that paints itself from its palette; without auto-fill the half-transparent
 * Window colour, alpha 60 of 255, would not be drawn.
 */
#include "features/shared/faint_divider.h"

#include <QPalette>

#include "common/widgets/palette.h"

namespace kelvaro {

QWidget *faintDivider(QWidget *parent) {
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    QColor colour = AppColors::secondaryText;
    colour.setAlpha(60);
    pal.setColor(QPalette::Window, colour);
    line->setPalette(pal);
    return line;
}

}  // namespace kelvaro
