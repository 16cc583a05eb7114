/*
 * Changes the local store, reloads the user and the socket, waits for the settle time and then
 * restarts the interface. Both coroutines follow that order and return true only after the restart
 * call. The page is a guarded pointer because it may be destroyed during the wait.
 */
#include "features/settings/restart_holder.h"

#include <QCoro/QCoroTimer>
#include <QDebug>

#include "data/sync/local_store.h"
#include "data/sync/startup/startup_data.h"
#include "data/sync/store_access.h"

namespace kelvaro::settings {

namespace {

// Two separate try blocks: a failed user reload is logged and the socket is still rejoined. The
// user is read only from an open store.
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
    // Runs after a failed reset too, so the user and the socket match whatever store is there now.
    reloadUserAndSocket(s);
    co_await QCoro::sleepFor(s.settle);
    if (!ok) {
        if (s.toast) s.toast(kResetFailedText, true);
        co_return false;
    }
    // The reset has already taken place here; a page that closed during the wait cancels just the
    // restart, and the result is false.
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
    // Comes after the checks above, so a closed store or a missing owner leaves the flag as it
    // was, and before the reload, which then reads the changed store.
    sync::clearCurrentAccountFlag(*s.local);
    reloadUserAndSocket(s);
    co_await QCoro::sleepFor(s.settle);
    if (!page || !s.restartInterface) co_return false;
    s.restartInterface();
    co_return true;
}

}  // namespace kelvaro::settings
