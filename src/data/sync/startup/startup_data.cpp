/*
 * Fills and resets the store's start-up rows and keeps the mark that tells whose records the store
 * holds. Places are fetched from the network and handed to the importer, while wallpapers come
 * from an already decoded pack. The mark is a text key in the preferences file, written when a
 * synchronisation starts. After a sign-in it is compared with the key of the present account, and
 * a difference can clear the owner's syncData flag.
 */
#include "data/sync/startup/startup_data.h"

#include <QDebug>

#include "data/sync/import/record_import.h"
#include "data/sync/store_access.h"
#include "network/places/province_api.h"

namespace kelvaro::sync {

bool hasNoCities(LocalStore &local) {
    return local.entityBox<CityRepository>().box<db::City>().count() == 0;
}

QCoro::Task<bool> downloadProvincesAndCities(ApiClient &client, LocalStore &local) {
    ProvinceApi api(client);
    const std::optional<Json> answer = co_await api.fetchProvinces();
    if (!answer) co_return false;
    const bool stored = importProvincesAndCities(local.entityBox<CityRepository>(), *answer);
    co_return stored;
}

void clearWallpapers(LocalStore &local) {
    auto store = local.store();
    store->raw().write([&](store::Transaction &txn) { store->rawBox<db::Wallpapers>().removeAll(txn); });
}

bool replaceWallpapers(LocalStore &local, const AssetPack &pack) {
    // Must come before the write: the loop below dereferences walls, type, width and height
    // without testing them.
    if (!isValidWallpaperList(pack)) return false;
    auto store = local.store();
    auto box = store->box<db::Wallpapers>();
    store->raw().write([&](store::Transaction &txn) {
        box.raw().removeAll(txn);
        for (const Wallpaper &wall : *pack.walls) {
            db::Wallpapers row;
            if (wall.name) row.name = QString::fromStdString(*wall.name);
            row.type = static_cast<std::int64_t>(*wall.type);
            row.width = static_cast<std::int64_t>(*wall.width);
            row.height = static_cast<std::int64_t>(*wall.height);
            row.active = wall.active;
            box.put(txn, row);
        }
    });
    return true;
}

void clearCurrentAccountFlag(LocalStore &local) {
    std::optional<db::User> owner = currentOwnerUser(local);
    if (!owner) return;
    owner->syncData = false;
    saveEntityWithRelations(local.entityBox<UserRepository>(), *owner);
}

namespace {
const QString kSyncedAccountKey = QStringLiteral("synced_account");

std::optional<QString> currentSyncedAccountKey(LocalStore &local) {
    // Passing false skips the cached copy, so the key is built from the stored current row.
    const std::optional<db::User> me = currentUser(local, false);
    if (!me) return std::nullopt;
    return syncedAccountKey(*me, currentOwnerUser(local));
}
}  // namespace

QString syncedAccountKey(const db::User &user, const std::optional<db::User> &owner) {
    const QString mine = user.serverId.value_or(QString());
    // With owner "a1", a member "m7" gets "a1/m7" and the owner itself gets "a1". A user without
    // an owner account also gets its own id alone.
    if (!owner || owner->id == user.id) return mine;
    return owner->serverId.value_or(QString()) + QLatin1Char('/') + mine;
}

void markStoreSyncedForCurrentUser(LocalStore &local) {
    const std::optional<QString> key = currentSyncedAccountKey(local);
    if (!key) return;
    PreferenceStore prefs(local.preferencesFile());
    prefs.load();
    prefs.preferences().writeString(kSyncedAccountKey, *key);
    prefs.preferences().sync();
}

bool requireSyncWhenStoreHoldsAnother(LocalStore &local) {
    const std::optional<QString> key = currentSyncedAccountKey(local);
    if (!key) return false;
    PreferenceStore prefs(local.preferencesFile());
    prefs.load();
    // A store synchronised before the mark was kept is taken as the signed-in account's.
    const std::optional<QString> holder = prefs.preferences().readString(kSyncedAccountKey);
    if (!holder || *holder == *key) return false;
    const std::optional<db::User> owner = currentOwnerUser(local);
    // Differing keys alone are not enough: an owner that is not marked as synchronised has no mark
    // to clear, so the result is false.
    if (!owner || owner->syncData != true) return false;
    clearCurrentAccountFlag(local);
    // The cached user is the owner row itself for a plain account.
    loadCurrentUser(local);
    qInfo().noquote() << "the store holds another account's records: the whole synchronisation runs";
    return true;
}

}  // namespace kelvaro::sync
