#include "common/widgets/info_sheet.h"

namespace kelvaro {

SheetRoute *showInfoSheet(InfoSheet sheet, QWidget *context) {
    AppSheet app;
    app.title = std::move(sheet.title);
    app.message = std::move(sheet.text);
    app.confirmLabel = std::move(sheet.buttonText);
    app.confirmIcon = sheet.icon.value_or(AppIcon::checkCircle);
    app.confirmColour = sheet.iconColour;
    app.showSecond = false;
    app.onConfirm = std::move(sheet.onButton);
    return showAppSheet(std::move(app), context);
}

}  // namespace kelvaro
