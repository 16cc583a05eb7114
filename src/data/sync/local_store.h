#pragma once
// The one holder of the open object store, the cached current User and one repository per
// kind of record.
//
//   LocalStore local;
//   local.open(folder);                          // the store, then the repositories
//   auto &files = local.entityBox<FileRepository>();
//   auto me = files.cachedCurrentUser();
//
// Opening the store in the application's folder with the schema check, the preferences and
// the default settings on a first run belong to openLocalStore.

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "data/db/object_store.h"
#include "data/sync/repositories.h"

namespace kelvaro::sync {

class LocalStore {
public:
    static constexpr int kSchemaVersion = 4;

    LocalStore();
    ~LocalStore();
    LocalStore(const LocalStore &) = delete;
    LocalStore &operator=(const LocalStore &) = delete;

    // Opens the object store in `folder` (any store opened before is closed first), loads the
    // current user and makes the repositories. Store errors reach the caller.
    void open(const QString &folder);
    // Closes the store and drops the repositories and the cached user.
    void close();
    bool isOpen() const { return store_ != nullptr; }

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

private:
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
