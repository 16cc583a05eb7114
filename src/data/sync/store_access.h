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

// ---- Settings ----

// The cached row; else the first stored row; else a new row with its defaults (not stored).
db::Settings getSettings(SettingsRepository &settings);
// Replaces the stored settings row with a new default row and a new default card template.
void defaultSettings(SettingsRepository &settings);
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
