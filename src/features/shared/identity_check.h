#pragma once
// The identity check of an account, which the channel pages build and the app hands screens in
// ScreenDialogs::identityCheck: with none, asking for it shows a sheet that says it is not
// available yet.

#include <QWidget>
#include <functional>

#include "data/db/entities.h"
#include "features/shared/screen_context.h"

namespace kelvaro {

inline const QString kIdentityCheckTitle = QStringLiteral("احراز هویت");
inline const QString kIdentityCheckUnavailable = QStringLiteral("احراز هویت در این نسخه هنوز در دسترس نیست.");

// Opens the check for the account through that dialog; onVerified runs once its identity is verified.
void showIdentityCheckDialog(const IdentityCheckDialog &dialog, QWidget *from, const db::User &account,
                             std::function<void()> onVerified);

}  // namespace kelvaro
