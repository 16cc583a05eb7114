#pragma once
// The way back through the application lock when its settings row cannot be read: the lock
// stays closed and offers a login with the one-time code of the account's mobile; that login
// makes the settings row anew (lock off, no passcode) and the application starts over at the
// splash, which leads on to the desk.

#include <QPointer>
#include <QWidget>
#include <optional>

#include "features/lock/app_lock_dialog.h"

namespace kelvaro::app {

class AppServices;

// The account the code goes to: the signed-in one, else the first stored account with a mobile.
struct RecoveryAccount {
    QString mobile;
    QString userId;
    std::optional<QString> agentId;
    QString picture;
};
std::optional<RecoveryAccount> recoveryAccountOf(AppServices &services);

// The lock's settings from the store and the signed-in account. A row that cannot be read
// fails (the lock then stays closed), unless no account with a mobile is stored: then the
// lock guards nothing a login would not, and the row is made anew instead.
lock::LockSettings readLockSettings(AppServices &services);

// The recovery the lock offers: the code request, the code login that also clears the lock
// settings, and the restart at the splash once the lock has closed.
lock::LockRecovery makeLockRecovery(AppServices &services, QPointer<QWidget> window);

}  // namespace kelvaro::app
