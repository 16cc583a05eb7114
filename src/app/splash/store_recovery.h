#pragma once
// When the local store cannot be opened (a damaged data file or record, or preferences that no
// longer say which schema the store has), the splash route shows what happened and offers one
// action: the store folder is moved aside (kept, its date and time in the new name), a new
// store is opened with the live-update session, and the router starts again at the splash,
// which leads on to the login and the synchronisation from the service. When the disk had no
// room, the action opens the same store again.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace kelvaro::app {

class AppServices;

// The page of the splash route while the store is not open.
QWidget *makeStoreFailurePage(AppServices &services, const QString &baseAddress);

// The action of that page; `page` names the router that goes back to the splash. False when
// the folder could not be moved or the new store not opened.
QCoro::Task<bool> startOverWithNewStore(AppServices *services, QString baseAddress, QPointer<QWidget> page);

// The opening of start-up once more, on the same store (after the disk had no room); false
// while it still does not open.
QCoro::Task<bool> openStoreAgain(AppServices *services, QString baseAddress, QPointer<QWidget> page);

}  // namespace kelvaro::app
