#pragma once
// The home desk's state and events.

#include <QMetaType>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "data/sync/account_scope.h"
#include "data/sync/home_records.h"
#include "features/main/cabinet_access_sheet.h"

namespace kelvaro::main {

using sync::CabinetSlot;

enum class HomeStatus { open, door, loadingData, lock, normal, shelvesAccess };

struct HomeState {
    bool openDoor = false;
    std::optional<sync::AccountScope> account;
    HomeStatus status = HomeStatus::open;
    std::vector<CabinetSlot> shelfSlots;  // `slots` of the desk (a Qt keyword here)
    std::optional<std::int64_t> unreadConversations;
    std::optional<std::int64_t> notesAndTasks;
    std::int64_t wallpaperCount = 0;
    std::vector<db::Wallpapers> wallpapers;
    std::int64_t activeWallpaperId = 17;
    std::int64_t wallpaperColour = 1;
    // The settings' wallpaper (the tile with the check) and the plain cards of large items.
    std::int64_t chosenWallpaper = 17;
    bool largeFileItems = false;
    std::int64_t oldFilesCount = 0;
    std::optional<std::int64_t> rentDueCount;
    std::optional<db::Settings> lockSettings;
    int accessSlotIndex = -1;
    std::vector<std::function<void()>> openSlotClosers;
};

// A slot as the wall saw it: its index and what stood there (a cabinet's local id, or an
// announcement's id), so a list that changed meanwhile never hits another slot.
struct SlotRef {
    int index = -1;
    db::Id shelfId = 0;
    QString announcementId;
};
SlotRef slotRefAt(const HomeState &state, int index);

struct HomeLoadRequested {};
struct HomeActivated {};
struct HomeReloadRequested {};
struct HomeCountsRequested {};
struct HomeStatusCleared {};
struct CabinetSlotAdded {
    CabinetSlot slot;
};
struct CabinetSlotReplaced {
    CabinetSlot slot;
    int index = -1;
};
struct CabinetSlotRefreshed {
    SlotRef ref;
};
struct CabinetSlotRemoved {
    SlotRef ref;
};
struct CabinetAccessRequested {
    SlotRef ref;
};
struct WallpaperChosen {
    std::int64_t id = 0;
};
struct WallpaperColourChosen {
    std::int64_t colour = 1;
};
// The cabinets' local ids in their new order, first to last; stored only in the store.
struct CabinetOrderSaved {
    std::vector<db::Id> order;
};
// A tapped announcement that was unseen: the service hears it was seen.
struct AnnouncementSeen {
    QString id;
};

inline const QString kHomeErrorText = QStringLiteral("خطایی رخ داده است (کد 102)");
inline const QString kRestrictedText = QStringLiteral("دسترسی شما به این بخش توسط مدیریت محدود شده است.");

}  // namespace kelvaro::main

