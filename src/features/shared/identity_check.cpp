/*
 * Passes an identity check to the supplied dialog, which takes over onVerified; without a dialog
 * an information sheet is shown instead and onVerified is never called.
 */
#include "features/shared/identity_check.h"

#include "common/widgets/info_sheet.h"

namespace kelvaro {

void showIdentityCheckDialog(const IdentityCheckDialog &dialog, QWidget *from, const db::User &account,
                             std::function<void()> onVerified) {
    if (dialog) {
        dialog(from, account, std::move(onVerified));
        return;
    }
    InfoSheet sheet;
    sheet.title = kIdentityCheckTitle;
    sheet.text = kIdentityCheckUnavailable;
    sheet.buttonText = QStringLiteral("خُب!");
    showInfoSheet(std::move(sheet), from);
}

}  // namespace kelvaro
