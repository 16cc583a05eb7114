#pragma once
// The initial synchronisation and the sync check: InitialSyncApi's answers written to the store.
//
//   InitialSyncService sync(hub, local);
//   const qint64 total = co_await sync.fetchSyncCount();           // -1 when it failed
//   SyncLookupMaps maps;
//   SyncPageResult page = co_await sync.fetchSyncPage(SyncKind::contacts, 1, maps);
//   sync.markInitialSyncDone(startTime);
//   co_await sync.runSyncCheck();
//
// Everything here runs on the thread that owns the LocalStore and the ApiHub's client: the
// interface thread for the sync check after a join, the worker's own thread during the
// initial synchronisation. Repositories are looked up again after every await, so a store
// that was closed and opened again meanwhile is never reached through a stale reference.

#include <QCoro/QCoroTask>
#include <QString>
#include <array>
#include <map>
#include <optional>

#include "data/sync/import/record_import.h"
#include "data/sync/local_store.h"
#include "network/api_hub.h"
#include "network/initial_sync_api.h"

namespace kelvaro::sync {

// The paged kinds, in the order the run fetches them.
enum class SyncKind {
    agents,
    notes,
    tasks,
    contacts,
    districts,
    hashtags,
    binders,
    cabinets,
    files,
    filesNotSeen,
    fileActivity,
};

inline constexpr int kSyncPageSize = 500;

const std::array<SyncKind, 11> &syncKindOrder();
// "initial/agent" … "initial/property_activity".
QString syncKindPath(SyncKind kind);

// Carried from the early kinds to the later ones, merged over all pages of a kind.
struct SyncLookupMaps {
    std::map<QString, Id> agents;
    std::map<QString, db::Contact> contacts;
    std::map<QString, db::District> districts;
    std::map<QString, db::Hashtag> hashtags;
    std::map<QString, db::Kelvaro> binders;
};

struct SyncPageResult {
    bool ok = false;
    // Set when ok is false.
    QString message;
    // The page's n: the entries of its lookup map, or the records it held.
    int count = 0;
    // Only the file-activity pages carry one.
    std::optional<qint64> timestamp;
};

// Used when the client got no reply for a page.
inline const QString kSyncPageFailedText =
    QStringLiteral("دریافت اطلاعات از سرور انجام نشد. لطفا اتصال اینترنت را بررسی کنید و دوباره تلاش کنید.");

// How a sync check ended.
enum class SyncCheckOutcome {
    noReply,  // nothing changed
    reset,    // the reset callback ran; nothing applied
    applied,  // payload written, time advanced, after-sync callback ran
    failed,   // the payload could not be read or written; the time stayed
};

class InitialSyncService {
public:
    InitialSyncService(ApiHub &hub, LocalStore &local) : hub_(&hub), local_(&local), source_(local) {}

    InitialSyncLocalSource &localSource() { return source_; }
    LocalStore &localStore() const { return *local_; }

    // The count request's total; -1 when it failed.
    QCoro::Task<qint64> fetchSyncCount();
    // One page of a kind, imported; the page's map is merged into `maps`. Store and JSON errors
    // of the import reach the caller.
    QCoro::Task<SyncPageResult> fetchSyncPage(SyncKind kind, int page, SyncLookupMaps &maps);
    // The owner account's updatedDate becomes the start time and its syncData true.
    void markInitialSyncDone(qint64 startTime);
    // Changes since the owner account's last update time. Never throws: a payload that cannot
    // be applied is logged and gives `failed`.
    QCoro::Task<SyncCheckOutcome> runSyncCheck();

    // The current user's tokens (empty texts when absent).
    SessionTokens currentTokens() const;

private:
    ApiHub *hub_;
    LocalStore *local_;
    InitialSyncLocalSource source_;
};

// The owner account's (else the current user's) updatedDate; 0 when there is none.
qint64 lastSyncTime(LocalStore &local);

// Writes a change payload kind by kind; then the payload's time becomes the owner account's
// updatedDate and syncData is set. A missing "data" or "timestamp" fails before anything is
// written; a missing list or a wrong type fails with the kinds before it written and the time
// not advanced. Throws JsonTypeError or the store's errors.
void applySyncPayload(LocalStore &local, const Json &reply);

// The sync check of the interface thread: a service over the hub and the store for the length
// of the check, so a caller may start it and not wait.
QCoro::Task<SyncCheckOutcome> runSyncCheck(ApiHub &hub, LocalStore &local);

}  // namespace kelvaro::sync
