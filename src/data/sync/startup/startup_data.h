#pragma once
// The start-up data besides the form structure: the place list (stored when no city is),
// the wallpaper list of the version check, and the owner account's synchronisation mark.

#include <QCoro/QCoroTask>

#include "data/sync/local_store.h"
#include "network/api_client.h"
#include "network/version/version_records.h"

namespace kelvaro::sync {

// True when the City table holds no row.
bool hasNoCities(LocalStore &local);

// GET "province", then the answer's places stored. False when the client gave no answer (it
// showed its own text); a malformed list or a store error throws.
QCoro::Task<bool> downloadProvincesAndCities(ApiClient &client, LocalStore &local);

// Removes every Wallpapers row.
void clearWallpapers(LocalStore &local);

// Replaces the stored list by the pack's `walls` in one write transaction. The list is
// checked first: without `walls`, or with an entry lacking a whole `type`, `width` or
// `height`, nothing is changed and false is given.
bool replaceWallpapers(LocalStore &local, const AssetPack &pack);

// The owner account of the signed-in user is marked as not synchronised; nothing without one.
void clearCurrentAccountFlag(LocalStore &local);

// Whose records the store's synchronised contents are, kept in the preferences under
// "synced_account". It names the signed-in account, not its owner: an agency manager and a
// member share one owner account but see different records.
QString syncedAccountKey(const db::User &user, const std::optional<db::User> &owner);
// Written when a synchronisation of the signed-in account starts; nothing without one.
void markStoreSyncedForCurrentUser(LocalStore &local);
// After a sign-in: when the store's records were last synchronised for another account, the
// owner account is marked as not synchronised, so the sign-in runs the whole synchronisation.
// True when it did.
bool requireSyncWhenStoreHoldsAnother(LocalStore &local);

}  // namespace kelvaro::sync
