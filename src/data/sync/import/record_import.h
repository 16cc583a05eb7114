#pragma once
// Turning the service's JSON records into stored rows: property files with their parts, file
// notes, tasks, notes, cabinets, binders, contacts, districts, hashtags, accounts and the
// place list; the page importers and the clearing of the initial synchronisation; the stored
// account operations of the login.
//
// Every importer finds the stored row by the record's "_id" (serverId) and updates it, or
// makes a new row; the bulk forms do the same inside one write transaction per page, so a page
// that names one server id twice stores one row with the later values. Readers are strict
// (json_readers.h): a missing required key or a value of another type throws JsonTypeError.
//
//   auto &files = local.entityBox<FileRepository>();
//   db::File f = importFile(files, record);   // not yet put
//   saveImportedFile(files, f);               // put; the parts it replaced go in the same write
//
// All of this runs on the caller's thread; one LocalStore is used from one thread at a time.

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/sync/import/json_readers.h"
#include "data/sync/local_store.h"

namespace kelvaro::sync {

// Separator after every title of a file's district and hashtag name lists.
inline constexpr const char *kNameSeparator = "#,#,#,#";

// Trade types 5 to 8 and 13 to 16 are requests; every other trade type is an offer.
bool isRequestTradeType(std::int64_t tradeType);

// ---- Property files ------------------------------------------------------------------------

// What a file record writes besides the file: the contacts, districts and hashtags it carries as
// objects (with the files that show their names) and its match tags. Filled by importFile,
// written by saveImportedFile with the file.
struct FileSideRows {
    struct Rename {
        QString serverId, oldTitle, newTitle;
        bool district = false;
    };
    // One object per server id; the file's relations point at these, so a new one's id reaches
    // the file when it is put.
    std::vector<std::shared_ptr<db::Contact>> contacts;
    std::vector<std::shared_ptr<db::District>> districts;
    std::vector<std::shared_ptr<db::Hashtag>> hashtags;
    std::vector<Rename> renames;
    // An empty "tag_file": the file's tags of this property type go (its side of the tag).
    struct TagRemoval {
        std::int64_t propertyType = 0;
        QString serverId;
        bool request = false;
    };
    std::optional<TagRemoval> tagRemoval;
    std::vector<db::MatchTag> tags;

    bool empty() const {
        return contacts.empty() && districts.empty() && hashtags.empty() && renames.empty() && !tagRemoval &&
               tags.empty();
    }
};

// The stored file of the record's "_id" brought up to date (resetFileFields first), or a new
// file. Not put. Old parts (info, meter, tenant, visit, a replaced location) are not removed
// here: saveImportedFile removes them once the file no longer points at them. When no stored
// file has that "_id", the stored file with `localId` (a draft sent for the first time) is
// brought up to date in its place. The match tags, contacts, districts and hashtags the record
// carries are written once the whole record was read, in one write.
db::File importFile(const StoreRepository &files, const Json &record, std::optional<Id> localId = std::nullopt);
// The same, the side rows held in `side` for saveImportedFile: nothing is written.
db::File importFile(const StoreRepository &files, const Json &record, FileSideRows &side,
                    std::optional<Id> localId = std::nullopt);
// Puts an imported file in one write transaction and removes the part rows its stored
// version linked and it no longer does. A failure leaves the stored file as it was.
Id saveImportedFile(const StoreRepository &files, db::File &file);
// The side rows first, then the file, all in one write transaction.
Id saveImportedFile(const StoreRepository &files, db::File &file, FileSideRows &side);
// importFile, then saveImportedFile: the whole record in one write.
db::File importFileAndSave(const StoreRepository &files, const Json &record);

// Lookup maps of the bulk load: agents by server id to local id; the rest to stored rows.
struct FileLookupMaps {
    std::map<QString, Id> agents;
    std::map<QString, db::District> districts;
    std::map<QString, db::Hashtag> hashtags;
    std::map<QString, db::Contact> contacts;
    std::map<QString, db::City> cities;  // filled from the store as records name cities
    // The caller's own maps, read in place of the four above when set: a page of records then
    // copies none of them.
    const std::map<QString, Id> *agentsIn = nullptr;
    const std::map<QString, db::District> *districtsIn = nullptr;
    const std::map<QString, db::Hashtag> *hashtagsIn = nullptr;
    const std::map<QString, db::Contact> *contactsIn = nullptr;

    const std::map<QString, Id> &agentMap() const { return agentsIn ? *agentsIn : agents; }
    const std::map<QString, db::District> &districtMap() const { return districtsIn ? *districtsIn : districts; }
    const std::map<QString, db::Hashtag> &hashtagMap() const { return hashtagsIn ? *hashtagsIn : hashtags; }
    const std::map<QString, db::Contact> &contactMap() const { return contactsIn ? *contactsIn : contacts; }
};

// The bulk form: a new File (not put) with its new match tags (not put), references resolved
// through the maps.
std::pair<db::File, std::vector<db::MatchTag>> newFileFromRecord(const StoreRepository &files,
                                                                 const Json &record,
                                                                 const std::optional<db::User> &owner,
                                                                 FileLookupMaps &maps);

// The shared pieces of a file import.
void resetFileFields(const StoreRepository &files, db::File &file);
void importFileFlags(const StoreRepository &files, db::File &file, const Json &status);
void importVisitHours(const StoreRepository &files, db::File &file, const Json &visitHour);
void importFileSections(const StoreRepository &files, db::File &file, const Json &record);
void importFileSectionValue(const StoreRepository &files, db::File &file, std::string_view section,
                            std::string_view key, const Json &value);
// Writes the tags (one put for all) unless `collect` is given: then they are only handed back.
void importMatchTags(const StoreRepository &files, db::File &file, const Json &record,
                     std::vector<db::MatchTag> *collect = nullptr);
void importFileLocation(const StoreRepository &files, db::File &file, const Json &record);
void importFileToggles(const StoreRepository &files, db::File &file, const Json &record);
void importFileToggleGroup(const StoreRepository &files, db::File &file, std::string_view group,
                           const Json &list);
void importFileMedia(const StoreRepository &files, db::File &file, const Json &record);
void importFilePins(const StoreRepository &files, db::File &file, const Json &record);

// The owner account's file with this automatic code, when the current user may see it.
std::optional<db::File> findUserFileByKey(const StoreRepository &files, std::int64_t code);
// Removes up to 250 files of the user with their dependent rows; true when 250 were found.
bool removeUserFilesBatch(const StoreRepository &files, Id userId);
// Removes the files with their locations, notes, infos, meters, tenants, visits and match tags.
void removeFilesWithDependents(const StoreRepository &files, const std::vector<db::File> &list);

// ---- File notes, tasks, notes --------------------------------------------------------------

db::FileNote importFileNote(const StoreRepository &notes, const Json &record);  // not put
db::FileNote upsertFileNoteFromRecord(const StoreRepository &notes, const Json &record);
// Creates or updates the stored file note; none when the record cannot be read.
std::optional<db::FileNote> storeFileNoteFromJson(const StoreRepository &notes, const Json &record);

db::Task importTask(const StoreRepository &tasks, const Json &record);         // not put
db::Task newTaskFromRecord(const StoreRepository &tasks, const Json &record);  // bulk; not put
db::Note importNote(const StoreRepository &notes, const Json &record);         // not put

// ---- Cabinets and binders ------------------------------------------------------------------

// Put, with its binder positions kept in order.
db::Shelves importShelves(const StoreRepository &shelves, const Json &record);
// Bulk: puts the cabinet and its positions; binders come from the map.
void newShelvesFromRecord(const StoreRepository &shelves, const Json &record,
                          const std::map<QString, db::Kelvaro> &binders);
// Reads a binder record: the stored binder of its "_id" brought up to date (id, count and sort
// kept; name, types, colour, owner, filters and access replaced), or a new binder. Writes
// nothing; a malformed record throws JsonTypeError.
db::Kelvaro binderFromJson(const StoreRepository &binders, const Json &record);
// Put; with a cabinet server id the binder is also placed at the end of that cabinet.
db::Kelvaro importKelvaro(const StoreRepository &binders, const Json &record,
                          const std::optional<QString> &shelfServerId = std::nullopt);
// Bulk: the binder with its filters (pending on `filters`), not put.
db::Kelvaro newKelvaroFromRecord(const StoreRepository &binders, const Json &record);

// The binders of a cabinet the current user may see, in position order.
std::vector<db::Kelvaro> visibleKelvarosOfShelf(const StoreRepository &repo, Id shelfId);
// The position rows of a cabinet, ascending position.
std::vector<db::KelvaroPosition> queryPositions(const StoreRepository &repo, Id shelfId);
std::vector<Id> queryPositionIds(const StoreRepository &repo, Id shelfId);
// The highest position in the cabinet, -1 when it has none.
std::int64_t lastPositionOnShelf(const StoreRepository &repo, Id shelfId);
// The binder's position in the cabinet, -1 when it has none.
std::int64_t positionOfBinderOnShelf(const StoreRepository &repo, Id shelfId, Id binderId);
// Removes every position row of the cabinet; gives how many.
std::uint64_t removeShelfPositions(const StoreRepository &repo, Id shelfId);

// ---- Contacts, districts, hashtags ---------------------------------------------------------

db::Contact importContact(const StoreRepository &contacts, const Json &record);         // not put
db::Contact newContactFromRecord(const StoreRepository &contacts, const Json &record);  // bulk; not put
// importContact, put, then the contact's files take its name and mobile.
db::Contact contactFromJson(const StoreRepository &contacts, const Json &record);
// Copies the stored contact's full name and mobile onto every file whose customer it is.
void refreshContactInFiles(const StoreRepository &repo, const QString &contactServerId);

db::District importDistrict(const StoreRepository &districts, const Json &record);  // not put
db::Hashtag importHashtag(const StoreRepository &hashtags, const Json &record);     // not put
// importDistrict / importHashtag, then put.
db::District districtFromJson(const StoreRepository &districts, const Json &record);
db::Hashtag labelFromJson(const StoreRepository &hashtags, const Json &record);

// Replaces (or, with `remove`, drops) the stored district's title in the name lists of the files
// that carry it; with `remove` its id also leaves their `districts`.
void renameDistrictInFiles(const StoreRepository &repo, const QString &serverId, const QString &newTitle,
                           bool remove = false);
// The same for hashtags; with `remove` the Hashtag row is removed too.
void renameHashtagInFiles(const StoreRepository &repo, const QString &serverId, const QString &newTitle,
                          bool remove = false);
std::optional<db::MatchTag> findMatchTag(const StoreRepository &repo, std::int64_t propertyType,
                                         const QString &propertyFileId, const QString &requestFileId);

// ---- Accounts ------------------------------------------------------------------------------

// The signed-in account's record (and first its owner from "user_ref"); stored and given.
db::User importAccountRecord(const StoreRepository &users, const Json &record,
                             const std::optional<QString> &refreshToken = std::nullopt,
                             const std::optional<QString> &accessToken = std::nullopt, bool login = false);
// An agency member's record, stored under the current owner account.
db::User userFromJson(const StoreRepository &users, const Json &record);
// The same member row, not put (its targets read, ready for putUserWithRelations).
db::User memberFromRecord(const StoreRepository &users, const Json &record);
// Hidden form options of the account from "setting" → "form" (a JSON text); stored.
void applyHiddenFormToggles(const StoreRepository &users, db::User &user, const Json &record);

// Re-reads the current user into the LocalStore's cache.
void reloadCurrentUser(LocalStore &local);
// The tokens already stored for an account that signs in again (see the fallback order in
// the source); none when nothing matches.
std::optional<QString> storedRefreshTokenOf(const StoreRepository &users, const QString &serverId,
                                            db::AccountKind kind, const QString &ownerServerId);
std::optional<QString> storedAccessTokenOf(const StoreRepository &users, const QString &serverId,
                                           db::AccountKind kind, const QString &ownerServerId);
// Saves the account with its linked rows; true.
bool saveCurrentAccount(const StoreRepository &users, db::User &account);
// Stores a successful login answer ({"data": {"account", "agent"?, "access_token",
// "refresh_token"}}): the account becomes the current one. Gives it.
db::User storeLoginResult(const StoreRepository &users, const Json &answer);

// ---- Places --------------------------------------------------------------------------------

// The "province" answer's data list: provinces, then cities linked to their province; rows of a
// server id already stored are updated. True.
bool importProvincesAndCities(const StoreRepository &cities, const Json &answer);

// ---- Initial synchronisation: clearing and page importers ----------------------------------

class InitialSyncLocalSource {
public:
    explicit InitialSyncLocalSource(LocalStore &local) : local_(&local) {}

    LocalStore &localStore() const { return *local_; }
    // The owner account of the current user; its local id (0 when none).
    std::optional<db::User> owner() const;
    Id ownerId() const;

    // Removes the owner's rows that the download brings again.
    void clearOwnerData();
    std::uint64_t removeAgentsOfOwner(Id ownerId);
    std::uint64_t removeContactsOfOwner(Id ownerId);
    std::uint64_t removeDistrictsOfOwner(Id ownerId);
    std::uint64_t removeHashtagsOfOwner(Id ownerId);
    std::uint64_t removeBindersOfOwner(Id ownerId);
    std::uint64_t removeShelvesOfOwner(Id ownerId);
    std::uint64_t removeTasksOfOwner(Id ownerId);
    std::uint64_t removeNotesOfUser(Id userId);

    // Page importers over a page reply {"data": [records]}.
    std::map<QString, Id> importAgentsPage(const Json &page);
    int importNotesPage(const Json &page);
    int importTasksPage(const Json &page);
    std::map<QString, db::Contact> importContactsPage(const Json &page);
    std::map<QString, db::District> importDistrictsPage(const Json &page);
    std::map<QString, db::Hashtag> importHashtagsPage(const Json &page);
    std::map<QString, db::Kelvaro> importBindersPage(const Json &page);
    int importShelvesPage(const Json &page, const std::map<QString, db::Kelvaro> &binders);
    int importFilesPage(const Json &page, const std::map<QString, Id> &agents,
                        const std::map<QString, db::District> &districts,
                        const std::map<QString, db::Hashtag> &hashtags,
                        const std::map<QString, db::Contact> &contacts);
    int importFilesNotSeenPage(const Json &page);
    int importFileActivityPage(const Json &page);

private:
    LocalStore *local_;
};

}  // namespace kelvaro::sync
