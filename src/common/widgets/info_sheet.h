#pragma once
// The information sheet: a title, a text and one button, over the page. For now an AppSheet
// with a single button that carries the icon, drawn in the icon colour when one is given.

#include <QColor>
#include <functional>
#include <optional>

#include "common/widgets/app_sheet.h"

namespace kelvaro {

struct InfoSheet {
    QString title;
    QString text;
    std::optional<AppIcon> icon;
    std::optional<QColor> iconColour;
    QString buttonText;
    std::function<void()> onButton;
};

// The button closes the sheet, then calls onButton.
SheetRoute *showInfoSheet(InfoSheet sheet, QWidget *context);
// What a dialog this version does not have yet shows: its title and "… در این نسخه هنوز در دسترس نیست.".
SheetRoute *showUnavailableSheet(QWidget *from, const QString &title);

}  // namespace kelvaro
