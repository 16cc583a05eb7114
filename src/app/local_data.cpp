/*
 * Opens the local store for the schema the code is built with and resets it on request. The number
 * under db_version decides whether the folder is opened as it stands or removed first, and the
 * reset goes through the same opener.
 */
#include "app/local_data.h"

#include <QDebug>
#include <QDir>
#include <exception>

#include "common/app_preferences.h"
#include "data/sync/store_access.h"

namespace kelvaro::app {

QString localStoreFolder() {
    return Preferences::appSupportFolder() + QStringLiteral("/obx");
}

namespace {
void seedDefaultSettings(sync::LocalStore &local) {
    auto &settings = local.entityBox<sync::SettingsRepository>();
    sync::defaultSettings(settings);
}
}  // namespace

QCoro::Task<> openAppLocalStore(sync::LocalStore &local, Preferences &prefs) {
    const QString folder = localStoreFolder();
    // Any difference counts, so a store of a newer schema is dropped just like an older one.
    if (prefs.readInt(QStringLiteral("db_version")) == sync::LocalStore::kSchemaVersion) {
        try {
            local.open(folder);
            qInfo().noquote() << "✅ ObjectBox store initialized";
        } catch (const std::exception &e) {
            // The caller sees a normal finish after this failure; whether the store is open has to
            // be asked of the store, as recoveryAccountOf does.
            qWarning().noquote() << "❌ Error initializing ObjectBox: " + QString::fromUtf8(e.what());
        }
        co_return;
    }
    // Another schema is never migrated: the store is made anew.
    QDir(folder).removeRecursively();
    prefs.writeInt(QStringLiteral("db_version"), sync::LocalStore::kSchemaVersion);
    prefs.sync();
    local.open(folder);
    seedDefaultSettings(local);
    co_return;
}

QCoro::Task<bool> resetAppLocalData(sync::LocalStore &local, Preferences &prefs) {
    // The store has to let go of its files before the folder is removed.
    local.close();
    saveFormVersion(prefs, -1);
    saveAssetsVersion(prefs, -1);
    saveWallpapersVersion(prefs, -1);
    prefs.writeBool(QStringLiteral("night_mode"), false);
    prefs.sync();
    QDir(localStoreFolder()).removeRecursively();
    co_await openAppLocalStore(local, prefs);
    co_return true;
}

}  // namespace kelvaro::app
