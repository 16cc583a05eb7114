#pragma once
// The identity check of an account, which the channel pages build: until they set it, asking
// for it shows a sheet that says it is not available yet.

#include <QWidget>
#include <functional>

#include "data/db/entities.h"

namespace kelvaro {

using IdentityCheckDialog =
    std::function<void(QWidget *from, const db::User &account, std::function<void()> onVerified)>;

inline const QString kIdentityCheckTitle = QStringLiteral("احراز هویت");
inline const QString kIdentityCheckUnavailable = QStringLiteral("احراز هویت در این نسخه هنوز در دسترس نیست.");

void setIdentityCheckDialog(IdentityCheckDialog dialog);
// Opens the check for the account; onVerified runs once its identity is verified.
void showIdentityCheckDialog(QWidget *from, const db::User &account, std::function<void()> onVerified);

}  // namespace kelvaro
