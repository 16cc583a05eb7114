#pragma once
// What the home desk reads and asks for below the screens: the general requests (counts and
// announcements), the cabinet requests with their store steps, the desk's four counts, the
// wallpaper choices and the cabinet order, which lives only in the store.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/sync/binders/binder_services.h"
#include "data/sync/home_records.h"
#include "data/sync/local_store.h"
#include "network/api_hub.h"

namespace kelvaro::sync {

// The signed-in account's tokens (empty texts when nobody is signed in).
SessionTokens currentSessionTokens(LocalStore &local);

class CommonApi {
public:
    CommonApi(ApiHub &hub, LocalStore &local) : hub_(&hub), local_(&local) {}
    // GET common/count: the map under `count` inside `data`; none when the answer is missing.
    QCoro::Task<std::optional<Json>> fetchCommonCounts();
    // GET announcement/latest with version and platform: the whole answer.
    QCoro::Task<std::optional<Json>> fetchLatestAnnouncements();
    // POST announcement/seen/<id>; the answer is not used.
    QCoro::Task<> markAnnouncementSeen(QString id);

private:
    ApiHub *hub_;
    LocalStore *local_;
};

// The general requests as the desk reads them. A record of the wrong kind throws JsonTypeError.
class CommonService {
public:
    CommonService(ApiHub &hub, LocalStore &local) : api_(hub, local) {}
    QCoro::Task<UnreadCounts> commonCounts();
    // No announcements when the answer is missing.
    QCoro::Task<AnnouncementList> latestAnnouncements();

private:
    CommonApi api_;
};

class ShelvesApi {
public:
    ShelvesApi(ApiHub &hub, LocalStore &local) : hub_(&hub), local_(&local) {}
    // DELETE "shelf/" + "/" + id; true when an answer came.
    QCoro::Task<bool> deleteShelf(QString serverId);
    // PUT "shelf/" + "/" + id + "/access" with agent_remove and agent_add.
    QCoro::Task<bool> setShelfAccess(QString serverId, QStringList removed, QStringList added);

private:
    ApiHub *hub_;
    LocalStore *local_;
};

// The cabinet tree as desk slots (one reading of buildShelfTree).
std::vector<CabinetSlot> shelfTreeSlots(const LocalStore &local);

// ---- Counts (now in milliseconds since the epoch) ----
inline constexpr std::int64_t kMonthMillis = 2629743000LL;
std::uint64_t countTasks(LocalStore &local, bool isDone = false);
// Today's notes of the signed-in user: alarm between today 00:00:00.000 and 23:59:00.000.
std::uint64_t countNotes(LocalStore &local, std::int64_t nowMillis, bool todayOnly = true);
std::uint64_t countRentDue(LocalStore &local, std::int64_t nowMillis);
std::uint64_t countOldFiles(LocalStore &local, std::int64_t nowMillis);

// ---- Wallpapers ----
std::vector<db::Wallpapers> loadWallpapers(LocalStore &local);
// The wallpaper marked active, 0 when none is.
db::Id activeWallpaperId(const std::vector<db::Wallpapers> &wallpapers);
// Moves the active mark to the record with that id (none stays marked when it is not stored).
void markActiveWallpaper(LocalStore &local, db::Id id);
// Whether a wallpaper name from the service may name a file under the assets folder: no
// separators, no "..", and the resolved path stays inside the folder.
bool isSafeWallpaperName(const QString &name, const QString &assetsFolder);

// ---- Cabinet order ----
bool cabinetPositionsPresent(LocalStore &local);
// Numbers the visible cabinets 0, 1, 2 … in their present order.
void numberCabinetPositions(LocalStore &local);
struct CabinetPosition {
    db::Id id = 0;
    std::int64_t position = 0;
};
// Missing rows are skipped; true.
bool applyCabinetPositions(LocalStore &local, const std::vector<CabinetPosition> &positions);

}  // namespace kelvaro::sync
