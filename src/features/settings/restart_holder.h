#pragma once
// The store work behind "راه اندازی مجدد": the menu and its sheets only ask for it.
//
//   co_await resetToDefaults(page, services);   // true when the interface was restarted

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>

namespace kelvaro::sync {
class LocalStore;
}

namespace kelvaro::settings {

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

}  // namespace kelvaro::settings
