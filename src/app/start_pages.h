#pragma once
// The pages the login and the splash show in their own place, where they lead, and the lock
// that guards the window before the desk.

#include <QPointer>
#include <QString>
#include <QWidget>

namespace kelvaro::lock {
class AppLockDialog;
}

namespace kelvaro::app {

class AppServices;

// baseAddress: the service's base address the app runs against (empty: the configured one).
QWidget *makeLoginPage(AppServices &services, const QString &baseAddress, bool addAccount,
                       QWidget *parent = nullptr);
QWidget *makeInitialSyncPage(AppServices &services, const QString &baseAddress, QWidget *parent);
// The router that hosts `from` (else the one in front) replaces its pages by the home desk.
void openHomeDesk(QPointer<QWidget> from, bool openDoor);

// Covers the window with the application lock when locking is on; call once the store is
// open and before the desk is shown. With no open store there is no desk to guard. Gives the
// lock that covers the window (one already standing is kept), none when locking is off.
lock::AppLockDialog *guardWindowWithLock(AppServices &services, QWidget *window);

}  // namespace kelvaro::app
