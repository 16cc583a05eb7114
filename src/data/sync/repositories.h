#pragma once
// The local-store repositories. Every repository holds the LocalStore and answers the shared
// user operations (cached current user, owner account, role tests, users by server id); the
// user-scoped ones also hold the UserRepository through which imported rows find their owner.

#include <optional>

#include "data/db/entities.h"
#include "data/db/object_store.h"

namespace kelvaro::sync {

class LocalStore;
struct AccountScope;
using db::Id;

class StoreRepository {
public:
    explicit StoreRepository(LocalStore &local) : local_(&local) {}
    virtual ~StoreRepository() = default;

    LocalStore &localStore() const { return *local_; }
    template <class T>
    db::ObjectBox<T> box() const;

    // The LocalStore's cached current user, loaded first when the cache is empty.
    std::optional<db::User> cachedCurrentUser() const;
    // The cached signed-in user becomes identity-verified and is stored with its links; false
    // (nothing changed) without one.
    bool markIdentityVerified() const;
    // The given user; else the cached current user; else a new, unsaved User.
    db::User userOrCurrent(const std::optional<db::User> &user = std::nullopt) const;
    bool isStandaloneUser(const std::optional<db::User> &user = std::nullopt) const;
    bool isManagerRole(const std::optional<db::User> &user = std::nullopt) const;
    bool isSecretaryRole(const std::optional<db::User> &user = std::nullopt) const;
    // The user itself for an account of its own; else the target of its parentId (none when absent).
    std::optional<db::User> ownerAccountOf(const std::optional<db::User> &user = std::nullopt) const;
    std::optional<db::User> findUserByServerId(const QString &serverId, db::AccountKind kind,
                                               std::optional<Id> ownerId = std::nullopt) const;

private:
    LocalStore *local_;
};

class UserRepository : public StoreRepository {
public:
    using StoreRepository::StoreRepository;
};

class UserScopedRepository : public StoreRepository {
public:
    UserScopedRepository(LocalStore &local, UserRepository &users) : StoreRepository(local), users_(&users) {}
    UserRepository &userRepository() const { return *users_; }

private:
    UserRepository *users_;
};

class ContactRepository : public UserScopedRepository {
public:
    using UserScopedRepository::UserScopedRepository;
};
class DistrictRepository : public UserScopedRepository {
public:
    using UserScopedRepository::UserScopedRepository;
};
class FileRepository : public UserScopedRepository {
public:
    using UserScopedRepository::UserScopedRepository;
};
class FileNoteRepository : public UserScopedRepository {
public:
    using UserScopedRepository::UserScopedRepository;
};
class HashtagRepository : public UserScopedRepository {
public:
    using UserScopedRepository::UserScopedRepository;
};
class FormRepository : public StoreRepository {
public:
    using StoreRepository::StoreRepository;
};
class NoteRepository : public UserScopedRepository {
public:
    using UserScopedRepository::UserScopedRepository;
};
class KelvaroRepository : public UserScopedRepository {
public:
    using UserScopedRepository::UserScopedRepository;
};
class ShelvesRepository : public UserScopedRepository {
public:
    using UserScopedRepository::UserScopedRepository;
};
class SettingsRepository : public StoreRepository {
public:
    using StoreRepository::StoreRepository;
    // The settings row in use (set by defaultSettings and getSettings' callers).
    std::optional<db::Settings> cachedSettings;
};
class CityRepository : public UserScopedRepository {
public:
    using UserScopedRepository::UserScopedRepository;
};
class TaskRepository : public UserScopedRepository {
public:
    using UserScopedRepository::UserScopedRepository;
};
class WallpaperRepository : public StoreRepository {
public:
    using StoreRepository::StoreRepository;
};
class KelvaroPositionRepository : public UserScopedRepository {
public:
    using UserScopedRepository::UserScopedRepository;
};

// Rank tests of the screens, beside isManagerRole.
// A user-type account without a managing agency.
bool isIndependentAccount(const db::User &account);
bool isIndependentAccount(const AccountScope &scope);
// The manager role of the scope's account (an independent account or a vice manager).
bool isManagerLevel(const AccountScope &scope);
// The account that owns the scope's data has at least one member stored.
bool agencyHasMembers(const AccountScope &scope);
// A manager, or a user whose access rights hold the phone-book right; none: the signed-in user.
bool canUsePhoneBook(const StoreRepository &repo, const std::optional<db::User> &user);
// The test before a file is created: a manager, or a user whose rights hold `add`.
bool mayAddFiles(const db::User &user);
// A manager-level scope, or one whose rights hold `advancedSearch`.
bool canAdvancedSearch(const AccountScope &scope);

}  // namespace kelvaro::sync
