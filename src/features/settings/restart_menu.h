#pragma once
// "راه اندازی مجدد": refreshing the account from the service, or resetting the application to
// its first settings; both end at the splash route.
//
//   showRestartMenu(settingsPage, services);   // the menu, then its confirmation sheet

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>

namespace kelvaro {
class SearchDialog;
class SheetRoute;
namespace sync {
class LocalStore;
}
}  // namespace kelvaro

namespace kelvaro::settings {

inline const QString kRestartTitle = QStringLiteral("راه اندازی مجدد");
inline const QString kRefreshItem = QStringLiteral("تازه سازی اطلاعات حساب");
inline const QString kResetItem = QStringLiteral("بازگشت به تنظیمات اولیه");
inline const QString kRefreshQuestion = QStringLiteral("در صورت تایید، اطلاعات حساب شما از سرور تازه سازی می شود.");
inline const QString kResetQuestion = QStringLiteral("در صورت تایید، تمام تنظیمات برنامه به حالت اولیه باز می گردد.");
inline const QString kResetFailedText = QStringLiteral("بازگشت به تنظیمات اولیه انجام نشد.");

struct RestartServices {
    sync::LocalStore *local = nullptr;
    // Rejoins the live-update socket when there is one.
    std::function<void()> reconnectSocket;
    // Night off, the day palette, every page gone and the splash route opened.
    std::function<void()> restartInterface;
    std::function<void(const QString &text, bool error)> toast;
    QString assetsFolder;
    std::chrono::milliseconds settle = std::chrono::milliseconds(200);
};

// The store closed, the data versions set to -1, night mode off, the store folder deleted and
// a new empty store opened. A failure on the way opens whatever store is left, tells the user
// and does not restart. True when the interface was restarted.
QCoro::Task<bool> resetToDefaults(QPointer<QWidget> page, RestartServices services);
// The owner account marked as not synchronised, so the next start fetches it anew. Nobody
// signed in: nothing changes and nothing restarts.
QCoro::Task<bool> refreshAccountData(QPointer<QWidget> page, RestartServices services);

SearchDialog *showRestartMenu(QWidget *page, RestartServices services);
SheetRoute *confirmAccountRefresh(QWidget *page, RestartServices services);
SheetRoute *confirmResetToDefaults(QWidget *page, RestartServices services);

}  // namespace kelvaro::settings
