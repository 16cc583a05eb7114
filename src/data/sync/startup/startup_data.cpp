#include "data/sync/startup/startup_data.h"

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

}  // namespace kelvaro::sync
