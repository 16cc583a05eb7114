/*
 * Holds the preferences and the open object store with its repositories, and decides at the start
 * whether the stored data may be opened. openLocalStore compares the schema version in the
 * preferences with kSchemaVersion, then opens, keeps or remakes the store folder. LocalStore::open
 * builds the repositories on the store, and close drops them before it. resetLocalData and
 * moveLocalStoreAside close the store before they touch its folder.
 */
#include "data/sync/local_store.h"

#include "common/stack_trace.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <exception>

#include "common/app_preferences.h"
#include "data/store/store_error.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

// ---- Preferences ---------------------------------------------------------------------------

void PreferenceStore::load() {
    // A second call keeps the loaded object, so references from preferences() stay valid.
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

// Reads the value as text, so that a missing key and a garbled one can be told apart. " 3 " gives
// the number 3, "0" and "x4" give unreadable, and a missing key gives absent; the last three carry
// version -1.
StoredSchemaVersion PreferenceStore::readDbVersion() const {
    const QString key = QStringLiteral("db_version");
    if (!preferences().contains(key)) return {StoredSchemaVersion::Reading::absent, -1};
    // Versions are counted from 1; anything else under the key was not written by a build.
    bool ok = false;
    const int n = preferences().readString(key).value_or(QString()).trimmed().toInt(&ok);
    if (!ok || n < 1) return {StoredSchemaVersion::Reading::unreadable, -1};
    return {StoredSchemaVersion::Reading::number, n};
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
        Preferences::makePrivateFolder(appSupportFolder_);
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
    // Stands outside the try: if this throws, close() has already run and the LocalStore stays
    // closed.
    store_ = db::ObjectStore::open(folder);
    try {
        auto &users = std::get<std::unique_ptr<UserRepository>>(repositories_);
        // Made first because most of the repositories below take a reference to it; it lives until
        // close().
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
        // isOpen() looks only at store_, so a failure halfway has to close everything; otherwise
        // the store would count as open with some repositories missing.
        close();
        throw;
    }
}

void LocalStore::close() {
    // The slots are emptied from left to right, UserRepository first, and the store goes after
    // them. A repository's destructor must therefore not use the UserRepository it was given.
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
    // Only the caller holds the result: `local` itself stays as it was and isOpen() does not
    // change.
    return db::ObjectStore::open(local.storeFolder());
}

void deleteLocalStoreFiles(const LocalStore &local) {
    // The callers here close the store first. A missing folder counts as deleted; one that cannot
    // be removed completely throws.
    QDir folder(local.storeFolder());
    if (folder.exists() && !folder.removeRecursively())
        throw std::runtime_error("the store folder could not be deleted: " +
                                 local.storeFolder().toStdString());
}

namespace {

// A data file with something in it: a store an earlier run left.
bool storeFileExists(const LocalStore &local) {
    const QFileInfo data(local.storeFolder() + QStringLiteral("/data.mdb"));
    // A data.mdb of 0 bytes counts as no store. Anything there that is not a plain file counts as
    // one, so the folder is kept when in doubt.
    return data.exists() && (!data.isFile() || data.size() > 0);
}

StoreOpenFailure failureOf(const std::exception &e) {
    if (isNoRoomOnDisk(e)) return StoreOpenFailure::noRoomOnDisk;
    return StoreOpenFailure::damaged;
}

}  // namespace

bool isNoRoomOnDisk(const std::exception &e) {
    const auto *error = dynamic_cast<const store::StoreError *>(&e);
    return error != nullptr && error->noRoomOnDisk();
}

void openLocalStore(LocalStore &local, bool checkSchemaVersion) {
    local.preferences = std::make_unique<PreferenceStore>(local.preferencesFile());
    local.schemaVersion = LocalStore::kSchemaVersion;
    local.openFailure = StoreOpenFailure::none;
    if (!checkSchemaVersion) {
        local.open(local.storeFolder());
        return;
    }
    local.preferences->load();
    const StoredSchemaVersion stored = local.preferences->readDbVersion();
    if (stored.reading == StoredSchemaVersion::Reading::number &&
        stored.version == LocalStore::kSchemaVersion) {
        try {
            // On a failure open() has closed everything again before the catch runs, and the store
            // folder is not deleted. The caller learns of it from openFailure, not from an
            // exception.
            local.open(local.storeFolder());
            qInfo().noquote() << "✅ ObjectBox store initialized";
        } catch (const std::exception &e) {
            local.openFailure = failureOf(e);
            qWarning().noquote() << QStringLiteral("❌ Error initializing ObjectBox: ") +
                                        QString::fromUtf8(e.what());
            qWarning().noquote() << currentStackTrace();
        }
        return;
    }
    // A number that gets here is not kSchemaVersion. With 3 stored, this branch is skipped and the
    // store is remade; with "x" beside a data.mdb that has content, the function returns here;
    // with "x" and no data file it goes on to a new store.
    if (stored.reading != StoredSchemaVersion::Reading::number && storeFileExists(local)) {
        // Damaged preferences say nothing of the store's schema: it is kept, never deleted, and
        // the start offers to move it aside.
        local.close();
        local.openFailure = StoreOpenFailure::unreadableVersion;
        const QString line =
            QStringLiteral("the schema version could not be read from %1; the store in %2 is kept");
        qWarning().noquote() << line.arg(local.preferences->filePath(), local.storeFolder());
        return;
    }
    // A store of another schema is never migrated: it is made anew.
    local.close();
    // The version is written only once the old folder is gone. Written first, it would mark an old
    // store as current if the deletion then failed, and the next start would open it.
    deleteLocalStoreFiles(local);
    local.preferences->writeDbVersion();
    try {
        local.open(local.storeFolder());
    } catch (const std::exception &e) {
        local.openFailure = failureOf(e);
        throw;
    }
    defaultSettings(local.entityBox<SettingsRepository>());
}

void setLocalStoreOpen(LocalStore &local, bool open) {
    if (!open) {
        if (local.isOpen()) local.close();
        return;
    }
    if (local.isOpen()) return;
    // No version is read here, so the schema check of openLocalStore must have been made before.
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
    // Written out before openLocalStore, which reads the file through a new PreferenceStore.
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
    // An earlier copy is not renamed over: if the plain name is taken, -2 is tried, then -3, until
    // a name is free.
    for (int n = 2; QFileInfo::exists(to); ++n) to = stem + QLatin1Char('-') + QString::number(n);
    // A rename keeps every byte for whoever looks at it later; a file in the folder's place too.
    if (!QFileInfo::exists(from)) {
        to.clear();
    } else if (!QDir().rename(from, to)) {
        throw std::runtime_error("the store folder could not be moved aside: " + from.toStdString());
    }
    // Reached only when the rename worked or was not needed, so a failed one leaves the
    // preferences alone. With the folder gone, storeFileExists gives false, and a garbled
    // db_version no longer keeps openLocalStore from making a new store.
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
