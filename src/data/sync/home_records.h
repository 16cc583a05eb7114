#pragma once
// The small records the home desk exchanges with the service and with the pages it opens:
// the header's unread counts, the latest announcements and one slot of the desk's cabinet row.
// Readers are strict: a value of the wrong kind throws JsonTypeError.

#include <QMetaType>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/sync/import/json_readers.h"
#include "data/sync/query/binder_pages.h"

namespace kelvaro::sync {

// GET common/count: the map under `count` inside `data`.
struct UnreadCounts {
    std::optional<std::int64_t> task;
    std::optional<std::int64_t> conversation;  // the message badge

    static UnreadCounts fromJson(const Json &map);
    Json toJson() const;
};

struct Announcement {
    std::optional<QString> _id;
    std::optional<QString> url;
    std::optional<QString> image;
    std::optional<QString> lottie;
    std::optional<bool> unseen;
    std::optional<std::int64_t> type;
    std::optional<bool> force;
    std::optional<std::int64_t> version;
    std::optional<std::int64_t> platform;

    static Announcement fromJson(const Json &map);
    // _id, url, image, lottie, unseen, type, force, version, platform; absent values as null.
    Json toJson() const;
    friend bool operator==(const Announcement &, const Announcement &) = default;
};

// The whole answer of GET announcement/latest.
struct AnnouncementList {
    std::optional<std::vector<Announcement>> data;  // none when the key is missing or null

    static AnnouncementList fromJson(const Json &answer);
    Json toJson() const;
};

// The build number and platform code the announcement request sends.
inline constexpr int kAnnouncementVersion = 230;
inline constexpr int kAnnouncementPlatform = 64;

// One entry of the desk's cabinet row: a cabinet with its binder tiles (ending with the
// pseudo-binders when the holder adds them), or an announcement.
struct CabinetSlot {
    db::Shelves shelf;
    std::vector<KelvaroListItem> binders;
    std::optional<bool> isAnnouncement;
    std::optional<Announcement> announcement;

    bool holdsAnnouncement() const { return isAnnouncement.value_or(false); }
};

}  // namespace kelvaro::sync

// The cabinet editor hands the saved cabinet to its opener as a page result.
Q_DECLARE_METATYPE(kelvaro::sync::CabinetSlot)
