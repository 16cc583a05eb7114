/*
 * Turns the one-button sheet's description into an AppSheet and hands it to showAppSheet.
 */
#include "common/widgets/info_sheet.h"

namespace kelvaro {

SheetRoute *showInfoSheet(InfoSheet sheet, QWidget *context) {
    AppSheet app;
    app.title = std::move(sheet.title);
    app.message = std::move(sheet.text);
    app.confirmLabel = std::move(sheet.buttonText);
    // Without an icon the button gets the check circle; a missing colour is passed on as missing.
    app.confirmIcon = sheet.icon.value_or(AppIcon::checkCircle);
    app.confirmColour = sheet.iconColour;
    app.showSecond = false;
    app.onConfirm = std::move(sheet.onButton);
    return showAppSheet(std::move(app), context);
}

SheetRoute *showUnavailableSheet(QWidget *from, const QString &title) {
    // Neither icon nor onButton is set, so the button does nothing more than showAppSheet itself
    // does.
    InfoSheet sheet;
    sheet.title = title;
    sheet.text = title + QStringLiteral(" در این نسخه هنوز در دسترس نیست.");
    sheet.buttonText = QStringLiteral("خُب!");
    return showInfoSheet(std::move(sheet), from);
}

}  // namespace kelvaro
