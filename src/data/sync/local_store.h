#pragma once
// The one holder of the open object store, the cached current User and one repository per
// kind of record.
//
//   LocalStore local;
//   local.open(folder);                          // the store, then the repositories
//   auto &files = local.entityBox<FileRepository>();
//   auto me = files.cachedCurrentUser();
//
// The application opens it with openLocalStore: the schema check on `db_version` in the
// preferences, a new store (with the default settings) when the stored version is not 4.

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "common/preferences.h"
#include "data/db/object_store.h"
#include "data/sync/repositories.h"

namespace kelvaro::sync {

// What stands under `db_version`: a version number, nothing, or something no build writes.
struct StoredSchemaVersion {
    enum class Reading { number, absent, unreadable };
    Reading reading = Reading::absent;
    // The number; -1 unless `reading` is number.
    int version = -1;
};

// The key-value preferences once loaded; integer keys read as -1 when absent.
class PreferenceStore {
public:
    explicit PreferenceStore(QString filePath) : filePath_(std::move(filePath)) {}

    void load();
    bool isLoaded() const { return prefs_ != nullptr; }
    // The loaded preferences; an error before load().
    Preferences &preferences() const;

    int readIntPreference(const QString &key) const;
    int getDbVersion() const;
    // `db_version` told apart: a number, absent, or garbled.
    StoredSchemaVersion readDbVersion() const;
    // Writes 4 under `db_version` (and flushes it).
    void writeDbVersion();
    const QString &filePath() const { return filePath_; }

private:
    QString filePath_;
    std::unique_ptr<Preferences> prefs_;
};

// Why the last openLocalStore left the store closed.
enum class StoreOpenFailure {
    none,
    // The store did not open: a damaged data file or record.
    damaged,
    // The preferences hold no readable schema version while a store is there; the store is kept.
    unreadableVersion,
    // The disk had no room for what opening the store has to write.
    noRoomOnDisk,
};

class LocalStore {
public:
    static constexpr int kSchemaVersion = 4;

    // Store folder and preferences under the application-support folder (Preferences).
    LocalStore();
    // Under another folder: its "obx" and "preferences.ini" (tests, the synchronisation worker).
    explicit LocalStore(QString appSupportFolder, QString preferencesFile = QString());
    ~LocalStore();
    LocalStore(const LocalStore &) = delete;
    LocalStore &operator=(const LocalStore &) = delete;

    // Opens the object store in `folder` (any store opened before is closed first), loads the
    // current user and makes the repositories. Store errors reach the caller.
    void open(const QString &folder);
    // Closes the store and drops the repositories and the cached user.
    void close();
    bool isOpen() const { return store_ != nullptr; }

    QString appSupportFolder() const;
    // "obx" under the application-support folder.
    QString storeFolder() const;
    QString preferencesFile() const;

    // The schema version this build writes.
    int schemaVersion = kSchemaVersion;
    // Made by openLocalStore; loaded only when it runs with the schema check.
    std::unique_ptr<PreferenceStore> preferences;

    // The open store; an error when the store is not open.
    const std::shared_ptr<db::ObjectStore> &store() const;

    // The repository of that type; an error when the store is not open.
    template <class R>
    R &entityBox() const {
        auto &slot = std::get<std::unique_ptr<R>>(repositories_);
        if (!slot) throw std::logic_error("the local store is not open");
        return *slot;
    }

    // The cached current user (none until loaded or when nobody is signed in).
    std::optional<db::User> currentUser;

    // Set by openLocalStore; none while the store is open.
    StoreOpenFailure openFailure = StoreOpenFailure::none;

private:
    QString appSupportFolder_;
    QString preferencesFile_;
    std::shared_ptr<db::ObjectStore> store_;
    std::tuple<std::unique_ptr<UserRepository>, std::unique_ptr<ContactRepository>,
               std::unique_ptr<DistrictRepository>, std::unique_ptr<FileRepository>,
               std::unique_ptr<FileNoteRepository>, std::unique_ptr<HashtagRepository>,
               std::unique_ptr<FormRepository>, std::unique_ptr<NoteRepository>,
               std::unique_ptr<KelvaroRepository>, std::unique_ptr<ShelvesRepository>,
               std::unique_ptr<SettingsRepository>, std::unique_ptr<CityRepository>,
               std::unique_ptr<TaskRepository>, std::unique_ptr<WallpaperRepository>,
               std::unique_ptr<KelvaroPositionRepository>>
        repositories_;
};

// Opens the store and fills the LocalStore. With the check: the preferences are loaded and
// `db_version` read; 4 opens the store ("✅ ObjectBox store initialized"; a failure is logged
// with "❌ Error initializing ObjectBox: " and its trace, and leaves the LocalStore closed);
// another version number, or none on a first run (no store there), deletes the store folder,
// writes 4, opens a new store (a failure here reaches the caller) and writes the default
// settings. A garbled or missing version beside an existing store leaves the store untouched
// and closed (openFailure unreadableVersion). Without the check: the store is opened.
void openLocalStore(LocalStore &local, bool checkSchemaVersion = true);
// Deletes the store folder with all its content when it exists.
void deleteLocalStoreFiles(const LocalStore &local);
// Opens the object store in the LocalStore's store folder; failures reach the caller.
std::shared_ptr<db::ObjectStore> openObjectStore(const LocalStore &local);
// false closes an open store (the LocalStore keeps nothing of it); true opens a closed store
// again with its repositories and the current user. The state it already has: nothing.
void setLocalStoreOpen(LocalStore &local, bool open);
// Closes the store, marks the downloaded assets, form and wallpaper versions absent (-1),
// turns night mode off, deletes the store folder and opens it with the schema check; true.
bool resetLocalData(LocalStore &local);

// For a store that cannot be opened: closes it and renames its folder (or whatever stands in
// its place) beside it to "obx-damaged-<date>_<time>", never deleting it, and marks the form
// and wallpaper versions absent (-1) so the next start brings them into the new store. Gives
// the new path (empty when nothing stood there); a failed rename reaches the caller and
// leaves everything as it was.
QString moveLocalStoreAside(LocalStore &local, const QDateTime &when);

// A store failure for want of room on the disk.
bool isNoRoomOnDisk(const std::exception &e);

// The LocalStore's repository of that type.
template <class R>
R &entityBox(const LocalStore &local) {
    return local.entityBox<R>();
}

template <class T>
db::ObjectBox<T> StoreRepository::box() const {
    return local_->store()->box<T>();
}

}  // namespace kelvaro::sync
