/*
 * Empties a layout from the front, recursing into nested layouts and treating their widgets by the
 * same rule.
 */
#include "common/widgets/layout_clearing.h"

#include <QLayout>
#include <QWidget>

namespace kelvaro {

void clearLayout(QLayout *layout, LayoutWidgets widgets) {
    if (layout == nullptr) return;
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            switch (widgets) {
            case LayoutWidgets::hideAndDeleteLater:
                w->hide();
                w->deleteLater();
                break;
            case LayoutWidgets::deleteLater:
                w->deleteLater();
                break;
            case LayoutWidgets::deleteNow:
                delete w;
                break;
            case LayoutWidgets::keep:
                break;
            }
        }
        // For a nested layout the item is the layout itself, so its contents must be taken out
        // before the delete below destroys it.
        if (QLayout *inner = item->layout()) clearLayout(inner, widgets);
        delete item;
    }
}

}  // namespace kelvaro
