#include "features/settings/restart_menu.h"

#include <QCoro/QCoroTimer>
#include <QDebug>

#include "common/widgets/app_sheet.h"
#include "common/widgets/icons.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "data/sync/local_store.h"
#include "data/sync/startup/startup_data.h"
#include "data/sync/store_access.h"

namespace kelvaro::settings {

namespace {

void reloadUserAndSocket(const RestartServices &s) {
    try {
        if (s.local->isOpen()) sync::loadCurrentUser(*s.local);
    } catch (const std::exception &e) {
        qWarning().noquote() << "reloading the current user failed:" << e.what();
    }
    try {
        if (s.reconnectSocket) s.reconnectSocket();
    } catch (const std::exception &e) {
        qWarning().noquote() << "rejoining the live updates failed:" << e.what();
    }
}

}  // namespace

QCoro::Task<bool> resetToDefaults(QPointer<QWidget> page, RestartServices s) {
    if (s.local == nullptr) co_return false;
    bool ok = false;
    try {
        ok = sync::resetLocalData(*s.local);
    } catch (const std::exception &e) {
        qWarning().noquote() << "resetting the local data failed:" << e.what();
        // Whatever store is left stays usable.
        try {
            sync::setLocalStoreOpen(*s.local, true);
        } catch (const std::exception &again) {
            qWarning().noquote() << "reopening the local store failed:" << again.what();
        }
    }
    reloadUserAndSocket(s);
    co_await QCoro::sleepFor(s.settle);
    if (!ok) {
        if (s.toast) s.toast(kResetFailedText, true);
        co_return false;
    }
    if (!page || !s.restartInterface) {
        qInfo().noquote() << "the settings page has closed; the interface is not restarted";
        co_return false;
    }
    try {
        s.restartInterface();
    } catch (const std::exception &e) {
        qWarning().noquote() << "restarting the interface failed:" << e.what();
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> refreshAccountData(QPointer<QWidget> page, RestartServices s) {
    if (s.local == nullptr || !s.local->isOpen()) co_return false;
    // Nobody signed in: there is no account to fetch again.
    if (!sync::currentOwnerUser(*s.local)) co_return false;
    sync::clearCurrentAccountFlag(*s.local);
    reloadUserAndSocket(s);
    co_await QCoro::sleepFor(s.settle);
    if (!page || !s.restartInterface) co_return false;
    s.restartInterface();
    co_return true;
}

namespace {

// The settings' "are you sure" sheet: only the question, the animation and the step it runs differ.
SheetRoute *confirmRestart(QWidget *page, const RestartServices &s, const QString &question,
                           const QString &animation,
                           QCoro::Task<bool> (*step)(QPointer<QWidget>, RestartServices)) {
    AppSheet sheet;
    sheet.title = kSureTitle;
    sheet.message = question;
    sheet.confirmLabel = kSureConfirm;
    sheet.secondLabel = kSureCancel;
    sheet.animationPath = s.assetsFolder + QStringLiteral("/lottie/") + animation;
    QPointer<QWidget> guard(page);
    sheet.onConfirm = [guard, s, step] { step(guard, s); };
    return showAppSheet(std::move(sheet), page);
}

}  // namespace

SheetRoute *confirmAccountRefresh(QWidget *page, RestartServices s) {
    return confirmRestart(page, s, kRefreshQuestion, QStringLiteral("anim_cloud.json"), &refreshAccountData);
}

SheetRoute *confirmResetToDefaults(QWidget *page, RestartServices s) {
    return confirmRestart(page, s, kResetQuestion, QStringLiteral("anim_reset.json"), &resetToDefaults);
}

SearchDialog *showRestartMenu(QWidget *page, RestartServices s) {
    SearchableDropdown menu;
    menu.title = kRestartTitle;
    menu.leading = [] { return static_cast<QWidget *>(new IconView(AppIcon::cogRefresh, 22, AppColors::accentText)); };
    menu.entries = {menuEntry(kRefreshItem, 0, AppIcon::cloudRefresh),
                    menuEntry(kResetItem, 1, AppIcon::databaseRefresh)};
    QPointer<QWidget> guard(page);
    menu.onSelected = [guard, s](int index) {
        if (!guard) return;
        if (index == 0) confirmAccountRefresh(guard, s);
        if (index == 1) confirmResetToDefaults(guard, s);
    };
    return buildSearchableDropdown(std::move(menu), page);
}

}  // namespace kelvaro::settings
