#include "data/sync/local_store.h"

#include "data/sync/store_access.h"

namespace kelvaro::sync {

LocalStore::LocalStore() = default;
LocalStore::~LocalStore() {
    close();
}

void LocalStore::open(const QString &folder) {
    close();
    store_ = db::ObjectStore::open(folder);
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

}  // namespace kelvaro::sync
