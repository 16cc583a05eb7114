#pragma once
// Closing the main window (a confirmation first, with timed console lines) and the back
// request of the desktop shell.

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <optional>

namespace kelvaro::platform {
class WindowManager;
}

namespace kelvaro::app {

class RootView;

// "2024-03-05 14:07:09.123456" in local time.
QString consoleTime();
// "0:00:01.234567"
QString elapsedText(std::chrono::microseconds elapsed);
// One diagnostic line on the console.
void consoleLine(const QString &text);

inline const QString kExitTitle = QStringLiteral("تایید خروج");
inline const QString kExitText = QStringLiteral("آیا مطمئن هستید که می\u200Cخواهید برنامه را ببندید؟");
inline const QString kExitNo = QStringLiteral("خیر");
inline const QString kExitYes = QStringLiteral("بله");

// The exit dialog over the page: true for "بله", false for "خیر", none when dismissed.
QCoro::Task<std::optional<bool>> confirmAppExit(QWidget *page);

// What the window-manager channel calls when the user asks to close the window.
QCoro::Task<> onWindowCloseHandler(RootView *root, platform::WindowManager *windows);

// The desktop panel's answer to a back request (its handleBackPress): true lets it through to
// the root navigator, false when it was handled here.
bool handleBackPress(QWidget *page);

// An item's pop-up shown in the overlay is removed first (false: the page stays); else true.
bool closePopupOnBack(QPointer<QWidget> &popupEntry);

}  // namespace kelvaro::app
