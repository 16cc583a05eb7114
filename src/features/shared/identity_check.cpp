#include "features/shared/identity_check.h"

#include "common/widgets/info_sheet.h"

namespace kelvaro {

namespace {
IdentityCheckDialog &installed() {
    static IdentityCheckDialog dialog;
    return dialog;
}
}  // namespace

void setIdentityCheckDialog(IdentityCheckDialog dialog) {
    installed() = std::move(dialog);
}

void showIdentityCheckDialog(QWidget *from, const db::User &account, std::function<void()> onVerified) {
    if (installed()) {
        installed()(from, account, std::move(onVerified));
        return;
    }
    InfoSheet sheet;
    sheet.title = kIdentityCheckTitle;
    sheet.text = kIdentityCheckUnavailable;
    sheet.buttonText = QStringLiteral("خُب!");
    showInfoSheet(std::move(sheet), from);
}

}  // namespace kelvaro
