#pragma once
// The services under the binder screens of a cabinet:
//   KelvaroService     the binder operations over the local store (merge, access, order, counts);
//   KelvaroListService each binder request to the service, then the store brought in line with
//                      the answer, and the read of a cabinet's binders with their file counts;
//   ShelvesService     cabinets read from the local store, and a cabinet's create or change.
// Requests carry the signed-in user's tokens; an answer that does not come counts as failed (the
// REST client has shown its text) and leaves the store as it was.
//
//   KelvaroListService binders(local, hub);
//   auto tiles = co_await binders.bindersOfShelf(shelfId);
//   bool ok = co_await binders.setShelfBinders(add, remove, shelfServerId);

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "data/sync/home_records.h"
#include "data/sync/local_store.h"
#include "data/sync/query/binder_pages.h"
#include "network/api_hub.h"
#include "network/kelvaro_api.h"

namespace kelvaro::sync {

// The element of "kelvaro_add" that puts the binder into a cabinet: {"kelvaro_id"} for a binder
// the service knows, else {"kelvaro": {trade_ref, property_ref, color}} for one it makes.
Json binderPlacementToJson(const KelvaroListItem &item);

// The body of POST kelvaro: the cabinet, name, kinds, access, colour and the filter entries
// beyond trade and property, each as {key, value {value_1, value_2 when set}}.
Json binderCreateBody(const QStringList &access, std::int64_t color, const std::vector<db::FilterItem> &filters,
                      const QString &name, std::int64_t propertyCode, const QString &shelfServerId,
                      std::int64_t tradeCode);

// How a change of a cabinet's binders ended: stored, refused with the REST client's own
// message to the user, or answered with nothing the store can take (nobody has said so yet).
enum class ShelfBindersSave { saved, refused, unusable };

class KelvaroService {
public:
    explicit KelvaroService(LocalStore &local) : local_(&local) {}

    // See mergeServerBinders (live_store_ops.h); throws JsonTypeError on a malformed record.
    bool mergeServerBinders(const QStringList &added, const Json &records, const QStringList &removed,
                            const QString &shelfServerId);
    // The access list is a set: the removed ids leave it, the added ones join when absent.
    // False when the binder is not stored.
    bool applyBinderAccess(const QStringList &added, const QString &kelvaroServerId,
                           const QStringList &removed);
    // Moves the binder at index `from` of the cabinet's visible binders to index `to`; the
    // binders between shift by one; rows outside that range keep their positions. One write.
    bool reorderBinderPositions(int to, int from, Id shelfId);
    std::optional<db::KelvaroPosition> findBinderPosition(Id kelvaroId, Id shelfId) const;
    // count and unseenCount of each binder of a kind and property (stored, both types above 0),
    // in one read transaction; set on the objects only.
    void countBinderFiles(std::vector<db::Kelvaro> &binders) const;
    std::vector<db::Kelvaro> visibleKelvarosOfShelf(Id shelfId) const;
    // The visible binders with their counts, over the binder repository.
    std::vector<KelvaroListItem> bindersOfShelf(Id shelfId) const;

    bool unlinkBinderFromShelf(const QString &kelvaroServerId, const QString &shelfServerId);
    bool deleteStoredBinder(const QString &kelvaroServerId);
    std::optional<db::Kelvaro> updateStoredBinder(std::optional<std::int64_t> color,
                                                  std::optional<QString> name,
                                                  const QString &kelvaroServerId);
    std::optional<KelvaroListItem> loadBinderWithBox(const QString &kelvaroServerId) const;

    LocalStore &localStore() const { return *local_; }

private:
    LocalStore *local_;
};

struct ShelfDeletion {
    bool answered = false;       // the service confirmed the deletion
    bool storedRemoved = false;  // a stored row went with it
};

class ShelvesService {
public:
    // The cabinet requests need the hub; the store steps alone do not.
    explicit ShelvesService(LocalStore &local, ApiHub *hub = nullptr) : local_(&local), hub_(hub) {}

    // The stored cabinet with that local id, read in one read transaction; none when absent.
    std::optional<db::Shelves> getShelfById(Id shelfId) const;

    // The home desk's cabinet calls (home_desk.cpp). DELETE, then the stored row goes.
    QCoro::Task<ShelfDeletion> deleteShelf(QString serverId);
    // The stored cabinet's access list follows the service's answer as a set. False without an
    // answer or without the stored cabinet.
    QCoro::Task<bool> setShelfAccess(QString serverId, QStringList removed, QStringList added);
    // The stored cabinet with its visible binders and the pseudo-binders the account may use.
    std::optional<CabinetSlot> loadShelfSlot(Id shelfId) const;

    // A new cabinet (no local id) is POSTed with its access list, an existing one PUT without;
    // the answer's record is stored and given back with the binders the user sees, then the
    // phone-book and add tiles as the account may use them. None when the service refused or
    // its record does not store. A new cabinet tells the views to refresh whatever the outcome,
    // once the store holds what the service said.
    QCoro::Task<std::optional<CabinetSlot>> saveShelf(std::optional<QStringList> access,
                                                      std::int64_t boardColor, std::int64_t style,
                                                      std::optional<Id> shelfId, QString name);

private:
    SessionTokens tokens() const;
    std::optional<CabinetSlot> storeShelf(const std::optional<Json> &answer);

    LocalStore *local_;
    ApiHub *hub_ = nullptr;
};

class KelvaroListService {
public:
    KelvaroListService(LocalStore &local, ApiHub &hub);

    // The cabinet's visible binders in position order, with their file counts.
    QCoro::Task<std::vector<KelvaroListItem>> bindersOfShelf(Id shelfId);
    // True once the service answered, whether or not a stored row was left to change.
    QCoro::Task<bool> removeBinderFromShelf(QString kelvaroServerId, QString shelfServerId);
    QCoro::Task<bool> deleteBinder(QString kelvaroServerId);
    // The changed binder; none without an answer or when it is no longer stored.
    QCoro::Task<std::optional<KelvaroListItem>> updateBinder(std::int64_t color, QString name,
                                                             QString kelvaroServerId);
    QCoro::Task<bool> setBinderAccess(QStringList added, QString kelvaroServerId, QStringList removed);
    // Local only; always true.
    QCoro::Task<bool> moveBinder(int to, int from, Id shelfId);
    // PUT the change, then merge the answer's binders into the store and tell the pages to
    // reload. False without an answer, without "kelvaros" in its data, when the cabinet is not
    // stored, or when a record does not read (one log line; the store stays as it was).
    QCoro::Task<bool> setShelfBinders(Json add, QStringList removed, QString shelfServerId);
    QCoro::Task<ShelfBindersSave> saveShelfBinders(Json add, QStringList removed, QString shelfServerId);
    QCoro::Task<std::optional<KelvaroListItem>> loadBinderWithBox(QString kelvaroServerId);
    // POST the new binder, then store the answer's data.result under the cabinet (after its
    // last position). None without an answer or when the record does not read (one log line,
    // nothing stored).
    QCoro::Task<std::optional<KelvaroListItem>> createBinder(QStringList access, std::int64_t color,
                                                             std::vector<db::FilterItem> filters, QString name,
                                                             std::int64_t propertyCode, QString shelfServerId,
                                                             std::int64_t tradeCode);

    // The done action of a cabinet's add-binders panel: binders on the cabinet and no longer
    // selected leave it, selected ones not on it join it; the done callback runs whatever
    // the service answered, with how the change ended.
    QCoro::Task<> saveCabinetBinderChoice(Id shelfId, std::vector<KelvaroListItem> items,
                                          std::function<void(ShelfBindersSave)> done);

    KelvaroService &kelvaroService() { return kelvaros_; }
    ShelvesService &shelvesService() { return shelves_; }

private:
    SessionTokens tokens() const;

    LocalStore *local_;
    ApiHub *hub_;
    KelvaroService kelvaros_;
    ShelvesService shelves_;
};

// The binder picker of one cabinet: every tile, the tiles shown (all of them, or those a typed
// search leaves) and whether the first loading is still running.
struct CabinetPickerTiles {
    std::vector<KelvaroListItem> all;
    std::vector<KelvaroListItem> shown;
    bool loading = true;
};

// The picker's first loading, from the service's store: the cabinet with that local id and its
// tiles (none for a cabinet that is not stored) are appended to `all`, `shown` becomes a copy
// of `all`, loading ends.
void loadCabinetPickerTiles(CabinetPickerTiles &picker, KelvaroListService &service, Id shelfId);

}  // namespace kelvaro::sync
