#pragma once
// "راه اندازی مجدد": refreshing the account from the service, or resetting the application to
// its first settings; both end at the splash route.
//
//   showRestartMenu(settingsPage, services);   // the menu, then its confirmation sheet

#include <QString>
#include <QWidget>

#include "features/settings/restart_holder.h"

namespace kelvaro {
class SearchDialog;
class SheetRoute;
}  // namespace kelvaro

namespace kelvaro::settings {

inline const QString kRestartTitle = QStringLiteral("راه اندازی مجدد");
inline const QString kRefreshItem = QStringLiteral("تازه سازی اطلاعات حساب");
inline const QString kResetItem = QStringLiteral("بازگشت به تنظیمات اولیه");
inline const QString kRefreshQuestion = QStringLiteral("در صورت تایید، اطلاعات حساب شما از سرور تازه سازی می شود.");
inline const QString kResetQuestion = QStringLiteral("در صورت تایید، تمام تنظیمات برنامه به حالت اولیه باز می گردد.");

SearchDialog *showRestartMenu(QWidget *page, RestartServices services);
SheetRoute *confirmAccountRefresh(QWidget *page, RestartServices services);
SheetRoute *confirmResetToDefaults(QWidget *page, RestartServices services);

}  // namespace kelvaro::settings
