/*
 * Asks before the main window closes, writes a timed console line at each step, and answers back
 * requests. onWindowCloseHandler() picks the widget to ask over, awaits one of two dialogs, a
 * sheet over a page or a message box without one, and destroys the window only on an explicit yes.
 * Both dialogs pass the answer through a shared optional that stays empty until a button is
 * pressed. The two back-request functions are separate from this path and share one meaning: true
 * lets the request go on.
 */
#include "app/window_close.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "app/app_state.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "common/await_signal.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/desktop_page_panel.h"
#include "platform/window_manager.h"

namespace kelvaro::app {

QString consoleTime() {
    const auto now = std::chrono::system_clock::now();
    // Only the part below one second. The date text comes from the same `now`, so both halves
    // belong to one instant; 42 microseconds are padded to "000042".
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.")) +
           QStringLiteral("%1").arg(static_cast<qint64>(micros), 6, 10, QLatin1Char('0'));
}

// For 3725000042 microseconds: 1 hour, 62 % 60 = 2 minutes, 3725 % 60 = 5 seconds and 42 left
// over, giving "1:02:05.000042". Hours are neither padded nor wrapped at 24.
QString elapsedText(std::chrono::microseconds elapsed) {
    const qint64 us = elapsed.count();
    const qint64 hours = us / 3600000000LL;
    const qint64 minutes = (us / 60000000LL) % 60;
    const qint64 seconds = (us / 1000000LL) % 60;
    const qint64 fraction = us % 1000000LL;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(fraction, 6, 10, QLatin1Char('0'));
}

void consoleLine(const QString &text) {
    qInfo().noquote() << text;
}

QCoro::Task<std::optional<bool>> confirmAppExit(QWidget *page) {
    // Shared with the button handlers, which are kept by the sheet and not by this coroutine.
    auto answer = std::make_shared<std::optional<bool>>();
    AppSheet sheet;
    sheet.title = kExitTitle;
    sheet.message = kExitText;
    // "No" takes the sheet's confirm slot and "yes" the second one, so onConfirm stores false and
    // onSecond stores true. Swapping the labels means swapping the handlers too.
    sheet.confirmLabel = kExitNo;
    sheet.confirmIcon = AppIcon::none;
    sheet.secondLabel = kExitYes;
    sheet.secondIcon = AppIcon::none;
    sheet.onConfirm = [answer] {
        consoleLine(QStringLiteral("دکمه 'خیر' کلیک شد: ") + consoleTime());
        *answer = false;
    };
    sheet.onSecond = [answer] {
        consoleLine(QStringLiteral("دکمه 'بله' کلیک شد: ") + consoleTime());
        *answer = true;
    };
    // Over the whole window, whichever pane the page sits in.
    SheetRoute *route = showAppSheet(std::move(sheet), page ? page->window() : nullptr);
    // No sheet could be shown, so nobody was asked; the caller treats this like a dismissal and
    // keeps the window.
    if (route == nullptr) co_return std::nullopt;
    route->setObjectName(QStringLiteral("exitDialog"));
    // The sheet removes itself after its exit transition; a button's answer is in by the resume.
    const std::optional<QVariant> closed = co_await awaitSignal(route, &ModalRoute::finished);
    (void)closed;
    // Still empty when the sheet was closed without a button.
    std::optional<bool> result = *answer;
    co_return result;
}

namespace {

// The same question as a plain message box over the window, for a window without a page.
QCoro::Task<std::optional<bool>> confirmAppExitInMessageBox(QWidget *window) {
    auto answer = std::make_shared<std::optional<bool>>();
    auto *box = new QMessageBox(QMessageBox::Question, kExitTitle, kExitText, QMessageBox::NoButton, window);
    // The same name as the sheet's route, so either form of the question is found under it.
    box->setObjectName(QStringLiteral("exitDialog"));
    // The box deletes itself once closed; the answer is read from the shared value, not from the
    // box.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setLayoutDirection(Qt::RightToLeft);
    QPushButton *no = box->addButton(kExitNo, QMessageBox::NoRole);
    QPushButton *yes = box->addButton(kExitYes, QMessageBox::YesRole);
    // Enter and Escape both fall on "no", so a stray key does not close the application.
    box->setDefaultButton(no);
    box->setEscapeButton(no);
    QObject::connect(no, &QPushButton::clicked, box, [answer] {
        consoleLine(QStringLiteral("دکمه 'خیر' کلیک شد: ") + consoleTime());
        *answer = false;
    });
    QObject::connect(yes, &QPushButton::clicked, box, [answer] {
        consoleLine(QStringLiteral("دکمه 'بله' کلیک شد: ") + consoleTime());
        *answer = true;
    });
    // The wait starts before the box opens, as a QCoro task runs as soon as it is made, so
    // `finished` cannot be missed.
    QCoro::Task<std::optional<int>> closed = awaitSignal(box, &QDialog::finished);
    // Window-modal, as open() makes it.
    box->open();
    co_await std::move(closed);
    std::optional<bool> result = *answer;
    co_return result;
}

}  // namespace

QCoro::Task<> onWindowCloseHandler(RootView *root, platform::WindowManager *windows) {
    QElapsedTimer stopwatch;
    // Runs across the whole question, so the total printed at the end includes the time the user
    // took to answer.
    stopwatch.start();
    consoleLine(QStringLiteral("درخواست بستن پنجره دریافت شد: ") + consoleTime());
    QPointer<QWidget> page;
    // With several windows the question sits over the root navigator, or the root view when there
    // is none; otherwise over the router's current page, which may be null.
    if (appState().multiWindowMode) {
        page = appState().rootNavigator ? appState().rootNavigator.data() : static_cast<QWidget *>(root);
    } else {
        page = appState().appRouter ? appState().appRouter->currentPage() : nullptr;
    }
    consoleLine(QStringLiteral("قبل از نمایش دیالوگ: ") + consoleTime());
    // Before the single router has a page the window still closes, after the same question.
    QCoro::Task<std::optional<bool>> asking =
        page ? confirmAppExit(page) : confirmAppExitInMessageBox(root ? root->window() : nullptr);
    const std::optional<bool> confirmed = co_await std::move(asking);
    const QString word =
        confirmed ? (*confirmed ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null");
    consoleLine(QStringLiteral("دیالوگ بسته شد: ") + consoleTime() + QStringLiteral(" | تایید: ") + word);
    // An empty answer counts as no: only a stored true goes on to destroy the window.
    if (confirmed.value_or(false)) {
        consoleLine(QStringLiteral("شروع destroy پنجره: ") + consoleTime());
        if (windows) windows->destroy();
        // Nanoseconds to microseconds, the unit elapsedText() takes.
        const auto total = std::chrono::microseconds(stopwatch.nsecsElapsed() / 1000);
        consoleLine(QStringLiteral("destroy پنجره انجام شد: ") + consoleTime() +
                    QStringLiteral(" | کل زمان: ") + elapsedText(total));
    } else {
        consoleLine(QStringLiteral("خروج لغو شد: ") + consoleTime());
    }
}

bool handleBackPress(QWidget *page) {
    DesktopPagePanel *panel = desktopPanelOf(page);
    // Outside a desktop panel nothing here can handle the request, so it passes through.
    return panel == nullptr || panel->handleBackPress();
}

// Hiding makes the pop-up vanish at once while its deletion waits for the event loop. Clearing the
// caller's pointer lets the next back request return true; a pop-up that is already hidden is left
// untouched and does not hold the request up.
bool closePopupOnBack(QPointer<QWidget> &popupEntry) {
    if (popupEntry && popupEntry->isVisible()) {
        popupEntry->hide();
        popupEntry->deleteLater();
        popupEntry.clear();
        return false;
    }
    return true;
}

}  // namespace kelvaro::app
