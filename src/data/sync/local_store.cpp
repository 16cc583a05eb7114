#include "data/sync/local_store.h"

#include "common/stack_trace.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <exception>

#include "common/app_preferences.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

// ---- Preferences ---------------------------------------------------------------------------

void PreferenceStore::load() {
    if (!prefs_) prefs_ = std::make_unique<Preferences>(filePath_);
}

Preferences &PreferenceStore::preferences() const {
    if (!prefs_) throw std::logic_error("the preferences are not loaded");
    return *prefs_;
}

int PreferenceStore::readIntPreference(const QString &key) const {
    return preferences().readInt(key);
}

int PreferenceStore::getDbVersion() const {
    return readIntPreference(QStringLiteral("db_version"));
}

void PreferenceStore::writeDbVersion() {
    preferences().writeInt(QStringLiteral("db_version"), LocalStore::kSchemaVersion);
    preferences().sync();
}

// ---- LocalStore ----------------------------------------------------------------------------

LocalStore::LocalStore() = default;
LocalStore::LocalStore(QString appSupportFolder, QString preferencesFile)
    : appSupportFolder_(std::move(appSupportFolder)), preferencesFile_(std::move(preferencesFile)) {}
LocalStore::~LocalStore() {
    close();
}

QString LocalStore::appSupportFolder() const {
    if (!appSupportFolder_.isEmpty()) {
        QDir().mkpath(appSupportFolder_);
        return appSupportFolder_;
    }
    return Preferences::appSupportFolder();
}

QString LocalStore::storeFolder() const {
    return appSupportFolder() + QStringLiteral("/obx");
}

QString LocalStore::preferencesFile() const {
    if (!preferencesFile_.isEmpty()) return preferencesFile_;
    return appSupportFolder() + QStringLiteral("/preferences.ini");
}

void LocalStore::open(const QString &folder) {
    close();
    store_ = db::ObjectStore::open(folder);
    try {
        auto &users = std::get<std::unique_ptr<UserRepository>>(repositories_);
        users = std::make_unique<UserRepository>(*this);
        loadCurrentUser(*this);
        // The order in which the repositories are made is fixed.
        std::get<std::unique_ptr<ContactRepository>>(repositories_) =
            std::make_unique<ContactRepository>(*this, *users);
        std::get<std::unique_ptr<DistrictRepository>>(repositories_) =
            std::make_unique<DistrictRepository>(*this, *users);
        std::get<std::unique_ptr<FileRepository>>(repositories_) =
            std::make_unique<FileRepository>(*this, *users);
        std::get<std::unique_ptr<FileNoteRepository>>(repositories_) =
            std::make_unique<FileNoteRepository>(*this, *users);
        std::get<std::unique_ptr<HashtagRepository>>(repositories_) =
            std::make_unique<HashtagRepository>(*this, *users);
        std::get<std::unique_ptr<FormRepository>>(repositories_) = std::make_unique<FormRepository>(*this);
        std::get<std::unique_ptr<NoteRepository>>(repositories_) =
            std::make_unique<NoteRepository>(*this, *users);
        std::get<std::unique_ptr<KelvaroRepository>>(repositories_) =
            std::make_unique<KelvaroRepository>(*this, *users);
        std::get<std::unique_ptr<ShelvesRepository>>(repositories_) =
            std::make_unique<ShelvesRepository>(*this, *users);
        std::get<std::unique_ptr<SettingsRepository>>(repositories_) =
            std::make_unique<SettingsRepository>(*this);
        std::get<std::unique_ptr<CityRepository>>(repositories_) =
            std::make_unique<CityRepository>(*this, *users);
        std::get<std::unique_ptr<TaskRepository>>(repositories_) =
            std::make_unique<TaskRepository>(*this, *users);
        std::get<std::unique_ptr<WallpaperRepository>>(repositories_) =
            std::make_unique<WallpaperRepository>(*this);
        std::get<std::unique_ptr<KelvaroPositionRepository>>(repositories_) =
            std::make_unique<KelvaroPositionRepository>(*this, *users);
        loadCurrentUser(*this);
    } catch (...) {
        close();
        throw;
    }
}

void LocalStore::close() {
    std::apply([](auto &...slot) { (slot.reset(), ...); }, repositories_);
    currentUser.reset();
    store_.reset();
}

const std::shared_ptr<db::ObjectStore> &LocalStore::store() const {
    if (!store_) throw std::logic_error("the local store is not open");
    return store_;
}

// ---- Opening, closing, reset ---------------------------------------------------------------


std::shared_ptr<db::ObjectStore> openObjectStore(const LocalStore &local) {
    return db::ObjectStore::open(local.storeFolder());
}

void deleteLocalStoreFiles(const LocalStore &local) {
    QDir folder(local.storeFolder());
    if (folder.exists() && !folder.removeRecursively())
        throw std::runtime_error("the store folder could not be deleted: " +
                                 local.storeFolder().toStdString());
}

void openLocalStore(LocalStore &local, bool checkSchemaVersion) {
    local.preferences = std::make_unique<PreferenceStore>(local.preferencesFile());
    local.schemaVersion = LocalStore::kSchemaVersion;
    if (!checkSchemaVersion) {
        local.open(local.storeFolder());
        return;
    }
    local.preferences->load();
    if (local.preferences->getDbVersion() == LocalStore::kSchemaVersion) {
        try {
            local.open(local.storeFolder());
            qInfo().noquote() << "✅ ObjectBox store initialized";
        } catch (const std::exception &e) {
            qWarning().noquote() << QStringLiteral("❌ Error initializing ObjectBox: ") +
                                        QString::fromUtf8(e.what());
            qWarning().noquote() << currentStackTrace();
        }
        return;
    }
    // A store of another schema is never migrated: it is made anew.
    local.close();
    deleteLocalStoreFiles(local);
    local.preferences->writeDbVersion();
    local.open(local.storeFolder());
    defaultSettings(local.entityBox<SettingsRepository>());
}

void setLocalStoreOpen(LocalStore &local, bool open) {
    if (!open) {
        if (local.isOpen()) local.close();
        return;
    }
    if (local.isOpen()) return;
    local.open(local.storeFolder());
}

bool resetLocalData(LocalStore &local) {
    local.close();
    auto prefs = std::make_unique<PreferenceStore>(local.preferencesFile());
    prefs->load();
    Preferences &p = prefs->preferences();
    saveAssetsVersion(p, -1);
    saveFormVersion(p, -1);
    saveWallpapersVersion(p, -1);
    p.writeBool(QStringLiteral("night_mode"), false);
    p.sync();
    deleteLocalStoreFiles(local);
    openLocalStore(local, true);
    return true;
}

QString moveLocalStoreAside(LocalStore &local, const QDateTime &when) {
    local.close();
    const QString from = local.storeFolder();
    const QString stem =
        from + QStringLiteral("-damaged-") + when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString to = stem;
    for (int n = 2; QFileInfo::exists(to); ++n) to = stem + QLatin1Char('-') + QString::number(n);
    // A rename keeps every byte for whoever looks at it later; a file in the folder's place too.
    if (!QFileInfo::exists(from)) {
        to.clear();
    } else if (!QDir().rename(from, to)) {
        throw std::runtime_error("the store folder could not be moved aside: " + from.toStdString());
    }
    auto prefs = std::make_unique<PreferenceStore>(local.preferencesFile());
    prefs->load();
    Preferences &p = prefs->preferences();
    // The assets pack lives outside the store and stays; the structure and the wallpapers were rows.
    saveFormVersion(p, -1);
    saveWallpapersVersion(p, -1);
    p.sync();
    if (!to.isEmpty()) qWarning().noquote() << "store moved aside to" << to;
    return to;
}

}  // namespace kelvaro::sync
