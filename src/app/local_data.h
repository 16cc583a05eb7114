#pragma once
// Opening and resetting the application's local store at start-up. The store layer's own
// opener and reset take over here once they are in the tree.

#include <QCoro/QCoroTask>
#include <QString>

#include "common/preferences.h"
#include "data/sync/local_store.h"

namespace kelvaro::app {

// The store folder: "obx" under the application-support folder.
QString localStoreFolder();

// The schema check on `db_version`, then the store and its repositories; the default settings
// row on a first run. Errors opening a store of the current schema are logged and swallowed;
// errors on a first run reach the caller.
QCoro::Task<> openAppLocalStore(sync::LocalStore &local, Preferences &prefs);

// Closes the store, marks the downloaded versions absent, turns night mode off, deletes the
// store folder and opens it again; gives true.
QCoro::Task<bool> resetAppLocalData(sync::LocalStore &local, Preferences &prefs);

}  // namespace kelvaro::app
