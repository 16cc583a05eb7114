#pragma once
// Small operations through which the rest of the system reaches the local store: the current
// user, lookups by server id and by mobile, the file with a given code as far as the current
// user may see it, the settings row, the file filter and the quick search.

#include <optional>
#include <vector>

#include "data/db/filter_item.h"
#include "data/sync/local_store.h"

namespace kelvaro::sync {

// ---- Current user ----

// The first User whose `current` is true.
std::optional<db::User> queryCurrentUser(UserRepository &users);
// Sets the LocalStore's cached current user from the store (none when nobody is current).
void loadCurrentUser(LocalStore &local);
// The cached user when set and allowed; else the stored current user (the cache stays as it was).
std::optional<db::User> currentUser(LocalStore &local, bool allowCached = true);
// The owner account of the signed-in user; none when nobody is signed in.
std::optional<db::User> currentOwnerUser(LocalStore &local);
// Signs the current account out: it is no longer signed in nor current and its tokens are
// dropped (a later login needs its code again); the first other signed-in account becomes
// current; the cached current user is read again (none when nobody is left).
void signOutCurrentUser(LocalStore &local);

// ---- Lookups ----

std::optional<db::Hashtag> findByServerIdInBox(const StoreRepository &repo,
                                               const std::optional<QString> &serverId);
std::optional<db::District> findByServerIdInOtherBox(const StoreRepository &repo,
                                                     const std::optional<QString> &serverId);
// The first Contact whose serverId equals the identifier exactly.
std::optional<db::Contact> queryBoxWhere(const StoreRepository &repo, const QString &serverId);
// The first contact of the owner account whose mobile or mobile2 equals the number; with no
// number, the first contact of the owner account without a mobile.
std::optional<db::Contact> findContactByMobile(const ContactRepository &contacts,
                                               const std::optional<QString> &mobile);

// The contacts of the owner account ordered by full name; with a page size, that page of them
// (pages from 0).
std::vector<db::Contact> findContacts(const ContactRepository &contacts, std::optional<std::uint64_t> pageSize = {},
                                      std::uint64_t page = 0);

// ---- Files ----

// The file of the owner account with this automatic code, when the current user may see it.
std::optional<db::File> findAccessibleFileByCode(const FileRepository &files, std::int64_t code);
// The text read as an integer (-1 when it is not one), then findAccessibleFileByCode.
std::optional<db::File> findRecordByIdText(const FileRepository &files, const QString &text);
// Copies the contact's name and mobile onto every file whose customer it is.
void filesOfRecord(const FileRepository &files, const QString &contactServerId);

// Puts all in one write transaction; their ids in list order. An empty list touches nothing.
template <class T>
std::vector<Id> saveAllEntities(std::vector<T> &records, const StoreRepository &repo) {
    return repo.box<T>().putMany(records);
}

// Text that number fields of the forms accept (mobile numbers, numeric inputs).
inline constexpr const char *numberInputPattern = R"([+-]?((\d+(\.\d*)?)|(\.\d+)))";

// ---- Puts, removals and lookups by server id ----

// A User: its PersonalInfo and Location targets (when set), then the user, in one write; then
// the LocalStore's current user is reloaded. Any other entity is put plainly.
Id saveEntityWithRelations(const StoreRepository &repo, db::User &user);
// The same put inside `txn`, without the reload (the targets are read first, before the write
// opens); a PersonalInfo or Location row the stored user linked and this one no longer does goes.
Id putUserWithRelations(db::ObjectStore &store, store::Transaction &txn, db::User &user);
template <class T>
Id saveEntityWithRelations(const StoreRepository &repo, T &entity) {
    return repo.box<T>().put(entity);
}
template <class T>
Id putInBoxByType(const StoreRepository &repo, T &entity) {
    return repo.box<T>().put(entity);
}
// An absent id is no error (false).
template <class T>
bool removeById(const StoreRepository &repo, Id id) {
    return repo.box<T>().remove(id);
}
// One store call; ids without a row are skipped. Gives how many went.
template <class T>
std::uint64_t removeEntitiesByIds(const StoreRepository &repo, const std::vector<Id> &ids) {
    return repo.box<T>().removeMany(ids);
}

std::optional<db::File> findFileByServerId(const StoreRepository &repo, const QString &serverId);
std::optional<db::FileNote> findFileNoteByServerId(const StoreRepository &repo, const QString &serverId);
std::optional<db::Task> findTaskByServerId(const StoreRepository &repo, const QString &serverId);
std::optional<db::Note> findNoteByServerId(const StoreRepository &repo, const QString &serverId);
std::optional<db::Shelves> findShelvesByServerId(const StoreRepository &repo, const QString &serverId);
std::optional<db::Kelvaro> findKelvaroByServerId(const StoreRepository &repo, const QString &serverId);
std::optional<db::Contact> findContactByServerId(const StoreRepository &repo, const QString &serverId);
std::optional<db::City> findCityByServerId(const StoreRepository &repo, const QString &serverId);
std::optional<db::Province> findProvinceByServerId(const StoreRepository &repo, const QString &serverId);
// Every User row with this server id (an account may be stored as itself and as a member).
std::vector<db::User> findUsersByServerId(const StoreRepository &repo, const QString &serverId);

// Marks `user` current (the caller saves it); the row that held the flag before loses it and is saved.
void setCurrentUser(const StoreRepository &repo, db::User &user);
// On the owner account of the current user: `updatedDate` = time and, with markSynced,
// `syncData` = true; saved. Nothing without a current user.
void updateCurrentUserField(const StoreRepository &repo, std::int64_t time, bool markSynced = false);

// ---- Settings ----

// The cached row; else the first stored row; else a new row with its defaults (not stored).
db::Settings getSettings(SettingsRepository &settings);
// Fills the cache with the first stored row, or empties it.
void reloadSettings(SettingsRepository &settings);
// Replaces the stored settings row with a new default row and a new default card template.
void defaultSettings(SettingsRepository &settings);
// Drops every stored settings row without reading it (one that cannot be read too) and stores
// a new default row, as defaultSettings does: the lock is off and no passcode is kept.
void replaceSettingsWithDefaults(SettingsRepository &settings);
// Puts a Settings row, and its card template when one is set.
Id storeEntity(SettingsRepository &settings, db::Settings &row);

// ---- File filter and quick search ----

struct FileFilterQuery {
    store::Condition fileCondition;
    // Each must hold for the file's FileInfo (through infoId).
    std::vector<store::Condition> infoConditions;
    // The file condition with the info conditions attached through infoId.
    store::Condition combined() const;
};

FileFilterQuery buildFileFilterQuery(const FileRepository &files, std::int64_t tradeType,
                                     std::int64_t propertyType, const std::vector<db::FilterItem> &filters);

// Any of address, description, customerName, customerMobile, districtNames, hashtagNames
// contains the text (after toAsciiDigits), or autoCode equals it when it is a number.
store::Condition quickSearchCondition(const FileRepository &files, const QString &text);

// True when the text is a decimal integer (an optional sign and ASCII digits only).
bool isIntegerText(const QString &text);

}  // namespace kelvaro::sync
