#pragma once
// The property file editor's events: one type per gesture of the page (and the two type choices
// the holder sends itself).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/value_records.h"
#include "data/db/entities.h"

namespace kelvaro::file_editor {

// The page's route arguments as JSON text: {"file_id": …, "page_type": …}.
struct EditorStarted {
    QString argsJson;
};
struct TradeTypeChosen {
    std::int64_t code = 0;
};
struct PropertyTypeChosen {
    std::int64_t code = 0;
};
struct FormFieldChanged {
    QString value;
    db::FormInput input;
};
struct FormToggleChanged {
    bool value = false;
    db::FormToggle toggle;
};
struct SaveOptionsChanged {
    bool postToChannel = false;
    bool archiveOnSave = false;
    bool isPrivate = false;
    bool sendSms = false;
};
// Local paths of the picked photos and videos.
struct MediaPicked {
    QStringList paths;
};
struct LocationChosen {
    MapPoint point;
};
struct VisitHoursChanged {
    db::Visit visit;
};
// Milliseconds since the epoch.
struct FileDateChanged {
    std::int64_t date = 0;
};
// None: the file is the manager's ("مدیر").
struct AgentChosen {
    std::optional<db::User> agent;
};
// None clears the selection.
struct DistrictsChosen {
    std::optional<std::vector<db::District>> districts;
};
struct HashtagsChosen {
    std::vector<db::Hashtag> hashtags;
};
struct CityChosen {
    db::City city;
};
// The server id of the chosen contact.
struct CustomerChosen {
    QString serverId;
};
struct HashtagRemoved {
    db::Hashtag hashtag;
};
struct DistrictRemoved {
    db::District district;
};
struct SaveRequested {};
struct LabelChanged {
    std::int64_t label = 0;
};
struct SavedNoticeDismissed {};
struct DraftSaveRequested {};
// The photos and videos section finished an upload.
struct EditorRefreshRequested {};
// Path or address of the cover medium.
struct CoverChosen {
    QString cover;
};
struct CustomerGenderChanged {
    std::int64_t gender = 0;
};
// True while picked media upload, false when they are done.
struct BusyChanged {
    bool busy = false;
};

}  // namespace kelvaro::file_editor
